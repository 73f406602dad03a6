/*
 * Opens or creates a file of fixed size, maps it whole and hands out a pointer to the wires inside
 * it. Open takes the file, the mapping and the view in that order; a failure after the file is
 * open goes through Close, which puts the members back as the constructor set them. The pointer
 * from GetWires lies in the view, so it is dead after Close, another Open or destruction.
 */
#include "platform/portio/MappedCable.h"

#include <string.h>

namespace {

const char kMark[8] = {'T', 'o', 'v', 'C', 'a', 'b', 'l', 'e'};

struct CableFile {
    char mark[8];
    DWORD version;
    DWORD reserved;
    CableWires wires;
};

} // namespace

CMappedCable::CMappedCable() : m_hFile(INVALID_HANDLE_VALUE), m_hMapping(nullptr), m_pView(nullptr) {}

CMappedCable::~CMappedCable()
{
    Close();
}

BOOL CMappedCable::Open(LPCSTR lpszPath)
{
    Close();
    m_hFile = CreateFileA(lpszPath, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                          nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (m_hFile == INVALID_HANDLE_VALUE)
        return FALSE;
    DWORD size = GetFileSize(m_hFile, nullptr);
    // Only a new, empty file or a cable file of the right size is used.
    if (size != 0 && size != FileSize) {
        Close();
        return FALSE;
    }
    // A mapping larger than the file grows it, so an empty file becomes 4096 bytes here. The test
    // below takes eight zero bytes at the start for a new file.
    m_hMapping = CreateFileMappingA(m_hFile, nullptr, PAGE_READWRITE, 0, FileSize, nullptr);
    if (m_hMapping)
        m_pView = MapViewOfFile(m_hMapping, FILE_MAP_ALL_ACCESS, 0, 0, FileSize);
    if (!m_pView) {
        Close();
        return FALSE;
    }
    CableFile *file = static_cast<CableFile *>(m_pView);
    static const char zero[8] = {};
    if (memcmp(file->mark, zero, sizeof zero) == 0) {
        // A new file: both computers may get here at once and write the same.
        file->version = 1;
        // The mark goes in after the version, because whoever finds the mark also requires version
        // 1.
        memcpy(file->mark, kMark, sizeof kMark);
    } else if (memcmp(file->mark, kMark, sizeof kMark) != 0 || file->version != 1) {
        Close();
        return FALSE;
    }
    return TRUE;
}

void CMappedCable::Close()
{
    // Each handle is tested because Open may stop halfway. The values reset below make a second
    // Close do nothing.
    if (m_pView)
        UnmapViewOfFile(m_pView);
    if (m_hMapping)
        CloseHandle(m_hMapping);
    if (m_hFile != INVALID_HANDLE_VALUE)
        CloseHandle(m_hFile);
    m_pView = nullptr;
    m_hMapping = nullptr;
    m_hFile = INVALID_HANDLE_VALUE;
}

CableWires *CMappedCable::GetWires() const
{
    return m_pView ? &static_cast<CableFile *>(m_pView)->wires : nullptr;
}
