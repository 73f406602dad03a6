// CFileDialog: the system's Open and Save As dialogs. The filter is given
// as "Name|pattern|Name|pattern||"; m_ofn may be changed before DoModal.
// Every dialog goes through one hook while one is installed (tests read
// what would be asked and give the answer), as message boxes do.
#pragma once

#include "platform/framework/window/WindowHalf.h"

#include "platform/framework/window/AfxWnd.h"

#include <commdlg.h>

// Receives the dialog's structure (bOpen: an Open dialog) and returns what
// the dialog would (TRUE when a file was chosen, its path in lpstrFile).
typedef BOOL (*AFX_FILEDIALOG_HOOK)(OPENFILENAMEA *pOfn, BOOL bOpen, void *pContext);
// Installs a hook (null removes it); returns the previous one.
AFX_FILEDIALOG_HOOK AfxSetFileDialogHook(AFX_FILEDIALOG_HOOK pfnHook, void *pContext = nullptr);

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
