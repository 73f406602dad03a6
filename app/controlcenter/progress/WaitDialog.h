// CWaitDialog: the "In Progress" window that a progress scope opens when no
// other progress is current. It lives exactly as long as the object.
#pragma once

#include "app/controlcenter/progress/MainWindowLock.h"
#include "app/controlcenter/progress/ProgressDialogBase.h"

class CWaitDialog : public CProgressDialogBase {
public:
    CWaitDialog(LPCSTR lpszAction, LPCSTR lpszItem, int *pContinue);
    ~CWaitDialog() override;

    // Lets progress scopes open one of these when no sink is current.
    static void InstallAsWaitFactory();

private:
    CMainWindowLock m_lock;
};
