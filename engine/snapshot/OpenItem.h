// COpenItem: a tree or leaf opened or created on a tree server, held with
// its info record (fetched once). It owns the interface.
#pragma once

#include "servers/contract/BxContract.h"

class COpenItem {
public:
    enum { kindNone = 0, kindLeaf = 1, kindTree = 2 };

    explicit COpenItem(IBxLeaf *pLeaf);
    explicit COpenItem(IBxTree *pTree);
    ~COpenItem();

    int GetKind() const { return m_nKind; }
    IBxLeaf *GetLeaf() const { return m_pLeaf; }
    IBxTree *GetTree() const { return m_pTree; }
    // The server's record of the item (no name); null when it cannot be
    // had (a later call asks again).
    const BXTREEINFO *GetInfo();

private:
    int m_nKind;
    IBxLeaf *m_pLeaf;
    IBxTree *m_pTree;
    BOOL m_bInfoFetched;
    BXTREEINFO m_info;

    COpenItem(const COpenItem &) = delete;
    COpenItem &operator=(const COpenItem &) = delete;
};
