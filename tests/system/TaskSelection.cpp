// The selection of a fill task: every item its journals copy.
#include "tests/system/MigrationCheck.h"

#include "engine/journal/ChangeNodes.h"
#include "engine/snapshot/NodeFlags.h"
#include "engine/snapshot/TreeBranch.h"
#include "engine/snapshot/TreeType.h"
#include "engine/tasks/ChangeList.h"
#include "engine/tasks/Task.h"
#include "engine/tasks/TaskItemRoot.h"

namespace systest {

namespace {

// Empty parts and a trailing backslash add no separator: "C:\" with "a" gives "C:\a", and an empty
// base with "a" gives just "a".
std::string Join(const std::string &base, const std::string &rest)
{
    if (rest.empty())
        return base;
    if (base.empty() || base.back() == '\\')
        return base + rest;
    return base + "\\" + rest;
}

// State for one journal's walk. The selection is a reference, so the items of all journals collect
// in the caller's one list.
struct Walk {
    Selection &selection;
    bool registry;
    std::string sourceBase, targetBase;

    // The node whose parent lies at parentPath below both branches.
    void Node(CNNode &node, const std::string &parentPath)
    {
        const bool tree = (node.GetFlags() & NODE_SUBTREE) != 0;
        const std::string name = node.GetName() ? node.GetName() : "";
        const DWORD flags = node.GetFlags();
        // A node that is not copied adds no item itself, but its children are still walked below.
        if (IsCopyAction(flags)) {
            SelectedItem item;
            if (tree || !registry) {
                item.kind = tree ? (registry ? kindKey : kindFolder) : kindFile;
                item.oldPath = Join(sourceBase, Join(parentPath, name));
                item.newPath = Join(targetBase, Join(parentPath, name));
            } else {
                // A value is split from its key by "|" rather than a backslash: value "V" in key
                // "K" ends in "K|V", and an unnamed value ends in a bare "|".
                item.kind = kindValue;
                item.oldPath = Join(sourceBase, parentPath) + "|" + name;
                item.newPath = Join(targetBase, parentPath) + "|" + name;
            }
            item.special = NodeAction(flags) == NODE_ACTION_COPYSPECIAL ? static_cast<int>(NodeSpecialKind(flags)) : 0;
            selection.items.push_back(item);
        }
        // The parent's item is added before its children's, and each level lengthens the parent
        // path by the node's name.
        if (CNVTree *children = node.AsTree())
            for (size_t i = 0; i < children->GetChildCount(); ++i)
                Node(*children->GetChild(i), Join(parentPath, name));
    }
};

} // namespace

Selection SelectionOfTask(CTask &task)
{
    Selection selection;
    // The loops below read the journals, so they have to be created first.
    task.CreateJournals();
    for (size_t r = 0; r < task.GetItemRootCount(); ++r) {
        CTaskItemRoot *root = task.GetItemRoot(r);
        const bool registry = root->GetTreeType() && root->GetTreeType()->GetTypeId() == TREETYPE_REGISTRY;
        for (size_t j = 0; j < root->GetJournalCount(); ++j) {
            CChangeList *journal = root->GetJournal(j);
            CTreeBranch *source = journal->GetSourceBranch(), *target = journal->GetTargetBranch();
            OwningPtrVector<CNNode> *changes = journal->EnsureBuilt();
            // A journal that lacks a branch or its changes adds neither items nor a mapping.
            if (!source || !target || !changes)
                continue;
            Walk walk{selection, registry, source->GetBasePath(), target->GetBasePath()};
            // Only disk journals record which old base path became which new one.
            if (!registry)
                selection.mappings.push_back({walk.sourceBase, walk.targetBase});
            for (CNNode *node : *changes) {
                // A top node that is no change, or has no parent path, is taken to lie directly at
                // the branch base.
                CChange *change = node->AsChange();
                walk.Node(*node, change && change->GetParentPath() ? change->GetParentPath() : "");
            }
        }
    }
    return selection;
}

} // namespace systest
