/*
 * Runs a derived page's RunStep synchronously inside OnWizardNext, between BeginStep and EndStep,
 * and shows its progress. BeginStep turns the sheet's navigation off and makes the page the
 * current progress sink; EndStep undoes both, so the two calls must stay paired. Progress reaches
 * the controls through the CProgressBase overrides, which test for a window before they touch one.
 * SetRunningState switches heading, title and description between the ready and the running texts.
 */
#include "app/wizard/WizPageProgress.h"

#include "app/controlcenter/progress/ProgressDialogBase.h"

#include "app/wizard/WizBase.h"
#include "app/wizard/WizardRes.h"

IMPLEMENT_DYNAMIC(CWizPageProgress, CWizPageBase)

BEGIN_MESSAGE_MAP(CWizPageProgress, CWizPageBase)
    ON_BN_CLICKED(IDC_WIZ_STOP, OnStop)
END_MESSAGE_MAP()

namespace {

// The controls that show a step's progress, and Stop.
const int kProgressControls[] = {
    IDC_PROGRESS_ACTION,        IDC_PROGRESS_ITEM,           IDC_PROGRESS_PROCESSED,     IDC_PROGRESS_ELAPSED,
    IDC_PROGRESS_REMAINING,     IDC_PROGRESS_BAR,            IDC_WIZ_STOP,               IDC_PROGRESS_ACTION_LABEL,
    IDC_PROGRESS_ITEM_LABEL,    IDC_PROGRESS_PROCESSED_LABEL, IDC_PROGRESS_ELAPSED_LABEL, IDC_PROGRESS_REMAINING_LABEL,
};

} // namespace

CWizPageProgress::CWizPageProgress(UINT nIDTemplate)
    : CWizPageBase(nIDTemplate), CProgressBase(nullptr), m_bRunning(FALSE)
{
}

// The base page has no work of its own: until a derived page overrides this, Next stays on the
// page.
BOOL CWizPageProgress::RunStep()
{
    return FALSE;
}

void CWizPageProgress::UpdateProcessedText() {}

void CWizPageProgress::DoDataExchange(CDataExchange *pDX)
{
    CWizPageBase::DoDataExchange(pDX);
    // The controls bound here are expected in the page's template. Stop and the labels are looked
    // up by id where they are needed.
    DDX_Control(pDX, IDC_PROGRESS_ACTION, m_action);
    DDX_Control(pDX, IDC_PROGRESS_ITEM, m_item);
    DDX_Control(pDX, IDC_PROGRESS_BAR, m_bar);
    DDX_Control(pDX, IDC_PROGRESS_PROCESSED, m_processed);
    DDX_Control(pDX, IDC_WIZ_HEADING, m_heading);
    DDX_Control(pDX, IDC_WIZ_DESCRIPTION, m_description);
    DDX_Control(pDX, IDC_PROGRESS_ELAPSED, m_elapsed);
    DDX_Control(pDX, IDC_PROGRESS_REMAINING, m_remaining);
}

void CWizPageProgress::SetActionText(LPCSTR lpszText)
{
    SetPercent(0);
    // Stored even without a window, so GetActionText still gives the latest text then.
    m_strAction = lpszText;
    if (HasWindow())
        m_action.SetWindowText(lpszText);
    RequestPump();
}

void CWizPageProgress::SetActionTextId(UINT nIDText)
{
    CString text;
    text.LoadString(nIDText);
    SetActionText(text);
}

void CWizPageProgress::SetText(LPCSTR lpszText)
{
    if (HasWindow())
        m_item.SetWindowText(lpszText);
    RequestPump();
}

void CWizPageProgress::RefreshTimes()
{
    // Called even when the page has no window, so an override that touches controls must test
    // HasWindow itself.
    UpdateProcessedText();
    if (HasWindow())
        ShowProgressTimes(*this, m_elapsed, m_remaining);
}

void CWizPageProgress::OnPercentChanged()
{
    if (HasWindow())
        m_bar.SetPos(GetPercent());
}

void CWizPageProgress::OnStop()
{
    AskStop();
}

void CWizPageProgress::ShowProgressControls(BOOL bShow)
{
    // Ids that the template lacks are skipped, so one list serves pages with different sets of
    // controls.
    for (int id : kProgressControls) {
        if (HWND h = ::GetDlgItem(m_hWnd, id))
            ::ShowWindow(h, bShow ? SW_SHOW : SW_HIDE);
    }
}

void CWizPageProgress::EnableProgressControls(BOOL bEnable)
{
    for (int id : kProgressControls) {
        if (HWND h = ::GetDlgItem(m_hWnd, id))
            ::EnableWindow(h, bEnable);
    }
}

void CWizPageProgress::SetRunningState(BOOL bRunning)
{
    CString state;
    // Built from the heading as OnInitDialog first read it, not from the control's present text;
    // otherwise the prefixes would pile up with each change of state.
    state.FormatMessage(bRunning ? IDS_WIZ_IN_PROGRESS : IDS_WIZ_READY, static_cast<LPCSTR>(m_strHeading));
    m_heading.SetWindowText(state);
    m_strCaption.FormatMessage(IDS_WIZ_CAPTION, static_cast<LPCSTR>(state));
    CWizBase *pSheet = GetWizSheet();
    if (pSheet && !pSheet->IsAppWindow())
        pSheet->SetTitle(m_strCaption);
    if (bRunning) {
        if (m_strRunning.IsEmpty()) {
            m_description.ShowWindow(SW_HIDE);
        } else {
            m_description.SetWindowText(m_strRunning);
            m_description.ShowWindow(SW_SHOW);
        }
    } else {
        m_description.SetWindowText(m_strReady);
        m_description.ShowWindow(SW_SHOW);
    }
}

BOOL CWizPageProgress::OnInitDialog()
{
    // Must come first: the base call runs the data exchange that binds the controls used below.
    // The caption it builds from the bare heading is replaced by SetRunningState.
    CWizPageBase::OnInitDialog();
    // Read before SetRunningState rewrites the control, since this is the only copy of the plain
    // heading.
    m_heading.GetWindowText(m_strHeading);
    CString description;
    m_description.GetWindowText(description);
    if (HWND hRunning = ::GetDlgItem(m_hWnd, IDC_WIZ_RUNNING_TEXT)) {
        GetDlgItemText(IDC_WIZ_RUNNING_TEXT, m_strRunning);
        m_strReady = description;
        ::ShowWindow(hRunning, SW_HIDE);
    } else {
        // One text for both: the ready text, a line break, the running text.
        int nl = description.Find('\n');
        if (nl < 0) {
            m_strReady = description;
            m_strRunning.Empty();
        } else {
            // A carriage return before the break is cut as well. For "Ready\r\nRun" the break is
            // at 6, so the ready text is Left(5), "Ready", and the running text is Mid(7), "Run".
            // The test nl > 0 keeps the index valid when the text starts with the break.
            m_strReady = description.Left(nl > 0 && description[nl - 1] == '\r' ? nl - 1 : nl);
            m_strRunning = description.Mid(nl + 1);
        }
    }
    m_bar.SetRange(0, 100);
    SetRunningState(FALSE);
    return TRUE;
}

BOOL CWizPageProgress::OnSetActive()
{
    // The page can be entered again after an earlier run, so what that run left in the controls is
    // cleared and the controls are hidden until BeginStep.
    SetActionText("");
    SetText("");
    m_processed.SetWindowText("");
    SetPercent(0);
    ShowProgressControls(FALSE);
    return CWizPageBase::OnSetActive();
}

void CWizPageProgress::BeginStep()
{
    // Reset before the step starts, so that a Stop from an earlier run does not end this one and
    // the times count from now.
    ResetStop();
    ResetClock();
    m_bRunning = TRUE;
    CWizBase *pSheet = GetWizSheet();
    BOOL helpFocused = pSheet && pSheet->DisableNavigation();
    SetCurrentProgress(this);
    // The heading stands in the action line until RunStep sets a text of its own.
    SetActionText(m_strHeading);
    SetText("");
    m_processed.SetWindowText("");
    m_elapsed.SetWindowText("");
    m_remaining.SetWindowText("");
    EnableProgressControls(TRUE);
    ShowProgressControls(TRUE);
    SetRunningState(TRUE);
    // Without a Help button the focus waits on Stop, the one button that
    // works while the step runs.
    HWND hStop = ::GetDlgItem(m_hWnd, IDC_WIZ_STOP);
    if (!helpFocused && hStop)
        ::SetFocus(hStop);
}

void CWizPageProgress::EndStep()
{
    SetCurrentProgress(nullptr);
    // Navigation comes back before the focus moves, because a disabled Cancel could not take it,
    // and Stop is disabled only after the focus has left it.
    CWizBase *pSheet = GetWizSheet();
    if (pSheet)
        pSheet->EnableNavigation(PSWIZB_BACK | PSWIZB_NEXT);
    // Stop is about to be disabled: its focus goes to Cancel, which works again.
    HWND hStop = ::GetDlgItem(m_hWnd, IDC_WIZ_STOP);
    if (pSheet && hStop && ::GetFocus() == hStop) {
        if (HWND hCancel = ::GetDlgItem(pSheet->m_hWnd, IDCANCEL))
            ::SetFocus(hCancel);
    }
    EnableProgressControls(FALSE);
    SetRunningState(FALSE);
    m_bRunning = FALSE;
}

LRESULT CWizPageProgress::OnWizardNext()
{
    BeginStep();
    BOOL ok = RunStep();
    EndStep();
    // -1 keeps the sheet on this page. EndStep has already restored the ready state, so the user
    // can press Next again to repeat the step.
    if (!ok)
        return -1;
    return CWizPageBase::OnWizardNext();
}
