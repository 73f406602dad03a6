// CProgressDialogBase: a modeless window that shows a progress sink: action,
// item, bytes processed, elapsed and remaining time, a bar and Stop.
#pragma once

#include "engine/tasks/services/ProgressBase.h"
#include "platform/framework/window/FrameworkWnd.h"

// A sink's elapsed time, and its remaining time once there is an estimate
// (else nothing), into two controls.
void ShowProgressTimes(CProgressBase &progress, CWnd &elapsed, CWnd &remaining);

class CProgressDialogBase : public CDialog, public CProgressBase {
public:
    // The texts may be given before the window exists; they appear when it
    // opens. The sink becomes the current progress.
    CProgressDialogBase(UINT nIDTemplate, LPCSTR lpszAction, LPCSTR lpszItem, int *pContinue);
    ~CProgressDialogBase() override;

    void SetTitle(LPCSTR lpszTitle) override;
    void SetText(LPCSTR lpszText) override;
    void RefreshTimes() override;
    void SetArchive(CArcArchive *pArchive) override;
    void OnPercentChanged() override;

    BOOL OnInitDialog() override;
    // Stop or Esc: asks, and only clears the keep-going flag; the operation's
    // owner closes the window.
    void OnCancel() override;

protected:
    void DoDataExchange(CDataExchange *pDX) override;
    BOOL HasWindow() const { return m_hWnd != nullptr && ::IsWindow(m_hWnd); }
    void ShowProcessed();

    CStatic m_action;
    CStatic m_item;
    CStatic m_processedLabel;
    CStatic m_processed;
    CStatic m_elapsed;
    CStatic m_remaining;
    CProgressCtrl m_bar;
    CString m_strPendingAction;
    CString m_strPendingItem;
};
