/*
 * Keeps a ring of files numbered by one digit, 0 to 9, where the digit after 9 is 0. At least one
 * digit stays free: m_nNext is that gap, and m_nOldest equal to m_nNext means an empty ring. The
 * disk is scanned once, on first use, so folder, prefix and extension must be set before that.
 * GetNextName only names the file; Advance then counts it.
 */
#include "engine/tasks/services/FileNameRing.h"

CFileNameRing::CFileNameRing() : m_nOldest(0), m_nNext(0), m_bScanned(FALSE) {}

CFileNameRing::~CFileNameRing() = default;

void CFileNameRing::SetFolder(LPCSTR lpszFolder)
{
    m_strFolder = lpszFolder;
    if (!m_strFolder.IsEmpty() && m_strFolder[m_strFolder.GetLength() - 1] != '\\')
        m_strFolder += '\\';
}

void CFileNameRing::SetPrefix(LPCSTR lpszPrefix)
{
    m_strPrefix = lpszPrefix;
}

void CFileNameRing::SetExtension(LPCSTR lpszExtension)
{
    m_strExtension = lpszExtension;
    if (!m_strExtension.IsEmpty() && m_strExtension[0] != '.')
        m_strExtension.Insert(0, '.');
}

CString CFileNameRing::MakeName(LPCSTR lpszText) const
{
    CString name;
    name.Format("%s%s%s%s", static_cast<LPCSTR>(m_strFolder), static_cast<LPCSTR>(m_strPrefix), lpszText,
                static_cast<LPCSTR>(m_strExtension));
    return name;
}

CString CFileNameRing::MakeNumberedName(int n) const
{
    char digit[2] = {static_cast<char>('0' + n), 0};
    return MakeName(digit);
}

void CFileNameRing::Scan()
{
    m_bScanned = TRUE;
    BOOL exists[10] = {};
    WIN32_FIND_DATAA fd;
    HANDLE h = FindFirstFileA(MakeName("?"), &fd);
    if (h != INVALID_HANDLE_VALUE) {
        size_t at = static_cast<size_t>(m_strPrefix.GetLength());
        do {
            const char *name = fd.cAlternateFileName[0] ? fd.cAlternateFileName : fd.cFileName;
            if (strlen(name) > at && name[at] >= '0' && name[at] <= '9')
                exists[name[at] - '0'] = TRUE;
        } while (FindNextFileA(h, &fd));
        FindClose(h);
    }
    // The search for the oldest file starts at a free digit. With 7, 8, 9, 0 and 1 present, f is
    // 2, the first file met after it is 7, and the next free digit is 2.
    int f = 0;
    while (f < 10 && exists[f])
        ++f;
    if (f == 10) {
        DeleteFileA(MakeNumberedName(9));
        m_nOldest = 0;
        m_nNext = 9;
        return;
    }
    for (int i = NextNumber(f); i != f; i = NextNumber(i)) {
        if (exists[i]) {
            m_nOldest = i;
            m_nNext = NextNumber(i);
            while (exists[m_nNext])
                m_nNext = NextNumber(m_nNext);
            return;
        }
    }
    m_nOldest = m_nNext = 0;
}

BOOL CFileNameRing::IsEmpty()
{
    if (!m_bScanned)
        Scan();
    return m_nOldest == m_nNext;
}

CString CFileNameRing::GetNextName()
{
    if (!m_bScanned)
        Scan();
    // Nine files fill the ring. With oldest 3 and next 2, file 3 is deleted and becomes the new
    // gap once Advance has moved on.
    if (NextNumber(m_nNext) == m_nOldest) {
        DeleteFileA(MakeNumberedName(m_nOldest));
        m_nOldest = NextNumber(m_nOldest);
    }
    return MakeNumberedName(m_nNext);
}

void CFileNameRing::Advance()
{
    // A first scan made here already sees a file on the disk, so stepping as well would count it
    // twice.
    if (m_bScanned)
        m_nNext = NextNumber(m_nNext);
    else
        Scan();
}

CString CFileNameRing::GetNewestName()
{
    if (!m_bScanned)
        Scan();
    return MakeNumberedName(PrevNumber(m_nNext));
}

void CFileNameRing::StepBack()
{
    // Only the number moves back; no file is deleted. On an empty ring this step would make the
    // ring look full, so IsEmpty has to be asked first.
    if (m_bScanned)
        m_nNext = PrevNumber(m_nNext);
    else
        Scan();
}
