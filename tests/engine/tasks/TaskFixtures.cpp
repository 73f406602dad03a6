/*
 * Builds in-memory computers for the task tests, acts as the task host that takes them, and turns
 * journals into text. The builder's calls only collect a plan of roots, branches and item nodes;
 * Build() makes real snapshot nodes of it, stores them in a memory file and hands out the computer
 * loaded from there. Builder calls act on the root added last, so a root comes first, then its top
 * branches, then nested branches and items. A migration holds two such computers and a fill task
 * that points at them, and makes its item roots and journals on request.
 */
#include "tests/engine/tasks/TaskFixtures.h"
#include "tests/engine/journal/JournalFixtures.h"

#include "engine/snapshot/SnapshotNodes.h"

#include "engine/archive/ArcArchive.h"
#include "engine/tasks/services/ProgressScope.h"

#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <map>

namespace tasktest {

// A function-local static is made at the first call, so no caller depends on the order in which
// source files set up their globals.
CDiskTreeType &Disk()
{
    static CDiskTreeType type;
    return type;
}

CRegTreeType &Reg()
{
    static CRegTreeType type;
    return type;
}

// ---- computers

namespace {

// One planned folder, key or leaf; shortName is used for folders only, and size for leaves only.
struct ItemNode {
    std::string name;
    std::string shortName;
    bool tree = true;
    ULONGLONG size = 0;
    // Held by pointer, so a node stays where it is when the vector grows and Item() can keep a raw
    // pointer to it while adding more.
    std::vector<std::unique_ptr<ItemNode>> children;

    // Finds or adds a child. Names compare without case and the first spelling stays; a folder and
    // a leaf of one name are two different children.
    ItemNode *Child(const std::string &childName, bool childTree)
    {
        for (auto &c : children)
            if (lstrcmpiA(c->name.c_str(), childName.c_str()) == 0 && c->tree == childTree)
                return c.get();
        children.emplace_back(new ItemNode);
        children.back()->name = childName;
        children.back()->tree = childTree;
        return children.back().get();
    }
};

struct BranchPlan {
    DWORD id;
    std::string base, title, kind;
    // Also true for a branch added by Absent(), which has no planned folder.
    bool nested;
};

struct RootPlan {
    CTreeType *type;
    std::string name;
    std::vector<BranchPlan> branches;
    std::map<std::string, std::unique_ptr<ItemNode>> tops; // by base path
};

// Turns the planned children of one node into snapshot nodes, depth first. Subtrees and leaves are
// counted beforehand because Reserve() takes both numbers; its cursor then goes through each
// CreateChild() to LoadComplete().
void Materialise(CNVTree *node, ItemNode &plan, CTreeBranch *branch)
{
    UINT trees = 0, leaves = 0;
    for (auto &c : plan.children)
        ++*(c->tree ? &trees : &leaves);
    CBlockCursor cursor;
    EXPECT_TRUE(node->Reserve(trees, leaves, cursor));
    for (auto &c : plan.children) {
        CNNode *child = node->CreateChild(c->tree ? NODE_SUBTREE | NODE_LOADED : NODE_LOADED, cursor);
        child->SetName(c->name.c_str());
        if (CDiskLeaf *d = dynamic_cast<CDiskLeaf *>(child))
            d->SetSize(c->size);
        else if (CRegLeaf *r = dynamic_cast<CRegLeaf *>(child))
            r->SetSize(static_cast<DWORD>(c->size));
        if (CDiskTree *dt = dynamic_cast<CDiskTree *>(child))
            dt->SetShortName(c->shortName.c_str());
        if (CNVTree *tree = child->AsTree()) {
            tree->SetBranch(branch);
            Materialise(tree, *c, branch);
        }
    }
    node->LoadComplete(cursor);
    // Sorting waits until the children have their names.
    node->SortChildren();
    node->MarkSorted();
}

} // namespace

struct ComputerBuilder::Plan {
    std::string friendly, user;
    BYTE idByte;
    std::vector<std::unique_ptr<RootPlan>> roots;
};

ComputerBuilder::ComputerBuilder(const char *friendly, const char *user, BYTE idByte) : m_plan(new Plan)
{
    m_plan->friendly = friendly;
    m_plan->user = user;
    m_plan->idByte = idByte;
}

// Defaulted here and not in the header, because the unique_ptr needs the complete Plan to delete
// it.
ComputerBuilder::ComputerBuilder(ComputerBuilder &&other) noexcept = default;

ComputerBuilder::~ComputerBuilder() = default;

ComputerBuilder &ComputerBuilder::Root(CTreeType &type, const char *name)
{
    m_plan->roots.emplace_back(new RootPlan);
    m_plan->roots.back()->type = &type;
    m_plan->roots.back()->name = name;
    return *this;
}

// Needs a Root() call before it. The same base given again replaces its planned tree, and the
// items added so far are lost.
ComputerBuilder &ComputerBuilder::Top(DWORD id, const char *base, const char *title, const char *kind)
{
    RootPlan &root = *m_plan->roots.back();
    root.branches.push_back({id, base, title, kind, false});
    root.tops[base].reset(new ItemNode);
    return *this;
}

// Plans the folder as well, through Item() with a closing backslash, so the top branch that holds
// it must be there already.
ComputerBuilder &ComputerBuilder::Nested(DWORD id, const char *base, const char *title, const char *kind)
{
    m_plan->roots.back()->branches.push_back({id, base, title, kind, true});
    return Item(std::string(base) + "\\");
}

ComputerBuilder &ComputerBuilder::Absent(DWORD id, const char *base, const char *title)
{
    m_plan->roots.back()->branches.push_back({id, base, title, "", true});
    return *this;
}

ComputerBuilder &ComputerBuilder::Items(std::initializer_list<std::string> items)
{
    for (const std::string &item : items)
        Item(item);
    return *this;
}

// Splits an item into top branch, folder path and leaf. "HKEY_CURRENT_USER\Soft|v=4" gives the
// path "\Soft", the leaf "v" and size 4; "C:\Docs\a.txt=5" gives "Docs", "a.txt" and 5.
ComputerBuilder &ComputerBuilder::Item(const std::string &item)
{
    RootPlan &root = *m_plan->roots.back();
    // The top branch whose base path the item begins with.
    ItemNode *top = nullptr;
    std::string rest;
    // There is no break: a base sorts after any base that is a prefix of it, so the longest match
    // is found last and wins.
    for (auto &t : root.tops) {
        if (item.size() >= t.first.size() && lstrcmpiA(item.substr(0, t.first.size()).c_str(), t.first.c_str()) == 0) {
            top = t.second.get();
            rest = item.substr(t.first.size());
        }
    }
    EXPECT_NE(nullptr, top) << item;
    if (!top)
        return *this;
    std::string leaf;
    ULONGLONG size = 0;
    const size_t bar = rest.find('|');
    const size_t eq = rest.rfind('=');
    // The test of eq comes first, since rest is empty for an item that is just the base, and
    // back() needs a character.
    const bool isLeaf = bar != std::string::npos || (eq != std::string::npos && rest.back() != '\\');
    if (isLeaf) {
        size = eq != std::string::npos ? std::stoull(rest.substr(eq + 1)) : 0;
        rest = rest.substr(0, eq);
        if (bar != std::string::npos) {
            leaf = rest.substr(bar + 1);
            rest = rest.substr(0, bar);
        } else {
            const size_t slash = rest.rfind('\\');
            leaf = slash == std::string::npos ? rest : rest.substr(slash + 1);
            rest = slash == std::string::npos ? std::string() : rest.substr(0, slash);
        }
    }
    ItemNode *cur = top;
    for (std::string part : tov::SplitPath(rest)) {
        std::string shortName;
        const size_t lt = part.find('<');
        if (lt != std::string::npos && part.back() == '>') {
            // For "Long<SHORT~1>" lt is 4 and the size 13, so the 7 characters from position 5 are
            // taken.
            shortName = part.substr(lt + 1, part.size() - lt - 2);
            part = part.substr(0, lt);
        }
        cur = cur->Child(part, true);
        // A later item that names the folder without "<...>" leaves its short name as it was.
        if (!shortName.empty())
            cur->shortName = shortName;
    }
    if (isLeaf)
        cur->Child(leaf, false)->size = size;
    return *this;
}

std::unique_ptr<CMachine> ComputerBuilder::Build()
{
    CMachine made;
    made.SetName(m_plan->friendly.c_str());
    made.m_strComputerName = (m_plan->friendly + "-PC").c_str();
    made.m_strUserName = m_plan->user.c_str();
    // idByte goes into both ends of the identity, so computers built with different bytes never
    // share one.
    made.m_identity = {0x7A11E500u + m_plan->idByte, 0x11, 0x22, {1, 2, 3, 4, 5, 6, 7, m_plan->idByte}};
    for (auto &plan : m_plan->roots) {
        CTreeRoot *root = CTreeRoot::Create(&made);
        root->Init(plan->type, plan->name.c_str(), plan->type->GetImage(), CTreeRoot::stateLoaded);
        made.AddTreeRoot(root);
        root->EnsureRootTree();
        CNVTree *rootTree = root->GetRootTree();
        CBlockCursor cursor;
        rootTree->Reserve(static_cast<UINT>(plan->tops.size()), 0, cursor);
        for (const BranchPlan &b : plan->branches) {
            CTreeBranch *branch = plan->type->NewBranch(root, b.id, b.base.c_str(), FALSE, b.title.c_str());
            branch->SetKind(b.kind.c_str());
            if (b.nested) {
                // A nested branch gets no node below the root tree, since its folder lies inside a
                // top branch; the loop further down binds it.
                EXPECT_TRUE(root->AddNestedBranch(branch)) << b.base;
                continue;
            }
            root->GetBranches().Add(branch);
            CNNode *top = rootTree->CreateChild(NODE_SUBTREE | NODE_LOADED, cursor);
            // A drive base such as "C:\" names its node "C:"; a base such as "HKEY_CURRENT_USER"
            // is used whole.
            top->SetName(b.base.size() == 3 && b.base[1] == ':' ? b.base.substr(0, 2).c_str() : b.base.c_str());
            top->AsTree()->SetBranch(branch);
            branch->SetNode(static_cast<CNVBTree *>(top->AsTree()));
            Materialise(top->AsTree(), *plan->tops[b.base], branch);
        }
        // Nested branches take over their subtrees once those exist.
        for (size_t i = 0; i < root->GetBranches().GetCount(); ++i) {
            CTreeBranch *branch = root->GetBranches().GetAt(i);
            if (branch->IsNested())
                branch->InitNestedNode(rootTree);
        }
    }
    // Written and read back: a loaded snapshot, as from a file.
    CMemFile file;
    {
        CArcArchive ar(&file, CArchive::store);
        CProgressScope scope("", nullptr, CProgressScope::modeNone);
        made.SerializeRecord(ar);
        for (size_t i = 0; i < made.GetTreeRootCount(); ++i)
            made.GetTreeRoot(i)->SerializeSnapshot(ar, scope);
        // Closed before the rewind, so that nothing is left in the archive's buffer when the file
        // is read.
        ar.Close();
    }
    file.SeekToBegin();
    std::unique_ptr<CMachine> loaded(new CMachine);
    CArcArchive ar(&file, CArchive::load);
    CProgressScope scope("", nullptr, CProgressScope::modeNone);
    // Read in the order of writing: the record brings the list of roots, which the loop then fills
    // one by one.
    loaded->SerializeRecord(ar);
    for (size_t i = 0; i < loaded->GetTreeRootCount(); ++i)
        loaded->GetTreeRoot(i)->SerializeSnapshot(ar, scope);
    EXPECT_EQ(CTreeRoot::stateLoaded, loaded->GetSnapshotState());
    return loaded;
}

// ---- the project

int TestProject::tasksAlive = 0;

// Becomes the task host and remembers the one before, which the destructor puts back; nested
// projects must therefore end in reverse order.
TestProject::TestProject()
{
    m_prev = SetTaskHost(this);
}

TestProject::~TestProject()
{
    SetTaskHost(m_prev);
}

// An unknown tag returns null and leaves the error alone. A refused tag also sets the text, but
// only when no earlier message is there.
CTask *TestProject::CreateTaskForTag(DWORD dwTag, CString &rError)
{
    if (dwTag != TASK_TAG_FILL && dwTag != TASK_TAG_UNLOAD && dwTag != TASK_TAG_UNDO)
        return nullptr;
    for (DWORD refused : refusedTags) {
        if (refused == dwTag) {
            if (rError.IsEmpty())
                rError = "There is already such a task in the project.";
            return nullptr;
        }
    }
    ++tasksMade;
    return new CountedTask(dwTag);
}

CMachine *TestProject::FindSameMachine(const CMachine *pMachine, const CMachine *pExcluded)
{
    for (auto &m : machines)
        if (m.get() != pExcluded && m->IsSameSnapshot(pMachine))
            return m.get();
    return nullptr;
}

// Takes ownership, so the caller must have released the pointer.
void TestProject::AddMachine(CMachine *pMachine)
{
    machines.emplace_back(pMachine);
}

void TestProject::RemoveTask(CTask *pTask)
{
    delete pTask;
}

// ---- migrations

Migration::Migration(std::unique_ptr<CMachine> oldPc, std::unique_ptr<CMachine> newPc)
    : m_old(std::move(oldPc)), m_new(std::move(newPc)), m_task(new CTask(TASK_TAG_FILL))
{
    m_task->SetMachines(m_old.get(), m_new.get());
    m_task->GetRuleSetRef().SetRuleSet(new CGlobalRuleSet);
}

Migration::~Migration()
{
    m_task.reset();
}

CRuleList &Migration::BranchRules(DWORD typeId, const char *branchSet)
{
    return Rules().GetTypeRuleSet(static_cast<int>(typeId))->GetBranchRuleSet(branchSet)->GetRules();
}

// One root per tree type, made at the first call; the order of first calls is the order of the
// roots in the task.
CTaskItemRoot *Migration::Root(DWORD typeId)
{
    if (CTaskItemRoot *root = m_task->FindItemRoot(typeId))
        return root;
    CTaskItemRoot *root = new CTaskItemRoot(m_task.get(), m_old->FindTreeRoot(typeId), &Rules());
    m_task->AddItemRoot(root);
    return root;
}

CChangeList *Migration::Journal(DWORD typeId, DWORD sourceId, DWORD targetId)
{
    CTreeBranch *source = m_task->FindSourceBranch(typeId, sourceId);
    CTreeBranch *target = m_task->FindTargetBranch(typeId, targetId);
    EXPECT_NE(nullptr, source) << sourceId;
    return Root(typeId)->AddJournal(source, target);
}

// Builds the journal if that is still to do. A node at the top of its branch has an empty parent
// path and so starts with ">", as in ">Dx/:3{x.txt:3}".
std::string Built(CChangeList *journal)
{
    OwningPtrVector<CNNode> *nodes = journal->EnsureBuilt();
    if (!nodes)
        return "(stopped)";
    std::string s;
    for (CNNode *node : *nodes) {
        if (!s.empty())
            s += " | ";
        s += node->AsChange()->GetParentPath() + std::string(">") + jtest::Describe(node);
    }
    return s;
}

} // namespace tasktest
