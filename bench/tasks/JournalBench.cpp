// Building moving journals for two snapshots of 25,000, 50,000 and 100,000
// items each: half of the old computer's items are on the new one too, a
// tenth are only on the old one (copied), and the rest are temporary files
// that the rule set leaves out; the new computer has as many items, half of
// them its own. Time and memory per journal node (heap bytes, block
// overheads and names included), and a chain of parent journals of growing
// length over one target folder.
#include "engine/tasks/ChangeList.h"
#include "engine/tasks/Task.h"
#include "engine/tasks/TaskItemRoot.h"

#include "engine/journal/ChangeNodes.h"
#include "engine/rules/GlobalRuleSet.h"
#include "engine/rules/RuleList.h"
#include "engine/rules/TypeRuleSet.h"
#include "engine/snapshot/DiskTreeType.h"
#include "engine/snapshot/Machine.h"
#include "engine/snapshot/SnapshotNodes.h"
#include "engine/snapshot/TreeBranch.h"
#include "engine/snapshot/TreeRoot.h"

#include "bench/BenchMeasure.h"

#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// Also the step of the item numbers in BuildOne, so that no number occurs in two folders.
const int kItemsPerFolder = 100;

// A folder of the snapshot holding the items.
void Fill(CNVTree *folder, CTreeBranch *branch, const std::vector<std::string> &leaves,
          const std::vector<std::string> &trees, ULONGLONG size)
{
    CBlockCursor cursor;
    // The number of subtrees and leaves is announced before any child is created, and the same
    // cursor then goes to each CreateChild call. The loops below create exactly as many as were
    // reserved.
    folder->Reserve(static_cast<UINT>(trees.size()), static_cast<UINT>(leaves.size()), cursor);
    for (const std::string &name : trees) {
        CNNode *child = folder->CreateChild(NODE_SUBTREE | NODE_LOADED, cursor);
        child->SetName(name.c_str());
        child->AsTree()->SetBranch(branch);
    }
    for (const std::string &name : leaves) {
        CNNode *child = folder->CreateChild(NODE_LOADED, cursor);
        child->SetName(name.c_str());
        static_cast<CDiskLeaf *>(child)->SetSize(size);
    }
    // Sorting has to wait until every child has its name; only then is the folder marked as
    // sorted.
    folder->SortChildren();
    folder->MarkSorted();
}

// A computer with a disk snapshot (loaded, as from a file) of one drive
// whose top folders are given, each filled by the callback.
std::unique_ptr<CMachine> MakeComputer(CDiskTreeType &type, const char *name, BYTE id,
                                       const std::vector<std::string> &folders,
                                       const std::function<std::vector<std::string>(size_t)> &items)
{
    std::unique_ptr<CMachine> m(new CMachine);
    m->SetName(name);
    m->m_strComputerName = name;
    m->m_strUserName = "bench";
    // The id goes into the first and the last part, so the old and the new computer, with ids 1
    // and 2, have different identities.
    m->m_identity = {0xBE7C0000u + id, 1, 2, {3, 4, 5, 6, 7, 8, 9, id}};
    CTreeRoot *root = CTreeRoot::Create(m.get());
    root->Init(&type, "Disk", 3, CTreeRoot::stateLoaded);
    m->AddTreeRoot(root);
    root->EnsureRootTree();
    CBlockCursor cursor;
    // Room for one subtree and no leaves: the drive created below.
    root->GetRootTree()->Reserve(1, 0, cursor);
    CTreeBranch *branch = type.NewBranch(root, 1, "C:\\", FALSE, "Drive C Root Directory");
    root->GetBranches().Add(branch);
    CNNode *top = root->GetRootTree()->CreateChild(NODE_SUBTREE | NODE_LOADED, cursor);
    top->SetName("C:");
    top->AsTree()->SetBranch(branch);
    // Links branch and node in both directions, the node having been given the branch in the line
    // before.
    branch->SetNode(static_cast<CNVBTree *>(top->AsTree()));
    Fill(top->AsTree(), branch, {}, folders, 0);
    for (size_t i = 0; i < top->AsTree()->GetChildCount(); ++i) {
        CNVTree *folder = top->AsTree()->GetChild(i)->AsTree();
        // The index comes from the name, not from the position, since Fill has sorted the
        // children. The 15 characters of "Project folder " are skipped, so "Project folder 00012"
        // gives 12. Each folder name passed in must have this prefix and a number after it, or
        // stoul throws.
        const size_t index = static_cast<size_t>(std::stoul(folder->GetName() + 15));
        Fill(folder, branch, items(index), {}, 1000);
    }
    return m;
}

// The format must hold exactly one integer conversion. Results longer than 63 characters would be
// cut off.
std::string Numbered(const char *format, int n)
{
    char text[64];
    snprintf(text, sizeof text, format, n);
    return text;
}

// Totals that Count adds to; nodes includes the leaves.
struct Counts {
    size_t nodes = 0, leaves = 0;
};

// Adds the node and everything below it to c without clearing it, so several top nodes can be
// summed into one total.
void Count(CNNode *node, Counts &c)
{
    ++c.nodes;
    if (!node->IsSubtree()) {
        ++c.leaves;
        return;
    }
    for (size_t i = 0; i < node->AsTree()->GetChildCount(); ++i)
        Count(node->AsTree()->GetChild(i), c);
}

struct Result {
    double ms;
    Counts counts;
    double bytesPerNode;
};

// Sets up two computers with nItems each and measures the building of a single journal between
// their drives. Items come in whole folders of 100, so 25,000 make 250 folders and a remainder
// would be dropped.
Result BuildOne(CDiskTreeType &type, int nItems)
{
    const int folders = nItems / kItemsPerFolder;
    std::vector<std::string> names;
    for (int f = 0; f < folders; ++f)
        names.push_back(Numbered("Project folder %05d", f));
    // Folder 3 with i = 7 gives number 307, and its last digit 7 makes it a .tmp file. Of each 100
    // items, 60 are reports and 40 temporary files.
    auto oldItems = [](size_t f) {
        std::vector<std::string> items;
        for (int i = 0; i < kItemsPerFolder; ++i) {
            const int n = static_cast<int>(f) * kItemsPerFolder + i;
            // 0-4 on both computers, 5 only here, 6-9 temporary files.
            items.push_back(Numbered(i % 10 < 6 ? "report_%07d_final.doc" : "report_%07d_final.tmp", n));
        }
        return items;
    };
    // Uses the same numbers as oldItems, so for last digits 0 to 4 the names are equal on both
    // sides. Number 305 is a report on the old computer and a letter on the new one, so the report
    // exists only there.
    auto newItems = [](size_t f) {
        std::vector<std::string> items;
        for (int i = 0; i < kItemsPerFolder; ++i) {
            const int n = static_cast<int>(f) * kItemsPerFolder + i;
            items.push_back(Numbered(i % 10 < 5 ? "report_%07d_final.doc" : "letter_%07d_draft.doc", n));
        }
        return items;
    };
    // Both computers are declared before the task, which is given plain pointers to them, and so
    // they are destroyed after it.
    std::unique_ptr<CMachine> oldPc = MakeComputer(type, "Old", 1, names, oldItems);
    std::unique_ptr<CMachine> newPc = MakeComputer(type, "New", 2, names, newItems);
    CTask task(0x4C737446);
    task.SetMachines(oldPc.get(), newPc.get());
    CGlobalRuleSet *rules = new CGlobalRuleSet;
    // This rule takes the 40 temporary files of each old folder out of the journal; it is in place
    // before the journal is built.
    rules->GetTypeRuleSet(TREETYPE_DISK)->GetBranchRuleSet("<All>")->GetRules().AddIgnoreLeafRule("*.tmp", "temporary");
    task.GetRuleSetRef().SetRuleSet(rules);
    CTaskItemRoot *root = new CTaskItemRoot(&task, oldPc->FindTreeRoot(TREETYPE_DISK), rules);
    task.AddItemRoot(root);
    // Branch id 1 is the drive that MakeComputer sets up on both computers.
    CChangeList *journal = root->AddJournal(oldPc->FindBranchById(TREETYPE_DISK, 1),
                                            newPc->FindBranchById(TREETYPE_DISK, 1));
    // Walking the heaps takes time of its own, so it is done outside the two clock readings,
    // before the first and after the second.
    const ULONGLONG before = BenchHeapBytes();
    const LARGE_INTEGER a = BenchNow();
    // The nodes are only looked at here and not deleted; they are reached through the journal.
    OwningPtrVector<CNNode> *nodes = journal->EnsureBuilt();
    const LARGE_INTEGER b = BenchNow();
    const ULONGLONG after = BenchHeapBytes();
    Result r;
    r.ms = BenchMs(a, b);
    for (CNNode *node : *nodes)
        Count(node, r.counts);
    // The growth of the heap during the build, spread over all journal nodes, subtrees as well as
    // leaves.
    r.bytesPerNode = static_cast<double>(after - before) / static_cast<double>(r.counts.nodes);
    return r;
}

// k old folders that all go to one new folder: each journal the parent of
// the next. Every folder holds the same 400 files, and 100 of its own.
double BuildChain(CDiskTreeType &type, int k, size_t *items)
{
    std::vector<std::string> names;
    for (int f = 0; f < k; ++f)
        names.push_back(Numbered("Project folder %05d", f));
    // The 400 shared names are the same in every folder. A folder's own names start at its index
    // times 1000: folder 2 has 2000 to 2099, so no two folders meet.
    auto oldItems = [](size_t f) {
        std::vector<std::string> v;
        for (int i = 0; i < 400; ++i)
            v.push_back(Numbered("shared_%05d.doc", i));
        for (int i = 0; i < 100; ++i)
            v.push_back(Numbered("own_%05d.doc", static_cast<int>(f) * 1000 + i));
        return v;
    };
    std::unique_ptr<CMachine> oldPc = MakeComputer(type, "Old", 1, names, oldItems);
    // The new computer has one empty folder; its callback ignores the index 99999 read from the
    // name.
    std::unique_ptr<CMachine> newPc =
        MakeComputer(type, "New", 2, {"Project folder 99999"}, [](size_t) { return std::vector<std::string>(); });
    CTreeRoot *oldRoot = oldPc->FindTreeRoot(TREETYPE_DISK);
    CTreeRoot *newRoot = newPc->FindTreeRoot(TREETYPE_DISK);
    for (int f = 0; f < k; ++f) {
        // Ids start at 2 because 1 is the drive's branch. A chain of 50 uses 2 to 51 on the old
        // computer, and the AddJournal loop below looks them up by the same formula.
        CTreeBranch *b = type.NewBranch(oldRoot, static_cast<DWORD>(2 + f), ("C:\\" + names[f]).c_str(), FALSE,
                                        names[f].c_str());
        oldRoot->AddNestedBranch(b);
    }
    newRoot->AddNestedBranch(type.NewBranch(newRoot, 2, "C:\\Project folder 99999", FALSE, "Target"));
    CTask task(0x4C737446);
    task.SetMachines(oldPc.get(), newPc.get());
    // No rules are added here, so no file is left out by a pattern of this benchmark.
    task.GetRuleSetRef().SetRuleSet(new CGlobalRuleSet);
    CTaskItemRoot *root = new CTaskItemRoot(&task, oldRoot, task.GetRuleSet());
    task.AddItemRoot(root);
    // Each old folder is paired with the same new branch, id 2, and it is this common target that
    // makes the journals a chain.
    for (int f = 0; f < k; ++f)
        root->AddJournal(oldPc->FindBranchById(TREETYPE_DISK, static_cast<DWORD>(2 + f)),
                         newPc->FindBranchById(TREETYPE_DISK, 2));
    // Only CreateJournals is timed; making the computers, branches and journal objects is done by
    // now.
    const LARGE_INTEGER a = BenchNow();
    task.CreateJournals();
    const LARGE_INTEGER b = BenchNow();
    *items = static_cast<size_t>(k) * 500;
    return BenchMs(a, b);
}

} // namespace

int main()
{
    CDiskTreeType type;
    // Must stay in ascending order from 25,000 to 100,000, because the growth line below takes the
    // first and the last entry and names both sizes in its text.
    const int sizes[] = {25000, 50000, 100000};
    double first = 0, last = 0;
    for (int n : sizes) {
        BuildOne(type, n); // warm the heap
        Result r = BuildOne(type, n);
        printf("journal_bench: %6d items each: built in %6.1f ms, %6u journal nodes (%u leaves), "
               "%.1f bytes per node\n",
               n, r.ms, static_cast<unsigned>(r.counts.nodes), static_cast<unsigned>(r.counts.leaves),
               r.bytesPerNode);
        // first keeps the time of the smallest size, while last is overwritten each time and ends
        // with the largest. Four times the items in four times the time would print 4.00x.
        if (n == sizes[0])
            first = r.ms;
        last = r.ms;
    }
    printf("journal_bench: 100,000 items took %.2fx the time of 25,000 (goal: within 4.4x, under 1000 ms)\n",
           last / first);
    printf("journal_bench: fixed part of a journal leaf %u bytes, of a journal subtree %u bytes\n",
           static_cast<unsigned>(sizeof(CChangeLeaf)), static_cast<unsigned>(sizeof(CChangeTree)));
    // Each length doubles the one before, so a steady time per item means that the cost grows in
    // step with the chain.
    for (int k : {50, 100, 200}) {
        size_t items = 0;
        const double ms = BuildChain(type, k, &items);
        // Milliseconds become microseconds per item: 200 journals of 500 files are 100,000 items,
        // and 150 ms for them would be 1.50 us each.
        printf("journal_bench: a chain of %3d parent journals, %6u items: %6.1f ms (%.2f us per item)\n", k,
               static_cast<unsigned>(items), ms, ms * 1000.0 / static_cast<double>(items));
    }
    return 0;
}
