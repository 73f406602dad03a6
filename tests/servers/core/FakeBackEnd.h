// A small back end over an in-memory store, for the core's tests: trees
// and leaves by "\"-separated paths, a 12-byte property block carrying a
// time and a kind, and a handful of special trees.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "servers/core/BxManager.h"
#include "servers/core/BxMemoryLeaf.h"

// One type serves for both kinds, told apart by the flag. The defaults describe an empty tree,
// which is why a plain new node can be the root. Each node owns its children, so erasing one drops
// its whole subtree.
struct FakeNode {
    bool tree = true;
    std::wstring name;
    std::string data;
    // The low half of the last-write time; the high half is not kept.
    DWORD stamp = 0;
    std::vector<std::unique_ptr<FakeNode>> children;

    FakeNode *Child(const std::wstring &child);
    FakeNode *Add(bool isTree, const std::wstring &child, const std::string &bytes = std::string());
};

// The store every fake object works on; tests reset it per test.
FakeNode &FakeStore();
// Also sets both counters to 0. References and node pointers obtained earlier are invalid
// afterwards.
void ResetFakeStore();
// The node at a path ("" the root), or null.
FakeNode *FakeFind(const std::wstring &path);

extern int g_fakeSpecialBuilds;
extern int g_fakeWriteBacks;

// Copies a node's details instead of pointing at it, so a record already taken does not follow
// later changes in the store.
class CFakeItem : public CBxChildItem {
public:
    BOOL IsTree() const override { return m_tree; }
    // Must agree with the number of bytes that GetProps copies.
    DWORD GetPropSize() const override { return BXREG_PROP_SIZE; }
    void GetProps(BYTE *block) const override;
    void GetTimes(STATSTG *stat) const override;
    void From(const FakeNode &node);

    BOOL m_tree = TRUE;
    DWORD m_stamp = 0;
};

// Opened by Open before use, which sets the path that the later lookups start from.
class CFakeTree : public CBxTree {
public:
    HRESULT Open(BxMake how, const std::wstring &parent, const CDualString &name, DWORD mode, const BYTE *props);

protected:
    const CBxChildItem &GetOwnRecord() const override { return m_self; }
    DWORD GetPropSize() const override { return BXREG_PROP_SIZE; }
    HRESULT GetFullPath(CDualString *path) override;
    void ReadChildren(CBxChildList *children) override;
    HRESULT MakeChildTree(BxMake how, const CDualString &name, DWORD mode, const BYTE *props, REFIID iid,
                          void **ppv) override;
    HRESULT MakeChildLeaf(BxMake how, const CDualString &name, DWORD mode, const BYTE *props, REFIID iid,
                          void **ppv) override;
    HRESULT DeleteChild(BOOL tree, const CDualString &name) override;

private:
    // Full path from the root, empty for the root itself; children are opened relative to it.
    std::wstring m_path;
    // Filled once, when Open succeeds.
    CFakeItem m_self;
};

class CFakeLeaf : public CBxMemoryLeaf {
public:
    HRESULT Open(BxMake how, const std::wstring &tree, const CDualString &name, DWORD mode, const BYTE *props);

protected:
    CBxChildItem &GetRecord() override { return m_record; }
    HRESULT WriteBack() override;

private:
    // Path of the containing tree, kept so that WriteBack can find it again; if that tree has gone
    // by then, the write fails.
    std::wstring m_tree;
    // Supplies the name and the stamp under which the bytes are stored.
    CFakeItem m_record;
};

class CFakeManager : public CBxManager {
public:
    explicit CFakeManager(IUnknown *outer) : CBxManager(outer) {}

protected:
    DWORD GetPropSize() const override { return BXREG_PROP_SIZE; }
    HRESULT MakeTree(BxMake how, const CDualString &path, DWORD mode, const BYTE *props, REFIID iid,
                     void **ppv) override;
    HRESULT MakeLeaf(BxMake how, const CDualString &leaf, const CDualString &treePath, DWORD mode,
                     const BYTE *props, REFIID iid, void **ppv) override;
    // Both deletions by path answer E_NOTIMPL in this back end.
    HRESULT DeleteLeafAt(const CDualString &leaf, const CDualString &treePath) override;
    HRESULT DeleteTreeAt(const CDualString &path) override;
    void BuildSpecialTrees(CBxSpecialTreeMap *map) override;
};
