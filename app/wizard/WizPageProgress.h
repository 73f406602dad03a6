// CWizPageProgress: a wizard page that runs one long step of work when the
// user presses Next. The step runs on the user-interface thread with the
// page as the current progress sink: the engine's progress pumps the
// messages, so the page repaints and its Stop button works, while the
// sheet's navigation is off. The page is "ready" (heading "Ready to Start -
// ...", the ready text) or "running" (heading "In Progress - ...", the
// running text, or none).
#pragma once

#include "app/wizard/WizPageBase.h"
#include "engine/tasks/services/ProgressBase.h"

class CWizPageProgress : public CWizPageBase, public CProgressBase {
    DECLARE_DYNAMIC(CWizPageProgress)
public:
    explicit CWizPageProgress(UINT nIDTemplate);

    // The page's work: nonzero goes on to the next page, 0 stays.
    virtual BOOL RunStep();
    virtual void UpdateProcessedText();

    // Percent 0, the action line, and a pump at the next check.
    void SetActionText(LPCSTR lpszText);
    void SetActionTextId(UINT nIDText);

    // The item line.
    void SetText(LPCSTR lpszText) override;
    // Before each pump: the processed line and the times.
    void RefreshTimes() override;
    void OnPercentChanged() override;

    void BeginStep();
    void EndStep();
    void SetRunningState(BOOL bRunning);
    void ShowProgressControls(BOOL bShow);
    void EnableProgressControls(BOOL bEnable);
    BOOL IsRunning() const { return m_bRunning; }

    // The action line as last set.
    const CString &GetActionText() const { return m_strAction; }
    const CString &GetHeadingText() const { return m_strHeading; }
    const CString &GetReadyText() const { return m_strReady; }
    const CString &GetRunningText() const { return m_strRunning; }

    BOOL OnInitDialog() override;
    BOOL OnSetActive() override;
    LRESULT OnWizardNext() override;

protected:
    void DoDataExchange(CDataExchange *pDX) override;
    BOOL HasWindow() const { return m_hWnd && ::IsWindow(m_hWnd); }
    // Stop: asks, and only clears the keep-going flag that the step polls.
    afx_msg void OnStop();
    DECLARE_MESSAGE_MAP()

    CStatic m_action;
    CStatic m_item;
    CProgressCtrl m_bar;
    CStatic m_processed;
    CStatic m_heading;
    CStatic m_description;
    CStatic m_elapsed;
    CStatic m_remaining;
    CString m_strHeading;
    CString m_strRunning;
    CString m_strReady;
    CString m_strAction;
    BOOL m_bRunning;
};
