#include "applib/dialogs/PropSheetBase.h"

IMPLEMENT_DYNAMIC(CPropSheetBase, CPropertySheet)

BEGIN_MESSAGE_MAP(CPropSheetBase, CPropertySheet)
    ON_WM_SYSCOMMAND()
    ON_WM_DESTROY()
    ON_WM_PAINT()
    ON_WM_QUERYDRAGICON()
END_MESSAGE_MAP()

namespace {
// The structure size the programs were built with: the metrics before the
// padded border width was added.
const UINT kNonClientMetricsSize = 340;
} // namespace

BOOL AfxCreateBoldMessageFont(CFont &font, int nPoints)
{
    NONCLIENTMETRICSA ncm;
    memset(&ncm, 0, sizeof ncm);
    ncm.cbSize = kNonClientMetricsSize;
    if (!::SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, kNonClientMetricsSize, &ncm, 0))
        return FALSE;
    LOGFONTA lf = ncm.lfMessageFont;
    lf.lfWeight = FW_BOLD;
    HDC hdc = ::GetDC(nullptr);
    lf.lfHeight = ::GetDeviceCaps(hdc, LOGPIXELSY) * nPoints / -72;
    ::ReleaseDC(nullptr, hdc);
    return font.CreateFontIndirect(&lf);
}

void CBxPalMsgHandler::SetPalette(CPalette *pPalette)
{
    m_pLastPalette = pPalette;
    CPalMsgHandler::SetPalette(pPalette);
}

CPropSheetBase::CPropSheetBase(LPCSTR pszCaption, CWnd *pParentWnd, UINT iSelectPage)
    : CPropertySheet(pszCaption, pParentWnd, iSelectPage), m_nIDSMinimize(2203), m_nIDSRestore(2204),
      m_nIDSAbout(2205), m_bAppWindow(FALSE), m_hIcon(nullptr), m_bTitleFontMade(FALSE)
{
}

CPropSheetBase::CPropSheetBase(UINT nIDCaption, CWnd *pParentWnd, UINT iSelectPage)
    : CPropertySheet(nIDCaption, pParentWnd, iSelectPage), m_nIDSMinimize(2203), m_nIDSRestore(2204),
      m_nIDSAbout(2205), m_bAppWindow(FALSE), m_hIcon(nullptr), m_bTitleFontMade(FALSE)
{
}

CPropSheetBase::~CPropSheetBase()
{
    m_titleFont.DeleteObject();
    m_palHandler.Unhook();
}

void CPropSheetBase::EnableAppWindow(UINT nIDIcon)
{
    if (m_bAppWindow)
        return;
    m_bAppWindow = TRUE;
    m_hIcon = ::LoadIconA(AfxGetResourceHandle(), MAKEINTRESOURCEA(nIDIcon ? nIDIcon : 128));
    m_psh.dwFlags |= PSH_USEHICON;
    m_psh.hIcon = m_hIcon;
}

CFont *CPropSheetBase::GetTitleFont()
{
    if (!m_bTitleFontMade && AfxCreateBoldMessageFont(m_titleFont, 12))
        m_bTitleFontMade = TRUE;
    return &m_titleFont;
}

BOOL CPropSheetBase::OnInitDialog()
{
    CPalette *pRemembered = m_palHandler.GetLastPalette();
    if (m_palHandler.Install(this, nullptr))
        m_palHandler.SetPalette(pRemembered);

    BOOL result = CPropertySheet::OnInitDialog();
    if (!m_bAppWindow)
        return result;

    ModifyStyle(0, WS_MINIMIZEBOX | WS_SYSMENU);
    if (CMenu *pMenu = GetSystemMenu(FALSE)) {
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
    SetIcon(m_hIcon, TRUE);
    SetIcon(m_hIcon, FALSE);
    SetTitle(m_strCaption, 0);
    ModifyStyleEx(0, WS_EX_APPWINDOW);
    return result;
}

void CPropSheetBase::OnSysCommand(UINT nID, LPARAM lParam)
{
    if ((nID & 0xFFF0) == ID_APP_ABOUT) {
        if (CBxApp *app = GetApp())
            app->ShowAbout();
        return;
    }
    CPropertySheet::OnSysCommand(nID, lParam);
}

void CPropSheetBase::OnDestroy()
{
    ::WinHelpA(m_hWnd, nullptr, HELP_QUIT, 0);
    CPropertySheet::OnDestroy();
}

void CPropSheetBase::OnPaint()
{
    if (!m_bAppWindow || !IsIconic()) {
        Default();
        return;
    }
    CPaintDC dc(this);
    SendMessage(WM_ICONERASEBKGND, reinterpret_cast<WPARAM>(dc.m_hDC), 0);
    CRect rc;
    GetClientRect(&rc);
    int x = (rc.Width() - ::GetSystemMetrics(SM_CXICON) + 1) / 2;
    int y = (rc.Height() - ::GetSystemMetrics(SM_CYICON) + 1) / 2;
    dc.DrawIcon(x, y, m_hIcon);
}

HCURSOR CPropSheetBase::OnQueryDragIcon()
{
    if (m_bAppWindow)
        return reinterpret_cast<HCURSOR>(m_hIcon);
    return CPropertySheet::OnQueryDragIcon();
}
