/*
 * Backs the tree-server core with a tree of FakeNode objects under one global root. Trees and
 * leaves hold path strings, not node pointers, and look their node up through FakeFind when they
 * need it, so a deletion or a reset leaves them nothing dangling. Opening copies a node's details
 * into the object, and a leaf's bytes return to the store through WriteBack. The manager resolves
 * from the root, while a tree passes its own path down as the parent. Two counters show the tests
 * how often write-back and the special-tree build ran.
 */
#include "tests/servers/core/FakeBackEnd.h"

#include <string.h>

int g_fakeSpecialBuilds;
int g_fakeWriteBacks;

namespace {

// Holds a node from start-up on, and a reset swaps in a new one, which lets FakeStore dereference
// it without a check.
std::unique_ptr<FakeNode> g_root(new FakeNode);

std::wstring Join(const std::wstring &parent, const WCHAR *name)
{
    // The root's path is empty, so its child is "Alpha", not "\Alpha": FakeFind would read a
    // leading separator as a child with an empty name.
    if (parent.empty())
        return name;
    return parent + L"\\" + name;
}

} // namespace

FakeNode *FakeNode::Child(const std::wstring &child)
{
    // Names match without regard to case, so "ALPHA" finds "Alpha". The pointer survives growth of
    // the vector because the nodes are allocated separately.
    for (auto &c : children)
        if (_wcsicmp(c->name.c_str(), child.c_str()) == 0)
            return c.get();
    return nullptr;
}

FakeNode *FakeNode::Add(bool isTree, const std::wstring &child, const std::string &bytes)
{
    FakeNode *node = Child(child);
    // A name already present is overwritten in place rather than duplicated; its children and its
    // stamp stay as they were.
    if (!node) {
        children.emplace_back(new FakeNode);
        node = children.back().get();
    }
    node->tree = isTree;
    node->name = child;
    node->data = bytes;
    return node;
}

FakeNode &FakeStore() { return *g_root; }

void ResetFakeStore()
{
    g_root.reset(new FakeNode);
    g_fakeSpecialBuilds = g_fakeWriteBacks = 0;
}

FakeNode *FakeFind(const std::wstring &path)
{
    FakeNode *node = g_root.get();
    size_t at = 0;
    // For "Alpha\inner" the first cut is at 5 and the search resumes at 6; the second cut is the
    // length, 11, and 12 ends the loop. An empty path skips the loop and yields the root, and a
    // missing step ends it with null.
    while (node && at < path.size()) {
        size_t cut = path.find(L'\\', at);
        if (cut == std::wstring::npos)
            cut = path.size();
        node = node->Child(path.substr(at, cut - at));
        at = cut + 1;
    }
    return node;
}

void CFakeItem::GetProps(BYTE *block) const
{
    // Zeroing first leaves the high half of the time at 0; the stamp fills the low half alone. The
    // caller's block must have room for the whole structure.
    BXREGPROPS props = {};
    props.ftLastWrite.dwLowDateTime = m_stamp;
    props.dwKind = m_tree ? BXREG_KIND_KEY : REG_BINARY;
    memcpy(block, &props, sizeof props);
}

void CFakeItem::GetTimes(STATSTG *stat) const { stat->mtime.dwLowDateTime = m_stamp; }

void CFakeItem::From(const FakeNode &node)
{
    m_tree = node.tree;
    m_name.SetWide(node.name.c_str());
    m_size = node.tree ? 0 : node.data.size();
    m_stamp = node.stamp;
}

// ---- trees ----

HRESULT CFakeTree::Open(BxMake how, const std::wstring &parent, const CDualString &name, DWORD mode,
                        const BYTE *props)
{
    m_path = Join(parent, name.GetWide());
    FakeNode *node = FakeFind(m_path);
    // Creating a tree that exists simply opens it and ignores the property block. A missing one
    // needs an existing parent tree; levels in between are not made.
    if (!node && how == BxCreate) {
        FakeNode *up = FakeFind(parent);
        if (up && up->tree) {
            node = up->Add(true, name.GetWide());
            if (props)
                node->stamp = reinterpret_cast<const BXREGPROPS *>(props)->ftLastWrite.dwLowDateTime;
        }
    }
    if (!node || !node->tree)
        return STG_E_PATHNOTFOUND;
    m_self.From(*node);
    m_mode = mode;
    return S_OK;
}

HRESULT CFakeTree::GetFullPath(CDualString *path)
{
    path->SetWide(m_path.c_str());
    return S_OK;
}

void CFakeTree::ReadChildren(CBxChildList *children)
{
    // The node is looked up afresh, so a tree deleted since it was opened adds no children.
    FakeNode *node = FakeFind(m_path);
    if (!node)
        return;
    for (auto &c : node->children) {
        std::unique_ptr<CFakeItem> item(new CFakeItem);
        item->From(*c);
        children->push_back(std::move(item));
    }
}

HRESULT CFakeTree::MakeChildTree(BxMake how, const CDualString &name, DWORD mode, const BYTE *props, REFIID iid,
                                 void **ppv)
{
    CFakeTree *tree = new (std::nothrow) CFakeTree;
    return KitHandOut(tree, tree ? tree->Open(how, m_path, name, mode, props) : E_OUTOFMEMORY, iid, ppv);
}

HRESULT CFakeTree::MakeChildLeaf(BxMake how, const CDualString &name, DWORD mode, const BYTE *props, REFIID iid,
                                 void **ppv)
{
    CFakeLeaf *leaf = new (std::nothrow) CFakeLeaf;
    return KitHandOut(leaf, leaf ? leaf->Open(how, m_path, name, mode, props) : E_OUTOFMEMORY, iid, ppv);
}

HRESULT CFakeTree::DeleteChild(BOOL tree, const CDualString &name)
{
    FakeNode *node = FakeFind(m_path);
    // When the tree is gone, the root's end iterator merely gives the loop variable a value; the
    // null test stops the loop before it is used.
    for (auto it = node ? node->children.begin() : FakeStore().children.end(); node && it != node->children.end();
         ++it) {
        // The kind must match as well as the name, so deleting a tree as a leaf reports that it
        // was not found. The double negation turns any non-zero BOOL into true.
        if ((*it)->tree == !!tree && _wcsicmp((*it)->name.c_str(), name.GetWide()) == 0) {
            node->children.erase(it);
            return S_OK;
        }
    }
    return STG_E_FILENOTFOUND;
}

// ---- leaves ----

HRESULT CFakeLeaf::Open(BxMake how, const std::wstring &tree, const CDualString &name, DWORD mode,
                        const BYTE *props)
{
    m_tree = tree;
    m_mode = mode;
    FakeNode *parent = FakeFind(tree);
    if (!parent || !parent->tree)
        return STG_E_PATHNOTFOUND;
    // Creation leaves the store alone and marks the leaf changed, so that even an empty one is
    // written back later.
    if (how == BxCreate) {
        m_record.m_tree = FALSE;
        m_record.m_name = name;
        m_record.m_stamp = props ? reinterpret_cast<const BXREGPROPS *>(props)->ftLastWrite.dwLowDateTime : 0;
        SetChanged();
        return HasBytes() ? S_OK : E_OUTOFMEMORY;
    }
    FakeNode *node = parent->Child(name.GetWide());
    if (!node || node->tree)
        return STG_E_PATHNOTFOUND;
    m_record.From(*node);
    return FillData(node->data.data(), static_cast<DWORD>(node->data.size()));
}

HRESULT CFakeLeaf::WriteBack()
{
    // Counted before the checks, so a failed attempt counts too.
    ++g_fakeWriteBacks;
    std::vector<BYTE> data;
    HRESULT hr = ReadData(&data);
    FakeNode *parent = FakeFind(m_tree);
    if (FAILED(hr) || !parent)
        return E_FAIL;
    FakeNode *node = parent->Add(false, m_record.m_name.GetWide(), std::string(data.begin(), data.end()));
    // Set after Add, which does not touch the stamp. The changed mark is cleared last, so a failed
    // write leaves it standing.
    node->stamp = m_record.m_stamp;
    ClearChanged();
    return S_OK;
}

// ---- manager ----

HRESULT CFakeManager::MakeTree(BxMake how, const CDualString &path, DWORD mode, const BYTE *props, REFIID iid,
                               void **ppv)
{
    CFakeTree *tree = new (std::nothrow) CFakeTree;
    return KitHandOut(tree, tree ? tree->Open(how, std::wstring(), path, mode, props) : E_OUTOFMEMORY, iid, ppv);
}

HRESULT CFakeManager::MakeLeaf(BxMake how, const CDualString &leaf, const CDualString &treePath, DWORD mode,
                               const BYTE *props, REFIID iid, void **ppv)
{
    CFakeLeaf *object = new (std::nothrow) CFakeLeaf;
    return KitHandOut(object, object ? object->Open(how, treePath.GetWide(), leaf, mode, props) : E_OUTOFMEMORY, iid,
                      ppv);
}

HRESULT CFakeManager::DeleteLeafAt(const CDualString &, const CDualString &) { return E_NOTIMPL; }

HRESULT CFakeManager::DeleteTreeAt(const CDualString &) { return E_NOTIMPL; }

void CFakeManager::BuildSpecialTrees(CBxSpecialTreeMap *map)
{
    // The names go in out of order, and two differ in case alone, so the tests can check both the
    // sorting and which duplicate is kept.
    ++g_fakeSpecialBuilds;
    map->Add(CDualString("WinLogon"), CDualString("a\\winlogon"));
    map->Add(CDualString(L"current user"), CDualString("a\\user"));
    map->Add(CDualString("Current User"), CDualString("a\\other"));
    map->Add(CDualString("Fonts Settings"), CDualString("a\\fonts"));
}
