/*
 * Loads a library when it is first needed and keeps the procedure addresses found in it until it
 * is freed. Unloading clears m_tried, so the next Load brings the library in again.
 */
#include "common/PDLL.h"

#include <stdlib.h>
#include <string.h>

PDLL::PDLL() : m_name(nullptr), m_module(nullptr), m_tried(FALSE) {}

PDLL::~PDLL()
{
    // The subclass is gone already: its procedures need no reset here.
    Unload();
    free(m_name);
}

BOOL PDLL::SetFileName(const char *name)
{
    if (m_module)
        return FALSE;
    free(m_name);
    m_name = nullptr;
    m_tried = FALSE;
    if (!name)
        return TRUE;
    size_t bytes = strlen(name) + 1;
    m_name = static_cast<char *>(malloc(bytes));
    if (!m_name)
        return FALSE;
    memcpy(m_name, name, bytes);
    ResetProcs();
    return TRUE;
}

BOOL PDLL::Load()
{
    if (!m_tried && m_name) {
        m_module = LoadLibraryA(m_name);
        m_tried = TRUE;
    }
    return m_module != nullptr;
}

void PDLL::Unload()
{
    if (m_module) {
        FreeLibrary(m_module);
        m_module = nullptr;
        m_tried = FALSE;
    }
}

void PDLL::Free()
{
    if (m_module) {
        Unload();
        ResetProcs();
    }
}

FARPROC PDLL::Resolve(BYTE &resolved, FARPROC &address, const char *procName)
{
    // The flag, not the address, tells whether the lookup was done. A missing procedure is
    // therefore remembered as null and not searched for again.
    if (!resolved) {
        address = GetProcAddress(m_module, procName);
        resolved = 1;
    }
    return address;
}
