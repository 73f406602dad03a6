// CTolvaCommandLineInfo: Tovanel's command line. Beside the framework's
// switches and a document to open it takes "/menu" (the Control Center),
// "/wizard" (the wizard, also the default) and "/nosplash", with "/" or
// "-" and in any case.
#pragma once

#include "platform/framework/AfxCommandLine.h"

class CTolvaCommandLineInfo : public CCommandLineInfo {
public:
    CTolvaCommandLineInfo();

    void ParseParam(LPCSTR pszParam, BOOL bFlag, BOOL bLast) override;
    // Settles the mode once the whole line is parsed: any shell command but
    // a new document means the Control Center; a new document becomes no
    // command at all (the program opens no document of its own).
    void SettleMode();

    BOOL m_bWizardMode;
    BOOL m_bNoSplash;
};
