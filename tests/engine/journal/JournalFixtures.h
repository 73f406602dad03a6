// Shared pieces of the journal tests: a journal of their own for the nodes,
// a fake tree server behind the real tree types' classes with a live source
// branch, an in-memory van, and a reader of van entries that follows the
// van's format on its own (so the writer is checked against the format,
// not against itself).
#pragma once

#include "engine/journal/ChangeExecContext.h"
#include "engine/journal/ChangeJournal.h"
#include "engine/journal/ChangeNodes.h"
#include "engine/snapshot/DiskTreeType.h"
#include "engine/snapshot/RegTreeType.h"
#include "engine/snapshot/TreeBranch.h"
#include "engine/snapshot/TreeRoot.h"

#include "engine/archive/ArcArchive.h"
#include "engine/tasks/services/PathMap.h"
#include "engine/tasks/services/ProgressScope.h"

#include "tests/support/FakeTreeServer.h"

#include <memory>
#include <string>
#include <vector>

namespace jtest {

class ComScope {
public:
    ComScope() { CoInitialize(nullptr); }
    ~ComScope() { CoUninitialize(); }
};

class TestJournal : public CChangeJournal {
public:
    CTreeBranch *GetSourceBranch() const override { return source; }
    CTreeBranch *GetTargetBranch() const override { return target; }
    CTreeBranch *GetLocationBranch() override { return target ? target : source; }
    CTreeType *GetTreeType() const override { return type; }
    const CPathMap *GetPathMap() const override { return &map; }
    CChangeList *GetChangeList() override { return nullptr; }

    CTreeBranch *source = nullptr;
    CTreeBranch *target = nullptr;
    CTreeType *type = nullptr;
    CPathMap map;
    OwningPtrVector<CNNode> nodes;
};

// A journal node of the test journal: a name, a parent path, a size.
CNNode *NewNode(CChangeJournal *journal, DWORD flags, const char *name, const char *parentPath = "",
                ULONGLONG size = 0);
// A child of a journal subtree.
CNNode *AddChild(CNNode *tree, DWORD flags, const char *name, ULONGLONG size = 0);

enum { kCopyFlags = NODE_ACTION_COPY << NODE_ACTION_SHIFT };

// The disk or registry kind over a fake server registered under the real
// server's class, a live tree root and a source branch at the base path.
class VanFixture {
public:
    explicit VanFixture(bool registry, const char *base = nullptr);
    ~VanFixture();

    // A new van (the context's van output) and a step without a display.
    CArcArchive &Van();
    // The van's bytes so far.
    std::string Bytes();
    // A reading archive over the bytes; the context's input.
    CArcArchive &Read(const std::string &bytes);
    CProgressStep &Step() { return m_scope; }

    ComScope com;
    tov::FakeTreeServer server;
    CDiskTreeType disk;
    CRegTreeType reg;
    TestJournal journal;
    CChangeExecContext ctx;

private:
    std::unique_ptr<CTreeRoot> m_root;
    std::unique_ptr<CMemFile> m_outFile;
    std::unique_ptr<CArcArchive> m_out;
    std::string m_inBytes;
    std::unique_ptr<CMemFile> m_inFile;
    std::unique_ptr<CArcArchive> m_in;
    CProgressScope m_scope{"", nullptr, CProgressScope::modeNone};
};

// One node entry of a van as the format says it.
struct Entry {
    DWORD flags = 0;
    std::string parentPath;
    bool nameConverted = false;
    std::string name; // decoded when converted
    ULONGLONG size = 0;       // leaves
    std::string props;        // copied items
    bool dataConverted = false;
    std::string data;         // copied leaves
    ULONGLONG failedSize = 0; // subtrees marked "Failed"
    std::vector<Entry> children;
};
Entry ParseEntry(CArchive &ar);
std::vector<Entry> ParseEntries(const std::string &bytes, size_t count);

// "name/:action#kind.status{children}" for a tree of journal nodes (no
// kind for a plain copy, no status before execution).
std::string Describe(CNNode *node);

} // namespace jtest
