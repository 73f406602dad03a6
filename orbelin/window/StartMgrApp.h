// CStartMgrApp: the program Orbelin. Every start creates and loads the six
// start-up sources (which records every live entry), then, by the command
// line: /ExitImmediately ends at once (the main program asks for this at
// each of its starts); /Startup shows the welcome dialog, which can turn
// Orbelin's start with Windows off and end; otherwise the window opens.
// InitInstance always returns FALSE: the program has no loop of its own.
#pragma once

#include "platform/framework/window/WindowHalf.h"

#include "applib/BxApp.h"
#include "common/OwningPtrVector.h"
#include "orbelin/StartupSource.h"

class CStartMgrPage;

// "ExitImmediately" and "Startup" after "/" or "-", in any case.
class CStartMgrCommandLineInfo : public CCommandLineInfo {
public:
    CStartMgrCommandLineInfo();
    void ParseParam(LPCSTR pszParam, BOOL bFlag, BOOL bLast) override;

    BOOL m_bExitImmediately;
    BOOL m_bStartup;
};

class CStartMgrApp : public CBxApp {
public:
    CStartMgrApp();

    BOOL InitInstance() override;
    // The About box (dialog 100).
    void ShowAbout() override;

    CStartMgrCommandLineInfo m_cmdInfo;
    // "Orbelin.dat" in the program's folder.
    CString m_strLockListPath;

protected:
    // The welcome dialog; FALSE when the user turned the start with Windows
    // off (Orbelin's Run value and its record are then gone).
    BOOL Welcome(CStartupSource &machineRun);
    // The sheet with a page for every source that holds an item, or the
    // message that there is none.
    void OpenWindow(const OwningPtrVector<CStartMgrPage> &pages);
};

// The message shown when no source holds an item.
extern const char kNoStartupInfo[];
