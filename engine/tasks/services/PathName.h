// CPathName: rebuilds a drive path component by component in its long or
// short (8.3) form, as the disk (or a snapshot, in a derived class) has it.
#pragma once

#include "engine/tasks/services/StlOutBufA.h"

class CPathName {
public:
    enum {
        keepMissingTail = 0x01, // a missing component and the rest are kept as given
        keepSpelling = 0x02,    // a component equal to the found name ignoring case is kept as given
        longNames = 0x80        // long names (else short ones)
    };

    virtual ~CPathName();

    // Writes the rebuilt path and a zero; FALSE (with the system's last
    // error) on failure.
    virtual BOOL ConvertPath(LPCSTR pszPath, CStlOutBufA &os, int nFlags);

    // The rebuilt path's length L; L + 1 when it does not fit (nothing is
    // copied); 0 on failure.
    int GetPathName(LPCSTR pszPath, LPSTR pszOut, int nSize, int nFlags);
    int GetLongName(LPCSTR pszPath, LPSTR pszOut, int nSize, int nFlags)
    {
        return GetPathName(pszPath, pszOut, nSize, nFlags | longNames);
    }
    int GetShortName(LPCSTR pszPath, LPSTR pszOut, int nSize, int nFlags)
    {
        return GetPathName(pszPath, pszOut, nSize, nFlags & ~longNames);
    }

protected:
    // The name of one existing item (its long or short name), or FALSE when
    // it does not exist. pszPrefix is the path up to and including it.
    virtual BOOL LookUp(LPCSTR pszPrefix, BOOL bLong, CString &rName);
};
