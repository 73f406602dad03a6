// CItemPropertiesDialog: one start-up item's name, command line,
// description and wish. The description can always be edited; the wish
// cannot for a locked item. Nothing reaches the item until ApplyChanges.
#pragma once

#include "platform/framework/window/WindowHalf.h"

#include "orbelin/StartupItem.h"
#include "platform/framework/window/FrameworkWnd.h"

class CItemPropertiesDialog : public CDialog {
    DECLARE_DYNAMIC(CItemPropertiesDialog)
public:
    explicit CItemPropertiesDialog(CStartupItem *pItem, CWnd *pParentWnd = nullptr);

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange *pDX) override;
    // After OK: the edited values into the item; TRUE when it changed (a
    // change of letter case in the description counts).
    BOOL ApplyChanges();

    CString m_strName;
    CString m_strCommandLine;
    CString m_strDescription;
    BOOL m_bEnabled;

protected:
    CStartupItem *m_pItem;
};
