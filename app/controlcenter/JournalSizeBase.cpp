#include "app/controlcenter/JournalSizeBase.h"

#include "app/controlcenter/SizePagesRes.h"
#include "engine/journal/ChangeNodes.h"
#include "engine/snapshot/TreeType.h"
#include "engine/tasks/ChangeList.h"
#include "engine/tasks/TaskItemRoot.h"
#include "engine/tasks/services/LocaleNumberFormat.h"

BEGIN_MESSAGE_MAP(CJournalSizeBase, CDialog)
    ON_BN_CLICKED(IDC_SIZE_COMPLETE, OnComplete)
END_MESSAGE_MAP()

CJournalSizeBase::CJournalSizeBase(UINT nIDTemplate, CTaskItemRoot *pRoot, CWnd *pParentWnd)
    : CDialog(nIDTemplate, pParentWnd), m_pJournal(nullptr), m_pRoot(pRoot), m_nTrees(0), m_nLeaves(0), m_ullSize(0)
{
    MakeLabels();
}

CJournalSizeBase::CJournalSizeBase(UINT nIDTemplate, CChangeList *pJournal, CWnd *pParentWnd)
    : CDialog(nIDTemplate, pParentWnd), m_pJournal(pJournal), m_pRoot(pJournal->GetItemRoot()), m_nTrees(0),
      m_nLeaves(0), m_ullSize(0)
{
    MakeLabels();
}

void CJournalSizeBase::MakeLabels()
{
    CTreeType *pType = m_pRoot ? m_pRoot->GetTreeType() : nullptr;
    CString leaves = pType ? pType->m_strLeavesTitle : CString();
    CString trees = pType ? pType->m_strTreesTitle : CString();
    m_strSizeLabel.FormatMessage(IDS_SIZE_OF_ALL, static_cast<LPCSTR>(leaves));
    m_strLeafCountLabel.FormatMessage(IDS_SIZE_NUMBER_OF_LEAVES, static_cast<LPCSTR>(leaves));
    m_strTreeCountLabel.FormatMessage(IDS_SIZE_NUMBER_OF_TREES, static_cast<LPCSTR>(trees));
}

void CJournalSizeBase::DoDataExchange(CDataExchange *pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_SIZE_STATE, m_stateText);
    DDX_Control(pDX, IDC_SIZE_COMPLETE, m_complete);
    DDX_Control(pDX, IDC_SIZE_TREES, m_treeCount);
    DDX_Control(pDX, IDC_SIZE_LEAVES, m_leafCount);
    DDX_Control(pDX, IDC_SIZE_BYTES, m_size);
    DDX_Text(pDX, IDC_SIZE_BYTES_LABEL, m_strSizeLabel);
    DDX_Text(pDX, IDC_SIZE_LEAVES_LABEL, m_strLeafCountLabel);
    DDX_Text(pDX, IDC_SIZE_TREES_LABEL, m_strTreeCountLabel);
}

BOOL CJournalSizeBase::OnInitDialog()
{
    CDialog::OnInitDialog();
    CString title;
    CString name = m_pJournal ? m_pJournal->GetName() : m_pRoot ? m_pRoot->GetName() : CString();
    title.FormatMessage(IDS_JOURNAL_PROPERTIES, static_cast<LPCSTR>(name));
    SetWindowText(title);
    BOOL bBuilt = m_pJournal ? m_pJournal->IsBuilt() : m_pRoot && m_pRoot->CountUnbuiltJournals() == 0;
    if (bBuilt)
        CountAndShow();
    return TRUE;
}

void CJournalSizeBase::OnComplete()
{
    CountAndShow();
}

void CJournalSizeBase::CountAndShow()
{
    m_nTrees = 0;
    m_nLeaves = 0;
    m_ullSize = 0;
    if (m_pJournal) {
        OwningPtrVector<CNNode> *changes = m_pJournal->EnsureBuilt();
        if (!changes)
            return;
        for (CNNode *node : *changes)
            Count(*node);
    } else {
        if (!m_pRoot || !m_pRoot->CreateJournals())
            return;
        for (size_t i = 0; i < m_pRoot->GetJournalCount(); ++i)
            for (CNNode *node : m_pRoot->GetJournal(i)->GetChanges())
                Count(*node);
    }

    CLocaleNumberFormat format;
    char text[64];
    format.FormatInt(m_nTrees, text, sizeof text);
    m_treeCount.SetWindowText(text);
    format.FormatInt(m_nLeaves, text, sizeof text);
    m_leafCount.SetWindowText(text);
    format.FormatInt64(static_cast<LONGLONG>(m_ullSize), text, sizeof text);
    m_size.SetWindowText(text);
    // The focus must not stay on a button that goes.
    if (::GetFocus() == m_complete.m_hWnd)
        GotoDlgCtrl(GetDlgItem(IDOK));
    m_complete.ShowWindow(SW_HIDE);
    CString state;
    state.LoadString(IDS_JOURNAL_COMPLETE);
    m_stateText.SetWindowText(state);
}

// Every subtree and every leaf counts; the size is what the leaves copy.
void CJournalSizeBase::Count(CNNode &node)
{
    if (CChangeTree *tree = ToChangeTree(&node)) {
        ++m_nTrees;
        for (size_t i = 0; i < tree->GetChildCount(); ++i)
            Count(*tree->GetChild(i));
    } else if (CChangeLeaf *leaf = ToChangeLeaf(&node)) {
        ++m_nLeaves;
        m_ullSize += leaf->GetCopySize();
    }
}
