/*
 * Counts the trees, leaves and bytes below a tree root or a single branch and shows the totals.
 * Opening the page counts at once unless the snapshot is live or absent; a live one waits for the
 * Complete button. Both ways lead to CountAndShow, which clears the totals, walks the tree
 * recursively and shows the result only if the progress step was not stopped.
 */
#include "app/controlcenter/TreeSizeBase.h"

#include "app/controlcenter/CenterDialogsRes.h"
#include "app/controlcenter/SizePagesRes.h"
#include "engine/snapshot/TreeBranch.h"
#include "engine/snapshot/TreeRoot.h"
#include "engine/tasks/services/ProgressScope.h"

BEGIN_MESSAGE_MAP(CTreeSizeBase, CSizePageBase)
    ON_BN_CLICKED(IDC_SIZE_COMPLETE, OnCompleteSnapshot)
END_MESSAGE_MAP()

CTreeSizeBase::CTreeSizeBase(UINT nIDTemplate, CTreeRoot *pRoot, CWnd *pParentWnd)
    : CSizePageBase(nIDTemplate, pRoot->GetTreeType(), pParentWnd), m_pBranch(nullptr), m_pRoot(pRoot)
{
}

// The base class is constructed before m_pRoot is set, so the tree type is fetched through the
// branch.
CTreeSizeBase::CTreeSizeBase(UINT nIDTemplate, CTreeBranch *pBranch, CWnd *pParentWnd)
    : CSizePageBase(nIDTemplate, pBranch->GetTreeRoot()->GetTreeType(), pParentWnd), m_pBranch(pBranch),
      m_pRoot(pBranch->GetTreeRoot())
{
}

BOOL CTreeSizeBase::OnInitDialog()
{
    CSizePageBase::OnInitDialog();
    SetCaption(IDS_PROPERTIES_TITLE, m_pBranch ? m_pBranch->GetName() : m_pRoot->GetName());
    int state = m_pRoot->GetState();
    // A branch already counted is handled as written although its root is still live, so its page
    // counts at once and shows it as current.
    if (m_pBranch && state == CTreeRoot::stateLive && m_pBranch->IsCounted())
        state = CTreeRoot::stateWritten;
    switch (state) {
    case CTreeRoot::stateLoaded:
    case CTreeRoot::stateWritten: {
        // The count of a large snapshot takes a while: under a progress
        // display, without a title of its own.
        CBusy busy(this);
        CProgressScope scope("", nullptr, CProgressScope::modeSteps);
        CountAndShow(scope);
        SetStateText(state == CTreeRoot::stateLoaded ? IDS_SNAPSHOT_LOADED : IDS_SNAPSHOT_CURRENT);
        break;
    }
    // There is nothing to complete here, so the button is hidden.
    case CTreeRoot::stateNoSnapshot:
        m_complete.ShowWindow(SW_HIDE);
        SetStateText(IDS_SNAPSHOT_NONE);
        break;
    case CTreeRoot::stateLive:
        SetStateText(IDS_SNAPSHOT_INCOMPLETE);
        break;
    default:
        break;
    }
    return FocusOk();
}

void CTreeSizeBase::OnCompleteSnapshot()
{
    // A click during a running count is dropped; a second count would clear and change the same
    // totals.
    if (m_bBusy)
        return;
    CBusy busy(this);
    CProgressScope scope(IDS_COMPLETE_SNAPSHOT, nullptr, CProgressScope::modeSteps);
    if (m_pBranch)
        scope.SetText(m_pBranch->GetName());
    CountAndShow(scope);
}

void CTreeSizeBase::CountAndShow(CProgressStep &step)
{
    // CountSubtree only adds to the totals, so without this a second count would double them.
    ZeroCounts();
    CNVTree *top = m_pBranch ? m_pBranch->GetNode() : m_pRoot->GetRootTree();
    if (top)
        CountSubtree(top, step);
    // After a stop the partial totals are not shown and no state changes, so a live snapshot can
    // be counted again.
    if (!step.IsContinuing())
        return;
    ShowCounts();
    // A complete count makes a live snapshot current. A branch page marks only its branch, because
    // the rest of the root may still be unread.
    if (m_pRoot->GetState() == CTreeRoot::stateLive) {
        if (m_pBranch)
            m_pBranch->SetCounted(TRUE);
        else
            m_pRoot->SetState(CTreeRoot::stateWritten);
        SetStateText(IDS_SNAPSHOT_CURRENT);
    }
}

// The node passed in is not counted itself, only what lies below it. A top node with one leaf and
// two subtrees of three leaves each gives 2 trees and 7 leaves.
void CTreeSizeBase::CountSubtree(CNVTree *pNode, CProgressStep &parent)
{
    pNode->EnsureLoaded();
    size_t count = pNode->GetChildCount();
    CProgressStep step(parent, static_cast<int>(count));
    // Only nodes down to depth 2 put their name in the progress text; deeper ones advance the
    // progress without changing it.
    if (pNode->GetDepth() <= 2)
        parent.SetText(pNode->GetName());
    for (size_t i = 0; i < count; ++i) {
        CNNode *child = pNode->GetChild(i);
        if (CNVTree *tree = child->AsTree()) {
            // A branch page leaves the branches inside its own to them.
            if (!m_pBranch || child->GetBranch() == m_pBranch) {
                ++m_nTrees;
                CountSubtree(tree, step);
            }
        } else {
            ++m_nLeaves;
            // All 64 bits: files of 4 GB and more count with their size.
            m_ullSize += child->GetSize();
        }
        // Children skipped by the branch filter take a step too, so the steps add up to the child
        // count given above.
        if (!step.Step())
            break;
    }
}

CTreeRootPropDialog::CTreeRootPropDialog(CTreeRoot *pRoot, CWnd *pParentWnd)
    : CTreeSizeBase(IDD_TREE_ROOT_PROPERTIES, pRoot, pParentWnd)
{
}

CTreeBranchPropDialog::CTreeBranchPropDialog(CTreeBranch *pBranch, CWnd *pParentWnd)
    : CTreeSizeBase(IDD_TREE_BRANCH_PROPERTIES, pBranch, pParentWnd), m_strLocation(pBranch->GetBasePath())
{
}

// Adds the location to the fields that the base page exchanges.
void CTreeBranchPropDialog::DoDataExchange(CDataExchange *pDX)
{
    CTreeSizeBase::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_SIZE_LOCATION, m_strLocation);
}
