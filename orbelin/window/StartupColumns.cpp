/*
 * Supplies the name, description and status columns of a source's page, reading each cell from the
 * row's item whenever it is asked, so redrawing a row is enough to show a changed item.
 */
#include "orbelin/window/StartupColumns.h"

#include "orbelin/OrbelinRes.h"
#include "orbelin/window/StartMgrListCtrl.h"

namespace {

CString Text(UINT id)
{
    CString text;
    text.LoadString(id);
    return text;
}

// Valid only because the page inserts its rows with CStartupItem pointers.
CStartupItem *ItemOf(void *object)
{
    return static_cast<CStartupItem *>(object);
}

} // namespace

CStartupNameColumn::CStartupNameColumn() : CListColumn(Text(IDS_COLUMN_NAME), 128) {}

CString CStartupNameColumn::GetText(void *object)
{
    return object ? ItemOf(object)->GetName() : CString();
}

// The row's icon comes by request, once: the list keeps the answer.
void CStartupNameColumn::FillItem(LVITEMA &item, void *object)
{
    CListColumn::FillItem(item, object);
    item.mask |= LVIF_IMAGE;
    // The icon lookup is put off until the list needs to draw the row; the answer then comes from
    // GetImage.
    item.iImage = I_IMAGECALLBACK;
}

void CStartupNameColumn::GetTextColour(NMLVCUSTOMDRAW *pDraw, void *object)
{
    if (object)
        pDraw->clrText = ItemOf(object)->IsWantEnabled() ? kEnabledColour : kDisabledColour;
}

int CStartupNameColumn::GetImage(void *object)
{
    return object ? SystemIconIndex(ItemOf(object)->GetPath()) : I_IMAGENONE;
}

CStartupDescriptionColumn::CStartupDescriptionColumn() : CListColumn(Text(IDS_COLUMN_DESCRIPTION), 256) {}

CString CStartupDescriptionColumn::GetText(void *object)
{
    return object ? ItemOf(object)->GetDescription() : CString();
}

CStartupStatusColumn::CStartupStatusColumn() : CListColumn(Text(IDS_COLUMN_STATUS), 64) {}

CString CStartupStatusColumn::GetText(void *object)
{
    if (!object)
        return CString();
    // This is the wish, not what has been carried out, so it changes before Apply.
    return Text(ItemOf(object)->IsWantEnabled() ? IDS_STATUS_ENABLED : IDS_STATUS_DISABLED);
}
