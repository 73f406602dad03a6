/*
 * Runs the whole program inside InitInstance: the sources and pages are local there and outlive
 * every window shown. Each page holds a plain pointer to its source and loads it on construction,
 * so all sources are known before the command line decides between ending, Welcome and OpenWindow.
 * The sheet borrows the pages and is gone before they are deleted.
 */
#include "orbelin/window/StartMgrApp.h"

#include "applib/dialogs/BxAboutDialog.h"
#include "orbelin/OrbelinRecords.h"
#include "orbelin/OrbelinRes.h"
#include "orbelin/StartupSourceTable.h"
#include "orbelin/window/StartMgrPage.h"
#include "orbelin/window/StartMgrSheet.h"
#include "orbelin/window/WelcomeDialog.h"

const char kNoStartupInfo[] = "There is no startup info.";

namespace {

const char kMakerKey[] = "Bexolt";

const BX_ABOUT_IDS kOrbelinAboutIds = {IDD_ORBELIN_ABOUT,  IDC_ABOUT_PICTURE,      IDC_ABOUT_TITLE,
                                       IDC_ABOUT_VERSION, IDC_ABOUT_INSTALLED_BY, IDC_ABOUT_WEB_ADDRESS};

// Pages go before their sources, each in the reverse order of creation.
template <class T> void DeleteLastFirst(OwningPtrVector<T> &items)
{
    while (!items.empty())
        items.Delete(items.size() - 1);
}

} // namespace

CStartMgrCommandLineInfo::CStartMgrCommandLineInfo() : m_bExitImmediately(FALSE), m_bStartup(FALSE) {}

void CStartMgrCommandLineInfo::ParseParam(LPCSTR pszParam, BOOL bFlag, BOOL bLast)
{
    // The two switches set independent flags, so both can be on; anything else is left to the
    // framework's parser.
    if (bFlag && lstrcmpiA(pszParam, ORBELIN_SWITCH_EXIT_IMMEDIATELY) == 0)
        m_bExitImmediately = TRUE;
    else if (bFlag && lstrcmpiA(pszParam, ORBELIN_SWITCH_STARTUP) == 0)
        m_bStartup = TRUE;
    else
        CCommandLineInfo::ParseParam(pszParam, bFlag, bLast);
}

CStartMgrApp::CStartMgrApp() = default;

BOOL CStartMgrApp::InitInstance()
{
    Enable3dControls();
    if (!AfxOleInit() || !CBxApp::InitInstance())
        return FALSE;
    SetRegistryKey(kMakerKey);
    // The lock list lies in the program's folder, so the folder is set before its path is asked
    // for.
    CStartupSource::SetProgramFolder(GetModuleFolder());
    m_strLockListPath = CStartupSource::GetLockListPath();

    // Loading the pages' sources records every live entry.
    OwningPtrVector<CStartupSource> sources;
    OwningPtrVector<CStartMgrPage> pages;
    for (const StartupSourceEntry &entry : kStartupSources)
        sources.Add(CreateStartupSource(entry));
    // Page i takes both its caption and its source from table entry i, so the sources must be
    // added in table order.
    for (size_t i = 0; i < kStartupSourceCount; ++i)
        pages.Add(new CStartMgrPage(kStartupSources[i].displayNameId, sources[i]));

    ParseCommandLine(m_cmdInfo);
    // The first source is "Machine Run", where Orbelin's own Run value lies.
    if (!m_cmdInfo.m_bExitImmediately && (!m_cmdInfo.m_bStartup || Welcome(*sources[0])))
        OpenWindow(pages);

    DeleteLastFirst(pages);
    DeleteLastFirst(sources);
    return FALSE;
}

BOOL CStartMgrApp::Welcome(CStartupSource &machineRun)
{
    CWelcomeDialog welcome;
    welcome.DoModal();
    if (welcome.m_bDisplayAtStart)
        return TRUE;
    // Marking alone removes nothing. Apply is called here because no sheet will open to do it, and
    // the program ends even when no such item is found.
    if (CStartupItem *pItem = machineRun.FindItem(ORBELIN_AUTOSTART_VALUE)) {
        pItem->MarkForRemoval();
        machineRun.Apply();
    }
    return FALSE;
}

void CStartMgrApp::OpenWindow(const OwningPtrVector<CStartMgrPage> &pages)
{
    CStartMgrSheet sheet(IDS_ORBELIN_CAPTION);
    m_pMainWnd = &sheet;
    // A source without items gets no tab, although its page object exists.
    for (CStartMgrPage *pPage : pages)
        if (!pPage->GetSource()->GetItems().empty())
            sheet.AddPage(pPage);
    if (sheet.GetPageCount() > 0)
        sheet.DoModal();
    else
        AfxMessageBox(kNoStartupInfo, MB_OK);
    // The sheet ends with this call: nothing after it may find it as the
    // main window (the framework destroys a main window that is left).
    m_pMainWnd = nullptr;
}

void CStartMgrApp::ShowAbout()
{
    CBxAboutDialog about(nullptr, &kOrbelinAboutIds);
    about.DoModal();
}
