/*
 * Keeps a node's parent path as its own heap copy, or as a pointer to one shared static empty text
 * that must not reach free.
 */
#include "engine/snapshot/Change.h"

#include "platform/framework/AfxException.h"

#include <cstdlib>
#include <cstring>

namespace {
char g_emptyPath[1] = {0};
}

CChange::CChange(CChangeJournal *pJournal) : m_pJournal(pJournal), m_pszParentPath(g_emptyPath) {}

CChange::~CChange()
{
    if (m_pszParentPath != g_emptyPath)
        std::free(m_pszParentPath);
}

void CChange::SetParentPath(LPCSTR lpszPath)
{
    LPSTR copy = g_emptyPath;
    if (lpszPath && *lpszPath) {
        const size_t n = std::strlen(lpszPath) + 1;
        copy = static_cast<LPSTR>(std::malloc(n));
        if (!copy)
            AfxThrowMemoryException();
        std::memcpy(copy, lpszPath, n);
    }
    // The old text goes after the copy is made, so a failed allocation changes nothing and passing
    // the current path works.
    if (m_pszParentPath != g_emptyPath)
        std::free(m_pszParentPath);
    m_pszParentPath = copy;
}
