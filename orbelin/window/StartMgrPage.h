// CStartMgrPage: one start-up source's page: its items in a list (name,
// description, status) and five buttons. Enabling, disabling, removing and
// editing change only the items; the sheet's OK or Apply carries the
// changes out through the source, Cancel drops them. The buttons follow the
// selection at the next idle moment of the loop.
#pragma once

#include "platform/framework/window/WindowHalf.h"

#include "orbelin/StartupSource.h"
#include "orbelin/window/StartMgrListCtrl.h"
#include "platform/resizable/ResizablePage.h"

class CStartMgrPage : public CResizablePage {
    DECLARE_DYNAMIC(CStartMgrPage)
public:
    // The buttons, in the order of their states.
    enum Button { kEnable, kDisable, kRemove, kProperties, kRunNow, kButtonCount };
    static const UINT s_buttonIds[kButtonCount];

    // Builds the page from its template with the source's display name as
    // caption, then loads the source (before any window exists).
    CStartMgrPage(UINT nIDCaption, CStartupSource *pSource);

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange *pDX) override;
    // The source carries the changes out; the rows then show what it did.
    BOOL OnApply() override;

    // The selection: rows, items that want to be enabled, locked items.
    void CountSelection();
    void UpdateButtons();
    // TRUE enables, FALSE disables the selected items that are not locked.
    void SetSelectedWish(BOOL bEnable);
    // Which buttons are available for n selected rows, w of them wanting to
    // be enabled and l of them locked.
    static void ButtonStates(int nSelected, int nWantEnabled, int nLocked, BOOL states[kButtonCount]);

    CStartupSource *GetSource() const { return m_pSource; }
    const CString &GetCaption() const { return m_strCaption; }
    CStartMgrListCtrl &GetList() { return m_list; }
    BOOL AreButtonsDue() const { return m_bButtonsDue; }

protected:
    afx_msg void OnItemChanged(NMHDR *pNMHDR, LRESULT *pResult);
    afx_msg void OnEnable();
    afx_msg void OnDisable();
    afx_msg void OnRemove();
    afx_msg void OnProperties();
    afx_msg void OnRunNow();
    afx_msg LRESULT OnKickIdle(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

    CStartupItem *ItemAt(int row) const;
    int RowOf(const CStartupItem *pItem) const;
    // A change of the page's items: Apply becomes available, the buttons due.
    void Changed();

    CStartupSource *m_pSource;
    CStartMgrListCtrl m_list;
    CButton m_buttons[kButtonCount];
    BOOL m_bButtonsDue;
    BOOL m_lastStates[kButtonCount];
    int m_nSelected;
    int m_nWantEnabled;
    int m_nLocked;
};
