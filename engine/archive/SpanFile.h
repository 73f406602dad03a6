// CSpanFile: a chain of volume files presented as one file. Writing fills
// each volume up to the volume size and goes on in the next, named after
// the first ("van.qdv", "van_2.qdv", "van_3.qdv", ...); a full disk asks for
// another one. Reading moves on to the next volume when one ends, asking
// for the disk that holds it when it cannot be opened.
#pragma once

#include "platform/framework/Framework.h"

#include <vector>

// How volumes are opened and removed: the real files by default; tests put
// in their own (a disk that fills up, a disk that is changed).
class CSpanVolumeOpener {
public:
    virtual ~CSpanVolumeOpener();
    // The volume opened with nOpenFlags, or null with *pError filled in.
    virtual CFile *OpenVolume(LPCSTR lpszPath, UINT nOpenFlags, CFileException *pError);
    virtual BOOL RemoveVolume(LPCSTR lpszPath);
};

class CSpanFile : public CFile {
    DECLARE_DYNAMIC(CSpanFile)
public:
    // The volume size unless the user's settings give another.
    static const DWORD DefaultVolumeSize = 629145600;

    // Adopts pFirst (an open file, or null to open one later with Open).
    // A volume size of 0 would never let a volume take a byte: it stands
    // for the default.
    CSpanFile(CFile *pFirst, UINT nOpenFlags, DWORD dwVolumeSize);
    ~CSpanFile() override;

    DWORD GetPosition() const override;
    BOOL Open(LPCSTR lpszFileName, UINT nOpenFlags, CFileException *pError = nullptr) override;
    CFile *Duplicate() const override;
    // Relative to the current volume.
    LONG Seek(LONG lOff, UINT nFrom) override;
    void SetLength(DWORD dwNewLen) override;
    DWORD GetLength() const override;
    UINT Read(void *lpBuf, UINT nCount) override;
    void Write(const void *lpBuf, UINT nCount) override;
    void LockRange(DWORD dwPos, DWORD dwCount) override;
    void UnlockRange(DWORD dwPos, DWORD dwCount) override;
    void Abort() override;
    void Flush() override;
    void Close() override;

    // Opens volume n (0 is the first), asking for its disk first when
    // bAsk is set; null when it cannot be had.
    virtual CFile *OpenPart(int nVolume, BOOL bAsk);
    // Deletes a volume's file object.
    virtual void ClosePart(CFile *pFile);

    // The position over all volumes.
    ULONGLONG GetPosition64() const override { return m_nBytesBefore + m_nPosition; }
    int GetVolumeNumber() const { return m_nVolume; }
    DWORD GetVolumeSize() const { return m_nVolumeSize; }
    // Writing: the volumes made so far, first to last.
    const std::vector<CString> &GetWrittenVolumes() const { return m_written; }

    // While set, the end of the current volume is the end: a reader that
    // makes sure nothing follows its data asks for no disk, and never takes
    // a volume of an older, longer file of that name for more of this one.
    void SetEndIsQuiet(BOOL bQuiet) { m_bEndIsQuiet = bQuiet; }

    // The path of volume n of a chain whose first volume is lpszFirst.
    static CString VolumePath(LPCSTR lpszFirst, int nVolume);

    // The volume opener (null puts back the real files); returns the
    // previous one.
    static CSpanVolumeOpener *SetVolumeOpener(CSpanVolumeOpener *pOpener);
    static CSpanVolumeOpener &GetVolumeOpener();

    // Called with TRUE before the user is asked for a disk and with FALSE
    // afterwards, so that a progress display can stop its clock meanwhile.
    typedef void (*WAIT_HOOK)(BOOL bWaiting);
    static WAIT_HOOK SetWaitHook(WAIT_HOOK pfnHook);

protected:
    void Adopt(CFile *pFile);
    // Closes the current volume and opens the next one.
    void NextPart(BOOL bAsk);
    // A fresh volume that took nothing before its disk was full: delete it
    // and make it again, under the same number, on the next disk.
    void ReplacePart();
    CFile *OpenPartWaiting(int nVolume, BOOL bAsk);
    void CloseCurrent();

    CFile *m_pFile;
    DWORD m_nVolumeSize;
    DWORD m_nPosition;
    DWORD m_nLength;
    int m_nVolume;
    ULONGLONG m_nBytesBefore;
    UINT m_nOpenFlags;
    BOOL m_bWriting;
    BOOL m_bEndIsQuiet;
    CString m_strPath;
    std::vector<CString> m_written;
};
