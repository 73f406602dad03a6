// CUnloadNoticeDialog: the notice after a van was unloaded on the NT family
// (dialog 232, "Tovanel", one OK): the van is unloaded, programs from
// Windows 95/98/Me may not run here and are re-installed from their disks,
// and the documents are all here.
#pragma once

#include "platform/framework/window/FrameworkWnd.h"

class CUnloadNoticeDialog : public CDialog {
public:
    explicit CUnloadNoticeDialog(CWnd *pParentWnd = nullptr);
};

// Runs the notice modally until the user closes it.
void RunUnloadNoticeDialog();
