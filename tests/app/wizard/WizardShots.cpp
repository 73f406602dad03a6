// Shows every page of the migration wizard, one after the other, as the
// program shows it (its own window, the shipped MigMod.ini, a computer with
// two parallel ports), and writes each as a bitmap into the folder named on
// the command line: NN-name.bmp. A progress page is shown ready, and one
// also while its step runs; the modifications sheet is shown too.
// tools/screenshots turns them into pictures for people to look at.
#include "engine/rules/RuleFiles.h"
#include "tests/app/wizard/WizardTestSupport.h"
#include "tests/support/FakeWizardHost.h"
#include "tests/support/GuiDriver.h"
#include "tests/support/WindowShot.h"

#include <functional>
#include <memory>
#include <string>

namespace {

class CShotsApp : public CBxApp {
public:
    void ShowAbout() override {}
};

// Made in WinMain once the output folder is known, and before the first shot, because Capture and
// Shoot use it directly.
std::unique_ptr<tov::ShotSeries> g_shots;

void Capture(HWND hWnd, const std::string &name)
{
    g_shots->Take(hWnd, name);
}

// One shot: a wizard made as the program makes it, brought to a page by
// the setup, photographed.
void Shoot(const std::string &name, const std::function<CPropertyPage *(CWizard &)> &setup)
{
    // A new wizard for each shot: the pages that a setup appends and the fields it sets go away
    // with this one and cannot show up in the next picture.
    CWizard w("Tovanel");
    tov::RunSheet(w, [&] {
        w.SetWindowPos(nullptr, 20, 20, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
        // The setup runs with the sheet already up, since several setups activate a page and pump
        // messages until its window is there.
        CPropertyPage *page = setup(w);
        // A null page from the setup, or a page that does not come up within ShowPage's five
        // seconds, counts as a failed shot. The early return leaves the sheet open, and RunSheet
        // cancels it.
        if (!page || !tov::ShowPage(w, page)) {
            g_shots->Fail();
            return;
        }
        // Whatever the activation left in the queue is handled before the picture, such as the
        // button masks that pages post.
        tov::PumpPending();
        Capture(w.m_hWnd, name);
    });
}

// A progress page's shot while its step runs.
void ShootRunning(const std::string &name,
                  const std::function<CTolvaWizPageProgress *(CWizard &)> &setup)
{
    // The page once more after the step.
    Shoot(name + "-after", [&](CWizard &w) -> CPropertyPage * {
        // The setup comes first because AppendRun pumps messages: an action posted before it could
        // start while the method page is being shown, and would then wait for a page that is not
        // yet active.
        CTolvaWizPageProgress *page = setup(w);
        // The action runs later, when Shoot pumps messages for the returned page, so it copies the
        // name and the page pointer. The wizard outlives it and is held by reference.
        tov::PostAction([&w, page, name] {
            tov::PumpUntil([&] { return w.GetActivePage() == page; }, 5000);
            // The texts and the percentage are set inside the step, and the picture is taken
            // before EndStep, so it shows the page at work.
            page->BeginStep();
            page->SetActionTextId(IDS_WIZ_BUILD_JOURNALS);
            page->SetText("C:\\Documents and Settings\\Ann\\My Documents\\Letters\\Removal quote.doc");
            page->SetPercent(40);
            page->PumpMessages();
            Capture(w.m_hWnd, name);
            page->EndStep();
        });
        return page;
    });
}

} // namespace

// The exit code is 2 without a folder argument, 1 when at least one shot failed, and 0 otherwise.
int WINAPI WinMain(HINSTANCE hInst, HINSTANCE, LPSTR lpCmdLine, int)
{
    CShotsApp app;
    AfxWinInit(hInst, nullptr, lpCmdLine, SW_SHOW);
    app.InitApplication();
    if (__argc < 2)
        return 2;
    g_shots = std::make_unique<tov::ShotSeries>(__argv[1]);
    SetRulesFolder((tov::ProgramFolder() + "\\Rules").c_str());

    tov::FakeWizardHost host;
    auto ports = std::make_unique<tov::WizardPorts>("1,2");
    host.wizardMode = true;
    host.computerName = "STUDY-PC";
    host.disk = {true, 734003200ull, 12873, 811};
    host.registry = {true, 5242880ull, 30211, 4410};

    typedef CPropertyPage *Page;
    Shoot("welcome", [](CWizard &w) -> Page { return &w.m_welcome; });
    Shoot("old-or-new", [](CWizard &w) -> Page { return &w.m_oldOrNew; });
    Shoot("old-before-transfer", [](CWizard &w) -> Page {
        tov::AppendComputerPages(w, 0);
        w.m_oldBeforeTransfer.m_checks[0] = 1;
        return &w.m_oldBeforeTransfer;
    });
    Shoot("migration-modifications", [](CWizard &w) -> Page {
        tov::AppendComputerPages(w, 0);
        tov::PostAction([&w] {
            tov::PumpUntil([&] { return w.GetActivePage() == &w.m_migrationMods; }, 5000);
            // Selecting a line with LB_SETCURSEL sends no LBN_SELCHANGE, so the page is sent the
            // notification by hand, as if the user had clicked. Index 4 counts from zero and means
            // the fifth line.
            HWND list = ::GetDlgItem(w.m_migrationMods.m_hWnd, IDC_MIGMOD_LIST);
            ::SendMessageA(list, LB_SETCURSEL, 4, 0);
            ::SendMessageA(w.m_migrationMods.m_hWnd, WM_COMMAND, MAKEWPARAM(IDC_MIGMOD_LIST, LBN_SELCHANGE),
                           reinterpret_cast<LPARAM>(list));
        });
        return &w.m_migrationMods;
    });
    Shoot("migration-modifications-sheet", [](CWizard &w) -> Page {
        tov::AppendComputerPages(w, 0);
        tov::PostAction([&w] {
            tov::PumpUntil([&] { return w.GetActivePage() == &w.m_migrationMods; }, 5000);
            // Posted before the click below, so that it can run from the message loop of the sheet
            // which the click opens, even if the click does not return until that sheet is closed.
            tov::PostAction([] {
                HWND sheet = nullptr;
                tov::PumpUntil([&] { return (sheet = tov::FindThreadWindow("Migration Modifications", false)) != nullptr; },
                               5000);
                if (!sheet)
                    return;
                ::SetWindowPos(sheet, nullptr, 60, 60, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
                tov::PumpUntil([&] { return ::IsWindowVisible(sheet) != FALSE; }, 5000);
                // A second picture from the same run. The sheet is then cancelled by a posted
                // message, which lets this action finish before the sheet closes.
                Capture(sheet, "advanced-sheet");
                ::PostMessageA(sheet, PSM_PRESSBUTTON, PSBTN_CANCEL, 0);
            });
            tov::ClickControl(&w.m_migrationMods, IDC_WIZ_ADVANCED);
        });
        return &w.m_migrationMods;
    });
    Shoot("method-old", [](CWizard &w) -> Page {
        tov::AppendComputerPages(w, 0);
        return &w.m_netQuery;
    });
    Shoot("port-old", [](CWizard &w) -> Page {
        // Computer 0 is the old one and 1 the new one. The methods are 0 for the network, 1 for
        // the parallel cable and 2 for files, as the progress table further down pairs them with
        // its pages.
        tov::AppendRun(w, 0, 1);
        return &w.m_portQuery;
    });
    Shoot("identify-new-computer", [](CWizard &w) -> Page {
        tov::AppendRun(w, 0, 0);
        w.m_onMachine.m_strComputerName = "STUDY-PC";
        return &w.m_onMachine;
    });
    Shoot("load-new-snapshot", [](CWizard &w) -> Page {
        tov::AppendRun(w, 0, 2);
        w.m_ofSnapshot.m_strFileName = "\\\\SERVER\\Share\\STUDY-PC Snapshot.qds";
        return &w.m_ofSnapshot;
    });
    Shoot("ready-to-transfer", [](CWizard &w) -> Page {
        tov::AppendRun(w, 0, 0);
        return &w.m_oldReady;
    });
    Shoot("van-file-name", [](CWizard &w) -> Page {
        tov::AppendRun(w, 0, 2);
        return &w.m_ofVan;
    });
    Shoot("old-done", [](CWizard &w) -> Page {
        tov::AppendRun(w, 0, 0);
        return &w.m_onDone;
    });
    Shoot("old-files-done", [](CWizard &w) -> Page {
        tov::AppendRun(w, 0, 2);
        return &w.m_ofDone;
    });
    Shoot("old-canceled", [](CWizard &w) -> Page {
        tov::AppendRun(w, 0, 0);
        // The canceled page is added by hand, as ShowPage can activate only a page that is in the
        // sheet.
        w.AddPage(&w.m_onFailed);
        return &w.m_onFailed;
    });

    // The old computer's progress pages.
    struct ProgressShot {
        const char *name;
        int computer, method;
        // Picks the page out of the wizard it is given. A plain pointer would not do, since the
        // wizard is made anew inside Shoot.
        std::function<CTolvaWizPageProgress *(CWizard &)> page;
    };
    const ProgressShot progress[] = {
        {"network-prepare", 0, 0, [](CWizard &w) { return &w.m_onPrepare; }},
        {"network-fill", 0, 0, [](CWizard &w) { return &w.m_onFill; }},
        {"files-prepare", 0, 2, [](CWizard &w) { return &w.m_ofPrepare; }},
        {"files-fill", 0, 2, [](CWizard &w) { return &w.m_ofFill; }},
        {"cable-prepare", 0, 1, [](CWizard &w) { return &w.m_opPrepare; }},
        {"cable-fill", 0, 1, [](CWizard &w) { return &w.m_opFill; }},
        {"new-network-transfer", 1, 0, [](CWizard &w) { return &w.m_nnProgress; }},
        {"new-parallel-transfer", 1, 1, [](CWizard &w) { return &w.m_npProgress; }},
        {"new-take-snapshot", 1, 2, [](CWizard &w) { return &w.m_nfSnapshotProgress; }},
        {"new-unload", 1, 2, [](CWizard &w) { return &w.m_nfUnload; }},
    };
    for (const ProgressShot &p : progress) {
        Shoot(p.name, [&](CWizard &w) -> Page {
            tov::AppendRun(w, p.computer, p.method);
            return p.page(w);
        });
    }
    ShootRunning("network-prepare-running", [](CWizard &w) {
        tov::AppendRun(w, 0, 0);
        return &w.m_onPrepare;
    });
    ShootRunning("files-fill-running", [](CWizard &w) {
        tov::AppendRun(w, 0, 2);
        return &w.m_ofFill;
    });

    // The new computer.
    Shoot("new-before-transfer", [](CWizard &w) -> Page {
        tov::AppendComputerPages(w, 1);
        return &w.m_newBeforeTransfer;
    });
    Shoot("port-new", [](CWizard &w) -> Page {
        tov::AppendRun(w, 1, 1);
        // As the user left it: LPT2 chosen.
        w.m_portQuery.m_nPort = 1;
        // Set by hand, since no control was clicked here. The port index above counts from zero,
        // so 1 is the second port.
        w.m_portQuery.SetButtonMask(PSWIZB_BACK | PSWIZB_NEXT);
        return &w.m_portQuery;
    });
    Shoot("take-computer-snapshot", [](CWizard &w) -> Page {
        tov::AppendRun(w, 1, 2);
        return &w.m_nfSnapshot;
    });
    Shoot("go-to-old-computer", [](CWizard &w) -> Page {
        tov::AppendRun(w, 1, 2);
        return &w.m_nfGoToOld;
    });
    Shoot("locate-moving-van", [](CWizard &w) -> Page {
        tov::AppendRun(w, 1, 2);
        return &w.m_nfVan;
    });
    Shoot("new-done", [](CWizard &w) -> Page {
        tov::AppendRun(w, 1, 0);
        return &w.m_nDone;
    });
    Shoot("new-canceled", [](CWizard &w) -> Page {
        tov::AppendRun(w, 1, 0);
        w.AddPage(&w.m_nFailed);
        return &w.m_nFailed;
    });

    // Undo.
    host.canUndo = true;
    Shoot("undo-or-migrate", [](CWizard &w) -> Page { return &w.m_undoOrMigrate; });
    Shoot("undo-progress", [](CWizard &w) -> Page {
        // Choice 0 is undo. The choice and the active page are set before the append, as AppendRun
        // does for the method.
        w.m_undoOrMigrate.m_nChoice = 0;
        w.SetActivePage(&w.m_undoOrMigrate);
        w.AppendUndoOrMigratePages();
        return &w.m_undoInProgress;
    });
    Shoot("undo-done", [](CWizard &w) -> Page {
        w.m_undoOrMigrate.m_nChoice = 0;
        w.SetActivePage(&w.m_undoOrMigrate);
        w.AppendUndoOrMigratePages();
        return &w.m_undoDone;
    });

    // Without ports the cable is not offered; from the Control Center the
    // title follows the pages.
    host.canUndo = false;
    // The old ports must go before the new ones are made. Assigning directly would construct the
    // new WizardPorts first, with the old list saved as its previous one; the old object's
    // destructor would then put the original list back in place of the new one, and the empty port
    // set would not be in force.
    ports.reset();
    ports = std::make_unique<tov::WizardPorts>("");
    host.wizardMode = false;
    Shoot("method-new-no-port", [](CWizard &w) -> Page {
        tov::AppendComputerPages(w, 1);
        return &w.m_netQuery;
    });
    Shoot("welcome-control-center", [](CWizard &w) -> Page { return &w.m_welcome; });
    return g_shots->Failures() ? 1 : 0;
}
