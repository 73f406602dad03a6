// CColumnListCtrl: a report-view list that shows one object per row
// through its columns (CListColumn): each column gives a row's text, text
// colour and icon. It draws the colours itself (custom draw), answers the
// list's requests for texts and icons it does not hold, and hands a width
// the user gave a column to that column, so that a named list keeps its
// columns' widths in the per-user settings. A width is taken only when a
// divider drag has ended (or a divider was double-clicked), not on every
// mouse move.
#pragma once

#include "platform/framework/window/WindowHalf.h"

#include "common/OwningPtrVector.h"
#include "orbelin/window/ListColumn.h"
#include "platform/framework/window/FrameworkWnd.h"

class CColumnListCtrl : public CListCtrl {
    DECLARE_DYNAMIC(CColumnListCtrl)
public:
    CColumnListCtrl();
    ~CColumnListCtrl() override;

    // Adds the extended list styles; the section and the name are kept only
    // when both are given (then the columns' widths are settings).
    void Setup(DWORD dwExStyles, LPCSTR section = nullptr, LPCSTR name = nullptr);
    void EnableColours(BOOL bOn) { m_bColours = bOn; }
    // Takes the column; its index is the number of columns so far.
    int AddColumn(CListColumn *pColumn);
    // Inserts every column, each at its saved width.
    void CreateColumns();
    // The row's cells, column by column; the row's index, or -1.
    int InsertRow(int row, void *object);
    int UpdateRow(int row, void *object);

    int GetColumnCount() const { return static_cast<int>(m_columns.size()); }
    // Null beyond the columns.
    CListColumn *GetColumn(int index) const;
    const CString &GetSection() const { return m_strSection; }
    const CString &GetListName() const { return m_strName; }
    BOOL IsDividerDrag() const { return m_bDividerDrag; }

protected:
    afx_msg void OnCustomDraw(NMHDR *pNMHDR, LRESULT *pResult);
    afx_msg void OnGetDispInfoA(NMHDR *pNMHDR, LRESULT *pResult);
    afx_msg void OnGetDispInfoW(NMHDR *pNMHDR, LRESULT *pResult);
    afx_msg void OnBeginTrack(NMHDR *pNMHDR, LRESULT *pResult);
    afx_msg void OnEndTrack(NMHDR *pNMHDR, LRESULT *pResult);
    afx_msg void OnHeaderItemChanged(NMHDR *pNMHDR, LRESULT *pResult);
    DECLARE_MESSAGE_MAP()

    void AnswerRequest(LVITEMA &item);
    // Each column's cell of a row through InsertItem or SetItem.
    int PutRow(int row, void *object, int (CListColumn::*put)(CListCtrl &, int, void *));

    OwningPtrVector<CListColumn> m_columns;
    CString m_strSection;
    CString m_strName;
    BOOL m_bColours;
    BOOL m_bDividerDrag;
};
