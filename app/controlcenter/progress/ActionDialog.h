// CActionDialog: a one-line window with Stop, shown while the program waits
// on the parallel port; its caption is the sink's title, its line the text.
#pragma once

#include "app/controlcenter/progress/MainWindowLock.h"
#include "engine/tasks/services/ProgressBase.h"
#include "platform/framework/window/FrameworkWnd.h"

class CActionDialog : public CDialog, public CProgressBase {
public:
    CActionDialog(LPCSTR lpszCaption, LPCSTR lpszText, int *pContinue);
    ~CActionDialog() override;

    void SetTitle(LPCSTR lpszTitle) override;
    void SetText(LPCSTR lpszText) override;
    void OnCancel() override;

private:
    CMainWindowLock m_lock;
};
