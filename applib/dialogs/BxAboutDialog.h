// CBxAboutDialog: the About box of both programs, on the picture kit's
// picture dialog: the program's picture, its name in a large bold font,
// its version, who it was installed for, and a link to the maker's site.
// The resource ids differ per program and are given at construction.
#pragma once

#include "applib/BxApp.h"
#include "platform/pictures/PixieDlg.h"

struct BX_ABOUT_IDS {
    UINT nIDTemplate;     // the dialog
    UINT nIDBitmapCtrl;   // the picture control (its bitmap has the same id)
    UINT nIDTitle;        // the program's name
    UINT nIDVersion;      // the version line, its text the template
    UINT nIDInstalledBy;  // the read-only multi-line edit
    UINT nIDWebAddress;   // the hyperlink
};

class CBxAboutDialog : public CPixieDlg {
    DECLARE_DYNAMIC(CBxAboutDialog)
public:
    // Tovanel's resources unless others are given.
    explicit CBxAboutDialog(CWnd *pParentWnd = nullptr, const BX_ABOUT_IDS *pIds = nullptr);
    ~CBxAboutDialog() override;

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange *pDX) override;

    // The version line: the template with the three numbers inserted
    // ("Version %1!d!.%2!02d! [%3!d!]" gives Version 2.32 [563]).
    static CString FormatVersion(LPCSTR lpszTemplate, UINT nMajor, UINT nMinor, UINT nBuild);
    // The program's version from its version resource: major, minor, build.
    static BOOL GetModuleVersion(HINSTANCE hInst, UINT *pMajor, UINT *pMinor, UINT *pBuild);
    // The installed-by text: user, CR LF, company, from the machine-wide "Install" section.
    static CString InstalledByText();

    static const BX_ABOUT_IDS s_tovanelIds;

    CStatic m_version;
    CEdit m_installedBy;
    CStatic m_title;
    CFont m_titleFont;

protected:
    BX_ABOUT_IDS m_ids;
};
