// CCommandLineInfo: what the program's command line asks for. The parser
// hands each parameter to ParseParam (flags are those written after "/" or
// "-", passed without it); derived classes take their own switches and
// give the rest to the base.
#pragma once

#include "platform/framework/AfxObject.h"
#include "platform/framework/AfxString.h"

class CCommandLineInfo : public CObject {
public:
    CCommandLineInfo();
    ~CCommandLineInfo() override;

    // Framework switches, ignoring case: "Embedding" and "Automation" (run
    // as a server, no splash), "dde" (FileDDE, no splash), "p" (FilePrint),
    // "pt" (FilePrintTo, followed by printer, driver and port),
    // "Unregister"/"Unregserver" (AppUnregister). Any other parameter that
    // is not a flag names the file; the last parameter settles the command.
    virtual void ParseParam(LPCSTR pszParam, BOOL bFlag, BOOL bLast);

    BOOL m_bShowSplash;
    BOOL m_bRunEmbedded;
    BOOL m_bRunAutomated;
    enum {
        FileNew,
        FileOpen,
        FilePrint,
        FilePrintTo,
        FileDDE,
        AppUnregister,
        FileNothing = -1
    } m_nShellCommand;

    CString m_strFileName;
    CString m_strPrinterName;
    CString m_strDriverName;
    CString m_strPortName;

protected:
    void ParseParamFlag(LPCSTR pszParam);
    void ParseParamNotFlag(LPCSTR pszParam);
    // With bLast: a file named while the command is still FileNew opens it.
    void ParseLast(BOOL bLast);
};

// Feeds argv[1..argc-1] to rCmdInfo.ParseParam.
void AfxParseCommandLine(CCommandLineInfo &rCmdInfo, int argc, const char *const *argv);
