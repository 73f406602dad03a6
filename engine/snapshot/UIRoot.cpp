/*
 * Gives a project pane row its base behaviour: it has no children, and its context menu holds one
 * command, which the message map brings to OnProperties and on to the virtual ShowProperties,
 * where a derived item can put its own dialog. Windows are reached through m_pOpenDocument and the
 * window host.
 */
#include "engine/snapshot/UIRoot.h"
#include "engine/snapshot/SnapshotRes.h"
#include "engine/snapshot/UIWindowHost.h"

#include "platform/framework/AfxMsgBox.h"

IMPLEMENT_DYNCREATE(CUIRoot, CCmdTarget)

BEGIN_MESSAGE_MAP(CUIRoot, CCmdTarget)
    ON_COMMAND(ID_ITEM_PROPERTIES, OnProperties)
END_MESSAGE_MAP()

CUIRoot::CUIRoot() : m_hTreeItem(nullptr), m_pOpenDocument(nullptr), m_nImage(0) {}

CUIRoot::CUIRoot(const CUIRoot *pOther)
    : m_hTreeItem(nullptr), m_pOpenDocument(nullptr), m_nImage(pOther ? pOther->m_nImage : 0),
      m_strName(pOther ? pOther->m_strName : CString())
{
}

CUIRoot::~CUIRoot() {}

CString CUIRoot::GetName() const
{
    return m_strName;
}

int CUIRoot::GetChildCount()
{
    return 0;
}

CUIRoot *CUIRoot::GetChild(int)
{
    return nullptr;
}

void CUIRoot::AppendMenuText(HMENU hMenu, UINT nCmd, UINT nTextID)
{
    if (hMenu)
        AppendMenuA(hMenu, MF_STRING, nCmd, SnapshotText(nTextID));
}

void CUIRoot::AppendContextMenu(HMENU hMenu)
{
    AppendMenuText(hMenu, ID_ITEM_PROPERTIES, IDS_SNAP_PROPERTIES);
}

void CUIRoot::Open() {}

void CUIRoot::ShowProperties()
{
    AfxMessageBox(SnapshotText(IDS_SNAP_NO_PROPERTIES));
}

void CUIRoot::OnProperties()
{
    ShowProperties();
}

int CUIRoot::ActivateOpenWindow()
{
    if (!m_pOpenDocument)
        return 0;
    // Without a host nothing moves, yet the result is still 1: it says that a document is recorded
    // for this item, not that a window came forward.
    if (CUIWindowHost *host = GetUIWindowHost())
        host->ActivateDocument(m_pOpenDocument);
    return 1;
}

int CUIRoot::CloseOpenWindow()
{
    if (!m_pOpenDocument)
        return 0;
    if (CUIWindowHost *host = GetUIWindowHost())
        host->CloseDocument(m_pOpenDocument);
    return 1;
}
