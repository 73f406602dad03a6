// CJournalSizeBase: the size page of moving journals: how many subtrees
// and leaves a journal (or every journal of a task-item root) holds and how
// much its leaves copy. The counts exist once the journals are built;
// until then the page says the journal is incomplete, and its Complete
// button builds them.
#pragma once

#include "platform/framework/window/WindowHalf.h"

#include "platform/framework/window/FrameworkWnd.h"

class CChangeList;
class CNNode;
class CTaskItemRoot;

class CJournalSizeBase : public CDialog {
public:
    // A page over every journal of the root, or over one journal (whose
    // root gives the labels).
    CJournalSizeBase(UINT nIDTemplate, CTaskItemRoot *pRoot, CWnd *pParentWnd = nullptr);
    CJournalSizeBase(UINT nIDTemplate, CChangeList *pJournal, CWnd *pParentWnd = nullptr);

    // Builds what is not built yet, counts and shows; nothing is shown when
    // the build was stopped.
    void CountAndShow();

    int GetTreeCount() const { return m_nTrees; }
    int GetLeafCount() const { return m_nLeaves; }
    ULONGLONG GetSize() const { return m_ullSize; }

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange *pDX) override;
    afx_msg void OnComplete();
    DECLARE_MESSAGE_MAP()

    CStatic m_stateText;
    CButton m_complete;
    CStatic m_treeCount;
    CStatic m_leafCount;
    CStatic m_size;
    CString m_strSizeLabel;
    CString m_strLeafCountLabel;
    CString m_strTreeCountLabel;
    CChangeList *m_pJournal;
    CTaskItemRoot *m_pRoot;
    int m_nTrees;
    int m_nLeaves;
    ULONGLONG m_ullSize;

private:
    void MakeLabels();
    void Count(CNNode &node);
};
