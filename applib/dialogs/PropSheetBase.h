// CPropSheetBase: the property sheet both programs build their main
// windows on. In application-window mode the sheet stands as the program's
// own top-level window: minimize box, system menu with Minimize, Restore
// and About, its icon in the title bar and the taskbar, and the icon
// painted while minimised. It keeps the sheet's palette realised and hands
// the pages one bold title font.
//
// The behaviour is one template over the sheet class it builds on:
// CPropSheetBase is it over the framework's sheet, and Orbelin builds its
// resizable base on the resizable sheet with the same code.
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

// The message font of the system, bold, nPoints high on the screen.
BOOL AfxCreateBoldMessageFont(CFont &font, int nPoints);

template <class TSheet>
class CPropSheetBaseT : public TSheet {
public:
    CPropSheetBaseT(LPCSTR pszCaption, CWnd *pParentWnd = nullptr, UINT iSelectPage = 0);
    CPropSheetBaseT(UINT nIDCaption, CWnd *pParentWnd = nullptr, UINT iSelectPage = 0);
    ~CPropSheetBaseT() override;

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

class CPropSheetBase : public CPropSheetBaseT<CPropertySheet> {
    DECLARE_DYNAMIC(CPropSheetBase)
public:
    using CPropSheetBaseT<CPropertySheet>::CPropSheetBaseT;
};

// ----- the template's members -----

BEGIN_TEMPLATE_MESSAGE_MAP((template <class TSheet>), (CPropSheetBaseT<TSheet>), (TSheet))
    ON_WM_SYSCOMMAND()
    ON_WM_DESTROY()
    ON_WM_PAINT()
    ON_WM_QUERYDRAGICON()
END_MESSAGE_MAP()

template <class TSheet>
CPropSheetBaseT<TSheet>::CPropSheetBaseT(LPCSTR pszCaption, CWnd *pParentWnd, UINT iSelectPage)
    : TSheet(pszCaption, pParentWnd, iSelectPage), m_nIDSMinimize(2203), m_nIDSRestore(2204), m_nIDSAbout(2205),
      m_bAppWindow(FALSE), m_hIcon(nullptr), m_bTitleFontMade(FALSE)
{
}

template <class TSheet>
CPropSheetBaseT<TSheet>::CPropSheetBaseT(UINT nIDCaption, CWnd *pParentWnd, UINT iSelectPage)
    : TSheet(nIDCaption, pParentWnd, iSelectPage), m_nIDSMinimize(2203), m_nIDSRestore(2204), m_nIDSAbout(2205),
      m_bAppWindow(FALSE), m_hIcon(nullptr), m_bTitleFontMade(FALSE)
{
}

template <class TSheet> CPropSheetBaseT<TSheet>::~CPropSheetBaseT()
{
    m_titleFont.DeleteObject();
    m_palHandler.Unhook();
}

template <class TSheet> void CPropSheetBaseT<TSheet>::EnableAppWindow(UINT nIDIcon)
{
    if (m_bAppWindow)
        return;
    m_bAppWindow = TRUE;
    m_hIcon = ::LoadIconA(AfxGetResourceHandle(), MAKEINTRESOURCEA(nIDIcon ? nIDIcon : 128));
    this->m_psh.dwFlags |= PSH_USEHICON;
    this->m_psh.hIcon = m_hIcon;
}

template <class TSheet> CFont *CPropSheetBaseT<TSheet>::GetTitleFont()
{
    if (!m_bTitleFontMade && AfxCreateBoldMessageFont(m_titleFont, 12))
        m_bTitleFontMade = TRUE;
    return &m_titleFont;
}

template <class TSheet> BOOL CPropSheetBaseT<TSheet>::OnInitDialog()
{
    CPalette *pRemembered = m_palHandler.GetLastPalette();
    if (m_palHandler.Install(this, nullptr))
        m_palHandler.SetPalette(pRemembered);

    BOOL result = TSheet::OnInitDialog();
    if (!m_bAppWindow)
        return result;

    this->ModifyStyle(0, WS_MINIMIZEBOX | WS_SYSMENU);
    if (CMenu *pMenu = this->GetSystemMenu(FALSE)) {
        CString text;
        if (pMenu->GetMenuState(SC_MINIMIZE, MF_BYCOMMAND) == static_cast<UINT>(-1)) {
            text.LoadString(m_nIDSMinimize);
            pMenu->InsertMenu(1, MF_BYPOSITION | MF_STRING, SC_MINIMIZE, text);
        }
        if (pMenu->GetMenuState(SC_RESTORE, MF_BYCOMMAND) == static_cast<UINT>(-1)) {
            text.LoadString(m_nIDSRestore);
            pMenu->InsertMenu(0, MF_BYPOSITION | MF_STRING, SC_RESTORE, text);
        }
        pMenu->AppendMenu(MF_SEPARATOR);
        text.LoadString(m_nIDSAbout);
        pMenu->AppendMenu(MF_STRING, ID_APP_ABOUT, text);
    }
    this->SetIcon(m_hIcon, TRUE);
    this->SetIcon(m_hIcon, FALSE);
    this->SetTitle(this->m_strCaption, 0);
    this->ModifyStyleEx(0, WS_EX_APPWINDOW);
    return result;
}

template <class TSheet> void CPropSheetBaseT<TSheet>::OnSysCommand(UINT nID, LPARAM lParam)
{
    if ((nID & 0xFFF0) == ID_APP_ABOUT) {
        if (CBxApp *app = GetApp())
            app->ShowAbout();
        return;
    }
    TSheet::OnSysCommand(nID, lParam);
}

template <class TSheet> void CPropSheetBaseT<TSheet>::OnDestroy()
{
    ::WinHelpA(this->m_hWnd, nullptr, HELP_QUIT, 0);
    TSheet::OnDestroy();
}

template <class TSheet> void CPropSheetBaseT<TSheet>::OnPaint()
{
    if (!m_bAppWindow || !this->IsIconic()) {
        this->Default();
        return;
    }
    CPaintDC dc(this);
    this->SendMessage(WM_ICONERASEBKGND, reinterpret_cast<WPARAM>(dc.m_hDC), 0);
    CRect rc;
    this->GetClientRect(&rc);
    int x = (rc.Width() - ::GetSystemMetrics(SM_CXICON) + 1) / 2;
    int y = (rc.Height() - ::GetSystemMetrics(SM_CYICON) + 1) / 2;
    dc.DrawIcon(x, y, m_hIcon);
}

template <class TSheet> HCURSOR CPropSheetBaseT<TSheet>::OnQueryDragIcon()
{
    if (m_bAppWindow)
        return reinterpret_cast<HCURSOR>(m_hIcon);
    return TSheet::OnQueryDragIcon();
}

// Compiled once, in PropSheetBase.cpp.
extern template class CPropSheetBaseT<CPropertySheet>;
