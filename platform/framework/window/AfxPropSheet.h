// Property sheets and pages on the common controls' property sheet, in
// normal mode (OK, Cancel, Apply) and in wizard mode (SetWizardMode).
//
// A page is a CDialog on its template. The sheet sends it the property
// sheet notifications, which become virtual calls: OnSetActive (FALSE
// refuses the page), OnKillActive (FALSE keeps it), OnApply, OnReset,
// OnQueryCancel, and in wizards OnWizardNext / OnWizardBack, which return
// 0 (the next or previous page), -1 (stay) or the dialog id of the page to
// go to, and OnWizardFinish (FALSE keeps the wizard open). Only pages
// that were shown have windows, so only they get OnApply.
//
// Pages can be added and removed before and while the sheet runs; a page
// that is removed and added again gets a new window and runs OnInitDialog
// again. DoModal runs the sheet as a modeless window inside the framework's
// modal loop, so the sheet gets WM_KICKIDLE while it waits; it returns
// IDOK, IDCANCEL or ID_WIZFINISH.
#pragma once

#include "platform/framework/window/WindowHalf.h"

#include "platform/framework/window/AfxDialog.h"

#include <vector>

#ifndef ID_WIZBACK
#define ID_WIZBACK 0x3023
#define ID_WIZNEXT 0x3024
#define ID_WIZFINISH 0x3025
#endif
#ifndef ID_APPLY_NOW
#define ID_APPLY_NOW 0x3021
#endif

class CPropertySheet;

class CPropertyPage : public CDialog {
    DECLARE_DYNAMIC(CPropertyPage)
public:
    CPropertyPage();
    explicit CPropertyPage(UINT nIDTemplate, UINT nIDCaption = 0);
    explicit CPropertyPage(LPCSTR lpszTemplateName, UINT nIDCaption = 0);

    virtual BOOL OnSetActive();
    virtual BOOL OnKillActive();
    virtual BOOL OnApply();
    virtual void OnReset();
    virtual BOOL OnQueryCancel();
    virtual LRESULT OnWizardBack();
    virtual LRESULT OnWizardNext();
    virtual BOOL OnWizardFinish();
    // Pages do not end the sheet; Apply reaches them through OnApply.
    void OnOK() override;
    void OnCancel() override;

    // Turns the sheet's Apply button on (or off, when no page is modified).
    void SetModified(BOOL bChanged = TRUE);
    void CancelToClose();
    // The sheet the page was added to, or null.
    CPropertySheet *GetSheet() const { return m_pSheet; }
    // The page's dialog id (its template), or 0 for a named template.
    UINT GetTemplateID() const;

    PROPSHEETPAGEA m_psp;

protected:
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT *pResult) override;
    void CommonConstruct(LPCSTR lpszTemplateName, UINT nIDCaption);

    CString m_strCaption;
    BOOL m_bFirstSetActive;
    CPropertySheet *m_pSheet;

    friend class CPropertySheet;
    friend UINT CALLBACK AfxPropPageCallback(HWND, UINT message, LPPROPSHEETPAGEA pPropPage);
    friend INT_PTR CALLBACK AfxPageDlgProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
};

class CPropertySheet : public CWnd {
    DECLARE_DYNAMIC(CPropertySheet)
public:
    CPropertySheet();
    explicit CPropertySheet(UINT nIDCaption, CWnd *pParentWnd = nullptr, UINT iSelectPage = 0);
    explicit CPropertySheet(LPCSTR pszCaption, CWnd *pParentWnd = nullptr, UINT iSelectPage = 0);

    virtual INT_PTR DoModal();
    // Modeless; the caller destroys it.
    virtual BOOL Create(CWnd *pParentWnd = nullptr, DWORD dwStyle = static_cast<DWORD>(-1), DWORD dwExStyle = 0);
    virtual BOOL OnInitDialog();

    void AddPage(CPropertyPage *pPage);
    void RemovePage(CPropertyPage *pPage);
    void RemovePage(int nPage);
    int GetPageCount() const { return static_cast<int>(m_pages.size()); }
    CPropertyPage *GetPage(int nPage) const;
    int GetPageIndex(CPropertyPage *pPage) const;
    CPropertyPage *GetActivePage() const;
    int GetActiveIndex() const;
    BOOL SetActivePage(int nPage);
    BOOL SetActivePage(CPropertyPage *pPage) { return SetActivePage(GetPageIndex(pPage)); }
    // nStyle PSH_PROPTITLE: "Properties for <text>".
    void SetTitle(LPCSTR lpszText, UINT nStyle = 0);
    void SetWizardMode() { m_psh.dwFlags |= PSH_WIZARD; }
    BOOL IsWizard() const { return (m_psh.dwFlags & PSH_WIZARD) != 0; }
    // PSWIZB_BACK, PSWIZB_NEXT, PSWIZB_FINISH, PSWIZB_DISABLEDFINISH.
    void SetWizardButtons(DWORD dwFlags);
    void SetFinishText(LPCSTR lpszText);
    // PSBTN_BACK, PSBTN_NEXT, PSBTN_FINISH, PSBTN_OK, PSBTN_APPLYNOW, PSBTN_CANCEL.
    void PressButton(int nButton);
    void EndDialog(int nEndID);
    CWnd *GetTabControl() const { return FromHandle(reinterpret_cast<HWND>(SendMessage(PSM_GETTABCONTROL))); }

    BOOL PreTranslateMessage(MSG *pMsg) override;
    BOOL ContinueModal() override;
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT *pResult) override;

    PROPSHEETHEADERA m_psh;
    CWnd *m_pParentWnd;

protected:
    void CommonConstruct(CWnd *pParentWnd, UINT iSelectPage);
    // Fills the header with this sheet's pages; FALSE when it has none.
    BOOL BuildHeader(HWND hWndParent, std::vector<HPROPSHEETPAGE> &pages);
    HWND CreateSheet(HWND hWndParent, DWORD dwStyle, DWORD dwExStyle);

    std::vector<CPropertyPage *> m_pages;
    CString m_strCaption;
    BOOL m_bModeless;

    friend class CPropertyPage;
};

UINT CALLBACK AfxPropPageCallback(HWND, UINT message, LPPROPSHEETPAGEA pPropPage);
INT_PTR CALLBACK AfxPageDlgProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
