// Shared pieces of the snapshot tests: tree types over the fake server, an
// in-memory archive pair and a recording window host.
#pragma once

#include "engine/snapshot/Machine.h"
#include "engine/snapshot/SnapshotNodes.h"
#include "engine/snapshot/TreeBranch.h"
#include "engine/snapshot/TreeRoot.h"
#include "engine/snapshot/TreeType.h"
#include "engine/snapshot/UIWindowHost.h"
#include "tests/support/FakeTreeServer.h"

#include "engine/archive/ArcArchive.h"
#include "engine/tasks/services/ProgressScope.h"

#include <memory>
#include <string>
#include <vector>

namespace snaptest {

// Identifiers of the fake server (registered per test).
extern const CLSID CLSID_FakeDisk;
extern const CLSID CLSID_FakeReg;

class DiskType : public CTreeType {
public:
    explicit DiskType(const CLSID &clsid = CLSID_FakeDisk) : CTreeType(clsid, TREETYPE_DISK, 3) {}
    CNVTree *NewRootTree() override { return new CDiskTree; }
};

class RegType : public CTreeType {
public:
    explicit RegType(const CLSID &clsid = CLSID_FakeReg) : CTreeType(clsid, TREETYPE_REGISTRY, 2) {}
    CNVTree *NewRootTree() override { return new CRegTree; }
};

// COM for the test's thread.
class ComScope {
public:
    ComScope() { CoInitialize(nullptr); }
    ~ComScope() { CoUninitialize(); }
};

// Bytes written by a storing archive, read back by a loading one.
class MemArchive {
public:
    MemArchive();
    ~MemArchive();
    CArcArchive &Store() { return *m_store; }
    // Ends storing; the bytes so far.
    std::string Bytes();
    // A loading archive over the given bytes.
    CArcArchive &Load(const std::string &bytes);

private:
    std::unique_ptr<CMemFile> m_storeFile;
    std::unique_ptr<CArcArchive> m_store;
    std::string m_loadBytes;
    std::unique_ptr<CMemFile> m_loadFile;
    std::unique_ptr<CArcArchive> m_load;
};

// A progress step without a sink (always continuing).
CProgressStep &SilentStep();

class RecordingHost : public CUIWindowHost {
public:
    RecordingHost() { m_prev = SetUIWindowHost(this); }
    ~RecordingHost() override { SetUIWindowHost(m_prev); }
    void ActivateDocument(CDocument *) override { calls.push_back("activate"); }
    void CloseDocument(CDocument *) override { calls.push_back("close"); }
    void OpenSnapshotWindow(CNVTree *node, CTreeBranch *branch, CTreeRoot *, CUIRoot *item, LPCSTR title) override
    {
        calls.push_back(std::string("open ") + title);
        lastNode = node;
        lastBranch = branch;
        lastItem = item;
    }
    void ShowTreeRootProperties(CTreeRoot *) override { calls.push_back("root properties"); }
    void ShowCategoryProperties(CTreeRoot *) override { calls.push_back("category properties"); }
    void ShowBranchProperties(CTreeBranch *) override { calls.push_back("branch properties"); }

    std::vector<std::string> calls;
    CNVTree *lastNode = nullptr;
    CTreeBranch *lastBranch = nullptr;
    CUIRoot *lastItem = nullptr;

private:
    CUIWindowHost *m_prev;
};

// Compares two node trees: names, flags, sizes, 8.3 names, branch ids.
void ExpectSameTree(CNNode *a, CNNode *b, const std::string &path = "");

// The names of a node's children in vector order, "/" marking subtrees.
std::string ChildNames(CNVTree *node);

} // namespace snaptest
