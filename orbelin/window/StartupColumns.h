// The three columns of a start-up source's list; a row's object is a
// CStartupItem. Colour and Status follow the item's wish (Flags bit 0), not
// whether its entry is live, so a row turns red and "Disabled" as soon as
// the user disables it.
#pragma once

#include "platform/framework/window/WindowHalf.h"

#include "orbelin/StartupItem.h"
#include "orbelin/window/ListColumn.h"

// The item's name, green when it wants to be enabled and red when not, with
// the icon of the file it starts.
class CStartupNameColumn : public CListColumn {
public:
    CStartupNameColumn();
    CString GetText(void *object) override;
    void FillItem(LVITEMA &item, void *object) override;
    void GetTextColour(NMLVCUSTOMDRAW *pDraw, void *object) override;
    int GetImage(void *object) override;

    static constexpr COLORREF kEnabledColour = RGB(0, 128, 0);
    static constexpr COLORREF kDisabledColour = RGB(255, 0, 0);
};

class CStartupDescriptionColumn : public CListColumn {
public:
    CStartupDescriptionColumn();
    CString GetText(void *object) override;
};

// "Enabled" or "Disabled".
class CStartupStatusColumn : public CListColumn {
public:
    CStartupStatusColumn();
    CString GetText(void *object) override;
};
