// CChange: what makes a node a journal node (the moving journals' change
// trees and leaves derive from a snapshot node class and this): the journal
// it belongs to and, for the nodes at the top of a journal, the path of the
// item's parent below the branch's top node. The branch storage operations
// read that path, so this part lives with the nodes; the journal node
// classes and the journals themselves are the journal library's.
#pragma once

#include <windows.h>

class CChangeJournal;

class CChange {
public:
    explicit CChange(CChangeJournal *pJournal = nullptr);
    ~CChange();
    CChange(const CChange &) = delete;
    CChange &operator=(const CChange &) = delete;

    CChangeJournal *GetJournal() const { return m_pJournal; }
    // Empty for nested nodes: their place follows from their parent's.
    LPCSTR GetParentPath() const { return m_pszParentPath; }
    void SetParentPath(LPCSTR lpszPath);

private:
    CChangeJournal *m_pJournal;
    // One exact-size allocation, or a shared empty text (most nodes have none).
    LPSTR m_pszParentPath;
};
