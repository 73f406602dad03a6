// CLogDoc: the document of a journal window. It shows the top-level entries
// of one built moving journal, or those of every journal of a task-item root
// one after another (found by their running index), and gives each entry's
// path text: below its branch in a journal's window, from the location
// branch's base path for the top rows of a task-item root's window.
#pragma once

#include "platform/framework/window/WindowHalf.h"

#include "platform/framework/window/FrameworkWnd.h"

#include "common/OwningPtrVector.h"

class CNNode;
class CTaskItem;
class CTaskItemRoot;
class CTreeType;
class CUIRoot;

class CLogDoc : public CDocument {
    DECLARE_DYNCREATE(CLogDoc)
public:
    CLogDoc();
    ~CLogDoc() override;

    // Both make the document the opening item's open document.
    BOOL InitJournal(OwningPtrVector<CNNode> *pEntries, CTreeType *pTreeType, CUIRoot *pItem);
    BOOL InitTaskJournal(CTaskItemRoot *pRoot, int nSelector, CUIRoot *pItem);

    int GetItemCount();
    // The entry at the running index, or null past the end.
    CNNode *GetItem(int nIndex);
    // The entry's path text; valid until the next request.
    LPCSTR GetItemPath(CNNode *pEntry);
    CTreeType *GetTreeType() const { return m_pTreeType; }

    // The opening item forgets the window first.
    void OnCloseDocument() override;

protected:
    CNNode *CacheItem(int nIndex, CNNode *pEntry);

    CUIRoot *m_pItem;
    CTreeType *m_pTreeType;
    OwningPtrVector<CNNode> *m_pEntries;
    CTaskItemRoot *m_pRoot;
    int m_nSelector;
    CString m_strPath;
    int m_nCacheIndex;
    CNNode *m_pCacheEntry;
    CTaskItem *m_pCursor;
    int m_nCursorBase; // the entries of the task items before the cursor
};
