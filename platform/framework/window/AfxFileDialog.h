// CFileDialog: the system's Open and Save As dialogs. The filter is given
// as "Name|pattern|Name|pattern||"; m_ofn may be changed before DoModal.
// The dialogs are entries of the table of system calls (common/SystemCalls.h),
// which tests replace to read what would be asked and give the answer.
#pragma once

#include "platform/framework/window/WindowHalf.h"

#include "platform/framework/window/AfxWnd.h"

#include <commdlg.h>

class CFileDialog : public CObject {
    DECLARE_DYNAMIC(CFileDialog)
public:
    explicit CFileDialog(BOOL bOpenFileDialog, LPCSTR lpszDefExt = nullptr, LPCSTR lpszFileName = nullptr,
                         DWORD dwFlags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, LPCSTR lpszFilter = nullptr,
                         CWnd *pParentWnd = nullptr);
    ~CFileDialog() override;

    // IDOK or IDCANCEL.
    virtual INT_PTR DoModal();
    CString GetPathName() const { return m_ofn.lpstrFile; }
    CString GetFileName() const;
    CString GetFileExt() const;

    OPENFILENAMEA m_ofn;
    BOOL m_bOpenFileDialog;
    CString m_strFilter; // "\0"-separated, for m_ofn
    CString m_strDefExt;
    CString m_strTitle;  // m_ofn.lpstrTitle points here when set before DoModal
    char m_szFileName[MAX_PATH];
    char m_szFileTitle[MAX_PATH];

protected:
    CWnd *m_pParentWnd;
};
