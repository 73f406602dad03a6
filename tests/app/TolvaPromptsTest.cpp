// The program's answers to the tasks' questions: the wrong-computer
// warnings end in going on only by Continue, and the journal list file's
// prompt is the journal template's.
#include "app/TolvaApp.h"
#include "app/TolvaPrompts.h"
#include "app/controlcenter/BxDocTemplate.h"
#include "app/controlcenter/CenterDialogsRes.h"
#include "common/SystemCalls.h"
#include "engine/snapshot/Machine.h"
#include "tests/support/GuiDriver.h"
#include "tests/support/SystemCallOverride.h"
#include "tests/support/TestSupport.h"
#include "tests/support/TolvaTestApp.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string g_filter;
BOOL WINAPI RecordOpen(LPOPENFILENAMEA ofn)
{
    g_filter = ofn->lpstrFilter ? ofn->lpstrFilter : "";
    lstrcpynA(ofn->lpstrFile, "C:\\Fill.qdj", static_cast<int>(ofn->nMaxFile));
    return TRUE;
}

// Clicks the button of the dialog of that id once it is up.
void ClickWhenUp(const char *caption, int id)
{
    tov::PostAction([caption, id] {
        HWND h = nullptr;
        tov::PumpUntil([&] { return (h = tov::FindThreadWindow(caption, false)) != nullptr; }, 5000);
        ASSERT_TRUE(h) << caption;
        tov::ClickButton(h, id);
    });
}

} // namespace

TEST(TolvaPrompts, AnswerWithTheControlCentersDialogs)
{
    tov::TempDir dir;
    tov::TolvaTestApp app(dir.Path());
    app.Start(tov::UniqueName("TovMaker"));
    CTolvaPrompts prompts(app);
    CMachine vanPc;
    vanPc.SetName("OLD-PC");

    ClickWhenUp("Tovanel Undo Error", IDC_WRONG_CONTINUE);
    EXPECT_TRUE(prompts.ContinueOnWrongComputer(IDD_UNDO_WRONG_MACHINE, &vanPc));
    ClickWhenUp("Tovanel Undo Error", IDCANCEL);
    EXPECT_FALSE(prompts.ContinueOnWrongComputer(IDD_UNDO_WRONG_MACHINE, &vanPc));
    ClickWhenUp("Tovanel Unload Error", IDCANCEL);
    EXPECT_FALSE(prompts.ContinueOnWrongComputer(IDD_UNLOAD_WRONG_MACHINE, &vanPc));

    EXPECT_FALSE(prompts.IsWizardRunning());

    CLstDocTemplate journals;
    journals.LoadTemplate();
    app.m_pJournalTemplate = &journals;
    tov::SystemCallOverride open(&CSystemCalls::GetOpenFileNameA, &RecordOpen);
    CString path;
    EXPECT_TRUE(prompts.PromptFileName(CProjectPrompts::fileJournal, TRUE, path));
    EXPECT_STREQ("C:\\Fill.qdj", path);
    EXPECT_EQ("Moving Journals (*.qdj)", g_filter);
    app.m_pJournalTemplate = nullptr;
}
