// The category lists of a tree root (dialog 192, its branches) and of a
// task-item root (dialog 193, its journals): a count text, and a report
// list with one row per category.
#pragma once

#include "platform/framework/window/FrameworkWnd.h"

#include <initializer_list>

class CTaskItemRoot;
class CTreeRoot;

class CCategoryPropDialog : public CDialog {
public:
    CString m_strCount;

protected:
    struct Column {
        UINT nTitleID;
        int nWidth;
    };

    // The count text "%1!d! Categories" and the caption with the root's name.
    CCategoryPropDialog(UINT nIDTemplate, int nCount, LPCSTR lpszRootName, CWnd *pParentWnd);
    void DoDataExchange(CDataExchange *pDX) override;
    void AddColumns(std::initializer_list<Column> columns);
    // The cells of one row, in column order; shown as they are.
    void AddRow(std::initializer_list<LPCSTR> cells);

    CListCtrl m_list;
    CString m_strCaption;
};

class CTreeRootCatPropDialog : public CCategoryPropDialog {
public:
    explicit CTreeRootCatPropDialog(CTreeRoot *pRoot, CWnd *pParentWnd = nullptr);
    BOOL OnInitDialog() override;

protected:
    CTreeRoot *m_pRoot;
};

class CTaskItemRootCatPropDialog : public CCategoryPropDialog {
public:
    explicit CTaskItemRootCatPropDialog(CTaskItemRoot *pRoot, CWnd *pParentWnd = nullptr);
    BOOL OnInitDialog() override;

protected:
    CTaskItemRoot *m_pRoot;
};
