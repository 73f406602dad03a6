// The journal nodes as one kind: the factory that makes a subtree or a leaf
// from a flags word, the operations that take either, and the top-level
// records of a journal in a journal list file.
//
// A journal's content is a forest held by its journal (the tasks library's
// CChangeList) as an owning vector of CNNode pointers, each a CChangeTree or
// a CChangeLeaf; CNNode::AsChange() tells a journal node from a snapshot
// node, and the node's flags word (NodeFlags.h) says what it is and does.
#pragma once

#include "engine/journal/ChangeLeaf.h"
#include "engine/journal/ChangeTree.h"

#include "common/OwningPtrVector.h"

// A CChangeTree when bit 0 is set, else a CSpecialChangeLeaf for action 4,
// else a CChangeLeaf; its flags word is set to the word exactly.
CNNode *CreateChangeNode(DWORD dwFlags, CChangeJournal *pJournal);

// The journal node as its class; null for a node of another class.
CChangeTree *ToChangeTree(CNNode *pNode);
CChangeLeaf *ToChangeLeaf(CNNode *pNode);

// What every journal node takes of the snapshot node it stands for: its
// name (shared: the snapshot outlives the journal) and, at the top of the
// journal, the path of its parent below the source branch's top node.
void TakeChangeSource(CNNode &change, CNNode &source);
// A journal node's data in a journal list file before its kind's own:
// name, then parent path.
void SerializeChangeName(CArcArchive &ar, CNNode &change);

// Action 3 or 4 in a flags word.
BOOL IsCopyAction(DWORD dwFlags);
// The journal path of a node: its parent path and name at the top of the
// journal, the top-level ancestor's path and the path below it for nested nodes.
CString ChangePathBelowBranch(const CNNode &node);
// The location branch's base path joined with that path.
CString ChangeLocation(const CNNode &node);
// What copying the node moves: a leaf's copy size, a subtree's total.
ULONGLONG ChangeCopySize(const CNNode &node);
void CountChangeItems(const CNNode &node, JournalTotals &totals);

// Either kind's WriteToVan.
void WriteChangeToVan(CNNode &node, CChangeExecContext &ctx, CProgressStep &step, COpenItem *pSourceParent);
// Either kind's SkipFromVan.
void SkipChangeFromVan(CNNode &node, CChangeExecContext &ctx, CProgressStep &step);

// The top-level nodes of a journal record: their count, then per node its
// flags word and its record (CNNode::Serialize), under a silent progress
// scope. Loading appends the nodes read to the vector.
void SerializeChangeNodes(CArcArchive &ar, CChangeJournal *pJournal, OwningPtrVector<CNNode> &nodes);
