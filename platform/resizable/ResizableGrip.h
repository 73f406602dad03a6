// CResizableGrip: the size grip in the bottom-right corner of a resizable
// window (a size-box scroll bar, which starts sizing the window when it is
// dragged). It is hidden while the window is maximized or minimized.
#pragma once

#include "platform/framework/window/WindowHalf.h"

#include "platform/framework/window/FrameworkWnd.h"

class CResizableGrip {
public:
    CResizableGrip() : m_hGrip(nullptr) {}
    virtual ~CResizableGrip();
    CResizableGrip(const CResizableGrip &) = delete;
    CResizableGrip &operator=(const CResizableGrip &) = delete;

    BOOL CreateSizeGrip();
    // Puts the grip into the corner of the client area, above its siblings.
    void UpdateSizeGrip();
    HWND GetSizeGrip() const { return m_hGrip; }

protected:
    virtual CWnd *GetResizableWnd() const = 0;

private:
    HWND m_hGrip;
};
