// CEncodeShortNamesFromTree: the path encoder and decoder that take long
// and 8.3 names from a disk snapshot instead of the live disk, so paths of
// the other computer are rebuilt from what its snapshot recorded.
#pragma once

#include "engine/tasks/services/EncodeShortNames.h"

class CNVTree;

class CEncodeShortNamesFromTree : public CEncodeShortNames {
public:
    // pTop: the top node of a computer's disk snapshot (its root tree).
    explicit CEncodeShortNamesFromTree(CNVTree *pTop);

    CNVTree *GetTop() const { return m_pTop; }

protected:
    // Only folder nodes count: a file or a missing item ends the walk.
    BOOL LookUp(LPCSTR pszPrefix, BOOL bLong, CString &rName) override;

private:
    CNVTree *m_pTop;
};
