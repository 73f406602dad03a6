// CListColumn: one column of a CColumnListCtrl. A column knows, for the
// object a row shows, its text, text colour and icon; its width is a state
// setting (key "<list name> <title> width") once it joins a named list, so
// a column the user widened opens at that width the next time.
#pragma once

#include "platform/framework/window/WindowHalf.h"

#include "orbelin/window/StateSetting.h"
#include "platform/framework/window/FrameworkWnd.h"

class CListColumn : public CStateSetting {
public:
    explicit CListColumn(LPCSTR title = "", int width = 128);
    ~CListColumn() override;

    // The width from its text: the number at its start; an empty text
    // changes nothing and fails.
    BOOL ParseValue(LPCSTR text) override;
    BOOL FormatValue(CString &text) override;

    // The row object's text in this column (empty for no object).
    virtual CString GetText(void *object) = 0;
    // The two objects' texts, ignoring case.
    virtual int Compare(void *object1, void *object2);
    // Into the list at the column's index, at its saved width when it has one.
    virtual void InsertColumn(CListCtrl &list);
    // The column's cell of a row: column 0 inserts the row (its data word
    // the object) and gives the new row's index, any other column sets its
    // cell in that row. -1 when the list refuses.
    virtual int InsertItem(CListCtrl &list, int row, void *object);
    // As InsertItem, but column 0 only sets its cell and the row's data.
    virtual int SetItem(CListCtrl &list, int row, void *object);
    // The column's text into the list item (kept in the column until the
    // next call).
    virtual void FillItem(LVITEMA &item, void *object);
    // The cell's text colour; the default colour here.
    virtual void GetTextColour(NMLVCUSTOMDRAW *pDraw, void *object);
    // The list asks for a row's icon or a cell's text it does not hold;
    // the answer is kept by the list.
    virtual void OnImageRequest(LVITEMA &item, void *object);
    virtual void OnTextRequest(LVITEMA &item, void *object);
    // The row object's icon in the list's image list; I_IMAGENONE for none.
    virtual int GetImage(void *object);
    // A width the user gave the column: kept, and saved when it is a setting.
    virtual void SetWidth(int width);
    // The object of a row from the row's data word (the object itself).
    virtual void *GetRowObject(DWORD_PTR data) { return reinterpret_cast<void *>(data); }

    int m_nIndex;
    int m_nWidth;
    int m_nFormat;
    CString m_strTitle;
    BOOL m_bWidthSaved;

protected:
    int PutCell(CListCtrl &list, int row, void *object, BOOL bInsertRow);

    CString m_strItemText;
};
