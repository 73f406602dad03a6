// The wizard's page framework: headings and captions, header pictures and
// their palettes, button masks, and the progress pages' step: its texts
// before, during and after it, its progress lines, Stop, and a sheet that
// nothing leaves while the step runs.
#include "app/wizard/WizardRes.h"
#include "engine/archive/ArcArchive.h"
#include "tests/app/wizard/WizardTestRes.h"
#include "tests/app/wizard/WizardTestSupport.h"
#include "tests/support/AboutTestApp.h"
#include "tests/support/FakeClock.h"
#include "tests/support/FakeWizardHost.h"
#include "tests/support/GuiDriver.h"
#include "tests/support/MessageBoxCapture.h"

#include <gtest/gtest.h>

namespace {

// The test supplies the step through m_step, so this one class can stand for progress pages built
// from different templates. With no m_step set the step fails, and a failed step keeps the sheet
// on its page.
class CStepPage : public CTolvaWizPageProgress {
public:
    explicit CStepPage(UINT nIDTemplate, UINT nIDBitmap = IDB_WIZ_OLD_FILES)
        : CTolvaWizPageProgress(nIDTemplate, nIDBitmap)
    {
    }
    // Some tests replace this between two presses of Next, so that the same page first fails and
    // then succeeds. The page is passed in, so a lambda can work on it without capturing it.
    std::function<BOOL(CStepPage &)> m_step;
    int m_steps = 0;
    BOOL RunStep() override
    {
        // Counted before the step is called, so a failed run counts as well as a successful one.
        ++m_steps;
        return m_step ? m_step(*this) : FALSE;
    }
    using CWizPageProgress::m_bar;
};

// Counts the requests to post the mask and still passes each one on, so the sheet's buttons really
// change while a test compares the count before and after.
class CPlainPage : public CTolvaWizPage {
public:
    CPlainPage(UINT nIDTemplate, UINT nIDBitmap, UINT nMask) : CTolvaWizPage(nIDTemplate, nIDBitmap, nMask) {}
    int m_posts = 0;
    void PostButtonMask() override
    {
        ++m_posts;
        CTolvaWizPage::PostButtonMask();
    }
};

// A progress page and the page that ends the run after it.
struct StepSheet {
    // The order of the two calls is the order of the run: the step's page gets index 0, and the
    // closing page behind it gives a successful step somewhere to go. The sheet gets the addresses
    // of the members, so a StepSheet has to outlive the run of its sheet.
    StepSheet(UINT nStep, UINT nDone, UINT nDoneBitmap) : page(nStep), done(nDone, nDoneBitmap, PSWIZB_FINISH)
    {
        sheet.AddPage(&page);
        sheet.AddPage(&done);
    }
    // Declared first and therefore destroyed last, after both pages.
    CWizBase sheet{"Tovanel"};
    CStepPage page;
    CPlainPage done;
};

// Also false when the page has no control with this id, so a template that lacks the control
// passes an EXPECT_FALSE just as a hidden control does. IsWindowVisible looks at the parents too:
// a control on a hidden page is not shown.
bool Shown(CWnd &page, int id)
{
    HWND h = ::GetDlgItem(page.m_hWnd, id);
    return h && ::IsWindowVisible(h);
}

// As in Shown, a missing control gives false. IsWindowEnabled looks at the control's own state
// only, not at that of its parents.
bool Enabled(CWnd &page, int id)
{
    HWND h = ::GetDlgItem(page.m_hWnd, id);
    return h && ::IsWindowEnabled(h);
}

class WizPageFrameworkTest : public ::testing::Test {
protected:
    CAboutTestApp m_app;
    tov::FakeWizardHost m_host;
    // Starts with No as the answer; the Stop test changes it from inside its step.
    tov::MessageBoxCapture m_boxes{IDNO};
};

} // namespace

TEST_F(WizPageFrameworkTest, StepTextsBeforeDuringAndAfter)
{
    // Shared by the two prepare rows, which each append their own closing sentence. The space at
    // the end is part of the expected text.
    const std::string prepareReady = "Tovanel will now load the snapshot of the new computer and determine what needs "
                                     "to be migrated. This should take a few minutes. ";
    // The heading is the bare title; the checks put the state before it, and the sheet's title
    // puts the program's name before that. The first row gives "Tovanel: In Progress - Prepare
    // Migration" during the step and "Tovanel: Ready to Start - Prepare Migration" before and
    // after it. An empty running text means that the description has to be hidden during the step.
    struct Row {
        UINT id;
        std::string heading, ready, running;
    } rows[] = {
        // Both texts in the description, split at its line break.
        {IDD_WIZ_OF_PREPARE, "Prepare Migration", prepareReady + "Select Next to begin.",
         "Tovanel is now preparing the migration."},
        // The running text in a control of its own, hidden.
        {IDD_WIZ_ON_PREPARE, "Prepare Migration",
         prepareReady + "Make sure the new computer is displaying the In Progress - Network Transfer screen.\n\n"
                        "Select Next to proceed.",
         "Tovanel is now preparing the migration."},
        // One text: the same before and after, none while the step runs.
        {IDD_TEST_ONE_TEXT, "Test Step", "Only one text.", ""},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.id);
        // New pages and a new sheet for each row, so no text or control state carries over from
        // the row before.
        StepSheet s(r.id, IDD_WIZ_ONDONE, IDB_WIZ_OLD_DONE);
        CWizBase &sheet = s.sheet;
        CStepPage &page = s.page;
        // Shows that the lambda ran to its end. Its checks would otherwise be skipped without a
        // sound if Next did not start the step.
        bool stepped = false;
        page.m_step = [&](CStepPage &p) {
            // Handles what was posted when the step began, so the checks see the page in its
            // running state.
            p.PumpMessages();
            EXPECT_EQ(tov::ControlText(&p, IDC_WIZ_HEADING), "In Progress - " + r.heading);
            EXPECT_EQ(tov::WindowText(sheet.m_hWnd), "Tovanel: In Progress - " + r.heading);
            EXPECT_EQ(Shown(p, IDC_WIZ_DESCRIPTION), !r.running.empty());
            if (!r.running.empty()) {
                EXPECT_EQ(tov::ControlText(&p, IDC_WIZ_DESCRIPTION), r.running);
            }
            // This holds for the template with a separate running text too: that control only
            // stores the text, and the description displays it.
            EXPECT_FALSE(Shown(p, IDC_WIZ_RUNNING_TEXT));
            // The step has set no action text of its own, so the action line carries the page's
            // heading.
            EXPECT_EQ(tov::ControlText(&p, IDC_PROGRESS_ACTION), r.heading);
            for (int id : {IDC_PROGRESS_ACTION, IDC_PROGRESS_BAR, IDC_WIZ_STOP, IDC_PROGRESS_ELAPSED_LABEL}) {
                EXPECT_TRUE(Shown(p, id)) << id;
                EXPECT_TRUE(Enabled(p, id)) << id;
            }
            // Back, Next, Finish and Cancel, in that order, are all off while the step runs.
            EXPECT_TRUE(tov::WaitButtons(sheet, tov::Buttons(false, false, false, false)));
            // The page is the current progress only during its step. The check after the click
            // finds nullptr, although the step failed.
            EXPECT_EQ(GetCurrentProgress(), static_cast<CProgressBase *>(&p));
            stepped = true;
            // Fails on purpose, so that the page stays and its ready state can be checked a second
            // time.
            return FALSE;
        };
        tov::RunSheet(sheet, [&] {
            EXPECT_EQ(page.GetHeadingText(), r.heading.c_str());
            EXPECT_EQ(page.GetReadyText(), r.ready.c_str());
            EXPECT_EQ(page.GetRunningText(), r.running.c_str());
            EXPECT_EQ(tov::ControlText(&page, IDC_WIZ_HEADING), "Ready to Start - " + r.heading);
            EXPECT_EQ(tov::ControlText(&page, IDC_WIZ_DESCRIPTION), r.ready);
            EXPECT_EQ(tov::WindowText(sheet.m_hWnd), "Tovanel: Ready to Start - " + r.heading);
            EXPECT_FALSE(Shown(page, IDC_PROGRESS_BAR));
            EXPECT_FALSE(Shown(page, IDC_WIZ_STOP));
            ASSERT_TRUE(tov::WaitButtons(sheet, tov::Buttons(true, true, false)));

            // The step runs inside the click: when ClickButton returns it is over, and the checks
            // below see the page after the failure.
            tov::ClickButton(sheet.m_hWnd, ID_WIZNEXT);
            EXPECT_TRUE(stepped);
            // Failed: ready again, on the same page, the last texts kept in
            // controls that no longer work.
            EXPECT_EQ(sheet.GetActivePage(), &page);
            EXPECT_EQ(tov::ControlText(&page, IDC_WIZ_HEADING), "Ready to Start - " + r.heading);
            EXPECT_EQ(tov::ControlText(&page, IDC_WIZ_DESCRIPTION), r.ready);
            // Checked apart from the text, because the row without a running text had its
            // description hidden during the step and needs it back.
            EXPECT_TRUE(Shown(page, IDC_WIZ_DESCRIPTION));
            EXPECT_TRUE(Shown(page, IDC_PROGRESS_BAR));
            EXPECT_FALSE(Enabled(page, IDC_WIZ_STOP));
            EXPECT_EQ(tov::ControlText(&page, IDC_PROGRESS_ACTION), r.heading);
            EXPECT_EQ(GetCurrentProgress(), nullptr);
            EXPECT_TRUE(tov::WaitButtons(sheet, tov::Buttons(true, true, false)));
        });
    }
}

TEST_F(WizPageFrameworkTest, AfterAFailedStepBackAndNextEvenWhenThePageAllowedBackOnly)
{
    StepSheet s(IDD_WIZ_OF_FILL, IDD_WIZ_OFDONE, IDB_WIZ_OLD_DONE);
    CWizBase &sheet = s.sheet;
    CStepPage &page = s.page;
    CPlainPage &done = s.done;
    page.m_step = [&](CStepPage &p) {
        // A mask set while the step runs does not turn buttons on.
        p.SetButtonMask(PSWIZB_BACK);
        // A mask reaches the buttons through a posted message. Without this pump the buttons could
        // not have changed yet, and the next check would prove nothing.
        p.PumpMessages();
        EXPECT_EQ(tov::GetWizButtons(sheet.m_hWnd), tov::Buttons(false, false, false, false));
        return FALSE;
    };
    tov::RunSheet(sheet, [&] {
        ASSERT_TRUE(tov::WaitButtons(sheet, tov::Buttons(true, true, false)));
        tov::ClickButton(sheet.m_hWnd, ID_WIZNEXT);
        EXPECT_EQ(page.m_steps, 1);
        // The page asked for Back alone during the step. Next has to come back as well, or the
        // step could not be started again from here.
        EXPECT_TRUE(tov::WaitButtons(sheet, tov::Buttons(true, true, false)));
        // Next runs the step again; this time it succeeds and the next page follows.
        page.m_step = [](CStepPage &) { return TRUE; };
        EXPECT_TRUE(tov::PressNext(sheet, &done));
        EXPECT_EQ(page.m_steps, 2);
        // Finish alone, as the mask given to the closing page says, and Cancel stays off.
        EXPECT_TRUE(tov::WaitButtons(sheet, tov::Buttons(false, false, true, false)));
        // A page without a step has no state before its heading.
        EXPECT_EQ(tov::WindowText(sheet.m_hWnd), "Tovanel: Done");
    });
}

TEST_F(WizPageFrameworkTest, NothingLeavesThePageWhileTheStepRuns)
{
    // Both passes are needed because the place the focus goes to when the buttons turn off depends
    // on whether there is a Help button.
    for (bool help : {false, true}) {
        SCOPED_TRACE(help);
        StepSheet s(IDD_WIZ_NF_UNLOAD, IDD_WIZ_NDONE, IDB_WIZ_NEW_DONE);
        CWizBase &sheet = s.sheet;
        CStepPage &page = s.page;
        sheet.EnableAppWindow(IDI_WIZARD);
        if (help) {
            // Both flags are needed: PSH_HASHELP puts the Help button on the sheet, PSP_HASHELP
            // enables it while this page is active. They are set before RunSheet, as the sheet
            // reads them when it is created.
            sheet.m_psh.dwFlags |= PSH_HASHELP;
            page.m_psp.dwFlags |= PSP_HASHELP;
        }
        HWND focus = nullptr;
        page.m_step = [&](CStepPage &p) {
            HWND hSheet = sheet.m_hWnd;
            // Taken before the messages below are handled, so it is the focus as the start of the
            // step left it.
            focus = ::GetFocus();
            // The close box, Alt+F4, Esc, Cancel and the system menu's About.
            ::PostMessageA(hSheet, WM_SYSCOMMAND, SC_CLOSE, 0);
            ::PostMessageA(hSheet, WM_CLOSE, 0, 0);
            ::PostMessageA(::GetFocus() ? ::GetFocus() : hSheet, WM_KEYDOWN, VK_ESCAPE, 1);
            ::PostMessageA(hSheet, WM_COMMAND, IDCANCEL, 0);
            ::PostMessageA(hSheet, WM_SYSCOMMAND, ID_APP_ABOUT, 0);
            // The five messages wait in the queue until this pump, so they are handled in the
            // middle of the step, as a user's input would be.
            p.PumpMessages();
            EXPECT_TRUE(::IsWindow(hSheet));
            EXPECT_EQ(sheet.GetActivePage(), &p);
            // A modeless property sheet that was told to end answers this message with null while
            // its window still exists, so IsWindow alone would not show that the sheet is going
            // away.
            EXPECT_TRUE(sheet.SendMessage(PSM_GETCURRENTPAGEHWND) != 0);
            EXPECT_EQ(m_app.m_about, 0);
            EXPECT_FALSE(tov::GetWizButtons(hSheet).cancel);
            return FALSE;
        };
        INT_PTR result = tov::RunSheet(sheet, [&] {
            ASSERT_TRUE(tov::WaitButtons(sheet, tov::Buttons(true, true, false)));
            tov::ClickButton(sheet.m_hWnd, ID_WIZNEXT);
            EXPECT_EQ(page.m_steps, 1);
            // The focus went to Help when there is one, else to Stop.
            EXPECT_EQ(focus, ::GetDlgItem(help ? sheet.m_hWnd : page.m_hWnd, help ? IDHELP : IDC_WIZ_STOP));
            // After the step the system menu and the close box work again.
            sheet.SendMessage(WM_SYSCOMMAND, ID_APP_ABOUT, 0);
            // One and not two: the About posted during the step was dropped, not kept until the
            // step ended.
            EXPECT_EQ(m_app.m_about, 1);
            sheet.SendMessage(WM_SYSCOMMAND, SC_CLOSE, 0);
            tov::PumpPending();
        });
        // Comes from the close box used after the step. The close requests made during the step
        // ended nothing, as the checks inside it show.
        EXPECT_EQ(result, IDCANCEL);
        EXPECT_EQ(page.m_steps, 1);
        // The counter belongs to the fixture and outlives the pass; the second pass expects 0
        // during its step.
        m_app.m_about = 0;
    }
}

TEST_F(WizPageFrameworkTest, StopAsksAndOnlyClearsTheKeepGoingFlag)
{
    StepSheet s(IDD_WIZ_UNDO_PROGRESS, IDD_WIZ_UNDODONE, IDB_WIZ_UNDO_DONE);
    CWizBase &sheet = s.sheet;
    CStepPage &page = s.page;
    CPlainPage &done = s.done;
    int polls = 0;
    page.m_step = [&](CStepPage &p) {
        HWND stop = ::GetDlgItem(p.m_hWnd, IDC_WIZ_STOP);
        // The clicks are sent, not posted, so the question has been asked and answered when
        // SendMessage returns and the flag can be checked at once. No leaves the flag set, Yes
        // clears it.
        m_boxes.Answer(IDNO);
        ::SendMessageA(stop, BM_CLICK, 0, 0);
        EXPECT_TRUE(p.IsContinuing());
        m_boxes.Answer(IDYES);
        ::SendMessageA(stop, BM_CLICK, 0, 0);
        // The step notices at its next check and fails.
        while (p.CheckContinue())
            ++polls;
        return FALSE;
    };
    tov::RunSheet(sheet, [&] {
        ASSERT_TRUE(tov::WaitButtons(sheet, tov::Buttons(true, true, false)));
        tov::ClickButton(sheet.m_hWnd, ID_WIZNEXT);
        // One question for each click. An ASSERT, because the next check reads the first entry.
        ASSERT_EQ(m_boxes.Count(), 2u);
        EXPECT_EQ(m_boxes.Text(0), "Are you sure you want to stop this process?");
        // The first CheckContinue after the Yes already returned false, so the loop's body was not
        // entered.
        EXPECT_EQ(polls, 0);
        EXPECT_EQ(sheet.GetActivePage(), &page);
        // The next run starts with the flag set again.
        page.m_step = [&](CStepPage &p) { return p.IsContinuing(); };
        // The second step returns the flag itself, so reaching the closing page proves that the
        // Yes of the first run was not carried over.
        EXPECT_TRUE(tov::PressNext(sheet, &done));
    });
}

TEST_F(WizPageFrameworkTest, ProgressLinesShowItemPercentTimesAndBytes)
{
    // Time moves here only by Advance, so the elapsed and remaining times come out exact.
    tov::FakeClock clock;
    CWizBase sheet("Tovanel");
    // No page follows this one; the step ends in failure and the sheet stays where it is.
    CStepPage page(IDD_WIZ_OF_FILL);
    sheet.AddPage(&page);
    page.m_step = [&](CStepPage &p) {
        p.SetText("C:\\Data\\letter.doc");
        EXPECT_EQ(tov::ControlText(&p, IDC_PROGRESS_ITEM), "C:\\Data\\letter.doc");
        p.SetActionTextId(IDS_WIZ_TRANSFER_VAN);
        EXPECT_EQ(tov::ControlText(&p, IDC_PROGRESS_ACTION), "Transfer Moving Van");
        p.StartClock();
        clock.Advance(3000);
        p.SetPercent(1);
        p.RefreshTimes();
        EXPECT_EQ(tov::ControlText(&p, IDC_PROGRESS_ELAPSED), "3 sec");
        EXPECT_EQ(tov::ControlText(&p, IDC_PROGRESS_REMAINING), ""); // no estimate below 2 percent
        // Half the work took 3 seconds, so the other half is expected to take 3 * (100 - 50) / 50
        // = 3 seconds more.
        p.SetPercent(50);
        EXPECT_EQ(p.m_bar.GetPos(), 50);
        p.RefreshTimes();
        EXPECT_EQ(tov::ControlText(&p, IDC_PROGRESS_REMAINING), "3 sec");
        // Still empty, since no archive is attached yet.
        EXPECT_EQ(tov::ControlText(&p, IDC_PROGRESS_PROCESSED), "");
        // The processed line counts the attached archive's bytes.
        CMemFile file;
        {
            CArcArchive ar(&file, CArchive::store);
            ar.Write("0123456789", 10);
            p.SetArchive(&ar);
            p.RefreshTimes();
            EXPECT_EQ(tov::ControlText(&p, IDC_PROGRESS_PROCESSED), "10 bytes");
            // Detached before the block ends; the page would otherwise keep a pointer to an
            // archive that no longer exists.
            p.SetArchive(nullptr);
            ar.Abort();
        }
        // A new action starts at 0 percent.
        p.SetActionText("Next part");
        // The bar stood at 50 until the new action text was set.
        EXPECT_EQ(p.m_bar.GetPos(), 0);
        return FALSE;
    };
    tov::RunSheet(sheet, [&] {
        ASSERT_TRUE(tov::WaitButtons(sheet, tov::Buttons(true, true, false)));
        tov::ClickButton(sheet.m_hWnd, ID_WIZNEXT);
        EXPECT_EQ(page.m_steps, 1);
        // Activation empties the lines again.
        sheet.SetActivePage(0);
        // Page 0 is the one already showing; selecting it again is enough to run its activation.
        tov::PumpPending();
        EXPECT_EQ(tov::ControlText(&page, IDC_PROGRESS_ITEM), "");
        // A failed step leaves the bar visible, so it is the activation that hid it.
        EXPECT_FALSE(Shown(page, IDC_PROGRESS_BAR));
    });
}

TEST_F(WizPageFrameworkTest, HeaderPicturesAndTheirPalettes)
{
    CWizBase sheet("Tovanel");
    // A bitmap id of 0 stands for no header picture.
    CPlainPage none(IDD_WIZ_NFGOTOOLD, 0, PSWIZB_NEXT);
    CPlainPage picture(IDD_WIZ_OFDONE, IDB_WIZ_OLD_DONE, PSWIZB_BACK | PSWIZB_FINISH);
    sheet.AddPage(&none);
    sheet.AddPage(&picture);
    tov::RunSheet(sheet, [&] {
        // No bitmap: no picture, and the palette handler gets none.
        EXPECT_EQ(none.GetHeaderPalette(), nullptr);
        EXPECT_FALSE(none.GetHeaderPicture().HasBitmap());
        // The picture control is not merely hidden here: no window was created for it.
        EXPECT_EQ(none.GetHeaderPicture().m_hWnd, nullptr);
        EXPECT_EQ(sheet.GetPalMsgHandler().GetLastPalette(), nullptr);

        ASSERT_TRUE(tov::PressNext(sheet, &picture));
        CBxStaticDib &dib = picture.GetHeaderPicture();
        ASSERT_TRUE(dib.HasBitmap());
        // A palette belongs to bitmaps of at most 8 bits per pixel, so the palette checks below
        // depend on this depth.
        EXPECT_EQ(dib.GetDib().GetBitCount(), 8);
        // The picture is shown at its own size, 50 by 275.
        CRect rc;
        dib.GetClientRect(&rc);
        EXPECT_EQ(rc.Width(), 50);
        EXPECT_EQ(rc.Height(), 275);
        ASSERT_NE(picture.GetHeaderPalette(), nullptr);
        // The handler holds the very palette of the page, handed over when the page became active.
        EXPECT_EQ(sheet.GetPalMsgHandler().GetLastPalette(), picture.GetHeaderPalette());

        // Another bitmap is loaded into the same control.
        HWND hPicture = dib.m_hWnd;
        picture.SetHeaderBitmap(IDB_WIZ_NEW_DONE);
        EXPECT_EQ(picture.GetHeaderBitmap(), static_cast<UINT>(IDB_WIZ_NEW_DONE));
        // The same window handle shows that the control was kept and not created anew for the
        // second bitmap.
        EXPECT_EQ(dib.m_hWnd, hPicture);
        EXPECT_TRUE(dib.HasBitmap());

        // Back: the page without a picture hands the handler no palette again.
        ASSERT_TRUE(tov::PressBack(sheet, &none));
        EXPECT_EQ(sheet.GetPalMsgHandler().GetLastPalette(), nullptr);
    });
}

TEST_F(WizPageFrameworkTest, MasksPostOnlyChangesAndCaptionsNameThePage)
{
    for (bool appWindow : {false, true}) {
        SCOPED_TRACE(appWindow);
        CWizBase sheet("Tovanel");
        if (appWindow)
            sheet.EnableAppWindow(IDI_WIZARD);
        CPlainPage page(IDD_WIZ_OFVAN, IDB_WIZ_OLD_FILES, PSWIZB_BACK);
        sheet.AddPage(&page);
        tov::RunSheet(sheet, [&] {
            ASSERT_TRUE(tov::WaitButtons(sheet, tov::Buttons(true, false, false)));
            // Showing the page may already have posted its mask, so only the difference from this
            // count matters.
            int posts = page.m_posts;
            page.SetButtonMask(PSWIZB_BACK);
            // The mask equals the one the page was built with, so nothing is posted.
            EXPECT_EQ(page.m_posts, posts);
            page.SetButtonMask(PSWIZB_BACK | PSWIZB_NEXT);
            EXPECT_EQ(page.m_posts, posts + 1);
            EXPECT_TRUE(tov::WaitButtons(sheet, tov::Buttons(true, true, false)));

            // The page's caption is the same in both passes; only the sheet's title depends on the
            // application window.
            EXPECT_STREQ(page.GetCaption(), "Tovanel: Identify Moving Van File Name");
            // As the program's window the sheet keeps the program's title.
            EXPECT_EQ(tov::WindowText(sheet.m_hWnd), appWindow ? "Tovanel" : "Tovanel: Identify Moving Van File Name");
            LOGFONTA lf = {};
            ::GetObjectA(reinterpret_cast<HGDIOBJ>(::SendDlgItemMessageA(page.m_hWnd, IDC_WIZ_HEADING, WM_GETFONT, 0, 0)),
                         sizeof lf, &lf);
            EXPECT_EQ(lf.lfWeight, FW_BOLD);
            // The height is 12 * 96 / 72 = 16 pixels. The minus sign makes it the height of the
            // characters instead of the whole cell.
            EXPECT_EQ(lf.lfHeight, -16); // 12 points at 96 dots per inch
        });
    }
}
