/*
 * Puts page and sheet objects on top of the common controls' property sheet. Each page's
 * PROPSHEETPAGE carries the object's address in lParam, from which the callback and the dialog
 * procedure bind the window the control makes. Notifications then arrive in
 * CPropertyPage::OnNotify, which calls the page's virtuals and records the outcome in the sheet's
 * m_nModalResult. DoModal and Create both go through CreateSheet, which turns m_pages into fresh
 * handles on each run. The sheet keeps plain pointers to its pages and does not delete them, so
 * they must outlive its use of them.
 */
#include "platform/framework/window/AfxPropSheet.h"

IMPLEMENT_DYNAMIC(CPropertyPage, CDialog)
IMPLEMENT_DYNAMIC(CPropertySheet, CWnd)

// ----- pages -----

UINT CALLBACK AfxPropPageCallback(HWND, UINT message, LPPROPSHEETPAGEA pPropPage)
{
    if (message == PSPCB_CREATE) {
        // The page's window is made next: bind it before its first message.
        auto *pPage = reinterpret_cast<CPropertyPage *>(pPropPage->lParam);
        // Reset for each new window, since a page that is removed and added again runs
        // OnInitDialog again.
        pPage->m_bFirstSetActive = TRUE;
        AfxHookWindowCreate(pPage);
    }
    // Zero in answer to PSPCB_CREATE would stop the page from being created.
    return TRUE;
}

INT_PTR CALLBACK AfxPageDlgProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    // FALSE leaves the message to the dialog manager's default handling. The page object sees its
    // messages through its own window procedure, not through here.
    if (message != WM_INITDIALOG)
        return FALSE;
    AfxUnhookWindowCreate();
    // For a property page, the lParam of WM_INITDIALOG is the PROPSHEETPAGE, whose own lParam is
    // the object set in CommonConstruct.
    auto *pPage = reinterpret_cast<CPropertyPage *>(reinterpret_cast<LPPROPSHEETPAGEA>(lParam)->lParam);
    if (!CWnd::FromHandlePermanent(hWnd)) {
        // The creation hook missed it: bind it now.
        pPage->m_bFirstSetActive = TRUE;
        pPage->SubclassWindow(hWnd);
    }
    return pPage->OnInitDialog();
}

CPropertyPage::CPropertyPage()
{
    CommonConstruct(nullptr, 0);
}

CPropertyPage::CPropertyPage(UINT nIDTemplate, UINT nIDCaption)
{
    CommonConstruct(MAKEINTRESOURCEA(nIDTemplate), nIDCaption);
}

CPropertyPage::CPropertyPage(LPCSTR lpszTemplateName, UINT nIDCaption)
{
    CommonConstruct(lpszTemplateName, nIDCaption);
}

void CPropertyPage::CommonConstruct(LPCSTR lpszTemplateName, UINT nIDCaption)
{
    // Only the pointer is kept, so a template name must stay valid as long as the page is used.
    // GetTemplateID on the next line reads this member, so it has to be set first.
    m_lpszTemplateName = lpszTemplateName;
    m_nIDHelp = GetTemplateID();
    m_bFirstSetActive = TRUE;
    m_pSheet = nullptr;
    memset(&m_psp, 0, sizeof m_psp);
    m_psp.dwSize = sizeof m_psp;
    m_psp.dwFlags = PSP_USECALLBACK;
    m_psp.pszTemplate = lpszTemplateName;
    m_psp.pfnDlgProc = &AfxPageDlgProc;
    m_psp.lParam = reinterpret_cast<LPARAM>(this);
    m_psp.pfnCallback = &AfxPropPageCallback;
    // Without a caption id, or when the string is not found, the tab takes its text from the
    // dialog template's caption. pszTitle points into m_strCaption, so changing that string later
    // means setting pszTitle again.
    if (nIDCaption && m_strCaption.LoadString(nIDCaption)) {
        m_psp.dwFlags |= PSP_USETITLE;
        m_psp.pszTitle = m_strCaption;
    }
}

UINT CPropertyPage::GetTemplateID() const
{
    // MAKEINTRESOURCEA(101) is a pointer whose value is 101, so it converts back to 101. A real
    // string address gives 0, as does the null template of the default constructor.
    return IS_INTRESOURCE(m_lpszTemplateName) ? static_cast<UINT>(reinterpret_cast<UINT_PTR>(m_lpszTemplateName)) : 0;
}

BOOL CPropertyPage::OnSetActive()
{
    // The first activation follows straight after OnInitDialog, so the reload is skipped. Later
    // ones copy the members to the controls again, which shows values changed while another page
    // was in front.
    if (m_bFirstSetActive)
        m_bFirstSetActive = FALSE;
    else
        UpdateData(FALSE);
    return TRUE;
}

BOOL CPropertyPage::OnKillActive()
{
    // Failed validation makes this FALSE and holds the user on the page. The control also sends
    // this notification before applying, so OnApply finds the active page's members up to date.
    return UpdateData(TRUE);
}

BOOL CPropertyPage::OnApply()
{
    // OnOK has no result, so a page that may refuse to apply must override OnApply itself.
    OnOK();
    return TRUE;
}

void CPropertyPage::OnReset()
{
    OnCancel();
}

void CPropertyPage::OnOK() {}

void CPropertyPage::OnCancel() {}

BOOL CPropertyPage::OnQueryCancel()
{
    return TRUE;
}

LRESULT CPropertyPage::OnWizardBack()
{
    return 0;
}

LRESULT CPropertyPage::OnWizardNext()
{
    return 0;
}

BOOL CPropertyPage::OnWizardFinish()
{
    return TRUE;
}

void CPropertyPage::SetModified(BOOL bChanged)
{
    // Before the page has a window there is no parent either, and the call does nothing.
    HWND hSheet = ::GetParent(m_hWnd);
    if (hSheet)
        ::SendMessageA(hSheet, bChanged ? PSM_CHANGED : PSM_UNCHANGED, reinterpret_cast<WPARAM>(m_hWnd), 0);
}

void CPropertyPage::CancelToClose()
{
    HWND hSheet = ::GetParent(m_hWnd);
    if (hSheet)
        ::SendMessageA(hSheet, PSM_CANCELTOCLOSE, 0, 0);
}

BOOL CPropertyPage::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT *pResult)
{
    NMHDR *pNMHDR = reinterpret_cast<NMHDR *>(lParam);
    // The codes are negative numbers held in a UINT, so PSN_FIRST (-200) is the upper bound and
    // PSN_LAST (-299) the lower. PSN_APPLY, -202, passes; NM_CLICK, -2, goes to CDialog. The
    // sender must also be the sheet, not a control on the page.
    if (pNMHDR->hwndFrom != ::GetParent(m_hWnd) || pNMHDR->code > PSN_FIRST || pNMHDR->code < PSN_LAST)
        return CDialog::OnNotify(wParam, lParam, pResult);
    // Copied before any handler runs, because a handler may destroy the window; the IsWindow test
    // below then uses the saved handle.
    CPropertySheet *pSheet = m_pSheet;
    HWND hWnd = m_hWnd;
    LRESULT r = 0;
    switch (pNMHDR->code) {
    case PSN_SETACTIVE:
        r = OnSetActive() ? 0 : -1;
        break;
    case PSN_KILLACTIVE:
        r = !OnKillActive();
        break;
    case PSN_APPLY:
        // Apply records IDOK although the sheet stays open. If the user then cancels, PSN_RESET
        // puts IDCANCEL back, so the last action decides what DoModal returns.
        if (OnApply()) {
            r = PSNRET_NOERROR;
            if (pSheet)
                pSheet->m_nModalResult = IDOK;
        } else {
            r = PSNRET_INVALID_NOCHANGEPAGE;
        }
        break;
    case PSN_RESET:
        OnReset();
        if (pSheet)
            pSheet->m_nModalResult = IDCANCEL;
        break;
    case PSN_QUERYCANCEL:
        r = !OnQueryCancel();
        break;
    // The wizard results go through unchanged: 0, -1 and a dialog id already mean to the control
    // what they mean to the page.
    case PSN_WIZNEXT:
        r = OnWizardNext();
        break;
    case PSN_WIZBACK:
        r = OnWizardBack();
        break;
    case PSN_WIZFINISH:
        if (OnWizardFinish()) {
            if (pSheet)
                pSheet->m_nModalResult = ID_WIZFINISH;
        } else {
            // Nonzero keeps the wizard open.
            r = TRUE;
        }
        break;
    default:
        return CDialog::OnNotify(wParam, lParam, pResult);
    }
    // A page answers through its dialog result too.
    if (::IsWindow(hWnd))
        ::SetWindowLongPtrA(hWnd, DWLP_MSGRESULT, r);
    *pResult = r;
    return TRUE;
}

// ----- sheets -----

CPropertySheet::CPropertySheet()
{
    CommonConstruct(nullptr, 0);
}

CPropertySheet::CPropertySheet(UINT nIDCaption, CWnd *pParentWnd, UINT iSelectPage)
{
    CommonConstruct(pParentWnd, iSelectPage);
    m_strCaption.LoadString(nIDCaption);
}

CPropertySheet::CPropertySheet(LPCSTR pszCaption, CWnd *pParentWnd, UINT iSelectPage)
{
    CommonConstruct(pParentWnd, iSelectPage);
    m_strCaption = pszCaption;
}

void CPropertySheet::CommonConstruct(CWnd *pParentWnd, UINT iSelectPage)
{
    memset(&m_psh, 0, sizeof m_psh);
    m_psh.dwSize = sizeof m_psh;
    m_psh.nStartPage = iSelectPage;
    m_pParentWnd = pParentWnd;
    m_bModeless = FALSE;
}

BOOL CPropertySheet::BuildHeader(HWND hWndParent, std::vector<HPROPSHEETPAGE> &pages)
{
    if (m_pages.empty())
        return FALSE;
    for (CPropertyPage *pPage : m_pages) {
        // Set at build time rather than in the constructor, so the page uses the resource module
        // in force when the sheet is shown.
        pPage->m_psp.hInstance = AfxGetResourceHandle();
        pages.push_back(::CreatePropertySheetPageA(&pPage->m_psp));
    }
    // Makes PropertySheetA return the window at once instead of running its own loop; DoModal then
    // runs the framework's.
    m_psh.dwFlags |= PSH_MODELESS;
    // phpage shares a union with an array of page structures. This flag must be off for the
    // control to read it as handles.
    m_psh.dwFlags &= ~PSH_PROPSHEETPAGE;
    m_psh.hwndParent = hWndParent;
    m_psh.hInstance = AfxGetResourceHandle();
    m_psh.pszCaption = m_strCaption;
    m_psh.nPages = static_cast<UINT>(pages.size());
    // Points into the caller's vector, which must stay alive and unchanged until PropertySheetA
    // returns. CreateSheet clears the pointer afterwards.
    m_psh.phpage = pages.data();
    // With three pages, a start page of 3 or more falls back to 0.
    if (m_psh.nStartPage >= m_psh.nPages)
        m_psh.nStartPage = 0;
    return TRUE;
}

HWND CPropertySheet::CreateSheet(HWND hWndParent, DWORD dwStyle, DWORD dwExStyle)
{
    AfxInitCommonControls();
    std::vector<HPROPSHEETPAGE> pages;
    if (!BuildHeader(hWndParent, pages))
        return nullptr;
    // The default result, so a sheet closed without any page applying or finishing counts as
    // cancelled.
    m_nModalResult = IDCANCEL;
    m_nFlags |= WF_CONTINUEMODAL;
    // Binds the sheet's window to this object as PropertySheetA creates it. The start page is
    // created within the same call, under the hook its own callback sets.
    AfxHookWindowCreate(this);
    HWND hWnd = reinterpret_cast<HWND>(::PropertySheetA(&m_psh));
    AfxUnhookWindowCreate();
    m_psh.phpage = nullptr;
    // PropertySheetA reports failure as -1, not only as null.
    if (!hWnd || hWnd == reinterpret_cast<HWND>(-1)) {
        m_nFlags &= ~WF_CONTINUEMODAL;
        return nullptr;
    }
    // -1 keeps the control's own style. Any other value replaces the whole style, whereas
    // dwExStyle below only adds bits.
    if (dwStyle != static_cast<DWORD>(-1))
        ::SetWindowLongA(hWnd, GWL_STYLE, static_cast<LONG>(dwStyle));
    if (dwExStyle)
        ModifyStyleEx(0, dwExStyle, SWP_FRAMECHANGED);
    return hWnd;
}

INT_PTR CPropertySheet::DoModal()
{
    BOOL bEnableParent;
    HWND hWndParent = AfxBeginModalOwner(m_pParentWnd, &bEnableParent);
    m_bModeless = FALSE;
    // Returned when no sheet could be made, for example when it has no pages.
    INT_PTR result = -1;
    if (CreateSheet(hWndParent, static_cast<DWORD>(-1), 0)) {
        if (!IsWindowVisible())
            ShowWindow(SW_SHOWNORMAL);
        RunModalLoop(0);
        result = m_nModalResult;
    }
    // The owner's modal state ends before the sheet is destroyed; with the owner still disabled,
    // the system would activate some other window. This also runs when CreateSheet failed, because
    // AfxBeginModalOwner has already been called.
    AfxEndModalOwner(hWndParent, bEnableParent, m_hWnd);
    DestroyWindow();
    return result;
}

BOOL CPropertySheet::Create(CWnd *pParentWnd, DWORD dwStyle, DWORD dwExStyle)
{
    if (pParentWnd)
        m_pParentWnd = pParentWnd;
    CWnd *pParent = m_pParentWnd ? m_pParentWnd : AfxGetMainWnd();
    // Tells EndDialog to destroy the window, as there is no modal loop to leave.
    m_bModeless = TRUE;
    return CreateSheet(pParent ? pParent->m_hWnd : nullptr, dwStyle, dwExStyle) != nullptr;
}

BOOL CPropertySheet::OnInitDialog()
{
    // Default hands WM_INITDIALOG to the control's own procedure, so an override has to call this
    // version for the sheet to be set up.
    return static_cast<BOOL>(Default());
}

BOOL CPropertySheet::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT *pResult)
{
    if (message == WM_INITDIALOG) {
        *pResult = OnInitDialog();
        return TRUE;
    }
    return CWnd::OnWndMsg(message, wParam, lParam, pResult);
}

BOOL CPropertySheet::ContinueModal()
{
    // The control ends a modeless sheet by leaving it without a current page.
    return CWnd::ContinueModal() && m_hWnd && SendMessage(PSM_GETCURRENTPAGEHWND) != 0;
}

BOOL CPropertySheet::PreTranslateMessage(MSG *pMsg)
{
    if (pMsg->message < WM_KEYFIRST || pMsg->message > WM_KEYLAST)
        return FALSE;
    // A nonzero answer means the control has already processed the key, including its dispatch, so
    // the message must not be dispatched again.
    return SendMessage(PSM_ISDIALOGMESSAGE, 0, reinterpret_cast<LPARAM>(pMsg)) != 0;
}

void CPropertySheet::AddPage(CPropertyPage *pPage)
{
    m_pages.push_back(pPage);
    pPage->m_pSheet = this;
    // A sheet that is not yet running needs only the list entry, since BuildHeader makes the
    // handle. A running one gets the page at the end, which keeps the control's order equal to
    // m_pages.
    if (m_hWnd) {
        pPage->m_psp.hInstance = AfxGetResourceHandle();
        HPROPSHEETPAGE hPage = ::CreatePropertySheetPageA(&pPage->m_psp);
        SendMessage(PSM_ADDPAGE, 0, reinterpret_cast<LPARAM>(hPage));
    }
}

void CPropertySheet::RemovePage(CPropertyPage *pPage)
{
    int n = GetPageIndex(pPage);
    if (n >= 0)
        RemovePage(n);
}

void CPropertySheet::RemovePage(int nPage)
{
    if (nPage < 0 || nPage >= GetPageCount())
        return;
    // The control removes by index, so it is told while m_pages still has the same numbering.
    if (m_hWnd)
        SendMessage(PSM_REMOVEPAGE, static_cast<WPARAM>(nPage), 0);
    m_pages.erase(m_pages.begin() + nPage);
}

CPropertyPage *CPropertySheet::GetPage(int nPage) const
{
    return nPage >= 0 && nPage < GetPageCount() ? m_pages[static_cast<size_t>(nPage)] : nullptr;
}

int CPropertySheet::GetPageIndex(CPropertyPage *pPage) const
{
    for (size_t i = 0; i < m_pages.size(); ++i)
        if (m_pages[i] == pPage)
            return static_cast<int>(i);
    return -1;
}

int CPropertySheet::GetActiveIndex() const
{
    if (!m_hWnd)
        return static_cast<int>(m_psh.nStartPage);
    HWND hCurrent = reinterpret_cast<HWND>(SendMessage(PSM_GETCURRENTPAGEHWND));
    // Pages not shown yet have a null m_hWnd; testing hCurrent keeps them from matching when the
    // control has no current page.
    for (size_t i = 0; i < m_pages.size(); ++i)
        if (hCurrent && m_pages[i]->m_hWnd == hCurrent)
            return static_cast<int>(i);
    return -1;
}

CPropertyPage *CPropertySheet::GetActivePage() const
{
    return GetPage(GetActiveIndex());
}

BOOL CPropertySheet::SetActivePage(int nPage)
{
    if (nPage < 0 || nPage >= GetPageCount())
        return FALSE;
    // Before the window exists the choice is stored as the start page. Afterwards the control does
    // the switch, and the page being left can refuse through OnKillActive.
    if (!m_hWnd) {
        m_psh.nStartPage = static_cast<UINT>(nPage);
        return TRUE;
    }
    return static_cast<BOOL>(SendMessage(PSM_SETCURSEL, static_cast<WPARAM>(nPage), 0));
}

void CPropertySheet::SetTitle(LPCSTR lpszText, UINT nStyle)
{
    m_strCaption = lpszText;
    if (m_hWnd) {
        SendMessage(PSM_SETTITLEA, nStyle, reinterpret_cast<LPARAM>(lpszText));
        return;
    }
    // Replaces just the PSH_PROPTITLE bit, so wizard mode survives: flags 0x21 with nStyle 0
    // become 0x20.
    m_psh.dwFlags = (m_psh.dwFlags & ~PSH_PROPTITLE) | (nStyle & PSH_PROPTITLE);
}

void CPropertySheet::SetWizardButtons(DWORD dwFlags)
{
    // Goes straight to the window and is not stored, so it needs a running sheet; a page's
    // OnSetActive is the usual place. The same holds for SetFinishText and PressButton.
    SendMessage(PSM_SETWIZBUTTONS, 0, static_cast<LPARAM>(dwFlags));
}

void CPropertySheet::SetFinishText(LPCSTR lpszText)
{
    SendMessage(PSM_SETFINISHTEXTA, 0, reinterpret_cast<LPARAM>(lpszText));
}

void CPropertySheet::PressButton(int nButton)
{
    SendMessage(PSM_PRESSBUTTON, static_cast<WPARAM>(nButton), 0);
}

void CPropertySheet::EndDialog(int nEndID)
{
    // Stored first because DoModal reads it once its loop ends. No page is notified on this path,
    // so neither OnApply nor OnReset runs.
    m_nModalResult = nEndID;
    if (m_bModeless)
        DestroyWindow();
    else
        EndModalLoop(nEndID);
}
