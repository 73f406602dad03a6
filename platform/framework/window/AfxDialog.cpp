/*
 * Runs modal and modeless dialogs from templates and moves values between their controls and
 * member variables. Both kinds are created by CreateDlgIndirect; DoModal then adds a message loop
 * of its own, which EndDialog stops. UpdateData passes one CDataExchange through DoDataExchange,
 * and its m_bSaveAndValidate flag sets the direction for each DDX_ and DDV_ call. The exchange
 * object remembers the last control prepared, so a DDV_ check must directly follow the DDX_ call
 * for its control. A failed check throws, which ends the exchange and makes UpdateData return
 * FALSE.
 */
#include "platform/framework/window/AfxDialog.h"

#include "platform/framework/FrameworkRes.h"

#include <errno.h>
#include <limits.h>
#include <stdio.h>
#include <stdlib.h>

IMPLEMENT_DYNAMIC(CDialog, CWnd)

BEGIN_MESSAGE_MAP(CDialog, CWnd)
    ON_COMMAND(IDOK, OnOK)
    ON_COMMAND(IDCANCEL, OnCancel)
    ON_COMMAND(ID_HELP, OnHelp)
END_MESSAGE_MAP()

INT_PTR CALLBACK AfxDlgProc(HWND hWnd, UINT message, WPARAM, LPARAM)
{
    // FALSE leaves the message to the dialog manager's default handling; only initialisation is
    // answered here.
    if (message != WM_INITDIALOG)
        return FALSE;
    // The lookup works only if the object is already tied to hWnd at this point, which is why
    // CreateDlgIndirect installs its hook before creating the window.
    CWnd *pWnd = CWnd::FromHandlePermanent(hWnd);
    if (!pWnd || !pWnd->IsKindOf(RUNTIME_CLASS(CDialog)))
        return TRUE;
    return static_cast<CDialog *>(pWnd)->OnInitDialog();
}

CDialog::CDialog() : m_lpszTemplateName(nullptr), m_nIDHelp(0), m_pParentWnd(nullptr) {}

CDialog::CDialog(UINT nIDTemplate, CWnd *pParentWnd)
    : m_lpszTemplateName(MAKEINTRESOURCEA(nIDTemplate)), m_nIDHelp(nIDTemplate), m_pParentWnd(pParentWnd)
{
}

// A name offers no number for a help topic, so m_nIDHelp starts at 0; Create can still fill it in
// from a numeric template.
CDialog::CDialog(LPCSTR lpszTemplateName, CWnd *pParentWnd)
    : m_lpszTemplateName(lpszTemplateName), m_nIDHelp(0), m_pParentWnd(pParentWnd)
{
}

LPCDLGTEMPLATEA CDialog::LoadTemplate() const
{
    HINSTANCE hInst = AfxGetResourceHandle();
    HRSRC hRes = ::FindResourceA(hInst, m_lpszTemplateName, reinterpret_cast<LPCSTR>(RT_DIALOG));
    if (!hRes)
        return nullptr;
    // Resource memory belongs to the module, so the locked template needs no release.
    HGLOBAL hGlobal = ::LoadResource(hInst, hRes);
    return hGlobal ? static_cast<LPCDLGTEMPLATEA>(::LockResource(hGlobal)) : nullptr;
}

BOOL CDialog::CreateDlgIndirect(LPCDLGTEMPLATEA lpDialogTemplate, HWND hWndParent)
{
    if (!lpDialogTemplate)
        return FALSE;
    AfxInitCommonControls();
    // Preset so that DoModal returns -1 if creation fails before any result is set.
    m_nModalResult = -1;
    // Must be raised before creation: WM_INITDIALOG arrives inside CreateDialogIndirectParamA, and
    // OnInitDialog may already call EndDialog. DoModal tests the flag afterwards to decide whether
    // to start the loop.
    m_nFlags |= WF_CONTINUEMODAL;
    AfxHookWindowCreate(this);
    HWND hWnd = ::CreateDialogIndirectParamA(AfxGetResourceHandle(), lpDialogTemplate, hWndParent, &AfxDlgProc,
                                             reinterpret_cast<LPARAM>(this));
    AfxUnhookWindowCreate();
    if (!hWnd) {
        m_nFlags &= ~WF_CONTINUEMODAL;
        return FALSE;
    }
    return TRUE;
}

INT_PTR CDialog::DoModal()
{
    LPCDLGTEMPLATEA lpTemplate = LoadTemplate();
    if (!lpTemplate)
        return -1;
    BOOL bEnableParent;
    HWND hWndParent = AfxBeginModalOwner(m_pParentWnd, &bEnableParent);
    // OnInitDialog may have ended the dialog already.
    if (CreateDlgIndirect(lpTemplate, hWndParent) && (m_nFlags & WF_CONTINUEMODAL))
        RunModalLoop(MLF_SHOWONIDLE);
    // The owner is restored before the dialog is destroyed; a window that is still disabled cannot
    // take the activation when the dialog goes.
    AfxEndModalOwner(hWndParent, bEnableParent, m_hWnd);
    DestroyWindow();
    // Read after the window is gone, so a dialog run this way must not delete itself while being
    // destroyed.
    return m_nModalResult;
}

BOOL CDialog::Create(UINT nIDTemplate, CWnd *pParentWnd)
{
    return Create(MAKEINTRESOURCEA(nIDTemplate), pParentWnd);
}

BOOL CDialog::Create(LPCSTR lpszTemplateName, CWnd *pParentWnd)
{
    m_lpszTemplateName = lpszTemplateName;
    // A numeric template doubles as the help id: resource 130 sets m_nIDHelp to 130, unless an id
    // is already there.
    if (IS_INTRESOURCE(lpszTemplateName) && !m_nIDHelp)
        m_nIDHelp = static_cast<UINT>(reinterpret_cast<UINT_PTR>(lpszTemplateName));
    // A null argument keeps the parent given to the constructor; the main window is the last
    // choice.
    if (pParentWnd)
        m_pParentWnd = pParentWnd;
    CWnd *pParent = m_pParentWnd ? m_pParentWnd : AfxGetMainWnd();
    return CreateDlgIndirect(LoadTemplate(), pParent ? pParent->m_hWnd : nullptr);
}

BOOL CDialog::CreateIndirect(LPCDLGTEMPLATEA lpDialogTemplate, CWnd *pParentWnd)
{
    if (pParentWnd)
        m_pParentWnd = pParentWnd;
    CWnd *pParent = m_pParentWnd ? m_pParentWnd : AfxGetMainWnd();
    return CreateDlgIndirect(lpDialogTemplate, pParent ? pParent->m_hWnd : nullptr);
}

void CDialog::EndDialog(int nResult)
{
    // Either flag is enough, because during OnInitDialog the loop has not started and only
    // WF_CONTINUEMODAL is set.
    if (m_nFlags & (WF_MODALLOOP | WF_CONTINUEMODAL))
        EndModalLoop(nResult);
    else
        m_nModalResult = nResult;
    // A modeless dialog only hides; its owner destroys it.
    ::EndDialog(m_hWnd, nResult);
}

// TRUE lets the dialog manager focus the first control. An override that sets the focus itself
// returns FALSE.
BOOL CDialog::OnInitDialog()
{
    UpdateData(FALSE);
    return TRUE;
}

void CDialog::OnOK()
{
    // Failed validation leaves the dialog open with the focus on the control at fault.
    if (!UpdateData(TRUE))
        return;
    EndDialog(IDOK);
}

void CDialog::OnCancel()
{
    // No UpdateData here, so the members keep the values they had.
    EndDialog(IDCANCEL);
}

void CDialog::OnHelp()
{
    // The dialog's topic: its resource id plus HID_BASE_RESOURCE.
    if (CWinApp *pApp = AfxGetApp())
        pApp->WinHelp(HID_BASE_RESOURCE + m_nIDHelp, HELP_CONTEXT);
}

BOOL CDialog::UpdateData(BOOL bSaveAndValidate)
{
    CDataExchange dx(this, bSaveAndValidate);
    try {
        // Values are stored one by one. If the third field fails, the first two members already
        // hold their new contents.
        DoDataExchange(&dx);
    } catch (CException *e) {
        e->Delete();
        return FALSE;
    }
    return TRUE;
}

void CDialog::DoDataExchange(CDataExchange *) {}

BOOL CDialog::PreTranslateMessage(MSG *pMsg)
{
    // Only keyboard messages go to IsDialogMessageA, which handles Tab, arrows, Enter and Esc.
    // TRUE means the message is used up and must not be dispatched again.
    if (pMsg->message < WM_KEYFIRST || pMsg->message > WM_KEYLAST)
        return FALSE;
    return ::IsDialogMessageA(m_hWnd, pMsg);
}

// ----- data exchange -----

CDataExchange::CDataExchange(CWnd *pDlgWnd, BOOL bSaveAndValidate)
    : m_bSaveAndValidate(bSaveAndValidate), m_pDlgWnd(pDlgWnd), m_hWndLastControl(nullptr), m_bEditLastControl(FALSE)
{
}

HWND CDataExchange::PrepareCtrl(int nIDC)
{
    HWND h = ::GetDlgItem(m_pDlgWnd->m_hWnd, nIDC);
    m_hWndLastControl = h;
    m_bEditLastControl = FALSE;
    return h;
}

HWND CDataExchange::PrepareEditCtrl(int nIDC)
{
    HWND h = PrepareCtrl(nIDC);
    // Set after PrepareCtrl, which clears the flag.
    m_bEditLastControl = TRUE;
    return h;
}

void CDataExchange::Fail()
{
    // Focus moves only when saving; for edit controls the range 0 to -1 selects the whole text,
    // ready to be retyped.
    if (m_bSaveAndValidate && m_hWndLastControl) {
        ::SetFocus(m_hWndLastControl);
        if (m_bEditLastControl)
            ::SendMessageA(m_hWndLastControl, EM_SETSEL, 0, -1);
    }
    // Callers rely on this throw: the assignments that follow Fail() in the DDX_ functions must
    // not run with a rejected value.
    AfxThrowUserException();
}

namespace {

CString WindowText(HWND h)
{
    CString s;
    // A missing control reads as empty text, which the numeric exchanges then reject.
    if (h)
        CWnd::FromHandle(h)->GetWindowText(s);
    return s;
}

// Reads a signed or unsigned whole number that fits [lo, hi]; the whole text must be the number.
bool ParseInteger(const CString &text, bool bSigned, long long lo, long long hi, long long *pValue)
{
    CString t = text;
    t.Trim();
    if (t.IsEmpty())
        return false;
    char *end = nullptr;
    // strtoll and strtoull set errno on overflow but do not clear it, so an old error would
    // otherwise reject a good number.
    errno = 0;
    long long v = bSigned ? strtoll(t, &end, 10) : static_cast<long long>(strtoull(t, &end, 10));
    // *end catches trailing text, as in "12abc". The minus test is needed because strtoull accepts
    // a sign and wraps: "-18446744073709551615" would come out as 1. Unsigned values too big for
    // long long turn negative in the cast and fall below lo.
    if (errno || !end || *end || (!bSigned && t[0] == '-') || v < lo || v > hi)
        return false;
    *pValue = v;
    return true;
}

// Shared by the integer DDX_Text overloads. lo and hi must lie within T, so that the final cast
// keeps the value.
template <class T>
void TextInteger(CDataExchange *pDX, int nIDC, T &value, bool bSigned, long long lo, long long hi)
{
    HWND h = pDX->PrepareEditCtrl(nIDC);
    if (pDX->m_bSaveAndValidate) {
        long long v = 0;
        if (!ParseInteger(WindowText(h), bSigned, lo, hi, &v)) {
            AfxMessageBox(bSigned ? "Please enter an integer." : "Please enter a positive integer.",
                          MB_OK | MB_ICONEXCLAMATION);
            pDX->Fail();
        }
        value = static_cast<T>(v);
    } else {
        char buf[32];
        if (bSigned)
            snprintf(buf, sizeof buf, "%lld", static_cast<long long>(value));
        else
            snprintf(buf, sizeof buf, "%llu", static_cast<unsigned long long>(value));
        ::SetWindowTextA(h, buf);
    }
}

// The radio buttons of the group that starts at hFirst.
template <class F>
void ForEachRadio(HWND hFirst, F f)
{
    int index = 0;
    for (HWND h = hFirst; h; h = ::GetWindow(h, GW_HWNDNEXT)) {
        LONG style = ::GetWindowLongA(h, GWL_STYLE);
        // WS_GROUP marks the start of the next group. The first button carries it too and is
        // therefore exempt.
        if (h != hFirst && (style & WS_GROUP))
            break;
        // Other controls in the group are passed over without using up a number: radio, label,
        // radio gives 0 and 1.
        if (::SendMessageA(h, WM_GETDLGCODE, 0, 0) & DLGC_RADIOBUTTON)
            f(h, index++);
    }
}

void LBString(CDataExchange *pDX, int nIDC, CString &value, bool exact)
{
    HWND h = pDX->PrepareCtrl(nIDC);
    if (pDX->m_bSaveAndValidate) {
        int i = static_cast<int>(::SendMessageA(h, LB_GETCURSEL, 0, 0));
        // Emptied first, so no selection yields an empty string.
        value.Empty();
        if (i >= 0) {
            // The length excludes the terminating null that LB_GETTEXT writes, hence n + 1.
            int n = static_cast<int>(::SendMessageA(h, LB_GETTEXTLEN, i, 0));
            ::SendMessageA(h, LB_GETTEXT, i, reinterpret_cast<LPARAM>(value.GetBuffer(n + 1)));
            value.ReleaseBuffer(n);
        }
    } else {
        // Searching after -1 covers the list from the top. If there is no match, the selection is
        // cleared.
        LRESULT i = ::SendMessageA(h, exact ? LB_FINDSTRINGEXACT : LB_FINDSTRING, static_cast<WPARAM>(-1),
                                   reinterpret_cast<LPARAM>(static_cast<LPCSTR>(value)));
        ::SendMessageA(h, LB_SETCURSEL, i == LB_ERR ? static_cast<WPARAM>(-1) : static_cast<WPARAM>(i), 0);
    }
}

void CBString(CDataExchange *pDX, int nIDC, CString &value, bool exact)
{
    HWND h = pDX->PrepareCtrl(nIDC);
    // The combo kinds CBS_SIMPLE, CBS_DROPDOWN and CBS_DROPDOWNLIST are the values 1, 2 and 3 in
    // the two lowest style bits.
    DWORD kind = static_cast<DWORD>(::GetWindowLongA(h, GWL_STYLE)) & 3;
    if (pDX->m_bSaveAndValidate) {
        if (kind == CBS_DROPDOWNLIST) {
            int i = static_cast<int>(::SendMessageA(h, CB_GETCURSEL, 0, 0));
            value.Empty();
            if (i >= 0) {
                int n = static_cast<int>(::SendMessageA(h, CB_GETLBTEXTLEN, i, 0));
                ::SendMessageA(h, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(value.GetBuffer(n + 1)));
                value.ReleaseBuffer(n);
            }
        } else {
            // The edit part may hold text that is not in the list, so it is read directly.
            value = WindowText(h);
        }
        return;
    }
    LRESULT i = ::SendMessageA(h, exact ? CB_FINDSTRINGEXACT : CB_FINDSTRING, static_cast<WPARAM>(-1),
                               reinterpret_cast<LPARAM>(static_cast<LPCSTR>(value)));
    if (i != CB_ERR)
        ::SendMessageA(h, CB_SETCURSEL, static_cast<WPARAM>(i), 0);
    else if (kind == CBS_DROPDOWNLIST)
        ::SendMessageA(h, CB_SETCURSEL, static_cast<WPARAM>(-1), 0);
    // Selecting an item copies its full text to the edit part. With value "Re" and a prefix match
    // on "Red", this puts "Re" back.
    if (kind != CBS_DROPDOWNLIST)
        ::SetWindowTextA(h, value);
}

} // namespace

void DDX_Control(CDataExchange *pDX, int nIDC, CWnd &rControl)
{
    // Once per window: a dialog made again (a page added again) binds its new control.
    if (rControl.m_hWnd)
        return;
    // Binding takes place in whichever direction the exchange runs, so the first UpdateData
    // attaches the control.
    HWND h = pDX->PrepareCtrl(nIDC);
    if (!h || !rControl.SubclassWindow(h))
        AfxThrowNotSupportedException();
}

void DDX_Text(CDataExchange *pDX, int nIDC, CString &value)
{
    HWND h = pDX->PrepareEditCtrl(nIDC);
    if (pDX->m_bSaveAndValidate)
        value = WindowText(h);
    else
        ::SetWindowTextA(h, value);
}

void DDX_Text(CDataExchange *pDX, int nIDC, int &value)
{
    TextInteger(pDX, nIDC, value, true, INT_MIN, INT_MAX);
}
void DDX_Text(CDataExchange *pDX, int nIDC, UINT &value)
{
    TextInteger(pDX, nIDC, value, false, 0, UINT_MAX);
}
void DDX_Text(CDataExchange *pDX, int nIDC, long &value)
{
    TextInteger(pDX, nIDC, value, true, LONG_MIN, LONG_MAX);
}
void DDX_Text(CDataExchange *pDX, int nIDC, DWORD &value)
{
    TextInteger(pDX, nIDC, value, false, 0, 0xFFFFFFFFu);
}
void DDX_Text(CDataExchange *pDX, int nIDC, short &value)
{
    TextInteger(pDX, nIDC, value, true, SHRT_MIN, SHRT_MAX);
}
void DDX_Text(CDataExchange *pDX, int nIDC, BYTE &value)
{
    // A BYTE is exchanged as a number, not a character; 256 is refused.
    TextInteger(pDX, nIDC, value, false, 0, 255);
}

void DDX_Text(CDataExchange *pDX, int nIDC, double &value)
{
    HWND h = pDX->PrepareEditCtrl(nIDC);
    if (pDX->m_bSaveAndValidate) {
        CString t = WindowText(h);
        t.Trim();
        char *end = nullptr;
        double v = strtod(t, &end);
        if (t.IsEmpty() || !end || *end) {
            AfxMessageBox("Please enter a number.", MB_OK | MB_ICONEXCLAMATION);
            pDX->Fail();
        }
        value = v;
    } else {
        char buf[64];
        // Fifteen significant digits show 0.1 as 0.1, where seventeen would give
        // 0.10000000000000001.
        snprintf(buf, sizeof buf, "%.15g", value);
        ::SetWindowTextA(h, buf);
    }
}

// The value is a BST_ code, so three-state boxes can also give 2.
void DDX_Check(CDataExchange *pDX, int nIDC, int &value)
{
    HWND h = pDX->PrepareCtrl(nIDC);
    if (pDX->m_bSaveAndValidate)
        value = static_cast<int>(::SendMessageA(h, BM_GETCHECK, 0, 0));
    else
        ::SendMessageA(h, BM_SETCHECK, static_cast<WPARAM>(value), 0);
}

// nIDC names the first button of the group; value is the position within it, or -1 if none is
// checked. Loading -1 unchecks them all.
void DDX_Radio(CDataExchange *pDX, int nIDC, int &value)
{
    HWND hFirst = pDX->PrepareCtrl(nIDC);
    if (pDX->m_bSaveAndValidate) {
        value = -1;
        ForEachRadio(hFirst, [&](HWND h, int i) {
            if (::SendMessageA(h, BM_GETCHECK, 0, 0) == BST_CHECKED && value < 0)
                value = i;
        });
    } else {
        ForEachRadio(hFirst, [&](HWND h, int i) {
            ::SendMessageA(h, BM_SETCHECK, i == value ? BST_CHECKED : BST_UNCHECKED, 0);
        });
    }
}

// -1 means no selection in both directions.
void DDX_CBIndex(CDataExchange *pDX, int nIDC, int &index)
{
    HWND h = pDX->PrepareCtrl(nIDC);
    if (pDX->m_bSaveAndValidate)
        index = static_cast<int>(::SendMessageA(h, CB_GETCURSEL, 0, 0));
    else
        ::SendMessageA(h, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
}

void DDX_CBString(CDataExchange *pDX, int nIDC, CString &value)
{
    CBString(pDX, nIDC, value, false);
}

void DDX_CBStringExact(CDataExchange *pDX, int nIDC, CString &value)
{
    CBString(pDX, nIDC, value, true);
}

void DDX_LBIndex(CDataExchange *pDX, int nIDC, int &index)
{
    HWND h = pDX->PrepareCtrl(nIDC);
    if (pDX->m_bSaveAndValidate)
        index = static_cast<int>(::SendMessageA(h, LB_GETCURSEL, 0, 0));
    else
        ::SendMessageA(h, LB_SETCURSEL, static_cast<WPARAM>(index), 0);
}

void DDX_LBString(CDataExchange *pDX, int nIDC, CString &value)
{
    LBString(pDX, nIDC, value, false);
}

void DDX_LBStringExact(CDataExchange *pDX, int nIDC, CString &value)
{
    LBString(pDX, nIDC, value, true);
}

void DDV_MaxChars(CDataExchange *pDX, const CString &value, int nChars)
{
    if (!pDX->m_bSaveAndValidate) {
        // On loading, the limit goes to the edit control prepared last, which stops longer typing
        // early. Text set by the program is not bound by it, hence the length check on saving.
        if (pDX->m_hWndLastControl && pDX->m_bEditLastControl)
            ::SendMessageA(pDX->m_hWndLastControl, EM_LIMITTEXT, static_cast<WPARAM>(nChars), 0);
        return;
    }
    if (value.GetLength() > nChars) {
        CString text;
        text.Format("Enter no more than %d characters.", nChars);
        AfxMessageBox(text, MB_OK | MB_ICONEXCLAMATION);
        pDX->Fail();
    }
}

// Both bounds are allowed values. Nothing is checked on loading, so a starting value outside the
// range is still displayed.
void DDV_MinMaxInt(CDataExchange *pDX, int value, int minVal, int maxVal)
{
    if (pDX->m_bSaveAndValidate && (value < minVal || value > maxVal)) {
        CString text;
        text.Format("Enter an integer between %d and %d.", minVal, maxVal);
        AfxMessageBox(text, MB_OK | MB_ICONEXCLAMATION);
        pDX->Fail();
    }
}

void DDV_MinMaxUInt(CDataExchange *pDX, UINT value, UINT minVal, UINT maxVal)
{
    if (pDX->m_bSaveAndValidate && (value < minVal || value > maxVal)) {
        CString text;
        text.Format("Enter a positive integer between %u and %u.", minVal, maxVal);
        AfxMessageBox(text, MB_OK | MB_ICONEXCLAMATION);
        pDX->Fail();
    }
}
