// CStartMgrListCtrl: the list of a start-up source's page. Its row icons
// are indices into the system's image list of small icons, which it shares
// and never destroys.
#pragma once

#include "platform/framework/window/WindowHalf.h"

#include "orbelin/window/ColumnListCtrl.h"

class CStartMgrListCtrl : public CColumnListCtrl {
    DECLARE_DYNAMIC(CStartMgrListCtrl)
public:
    void PreSubclassWindow() override;
};

// The system icon list's index of a file's icon; I_IMAGENONE when the path
// is empty or the system gives no icon for it.
int SystemIconIndex(LPCSTR path);
