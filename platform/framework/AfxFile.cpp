/*
 * Reads, writes, positions and locks a disk file through one Win32 handle, m_hFile, and turns a
 * failed system call into a file exception carrying the system error and m_strFileName. Open, or
 * the constructor taking a handle, supplies the handle; the operations then work at the system's
 * file pointer until Close or Abort gives the handle up. Close raises an exception on failure and
 * Abort does not, so the destructor goes through Abort, and only when m_bCloseOnDelete is set.
 * Open itself reports failure by its return value.
 */
#include "platform/framework/AfxFile.h"

IMPLEMENT_DYNAMIC(CFile, CObject)

CFile::CFile() : m_hFile(INVALID_HANDLE_VALUE), m_bCloseOnDelete(FALSE) {}

CFile::CFile(HANDLE hFile) : m_hFile(hFile), m_bCloseOnDelete(TRUE) {}

// The delegated constructor sets the closed state first, so a failed Open leaves no handle to
// release when the exception leaves here. Inside a constructor the virtual call reaches
// CFile::Open, not a derived override.
CFile::CFile(LPCSTR lpszFileName, UINT nOpenFlags) : CFile()
{
    CFileException e;
    if (!Open(lpszFileName, nOpenFlags, &e))
        AfxThrowFileException(e.m_cause, e.m_lOsError, e.m_strFileName);
}

CFile::~CFile()
{
    if (m_hFile != INVALID_HANDLE_VALUE && m_bCloseOnDelete)
        Abort();
}

DWORD CFile::GetPosition() const
{
    DWORD pos = SetFilePointer(m_hFile, 0, nullptr, FILE_CURRENT);
    // INVALID_SET_FILE_POINTER is also the low half of a possible position, so the value alone
    // proves nothing; only a last error other than NO_ERROR makes it a failure.
    if (pos == INVALID_SET_FILE_POINTER && GetLastError() != NO_ERROR)
        CFileException::ThrowOsError(static_cast<LONG>(GetLastError()), m_strFileName);
    return pos;
}

CString CFile::GetFileName() const
{
    // Starts at -1 so that a name without any separator is returned whole by Mid(0). For
    // "C:\data\log.txt" the last separator is at 7 and Mid(8) gives "log.txt"; the colon counts
    // too, so "C:log.txt" also gives "log.txt".
    int sep = -1;
    for (int i = 0; i < m_strFileName.GetLength(); ++i) {
        char c = m_strFileName[i];
        if (c == '\\' || c == '/' || c == ':')
            sep = i;
    }
    return m_strFileName.Mid(sep + 1);
}

CString CFile::GetFileTitle() const
{
    CString name = GetFileName();
    int dot = name.ReverseFind('.');
    // A dot at index 0 does not start an extension: ".profile" stays whole, while "a.tar.gz"
    // becomes "a.tar".
    return dot > 0 ? name.Left(dot) : name;
}

CString CFile::GetFilePath() const
{
    return m_strFileName;
}

void CFile::SetFilePath(LPCSTR lpszNewName)
{
    // Changes only the name used in messages and by the name getters; the open handle and the file
    // on disk are untouched.
    m_strFileName = lpszNewName;
}

BOOL CFile::Open(LPCSTR lpszFileName, UINT nOpenFlags, CFileException *pError)
{
    // The full path names the file in messages, as the system resolved it.
    char full[MAX_PATH];
    LPSTR filePart = nullptr;
    DWORD n = GetFullPathNameA(lpszFileName, MAX_PATH, full, &filePart);
    // GetFullPathNameA returns 0 on failure and the needed size when the buffer is too small; in
    // both cases the name is kept as the caller gave it.
    m_strFileName = (n > 0 && n < MAX_PATH) ? full : lpszFileName;

    DWORD access = 0;
    // The access mode is a two-bit value, not a set of flags: modeRead is 0 and could not be
    // tested as a bit.
    switch (nOpenFlags & 3) {
    case modeRead: access = GENERIC_READ; break;
    case modeWrite: access = GENERIC_WRITE; break;
    default: access = GENERIC_READ | GENERIC_WRITE; break;
    }
    DWORD share = 0;
    switch (nOpenFlags & 0x70) {
    case shareDenyWrite: share = FILE_SHARE_READ; break;
    case shareDenyRead: share = FILE_SHARE_WRITE; break;
    case shareDenyNone: share = FILE_SHARE_READ | FILE_SHARE_WRITE; break;
    default: share = 0; break; // compatibility mode and exclusive
    }
    DWORD disposition = OPEN_EXISTING;
    // modeNoTruncate matters only together with modeCreate: it keeps the content of an existing
    // file, where modeCreate alone empties it.
    if (nOpenFlags & modeCreate)
        disposition = (nOpenFlags & modeNoTruncate) ? OPEN_ALWAYS : CREATE_ALWAYS;
    SECURITY_ATTRIBUTES sa = {sizeof sa, nullptr, (nOpenFlags & modeNoInherit) ? FALSE : TRUE};

    HANDLE h = CreateFileA(lpszFileName, access, share, &sa, disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        // Fetched before anything else runs, since later calls, such as the string assignments
        // below, may change the last error.
        DWORD err = GetLastError();
        if (pError) {
            pError->m_lOsError = static_cast<LONG>(err);
            pError->m_cause = CFileException::OsErrorToException(static_cast<LONG>(err));
            pError->m_strFileName = lpszFileName;
        }
        m_strFileName.Empty();
        return FALSE;
    }
    m_hFile = h;
    m_bCloseOnDelete = TRUE;
    return TRUE;
}

CFile *CFile::Duplicate() const
{
    // The two handles refer to one open file and share its file pointer, so a Seek or Read through
    // one moves the other. The caller owns the returned object, which closes its own handle.
    HANDLE dup = INVALID_HANDLE_VALUE;
    if (!DuplicateHandle(GetCurrentProcess(), m_hFile, GetCurrentProcess(), &dup, 0, FALSE, DUPLICATE_SAME_ACCESS))
        CFileException::ThrowOsError(static_cast<LONG>(GetLastError()), m_strFileName);
    CFile *file = new CFile(dup);
    file->m_strFileName = m_strFileName;
    return file;
}

LONG CFile::Seek(LONG lOff, UINT nFrom)
{
    // Any nFrom other than begin or current counts from the end.
    DWORD method = nFrom == begin ? FILE_BEGIN : nFrom == current ? FILE_CURRENT : FILE_END;
    DWORD pos = SetFilePointer(m_hFile, lOff, nullptr, method);
    if (pos == INVALID_SET_FILE_POINTER && GetLastError() != NO_ERROR)
        CFileException::ThrowOsError(static_cast<LONG>(GetLastError()), m_strFileName);
    return static_cast<LONG>(pos);
}

void CFile::SetLength(DWORD dwNewLen)
{
    // SetEndOfFile cuts or extends at the file pointer, so the pointer must move first, and it
    // stays at the new end. Seek is virtual, so a derived file also gets to adjust its own
    // position state.
    Seek(static_cast<LONG>(dwNewLen), begin);
    if (!SetEndOfFile(m_hFile))
        CFileException::ThrowOsError(static_cast<LONG>(GetLastError()), m_strFileName);
}

DWORD CFile::GetLength() const
{
    DWORD len = GetFileSize(m_hFile, nullptr);
    if (len == INVALID_FILE_SIZE && GetLastError() != NO_ERROR)
        CFileException::ThrowOsError(static_cast<LONG>(GetLastError()), m_strFileName);
    return len;
}

UINT CFile::Read(void *lpBuf, UINT nCount)
{
    if (nCount == 0)
        return 0;
    DWORD read = 0;
    if (!ReadFile(m_hFile, lpBuf, nCount, &read, nullptr))
        CFileException::ThrowOsError(static_cast<LONG>(GetLastError()), m_strFileName);
    return read;
}

void CFile::Write(const void *lpBuf, UINT nCount)
{
    if (nCount == 0)
        return;
    DWORD written = 0;
    if (!WriteFile(m_hFile, lpBuf, nCount, &written, nullptr))
        CFileException::ThrowOsError(static_cast<LONG>(GetLastError()), m_strFileName);
    // The system wrote only part: the volume is full.
    if (written != nCount)
        AfxThrowFileException(CFileException::diskFull, -1, m_strFileName);
}

void CFile::LockRange(DWORD dwPos, DWORD dwCount)
{
    if (!LockFile(m_hFile, dwPos, 0, dwCount, 0))
        CFileException::ThrowOsError(static_cast<LONG>(GetLastError()), m_strFileName);
}

void CFile::UnlockRange(DWORD dwPos, DWORD dwCount)
{
    if (!UnlockFile(m_hFile, dwPos, 0, dwCount, 0))
        CFileException::ThrowOsError(static_cast<LONG>(GetLastError()), m_strFileName);
}

void CFile::Abort()
{
    if (m_hFile != INVALID_HANDLE_VALUE) {
        CloseHandle(m_hFile);
        m_hFile = INVALID_HANDLE_VALUE;
    }
    m_strFileName.Empty();
}

void CFile::Flush()
{
    if (m_hFile != INVALID_HANDLE_VALUE && !FlushFileBuffers(m_hFile))
        CFileException::ThrowOsError(static_cast<LONG>(GetLastError()), m_strFileName);
}

void CFile::Close()
{
    BOOL ok = TRUE;
    DWORD err = 0;
    // Closing a file that is already closed does nothing and raises nothing.
    if (m_hFile != INVALID_HANDLE_VALUE) {
        ok = CloseHandle(m_hFile);
        err = GetLastError();
    }
    // The object is put into its closed state before any exception, so the destructor does not
    // close the handle a second time. The name is copied first because the message still needs it
    // after the member is emptied.
    m_hFile = INVALID_HANDLE_VALUE;
    m_bCloseOnDelete = FALSE;
    CString name = m_strFileName;
    m_strFileName.Empty();
    if (!ok)
        CFileException::ThrowOsError(static_cast<LONG>(err), name);
}

UINT CFile::GetBufferPtr(UINT, UINT, void **, void **)
{
    return 0;
}

ULONGLONG CFile::GetPosition64() const
{
    // Goes through the virtual GetPosition, so a derived file that overrides only the 32-bit
    // version is reported correctly here as well.
    return GetPosition();
}

void CFile::Rename(LPCSTR lpszOldName, LPCSTR lpszNewName)
{
    if (!MoveFileA(lpszOldName, lpszNewName))
        CFileException::ThrowOsError(static_cast<LONG>(GetLastError()), lpszOldName);
}

void CFile::Remove(LPCSTR lpszFileName)
{
    if (!DeleteFileA(lpszFileName))
        CFileException::ThrowOsError(static_cast<LONG>(GetLastError()), lpszFileName);
}
