/*
 * Presents the volumes as one stream by keeping a single one open in m_pFile and changing it when
 * it ends or no more fits. Read and Write work on the current volume and call NextPart for the
 * following one; Write calls ReplacePart when a fresh volume took nothing. Both changes run
 * CloseCurrent, OpenPartWaiting and Adopt in that order, and Adopt sets the per-volume counters. A
 * null m_pFile means no volume is open, as after a failed change. The opener and the wait hook are
 * shared by all spans.
 */
#include "engine/archive/SpanFile.h"

#include "engine/archive/ArchiveRes.h"
#include "engine/archive/BxException.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CSpanFile, CFile)

namespace {

CSpanVolumeOpener g_realVolumes;
CSpanVolumeOpener *g_pOpener = &g_realVolumes;
CSpanFile::WAIT_HOOK g_pfnWaitHook = nullptr;

// Tells the wait hook for the life of the object.
class WaitScope {
public:
    WaitScope()
    {
        if (g_pfnWaitHook)
            g_pfnWaitHook(TRUE);
    }
    ~WaitScope()
    {
        if (g_pfnWaitHook)
            g_pfnWaitHook(FALSE);
    }
};

} // namespace

CSpanVolumeOpener::~CSpanVolumeOpener() = default;

CFile *CSpanVolumeOpener::OpenVolume(LPCSTR lpszPath, UINT nOpenFlags, CFileException *pError)
{
    CFile *file = new CFile;
    if (file->Open(lpszPath, nOpenFlags, pError))
        return file;
    delete file;
    return nullptr;
}

BOOL CSpanVolumeOpener::RemoveVolume(LPCSTR lpszPath)
{
    return DeleteFileA(lpszPath);
}

CSpanVolumeOpener *CSpanFile::SetVolumeOpener(CSpanVolumeOpener *pOpener)
{
    CSpanVolumeOpener *prev = g_pOpener;
    g_pOpener = pOpener ? pOpener : &g_realVolumes;
    // The built-in opener is reported as null, so the result can be passed straight back to
    // restore the earlier state.
    return prev == &g_realVolumes ? nullptr : prev;
}

CSpanVolumeOpener &CSpanFile::GetVolumeOpener()
{
    return *g_pOpener;
}

CSpanFile::WAIT_HOOK CSpanFile::SetWaitHook(WAIT_HOOK pfnHook)
{
    WAIT_HOOK prev = g_pfnWaitHook;
    g_pfnWaitHook = pfnHook;
    return prev;
}

CString CSpanFile::VolumePath(LPCSTR lpszFirst, int nVolume)
{
    CString path(lpszFirst);
    if (nVolume == 0)
        return path;
    int nameStart = 0;
    for (int i = 0; i < path.GetLength(); ++i) {
        char c = path[i];
        if (c == '\\' || c == '/' || c == ':')
            nameStart = i + 1;
    }
    // A dot before nameStart belongs to a folder. For "D:\my.dir\van" and volume 2, nameStart is
    // 10 and the last dot is at 5, so dot becomes 13, the end, and the result is
    // "D:\my.dir\van_3".
    int dot = path.ReverseFind('.');
    if (dot < nameStart)
        dot = path.GetLength();
    CString numbered;
    numbered.Format("%s_%d", static_cast<LPCSTR>(path.Mid(nameStart, dot - nameStart)), nVolume + 1);
    return path.Left(nameStart) + numbered + path.Mid(dot);
}

CSpanFile::CSpanFile(CFile *pFirst, UINT nOpenFlags, DWORD dwVolumeSize)
    : m_pFile(nullptr), m_nVolumeSize(dwVolumeSize ? dwVolumeSize : DefaultVolumeSize), m_nPosition(0),
      m_nLength(0), m_nVolume(0), m_nBytesBefore(0), m_nOpenFlags(nOpenFlags),
      m_bWriting((nOpenFlags & (modeWrite | modeReadWrite)) != 0), m_bEndIsQuiet(FALSE)
{
    if (pFirst) {
        m_strPath = pFirst->GetFilePath();
        m_strFileName = m_strPath;
        Adopt(pFirst);
    }
}

CSpanFile::~CSpanFile()
{
    Abort();
}

// m_nVolume and m_strPath must be set before this call, since the name noted in m_written is built
// from them. NextPart later adds the length found here to m_nBytesBefore.
void CSpanFile::Adopt(CFile *pFile)
{
    m_pFile = pFile;
    m_nLength = pFile->SeekToEnd();
    pFile->SeekToBegin();
    m_nPosition = 0;
    if (m_bWriting) {
        CString path = VolumePath(m_strPath, m_nVolume);
        if (std::find(m_written.begin(), m_written.end(), path) == m_written.end())
            m_written.push_back(path);
    }
}

BOOL CSpanFile::Open(LPCSTR lpszFileName, UINT nOpenFlags, CFileException *pError)
{
    Abort();
    m_nOpenFlags = nOpenFlags;
    m_bWriting = (nOpenFlags & (modeWrite | modeReadWrite)) != 0;
    m_nVolume = 0;
    m_nBytesBefore = 0;
    m_written.clear();
    CFile *file = g_pOpener->OpenVolume(lpszFileName, nOpenFlags, pError);
    if (!file)
        return FALSE;
    m_strPath = file->GetFilePath();
    if (m_strPath.IsEmpty())
        m_strPath = lpszFileName;
    m_strFileName = m_strPath;
    Adopt(file);
    return TRUE;
}

CFile *CSpanFile::OpenPart(int nVolume, BOOL bAsk)
{
    CString path = VolumePath(m_strPath, nVolume);
    BOOL creating = (m_nOpenFlags & modeCreate) != 0;
    CString prompt;
    prompt.FormatMessage(creating ? IDS_INSERT_BLANK_DISK : IDS_INSERT_DISK, static_cast<LPCSTR>(path));
    for (;;) {
        if (bAsk && AfxMessageBox(prompt, MB_OKCANCEL | MB_ICONEXCLAMATION) != IDOK)
            return nullptr;
        CFileException error;
        CFile *file = g_pOpener->OpenVolume(path, m_nOpenFlags, &error);
        if (file)
            return file;
        // When reading, a failed silent try is taken to mean that the disk is missing, so the loop
        // starts to ask. When creating, it returns null and the caller raises the error.
        if (!bAsk) {
            if (creating)
                return nullptr;
            bAsk = TRUE;
        }
    }
}

void CSpanFile::ClosePart(CFile *pFile)
{
    delete pFile;
}

CFile *CSpanFile::OpenPartWaiting(int nVolume, BOOL bAsk)
{
    WaitScope wait;
    return OpenPart(nVolume, bAsk);
}

void CSpanFile::CloseCurrent()
{
    // The member is cleared first, so that a Close that throws leaves no pointer to the deleted
    // file for Abort or the destructor.
    CFile *file = m_pFile;
    m_pFile = nullptr;
    try {
        file->Close();
    } catch (CException *) {
        ClosePart(file);
        throw;
    }
    ClosePart(file);
}

void CSpanFile::NextPart(BOOL bAsk)
{
    // The full length counts, not the position: after volumes of 100 and 40 bytes m_nBytesBefore
    // is 140. Zeroing both counters before the close keeps GetPosition64 from counting bytes twice
    // if a later step throws.
    m_nBytesBefore += m_nLength;
    m_nLength = 0;
    m_nPosition = 0;
    CloseCurrent();
    ++m_nVolume;
    CFile *file = OpenPartWaiting(m_nVolume, bAsk);
    if (!file)
        ThrowErrorId(IDS_NEXT_FILE_FAILED);
    Adopt(file);
}

void CSpanFile::ReplacePart()
{
    // Write comes here only with m_nLength 0, so m_nBytesBefore and m_nVolume stay. The name
    // leaves m_written until Adopt adds the new volume, so a failed opening leaves no stale name.
    CString path = VolumePath(m_strPath, m_nVolume);
    CloseCurrent();
    g_pOpener->RemoveVolume(path);
    m_written.erase(std::remove(m_written.begin(), m_written.end(), path), m_written.end());
    CFile *file = OpenPartWaiting(m_nVolume, TRUE);
    if (!file)
        ThrowErrorId(IDS_NEXT_FILE_FAILED);
    Adopt(file);
}

DWORD CSpanFile::GetPosition() const
{
    return m_nPosition;
}

CFile *CSpanFile::Duplicate() const
{
    AfxThrowNotSupportedException();
}

LONG CSpanFile::Seek(LONG lOff, UINT nFrom)
{
    // Checked in 64 bits before the volume is touched: from position 10, an offset of -20 gives
    // -10 and is refused.
    LONGLONG base = nFrom == begin ? 0 : nFrom == current ? m_nPosition : m_nLength;
    if (!m_pFile || base + lOff < 0)
        AfxThrowFileException(CFileException::badSeek, -1, m_strPath);
    m_nPosition = static_cast<DWORD>(m_pFile->Seek(lOff, nFrom));
    return static_cast<LONG>(m_nPosition);
}

void CSpanFile::SetLength(DWORD)
{
    AfxThrowNotSupportedException();
}

DWORD CSpanFile::GetLength() const
{
    return m_pFile ? m_pFile->GetLength() : 0;
}

UINT CSpanFile::Read(void *lpBuf, UINT nCount)
{
    // A request for 0 bytes must stop here, because a 0 from the inner Read is taken below as the
    // end of the volume.
    if (nCount == 0 || !m_pFile)
        return 0;
    UINT n = m_pFile->Read(lpBuf, nCount);
    // An empty volume is no end: go on until a volume gives something (or
    // the user gives up on the next disk).
    while (n == 0) {
        if (m_bEndIsQuiet)
            return 0;
        NextPart(FALSE);
        n = m_pFile->Read(lpBuf, nCount);
    }
    m_nPosition += n;
    return n;
}

void CSpanFile::Write(const void *lpBuf, UINT nCount)
{
    const BYTE *p = static_cast<const BYTE *>(lpBuf);
    while (nCount > 0) {
        if (!m_pFile)
            AfxThrowFileException(CFileException::invalidFile, -1, m_strPath);
        // With a volume size of 100 and position 90, 25 bytes go out as 10 here and 15 in the next
        // volume. The change waits for more data, so an exactly full last volume has no empty one
        // after it.
        UINT room = m_nVolumeSize > m_nPosition ? m_nVolumeSize - m_nPosition : 0;
        if (room == 0) {
            NextPart(FALSE);
            continue;
        }
        UINT piece = nCount < room ? nCount : room;
        UINT done = piece;
        BOOL full = FALSE;
        try {
            m_pFile->Write(p, piece);
        } catch (CFileException *e) {
            if (e->m_cause != CFileException::diskFull)
                throw;
            e->Delete();
            full = TRUE;
            // What reached the volume before the disk filled up stays there.
            DWORD now = m_nPosition;
            try {
                now = m_pFile->GetPosition();
            } catch (CException *e2) {
                e2->Delete();
            }
            // From position 1000 with a piece of 500, a file now at 1200 gives 200 done, and the
            // other 300 go to the next disk. An unknown or lower position counts as nothing
            // written.
            done = now > m_nPosition ? std::min<UINT>(now - m_nPosition, piece) : 0;
        }
        m_nPosition += done;
        if (m_nPosition > m_nLength)
            m_nLength = m_nPosition;
        p += done;
        nCount -= done;
        if (full) {
            if (m_nLength == 0)
                ReplacePart();
            else
                NextPart(TRUE);
        }
    }
}

void CSpanFile::LockRange(DWORD dwPos, DWORD dwCount)
{
    if (m_pFile)
        m_pFile->LockRange(dwPos, dwCount);
}

void CSpanFile::UnlockRange(DWORD dwPos, DWORD dwCount)
{
    if (m_pFile)
        m_pFile->UnlockRange(dwPos, dwCount);
}

void CSpanFile::Flush()
{
    if (m_pFile)
        m_pFile->Flush();
}

void CSpanFile::Close()
{
    if (m_pFile)
        CloseCurrent();
}

void CSpanFile::Abort()
{
    if (!m_pFile)
        return;
    CFile *file = m_pFile;
    m_pFile = nullptr;
    file->Abort();
    ClosePart(file);
}
