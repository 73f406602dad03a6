/*
 * Lets tests use the storage tree servers as plain COM objects and compare the results as strings
 * and records. ServerDll gets an object straight from a DLL's class factory, and the listing
 * functions copy each enumerated item into standard containers and free the server's memory.
 * WalkTree builds on ListChildren to turn a hierarchy into text lines.
 */
#include "tests/support/ServerClient.h"

#include "tests/support/TestSupport.h"

namespace tov {

std::wstring Wide(const std::string &text)
{
    int n = MultiByteToWideChar(CP_ACP, 0, text.c_str(), -1, nullptr, 0);
    // The length includes the terminating null: "abc" gives n = 4 and a string of 3. An empty text
    // gives 1 and a failed conversion 0, and both end as an empty string.
    std::wstring out(n > 0 ? n - 1 : 0, L'\0');
    if (n > 1)
        MultiByteToWideChar(CP_ACP, 0, text.c_str(), -1, &out[0], n);
    return out;
}

std::string Narrow(const WCHAR *text)
{
    if (!text)
        return std::string();
    int n = WideCharToMultiByte(CP_ACP, 0, text, -1, nullptr, 0, nullptr, nullptr);
    std::string out(n > 0 ? n - 1 : 0, '\0');
    if (n > 1)
        WideCharToMultiByte(CP_ACP, 0, text, -1, &out[0], n, nullptr, nullptr);
    return out;
}

// The full path picks the copy in the program folder instead of searching for the name.
ServerDll::ServerDll(const char *fileName)
    : m_module(LoadLibraryA((ProgramFolder() + "\\" + fileName).c_str()))
{
}

// Objects made by Create run code in this DLL, so they must be released before it is unloaded.
ServerDll::~ServerDll()
{
    if (m_module)
        FreeLibrary(m_module);
}

HRESULT ServerDll::Create(REFCLSID clsid, REFIID iid, void **ppv)
{
    *ppv = nullptr;
    // Calling the DLL's export directly means that the class needs no registration.
    typedef HRESULT(STDAPICALLTYPE * GetClassObject)(REFCLSID, REFIID, void **);
    GetClassObject get = m_module ? reinterpret_cast<GetClassObject>(reinterpret_cast<void *>(
                                        GetProcAddress(m_module, "DllGetClassObject")))
                                  : nullptr;
    if (!get)
        return E_FAIL;
    IClassFactory *factory = nullptr;
    HRESULT hr = get(clsid, IID_IClassFactory, reinterpret_cast<void **>(&factory));
    if (FAILED(hr))
        return hr;
    hr = factory->CreateInstance(nullptr, iid, ppv);
    // The new object holds its own references, so the factory can go whether or not the creation
    // succeeded.
    factory->Release();
    return hr;
}

// Copies only; the name and property block still belong to the caller, who must free them.
TreeRecord CopyRecord(const BXTREEINFO &info)
{
    TreeRecord record;
    record.name = Narrow(info.pwcsName);
    record.type = info.dwType;
    record.size = info.cbSize.QuadPart;
    if (info.pProp)
        record.props.assign(info.pProp, info.pProp + info.nPropSize);
    return record;
}

std::vector<TreeRecord> ListChildren(IBxTree *tree)
{
    std::vector<TreeRecord> out;
    IEnumBxTreeInfo *children = nullptr;
    if (FAILED(tree->EnumChildren(0, nullptr, 0, &children)))
        return out;
    BXTREEINFO info[16];
    ULONG got = 0;
    HRESULT hr;
    do {
        // The last batch may be partly filled and come with S_FALSE, so its records are taken
        // before the result is tested. With 20 children, Next gives 16 and S_OK, then 4 and
        // S_FALSE.
        hr = children->Next(16, info, &got);
        for (ULONG i = 0; i < got; ++i) {
            out.push_back(CopyRecord(info[i]));
            CoTaskMemFree(info[i].pwcsName);
            CoTaskMemFree(info[i].pProp);
        }
    } while (hr == S_OK);
    children->Release();
    return out;
}

std::vector<std::pair<std::string, std::string>> ListSpecialTrees(IBxTreeMgr *manager)
{
    std::vector<std::pair<std::string, std::string>> out;
    IEnumSpecialBxTrees *trees = nullptr;
    if (FAILED(manager->EnumSpecialBxTrees(0, nullptr, 0, &trees)))
        return out;
    SPECIALBXTREE entry;
    // A null count is allowed by the enumerator convention when exactly one item is requested.
    while (trees->Next(1, &entry, nullptr) == S_OK) {
        out.emplace_back(Narrow(entry.pwcsName), Narrow(entry.pwcsPath));
        CoTaskMemFree(entry.pwcsName);
        CoTaskMemFree(entry.pwcsPath);
    }
    trees->Release();
    return out;
}

std::string ReadAll(IStream *stream)
{
    std::string out;
    char buffer[4096];
    ULONG got = 0;
    // Reading starts at the stream's current position. A short read is kept and the loop goes on
    // until nothing more comes; a failure ends it too, with the bytes read so far returned.
    while (SUCCEEDED(stream->Read(buffer, sizeof buffer, &got)) && got > 0)
        out.append(buffer, got);
    return out;
}

HRESULT WriteAll(IStream *stream, const std::string &data)
{
    ULONG put = 0;
    HRESULT hr = stream->Write(data.data(), static_cast<ULONG>(data.size()), &put);
    // A write that succeeds but stores fewer bytes becomes E_FAIL; otherwise the stream's own
    // result is passed on.
    return SUCCEEDED(hr) && put != data.size() ? E_FAIL : hr;
}

std::string FullName(IBxTree *tree)
{
    LPOLESTR name = nullptr;
    if (FAILED(tree->GetFullName(&name)))
        return "<failed>";
    std::string out = Narrow(name);
    CoTaskMemFree(name);
    return out;
}

// Trees and leaves both offer Info with the same arguments, so one template serves the two
// overloads. A failure gives an empty record with type 0.
template <class T>
static TreeRecord InfoOfAny(T *item)
{
    BXTREEINFO info = {};
    if (FAILED(item->Info(&info, STATFLAG_DEFAULT)))
        return TreeRecord();
    TreeRecord record = CopyRecord(info);
    CoTaskMemFree(info.pwcsName);
    CoTaskMemFree(info.pProp);
    return record;
}

TreeRecord InfoOf(IBxTree *tree) { return InfoOfAny(tree); }
TreeRecord InfoOf(IBxLeaf *leaf) { return InfoOfAny(leaf); }

// Goes depth first, with a tree's line ahead of its contents. Under prefix "a", a leaf "b" of 12
// bytes becomes "L a\b 12". ListChildren has already copied the records and released its
// enumerator before the recursion opens any subtree.
void WalkTree(IBxTree *tree, const std::string &prefix, std::vector<std::string> *lines, RecordText describe)
{
    for (const TreeRecord &child : ListChildren(tree)) {
        std::string rel = prefix.empty() ? child.name : prefix + "\\" + child.name;
        std::string extra = describe ? " " + describe(child) : std::string();
        if (child.type == BXTYPE_TREE) {
            lines->push_back("T " + rel + extra);
            IBxTree *sub = nullptr;
            if (SUCCEEDED(tree->OpenBxTree(Wide(child.name).c_str(), STGM_SHARE_DENY_WRITE, nullptr, 0, &sub))) {
                WalkTree(sub, rel, lines, describe);
                sub->Release();
            } else {
                // A tree that can't be opened keeps its "T" line and gets this one after it, so
                // the failure shows up in a comparison while the walk goes on.
                lines->push_back("! " + rel);
            }
        } else {
            lines->push_back("L " + rel + " " + std::to_string(child.size) + extra);
        }
    }
}

} // namespace tov
