// An in-memory storage tree server for engine tests: a tree of folders and
// items behind IBxTreeMgr, IBxTree, IBxLeaf and IEnumBxTreeInfo, with a log
// of every call that reaches it, per-path call counts and injected failures.
// Paths are the server's full paths ("C:\Dir\File", "HKEY_CURRENT_USER\X");
// the top level holds the roots ("C:", "HKEY_CURRENT_USER").
#pragma once

#include <windows.h>
#include <objbase.h>

#include "servers/contract/BxContract.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace tov {

struct FakeItem {
    std::string name;
    bool tree = false;
    ULONGLONG size = 0;
    std::string shortName; // goes into a disk property block
    // A leaf's bytes through its IStream; empty with a size: the bytes are
    // made up (byte i is i * 7 modulo 256), so large files take no memory.
    std::string data;
    bool hasData = false;
    DWORD regKind = REG_BINARY; // goes into a registry property block
    std::vector<std::unique_ptr<FakeItem>> children;

    FakeItem *Find(const std::string &childName);
};

class FakeTreeServer {
public:
    // propSize: the property block every record carries (44 makes a disk
    // block with the item's 8.3 name, 12 a registry block with its kind;
    // 0 none). Leaves answer IStream as well as IBxLeaf.
    explicit FakeTreeServer(DWORD propSize = BXDISK_PROP_SIZE);
    ~FakeTreeServer();
    FakeTreeServer(const FakeTreeServer &) = delete;
    FakeTreeServer &operator=(const FakeTreeServer &) = delete;

    // Makes the folders of path (and, for AddFile, the file at its end).
    FakeItem *AddTree(const std::string &path, const std::string &shortName = std::string());
    FakeItem *AddFile(const std::string &path, ULONGLONG size = 0, const std::string &shortName = std::string());
    // A leaf holding these bytes (a registry value of that kind when the
    // server's blocks are registry blocks).
    FakeItem *AddData(const std::string &path, const std::string &bytes, DWORD regKind = REG_BINARY);
    FakeItem *Find(const std::string &path);

    // A new reference to the manager (the caller releases it).
    IBxTreeMgr *NewManager();
    // Serves the manager to CoCreateInstance of clsid in this process
    // until the server dies.
    bool Register(const CLSID &clsid);

    // Every call as "Object.Method(arguments)", in order.
    std::vector<std::string> calls;
    // Calls per "Method path", e.g. counts["CountChildren C:\\Dir"].
    std::map<std::string, int> counts;
    int Count(const std::string &method, const std::string &path) const;
    int CountMethod(const std::string &method) const;

    // Failures: the method fails (STG_E_ACCESSDENIED) on that path (a full
    // path; "*" for every path). A leaf's stream knows "Read" (fails),
    // "ShortRead" (gives one byte less than asked) and "Write".
    void FailOn(const std::string &method, const std::string &path = "*");
    // CountChildren of that path answers these numbers instead of the truth.
    void OverrideCounts(const std::string &path, DWORD trees, DWORD leaves);

    // Internals used by the interface objects.
    bool ShouldFail(const std::string &method, const std::string &path) const;
    void Record(const std::string &call, const std::string &method, const std::string &path);
    void FillInfo(const FakeItem &item, BXTREEINFO *info, DWORD flags) const;
    bool Counted(const std::string &path, DWORD *trees, DWORD *leaves) const;
    FakeItem &Root() { return m_root; }
    DWORD PropSize() const { return m_propSize; }
    LONG liveObjects = 0; // interface objects not yet released

private:
    FakeItem m_root;
    DWORD m_propSize;
    std::vector<std::pair<std::string, std::string>> m_failures;
    std::map<std::string, std::pair<DWORD, DWORD>> m_countOverrides;
    DWORD m_cookie = 0;
    IClassFactory *m_factory = nullptr;
};

} // namespace tov
