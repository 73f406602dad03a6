// A folder as a tree: its subfolders are child trees, its files leaves.
#pragma once

#include "servers/core/BxTreeObject.h"
#include "servers/disktrellis/DiskChildItem.h"

class CDiskTree : public CBxTree {
public:
    // The folder parent\name, opened (it must exist) or created; props is
    // the received block of a created folder, or null.
    HRESULT Make(BxMake how, const CDualString &parent, const CDualString &name, DWORD mode, const BYTE *props);

protected:
    const CBxChildItem &GetOwnRecord() const override;
    DWORD GetPropSize() const override { return BXDISK_PROP_SIZE; }
    HRESULT GetFullPath(CDualString *path) override;
    void ReadChildren(CBxChildList *children) override;
    HRESULT MakeChildTree(BxMake how, const CDualString &name, DWORD mode, const BYTE *props, REFIID iid,
                          void **ppv) override;
    HRESULT MakeChildLeaf(BxMake how, const CDualString &name, DWORD mode, const BYTE *props, REFIID iid,
                          void **ppv) override;
    HRESULT DeleteChild(BOOL tree, const CDualString &name) override;

private:
    HRESULT Open(const CDualString &name, DWORD mode);

    CDualString m_path;
    // Filled at the first Info or Stat: a walk that only enumerates never
    // pays for a search of the folder's own entry.
    mutable CDiskChildItem m_own;
    mutable BOOL m_ownRead = FALSE;
};

// The folder parent\name handed out as iid.
HRESULT DiskMakeTree(BxMake how, const CDualString &parent, const CDualString &name, DWORD mode, const BYTE *props,
                     REFIID iid, void **ppv);
// Deletes a file or an (empty) folder, clearing a read-only attribute that
// stands in the way.
HRESULT DiskDelete(const CDualString &path, BOOL folder);
