// Evaluating rules against snapshot nodes: kind and existence bits, the
// path below the branch and the name, the default rule, and the order in
// which rules and branch rule sets decide.
#include <gtest/gtest.h>

#include "engine/rules/GlobalRuleSet.h"
#include "engine/rules/RuleContext.h"
#include "engine/snapshot/TreeBranch.h"

namespace {

// A branch whose top node holds a small tree:
//   top \ Software \ Microsoft \ Run \ value, Run \ Deeper \ value
//   top \ boot.sys, top \ Windows \ win.sys
class Evaluate : public ::testing::Test {
protected:
    void SetUp() override
    {
        top.SetName("HKEY_LOCAL_MACHINE");
        branch.SetNode(&top);
        top.SetBranch(&branch);
        software = Tree(&top, "Software");
        microsoft = Tree(software, "Microsoft");
        run = Tree(microsoft, "Run");
        runValue = Leaf(run, "Tray");
        deeper = Tree(run, "Deeper");
        deeperValue = Leaf(deeper, "Tray");
        bootSys = Leaf(&top, "boot.sys");
        windows = Tree(&top, "Windows");
        winSys = Leaf(windows, "win.sys");
    }

    static CNVTree *Tree(CNVTree *parent, const char *name)
    {
        CNVTree *t = new CNVTree(NODE_SUBTREE | NODE_LOADED);
        t->SetName(name);
        parent->AppendChild(t);
        return t;
    }

    static CNNode *Leaf(CNVTree *parent, const char *name)
    {
        CNNode *n = new CNNode(NODE_LOADED);
        n->SetName(name);
        parent->AppendChild(n);
        return n;
    }

    // The action a rule gives the node (its parent's context).
    int Decide(const CRule &rule, CNNode *node, int exists = 0)
    {
        CRuleContext context(node->GetParent(), &branch);
        context.Set(exists, node);
        CRuleAction action(CRuleAction::actionCopySpecial); // garbage
        int result = rule.Evaluate(action, context);
        EXPECT_EQ(result, action.GetAction());
        return result;
    }

    CTreeBranch branch;
    CNVBTree top{NODE_SUBTREE | NODE_LOADED};
    CNVTree *software, *microsoft, *run, *deeper, *windows;
    CNNode *runValue, *deeperValue, *bootSys, *winSys;
};

CCustomRule Ignore(const char *pattern, DWORD flags)
{
    return CCustomRule(pattern, flags, CRuleAction(CRuleAction::actionIgnore), "r");
}

} // namespace

TEST_F(Evaluate, KindAndExistenceFlags)
{
    CNNode *leaf = bootSys;
    CNNode *tree = windows;
    for (DWORD flags = 0; flags < 16; ++flags) {
        CCustomRule rule = Ignore("*", flags);
        for (int exists = 0; exists < 2; ++exists) {
            bool existence = (flags & (exists ? RULE_PRESENT : RULE_ABSENT)) != 0;
            EXPECT_EQ(existence && (flags & RULE_LEAF) ? 1 : 0, Decide(rule, leaf, exists)) << flags << " " << exists;
            EXPECT_EQ(existence && (flags & RULE_TREE) ? 1 : 0, Decide(rule, tree, exists)) << flags << " " << exists;
        }
    }
}

TEST_F(Evaluate, PathsAndNames)
{
    CCustomRule runRule = Ignore("Software\\Microsoft\\Run\\*", RULE_FLAGS_LEAVES);
    EXPECT_EQ(1, Decide(runRule, runValue));
    EXPECT_EQ(0, Decide(runRule, deeperValue)); // the path must be exactly the key

    CCustomRule below = Ignore("Software\\*\\*", RULE_FLAGS_LEAVES); // "*" crosses "\"
    EXPECT_EQ(1, Decide(below, runValue));
    EXPECT_EQ(1, Decide(below, deeperValue));
    EXPECT_EQ(0, Decide(below, bootSys));

    CCustomRule rootOnly = Ignore("\\*.sys", RULE_FLAGS_LEAVES);
    EXPECT_EQ(1, Decide(rootOnly, bootSys));
    EXPECT_EQ(0, Decide(rootOnly, winSys));
    CCustomRule anywhere = Ignore("*.SYS", RULE_FLAGS_LEAVES);
    EXPECT_EQ(1, Decide(anywhere, bootSys));
    EXPECT_EQ(1, Decide(anywhere, winSys));

    CCustomRule names = Ignore("Software\\Microsoft\\x", RULE_FLAGS_TREES);
    names.NamePatterns().Set("~Run");
    EXPECT_EQ(0, Decide(names, run));
    names.NamePatterns().Set("r?n");
    EXPECT_EQ(1, Decide(names, run));

    // The top node has no parent: path and name are both empty.
    CRuleContext topContext(nullptr, &branch);
    topContext.Set(0, &top);
    EXPECT_STREQ("", topContext.GetName());
    EXPECT_STREQ("", topContext.GetPath());
    CRuleAction action;
    EXPECT_EQ(1, Ignore("\\", RULE_FLAGS_TREES).Evaluate(action, topContext));
    EXPECT_EQ(0, Ignore("\\?*", RULE_FLAGS_TREES).Evaluate(action, topContext));

    // The path is the parent's below the top node, built once per context.
    CRuleContext context(deeper, &branch);
    context.Set(0, deeperValue);
    EXPECT_STREQ("Software\\Microsoft\\Run\\Deeper", context.GetPath());
    EXPECT_STREQ("Tray", context.GetName());
}

TEST_F(Evaluate, SpecialCopyKeepsItsKind)
{
    CRuleAction special;
    special.SetCopySpecial(7);
    CCustomRule rule("*.sys", 5, special, "s");
    CRuleContext context(windows, &branch);
    context.Set(0, winSys);
    CRuleAction action;
    EXPECT_EQ(4, rule.Evaluate(action, context));
    EXPECT_EQ(7, action.GetSpecialKind());
    context.Set(1, winSys);
    EXPECT_EQ(0, rule.Evaluate(action, context));
    EXPECT_EQ(0, action.GetSpecialKind());
}

TEST_F(Evaluate, DefaultRuleAndNoNode)
{
    CDefaultRule def;
    EXPECT_EQ(3, Decide(def, winSys, 0));
    EXPECT_EQ(0, Decide(def, winSys, 1));
    EXPECT_EQ(3, Decide(def, windows, 0));

    CRuleContext context(windows, &branch);
    context.Set(0, nullptr);
    CRuleAction action;
    EXPECT_EQ(0, def.Evaluate(action, context));
    EXPECT_EQ(0, Ignore("*", 15).Evaluate(action, context));
    EXPECT_STREQ("", context.GetName());

    // A rule set without a type rule set for the kind leaves the default rule.
    CGlobalRuleSet set;
    EXPECT_EQ(nullptr, set.FindTypeRuleSet(RULE_TYPE_REGISTRY));
    context.Set(0, winSys);
    EXPECT_EQ(3, set.GetDefaultRule().Evaluate(action, context));
}

TEST_F(Evaluate, FirstDecisionWins)
{
    CTypeRuleSet reg(RULE_TYPE_REGISTRY);
    CBranchRuleSet *before = reg.GetBranchRuleSet("<Before All>");
    CBranchRuleSet *all = reg.GetBranchRuleSet("<All>");
    before->GetRules().AddIgnoreLeafRule("Nothing\\*", "no");
    before->GetRules().AddCopyRule("*.sys", 9, "present only");
    all->GetRules().AddIgnoreLeafRule("*.sys", "ignore");
    all->GetRules().AddCopyLeafRule("*", "copy");

    CBranchRuleSetList list = {before, all};
    CRuleContext context(windows, &branch);
    CRuleAction action;
    context.Set(1, winSys);
    EXPECT_EQ(3, EvaluateBranchRuleSets(action, list, context)); // the first set's second rule
    context.Set(0, winSys);
    EXPECT_EQ(1, EvaluateBranchRuleSets(action, list, context)); // the next set's first rule
    context.Set(0, windows);
    EXPECT_EQ(0, EvaluateBranchRuleSets(action, list, context)); // no rule for subtrees
    EXPECT_EQ(0, EvaluateBranchRuleSets(action, CBranchRuleSetList(), context));
}
