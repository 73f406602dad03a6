#include "orbelin/window/StartMgrListCtrl.h"

#include <shellapi.h>

IMPLEMENT_DYNAMIC(CStartMgrListCtrl, CColumnListCtrl)

void CStartMgrListCtrl::PreSubclassWindow()
{
    CColumnListCtrl::PreSubclassWindow();
    SHFILEINFOA info;
    memset(&info, 0, sizeof info);
    auto hList = reinterpret_cast<HIMAGELIST>(
        ::SHGetFileInfoA("C:\\", 0, &info, sizeof info, SHGFI_SYSICONINDEX | SHGFI_SMALLICON));
    ModifyStyle(0, LVS_SHAREIMAGELISTS);
    SendMessage(LVM_SETIMAGELIST, LVSIL_SMALL, reinterpret_cast<LPARAM>(hList));
}

int SystemIconIndex(LPCSTR path)
{
    if (!path || !*path)
        return I_IMAGENONE;
    SHFILEINFOA info;
    memset(&info, 0, sizeof info);
    // The call leaves the index alone when it finds nothing: only its
    // answer says whether there is an icon.
    if (!::SHGetFileInfoA(path, FILE_ATTRIBUTE_NORMAL, &info, sizeof info, SHGFI_SYSICONINDEX))
        return I_IMAGENONE;
    return info.iIcon;
}
