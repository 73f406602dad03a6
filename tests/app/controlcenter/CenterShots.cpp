// Shows the Control Center's main window with a computer in its project
// pane, then a snapshot window and a journal window in it, and writes each
// as a bitmap into the folder named on the command line (NN-name.bmp).
// tools/screenshots turns them into pictures for people to look at. The
// exit code is the number of pictures that failed.
#include "app/controlcenter/BxDocTemplate.h"
#include "app/controlcenter/ChildFrame.h"
#include "app/controlcenter/ControlCenterHost.h"
#include "app/controlcenter/ControlCenterRes.h"
#include "app/controlcenter/LeftView.h"
#include "app/controlcenter/LogDoc.h"
#include "app/controlcenter/LogView.h"
#include "app/controlcenter/MainFrame.h"
#include "app/controlcenter/TolvaDoc.h"

#include "tests/app/controlcenter/CenterSamples.h"
#include "tests/support/TestSupport.h"
#include "tests/support/WindowShot.h"

#include <memory>
#include <string>

namespace {

class CShotsApp : public CWinApp {
public:
    CShotsApp()
    {
        AfxWinInit(GetModuleHandleA(nullptr), nullptr, const_cast<LPSTR>(""), SW_SHOW);
        InitApplication();
    }
} theApp;

HTREEITEM Row(CTreeCtrl &tree, HTREEITEM hParent, const char *text)
{
    for (HTREEITEM h = tree.GetChildItem(hParent); h; h = tree.GetNextSiblingItem(h)) {
        if (tree.GetItemText(h) == text)
            return h;
    }
    return nullptr;
}

CView *FirstView(CDocTemplate *pTemplate)
{
    POSITION pos = pTemplate->GetFirstDocPosition();
    CDocument *pDoc = pos ? pTemplate->GetNextDoc(pos) : nullptr;
    if (!pDoc)
        return nullptr;
    POSITION view = pDoc->GetFirstViewPosition();
    return pDoc->GetNextView(view);
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 2)
        return 1;
    tov::ShotSeries series(argv[1]);
    // The frame's title, menus and bars as the program's idle time leaves them.
    struct {
        tov::ShotSeries &series;
        void Take(CFrameWnd *pFrame, const char *name)
        {
            pFrame->SendMessageToDescendants(WM_IDLEUPDATECMDUI, TRUE, 0, TRUE, TRUE);
            pFrame->SendMessage(WM_IDLEUPDATECMDUI, TRUE);
            series.Take(pFrame->m_hWnd, name);
        }
        void Fail() { series.Fail(); }
    } shots{series};
    CMainFrame *frame = new CMainFrame;
    if (!frame->LoadFrame(IDR_MAINFRAME, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE))
        return 1;
    theApp.m_pMainWnd = frame;
    frame->SetWindowPos(nullptr, 10, 10, 860, 560, SWP_NOZORDER);
    frame->ShowWindow(SW_SHOW);
    CBxDocTemplate *journals = new CLstDocTemplate;
    CBxDocTemplate *snapshots = new CMssDocTemplate;
    theApp.AddDocTemplate(journals);
    theApp.AddDocTemplate(snapshots);
    CControlCenterHost host(snapshots, journals);
    SetUIWindowHost(&host);

    std::unique_ptr<CMachine> pc = cctest::OldComputer();
    cctest::SampleJournal sample(pc.get());
    sample.journal->SetName("OLD-PC to NEW-PC: Drive C");
    CProjectTree &tree = frame->GetProjectTree();
    tree.InsertNode(pc.get());
    tree.Expand(pc->m_hTreeItem, TVE_EXPAND);
    for (HTREEITEM h = tree.GetChildItem(pc->m_hTreeItem); h; h = tree.GetNextSiblingItem(h))
        tree.Expand(h, TVE_EXPAND);
    tree.SelectItem(pc->m_hTreeItem);
    shots.Take(frame, "main-frame");

    // The disk's full snapshot, opened on Data.
    CTreeRoot *disk = pc->GetTreeRoot(0);
    disk->GetFull().Open();
    if (auto *left = dynamic_cast<CLeftView *>(FirstView(snapshots))) {
        CTreeCtrl &t = left->GetTreeCtrl();
        HTREEITEM hTop = t.GetRootItem();
        t.Expand(hTop, TVE_EXPAND);
        HTREEITEM hC = t.GetChildItem(hTop);
        t.Expand(hC, TVE_EXPAND);
        t.SelectItem(Row(t, hC, "Data"));
        left->GetParentFrame()->ShowWindow(SW_MAXIMIZE);
        shots.Take(frame, "snapshot-window");
        left->GetDocument()->OnCloseDocument();
    } else {
        shots.Fail();
    }

    // A journal after an unload that failed on one file.
    host.OpenJournalWindow(sample.journal, &tasktest::Disk(), sample.journal, sample.journal->GetName());
    if (auto *log = dynamic_cast<CLogView *>(FirstView(journals))) {
        SECTreeCtrl &t = log->GetTreeCtrl();
        t.Expand(Row(t, TVI_ROOT, "Program Files\\App"), TVE_EXPAND);
        log->GetParentFrame()->ShowWindow(SW_MAXIMIZE);
        shots.Take(frame, "journal-window");
        log->GetDocument()->OnCloseDocument();
    } else {
        shots.Fail();
    }

    tree.RemoveAllNodes();
    SetUIWindowHost(nullptr);
    theApp.m_pMainWnd = nullptr;
    frame->DestroyWindow();
    return series.Failures();
}
