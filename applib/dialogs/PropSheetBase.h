// CPropSheetBase: the property sheet both programs build their main
// windows on. In application-window mode the sheet stands as the program's
// own top-level window: minimize box, system menu with Minimize, Restore
// and About, its icon in the title bar and the taskbar, and the icon
// painted while minimised. It keeps the sheet's palette realised and hands
// the pages one bold title font.
#pragma once

#include "applib/BxApp.h"
#include "platform/pictures/PalMsgHandler.h"

// The kit's palette handler that remembers the palette it was last given.
class CBxPalMsgHandler : public CPalMsgHandler {
public:
    CBxPalMsgHandler() : m_pLastPalette(nullptr) {}
    void SetPalette(CPalette *pPalette) override;
    CPalette *GetLastPalette() const { return m_pLastPalette; }

protected:
    CPalette *m_pLastPalette;
};

class CPropSheetBase : public CPropertySheet {
    DECLARE_DYNAMIC(CPropSheetBase)
public:
    CPropSheetBase(LPCSTR pszCaption, CWnd *pParentWnd = nullptr, UINT iSelectPage = 0);
    CPropSheetBase(UINT nIDCaption, CWnd *pParentWnd = nullptr, UINT iSelectPage = 0);
    ~CPropSheetBase() override;

    // Once: the sheet becomes an application window with icon nIDIcon (0: 128).
    void EnableAppWindow(UINT nIDIcon = 0);
    BOOL IsAppWindow() const { return m_bAppWindow; }
    // The pages' bold 12-point heading font, made on first use.
    CFont *GetTitleFont();
    CBxPalMsgHandler &GetPalMsgHandler() { return m_palHandler; }

    BOOL OnInitDialog() override;

    // The system menu texts (Tovanel's string ids; Orbelin sets its own).
    UINT m_nIDSMinimize;
    UINT m_nIDSRestore;
    UINT m_nIDSAbout;

protected:
    afx_msg void OnSysCommand(UINT nID, LPARAM lParam);
    afx_msg void OnDestroy();
    afx_msg void OnPaint();
    afx_msg HCURSOR OnQueryDragIcon();
    DECLARE_MESSAGE_MAP()

    CBxPalMsgHandler m_palHandler;
    BOOL m_bAppWindow;
    HICON m_hIcon;
    CFont m_titleFont;
    BOOL m_bTitleFontMade;
};

// The message font of the system, bold, nPoints high on the screen.
BOOL AfxCreateBoldMessageFont(CFont &font, int nPoints);
