// CUIRoot: everything the project pane shows as a row. Commands reach an
// item through its message map; the pane asks it for its name, image,
// children and context menu.
#pragma once

#include <windows.h>
#include <commctrl.h>

#include "platform/framework/AfxCmdTarget.h"
#include "platform/framework/AfxString.h"

class CArcArchive;
class CDocument;

// A text of the string table (see SnapshotRes.h).
CString SnapshotText(UINT nID);

class CUIRoot : public CCmdTarget {
    DECLARE_DYNCREATE(CUIRoot)
public:
    CUIRoot();
    // A new item with the other's name and image (no row, no window).
    explicit CUIRoot(const CUIRoot *pOther);
    ~CUIRoot() override;

    virtual CString GetName() const;
    virtual int GetChildCount();
    virtual CUIRoot *GetChild(int nIndex);
    virtual void AppendContextMenu(HMENU hMenu);
    virtual void Open();
    // The item record: name, then image as a count.
    virtual void SerializeRecord(CArcArchive &ar);
    virtual void ShowProperties();

    int GetImage() const { return m_nImage; }
    void SetImage(int nImage) { m_nImage = nImage; }
    void SetName(LPCSTR lpszName) { m_strName = lpszName; }

    // With an open window: bring it to the front (1); else 0.
    int ActivateOpenWindow();
    // With an open window: close it (1); else 0.
    int CloseOpenWindow();
    BOOL HasOpenWindow() const { return m_pOpenDocument != nullptr; }

    HTREEITEM m_hTreeItem;       // the pane's row, set by the pane
    CDocument *m_pOpenDocument;  // the open list window's document

protected:
    void OnProperties();
    static void AppendMenuText(HMENU hMenu, UINT nCmd, UINT nTextID);

    int m_nImage;
    CString m_strName;

    DECLARE_MESSAGE_MAP()
};
