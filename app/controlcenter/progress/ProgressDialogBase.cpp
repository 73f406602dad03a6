/*
 * Turns the calls made on a progress sink into updates of a dialog's controls. Texts that arrive
 * before the window exists wait in the pending strings until OnInitDialog shows them; later ones
 * go straight to the controls. The object is the current progress from its constructor to its
 * destructor.
 */
#include "app/controlcenter/progress/ProgressDialogBase.h"

#include "app/controlcenter/progress/ProgressRes.h"
#include "engine/archive/ArcArchive.h"

CProgressDialogBase::CProgressDialogBase(UINT nIDTemplate, LPCSTR lpszAction, LPCSTR lpszItem, int *pContinue)
    : CDialog(nIDTemplate), CProgressBase(pContinue)
{
    // No window exists yet, and virtual calls made here stop at this class, so both texts land in
    // the pending strings.
    if (lpszAction)
        SetTitle(lpszAction);
    if (lpszItem)
        SetText(lpszItem);
    SetCurrentProgress(this);
}

CProgressDialogBase::~CProgressDialogBase()
{
    SetCurrentProgress(nullptr);
}

void CProgressDialogBase::SetTitle(LPCSTR lpszTitle)
{
    CProgressBase::SetTitle(lpszTitle);
    if (HasWindow()) {
        m_action.SetWindowText(lpszTitle);
        m_bar.SetPos(GetPercent());
    } else {
        m_strPendingAction = lpszTitle;
    }
    RequestPump();
}

void CProgressDialogBase::SetText(LPCSTR lpszText)
{
    if (HasWindow())
        m_item.SetWindowText(lpszText);
    else
        m_strPendingItem = lpszText;
    RequestPump();
}

void CProgressDialogBase::RefreshTimes()
{
    if (!HasWindow())
        return;
    CString text;
    if (m_pArchive) {
        FormatSize(text, m_pArchive->GetByteCount());
        m_processed.SetWindowText(text);
    }
    ShowProgressTimes(*this, m_elapsed, m_remaining);
}

void ShowProgressTimes(CProgressBase &progress, CWnd &elapsed, CWnd &remaining)
{
    CProgressBase::Duration e = {}, r = {};
    BOOL estimated = progress.GetTimes(&e, &r);
    CString text;
    FormatDuration(text, e);
    elapsed.SetWindowText(text);
    // Without an estimate the control is blanked, which also removes an estimate shown earlier.
    if (estimated)
        FormatDuration(text, r);
    else
        text.Empty();
    remaining.SetWindowText(text);
}

void CProgressDialogBase::ShowProcessed()
{
    int show = m_pArchive ? SW_SHOW : SW_HIDE;
    m_processedLabel.ShowWindow(show);
    m_processed.ShowWindow(show);
}

void CProgressDialogBase::SetArchive(CArcArchive *pArchive)
{
    // The base call comes first because ShowProcessed decides by m_pArchive.
    CProgressBase::SetArchive(pArchive);
    if (HasWindow())
        ShowProcessed();
}

void CProgressDialogBase::OnPercentChanged()
{
    if (HasWindow())
        m_bar.SetPos(GetPercent());
    RequestPump();
}

void CProgressDialogBase::DoDataExchange(CDataExchange *pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_PROGRESS_ACTION, m_action);
    DDX_Control(pDX, IDC_PROGRESS_ITEM, m_item);
    DDX_Control(pDX, IDC_PROGRESS_PROCESSED_LABEL, m_processedLabel);
    DDX_Control(pDX, IDC_PROGRESS_PROCESSED, m_processed);
    DDX_Control(pDX, IDC_PROGRESS_ELAPSED, m_elapsed);
    DDX_Control(pDX, IDC_PROGRESS_REMAINING, m_remaining);
    DDX_Control(pDX, IDC_PROGRESS_BAR, m_bar);
}

BOOL CProgressDialogBase::OnInitDialog()
{
    // The base call runs DoDataExchange, which attaches the control members; they cannot be used
    // before it.
    CDialog::OnInitDialog();
    m_action.SetWindowText(m_strPendingAction);
    m_item.SetWindowText(m_strPendingItem);
    m_strPendingAction.Empty();
    m_strPendingItem.Empty();
    ShowProcessed();
    // With this range a percentage is a bar position as it stands: 40 fills two fifths of the bar.
    m_bar.SetRange(0, 100);
    m_bar.SetPos(GetPercent());
    return TRUE;
}

void CProgressDialogBase::OnCancel()
{
    // The time the question stays open is not the operation's.
    BOOL running = IsClockRunning();
    // Only a running clock is paused and resumed, so that a refused Stop does not start one that
    // was standing still.
    if (running)
        PauseClock();
    AskStop();
    if (running)
        ResumeClock();
}
