// Prepare for Move, the task properties and a moving journal's properties
// over tasks of two computers' loaded snapshots: the computers offered and
// chosen, the migration modifications, the task's kind, computers and rule
// sets, the journal's locations and sizes (counted once it is built, or by
// Complete), and the list box that scrolls to its widest line. Last, the
// road of the Control Center's Prepare for Move: a rule set edited in the
// editor, the computers chosen, the journal built under it and its
// properties showing what it moves.
#include "app/controlcenter/ChangeListPropDialog.h"
#include "app/controlcenter/HScrollListBox.h"
#include "app/controlcenter/JournalDialogsRes.h"
#include "app/controlcenter/PrepareMoveDialog.h"
#include "app/controlcenter/RuleEditorRes.h"
#include "app/controlcenter/RuleSetDialog.h"
#include "app/controlcenter/SizePagesRes.h"
#include "app/controlcenter/TaskPropDialog.h"
#include "engine/rules/RuleFiles.h"
#include "engine/tasks/services/LocaleNumberFormat.h"
#include "tests/app/controlcenter/RuleEditorDriver.h"
#include "tests/engine/tasks/TaskFixtures.h"
#include "tests/support/MessageBoxCapture.h"

using namespace ruleeditor;
using namespace tasktest;

namespace {

// The tests share two small computers whose files have known sizes, so each expected count can be
// added up by hand. A dialog runs modally while a callback reads and presses its controls; the
// results kept in the dialog object are checked after it closes. A callback for a second window is
// registered before the press that opens that window. Journals start unbuilt, and pressing
// Complete builds them, so rule sets have to be in place before that.
const DWORD kDisk = TREETYPE_DISK;

// Three directories (Docs, Docs\Sub, Pics) and four files of 5 + 6 + 7 + 2000 = 2018 bytes. The
// counts expected below rest on these numbers, so a file added here changes them all.
ComputerBuilder OldPc()
{
    ComputerBuilder b("Study", "alice", 1);
    b.Root(Disk(), "Disk")
        .Top(1, "C:\\", "Drive C Root Directory", "<Root Directory>")
        .Items({"C:\\Docs\\a.txt=5", "C:\\Docs\\b.doc=6", "C:\\Docs\\Sub\\c.doc=7", "C:\\Pics\\p.jpg=2000"});
    return b;
}

// Docs exists here too, but empty, and Pics is absent. A journal from the old computer thus meets
// both a directory that is already there and one that is not.
ComputerBuilder NewPc()
{
    ComputerBuilder b("Lounge", "alice", 2);
    b.Root(Disk(), "Disk").Top(1, "C:\\", "Drive C Root Directory", "<Root Directory>").Items({"C:\\Docs\\"});
    return b;
}

// Formats the expected size through the locale's number format, so the tests hold whatever digit
// grouping the user's settings give 2018.
std::string Number(LONGLONG n)
{
    char text[64] = "";
    CLocaleNumberFormat().FormatInt64(n, text, sizeof text);
    return text;
}

// Gives each test its own rules folder with a MigMod.ini of one menu holding one line, Alpha. The
// file has to be there before a CPrepareMoveDialog is constructed, since its constructor already
// reads the modifications.
class JournalDialogsTest : public ::testing::Test {
protected:
    tov::TempDir m_dir;

    void SetUp() override
    {
        Disk().LoadTitles();
        Reg().LoadTitles();
        ASSERT_TRUE(tov::WriteFileBytes(m_dir / "MigMod.ini",
                                        "[Advanced Menu List]\r\nMenu1=System\r\n\r\n"
                                        "[System Menu]\r\nText=System Settings\r\nLine1=A\r\n\r\n"
                                        "[A]\r\nText=Alpha\r\nOn RuleSet=AOn\r\n"));
        SetRulesFolder(m_dir.Path().c_str());
    }
    // Runs before m_dir is destroyed, so the rules folder setting does not outlive the temporary
    // directory it names.
    void TearDown() override { SetRulesFolder(nullptr); }

    // The three numbers, the state text and whether Complete is there.
    static std::string Sizes(HWND h)
    {
        // Joins everything into one string, so a single comparison covers the numbers, the state
        // and the button, as in "0 0 0 | The moving journal is complete". The suffix " [Complete]"
        // appears only while the button is visible.
        return Text(h, IDC_SIZE_TREES) + " " + Text(h, IDC_SIZE_LEAVES) + " " + Text(h, IDC_SIZE_BYTES) + " | " +
               Text(h, IDC_SIZE_STATE) + (Visible(h, IDC_SIZE_COMPLETE) ? " [Complete]" : "");
    }
};

} // namespace

TEST_F(JournalDialogsTest, PrepareForMoveOffersTheComputersWithASnapshot)
{
    std::unique_ptr<CMachine> oldPc = OldPc().Build(), newPc = NewPc().Build();
    CMachine bare; // no snapshot at all
    bare.SetName("Attic");
    // The computer without a snapshot stands between the other two, so the lists must skip it and
    // not merely cut off the end.
    std::vector<CMachine *> machines{oldPc.get(), &bare, newPc.get()};
    ASSERT_EQ(bare.GetSnapshotState(), CTreeRoot::stateNoSnapshot);

    tov::MessageBoxCapture boxes;
    CPrepareMoveDialog dlg(machines);
    ASSERT_EQ(dlg.m_migMods.GetCount(), 1) << "read from MigMod.ini when made";
    bool sawSheet = false;
    EXPECT_EQ(RunModal(dlg, [&](HWND h) {
                  EXPECT_EQ(tov::WindowText(h), "Prepare for Move");
                  EXPECT_EQ(ComboEntries(h, IDC_PREPARE_OLD), (std::vector<std::string>{"Study", "Lounge"}));
                  EXPECT_EQ(ComboEntries(h, IDC_PREPARE_NEW), (std::vector<std::string>{"Study", "Lounge"}));
                  // The dialog opens with the first computer offered as the old one and the second
                  // as the new one.
                  EXPECT_EQ(Text(h, IDC_PREPARE_OLD), "Study");
                  EXPECT_EQ(Text(h, IDC_PREPARE_NEW), "Lounge");
                  EXPECT_TRUE(::IsDlgButtonChecked(h, IDC_PREPARE_CURRENT));

                  // The Modifications button follows the choice.
                  EXPECT_FALSE(Enabled(h, IDC_PREPARE_MODIFICATIONS));
                  ::CheckRadioButton(h, IDC_PREPARE_CURRENT, IDC_PREPARE_APPLY, IDC_PREPARE_APPLY);
                  // CheckRadioButton only moves the check mark and sends the dialog no click
                  // notification. The click that follows is what lets the dialog update its
                  // button.
                  tov::ClickButton(h, IDC_PREPARE_APPLY);
                  EXPECT_TRUE(Enabled(h, IDC_PREPARE_MODIFICATIONS));
                  ::CheckRadioButton(h, IDC_PREPARE_CURRENT, IDC_PREPARE_APPLY, IDC_PREPARE_CURRENT);
                  tov::ClickButton(h, IDC_PREPARE_CURRENT);
                  EXPECT_FALSE(Enabled(h, IDC_PREPARE_MODIFICATIONS));
                  ::CheckRadioButton(h, IDC_PREPARE_CURRENT, IDC_PREPARE_APPLY, IDC_PREPARE_APPLY);
                  tov::ClickButton(h, IDC_PREPARE_APPLY);

                  // The modifications' sheet keeps what the user checks.
                  OnWindow("Migration Modifications", [&](HWND hSheet) {
                      // Checked at the end of the test, because the expectations in this callback
                      // would prove nothing if the sheet never came up.
                      sawSheet = true;
                      auto *pSheet = static_cast<CPropertySheet *>(CWnd::FromHandlePermanent(hSheet));
                      ASSERT_TRUE(pSheet);
                      // The check list lies on the active page, whose window may not exist yet
                      // when the sheet's does.
                      ASSERT_TRUE(tov::PumpUntil([&] { return pSheet->GetActivePage() && pSheet->GetActivePage()->m_hWnd; }));
                      // Entry 0 is the Alpha line from MigMod.ini, the same line whose m_checked
                      // is read after the dialog closes.
                      tov::ClickCheckListBox(::GetDlgItem(pSheet->GetActivePage()->m_hWnd, 1129), 0);
                      pSheet->PressButton(PSBTN_OK);
                  });
                  Press(h, IDC_PREPARE_MODIFICATIONS);

                  // The same computer twice is refused.
                  Choose(h, IDC_PREPARE_NEW, "Study");
                  tov::ClickButton(h, IDOK);
                  EXPECT_TRUE(StillOpen(h));
                  EXPECT_EQ(boxes.LastText(), "The Old and New computers must be different from each other");
                  // New is already Study, so choosing Lounge as Old makes the pair differ again,
                  // now the reverse of the one the dialog opened with.
                  Choose(h, IDC_PREPARE_OLD, "Lounge");
                  tov::ClickButton(h, IDOK);
              }),
              IDOK);
    EXPECT_TRUE(sawSheet);
    EXPECT_EQ(boxes.Count(), 1u);
    // The pointers are crossed on purpose: Lounge, built as newPc, was chosen as the old computer.
    EXPECT_EQ(dlg.m_pOldMachine, newPc.get());
    EXPECT_EQ(dlg.m_pNewMachine, oldPc.get());
    EXPECT_EQ(dlg.m_nChoice, CPrepareMoveDialog::choiceModifications);
    EXPECT_EQ(dlg.m_migMods.GetAt(0)->GetLine(0).m_checked, 1);
}

TEST_F(JournalDialogsTest, TaskPropertiesShowKindComputersAndRuleSets)
{
    EXPECT_STREQ(CTaskPropDialog::FormatRuleSetPath("Base"), "Base");
    EXPECT_STREQ(CTaskPropDialog::FormatRuleSetPath("C:\\Rules\\Base.qdr"), "Base.qdr (C:\\Rules\\Base.qdr)");
    EXPECT_STREQ(CTaskPropDialog::FormatRuleSetPath("\\x%1"), "x%1 (\\x%1)") << "paths are inserts";
    EXPECT_STREQ(CTaskPropDialog::FormatRuleSetPath(""), "");
    struct Kind {
        DWORD tag;
        const char *text;
    } kinds[] = {{TASK_TAG_FILL, "Fill Moving Van"},
                 {TASK_TAG_UNLOAD, "Unload Moving Van"},
                 {TASK_TAG_UNDO, "Undo Migration"},
                 {0x4C737400, ""},
                 {0, ""}};
    // A tag that is none of the three kinds gives an empty text, as the last two rows show.
    for (const Kind &k : kinds)
        EXPECT_STREQ(CTaskPropDialog::TaskKindText(k.tag), k.text) << k.tag;

    Migration m(OldPc().Build(), NewPc().Build());
    CRuleSetRef &ref = m.Task().GetRuleSetRef();
    ref.SetBase("C:\\Program Files\\Tovanel\\Rules\\Base.qdr");
    // The 120 letters make this line wider than the list box, which the comparison with the client
    // width further down depends on.
    const std::string longAddOn = "C:\\Program Files\\Tovanel\\Rules\\" + std::string(120, 'x') + ".qdr";
    ref.GetAddOns() = {"Desktop-AddOn", longAddOn.c_str()};
    m.BranchRules(kDisk, "<All>").AddIgnoreLeafRule("*.tmp", "Ignore Temporary Files");

    CTaskPropDialog dlg(&m.Task());
    RunModal(dlg, [&](HWND h) {
        EXPECT_EQ(tov::WindowText(h), "Task Properties");
        EXPECT_EQ(Text(h, IDC_TASK_KIND), "Fill Moving Van");
        EXPECT_EQ(Text(h, IDC_TASK_OLD), "Study");
        EXPECT_EQ(Text(h, IDC_TASK_NEW), "Lounge");
        EXPECT_EQ(Text(h, IDC_TASK_BASE), "Base.qdr (C:\\Program Files\\Tovanel\\Rules\\Base.qdr)");
        // An add-on given by a bare name is shown as it stands; one given by a path shows its file
        // name first and the full path in brackets.
        EXPECT_EQ(ListEntries(h, IDC_TASK_ADDONS),
                  (std::vector<std::string>{"Desktop-AddOn", std::string(120, 'x') + ".qdr (" + longAddOn + ")"}));
        // The list scrolls as far as its widest line and one character more.
        LRESULT extent = ::SendDlgItemMessageA(h, IDC_TASK_ADDONS, LB_GETHORIZONTALEXTENT, 0, 0);
        // The average character width is measured in the list's own font, since another font would
        // give another margin.
        EXPECT_EQ(extent, dlg.m_addOns.GetWidest() + [&] {
            HDC dc = ::GetDC(dlg.m_addOns.m_hWnd);
            HGDIOBJ old = ::SelectObject(dc, reinterpret_cast<HGDIOBJ>(dlg.m_addOns.SendMessage(WM_GETFONT)));
            TEXTMETRICA tm = {};
            ::GetTextMetricsA(dc, &tm);
            ::SelectObject(dc, old);
            ::ReleaseDC(dlg.m_addOns.m_hWnd, dc);
            return tm.tmAveCharWidth;
        }());
        CRect client;
        dlg.m_addOns.GetClientRect(&client);
        EXPECT_GT(dlg.m_addOns.GetWidest(), client.Width());

        // The rules are shown read-only.
        OnWindow("Rule Set - Base", [&](HWND hRules) {
            EXPECT_FALSE(Enabled(hRules, IDC_RULESET_LOAD));
            EXPECT_EQ(Text(hRules, ID_RULESET_EDIT), "&View...");
            EXPECT_EQ(ListEntries(hRules, IDC_RULESET_RULES), std::vector<std::string>{"Ignore Temporary Files"});
            tov::ClickButton(hRules, IDOK);
        });
        Press(h, IDC_TASK_VIEW_RULES);
        tov::ClickButton(h, IDOK);
    });
    // Showing the task and its rules leaves the add-ons in the task's rule set as they were.
    EXPECT_EQ(ref.GetAddOns().size(), 2u);
}

TEST_F(JournalDialogsTest, AJournalsPropertiesCountOnceItIsBuilt)
{
    Migration m(OldPc().Build(), NewPc().Build());
    CChangeList *journal = m.Journal(kDisk, 1, 1);
    ASSERT_FALSE(journal->IsBuilt());

    // Stopping the build leaves the journal unknown.
    {
        // Lives only in this block, so the build started by the second dialog below can run to its
        // end.
        StoppingProgress stop(0);
        CChangeListPropDialog dlg(journal);
        RunModal(dlg, [&](HWND h) {
            EXPECT_EQ(Sizes(h), "Unknown Unknown Unknown | The moving journal is incomplete [Complete]");
            Press(h, IDC_SIZE_COMPLETE);
            // After a stopped build the numbers stay unknown and the button stays, so the user can
            // try again.
            EXPECT_EQ(Sizes(h), "Unknown Unknown Unknown | The moving journal is incomplete [Complete]");
        });
        EXPECT_FALSE(journal->IsBuilt());
    }

    CChangeListPropDialog dlg(journal);
    // The locations are filled in by the constructor, before the dialog has a window.
    EXPECT_STREQ(dlg.m_strOldLocation, "C:\\");
    EXPECT_STREQ(dlg.m_strNewLocation, "C:\\");
    RunModal(dlg, [&](HWND h) {
        EXPECT_EQ(tov::WindowText(h), std::string(journal->GetName()) + " Moving Journal Properties");
        EXPECT_EQ(Text(h, IDC_SIZE_TREES_LABEL), "Number of Directories:");
        EXPECT_EQ(Text(h, IDC_SIZE_LEAVES_LABEL), "Number of Files:");
        EXPECT_EQ(Text(h, IDC_SIZE_BYTES_LABEL), "Size of all Files:");
        EXPECT_EQ(Text(h, IDC_JOURNAL_OLD_LOCATION), "C:\\");
        EXPECT_EQ(Text(h, IDC_JOURNAL_NEW_LOCATION), "C:\\");
        EXPECT_EQ(Sizes(h), "Unknown Unknown Unknown | The moving journal is incomplete [Complete]");
        Press(h, IDC_SIZE_COMPLETE);
        // Every subtree counts, the anchor Docs too; the size is what the leaves copy.
        EXPECT_EQ(Sizes(h), "3 4 " + Number(2018) + " | The moving journal is complete");
        tov::ClickButton(h, IDOK);
    });
    EXPECT_TRUE(journal->IsBuilt());
    // Docs, which the new computer already has, is marked 0, while Pics, which it lacks, and the
    // files are marked 3.
    EXPECT_EQ(Built(journal), ">Docs/:0{a.txt:3 b.doc:3 Sub/:3{c.doc:3}} | >Pics/:3{p.jpg:3}");

    // Built now: a new page counts at once.
    CChangeListPropDialog again(journal);
    RunModal(again, [&](HWND h) { EXPECT_EQ(Sizes(h), "3 4 " + Number(2018) + " | The moving journal is complete"); });
    // The getters give the plain numbers behind the formatted texts.
    EXPECT_EQ(again.GetTreeCount(), 3);
    EXPECT_EQ(again.GetLeafCount(), 4);
    EXPECT_EQ(again.GetSize(), 2018u);
}

// Here the page is given the disk's whole item root instead of one journal, so its sizes are sums
// and it counts as complete only when no journal is left unbuilt.
TEST_F(JournalDialogsTest, ATaskItemRootsSizesCoverEveryJournal)
{
    Migration m(OldPc().Build(), NewPc().Build());
    // Without journals: zeros, complete.
    CJournalSizeBase empty(IDD_CHANGE_LIST_PROPERTIES, m.Root(kDisk));
    RunModal(empty, [&](HWND h) {
        EXPECT_EQ(tov::WindowText(h), "Disk Moving Journal Properties");
        EXPECT_EQ(Sizes(h), "0 0 0 | The moving journal is complete");
    });

    m.Journal(kDisk, 1, 1);
    m.Journal(kDisk, 1, 1);
    CJournalSizeBase both(IDD_CHANGE_LIST_PROPERTIES, m.Root(kDisk));
    RunModal(both, [&](HWND h) {
        EXPECT_EQ(Sizes(h), "Unknown Unknown Unknown | The moving journal is incomplete [Complete]");
        // One press builds both journals, as the count of unbuilt ones then shows.
        Press(h, IDC_SIZE_COMPLETE);
    });
    EXPECT_EQ(m.Root(kDisk)->CountUnbuiltJournals(), 0);
    // The second journal of the same pair copies nothing the first copies.
    EXPECT_EQ(both.GetLeafCount(), 4);
    // Counting the same files in both journals would give 8 files and 4036 bytes instead.
    EXPECT_EQ(both.GetSize(), 2018u);
}

TEST_F(JournalDialogsTest, PrepareForMoveWithAnEditedRuleSetThenTheJournalsSizes)
{
    // The project's rule set, edited: text files stay behind.
    CRuleSetRef current;
    current.SetBase((m_dir / "Default.qdr").c_str());
    current.SetRuleSet(new CGlobalRuleSet);
    // Registered before Edit, which shows the editor and returns only after it closes. The window
    // title takes "Default" from the path set as the base.
    LeaveTextFilesIn("Rule Set - Default");
    ASSERT_TRUE(CRuleSetDialog::Edit(current, TRUE));

    // The computers chosen.
    std::unique_ptr<CMachine> oldPc = OldPc().Build(), newPc = NewPc().Build();
    CPrepareMoveDialog prepare(std::vector<CMachine *>{oldPc.get(), newPc.get()});
    // Nothing is chosen before OK, so the defaults are what counts: first computer old, second
    // new, current rule set.
    ASSERT_EQ(RunModal(prepare, [&](HWND h) { tov::ClickButton(h, IDOK); }), IDOK);
    ASSERT_EQ(prepare.m_pOldMachine, oldPc.get());
    ASSERT_EQ(prepare.m_pNewMachine, newPc.get());
    ASSERT_EQ(prepare.m_nChoice, CPrepareMoveDialog::choiceCurrentRuleSet);

    // The fill task under the current rule set, and its journal's properties.
    Migration m(std::move(oldPc), std::move(newPc));
    // Assigned before Complete is pressed, because the rules act when the journal is built.
    m.Task().GetRuleSetRef().Assign(current);
    CChangeListPropDialog dlg(m.Journal(kDisk, 1, 1));
    RunModal(dlg, [&](HWND h) {
        Press(h, IDC_SIZE_COMPLETE);
        // Leaving out a.txt takes away one file and 5 bytes, so 6 + 7 + 2000 = 2013 remain. The
        // three directories still count, as each has another file.
        EXPECT_EQ(Sizes(h), "3 3 " + Number(2013) + " | The moving journal is complete");
    });
}

// Adding a string widens the measure only after ResetExtent, and the scroll range changes only
// when UpdateExtent applies that measure.
TEST(HScrollListBox, MeasuresOnlyBetweenResetAndUpdate)
{
    CDialog dlg;
    ASSERT_TRUE(dlg.Create(IDD_TASK_PROPERTIES));
    CHScrollListBox list;
    ASSERT_TRUE(list.SubclassDlgItem(IDC_TASK_ADDONS, &dlg));
    // Not measuring: adding changes no extent, and neither does an update.
    list.AddString(std::string(300, 'w').c_str());
    list.UpdateExtent();
    EXPECT_EQ(list.SendMessage(LB_GETHORIZONTALEXTENT), 0);

    list.ResetExtent();
    list.AddString("short");
    list.AddString("a much longer line than the other");
    list.AddString("mid length");
    const int widest = list.GetWidest();
    list.UpdateExtent();
    // The 300-letter line and the three measured ones. Resetting clears the measure, not the list.
    EXPECT_EQ(list.GetCount(), 4) << "the contents stay";
    LRESULT extent = list.SendMessage(LB_GETHORIZONTALEXTENT);
    // The extent is the widest line plus a small margin. The bounds leave room for different
    // fonts, yet would catch the unmeasured 300-letter line being counted.
    EXPECT_GT(extent, widest);
    EXPECT_LT(extent, widest + 20);

    // A new measure starts from nothing.
    list.ResetExtent();
    list.AddString("x");
    EXPECT_LT(list.GetWidest(), widest);
    list.UpdateExtent();
    // The extent can shrink as well, although the longer lines are still in the list.
    EXPECT_LT(list.SendMessage(LB_GETHORIZONTALEXTENT), extent);
    // Destroys the window while list is still alive, because the subclassed control sends its last
    // messages through that object.
    dlg.DestroyWindow();
}
