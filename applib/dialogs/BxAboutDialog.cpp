/*
 * Fills the About box from the program's name, its version resource and the machine-wide profile.
 * The constructor picks the resource ids and makes the title font, DoDataExchange ties the
 * controls to the members, and OnInitDialog then writes the texts. That order matters, because the
 * texts are set through the members that the base's OnInitDialog has attached by then.
 */
#include "applib/dialogs/BxAboutDialog.h"
#include "applib/dialogs/PropSheetBase.h"

#include <vector>

IMPLEMENT_DYNAMIC(CBxAboutDialog, CPixieDlg)

const BX_ABOUT_IDS CBxAboutDialog::s_tovanelIds = {251, 247, 1032, 1137, 1057, 1146};

namespace {
// Shown when the installation recorded no user.
const char kUnknownUser[] = "(unregistered user)";

const BX_ABOUT_IDS &IdsOrTovanel(const BX_ABOUT_IDS *pIds)
{
    return pIds ? *pIds : CBxAboutDialog::s_tovanelIds;
}
} // namespace

// The base class is built before m_ids, so its arguments have to pick the ids from pIds
// themselves.
CBxAboutDialog::CBxAboutDialog(CWnd *pParentWnd, const BX_ABOUT_IDS *pIds)
    : CPixieDlg(IdsOrTovanel(pIds).nIDTemplate, nullptr, IdsOrTovanel(pIds).nIDBitmapCtrl, pParentWnd),
      m_ids(IdsOrTovanel(pIds))
{
    m_hyperlinkIDs.push_back(m_ids.nIDWebAddress);
    AfxCreateBoldMessageFont(m_titleFont, 14);
}

CBxAboutDialog::~CBxAboutDialog()
{
    m_titleFont.DeleteObject();
}

void CBxAboutDialog::DoDataExchange(CDataExchange *pDX)
{
    CPixieDlg::DoDataExchange(pDX);
    DDX_Control(pDX, static_cast<int>(m_ids.nIDVersion), m_version);
    DDX_Control(pDX, static_cast<int>(m_ids.nIDInstalledBy), m_installedBy);
    DDX_Control(pDX, static_cast<int>(m_ids.nIDTitle), m_title);
}

CString CBxAboutDialog::FormatVersion(LPCSTR lpszTemplate, UINT nMajor, UINT nMinor, UINT nBuild)
{
    CString text;
    text.FormatMessage(lpszTemplate, nMajor, nMinor, nBuild);
    return text;
}

BOOL CBxAboutDialog::GetModuleVersion(HINSTANCE hInst, UINT *pMajor, UINT *pMinor, UINT *pBuild)
{
    *pMajor = *pMinor = *pBuild = 0;
    // Version resources carry the id 1 by convention. If one is missing or unreadable the function
    // returns FALSE with all three numbers at 0.
    HRSRC hRes = ::FindResourceA(hInst, MAKEINTRESOURCEA(1), reinterpret_cast<LPCSTR>(RT_VERSION));
    HGLOBAL hGlobal = hRes ? ::LoadResource(hInst, hRes) : nullptr;
    const void *p = hGlobal ? ::LockResource(hGlobal) : nullptr;
    if (!p)
        return FALSE;
    // VerQueryValue wants a writable copy.
    std::vector<BYTE> copy(static_cast<const BYTE *>(p), static_cast<const BYTE *>(p) + ::SizeofResource(hInst, hRes));
    VS_FIXEDFILEINFO *pInfo = nullptr;
    UINT cb = 0;
    // The root block "\\" holds the fixed numbers, major and minor packed in one DWORD: 0x00020020
    // gives 2 and 32. The high word of dwFileVersionLS is not reported.
    if (!::VerQueryValueA(copy.data(), "\\", reinterpret_cast<void **>(&pInfo), &cb) || cb < sizeof *pInfo)
        return FALSE;
    *pMajor = HIWORD(pInfo->dwFileVersionMS);
    *pMinor = LOWORD(pInfo->dwFileVersionMS);
    *pBuild = LOWORD(pInfo->dwFileVersionLS);
    return TRUE;
}

CString CBxAboutDialog::InstalledByText()
{
    CBxApp *app = GetApp();
    // Without an application object the text still has its two lines: the placeholder user and an
    // empty company.
    CString user = app ? app->GetProfileString("Install", "User", kUnknownUser) : CString(kUnknownUser);
    CString company = app ? app->GetProfileString("Install", "Company", "") : CString();
    return user + "\r\n" + company;
}

BOOL CBxAboutDialog::OnInitDialog()
{
    BOOL result = CPixieDlg::OnInitDialog();
    LPCSTR appName = AfxGetAppName() ? AfxGetAppName() : "";

    m_title.SetFont(&m_titleFont, TRUE);
    m_title.SetWindowText(appName);

    CString caption;
    caption.FormatMessage("About %1", appName);
    SetWindowText(caption);

    CString templ;
    // The control's own text is the template, so it must be read before the finished line replaces
    // it.
    m_version.GetWindowText(templ);
    UINT major, minor, build;
    // The result can be ignored, since a failure leaves zeros and the line then shows version 0.
    GetModuleVersion(AfxGetResourceHandle(), &major, &minor, &build);
    m_version.SetWindowText(FormatVersion(templ, major, minor, build));

    m_installedBy.SetWindowText(InstalledByText());
    return result;
}
