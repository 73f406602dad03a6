// The transfer-method dialogs under Xvfb: the ports the program found decide
// the parallel choice, OK follows the chosen medium's name, the network list
// and the document prompts feed the names, and what the caller reads after OK.
#include "app/controlcenter/AddComputerDialog.h"
#include "app/controlcenter/CenterDialogsRes.h"
#include "app/controlcenter/FillVanDialog.h"
#include "channels/parallel/ParallelPortList.h"
#include "tests/app/controlcenter/CenterDialogsTest.h"
#include "tests/support/PortStandIn.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The ports of the stand-in port library ("13": LPT1 and LPT3).
struct Ports {
    explicit Ports(const char *lptDigits) { standIn.SetText("Ports", lptDigits); }
    tov::PortStandIn standIn;
    CParallelPortList list;
};

// Replaces the two prompts for the life of the object and records their calls.
struct Prompts {
    // Both lambdas capture this object, so it must stay where it is and live at least as long as
    // any dialog that may browse.
    Prompts()
    {
        prevNetwork = SetNetworkListPrompt([this](CWnd *, CString &name, CString &address) {
            // Counted before the answer is chosen, so a cancelled call counts too.
            ++networkCalls;
            if (!networkAnswer)
                return FALSE;
            name = "STUDY-PC";
            address = "10.0.0.7";
            return TRUE;
        });
        prevFile = SetDocumentFilePrompt([this](CWnd *, TransferDocKind kind, BOOL bOpen, CString &path) {
            // The path is recorded before it is overwritten, so each line shows what the dialog
            // offered to the prompt: a box holding "a" gives "snapshot open a".
            fileCalls.push_back(std::string(kind == transferDocSnapshot ? "snapshot" : "van") +
                                (bOpen ? " open " : " save ") + static_cast<LPCSTR>(path));
            if (!fileAnswer)
                return FALSE;
            path = "D:\\Moves\\chosen.file";
            return TRUE;
        });
    }
    ~Prompts()
    {
        // The prompts are global, so the earlier ones go back here; otherwise later dialogs would
        // call lambdas whose object is gone.
        SetNetworkListPrompt(prevNetwork);
        SetDocumentFilePrompt(prevFile);
    }
    bool networkAnswer = true;
    bool fileAnswer = true;
    int networkCalls = 0;
    std::vector<std::string> fileCalls;
    CNetworkListPrompt prevNetwork;
    CDocumentFilePrompt prevFile;
};

bool OkEnabled(HWND dlg)
{
    return tov::ControlEnabled(dlg, IDOK);
}

} // namespace

// Each row opens a dialog on its own set of ports. Control states are copied out inside the
// callback, while the window exists, and compared after RunDialog returns.
TEST(TransferDialogs, ThePortsFoundDecideTheParallelChoice)
{
    struct Row {
        const char *lpts;
        bool radio, text, list;
        std::string single;
        std::vector<std::string> entries;
        int choose;       // combo entry chosen before OK (-1: none)
        // An index counts positions in the found ports and is not the LPT number: with "13", entry
        // 1 is LPT3 and gives 1, while "1" gives 0 for LPT1.
        int portIndex;    // what the caller reads after OK
    } rows[] = {
        {"", false, false, false, "", {}, -1, -1},
        {"1", true, true, false, "LPT1", {}, -1, 0},
        {"13", true, false, true, "", {"LPT1", "LPT3"}, 1, 1},
        {"123", true, false, true, "", {"LPT1", "LPT2", "LPT3"}, -1, 0},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.lpts);
        Ports ports(row.lpts);
        CAddComputerDialog dlg(nullptr, &ports.list);
        bool radio = false, text = false, list = false;
        std::string single;
        std::vector<std::string> entries;
        // Neither a valid index nor the -1 that stands for no selection, so a callback that never
        // ran cannot pass the check below.
        int selected = -2;
        INT_PTR result = tov::RunDialog(dlg, [&] {
            HWND h = dlg.m_hWnd;
            radio = tov::ControlEnabled(h, IDC_TRANSFER_PARALLEL);
            text = tov::ControlShown(h, IDC_TRANSFER_SINGLE_PORT);
            list = tov::ControlShown(h, IDC_TRANSFER_PORTS);
            single = tov::ControlText(h, IDC_TRANSFER_SINGLE_PORT);
            HWND combo = ::GetDlgItem(h, IDC_TRANSFER_PORTS);
            // The entries are read even when the combo is hidden, which proves that it stays empty
            // with no port or a single one.
            for (int i = 0; i < ::SendMessageA(combo, CB_GETCOUNT, 0, 0); ++i) {
                char name[32] = "";
                ::SendMessageA(combo, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(name));
                entries.push_back(name);
            }
            selected = static_cast<int>(::SendMessageA(combo, CB_GETCURSEL, 0, 0));
            // With no port there is nothing to choose, so the callback leaves without ending the
            // dialog and RunDialog reports kLeftOpen.
            if (!radio)
                return;
            tov::ClickControl(h, IDC_TRANSFER_PARALLEL);
            EXPECT_TRUE(OkEnabled(h));
            // This holds for the single-port row as well, where the combo is enabled although it
            // is not shown.
            EXPECT_TRUE(tov::ControlEnabled(h, IDC_TRANSFER_PORTS));
            EXPECT_FALSE(tov::ControlEnabled(h, IDC_TRANSFER_NETWORK_NAME));
            if (row.choose >= 0)
                tov::SelectInCombo(h, IDC_TRANSFER_PORTS, row.choose);
            tov::ClickButton(h, IDOK);
        });
        // Each digit names one port, so the length of the string is the expected count: "13" gives
        // 2.
        EXPECT_EQ(dlg.GetPortCount(), static_cast<int>(std::string(row.lpts).size()));
        EXPECT_EQ(radio, row.radio);
        EXPECT_EQ(text, row.text);
        EXPECT_EQ(list, row.list);
        EXPECT_EQ(single, row.single);
        EXPECT_EQ(entries, row.entries);
        // A filled list starts on its first entry. An empty combo has no selection, and that
        // includes the single-port row.
        EXPECT_EQ(selected, row.entries.empty() ? -1 : 0);
        if (row.radio) {
            EXPECT_EQ(result, IDOK);
            EXPECT_EQ(dlg.m_nMethod, CTransferMethodDialog::methodParallelPort);
            EXPECT_EQ(dlg.GetPortIndex(), row.portIndex);
        } else {
            EXPECT_EQ(result, tov::kLeftOpen);
        }
    }
}

// One run goes through the network and then the file, checking after each step which controls are
// enabled and whether OK is. The values read after OK must belong to the medium chosen last.
TEST(TransferDialogs, AddComputerWaitsForTheNameOfTheChosenMedium)
{
    Ports ports("13");
    Prompts prompts;
    CAddComputerDialog dlg(nullptr, &ports.list);
    // A stale value set before the dialog opens. The check after the run shows that the chosen
    // path has replaced it.
    dlg.m_strFileName = "garbage";
    dlg.m_nPortIndex = 77;
    INT_PTR result = tov::RunDialog(dlg, [&] {
        HWND h = dlg.m_hWnd;
        // The network is chosen, and OK waits for a name.
        EXPECT_EQ(::IsDlgButtonChecked(h, IDC_TRANSFER_NETWORK), BST_CHECKED);
        EXPECT_TRUE(tov::ControlEnabled(h, IDC_TRANSFER_NETWORK_NAME));
        EXPECT_TRUE(tov::ControlEnabled(h, IDC_TRANSFER_BROWSE_NETWORK));
        EXPECT_FALSE(tov::ControlEnabled(h, IDC_TRANSFER_FILE_NAME));
        EXPECT_FALSE(tov::ControlEnabled(h, IDC_TRANSFER_BROWSE_FILE));
        EXPECT_FALSE(tov::ControlEnabled(h, IDC_TRANSFER_PORTS));
        EXPECT_FALSE(OkEnabled(h));
        // A single character is enough to enable OK, and emptying the box again disables it.
        tov::TypeInto(h, IDC_TRANSFER_NETWORK_NAME, "S");
        EXPECT_TRUE(OkEnabled(h));
        ::SetDlgItemTextA(h, IDC_TRANSFER_NETWORK_NAME, "");
        EXPECT_FALSE(OkEnabled(h));
        // The file: only its own controls, and OK once a character is typed.
        ::SetDlgItemTextA(h, IDC_TRANSFER_FILE_NAME, "");
        // The file box was emptied just before, so OK cannot be enabled by text that was there
        // from the start.
        tov::ClickControl(h, IDC_TRANSFER_FILE);
        EXPECT_FALSE(tov::ControlEnabled(h, IDC_TRANSFER_NETWORK_NAME));
        EXPECT_FALSE(tov::ControlEnabled(h, IDC_TRANSFER_BROWSE_NETWORK));
        EXPECT_TRUE(tov::ControlEnabled(h, IDC_TRANSFER_FILE_NAME));
        EXPECT_TRUE(tov::ControlEnabled(h, IDC_TRANSFER_BROWSE_FILE));
        EXPECT_FALSE(OkEnabled(h));
        // Enter while OK waits does nothing.
        tov::ClickButton(h, IDOK);
        // ContinueModal turns false once a modal dialog has been told to end, so true here means
        // that the click did not close it.
        EXPECT_TRUE(dlg.ContinueModal());
        tov::TypeInto(h, IDC_TRANSFER_FILE_NAME, "a");
        EXPECT_TRUE(OkEnabled(h));
        // Browse: the snapshot's open prompt from the name typed so far.
        tov::ClickControl(h, IDC_TRANSFER_BROWSE_FILE);
        EXPECT_EQ(tov::ControlText(h, IDC_TRANSFER_FILE_NAME), "D:\\Moves\\chosen.file");
        // A cancelled prompt must leave the earlier path in the box, and the call is still
        // recorded.
        prompts.fileAnswer = false;
        tov::ClickControl(h, IDC_TRANSFER_BROWSE_FILE);
        EXPECT_EQ(tov::ControlText(h, IDC_TRANSFER_FILE_NAME), "D:\\Moves\\chosen.file");
        tov::ClickControl(h, IDOK);
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(dlg.m_nMethod, CTransferMethodDialog::methodFile);
    EXPECT_STREQ(dlg.m_strFileName, "D:\\Moves\\chosen.file");
    // The second line carries the path from the first answer, so the prompt starts from the
    // current contents of the box.
    EXPECT_EQ(prompts.fileCalls,
              (std::vector<std::string>{"snapshot open a", "snapshot open D:\\Moves\\chosen.file"}));
    EXPECT_EQ(prompts.networkCalls, 0);
}

// The name shown and the target used are separate: browsing gives STUDY-PC with the address
// 10.0.0.7. Typing in the name, or leaving the network and coming back, makes the target fall back
// to the name.
TEST(TransferDialogs, TheBrowsedAddressHoldsUntilTheNameIsTyped)
{
    Ports ports("");
    Prompts prompts;
    struct Case {
        const char *typed; // typed after browsing, or null
        bool fileAndBack;  // the file chosen and the network again
        const char *name, *target;
    } cases[] = {
        {nullptr, false, "STUDY-PC", "10.0.0.7"},
        {"2", false, "STUDY-PC2", "STUDY-PC2"},
        {nullptr, true, "STUDY-PC", "STUDY-PC"},
    };
    // The prompts object is shared by all cases, so each run sets networkAnswer again before each
    // browse instead of relying on the previous case.
    for (const Case &c : cases) {
        CAddComputerDialog dlg(nullptr, &ports.list);
        INT_PTR result = tov::RunDialog(dlg, [&] {
            HWND h = dlg.m_hWnd;
            // A cancelled list changes nothing.
            prompts.networkAnswer = false;
            tov::ClickControl(h, IDC_TRANSFER_BROWSE_NETWORK);
            EXPECT_EQ(tov::ControlText(h, IDC_TRANSFER_NETWORK_NAME), "");
            EXPECT_FALSE(OkEnabled(h));
            prompts.networkAnswer = true;
            tov::ClickControl(h, IDC_TRANSFER_BROWSE_NETWORK);
            EXPECT_EQ(tov::ControlText(h, IDC_TRANSFER_NETWORK_NAME), "STUDY-PC");
            EXPECT_TRUE(OkEnabled(h));
            // The typed text is added to what is there, so "STUDY-PC" and "2" become "STUDY-PC2",
            // for which the browsed address no longer holds.
            if (c.typed)
                tov::TypeInto(h, IDC_TRANSFER_NETWORK_NAME, c.typed);
            // The name stays the same on this path, yet the address is dropped just by switching
            // the medium.
            if (c.fileAndBack) {
                tov::ClickControl(h, IDC_TRANSFER_FILE);
                tov::ClickControl(h, IDC_TRANSFER_NETWORK);
            }
            tov::ClickControl(h, IDOK);
        });
        EXPECT_EQ(result, IDOK);
        EXPECT_EQ(dlg.m_nMethod, CTransferMethodDialog::methodNetwork);
        EXPECT_STREQ(dlg.m_strNetworkName, c.name);
        EXPECT_STREQ(dlg.GetTargetName(), c.target);
    }
}

// The computer's name is given by the caller and there is no browse button for the network, so OK
// is enabled at once and depends on typed input only for the file.
TEST(TransferDialogs, FillVanShowsTheTasksComputerAsItIsAndStartsReady)
{
    Ports ports("1");
    Prompts prompts;
    // A name from the other computer: shown, never read as a format.
    CFillVanDialog dlg("NEW&%1PC", nullptr, &ports.list);
    INT_PTR result = tov::RunDialog(dlg, [&] {
        HWND h = dlg.m_hWnd;
        // In window text "&" can mark a shortcut key and "%1" is a common placeholder, so the name
        // must come through character for character.
        EXPECT_EQ(tov::ControlText(h, IDC_TRANSFER_NETWORK_NAME), "NEW&%1PC");
        EXPECT_EQ(::IsDlgButtonChecked(h, IDC_TRANSFER_NETWORK), BST_CHECKED);
        EXPECT_TRUE(OkEnabled(h));
        EXPECT_EQ(::GetDlgItem(h, IDC_TRANSFER_BROWSE_NETWORK), nullptr);
        tov::ClickControl(h, IDC_TRANSFER_FILE);
        EXPECT_FALSE(OkEnabled(h));
        // Browse: the van's save prompt.
        tov::ClickControl(h, IDC_TRANSFER_BROWSE_FILE);
        // Nothing was typed here; the path set by the prompt is enough to enable OK.
        EXPECT_TRUE(OkEnabled(h));
        tov::ClickControl(h, IDC_TRANSFER_NETWORK);
        EXPECT_TRUE(OkEnabled(h));
        EXPECT_FALSE(tov::ControlEnabled(h, IDC_TRANSFER_FILE_NAME));
        tov::ClickControl(h, IDOK);
    });
    EXPECT_EQ(result, IDOK);
    // The file was chosen and filled in between, but the medium selected at OK decides.
    EXPECT_EQ(dlg.m_nMethod, CTransferMethodDialog::methodNetwork);
    EXPECT_STREQ(dlg.m_strNetworkName, "NEW&%1PC");
    // The line ends in a space because the file box was still empty when the prompt was called.
    EXPECT_EQ(prompts.fileCalls, (std::vector<std::string>{"van save "}));
}

TEST(TransferDialogs, CancelEndsTheDialogWithoutAnAnswer)
{
    Ports ports("1");
    CAddComputerDialog dlg(nullptr, &ports.list);
    // The window handle is read inside the callback, since the dialog has no window before
    // RunDialog starts it.
    EXPECT_EQ(tov::RunDialog(dlg, [&] { tov::ClickControl(dlg.m_hWnd, IDCANCEL); }), IDCANCEL);
}

TEST(TransferDialogs, WithoutAPromptBrowseShowsTheNetworkList)
{
    Ports ports("");
    // No Prompts object is used here, so the earlier prompt is kept by hand and put back after the
    // run.
    CNetworkListPrompt previous = SetNetworkListPrompt(nullptr);
    CAddComputerDialog dlg(nullptr, &ports.list);
    bool listShown = false;
    tov::RunDialog(dlg, [&] {
        tov::TypeInto(dlg.m_hWnd, IDC_TRANSFER_NETWORK_NAME, "TYPED");
        // Set up before the click, so that the action is already waiting when the list opens.
        tov::WhenDialogUp("Network List", [&](HWND h) {
            listShown = true;
            tov::ClickButton(h, IDCANCEL);
        });
        tov::ClickControl(dlg.m_hWnd, IDC_TRANSFER_BROWSE_NETWORK);
        tov::ClickButton(dlg.m_hWnd, IDOK);
    });
    SetNetworkListPrompt(previous);
    EXPECT_TRUE(listShown);
    // The list was cancelled, so the name typed before browsing must survive it.
    EXPECT_STREQ(dlg.m_strNetworkName, "TYPED");
}
