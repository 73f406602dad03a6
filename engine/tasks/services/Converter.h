// CConverter: scans a text for drive paths ("C:\...") and lets a derived
// class rewrite each one; the rest of the text is copied as it stands.
#pragma once

#include "engine/tasks/services/StlOutBufA.h"

class CConverter {
public:
    // Semicolon, double quote, carriage return, line feed, equals sign.
    static const char kBaseDelimiters[];
    // Longest path a converter hands over, with its zero.
    enum { kPathBuffer = 260 };

    explicit CConverter(LPCSTR lpszDelimiters = kBaseDelimiters);
    virtual ~CConverter();

    // The start of the next drive path at or after pszFrom, or null.
    virtual LPCSTR FindPath(LPCSTR pszText, LPCSTR pszFrom);
    // Characters of the path up to the first delimiter.
    virtual int GetPathLength(LPCSTR pszPath);
    // Where to look again after a path that was left alone.
    virtual LPCSTR SkipPath(LPCSTR pszPath);
    // Rewrites one path into pszOut; the number of source characters it
    // replaces, or 0 to leave the path alone.
    virtual int ConvertPath(LPCSTR pszPath, int nLength, LPSTR pszOut, int nOutSize);
    virtual void WriteText(LPCSTR pszText, int nLength, BOOL bLast, CStlOutBufA &os);
    virtual void WritePath(LPCSTR pszPath, BOOL bLast, CStlOutBufA &os);

    // Writes the text with every convertible path converted; FALSE when the
    // stream failed.
    BOOL Convert(LPCSTR pszText, CStlOutBufA &os);

protected:
    CString m_strDelimiters;
};
