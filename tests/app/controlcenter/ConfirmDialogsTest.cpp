// The dialogs the engine opens at decisive moments: where a drive the new
// computer lacks goes (each choice checked against the new computer's
// snapshot, no way out but OK), a computer's properties, and the warnings
// that a van was made for another computer.
#include "app/controlcenter/CenterDialogsRes.h"
#include "app/controlcenter/ConfirmBranchNameDialog.h"
#include "app/controlcenter/MachinePropDialog.h"
#include "app/controlcenter/WrongMachineDialog.h"
#include "tests/app/controlcenter/CenterDialogsTest.h"
#include "tests/support/MessageBoxCapture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Shortens the dialog class's name for its choice and path constants in the tables below.
typedef CConfirmBranchNameDialog Confirm;

// The new computer: drives C: and D:, with a few folders and a file.
struct NewComputer {
    // The folders and the file go into the fake server before the drives are added. They give the
    // tests an existing directory on each drive and one existing file.
    NewComputer()
    {
        disk.server.AddTree("C:\\Windows");
        disk.server.AddTree("D:\\Old Drive E");
        disk.server.AddFile("D:\\Old Drive E\\notes.txt", 4);
        disk.server.AddTree("D:\\Games");
        disk.AddDrives();
    }
    tov::LiveDiskSnapshot disk;
};

// The old computer's drive E: that the new computer lacks.
struct OldDrive {
    // This tree is in the loaded state and has no server behind it. The drive is added straight to
    // the root's branches with id 3, and the type is declared before the root so that it outlives
    // it.
    OldDrive()
    {
        root.Init(&type, "Disk", 3, CTreeRoot::stateLoaded);
        drive = type.NewBranch(&root, 3, "E:\\", FALSE, "Drive E Root Directory");
        root.GetBranches().Add(drive);
    }
    snaptest::DiskType type;
    CTreeRoot root;
    CTreeBranch *drive;
};

} // namespace

// A path has to start with a drive letter, a colon and a backslash before its drive is looked up:
// "D:Old Drive E" is not qualified, while "q:\" is well formed and fails only because the computer
// has no such drive. Case and a trailing backslash make no difference, so "d:\old drive e" is
// found. A file counts as existing just as a directory does, and so does a drive's root.
TEST(ConfirmDirectory, CheckPathLooksTheDirectoryUpInTheNewSnapshot)
{
    NewComputer pc;
    struct {
        const char *path;
        int code;
    } rows[] = {
        {"", Confirm::pathNotQualified},
        {"D:", Confirm::pathNotQualified},
        {"Old Drive E", Confirm::pathNotQualified},
        {"\\\\server\\share", Confirm::pathNotQualified},
        {"D:Old Drive E", Confirm::pathNotQualified},
        {"D/\\Old", Confirm::pathNotQualified},
        {"E:\\Old Drive E", Confirm::pathNoSuchDrive},
        {"q:\\", Confirm::pathNoSuchDrive},
        {"D:\\New Folder", Confirm::pathNew},
        {"D:\\Old Drive E\\Deeper", Confirm::pathNew},
        {"d:\\old drive e", Confirm::pathExists},
        {"D:\\Old Drive E\\", Confirm::pathExists},
        {"D:\\Old Drive E\\notes.txt", Confirm::pathExists},
        {"C:\\Windows", Confirm::pathExists},
        {"C:\\", Confirm::pathExists},
    };
    // The path is added to the failure text, as the codes alone would not tell which row went
    // wrong.
    for (const auto &row : rows)
        EXPECT_EQ(Confirm::CheckPath(pc.disk.root.get(), row.path), row.code) << row.path;
    // Without a snapshot no drive exists.
    EXPECT_EQ(Confirm::CheckPath(nullptr, "D:\\x"), Confirm::pathNoSuchDrive);
}

// Each row gets its own dialog and its own message box capture, so a count of one means one box
// for that row. "D:\Games" appears under both directory choices with opposite results: it is
// refused as a new directory because it exists, and accepted as an existing one for the same
// reason.
TEST(ConfirmDirectory, OkAcceptsOnlyAChoiceThatPassesItsCheck)
{
    NewComputer pc;
    OldDrive old;
    struct Row {
        int choice;
        const char *directory; // typed into the chosen choice's edit
        const char *message;   // shown (and the dialog stays), or null: accepted
    } rows[] = {
        {Confirm::choiceNewDirectory, "D:\\From Old E", nullptr},
        {Confirm::choiceNewDirectory, "From Old E", "You must specify a fully qualified directory name."},
        {Confirm::choiceNewDirectory, "F:\\From Old E",
         "The directory that you specify must be on a drive that exists on the new computer"},
        {Confirm::choiceNewDirectory, "D:\\Games",
         "You must specify a location that does not already exist on the new computer"},
        {Confirm::choiceExistingDirectory, "D:\\Games", nullptr},
        {Confirm::choiceExistingDirectory, "D:\\Nowhere",
         "You must specify a location that already exists on the new computer"},
        {Confirm::choiceExistingDirectory, "Games", "You must specify a fully qualified directory name."},
        {Confirm::choiceExistingDirectory, "Z:\\Games",
         "The directory that you specify must be on a drive that exists on the new computer"},
        {Confirm::choiceDoNotMigrate, "not even looked at", nullptr},
    };
    // Indexed by the row's choice, so the order here has to follow the values of the choice
    // constants.
    const int radios[] = {IDC_CONFIRM_TO_NEW, IDC_CONFIRM_TO_EXISTING, IDC_CONFIRM_DO_NOT_MIGRATE};
    for (const Row &row : rows) {
        SCOPED_TRACE(row.directory);
        tov::MessageBoxCapture boxes;
        // The last two arguments are the proposed new directory and the proposed existing one; an
        // empty string proposes none.
        Confirm dlg(old.drive, pc.disk.root.get(), "D:\\Drive E", "");
        bool stayed = false;
        INT_PTR result = tov::RunDialog(dlg, [&] {
            HWND h = dlg.m_hWnd;
            tov::ClickControl(h, radios[row.choice]);
            // The choice not to migrate has no edit of its own, so its text lands in the new
            // directory's edit, where OK must ignore it.
            int edit = row.choice == Confirm::choiceExistingDirectory ? IDC_CONFIRM_EXISTING_DIRECTORY
                                                                     : IDC_CONFIRM_NEW_DIRECTORY;
            ::SetDlgItemTextA(h, edit, row.directory);
            tov::ClickButton(h, IDOK);
            // Has to be read inside the steps, because RunDialog ends a dialog that is still open
            // as soon as they return.
            stayed = dlg.ContinueModal() != FALSE;
        });
        if (row.message) {
            EXPECT_TRUE(stayed);
            EXPECT_EQ(result, tov::kLeftOpen);
            // An assertion rather than an expectation, so that the text of the last box is not
            // asked for when none was shown.
            ASSERT_EQ(boxes.Count(), 1u);
            EXPECT_EQ(boxes.LastText(), row.message);
        } else {
            EXPECT_EQ(result, IDOK);
            EXPECT_EQ(boxes.Count(), 0u);
            EXPECT_EQ(dlg.m_nChoice, row.choice);
        }
    }
}

// Runs once without and once with a proposed existing directory. The proposal decides which radio
// button is chosen at the start, and after that each click must enable only the edit and restore
// button of its own choice.
TEST(ConfirmDirectory, TheChoiceEnablesItsDirectoryAndRestoreBringsTheProposalBack)
{
    NewComputer pc;
    OldDrive old;
    for (bool existingProposed : {false, true}) {
        Confirm dlg(old.drive, pc.disk.root.get(), "D:\\Drive E", existingProposed ? "D:\\Old Drive E" : "");
        EXPECT_EQ(dlg.m_nChoice, existingProposed ? Confirm::choiceExistingDirectory : Confirm::choiceNewDirectory);
        struct Enabled {
            bool newEdit, newRestore, existingEdit, existingRestore;
            // Comparing the two vectors below needs an equality for their elements.
            bool operator==(const Enabled &o) const
            {
                return newEdit == o.newEdit && newRestore == o.newRestore && existingEdit == o.existingEdit &&
                       existingRestore == o.existingRestore;
            }
        };
        std::vector<Enabled> seen;
        std::string drive, restoredNew, restoredExisting;
        INT_PTR result = tov::RunDialog(dlg, [&] {
            HWND h = dlg.m_hWnd;
            // Takes one record of the four controls; it is called once at the start and once after
            // each of the three radio clicks, which gives the four expected rows.
            auto look = [&] {
                seen.push_back({tov::ControlEnabled(h, IDC_CONFIRM_NEW_DIRECTORY),
                                tov::ControlEnabled(h, IDC_CONFIRM_RESTORE_NEW),
                                tov::ControlEnabled(h, IDC_CONFIRM_EXISTING_DIRECTORY),
                                tov::ControlEnabled(h, IDC_CONFIRM_RESTORE_EXISTING)});
            };
            drive = tov::ControlText(h, IDC_CONFIRM_DRIVE);
            look();
            tov::ClickControl(h, IDC_CONFIRM_TO_NEW);
            look();
            // The edit must differ from the proposal first, or the restore button would have
            // nothing to bring back.
            tov::TypeInto(h, IDC_CONFIRM_NEW_DIRECTORY, " typed over");
            tov::ClickControl(h, IDC_CONFIRM_RESTORE_NEW);
            restoredNew = tov::ControlText(h, IDC_CONFIRM_NEW_DIRECTORY);
            // The existing directory's controls can be enabled only after this click, so the text
            // and the restore come after it.
            tov::ClickControl(h, IDC_CONFIRM_TO_EXISTING);
            look();
            ::SetDlgItemTextA(h, IDC_CONFIRM_EXISTING_DIRECTORY, "D:\\Games");
            tov::ClickControl(h, IDC_CONFIRM_RESTORE_EXISTING);
            restoredExisting = tov::ControlText(h, IDC_CONFIRM_EXISTING_DIRECTORY);
            tov::ClickControl(h, IDC_CONFIRM_DO_NOT_MIGRATE);
            look();
            // OK ends the dialog here even in the pass where the existing directory is empty,
            // since the last choice needs no directory.
            tov::ClickButton(h, IDOK);
        });
        EXPECT_EQ(result, IDOK);
        EXPECT_EQ(drive, "E:\\");
        // True when the new directory is the starting choice. Without an existing proposal the
        // first row is {true, true, false, false}; with one it is {false, false, true, true}. The
        // other three rows do not depend on it.
        bool n = !existingProposed;
        EXPECT_EQ(seen, (std::vector<Enabled>{{n, n, !n, !n},
                                               {true, true, false, false},
                                               {false, false, true, true},
                                               {false, false, false, false}}));
        EXPECT_EQ(restoredNew, "D:\\Drive E");
        EXPECT_EQ(restoredExisting, existingProposed ? "D:\\Old Drive E" : "");
        EXPECT_EQ(dlg.m_nChoice, Confirm::choiceDoNotMigrate);
    }
}

// Tries the Esc key, the cancel command, a close message and the system menu's close command in
// turn. The directory is set to "nonsense" first, so if one of them were treated as OK, the check
// would show a message box and the count at the end would not be zero.
TEST(ConfirmDirectory, NeitherEscNorTheCloseBoxEndIt)
{
    NewComputer pc;
    OldDrive old;
    tov::MessageBoxCapture boxes;
    Confirm dlg(old.drive, pc.disk.root.get(), "D:\\Drive E", "");
    bool open = false, closeGrey = false;
    INT_PTR result = tov::RunDialog(dlg, [&] {
        HWND h = dlg.m_hWnd;
        ::SetDlgItemTextA(h, IDC_CONFIRM_NEW_DIRECTORY, "nonsense");
        ::SendMessageA(h, WM_KEYDOWN, VK_ESCAPE, 0);
        tov::ClickButton(h, IDCANCEL);
        ::SendMessageA(h, WM_CLOSE, 0, 0);
        ::SendMessageA(h, WM_SYSCOMMAND, SC_CLOSE, 0);
        // Handles messages the attempts may have posted, so that a delayed close is seen before
        // the state is read.
        tov::PumpPending();
        open = dlg.ContinueModal() != FALSE;
        MENUITEMINFOA info = {};
        // The size has to be set before the call, and the mask asks for the state alone. The item
        // is found by its command, not its position.
        info.cbSize = sizeof info;
        info.fMask = MIIM_STATE;
        ::GetMenuItemInfoA(::GetSystemMenu(h, FALSE), SC_CLOSE, FALSE, &info);
        closeGrey = (info.fState & MFS_GRAYED) != 0;
    });
    EXPECT_TRUE(open);
    EXPECT_TRUE(closeGrey);
    // The dialog was still running when the steps ended, so RunDialog closed it with its own code.
    EXPECT_EQ(result, tov::kLeftOpen);
    EXPECT_EQ(boxes.Count(), 0u);
}

// Both strings go in as proposals and come back as results: the new directory returns the text
// typed over it, while the existing one stays empty.
TEST(ConfirmDirectory, TheEntryPointGivesTheCheckedChoiceAndTheDirectories)
{
    NewComputer pc;
    OldDrive old;
    CString newDir = "D:\\Drive E", existing = "";
    // Queued before the call below, which does not return until the dialog ends.
    tov::WhenDialogUp("Confirm Directory", [](HWND h) {
        ::SetDlgItemTextA(h, IDC_CONFIRM_NEW_DIRECTORY, "D:\\From E");
        tov::ClickButton(h, IDOK);
    });
    EXPECT_EQ(RunConfirmBranchNameDialog(old.drive, pc.disk.root.get(), newDir, existing),
              Confirm::choiceNewDirectory);
    EXPECT_STREQ(newDir, "D:\\From E");
    EXPECT_STREQ(existing, "");
}

// The network name holds an ampersand, which a static control can take as a shortcut mark, and the
// user name holds a format insert; both must appear unchanged.
TEST(ComputerProperties, ShowsTheIdentityAndGivesBackTheFriendlyName)
{
    CMachine machine;
    machine.SetName("Study");
    machine.m_strComputerName = "STUDY&PC";
    machine.m_strUserName = "%1 Ann";
    // The last eight bytes are printed as two and then six, so 01 23 gives "0123" and the rest
    // "456789ABCDEF". With 32 digits, four hyphens and two braces the text has 38 characters.
    machine.m_identity = {0x0123abcd, 0x4567, 0x89ef, {0x01, 0x23, 0x45, 0x67, 0x89, 0xab, 0xcd, 0xef}};
    // The friendly name is edited in both passes, but only OK may carry it back; after Cancel the
    // caller's string is still "Study".
    for (bool ok : {true, false}) {
        CString name = "Study";
        std::string friendly, network, id, user;
        tov::WhenDialogUp("Computer Properties", [&](HWND h) {
            friendly = tov::ControlText(h, IDC_COMPUTER_FRIENDLY_NAME);
            network = tov::ControlText(h, IDC_COMPUTER_NETWORK_NAME);
            id = tov::ControlText(h, IDC_COMPUTER_ID);
            user = tov::ControlText(h, IDC_COMPUTER_USER_NAME);
            ::SetDlgItemTextA(h, IDC_COMPUTER_FRIENDLY_NAME, "Old Study PC");
            tov::ClickButton(h, ok ? IDOK : IDCANCEL);
        });
        EXPECT_EQ(RunMachinePropDialog(&machine, name), ok ? TRUE : FALSE);
        EXPECT_STREQ(name, ok ? "Old Study PC" : "Study");
        EXPECT_EQ(friendly, "Study");
        EXPECT_EQ(network, "STUDY&PC");
        EXPECT_EQ(id, "{0123ABCD-4567-89EF-0123-456789ABCDEF}");
        EXPECT_EQ(id.size(), 38u);
        EXPECT_EQ(user, "%1 Ann");
    }
}

// The names contain "%1" and "%2!s!", which are insert sequences in Windows message formats. They
// must reach the dialog's lines as plain text, not be expanded a second time.
TEST(WrongComputer, BothWarningsNameTheVansComputerAndUserAsTheyAre)
{
    CMachine van;
    van.m_strComputerName = "OLD-PC %2!s!";
    van.m_strUserName = "ann %1";
    struct Row {
        UINT id;
        const char *caption;
        // The button to click, or 0 to send the command of the dialog's default button.
        int press;
        int answer;
        // Null in rows that check only the buttons and the answer.
        const char *nameLine, *userLine;
    } rows[] = {
        {IDD_UNLOAD_WRONG_MACHINE, "Tovanel Unload Error", IDCANCEL, IDCANCEL,
         "2) The network name is the same as when you created the snapshot (OLD-PC %2!s!).",
         "3) You are logged in under the same user name as when you created the snapshot (ann %1)."},
        {IDD_UNDO_WRONG_MACHINE, "Tovanel Undo Error", IDCANCEL, IDCANCEL,
         "2) The network name is the same as at the time of the migration (OLD-PC %2!s!).",
         "3) You are logged in under the same user name as at the time of the migration (ann %1)."},
        {IDD_UNDO_WRONG_MACHINE, "Tovanel Undo Error", IDC_WRONG_CONTINUE, IDC_WRONG_CONTINUE, nullptr, nullptr},
        // Enter takes the default button, which is Cancel.
        {IDD_UNDO_WRONG_MACHINE, "Tovanel Undo Error", 0, IDCANCEL, nullptr, nullptr},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.caption);
        std::string nameLine, userLine;
        bool continueShown = false;
        // The lines and the button are read before the press, because the window is gone once the
        // dialog ends.
        tov::WhenDialogUp(row.caption, [&](HWND h) {
            nameLine = tov::ControlText(h, IDC_WRONG_NAME_LINE);
            userLine = tov::ControlText(h, IDC_WRONG_USER_LINE);
            continueShown = ::GetDlgItem(h, IDC_WRONG_CONTINUE) != nullptr;
            if (row.press)
                tov::ClickButton(h, row.press);
            else
                ::SendMessageA(h, WM_COMMAND, LOWORD(::SendMessageA(h, DM_GETDEFID, 0, 0)), 0);
        });
        EXPECT_EQ(RunWrongMachineDialog(row.id, &van), row.answer);
        // Only the undo warning offers a way to go on; the unload warning must not have that
        // button at all.
        EXPECT_EQ(continueShown, row.id == IDD_UNDO_WRONG_MACHINE);
        if (row.nameLine) {
            EXPECT_EQ(nameLine, row.nameLine);
            EXPECT_EQ(userLine, row.userLine);
        }
    }
}
