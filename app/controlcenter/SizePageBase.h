// CSizePageBase: what the snapshot and journal size pages share: the three
// counts (trees, leaves, bytes of the leaves) with labels made from the
// tree type's plural titles, values that read "Unknown" until counted, the
// state text and the Complete button. While a count runs (it pumps
// messages), OK, Cancel and Complete wait for it to end.
#pragma once

#include "platform/framework/window/FrameworkWnd.h"

class CTreeType;

class CSizePageBase : public CDialog {
public:
    CSizePageBase(UINT nIDTemplate, CTreeType *pType, CWnd *pParentWnd);

    void OnOK() override;
    void OnCancel() override;

    int GetTreeCount() const { return m_nTrees; }
    int GetLeafCount() const { return m_nLeaves; }
    ULONGLONG GetSize() const { return m_ullSize; }

    CString m_strSizeLabel;
    CString m_strLeavesLabel;
    CString m_strTreesLabel;

protected:
    void DoDataExchange(CDataExchange *pDX) override;
    // The caption: the format with the item's name as its insert.
    void SetCaption(UINT nFormatID, LPCSTR lpszName);
    void SetStateText(UINT nTextID);
    void ZeroCounts();
    // OK, not the location, has the focus; the result of OnInitDialog.
    BOOL FocusOk();
    // The three numbers in the user's format; Complete goes.
    void ShowCounts();

    // Marks the page busy for the life of the object.
    class CBusy {
    public:
        explicit CBusy(CSizePageBase *pPage) : m_pPage(pPage) { m_pPage->m_bBusy = TRUE; }
        ~CBusy() { m_pPage->m_bBusy = FALSE; }

    private:
        CSizePageBase *m_pPage;
    };

    CStatic m_stateText;
    CButton m_complete;
    CStatic m_trees;
    CStatic m_leaves;
    CStatic m_size;
    int m_nTrees;
    int m_nLeaves;
    ULONGLONG m_ullSize;
    BOOL m_bBusy;
};
