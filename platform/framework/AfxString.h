// CString: an ANSI string (the system code page) with the operations the
// programs use: string-table loading, printf-style and message formatting,
// trimming, searching, case-insensitive comparison and direct buffer access.
#pragma once

#include "platform/framework/FrameworkDefs.h"

#include <stdarg.h>

#include <string>

class CString {
public:
    CString();
    CString(const CString &stringSrc);
    CString(CString &&stringSrc) noexcept;
    CString(LPCSTR lpsz);
    CString(LPCSTR lpch, int nLength);
    CString(LPCWSTR lpsz); // converted from UTF-16 through the ANSI code page
    explicit CString(char ch, int nRepeat = 1);
    ~CString();

    int GetLength() const { return static_cast<int>(m_str.size()); }
    BOOL IsEmpty() const { return m_str.empty(); }
    void Empty() { m_str.clear(); }

    char GetAt(int nIndex) const { return m_str[static_cast<size_t>(nIndex)]; }
    char operator[](int nIndex) const { return m_str[static_cast<size_t>(nIndex)]; }
    void SetAt(int nIndex, char ch) { m_str[static_cast<size_t>(nIndex)] = ch; }
    operator LPCSTR() const { return m_str.c_str(); }

    const CString &operator=(const CString &stringSrc);
    const CString &operator=(CString &&stringSrc) noexcept;
    const CString &operator=(LPCSTR lpsz);
    const CString &operator=(LPCWSTR lpsz);
    const CString &operator=(char ch);

    const CString &operator+=(const CString &string);
    const CString &operator+=(LPCSTR lpsz);
    const CString &operator+=(char ch);

    // Byte-wise, case-sensitive; <0, 0 or >0.
    int Compare(LPCSTR lpsz) const;
    // Ignoring the case of letters.
    int CompareNoCase(LPCSTR lpsz) const;
    // By the user's locale.
    int Collate(LPCSTR lpsz) const;
    int CollateNoCase(LPCSTR lpsz) const;

    CString Mid(int nFirst) const;
    CString Mid(int nFirst, int nCount) const;
    CString Left(int nCount) const;
    CString Right(int nCount) const;
    CString SpanIncluding(LPCSTR lpszCharSet) const;
    CString SpanExcluding(LPCSTR lpszCharSet) const;

    void MakeUpper();
    void MakeLower();
    void MakeReverse();

    int Replace(char chOld, char chNew);
    int Replace(LPCSTR lpszOld, LPCSTR lpszNew);
    int Remove(char chRemove);
    int Insert(int nIndex, char ch);
    int Insert(int nIndex, LPCSTR pstr);
    int Delete(int nIndex, int nCount = 1);

    // Without argument: white space.
    void TrimRight();
    void TrimRight(char chTarget);
    void TrimRight(LPCSTR lpszTargets);
    void TrimLeft();
    void TrimLeft(char chTarget);
    void TrimLeft(LPCSTR lpszTargets);
    void Trim() { TrimRight(); TrimLeft(); }

    // Index of the first match at or after nStart, or -1.
    int Find(char ch, int nStart = 0) const;
    int Find(LPCSTR lpszSub, int nStart = 0) const;
    int ReverseFind(char ch) const;
    int FindOneOf(LPCSTR lpszCharSet) const;

    // printf-style.
    void Format(LPCSTR lpszFormat, ...);
    void Format(UINT nFormatID, ...);
    void FormatV(LPCSTR lpszFormat, va_list argList);
    // Message inserts %1, %1!d!, %2!02x! ... as the system's FormatMessage
    // knows them. (FormatMessage is the windows headers' macro for
    // FormatMessageA; the name stays usable as FormatMessage.)
    void FormatMessage(LPCSTR lpszFormat, ...);
    void FormatMessage(UINT nFormatID, ...);
    void FormatMessageV(LPCSTR lpszFormat, va_list *pArgList);

    // Loads a text of the resource module's string table; FALSE when the
    // id has no text (the string is then empty).
    BOOL LoadString(UINT nID);

    // Writable buffer of at least nMinBufLength characters plus a zero;
    // ReleaseBuffer sets the length (-1: up to the first zero).
    LPSTR GetBuffer(int nMinBufLength);
    void ReleaseBuffer(int nNewLength = -1);
    LPSTR GetBufferSetLength(int nNewLength);
    void FreeExtra();
    LPSTR LockBuffer() { return &m_str[0]; }
    void UnlockBuffer() {}

    // The text as UTF-16 through the ANSI code page.
    std::wstring ToWide() const;
    const std::string &Str() const { return m_str; }

private:
    std::string m_str;
};

CString operator+(const CString &string1, const CString &string2);
CString operator+(const CString &string, LPCSTR lpsz);
CString operator+(LPCSTR lpsz, const CString &string);
CString operator+(const CString &string, char ch);
CString operator+(char ch, const CString &string);

bool operator==(const CString &s1, const CString &s2);
bool operator==(const CString &s1, LPCSTR s2);
bool operator==(LPCSTR s1, const CString &s2);
bool operator!=(const CString &s1, const CString &s2);
bool operator!=(const CString &s1, LPCSTR s2);
bool operator!=(LPCSTR s1, const CString &s2);
bool operator<(const CString &s1, const CString &s2);
bool operator<(const CString &s1, LPCSTR s2);
bool operator<(LPCSTR s1, const CString &s2);
bool operator>(const CString &s1, const CString &s2);
bool operator>(const CString &s1, LPCSTR s2);
bool operator>(LPCSTR s1, const CString &s2);
bool operator<=(const CString &s1, const CString &s2);
bool operator>=(const CString &s1, const CString &s2);

// rString = string nIDS with %1 (and %2) replaced by the texts given.
void AfxFormatString1(CString &rString, UINT nIDS, LPCSTR lpsz1);
void AfxFormatString2(CString &rString, UINT nIDS, LPCSTR lpsz1, LPCSTR lpsz2);
// Part iSubString (from 0) of a text whose parts are separated by chSep;
// FALSE (and empty) when there are fewer parts.
BOOL AfxExtractSubString(CString &rString, LPCSTR lpszFullString, int iSubString, char chSep = '\n');
