// An item that shows two grouping rows beneath it, its Full row and its
// Items ("Categories") row, while the Items row has children; without any,
// the Full row's children and commands stand in for the item's own.
#pragma once

#include "engine/snapshot/UIRoot.h"

template <class Root, class Full, class Items>
class CGroupUIRoot : public CUIRoot {
public:
    CGroupUIRoot() : m_full(static_cast<Root *>(this)), m_items(static_cast<Root *>(this)) {}

    BOOL HasCategories() { return m_items.GetChildCount() > 0; }
    Full &GetFull() { return m_full; }
    Items &GetItems() { return m_items; }

    // The image of the group and of its two rows.
    void SetGroupImage(int nImage)
    {
        SetImage(nImage);
        m_full.SetImage(nImage);
        m_items.SetImage(nImage);
    }

    int GetChildCount() override { return HasCategories() ? 2 : m_full.GetChildCount(); }

    CUIRoot *GetChild(int nIndex) override
    {
        if (!HasCategories())
            return m_full.GetChild(nIndex);
        if (nIndex == 0)
            return &m_full;
        if (nIndex == 1)
            return &m_items;
        return nullptr;
    }

    void AppendContextMenu(HMENU hMenu) override
    {
        if (!HasCategories())
            m_full.AppendContextMenu(hMenu);
        else
            CUIRoot::AppendContextMenu(hMenu);
    }

    void Open() override
    {
        if (!HasCategories())
            m_full.Open();
    }

    void SerializeRecord(CArcArchive &ar) override
    {
        CUIRoot::SerializeRecord(ar);
        m_full.SetImage(GetImage());
        m_items.SetImage(GetImage());
    }

    BOOL OnCmdMsg(UINT nID, int nCode, void *pExtra, AFX_CMDHANDLERINFO *pHandlerInfo) override
    {
        if (!HasCategories() && m_full.OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
            return TRUE;
        return CUIRoot::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
    }

private:
    // Declared in this order so the Items row goes first when the group dies.
    Full m_full;
    Items m_items;
};
