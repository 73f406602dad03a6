// Pairing the old computer's branches with the new computer's for a fill:
// the tree types' PrepareTaskBranches and the fill task's helpers. Every
// pair becomes one journal of the task-item root; branches that exist for
// the task only (a folder for a drive the new computer lacks, a nested
// folder, an installer feature key) get ids from 0x8000 and join the task's
// own lists.
#include "engine/tasks/FillVanTask.h"

#include "engine/tasks/ChangeList.h"
#include "engine/tasks/TaskItemRoot.h"
#include "engine/tasks/TasksRes.h"

#include "engine/rules/TypeRuleSet.h"
#include "engine/snapshot/DiskTreeType.h"
#include "engine/snapshot/NVTree.h"
#include "engine/snapshot/RegTreeType.h"
#include "engine/snapshot/TreeBranch.h"
#include "engine/snapshot/TreeRoot.h"
#include "engine/snapshot/UIPromptHost.h"

#include "engine/tasks/services/PathHelpers.h"

#include <algorithm>
#include <mbstring.h>

namespace {

// One above the last id a computer's own branch can have, so the task's branches cannot clash with
// those. Each hook starts counting here again, so ids repeat between the old and the new side and
// between disk and registry.
const DWORD kFirstTaskBranchId = CTask::kLastMachineBranchId + 1;
const char kInstallerFeatures[] = "HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows\\CurrentVersion\\Installer\\Features";
const char kInstallerProducts[] = "MSI Products V2";
const char kFeatureKind[] = "<MSI Features>";

// Compares without regard to case and by whole multibyte characters.
BOOL SameTitle(LPCSTR a, LPCSTR b)
{
    return _mbsicmp(reinterpret_cast<const unsigned char *>(a), reinterpret_cast<const unsigned char *>(b)) == 0;
}

std::vector<CTreeBranch *> BranchesOf(CTreeRoot *pRoot)
{
    // A copy, because the callers strike off branches as they are paired while the tree root's own
    // list must stay whole.
    std::vector<CTreeBranch *> branches;
    for (size_t i = 0; i < pRoot->GetBranches().GetCount(); ++i)
        branches.push_back(pRoot->GetBranches().GetAt(i));
    return branches;
}

void Erase(std::vector<CTreeBranch *> &list, CTreeBranch *pBranch)
{
    list.erase(std::remove(list.begin(), list.end(), pBranch), list.end());
}

// The subtree at the path of a root's tree, or null.
CNVBTree *TreeAt(CTreeRoot *pRoot, LPCSTR lpszPath)
{
    CNVTree *tree = pRoot ? pRoot->GetRootTree() : nullptr;
    // An empty path gives null and not the root tree; so does a path that leads to a node that is
    // no subtree.
    CNNode *node = tree && lpszPath && *lpszPath ? tree->FindByPath(lpszPath) : nullptr;
    return node && node->IsSubtree() ? dynamic_cast<CNVBTree *>(node) : nullptr;
}

BOOL HasJournalWithTarget(CTaskItemRoot *pRoot, CTreeBranch *pTarget)
{
    for (size_t i = 0; i < pRoot->GetJournalCount(); ++i)
        if (pRoot->GetJournal(i)->GetTargetBranch() == pTarget)
            return TRUE;
    return FALSE;
}

} // namespace

// ---- the hooks

void CTreeType::PrepareTaskBranches(CFillVanTask *pTask, CTaskItemRoot *pRoot, CTreeRoot *pOldRoot, CTreeRoot *pNewRoot)
{
    // Hands over by the object's real type; a tree type that is neither disk nor registry adds no
    // journals here.
    if (CDiskTreeType *disk = dynamic_cast<CDiskTreeType *>(this))
        disk->PrepareTaskBranches(pTask, pRoot, pOldRoot, pNewRoot);
    else if (CRegTreeType *reg = dynamic_cast<CRegTreeType *>(this))
        reg->PrepareTaskBranches(pTask, pRoot, pOldRoot, pNewRoot);
}

void CDiskTreeType::PrepareTaskBranches(CFillVanTask *pTask, CTaskItemRoot *pRoot, CTreeRoot *pOldRoot,
                                        CTreeRoot *pNewRoot)
{
    // Both lists shrink as branches find their place. The order of the steps matters, because the
    // later ones search for enclosing branches among the journals that the earlier ones made:
    // pairs by title, then folders for missing drives, then what lies nested in either.
    std::vector<CTreeBranch *> sources = BranchesOf(pOldRoot), targets = BranchesOf(pNewRoot);
    DWORD nextTargetId = kFirstTaskBranchId, nextSourceId = kFirstTaskBranchId;

    // 1. By title, the program files first.
    CString programFiles;
    programFiles.LoadString(IDS_PROGRAM_FILES);
    // The loop must end after its one match, since PairByTitle may have erased the element at i or
    // moved i on.
    for (size_t i = 0; i < sources.size(); ++i) {
        if (SameTitle(sources[i]->GetName(), programFiles)) {
            pTask->PairByTitle(i, sources, targets, pRoot);
            break;
        }
    }
    // No increment is needed: PairByTitle either erases the source at pos, so that the next one
    // moves into its place, or moves pos on. With sources A and B and a target B, A stays and pos
    // becomes 1, then B is erased and the loop ends.
    for (size_t pos = 0; pos < sources.size();)
        pTask->PairByTitle(pos, sources, targets, pRoot);

    // 2. Branches the old computer does not have in its snapshot go nowhere.
    sources.erase(std::remove_if(sources.begin(), sources.end(), [](CTreeBranch *b) { return !b->GetNode(); }),
                  sources.end());

    // 3. Drives of the old computer that the new one lacks.
    for (size_t i = 0; i < sources.size();) {
        // A source that lies inside another branch of the old computer is no drive to ask about
        // and waits for step 4.
        if (pTask->FindEnclosingBranch(0, pRoot, sources[i])) {
            ++i;
            continue;
        }
        // The id is used up even if the user declines, so ids may have gaps but do not repeat. The
        // source leaves the list whatever the answer.
        pTask->ConfirmMissingDrive(sources[i], pNewRoot, nextTargetId++, pRoot);
        sources.erase(sources.begin() + static_cast<std::ptrdiff_t>(i));
    }

    // 4. Nested folders go below the new folder of the folder they lie in.
    for (size_t i = 0; i < sources.size();) {
        CTreeBranch *b = sources[i];
        // The journal found may have been made earlier in this same loop. A source whose enclosing
        // branches all lack a journal, as below a declined drive, stays unpaired.
        CTreeBranch *e = pTask->FindEnclosingJournalBranch(b, 0, pRoot);
        CChangeList *enclosing = e ? pRoot->FindJournalByBranchId(e->GetId(), 0) : nullptr;
        if (!enclosing) {
            ++i;
            continue;
        }
        CString path = enclosing->GetTargetBranch()->GetBasePath();
        AppendPath(path, e->GetRelativePath(b->GetNode()));
        pTask->AddTargetBranchAndJournal(b, pNewRoot, path, nextTargetId++, pRoot);
        sources.erase(sources.begin() + static_cast<std::ptrdiff_t>(i));
    }

    // 5. A target folder inside another journal's folder takes what the old
    //    computer has at that place, as a journal of its own.
    for (BOOL added = TRUE; added;) {
        added = FALSE;
        // The pass keeps to the count at its start although AddJournal makes the list grow;
        // further passes follow until one adds nothing.
        const size_t n = pRoot->GetJournalCount();
        for (size_t i = 0; i < n; ++i) {
            CChangeList *journal = pRoot->GetJournal(i);
            CChangeList *enclosing = nullptr;
            CString rel;
            // Side 1 asks for the journal's target folder inside the enclosing target folders;
            // node is the matching place on the old computer. enclosing and rel are filled only
            // when a node is found.
            CNNode *node = pTask->FindCounterpartNode(journal, 1, pRoot, enclosing, rel);
            if (!node)
                continue;
            CTreeBranch *bound = node->GetBranch();
            CTreeBranch *source = bound;
            // A branch whose top is exactly this node serves as the source itself. For a node
            // deeper in a branch, or in none, a task branch is made.
            if (!bound || node != bound->GetNode()) {
                CString base = enclosing->GetSourceBranch()->GetBasePath();
                AppendPath(base, rel);
                // The title is unique among the journals' source branches.
                CString title = node->GetName();
                // If a journal's source is already titled Mail, the new branch becomes Mail2, or
                // Mail3 if that is taken too.
                for (int k = 2; pRoot->FindJournalBySourceName(title); ++k)
                    title.Format("%s%d", node->GetName(), k);
                source = NewBranch(pOldRoot, nextSourceId++, base, TRUE, title);
                source->SetNode(dynamic_cast<CNVBTree *>(node));
                pTask->AddTaskBranch(source, 0, pRoot);
            }
            CChangeList *pair = pRoot->AddJournal(source, journal->GetTargetBranch());
            // The branch that the node belonged to so far is kept beside the task branch made for
            // it.
            if (bound && bound != source)
                pair->m_additionalSources.push_back(bound);
            added = TRUE;
        }
    }

    // 6. A target branch without a pair belongs to the journals of the
    //    nearest enclosing target branch that has any.
    for (size_t i = 0; i < targets.size();) {
        CTreeBranch *t = targets[i];
        // Climbs past target branches without a journal, so the branch found need not be the
        // direct neighbour. If none has a journal, the target stays on the list and is left alone.
        CTreeBranch *e = pTask->FindEnclosingBranch(1, pRoot, t);
        while (e && !HasJournalWithTarget(pRoot, e))
            e = pTask->FindEnclosingBranch(1, pRoot, e);
        if (!e) {
            ++i;
            continue;
        }
        // Several journals can share one target, so the loop goes on after a match and each of
        // them gets the branch.
        for (size_t j = 0; j < pRoot->GetJournalCount(); ++j)
            if (pRoot->GetJournal(j)->GetTargetBranch() == e)
                pRoot->GetJournal(j)->m_additionalTargets.push_back(t);
        targets.erase(targets.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

void CRegTreeType::PrepareTaskBranches(CFillVanTask *pTask, CTaskItemRoot *pRoot, CTreeRoot *pOldRoot,
                                       CTreeRoot *pNewRoot)
{
    std::vector<CTreeBranch *> sources = BranchesOf(pOldRoot), targets = BranchesOf(pNewRoot);
    for (size_t pos = 0; pos < sources.size();)
        pTask->PairByTitle(pos, sources, targets, pRoot);

    // The old computer's installer features go into the new computer's
    // installer products, one journal per product.
    CTreeBranch *products = nullptr;
    // Only unpaired targets are left here. If the old computer has a branch of this title too,
    // PairByTitle has already taken it out, and unless a second target bears the title, no feature
    // journals are made.
    for (CTreeBranch *t : targets)
        if (SameTitle(t->GetName(), kInstallerProducts))
            products = t;
    CNVBTree *features = products ? TreeAt(pOldRoot, kInstallerFeatures) : nullptr;
    if (!features)
        return;
    // The loop below goes by the child count, so the children must be loaded first.
    features->EnsureLoaded();
    DWORD id = kFirstTaskBranchId;
    for (size_t i = 0; i < features->GetChildCount(); ++i) {
        CNNode *child = features->GetChild(i);
        if (!child->IsSubtree())
            continue;
        // A journal list file holds a bounded number of a task's branches.
        if (pTask->GetSourceBranches().GetCount() >= CTreeBranchList::kMaxTaskBranches ||
            pTask->GetTargetBranches().GetCount() >= CTreeBranchList::kMaxTaskBranches)
            break;
        CString title, path, targetPath;
        // The title counts from 1: id 0x8000 less 0x7FFF gives "MSI Features 1", the next subtree
        // gets "MSI Features 2".
        title.FormatMessage("MSI Features %1!d!", static_cast<int>(id - CTask::kLastMachineBranchId));
        path.Format("%s\\%s", kInstallerFeatures, child->GetName());
        // The two parts swap places: Features\X on the old computer becomes X\Features below the
        // products branch of the new one.
        targetPath.Format("%s\\%s\\Features", products->GetBasePath(), child->GetName());

        // One id serves both branches, since sources and targets go into separate lists.
        CTreeBranch *source = NewBranch(pOldRoot, id, path, FALSE, title);
        source->SetNode(dynamic_cast<CNVBTree *>(child));
        source->SetKind(kFeatureKind);
        pTask->AddTaskBranch(source, 0, pRoot);

        CTreeBranch *target = NewBranch(pNewRoot, id, targetPath, FALSE, title);
        CNVBTree *targetTop = TreeAt(pNewRoot, targetPath);
        // Null while the new computer has no such key; AddTaskBranch then just lists the branch,
        // and its path alone tells where it lies.
        target->SetNode(targetTop);
        target->SetKind(kFeatureKind);
        pTask->AddTaskBranch(target, 1, pRoot);

        CChangeList *journal = pRoot->AddJournal(source, target);
        if (child->GetBranch())
            journal->m_additionalSources.push_back(child->GetBranch());
        if (targetTop && targetTop->GetBranch())
            journal->m_additionalTargets.push_back(targetTop->GetBranch());
        ++id;
    }
}

// ---- the fill's helpers

void CFillVanTask::PairByTitle(size_t &rPos, std::vector<CTreeBranch *> &sources, std::vector<CTreeBranch *> &targets,
                               CTaskItemRoot *pRoot)
{
    CTreeBranch *source = sources[rPos];
    for (CTreeBranch *target : targets) {
        if (SameTitle(target->GetName(), source->GetName())) {
            pRoot->AddJournal(source, target);
            // Erasing invalidates the iterators of the running loop, so the method must return
            // without another round. A target is taken once: a second source of the same title
            // does not get it again.
            Erase(targets, target);
            sources.erase(sources.begin() + static_cast<std::ptrdiff_t>(rPos));
            return;
        }
    }
    ++rPos;
}

CTreeBranch *CFillVanTask::FindEnclosingBranch(int nSide, CTaskItemRoot *pRoot, CTreeBranch *pBranch)
{
    CTreeType *type = pRoot->GetTreeType();
    const CNNode *top = pBranch ? pBranch->GetNode() : nullptr;
    if (!type || !top)
        return nullptr;
    // Starting at the parent keeps a branch from enclosing itself, and the first hit is the
    // innermost one. A branch without a node, such as a folder still to be created, has no parents
    // to climb and gives null.
    for (const CNNode *node = top->GetParent(); node; node = node->GetParent())
        if (CTreeBranch *branch = FindBranchByNode(nSide, type->GetTypeId(), node))
            return branch;
    return nullptr;
}

CTreeBranch *CFillVanTask::FindEnclosingJournalBranch(CTreeBranch *pBranch, int nSide, CTaskItemRoot *pRoot)
{
    // Each round climbs on from the branch just found, so the result is the innermost enclosing
    // branch that has a journal on this side, or null.
    CTreeBranch *e = FindEnclosingBranch(nSide, pRoot, pBranch);
    while (e && !pRoot->FindJournalByBranchId(e->GetId(), nSide))
        e = FindEnclosingBranch(nSide, pRoot, e);
    return e;
}

void CFillVanTask::AddTaskBranch(CTreeBranch *pBranch, int nSide, CTaskItemRoot *pRoot)
{
    (nSide == 0 ? m_sourceBranches : m_targetBranches).Add(pBranch);
    CTreeRoot *root = pBranch->GetTreeRoot();
    CNNode *top = pBranch->GetNode();
    // The branch is in the task's list by now. Without a node it covers nothing in the tree, so no
    // journal has to give anything up.
    if (!top || !root || root->GetTreeType() != pRoot->GetTreeType())
        return;
    for (size_t i = 0; i < pRoot->GetJournalCount(); ++i) {
        CChangeList *journal = pRoot->GetJournal(i);
        CTreeBranch *own = journal->GetBranch(nSide);
        // The branch's top is cut out of every other journal that contains it; otherwise the same
        // nodes would belong to two journals.
        if (own == pBranch || !journal->IsWithin(nSide, top))
            continue;
        (nSide == 0 ? journal->m_excludedSources : journal->m_excludedTargets).push_back(top);
    }
}

CChangeList *CFillVanTask::AddTargetBranchAndJournal(CTreeBranch *pSource, CTreeRoot *pNewRoot, LPCSTR lpszPath,
                                                     DWORD dwId, CTaskItemRoot *pRoot)
{
    CTreeType *type = pRoot->GetTreeType();
    CNVBTree *node = TreeAt(pNewRoot, lpszPath);
    // A target branch already known for this node is reused, and dwId stays unused. Otherwise a
    // new one is made under the source's title; node may be null then, as the folder need not
    // exist yet.
    CTreeBranch *target = node && type ? FindTargetBranchByNode(type->GetTypeId(), node) : nullptr;
    BOOL made = FALSE;
    if (!target) {
        target = pNewRoot->GetTreeType()->NewBranch(pNewRoot, dwId, lpszPath, TRUE, pSource->GetName());
        target->SetNode(node);
        AddTaskBranch(target, 1, pRoot);
        made = TRUE;
    }
    CChangeList *journal = pRoot->AddJournal(pSource, target);
    if (made && node && node->GetBranch())
        journal->m_additionalTargets.push_back(node->GetBranch());
    return journal;
}

CChangeList *CFillVanTask::ConfirmMissingDrive(CTreeBranch *pSource, CTreeRoot *pNewRoot, DWORD dwId,
                                               CTaskItemRoot *pRoot)
{
    // A drive the rule sets leave out is not asked about.
    if (const CTypeRuleSet *rules = pRoot->GetTypeRuleSet()) {
        CBranchRuleSetList groups;
        const CString title = pSource->GetName();
        for (LPCSTR name : {"<Before All>", static_cast<LPCSTR>(title), pSource->GetKind(), "<All>"})
            rules->GatherBranchRuleSets(name, groups);
        if (IsAnyExcluded(groups))
            return nullptr;
    }
    // "My Old Disk" is cut to seven characters and its blanks are replaced, which gives My_Old_
    // and, on a first drive C:, the proposal C:\My_Old_. If that folder exists, it becomes the
    // existing choice and C:\My_Old_2 the new one.
    CString name = CString(pSource->GetName()).Left(7);
    name.Replace(' ', '_');
    CString proposed = ProposeFolderPath(name, pNewRoot), existing;
    if (TreeAt(pNewRoot, proposed)) {
        existing = proposed;
        proposed = MakeUniquePath(existing, pNewRoot);
    }
    // The host can change both strings through the references, so they are used only after the
    // call. An answer other than new or existing leaves the drive without a journal.
    switch (GetUIPromptHost()->ConfirmDirectory(pSource, pNewRoot, proposed, existing)) {
    case CUIPromptHost::directoryNew:
        return AddTargetBranchAndJournal(pSource, pNewRoot, proposed, dwId, pRoot);
    case CUIPromptHost::directoryExisting:
        return AddTargetBranchAndJournal(pSource, pNewRoot, existing, dwId, pRoot);
    default:
        return nullptr;
    }
}

CString CFillVanTask::ProposeFolderPath(LPCSTR lpszName, CTreeRoot *pNewRoot)
{
    CNVTree *tree = pNewRoot ? pNewRoot->GetRootTree() : nullptr;
    // The first child of the new computer's tree stands for the drive. Without one the result is
    // empty, which TreeAt takes as not found.
    CNNode *first = tree ? tree->GetChild(0) : nullptr;
    if (!first || !first->IsSubtree())
        return CString();
    CString path = first->GetName();
    // "C:" and "C:\" both lead to a path with one backslash before the folder name.
    if (path.IsEmpty() || path[path.GetLength() - 1] != '\\')
        path += '\\';
    path += lpszName;
    return path;
}

CString CFillVanTask::MakeUniquePath(LPCSTR lpszPath, CTreeRoot *pNewRoot)
{
    CNVTree *tree = pNewRoot ? pNewRoot->GetRootTree() : nullptr;
    CString path;
    for (int k = 2;; ++k) {
        path.Format("%s%d", lpszPath, k);
        // Any node at the path blocks the name, a file as well as a folder. Without a tree the
        // first candidate, with a 2 appended, is returned.
        if (!tree || !tree->FindByPath(path))
            return path;
    }
}

BOOL CFillVanTask::IsHeldByOther(CTaskItemRoot *pRoot, int nSide, const CNNode *pNode, const CChangeList *pFirst,
                                 const CChangeList *pSecond)
{
    for (size_t i = 0; i < pRoot->GetJournalCount(); ++i) {
        const CChangeList *journal = pRoot->GetJournal(i);
        // The caller tests these two journals itself, by rules of its own.
        if (journal != pFirst && journal != pSecond && journal->IsWithin(nSide, pNode))
            return TRUE;
    }
    return FALSE;
}

CNNode *CFillVanTask::FindCounterpartNode(CChangeList *pJournal, int nSide, CTaskItemRoot *pRoot,
                                          CChangeList *&rEnclosing, CString &rPath)
{
    rEnclosing = nullptr;
    rPath.Empty();
    const int other = nSide == 0 ? 1 : 0;
    CTreeBranch *own = pJournal->GetBranch(nSide);
    const CNNode *m = own ? own->GetNode() : nullptr;
    if (!m)
        return nullptr;
    // If no journal of the nearest enclosing branch offers an acceptable node, the search goes on
    // with the next branch outwards.
    for (CTreeBranch *e = FindEnclosingJournalBranch(own, nSide, pRoot); e;
         e = FindEnclosingJournalBranch(e, nSide, pRoot)) {
        const CString rel = e->GetRelativePath(m);
        for (size_t i = 0; i < pRoot->GetJournalCount(); ++i) {
            CChangeList *journal = pRoot->GetJournal(i);
            if (journal->GetBranch(nSide) != e)
                continue;
            CTreeBranch *counterpart = journal->GetBranch(other);
            CNVBTree *top = counterpart ? counterpart->GetNode() : nullptr;
            CNNode *node = top ? (rel.IsEmpty() ? top : top->FindByPath(rel)) : nullptr;
            if (!node || !node->IsSubtree())
                continue;
            // A node that the enclosing journal itself covers is accepted. Any other must be free:
            // covered neither by the journal asked about nor by a third one, which would otherwise
            // have to share it.
            const BOOL accepted =
                journal->IsWithin(other, node) ||
                (!pJournal->IsWithin(other, node) && !IsHeldByOther(pRoot, other, node, journal, pJournal));
            if (accepted) {
                rEnclosing = journal;
                rPath = rel;
                return node;
            }
        }
    }
    return nullptr;
}
