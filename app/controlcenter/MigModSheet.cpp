#include "app/controlcenter/MigModSheet.h"

#include "app/controlcenter/MigModRes.h"

IMPLEMENT_DYNAMIC(CMigModSheet, CPropertySheet)

CMigModSheet::CMigModSheet(MigModMenuList &menus) : CPropertySheet(IDS_MIGMOD_SHEET, nullptr, 0)
{
    for (int i = 0; i < menus.GetCount(); ++i) {
        auto *page = new CMigModPage(menus.GetAt(i));
        m_menuPages.push_back(page);
        AddPage(page);
    }
}

CMigModSheet::~CMigModSheet()
{
    // The pages go before the sheet, which no longer lists them.
    if (IsWindow())
        DestroyWindow();
    m_pages.clear();
    m_menuPages.Clear();
}
