// CMigModSheet: the "Migration Modifications" sheet, one page per menu of a
// menu list, in the list's order. The caller owns the list and keeps it
// alive while the sheet exists; the sheet owns its pages.
#pragma once

#include "app/controlcenter/MigModPage.h"
#include "common/OwningPtrVector.h"
#include "engine/rules/MigModMenuList.h"

class CMigModSheet : public CPropertySheet {
    DECLARE_DYNAMIC(CMigModSheet)
public:
    explicit CMigModSheet(MigModMenuList &menus);
    ~CMigModSheet() override;

protected:
    OwningPtrVector<CMigModPage> m_menuPages;
};
