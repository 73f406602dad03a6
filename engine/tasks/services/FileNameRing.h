// CFileNameRing: numbered files Undo0 ... Undo9 in a folder, used as a ring
// of at most nine: the next name deletes the oldest when the ring is full.
#pragma once

#include "platform/framework/Framework.h"

class CFileNameRing {
public:
    CFileNameRing();
    virtual ~CFileNameRing();

    void SetFolder(LPCSTR lpszFolder);
    void SetPrefix(LPCSTR lpszPrefix);
    void SetExtension(LPCSTR lpszExtension);

    void Scan();
    BOOL IsEmpty();
    CString GetNextName();
    void Advance();
    CString GetNewestName();
    void StepBack();

    CString MakeName(LPCSTR lpszText) const;
    CString MakeNumberedName(int n) const;
    static int NextNumber(int n) { return n == 9 ? 0 : n + 1; }
    static int PrevNumber(int n) { return n == 0 ? 9 : n - 1; }

    const CString &GetFolder() const { return m_strFolder; }
    const CString &GetPrefix() const { return m_strPrefix; }
    const CString &GetExtension() const { return m_strExtension; }
    int GetOldest() const { return m_nOldest; }
    int GetNext() const { return m_nNext; }
    BOOL IsScanned() const { return m_bScanned; }

private:
    CString m_strFolder;
    CString m_strPrefix;
    CString m_strExtension;
    int m_nOldest;
    int m_nNext;
    BOOL m_bScanned;
};
