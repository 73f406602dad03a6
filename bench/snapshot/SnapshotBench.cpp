// Snapshot of 100,000 files through the disk server: time to read and
// serialise it, time to load it back, and the memory the nodes take
// (heap bytes, block overheads and names included).
#include "engine/snapshot/SnapshotNodes.h"
#include "engine/snapshot/TreeBranch.h"
#include "engine/snapshot/TreeRoot.h"
#include "engine/snapshot/TreeType.h"
#include "servers/contract/BxContract.h"

#include "engine/archive/ArcArchive.h"
#include "engine/tasks/services/ProgressScope.h"

#include "bench/BenchMeasure.h"

#include <cstdio>
#include <string>

namespace {

const int kFolders = 100;
const int kFilesPerFolder = 1000;

// Supplies the root node when a tree of this type is built; here it is a CDiskTree, whose size
// main prints as that of a folder node.
class BenchDiskType : public CTreeType {
public:
    BenchDiskType() : CTreeType(CLSID_Disktrellis, TREETYPE_DISK, 3) {}
    CNVTree *NewRootTree() override { return new CDiskTree; }
};

// Creates the files once and leaves them in place, so later runs skip the work. The marker file is
// written last: after an interrupted run it is missing, and the next run goes through all files
// again.
bool MakeFixture(const std::string &base)
{
    std::string marker = base + "\\complete";
    if (GetFileAttributesA(marker.c_str()) != INVALID_FILE_ATTRIBUTES)
        return true;
    CreateDirectoryA(base.c_str(), nullptr);
    char path[MAX_PATH];
    for (int d = 0; d < kFolders; ++d) {
        snprintf(path, sizeof path, "%s\\Project folder %03d", base.c_str(), d);
        CreateDirectoryA(path, nullptr);
        for (int f = 0; f < kFilesPerFolder; ++f) {
            snprintf(path, sizeof path, "%s\\Project folder %03d\\report_%05d_final.doc", base.c_str(), d, f);
            // CREATE_ALWAYS accepts files that an unfinished earlier run left behind.
            HANDLE h = CreateFileA(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
            if (h == INVALID_HANDLE_VALUE)
                return false;
            CloseHandle(h);
        }
    }
    HANDLE h = CreateFileA(marker.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    CloseHandle(h);
    return true;
}

// Returns the number of nodes including n itself and adds the leaves to *leaves, which the caller
// must set to zero first. A folder with three files gives 4 nodes and 3 leaves.
size_t CountNodes(CNNode *n, size_t *leaves)
{
    if (!n->IsSubtree()) {
        ++*leaves;
        return 1;
    }
    size_t total = 1;
    for (size_t i = 0; i < n->AsTree()->GetChildCount(); ++i)
        total += CountNodes(n->AsTree()->GetChild(i), leaves);
    return total;
}

} // namespace

int main()
{
    // COM must be ready before the tree root reaches for the disk server.
    CoInitialize(nullptr);
    const std::string base = "D:\\TovanelSnapshotBench";
    LARGE_INTEGER t0 = BenchNow();
    if (!MakeFixture(base)) {
        printf("snapshot_bench: cannot make the fixture in %s\n", base.c_str());
        return 1;
    }
    LARGE_INTEGER t1 = BenchNow();
    printf("snapshot_bench: fixture of %d files ready (%.0f ms)\n", kFolders * kFilesPerFolder, BenchMs(t0, t1));

    BenchDiskType type;
    CProgressScope scope("", nullptr, CProgressScope::modeNone);
    // The file grows in steps of 1 MB, which keeps reallocations few while the snapshot is being
    // written.
    CMemFile file(1 << 20);
    ULONGLONG liveBytes = 0, loadedBytes = 0;
    size_t nodes = 0, leaves = 0;
    double storeMs = 0, loadMs = 0;
    {
        // On the heap, so that the live tree can be deleted before the load is measured.
        CTreeRoot *root = new CTreeRoot;
        if (!root->Init(&type, "Disk", 3, CTreeRoot::stateLive)) {
            printf("snapshot_bench: no disk server\n");
            return 1;
        }
        root->ReserveTopBranches(1);
        root->AddTopBranch(type.NewBranch(root, 1, base.c_str(), TRUE, "Bench"));
        // Taken after the root and its branch exist, so their own memory is not charged to the
        // nodes.
        ULONGLONG before = BenchHeapBytes();
        LARGE_INTEGER a = BenchNow();
        CArcArchive ar(&file, CArchive::store);
        root->SerializeSnapshot(ar, scope);
        // Closing pushes the archive's buffered bytes into the memory file; it belongs to the
        // storing time and must come before the file's length is used.
        ar.Close();
        LARGE_INTEGER b = BenchNow();
        storeMs = BenchMs(a, b);
        // Counted after the clock has stopped, while the tree is still there.
        nodes = CountNodes(root->GetRootTree(), &leaves);
        // The archive's memory file is not the snapshot's.
        liveBytes = BenchHeapBytes() - before - file.GetLength();
        delete root;
    }
    {
        CTreeRoot root;
        root.Init(&type, "Disk", 3, CTreeRoot::stateNoSnapshot);
        // The loading root gets a branch with the same id and path as the stored one before the
        // snapshot is read.
        CTreeBranch *b = type.NewBranch(&root, 1, base.c_str(), FALSE, "Bench");
        root.GetBranches().Add(b);
        // Storing left the position at the end of the file; without this the load would find
        // nothing to read.
        file.SeekToBegin();
        ULONGLONG before = BenchHeapBytes();
        LARGE_INTEGER a = BenchNow();
        CArcArchive ar(&file, CArchive::load);
        root.SerializeSnapshot(ar, scope);
        LARGE_INTEGER c = BenchNow();
        loadMs = BenchMs(a, c);
        // Measured inside the block, because the loaded tree goes away with root at its end.
        loadedBytes = BenchHeapBytes() - before;
    }
    // Scales the times to 100,000 nodes, folders included: 200,000 nodes would give a factor of
    // 0.5.
    const double per100k = 100000.0 / static_cast<double>(nodes);
    printf("snapshot_bench: %u nodes (%u files), snapshot %lu bytes\n", static_cast<unsigned>(nodes),
           static_cast<unsigned>(leaves), static_cast<unsigned long>(file.GetLength()));
    printf("snapshot_bench: read from the disk server and serialised: %.0f ms (%.0f ms per 100,000 nodes)\n",
           storeMs, storeMs * per100k);
    printf("snapshot_bench: loaded from the snapshot: %.0f ms (%.0f ms per 100,000 nodes)\n", loadMs,
           loadMs * per100k);
    printf("snapshot_bench: memory per node: %.1f bytes read from the server, %.1f bytes loaded (goal: 96 per file)\n",
           static_cast<double>(liveBytes) / nodes, static_cast<double>(loadedBytes) / nodes);
    // These are the bare object sizes; the bytes per node above also contain names and block
    // overheads.
    printf("snapshot_bench: fixed part of a file node %u bytes, of a folder node %u bytes\n",
           static_cast<unsigned>(sizeof(CDiskLeaf)), static_cast<unsigned>(sizeof(CDiskTree)));
    CoUninitialize();
    return 0;
}
