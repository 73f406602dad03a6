// CResizableLayout: anchors for the child windows of a resizable window.
// Each anchored control keeps, for its top-left and its bottom-right
// corner, its distance from a point of the parent's client area given in
// percent of its width and height: TOP_LEFT keeps a corner where it was,
// BOTTOM_RIGHT moves it with the bottom-right corner, so a control anchored
// TOP_LEFT / BOTTOM_RIGHT grows with the window and one anchored TOP_RIGHT /
// TOP_RIGHT moves with the right edge. Anchors are taken from where the
// controls stand when they are added; ArrangeLayout places them for the
// client area the window has now.
#pragma once

#include "platform/framework/window/WindowHalf.h"

#include "platform/framework/window/FrameworkWnd.h"

#include <vector>

extern const CSize TOP_LEFT;
extern const CSize TOP_CENTER;
extern const CSize TOP_RIGHT;
extern const CSize MIDDLE_LEFT;
extern const CSize MIDDLE_CENTER;
extern const CSize MIDDLE_RIGHT;
extern const CSize BOTTOM_LEFT;
extern const CSize BOTTOM_CENTER;
extern const CSize BOTTOM_RIGHT;

class CResizableLayout {
public:
    CResizableLayout() = default;
    virtual ~CResizableLayout();
    CResizableLayout(const CResizableLayout &) = delete;
    CResizableLayout &operator=(const CResizableLayout &) = delete;

    // Anchors a child window as it stands now; anchoring it again replaces
    // the anchor. A window that is not a child of the resizable window is
    // ignored.
    void AddAnchor(HWND hWnd, CSize topLeft, CSize bottomRight);
    void AddAnchor(UINT nID, CSize topLeft, CSize bottomRight);
    void RemoveAnchor(HWND hWnd);
    void RemoveAllAnchors();
    int GetAnchorCount() const { return static_cast<int>(m_anchors.size()); }

    // Places every anchored window for the current client area.
    virtual void ArrangeLayout();

    // Where an anchored window goes in a client area of the given size, in
    // client coordinates; FALSE when the window has no anchor.
    BOOL GetAnchorRect(HWND hWnd, CSize client, RECT *pRect) const;

protected:
    // The window whose client area the anchors measure.
    virtual CWnd *GetResizableWnd() const = 0;

private:
    struct Anchor {
        HWND hWnd;
        CSize topLeft, bottomRight;
        // The corners' distances from their anchor points.
        CSize marginTopLeft, marginBottomRight;
    };
    static CRect PlaceAnchor(const Anchor &a, CSize client);

    std::vector<Anchor> m_anchors;
};
