// CPlacementSetting: a window's placement as a state setting, text
// "left,top,right,bottom,show command,flags". With rect only, the window's
// screen rectangle is stored (show command 1, flags 0) and only its
// position and size are restored; otherwise the whole window placement.
// CSheetPlacementSetting adds a property sheet's active page before a
// semicolon: "page;placement".
#pragma once

#include "platform/framework/window/WindowHalf.h"

#include "orbelin/window/StateSetting.h"
#include "platform/framework/window/FrameworkWnd.h"

class CPlacementSetting : public CStateSetting {
public:
    CPlacementSetting();
    ~CPlacementSetting() override;

    BOOL ParseValue(LPCSTR text) override;
    BOOL FormatValue(CString &text) override;
    // The window placed; the owner gives it.
    virtual CWnd *GetWindow() = 0;

    // The key "<name> position"; without a name, the window's caption names it.
    void SetName(LPCSTR name);

    BOOL m_bRectOnly;
};

class CSheetPlacementSetting : public CPlacementSetting {
public:
    explicit CSheetPlacementSetting(CPropertySheet *pSheet = nullptr);

    BOOL ParseValue(LPCSTR text) override;
    BOOL FormatValue(CString &text) override;
    CWnd *GetWindow() override { return GetSheet(); }
    virtual CPropertySheet *GetSheet() { return m_pSheet; }

    BOOL m_bWithPage;

protected:
    CPropertySheet *m_pSheet;
};
