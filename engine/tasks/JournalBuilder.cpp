/*
 * Walks the old computer's subtree depth first and turns each item that is to be copied into a
 * journal node. Run starts Visit on the branch's top; Visit settles the action, makes the node and
 * passes the children to WalkChildren, which pairs each with its counterpart and calls Visit
 * again. All children of one folder share an AnchorSlot, so the copied ones land under the same
 * journal subtree. Once a folder is walked to its end, Collapse may swap a one-item anchor for the
 * item.
 */
#include "engine/tasks/JournalBuilder.h"

#include "engine/tasks/ChangeList.h"
#include "engine/tasks/Task.h"
#include "engine/tasks/TaskItemRoot.h"

#include "engine/journal/ChangeNodes.h"
#include "engine/rules/RuleAction.h"
#include "engine/rules/RuleContext.h"
#include "engine/snapshot/EncodeShortNamesFromTree.h"
#include "engine/snapshot/Machine.h"
#include "engine/snapshot/TreeBranch.h"
#include "engine/snapshot/TreeRoot.h"
#include "engine/snapshot/TreeType.h"

#include "engine/tasks/services/PathHelpers.h"
#include "engine/tasks/services/ProgressScope.h"
#include "engine/tasks/services/StlOutBufA.h"

#include <algorithm>
#include <cstring>
#include <mbstring.h>

namespace {

int CompareNames(const CNNode *a, const CNNode *b)
{
    return _mbsicmp(reinterpret_cast<const unsigned char *>(a->GetName()),
                    reinterpret_cast<const unsigned char *>(b->GetName()));
}

void AppendUpper(std::string &key, LPCSTR text)
{
    // _mbsupr stops at the first null, so it must start at the text just appended. Started at the
    // front, it would stop at the separator that Key puts before the name and leave the name's
    // case as it was.
    const size_t at = key.size();
    key += text ? text : "";
    if (key.size() > at)
        _mbsupr(reinterpret_cast<unsigned char *>(&key[at]));
}

// A name that holds a drive path ("C:\..." after its first character).
BOOL HoldsDrivePath(LPCSTR name)
{
    // Searching from the second character demands something before the colon: "C:\App" matches at
    // index 1, ":\App" does not. The empty name is ruled out first because name + 1 would lie past
    // its terminator.
    const char *colon = name && *name ? std::strstr(name + 1, ":\\") : nullptr;
    return colon != nullptr;
}

CNVTree *DiskTreeOf(CMachine *machine)
{
    CTreeRoot *root = machine ? machine->FindTreeRoot(TREETYPE_DISK) : nullptr;
    return root ? root->GetRootTree() : nullptr;
}

} // namespace

// ---- the copies of a chain of journals

std::string CJournalCopyIndex::Key(BOOL bSubtree, LPCSTR lpszParentPath, LPCSTR lpszName)
{
    std::string key(1, bSubtree ? 'T' : 'L');
    AppendUpper(key, lpszParentPath);
    // The null keeps path and name apart: without it, path "A" with name "BC" and path "AB" with
    // name "C" would give one key. A folder "Work" below "Docs" becomes "TDOCS", null, "WORK".
    key += '\0';
    AppendUpper(key, lpszName);
    return key;
}

void CJournalCopyIndex::AddJournal(CChangeList &journal, int nDepth)
{
    OwningPtrVector<CNNode> &changes = journal.GetChanges();
    for (CNNode *node : changes) {
        CChange *change = node->AsChange();
        // A top-level node has no parent to take a path from, so it brings its own; nodes further
        // down get theirs from the recursion in AddNode.
        AddNode(*node, change ? CString(change->GetParentPath()) : CString(), nDepth);
    }
}

void CJournalCopyIndex::AddNode(CNNode &node, const CString &parentPath, int nDepth)
{
    // emplace keeps the depth entered first, so journals have to be added from the lowest depth
    // up. If depth 3 came before depth 1, Contains would deny the item at depth 1.
    if (IsCopyAction(node.GetFlags()))
        m_depths.emplace(Key(node.IsSubtree(), parentPath, node.GetName()), nDepth);
    // A subtree that is not a copy itself, such as an anchor, is still searched for copied items.
    CNVTree *tree = node.AsTree();
    if (!tree || !tree->GetChildCount())
        return;
    CString path = parentPath;
    AppendPath(path, node.GetName());
    for (size_t i = 0; i < tree->GetChildCount(); ++i)
        AddNode(*tree->GetChild(i), path, nDepth);
}

BOOL CJournalCopyIndex::Contains(const std::string &key, int nDepth) const
{
    auto it = m_depths.find(key);
    // An item entered at depth 2 is found when asked for depth 2 or 3, not for depth 1.
    return it != m_depths.end() && it->second <= nDepth;
}

// ---- building

CJournalBuilder::CJournalBuilder(CChangeList &journal)
    : m_journal(journal), m_pType(journal.GetTreeType()), m_pSourceTop(nullptr), m_bTreeAndLeafNames(FALSE),
      m_bConvertNames(FALSE), m_pOldDisk(nullptr), m_pNewDisk(nullptr)
{
    // Without a tree type both flags stay FALSE: names are not mapped, and a child that meets the
    // other kind under its name is dropped.
    if (m_pType) {
        m_bTreeAndLeafNames = m_pType->HasTreeAndLeafNames();
        m_bConvertNames = m_pType->ConvertsNames();
    }
    if (CTreeBranch *source = journal.GetSourceBranch())
        m_pSourceTop = source->GetNode();
    if (CTask *task = journal.GetTask()) {
        m_pOldDisk = DiskTreeOf(task->GetOldMachine());
        m_pNewDisk = DiskTreeOf(task->GetNewMachine());
    }
}

void CJournalBuilder::Run(CProgressStep &step)
{
    // A path missing on the old computer gives an empty journal; one
    // missing on the new computer has no counterpart.
    if (!m_pSourceTop)
        return;
    CTreeBranch *target = m_journal.GetTargetBranch();
    CRuleContext ctx(nullptr, m_journal.GetSourceBranch());
    AnchorSlot slot;
    Visit(ctx, target ? target->GetNode() : nullptr, m_pSourceTop, slot, step);
}

void CJournalBuilder::Visit(CRuleContext &ctx, CNNode *pCounterpart, CNNode *pNode, AnchorSlot &slot,
                            CProgressStep &step)
{
    ctx.Set(pCounterpart != nullptr, pNode);
    CRuleAction action;
    // The rule groups decide first; the task's default is asked only when they give no action.
    if (EvaluateBranchRuleSets(action, m_journal.GetRuleGroups(), ctx) == CRuleAction::actionNone) {
        if (CTaskItemRoot *root = m_journal.GetItemRoot())
            root->GetDefaultAction(action, ctx);
    }
    int code = action.GetAction();
    if (code != CRuleAction::actionNone && code != CRuleAction::actionIgnore) {
        // What a parent journal copies to the same place is copied once. An
        // anchor there does not count: the item itself is not copied.
        CChangeList *parent = m_journal.GetParentJournal();
        const LPCSTR name = pNode == m_pSourceTop ? "" : pNode->GetName();
        if (parent && parent->IsCopiedByChain(pNode->IsSubtree(), ctx.GetPath(), name))
            code = CRuleAction::actionIgnore;
    }
    // Only an ignored item ends the descent. One with no action gets no node, but its children are
    // still visited and may be copied.
    if (code == CRuleAction::actionIgnore)
        return;

    CChangeTree *made = nullptr;
    if (code == CRuleAction::actionCopy || code == CRuleAction::actionCopySpecial) {
        // Of the snapshot's flags only the kind is taken over; the action supplies the rest.
        DWORD flags = pNode->GetFlags() & NODE_SUBTREE;
        action.ApplyTo(flags);
        CNNode *change;
        if (slot.pTree) {
            change = slot.pTree->CreateChild(flags);
        } else if (pNode == m_pSourceTop) {
            change = CreateChangeNode(flags, &m_journal);
            m_journal.AppendChange(change);
        } else {
            // The anchor is made at the first copied child and kept in the slot for its later
            // siblings. Its index is the count before the append: with three changes present it
            // becomes number 3.
            CChangeTree *anchor = static_cast<CChangeTree *>(CreateChangeNode(NODE_SUBTREE, &m_journal));
            slot.pTree = anchor;
            slot.nTopIndex = m_journal.GetChanges().size();
            m_journal.AppendChange(anchor);
            anchor->SetSource(pNode->GetParent());
            change = anchor->CreateChild(flags);
        }
        if (CChangeTree *tree = ToChangeTree(change)) {
            tree->SetSource(pNode);
            made = tree;
        } else if (CChangeLeaf *leaf = ToChangeLeaf(change)) {
            leaf->SetSource(pNode);
        }
    }
    if (CNVTree *tree = pNode->AsTree()) {
        // The inner slot's index stays ~0 even when it holds a copied subtree, and that is how
        // Collapse tells such a subtree from an anchor.
        AnchorSlot inner;
        inner.pTree = made;
        // A leaf on the new computer has no children to compare with, so everything below a folder
        // that faces one is visited without a counterpart.
        WalkChildren(pCounterpart && pCounterpart->IsSubtree() ? pCounterpart : nullptr, tree, inner, step);
    }
}

void CJournalBuilder::WalkChildren(CNNode *pCounterpart, CNVTree *pTree, AnchorSlot &slot, CProgressStep &step)
{
    CNVTree *counterpart = pCounterpart ? pCounterpart->AsTree() : nullptr;
    if (counterpart)
        counterpart->EnsureLoaded();
    pTree->EnsureLoaded();
    // The cursor serves the whole loop and only moves forward, so both lists must be in
    // CompareNames order.
    size_t cursor = 0;
    CRuleContext ctx(pTree, m_journal.GetSourceBranch());
    const size_t n = pTree->GetChildCount();
    CProgressStep sub(step, static_cast<int>(std::min<size_t>(n, 0x7FFFFFFF)));
    for (size_t i = 0; i < n; ++i) {
        CNNode *child = pTree->GetChild(i);
        if (m_journal.IsMember(CTaskItem::sideSource, child)) {
            bool dropped = false;
            CNNode *match = FindCounterpart(counterpart, cursor, child, dropped);
            if (!dropped)
                Visit(ctx, match, child, slot, sub);
        }
        // A stopped walk returns before Collapse, so its anchor stays even with one child.
        if (!sub.Step(1))
            return;
    }
    Collapse(slot);
}

void CJournalBuilder::Collapse(AnchorSlot &slot)
{
    CChangeTree *anchor = slot.pTree;
    // Only an anchor made by Visit, still at the top level, without an action and with exactly one
    // child gives way; with two or more it is needed to hold them together.
    if (!anchor || slot.nTopIndex == ~size_t(0) || anchor->GetParent() || NodeAction(anchor->GetFlags()) != 0 ||
        anchor->GetChildCount() != 1)
        return;
    OwningPtrVector<CNNode> &changes = m_journal.GetChanges();
    if (slot.nTopIndex >= changes.size() || changes[slot.nTopIndex] != anchor)
        return;
    // The one copied item stands alone, where the anchor stood.
    CNNode *child = anchor->GetChild(0);
    // The path is read and the child released while the anchor still exists; otherwise deleting
    // the anchor would take the child along. Replacing in place keeps the number of changes, so
    // indexes held in the slots of outer folders remain right.
    const CString path = anchor->GetPathBelowBranch();
    anchor->ReleaseChild(0);
    child->AsChange()->SetParentPath(path);
    changes.Replace(slot.nTopIndex, child);
    delete anchor;
    slot.pTree = nullptr;
}

CNNode *CJournalBuilder::FindCounterpart(CNVTree *pCounterpart, size_t &rnCursor, CNNode *pChild, bool &rbDropped)
{
    if (!pCounterpart)
        return nullptr;
    // A mapped name can sort anywhere among the counterpart's children, so it is looked up without
    // touching the cursor. If mapping fails or changes nothing, the name goes through the ordinary
    // merge.
    if (m_bConvertNames && HoldsDrivePath(pChild->GetName())) {
        CString mapped;
        if (MapName(pChild->GetName(), mapped) && mapped.CompareNoCase(pChild->GetName()) != 0)
            return FindMappedCounterpart(pCounterpart, pChild, mapped, rbDropped);
    }
    const size_t n = pCounterpart->GetChildCount();
    while (rnCursor < n) {
        CNNode *candidate = pCounterpart->GetChild(rnCursor);
        if (m_journal.IsMember(CTaskItem::sideTarget, candidate)) {
            // With a and c on the old computer and b and c on the new one, a meets b, which sorts
            // later, so a has no counterpart and the cursor stays. Then c passes b and matches c.
            const int c = CompareNames(candidate, pChild);
            if (c > 0)
                return nullptr;
            if (c == 0) {
                // A key facing a value leaves the cursor on the value: it may
                // be the counterpart of the source's value that follows.
                const Facing facing = Face(candidate, pChild, rbDropped);
                // For a value "Run" facing a key "Run", the cursor steps past the key below and
                // the loop tries the value that may follow it.
                if (facing == facingSame)
                    ++rnCursor;
                if (facing != facingNext)
                    return facing == facingSame ? candidate : nullptr;
            }
        }
        ++rnCursor;
    }
    return nullptr;
}

CNNode *CJournalBuilder::FindMappedCounterpart(CNVTree *pCounterpart, CNNode *pChild, LPCSTR lpszMapped,
                                               bool &rbDropped)
{
    // A position at or past the child count means that the name was not found.
    const size_t pos = pCounterpart->FindChildPos(lpszMapped);
    if (pos >= pCounterpart->GetChildCount())
        return nullptr;
    CNNode *found = pCounterpart->GetChild(pos);
    const Facing facing = Face(found, pChild, rbDropped);
    if (facing != facingNext)
        return facing == facingSame ? found : nullptr;
    // A leaf sorts directly after a subtree of its name, so one further child is enough to check.
    CNNode *next = pCounterpart->GetChild(pos + 1);
    return next && !next->IsSubtree() && next->CompareName(lpszMapped) == 0 ? next : nullptr;
}

CJournalBuilder::Facing CJournalBuilder::Face(const CNNode *pCandidate, const CNNode *pChild, bool &rbDropped) const
{
    if (pCandidate->IsSubtree() == pChild->IsSubtree())
        return facingSame;
    if (!m_bTreeAndLeafNames) {
        // This makes WalkChildren skip Visit, so neither the child nor anything below it enters
        // the journal.
        rbDropped = true;
        return facingNone;
    }
    return pChild->IsSubtree() ? facingNone : facingNext;
}

BOOL CJournalBuilder::MapName(LPCSTR lpszName, CString &rMapped)
{
    char encoded[CConverter::kPathBuffer];
    CStlOutBufA os(encoded, sizeof encoded);
    // The name is encoded against the old computer's disk tree, then decoded against the new
    // computer's with the task's path map. A result too long for its buffer counts as failure, and
    // the caller goes on with the unmapped name.
    CEncodeShortNamesFromTree encoder(m_pOldDisk);
    if (!encoder.Encode(lpszName, os) || os.Failed())
        return FALSE;
    char decoded[CConverter::kPathBuffer];
    CStlOutBufA out(decoded, sizeof decoded);
    CEncodeShortNamesFromTree decoder(m_pNewDisk);
    const BYTE *cursor = reinterpret_cast<const BYTE *>(encoded);
    CTask *task = m_journal.GetTask();
    if (!decoder.Decode(cursor, cursor + os.Length(), out, task ? &task->GetPathMap() : nullptr) || out.Failed())
        return FALSE;
    rMapped = decoded;
    return TRUE;
}
