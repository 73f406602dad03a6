// Helpers for tests that drive the storage tree servers: loading a server
// DLL of the program folder and asking its class factory for the manager,
// listing a tree's children and special trees, reading and writing leaves,
// and walking whole trees into comparable text lines.
#pragma once

#include <windows.h>

#include <string>
#include <utility>
#include <vector>

#include "servers/contract/BxContract.h"

namespace tov {

std::wstring Wide(const std::string &text);
std::string Narrow(const WCHAR *text);

// A server DLL of the program folder, loaded into this process.
class ServerDll {
public:
    explicit ServerDll(const char *fileName);
    ~ServerDll();
    ServerDll(const ServerDll &) = delete;
    ServerDll &operator=(const ServerDll &) = delete;

    bool IsLoaded() const { return m_module != nullptr; }
    // A new manager from the DLL's class factory.
    HRESULT Create(REFCLSID clsid, REFIID iid, void **ppv);

private:
    HMODULE m_module;
};

// An interface pointer released when the holder goes.
template <class T>
struct ComPtr {
    T *p = nullptr;
    ComPtr() = default;
    ComPtr(const ComPtr &) = delete;
    ComPtr &operator=(const ComPtr &) = delete;
    ~ComPtr()
    {
        if (p)
            p->Release();
    }
    T **operator&() { return &p; }
    T *operator->() { return p; }
    operator T *() { return p; }
};

// One record of an enumeration, copied out of the server's allocations.
struct TreeRecord {
    std::string name;
    DWORD type = 0;
    ULONGLONG size = 0;
    std::vector<BYTE> props;
};

TreeRecord CopyRecord(const BXTREEINFO &info);
// The children of a tree through EnumChildren, every record freed.
std::vector<TreeRecord> ListChildren(IBxTree *tree);
std::vector<std::pair<std::string, std::string>> ListSpecialTrees(IBxTreeMgr *manager);
std::string ReadAll(IStream *stream);
HRESULT WriteAll(IStream *stream, const std::string &data);
std::string FullName(IBxTree *tree);
TreeRecord InfoOf(IBxTree *tree);
TreeRecord InfoOf(IBxLeaf *leaf);

// Walks a tree below it: one line per item, "T rel\path" for trees and
// "L rel\path size" for leaves, in the server's order; describe adds text
// of the server's own (its property block, say) to each line.
typedef std::string (*RecordText)(const TreeRecord &record);
void WalkTree(IBxTree *tree, const std::string &prefix, std::vector<std::string> *lines,
              RecordText describe = nullptr);

} // namespace tov
