/*
 * Serves journal entries by running index and builds their path texts. One of the two init methods
 * chooses the source: a single entry vector, or a root whose journals are treated as one long
 * list. GetItem remembers the last entry it found and, for a root, the journal it came from, so
 * that neighbouring requests need no new walk. The document holds plain pointers to the entries
 * and does not delete them; the item that opened it points back to it until it closes.
 */
#include "app/controlcenter/LogDoc.h"
#include "app/controlcenter/JournalWindowRes.h"

#include "engine/journal/ChangeJournal.h"
#include "engine/snapshot/Change.h"
#include "engine/snapshot/TreeBranch.h"
#include "engine/snapshot/UIRoot.h"
#include "engine/tasks/ChangeList.h"
#include "engine/tasks/TaskItemRoot.h"

IMPLEMENT_DYNCREATE(CLogDoc, CDocument)

namespace {

// Appends a backslash unless the text is empty or ends with one.
void AppendSeparator(CString &text)
{
    if (!text.IsEmpty() && text[text.GetLength() - 1] != '\\')
        text += '\\';
}

} // namespace

CLogDoc::CLogDoc()
    : m_pItem(nullptr), m_pTreeType(nullptr), m_pEntries(nullptr), m_pRoot(nullptr), m_nSelector(0),
      m_nCacheIndex(-1), m_pCacheEntry(nullptr), m_pCursor(nullptr), m_nCursorBase(0)
{
}

CLogDoc::~CLogDoc() {}

BOOL CLogDoc::InitJournal(OwningPtrVector<CNNode> *pEntries, CTreeType *pTreeType, CUIRoot *pItem)
{
    m_pEntries = pEntries;
    m_pTreeType = pTreeType;
    m_pItem = pItem;
    if (pItem)
        pItem->m_pOpenDocument = this;
    return TRUE;
}

BOOL CLogDoc::InitTaskJournal(CTaskItemRoot *pRoot, int nSelector, CUIRoot *pItem)
{
    m_pRoot = pRoot;
    m_nSelector = nSelector;
    m_pTreeType = pRoot ? pRoot->GetTreeType() : nullptr;
    m_pItem = pItem;
    if (pItem)
        pItem->m_pOpenDocument = this;
    return TRUE;
}

void CLogDoc::OnCloseDocument()
{
    // Another document may have taken over the item's link, so it is cleared only if it still
    // leads here. This comes before the base call, which by default deletes the document.
    if (m_pItem && m_pItem->m_pOpenDocument == this)
        m_pItem->m_pOpenDocument = nullptr;
    m_pItem = nullptr;
    CDocument::OnCloseDocument();
}

int CLogDoc::GetItemCount()
{
    if (m_pEntries)
        return static_cast<int>(m_pEntries->size());
    return m_pRoot ? m_pRoot->GetChangeCount(m_nSelector) : 0;
}

CNNode *CLogDoc::CacheItem(int nIndex, CNNode *pEntry)
{
    // A miss is not stored: the last good entry stays cached, and an index past the end is looked
    // up again each time.
    if (pEntry) {
        m_nCacheIndex = nIndex;
        m_pCacheEntry = pEntry;
    }
    return pEntry;
}

CNNode *CLogDoc::GetItem(int nIndex)
{
    if (nIndex < 0)
        return nullptr;
    if (nIndex == m_nCacheIndex)
        return m_pCacheEntry;
    if (m_pEntries)
        return CacheItem(nIndex, static_cast<size_t>(nIndex) < m_pEntries->size() ? (*m_pEntries)[nIndex] : nullptr);
    if (!m_pRoot)
        return nullptr;
    // Most requests fall in the journal of the one before.
    if (m_pCursor && nIndex >= m_nCursorBase && nIndex < m_nCursorBase + m_pCursor->GetChangeCount(m_nSelector))
        return CacheItem(nIndex, m_pCursor->GetChange(m_nSelector, nIndex - m_nCursorBase));
    // With journals of 3 and 5 entries, index 4 fails 4 < 3, base becomes 3, and 4 < 8 picks entry
    // 1 of the second journal. Index 5 is then answered from the cursor, which covers 3 to 7, as
    // entry 2.
    int base = 0;
    for (size_t i = 0; i < m_pRoot->GetJournalCount(); ++i) {
        CTaskItem *pItem = m_pRoot->GetJournal(i);
        int count = pItem->GetChangeCount(m_nSelector);
        if (nIndex < base + count) {
            m_pCursor = pItem;
            m_nCursorBase = base;
            return CacheItem(nIndex, pItem->GetChange(m_nSelector, nIndex - base));
        }
        base += count;
    }
    m_pCursor = nullptr;
    return nullptr;
}

LPCSTR CLogDoc::GetItemPath(CNNode *pEntry)
{
    m_strPath.Empty();
    if (!pEntry)
        return m_strPath;
    CChange *pChange = pEntry->AsChange();
    CString parentPath = pChange ? pChange->GetParentPath() : "";
    if (m_pEntries || pEntry->GetParent()) {
        m_strPath = parentPath;
    } else {
        // A top row of a task-item root's window: from its branch's base path.
        CChangeJournal *pJournal = pChange ? pChange->GetJournal() : nullptr;
        CTreeBranch *pBranch = pJournal ? pJournal->GetLocationBranch() : nullptr;
        m_strPath = pBranch ? pBranch->GetBasePath() : "";
        if (!parentPath.IsEmpty()) {
            AppendSeparator(m_strPath);
            m_strPath += parentPath;
        }
    }
    CString name = pEntry->GetName();
    if (pEntry->IsSubtree()) {
        if (!name.IsEmpty()) {
            AppendSeparator(m_strPath);
            m_strPath += name;
        }
        if (m_strPath.IsEmpty())
            m_strPath.LoadString(IDS_ROOT_TITLE);
    } else {
        AppendSeparator(m_strPath);
        if (name.IsEmpty())
            name.LoadString(IDS_DEFAULT_VALUE);
        m_strPath += name;
    }
    return m_strPath;
}
