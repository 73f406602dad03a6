// CJournalBuilder: builds one moving journal by comparing its source
// branch's snapshot subtree (the old computer) with its target branch's
// (the new computer) node by node. Each item of the old computer gets its
// action from the journal's rule groups (or the task's default: copy what
// the new computer lacks); every item copied becomes a journal node, under
// an anchor of no action for a folder that is not copied itself but holds
// copied items. An anchor that ends up holding one item gives way to it.
// An item that a parent journal (same target branch) copies already is
// ignored, and an ignored item is not looked into.
//
// Both children vectors are sorted (names ignoring case, a subtree before a
// leaf of the same name), so each pair is merged in one pass with a cursor
// over the new computer's children; registry names that hold a drive path
// are mapped to the new computer first and looked up by binary search.
//
// CJournalCopyIndex: the items copied along a chain of parent journals, so
// that asking whether a parent copies an item costs one look-up however
// long the chain.
#pragma once

#include "platform/framework/Framework.h"

#include <string>
#include <unordered_map>

class CChangeList;
class CChangeTree;
class CNNode;
class CNVTree;
class CProgressStep;
class CRuleContext;
class CTreeType;

class CJournalCopyIndex {
public:
    // The item's identity: its kind, its parent's path below the branch and
    // its name, both upper-cased.
    static std::string Key(BOOL bSubtree, LPCSTR lpszParentPath, LPCSTR lpszName);
    // Enters every node of the journal that copies, at the journal's depth
    // in the chain.
    void AddJournal(CChangeList &journal, int nDepth);
    // An item entered by a journal at most nDepth deep.
    BOOL Contains(const std::string &key, int nDepth) const;

private:
    void AddNode(CNNode &node, const CString &parentPath, int nDepth);

    std::unordered_map<std::string, int> m_depths;
};

class CJournalBuilder {
public:
    explicit CJournalBuilder(CChangeList &journal);

    // Visits the source branch's top with the target branch's top as its
    // counterpart; the nodes made go into the journal.
    void Run(CProgressStep &step);

private:
    // The walk's anchor: a journal subtree that copied children go into
    // (the one made for a copied subtree, or an anchor made for them), and
    // the anchor's place among the top-level nodes.
    struct AnchorSlot {
        CChangeTree *pTree = nullptr;
        size_t nTopIndex = ~size_t(0);
    };

    void Visit(CRuleContext &ctx, CNNode *pCounterpart, CNNode *pNode, AnchorSlot &slot, CProgressStep &step);
    void WalkChildren(CNNode *pCounterpart, CNVTree *pTree, AnchorSlot &slot, CProgressStep &step);
    // The counterpart child of a source child on the new computer, moving
    // the cursor over the counterpart's children; rbDropped: the child is
    // left out altogether.
    CNNode *FindCounterpart(CNVTree *pCounterpart, size_t &rnCursor, CNNode *pChild, bool &rbDropped);
    CNNode *FindMappedCounterpart(CNVTree *pCounterpart, CNNode *pChild, LPCSTR lpszMapped, bool &rbDropped);
    // What a child of the new computer of the source child's name is to it:
    // its counterpart (same kind); no counterpart (a subtree facing a leaf,
    // or a kind that cannot have a tree and a leaf of one name, which drops
    // the source child); or a reason to look at the next child (a leaf
    // facing a subtree: a leaf of the name sorts after it).
    enum Facing { facingSame, facingNone, facingNext };
    Facing Face(const CNNode *pCandidate, const CNNode *pChild, bool &rbDropped) const;
    // A name holding a drive path of the old computer, as the new computer
    // has it; FALSE when it cannot be mapped.
    BOOL MapName(LPCSTR lpszName, CString &rMapped);
    void Collapse(AnchorSlot &slot);

    CChangeList &m_journal;
    CTreeType *m_pType;
    CNNode *m_pSourceTop;
    BOOL m_bTreeAndLeafNames;
    BOOL m_bConvertNames;
    // The two computers' disk snapshots, for mapping path names.
    CNVTree *m_pOldDisk;
    CNVTree *m_pNewDisk;
};
