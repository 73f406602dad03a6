/*
 * Holds what the panes of a snapshot window share: the top node, the tree root, an optional branch
 * filter and the selected node. Init stores the pointers without taking ownership and registers
 * the document with the opening item. Closing undoes that registration.
 */
#include "app/controlcenter/TolvaDoc.h"
#include "app/controlcenter/JournalWindowRes.h"

#include "engine/snapshot/NVTree.h"
#include "engine/snapshot/TreeRoot.h"
#include "engine/snapshot/UIRoot.h"

IMPLEMENT_DYNCREATE(CTolvaDoc, CDocument)

CTolvaDoc::CTolvaDoc()
    : m_pTopNode(nullptr), m_pCurrentNode(nullptr), m_pBranch(nullptr), m_pTreeRoot(nullptr), m_pItem(nullptr)
{
    m_strRootTitle.LoadString(IDS_ROOT_TITLE);
}

CTolvaDoc::~CTolvaDoc() {}

BOOL CTolvaDoc::Init(CNVTree *pTopNode, CTreeBranch *pBranch, CTreeRoot *pRoot, CUIRoot *pItem)
{
    m_pTopNode = pTopNode;
    m_pBranch = pBranch;
    m_pTreeRoot = pRoot;
    m_pItem = pItem;
    if (pItem)
        pItem->m_pOpenDocument = this;
    return TRUE;
}

CTreeType *CTolvaDoc::GetTreeType() const
{
    return m_pTreeRoot ? m_pTreeRoot->GetTreeType() : nullptr;
}

BOOL CTolvaDoc::IsShown(const CNNode *pNode) const
{
    return !m_pBranch || (pNode && pNode->GetBranch() == m_pBranch);
}

void CTolvaDoc::OnCloseDocument()
{
    // The item is cleared only while it still names this document, and before the base call, which
    // can delete the document.
    if (m_pItem && m_pItem->m_pOpenDocument == this)
        m_pItem->m_pOpenDocument = nullptr;
    m_pItem = nullptr;
    CDocument::OnCloseDocument();
}
