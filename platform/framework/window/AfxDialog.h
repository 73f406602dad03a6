// CDialog: a window made from a dialog template, modal (DoModal) or
// modeless (Create), and dialog data exchange. DoModal creates the dialog
// as a modeless window and runs the framework's modal loop: the owner (the
// parent's top-level window, or the main window) is disabled meanwhile and
// enabled again before the dialog goes, and the dialog gets WM_KICKIDLE
// while the loop idles.
//
// Data exchange binds members to controls in DoDataExchange:
//
//     void CMyDialog::DoDataExchange(CDataExchange *pDX)
//     {
//         CDialog::DoDataExchange(pDX);
//         DDX_Control(pDX, 1001, m_list);
//         DDX_Text(pDX, 1002, m_strName);
//         DDX_Check(pDX, 1003, m_bRecurse);
//     }
//
// UpdateData(FALSE) puts the members into the controls (OnInitDialog does
// it), UpdateData(TRUE) reads them back and fails, with a message and the
// focus on the control, when a value does not convert (OnOK does it).
#pragma once

#include "platform/framework/window/WindowHalf.h"

#include "platform/framework/window/AfxWnd.h"

class CDataExchange {
public:
    CDataExchange(CWnd *pDlgWnd, BOOL bSaveAndValidate);

    // The control's window; prepares a failure to point at it.
    HWND PrepareCtrl(int nIDC);
    HWND PrepareEditCtrl(int nIDC);
    // Puts the focus on the last control prepared and ends the exchange.
    [[noreturn]] void Fail();

    BOOL m_bSaveAndValidate;
    CWnd *m_pDlgWnd;
    HWND m_hWndLastControl;
    BOOL m_bEditLastControl;
};

class CDialog : public CWnd {
    DECLARE_DYNAMIC(CDialog)
public:
    CDialog();
    explicit CDialog(UINT nIDTemplate, CWnd *pParentWnd = nullptr);
    explicit CDialog(LPCSTR lpszTemplateName, CWnd *pParentWnd = nullptr);

    // IDOK, IDCANCEL or the value given to EndDialog; -1 when the dialog could not be made.
    virtual INT_PTR DoModal();
    // Modeless.
    BOOL Create(UINT nIDTemplate, CWnd *pParentWnd = nullptr);
    BOOL Create(LPCSTR lpszTemplateName, CWnd *pParentWnd = nullptr);
    BOOL CreateIndirect(LPCDLGTEMPLATEA lpDialogTemplate, CWnd *pParentWnd = nullptr);
    void EndDialog(int nResult);

    virtual BOOL OnInitDialog();
    virtual void OnOK();
    virtual void OnCancel();
    // The Help button (ID_HELP): the application's help on the dialog's topic.
    afx_msg void OnHelp();
    BOOL UpdateData(BOOL bSaveAndValidate = TRUE);
    virtual void DoDataExchange(CDataExchange *pDX);
    BOOL PreTranslateMessage(MSG *pMsg) override;

    void NextDlgCtrl() const { ::SendMessageA(m_hWnd, WM_NEXTDLGCTL, 0, 0); }
    void PrevDlgCtrl() const { ::SendMessageA(m_hWnd, WM_NEXTDLGCTL, 1, 0); }
    void GotoDlgCtrl(CWnd *pWndCtrl) { ::SendMessageA(m_hWnd, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(pWndCtrl->m_hWnd), 1); }
    void SetDefID(UINT nID) { ::SendMessageA(m_hWnd, DM_SETDEFID, nID, 0); }
    DWORD GetDefID() const { return static_cast<DWORD>(::SendMessageA(m_hWnd, DM_GETDEFID, 0, 0)); }
    void MapDialogRect(LPRECT lpRect) const { ::MapDialogRect(m_hWnd, lpRect); }

    LPCSTR m_lpszTemplateName;
    UINT m_nIDHelp;
    CWnd *m_pParentWnd;

protected:
    BOOL CreateDlgIndirect(LPCDLGTEMPLATEA lpDialogTemplate, HWND hWndParent);
    // The dialog template resource, or null.
    LPCDLGTEMPLATEA LoadTemplate() const;

    DECLARE_MESSAGE_MAP()
};

// The dialog procedure of every framework dialog and page: WM_INITDIALOG
// becomes OnInitDialog, everything else went through the message map first.
INT_PTR CALLBACK AfxDlgProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);

void DDX_Control(CDataExchange *pDX, int nIDC, CWnd &rControl);
void DDX_Text(CDataExchange *pDX, int nIDC, CString &value);
void DDX_Text(CDataExchange *pDX, int nIDC, int &value);
void DDX_Text(CDataExchange *pDX, int nIDC, UINT &value);
void DDX_Text(CDataExchange *pDX, int nIDC, long &value);
void DDX_Text(CDataExchange *pDX, int nIDC, DWORD &value);
void DDX_Text(CDataExchange *pDX, int nIDC, short &value);
void DDX_Text(CDataExchange *pDX, int nIDC, BYTE &value);
void DDX_Text(CDataExchange *pDX, int nIDC, double &value);
void DDX_Check(CDataExchange *pDX, int nIDC, int &value);
// nIDC: the first radio button of its group; value: the index of the checked one, -1 for none.
void DDX_Radio(CDataExchange *pDX, int nIDC, int &value);
void DDX_CBIndex(CDataExchange *pDX, int nIDC, int &index);
void DDX_CBString(CDataExchange *pDX, int nIDC, CString &value);
void DDX_CBStringExact(CDataExchange *pDX, int nIDC, CString &value);
void DDX_LBIndex(CDataExchange *pDX, int nIDC, int &index);
void DDX_LBString(CDataExchange *pDX, int nIDC, CString &value);
void DDX_LBStringExact(CDataExchange *pDX, int nIDC, CString &value);
void DDV_MaxChars(CDataExchange *pDX, const CString &value, int nChars);
void DDV_MinMaxInt(CDataExchange *pDX, int value, int minVal, int maxVal);
void DDV_MinMaxUInt(CDataExchange *pDX, UINT value, UINT minVal, UINT maxVal);
