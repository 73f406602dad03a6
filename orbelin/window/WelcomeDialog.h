// CWelcomeDialog: greets the user at a Windows start after a migration that
// disabled start-up entries, and lets them turn Orbelin's start with
// Windows off.
#pragma once

#include "platform/framework/window/WindowHalf.h"

#include "platform/framework/window/FrameworkWnd.h"

class CWelcomeDialog : public CDialog {
    DECLARE_DYNAMIC(CWelcomeDialog)
public:
    explicit CWelcomeDialog(CWnd *pParentWnd = nullptr);
    void DoDataExchange(CDataExchange *pDX) override;

    // "Display Orbelin when Windows starts".
    BOOL m_bDisplayAtStart;
};
