/*
 * Holds the item under evaluation together with its parent and branch, and answers the questions
 * that rules ask about it.
 */
#include "engine/rules/RuleContext.h"

#include "engine/snapshot/NVTree.h"
#include "engine/snapshot/TreeBranch.h"

CRuleContext::CRuleContext(CNVTree *pParent, CTreeBranch *pBranch)
    : m_bExistsOnTarget(0), m_pNode(nullptr), m_pBranch(pBranch), m_pParent(pParent), m_bPathBuilt(false)
{
}

void CRuleContext::Set(int bExistsOnTarget, CNNode *pNode)
{
    // The built path stays valid here, since it depends on the parent and branch, not on the
    // child.
    m_bExistsOnTarget = bExistsOnTarget;
    m_pNode = pNode;
}

bool CRuleContext::IsSubtree() const
{
    return m_pNode && m_pNode->IsSubtree();
}

const CString &CRuleContext::GetPath()
{
    if (!m_bPathBuilt) {
        // Only rules that look at paths pay for building it, once per parent.
        if (m_pParent && m_pBranch)
            m_strPath = m_pBranch->GetRelativePath(m_pParent);
        // A separate flag is needed because an empty path is a valid result.
        m_bPathBuilt = true;
    }
    return m_strPath;
}

LPCSTR CRuleContext::GetName() const
{
    return m_pParent && m_pNode ? m_pNode->GetName() : static_cast<LPCSTR>(m_strEmptyName);
}
