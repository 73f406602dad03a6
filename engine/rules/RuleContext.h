// CRuleContext: what one rule evaluation looks at. The journal builder makes
// one per parent subtree and sets it again for each child.
#pragma once

#include "platform/framework/Framework.h"

class CNNode;
class CNVTree;
class CTreeBranch;

class CRuleContext {
public:
    CRuleContext(CNVTree *pParent, CTreeBranch *pBranch);

    // Before each evaluation.
    void Set(int bExistsOnTarget, CNNode *pNode);

    CNNode *GetNode() const { return m_pNode; }
    CNVTree *GetParent() const { return m_pParent; }
    CTreeBranch *GetBranch() const { return m_pBranch; }
    int ExistsOnTarget() const { return m_bExistsOnTarget; }
    bool IsSubtree() const;

    // The parent's path below the branch's top node, names joined by "\";
    // empty for the top node or without a parent. Computed once.
    const CString &GetPath();
    // The node's name when there is a parent, else empty.
    LPCSTR GetName() const;

private:
    int m_bExistsOnTarget;
    CNNode *m_pNode;
    CTreeBranch *m_pBranch;
    CNVTree *m_pParent;
    bool m_bPathBuilt;
    CString m_strPath;
    CString m_strEmptyName;
};
