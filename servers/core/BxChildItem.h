// One child of a tree (or the tree or leaf itself) as a back end describes
// it, and its conversion into the contract's records. Each back end derives
// its own record (registry, disk, INI) and supplies the kind, the property
// block and the times.
#pragma once

#include <memory>
#include <vector>

#include "common/DualString.h"
#include "servers/contract/BxContract.h"

class CBxChildItem {
public:
    virtual ~CBxChildItem() {}
    virtual BOOL IsTree() const = 0;
    // The server's property block: its size and its bytes (GetPropSize bytes).
    virtual DWORD GetPropSize() const = 0;
    virtual void GetProps(BYTE *block) const = 0;
    // The times a STATSTG reports; none by default.
    virtual void GetTimes(STATSTG *stat) const {}

    CDualString m_name;
    ULONGLONG m_size = 0;
};

// A tree's snapshot: its children in the order the back end delivers them.
typedef std::vector<std::unique_ptr<CBxChildItem>> CBxChildList;

// A CoTaskMemAlloc copy of a text's UTF-16 form, or null when that fails.
LPOLESTR BxTaskString(const CDualString &text);
// Hands a text out through an out pointer: E_FAIL when the copy fails.
HRESULT BxReturnString(const CDualString &text, LPOLESTR *out);

// The record as a BXTREEINFO; STATFLAG_NONAME leaves the name null. On
// failure nothing stays allocated and the record is zero.
HRESULT BxToTreeInfo(const CBxChildItem &item, BXTREEINFO *info, DWORD grfStatFlag);
void BxFreeTreeInfo(BXTREEINFO *info);
HRESULT BxToStatStg(const CBxChildItem &item, STATSTG *stat, DWORD grfStatFlag, DWORD grfMode);
