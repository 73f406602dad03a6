// Judging one made-up item of a branch under a rule set, the way the
// journal builder gathers the branch rule sets.
#pragma once

#include "engine/rules/GlobalRuleSet.h"
#include "engine/rules/RuleContext.h"
#include "engine/snapshot/NVTree.h"
#include "engine/snapshot/TreeBranch.h"

#include <memory>
#include <string>
#include <vector>

namespace rulestest {

// The branch rule sets that apply to a branch of that title and kind.
inline CBranchRuleSetList Gather(const CTypeRuleSet &type, const char *title, const char *kind)
{
    CBranchRuleSetList list;
    for (const char *name : {"<Before All>", title, kind, "<All>"})
        type.GatherBranchRuleSets(name, list);
    return list;
}

struct Item {
    int type;
    const char *title;
    const char *kind;
    std::vector<std::string> parents; // folders or keys below the branch's top
    const char *name;
    bool leaf;
    int existsOnTarget;
};

// The action (and kind) the rule set gives the item; 0 when none decides.
inline CRuleAction Judge(const CGlobalRuleSet &rules, const Item &item)
{
    CRuleAction action;
    const CTypeRuleSet *type = rules.FindTypeRuleSet(item.type);
    if (!type)
        return action;
    std::unique_ptr<CNVBTree> top(new CNVBTree);
    top->SetName("top");
    std::unique_ptr<CTreeBranch> branch(new CTreeBranch);
    branch->SetName(item.title);
    branch->SetKind(item.kind);
    branch->SetNode(top.get());
    CNVTree *parent = top.get();
    for (const std::string &name : item.parents) {
        CNVTree *child = new CNVTree;
        child->SetName(name.c_str());
        parent->AppendChild(child);
        parent = child;
    }
    CNNode *node = item.leaf ? new CNNode(0) : new CNVTree;
    node->SetName(item.name);
    parent->AppendChild(node);
    CRuleContext context(parent, branch.get());
    context.Set(item.existsOnTarget, node);
    EvaluateBranchRuleSets(action, Gather(*type, item.title, item.kind), context);
    branch->SetNode(nullptr);
    return action;
}

} // namespace rulestest
