// CChangeJournal: what the nodes of a moving journal need of the journal
// they belong to. The journals are task items of the tasks library, which
// implements this; the journal nodes reach their branches, their tree type
// and the task's path map only through it.
#pragma once

#include <windows.h>

class CChangeList;
class CPathMap;
class CTreeBranch;
class CTreeType;

class CChangeJournal {
public:
    virtual ~CChangeJournal() {}

    // The old computer's branch that the journal's items come from, and the
    // new computer's branch they go to (either may be null).
    virtual CTreeBranch *GetSourceBranch() const = 0;
    virtual CTreeBranch *GetTargetBranch() const = 0;
    // The branch whose base path the journal's windows show as the items'
    // location (the fill shows the old one, the unload the new one).
    virtual CTreeBranch *GetLocationBranch() = 0;
    // The kind of storage of the journal's items.
    virtual CTreeType *GetTreeType() const = 0;
    // Old locations to new ones, for names and values read from a van;
    // null when there is none.
    virtual const CPathMap *GetPathMap() const = 0;
    // The journal as the tasks library's class.
    virtual CChangeList *GetChangeList() = 0;
};
