/*
 * Implements the framework's string class over a std::string, m_str, holding text in the ANSI code
 * page. Positions and counts from callers are clamped to the text, and searches return -1 when
 * nothing is found. Formatting and resource loading build their result in separate storage before
 * replacing m_str. GetBuffer and ReleaseBuffer work as a pair around direct writes into the text.
 * The free functions at the end fill numbered inserts into string-table texts and pick fields from
 * separated lists.
 */
#include "platform/framework/AfxString.h"

#include "platform/framework/AfxModule.h"

#include <ctype.h>
#include <stdio.h>
#include <string.h>

#include <algorithm>
#include <vector>

namespace {

const char kWhiteSpace[] = " \t\r\n\f\v";

// Converts wide text to ANSI code page bytes. The length of -1 makes the returned count include
// the terminator: L"abc" gives 4, and the final resize leaves 3. A count of 1 or less means empty
// text or a failed conversion, and both give an empty string.
std::string Widen(LPCWSTR lpsz)
{
    if (!lpsz || !*lpsz)
        return std::string();
    int n = WideCharToMultiByte(CP_ACP, 0, lpsz, -1, nullptr, 0, nullptr, nullptr);
    if (n <= 1)
        return std::string();
    std::string out(static_cast<size_t>(n), '\0');
    WideCharToMultiByte(CP_ACP, 0, lpsz, -1, &out[0], n, nullptr, nullptr);
    out.resize(static_cast<size_t>(n - 1));
    return out;
}

// Clamps [nFirst, nFirst + nCount) to the string.
void ClampRange(int length, int &nFirst, int &nCount)
{
    // The start is settled before the count, which depends on it. With length 5, (3, 10) becomes
    // (3, 2), and (-2, 3) becomes (0, 3): the part before the text does not shorten the count.
    if (nFirst < 0)
        nFirst = 0;
    if (nFirst > length)
        nFirst = length;
    if (nCount < 0)
        nCount = 0;
    // Compares with the remaining length because nFirst + nCount could overflow for a very large
    // count.
    if (nCount > length - nFirst)
        nCount = length - nFirst;
}

} // namespace

CString::CString() = default;
CString::CString(const CString &stringSrc) = default;
CString::CString(CString &&stringSrc) noexcept : m_str(std::move(stringSrc.m_str)) {}
// A null pointer gives an empty string; std::string itself must not be built from null.
CString::CString(LPCSTR lpsz) : m_str(lpsz ? lpsz : "") {}
CString::CString(LPCSTR lpch, int nLength) : m_str(lpch && nLength > 0 ? std::string(lpch, static_cast<size_t>(nLength)) : std::string()) {}
CString::CString(LPCWSTR lpsz) : m_str(Widen(lpsz)) {}
// A negative repeat count is taken as 0, since the cast alone would turn it into a huge size.
CString::CString(char ch, int nRepeat) : m_str(nRepeat > 0 ? static_cast<size_t>(nRepeat) : 0, ch) {}
CString::~CString() = default;

const CString &CString::operator=(const CString &stringSrc)
{
    m_str = stringSrc.m_str;
    return *this;
}

const CString &CString::operator=(CString &&stringSrc) noexcept
{
    m_str = std::move(stringSrc.m_str);
    return *this;
}

const CString &CString::operator=(LPCSTR lpsz)
{
    // lpsz may point into this string.
    m_str = std::string(lpsz ? lpsz : "");
    return *this;
}

const CString &CString::operator=(LPCWSTR lpsz)
{
    m_str = Widen(lpsz);
    return *this;
}

const CString &CString::operator=(char ch)
{
    m_str.assign(1, ch);
    return *this;
}

const CString &CString::operator+=(const CString &string)
{
    m_str += string.m_str;
    return *this;
}

const CString &CString::operator+=(LPCSTR lpsz)
{
    // The temporary takes its copy before m_str grows, so lpsz may point into this string. Null
    // adds nothing.
    if (lpsz)
        m_str += std::string(lpsz);
    return *this;
}

const CString &CString::operator+=(char ch)
{
    m_str += ch;
    return *this;
}

int CString::Compare(LPCSTR lpsz) const
{
    // Compares byte values, so case matters and the user's locale does not; null counts as empty
    // text.
    return strcmp(m_str.c_str(), lpsz ? lpsz : "");
}

int CString::CompareNoCase(LPCSTR lpsz) const
{
    return _stricmp(m_str.c_str(), lpsz ? lpsz : "");
}

int CString::Collate(LPCSTR lpsz) const
{
    // CompareStringA answers 1, 2 or 3 for less, equal or greater; subtracting CSTR_EQUAL, which
    // is 2, gives -1, 0 or 1 as strcmp callers expect.
    return CompareStringA(LOCALE_USER_DEFAULT, 0, m_str.c_str(), -1, lpsz ? lpsz : "", -1) - CSTR_EQUAL;
}

int CString::CollateNoCase(LPCSTR lpsz) const
{
    return CompareStringA(LOCALE_USER_DEFAULT, NORM_IGNORECASE, m_str.c_str(), -1, lpsz ? lpsz : "", -1) - CSTR_EQUAL;
}

CString CString::Mid(int nFirst) const
{
    // The full length is passed as the count and cut by the clamp: for "abcdef" and 4, the count 6
    // becomes 2 and the result is "ef".
    return Mid(nFirst, GetLength());
}

CString CString::Mid(int nFirst, int nCount) const
{
    ClampRange(GetLength(), nFirst, nCount);
    return CString(m_str.data() + nFirst, nCount);
}

CString CString::Left(int nCount) const
{
    return Mid(0, nCount);
}

CString CString::Right(int nCount) const
{
    // The count is limited first, so that the start computed below is neither negative nor past
    // the end.
    if (nCount < 0)
        nCount = 0;
    if (nCount > GetLength())
        nCount = GetLength();
    return Mid(GetLength() - nCount, nCount);
}

CString CString::SpanIncluding(LPCSTR lpszCharSet) const
{
    // Takes the leading run of characters from the set: "123abc" with the ten digits gives "123",
    // and text that starts with another character gives an empty string.
    return Left(static_cast<int>(strspn(m_str.c_str(), lpszCharSet)));
}

CString CString::SpanExcluding(LPCSTR lpszCharSet) const
{
    // Takes everything before the first character of the set; when none occurs, the whole text is
    // returned.
    return Left(static_cast<int>(strcspn(m_str.c_str(), lpszCharSet)));
}

void CString::MakeUpper()
{
    if (!m_str.empty())
        CharUpperBuffA(&m_str[0], static_cast<DWORD>(m_str.size()));
}

void CString::MakeLower()
{
    if (!m_str.empty())
        CharLowerBuffA(&m_str[0], static_cast<DWORD>(m_str.size()));
}

void CString::MakeReverse()
{
    std::reverse(m_str.begin(), m_str.end());
}

int CString::Replace(char chOld, char chNew)
{
    int n = 0;
    for (char &c : m_str)
        if (c == chOld) {
            c = chNew;
            ++n;
        }
    return n;
}

int CString::Replace(LPCSTR lpszOld, LPCSTR lpszNew)
{
    // An empty search text would match at every position, so it is refused with a count of 0.
    if (!lpszOld || !*lpszOld)
        return 0;
    // Both texts are copied because the arguments may point into the string being changed.
    std::string from(lpszOld), to(lpszNew ? lpszNew : "");
    int n = 0;
    // The search goes on behind the inserted text, so a replacement that contains the old text is
    // not replaced again: "a" to "aa" turns "aba" into "aabaa" with a count of 2.
    for (size_t pos = m_str.find(from); pos != std::string::npos; pos = m_str.find(from, pos + to.size())) {
        m_str.replace(pos, from.size(), to);
        ++n;
    }
    return n;
}

int CString::Remove(char chRemove)
{
    size_t before = m_str.size();
    // std::remove only moves the kept characters to the front; erase then cuts the leftover tail.
    m_str.erase(std::remove(m_str.begin(), m_str.end(), chRemove), m_str.end());
    return static_cast<int>(before - m_str.size());
}

int CString::Insert(int nIndex, char ch)
{
    // An index outside the text inserts at the nearer end.
    nIndex = std::max(0, std::min(nIndex, GetLength()));
    m_str.insert(static_cast<size_t>(nIndex), 1, ch);
    return GetLength();
}

int CString::Insert(int nIndex, LPCSTR pstr)
{
    nIndex = std::max(0, std::min(nIndex, GetLength()));
    if (pstr)
        m_str.insert(static_cast<size_t>(nIndex), std::string(pstr));
    return GetLength();
}

int CString::Delete(int nIndex, int nCount)
{
    // Deleting past the end stops there: "abcdef" with index 4 and count 10 leaves "abcd" and
    // returns 4.
    ClampRange(GetLength(), nIndex, nCount);
    m_str.erase(static_cast<size_t>(nIndex), static_cast<size_t>(nCount));
    return GetLength();
}

void CString::TrimRight() { TrimRight(kWhiteSpace); }
void CString::TrimLeft() { TrimLeft(kWhiteSpace); }

void CString::TrimRight(char chTarget)
{
    // Builds a terminated one-character set. A zero chTarget makes the set empty, and nothing is
    // trimmed.
    const char set[2] = {chTarget, 0};
    TrimRight(set);
}

void CString::TrimLeft(char chTarget)
{
    const char set[2] = {chTarget, 0};
    TrimLeft(set);
}

void CString::TrimRight(LPCSTR lpszTargets)
{
    size_t end = m_str.find_last_not_of(lpszTargets);
    // When every character is a target, nothing is found and the whole text goes. For "ab  " the
    // last kept index is 1, so erasing starts at 2.
    m_str.erase(end == std::string::npos ? 0 : end + 1);
}

void CString::TrimLeft(LPCSTR lpszTargets)
{
    size_t start = m_str.find_first_not_of(lpszTargets);
    m_str.erase(0, start == std::string::npos ? m_str.size() : start);
}

int CString::Find(char ch, int nStart) const
{
    // A start equal to the length is accepted: a character is not found there, while the overload
    // below finds an empty substring at that point.
    if (nStart < 0 || nStart > GetLength())
        return -1;
    size_t pos = m_str.find(ch, static_cast<size_t>(nStart));
    return pos == std::string::npos ? -1 : static_cast<int>(pos);
}

int CString::Find(LPCSTR lpszSub, int nStart) const
{
    if (!lpszSub || nStart < 0 || nStart > GetLength())
        return -1;
    size_t pos = m_str.find(lpszSub, static_cast<size_t>(nStart));
    return pos == std::string::npos ? -1 : static_cast<int>(pos);
}

int CString::ReverseFind(char ch) const
{
    size_t pos = m_str.rfind(ch);
    return pos == std::string::npos ? -1 : static_cast<int>(pos);
}

int CString::FindOneOf(LPCSTR lpszCharSet) const
{
    // A null set is treated as empty, so nothing matches and the result is -1.
    size_t pos = m_str.find_first_of(lpszCharSet ? lpszCharSet : "");
    return pos == std::string::npos ? -1 : static_cast<int>(pos);
}

void CString::FormatV(LPCSTR lpszFormat, va_list argList)
{
    va_list measure;
    // vsnprintf uses up its argument list, so the measuring pass works on a copy and argList is
    // left for the real one.
    va_copy(measure, argList);
    int n = vsnprintf(nullptr, 0, lpszFormat, measure);
    va_end(measure);
    if (n <= 0) {
        m_str.clear();
        return;
    }
    // The count excludes the terminator: "%d items" with 12 measures 8 and needs 9 bytes; the last
    // one is cut off again afterwards.
    std::string out(static_cast<size_t>(n) + 1, '\0');
    vsnprintf(&out[0], out.size(), lpszFormat, argList);
    out.resize(static_cast<size_t>(n));
    // The old text is replaced only after formatting, so an argument may point into this very
    // string.
    m_str.swap(out);
}

void CString::Format(LPCSTR lpszFormat, ...)
{
    va_list args;
    va_start(args, lpszFormat);
    FormatV(lpszFormat, args);
    va_end(args);
}

void CString::Format(UINT nFormatID, ...)
{
    // The format is loaded into a local string and not into this one, which keeps arguments
    // pointing to this text valid. An id that cannot be loaded gives an empty format and so an
    // empty result.
    CString format;
    format.LoadString(nFormatID);
    va_list args;
    va_start(args, nFormatID);
    FormatV(format, args);
    va_end(args);
}

void CString::FormatMessageV(LPCSTR lpszFormat, va_list *pArgList)
{
    LPSTR buffer = nullptr;
    // With FORMAT_MESSAGE_ALLOCATE_BUFFER the system allocates the text and stores its address
    // through the buffer argument, hence the cast. That memory must go back through LocalFree. On
    // failure buffer stays null and the string becomes empty.
    DWORD n = ::FormatMessageA(FORMAT_MESSAGE_FROM_STRING | FORMAT_MESSAGE_ALLOCATE_BUFFER, lpszFormat, 0, 0,
                               reinterpret_cast<LPSTR>(&buffer), 0, pArgList);
    m_str.assign(buffer && n ? buffer : "", buffer ? n : 0);
    if (buffer)
        LocalFree(buffer);
}

void CString::FormatMessage(LPCSTR lpszFormat, ...)
{
    va_list args;
    va_start(args, lpszFormat);
    FormatMessageV(lpszFormat, &args);
    va_end(args);
}

void CString::FormatMessage(UINT nFormatID, ...)
{
    CString format;
    format.LoadString(nFormatID);
    va_list args;
    va_start(args, nFormatID);
    FormatMessageV(format, &args);
    va_end(args);
}

BOOL CString::LoadString(UINT nID)
{
    HINSTANCE hInst = AfxGetResourceHandle();
    std::vector<char> buffer(256);
    for (;;) {
        int n = ::LoadStringA(hInst, nID, buffer.data(), static_cast<int>(buffer.size()));
        if (n <= 0) {
            m_str.clear();
            return FALSE;
        }
        // A text that fills the buffer may have been cut: try a larger one.
        if (static_cast<size_t>(n) < buffer.size() - 1) {
            m_str.assign(buffer.data(), static_cast<size_t>(n));
            return TRUE;
        }
        buffer.resize(buffer.size() * 2);
    }
}

LPSTR CString::GetBuffer(int nMinBufLength)
{
    // Grows the text but does not shorten it. The added zeros count towards GetLength until
    // ReleaseBuffer sets the real length, and the pointer is valid only until the string changes.
    if (nMinBufLength > GetLength())
        m_str.resize(static_cast<size_t>(nMinBufLength), '\0');
    return &m_str[0];
}

void CString::ReleaseBuffer(int nNewLength)
{
    // A negative length means "up to the first zero": after GetBuffer(260) on an empty string and
    // four characters written with a terminator, the length becomes 4.
    if (nNewLength < 0)
        nNewLength = static_cast<int>(strlen(m_str.c_str()));
    m_str.resize(static_cast<size_t>(nNewLength));
}

LPSTR CString::GetBufferSetLength(int nNewLength)
{
    // Unlike GetBuffer, this sets the exact length, so longer text is cut; a negative length
    // counts as 0.
    m_str.resize(static_cast<size_t>(nNewLength > 0 ? nNewLength : 0), '\0');
    return &m_str[0];
}

void CString::FreeExtra()
{
    m_str.shrink_to_fit();
}

std::wstring CString::ToWide() const
{
    if (m_str.empty())
        return std::wstring();
    // The length is given explicitly, so the count holds no terminator and, unlike in Widen,
    // nothing has to be cut off.
    int n = MultiByteToWideChar(CP_ACP, 0, m_str.data(), GetLength(), nullptr, 0);
    std::wstring out(static_cast<size_t>(n), L'\0');
    MultiByteToWideChar(CP_ACP, 0, m_str.data(), GetLength(), &out[0], n);
    return out;
}

CString operator+(const CString &string1, const CString &string2)
{
    CString s(string1);
    s += string2;
    return s;
}

CString operator+(const CString &string, LPCSTR lpsz)
{
    CString s(string);
    s += lpsz;
    return s;
}

CString operator+(LPCSTR lpsz, const CString &string)
{
    CString s(lpsz);
    s += string;
    return s;
}

CString operator+(const CString &string, char ch)
{
    CString s(string);
    s += ch;
    return s;
}

CString operator+(char ch, const CString &string)
{
    CString s(ch);
    s += string;
    return s;
}

bool operator==(const CString &s1, const CString &s2) { return s1.Str() == s2.Str(); }
bool operator==(const CString &s1, LPCSTR s2) { return s1.Compare(s2) == 0; }
bool operator==(LPCSTR s1, const CString &s2) { return s2.Compare(s1) == 0; }
bool operator!=(const CString &s1, const CString &s2) { return !(s1 == s2); }
bool operator!=(const CString &s1, LPCSTR s2) { return !(s1 == s2); }
bool operator!=(LPCSTR s1, const CString &s2) { return !(s1 == s2); }
bool operator<(const CString &s1, const CString &s2) { return s1.Compare(s2) < 0; }
bool operator<(const CString &s1, LPCSTR s2) { return s1.Compare(s2) < 0; }
// With the C string on the left the operands are swapped, so the sign to test is reversed too.
bool operator<(LPCSTR s1, const CString &s2) { return s2.Compare(s1) > 0; }
bool operator>(const CString &s1, const CString &s2) { return s1.Compare(s2) > 0; }
bool operator>(const CString &s1, LPCSTR s2) { return s1.Compare(s2) > 0; }
bool operator>(LPCSTR s1, const CString &s2) { return s2.Compare(s1) < 0; }
bool operator<=(const CString &s1, const CString &s2) { return s1.Compare(s2) <= 0; }
bool operator>=(const CString &s1, const CString &s2) { return s1.Compare(s2) >= 0; }

namespace {
// One pass over the text, so that an insert holding "%2" stays as it is.
void FormatInserts(CString &rString, UINT nIDS, LPCSTR const *inserts, int count)
{
    CString format;
    format.LoadString(nIDS);
    CString out;
    for (int i = 0; i < format.GetLength(); ++i) {
        char c = format[i];
        // Only digits up to count are inserts: with one insert "%2" is copied as it stands, as is
        // a "%" at the end. Just one digit is read, so "%12" is insert 1 followed by "2".
        if (c == '%' && i + 1 < format.GetLength() && format[i + 1] >= '1' && format[i + 1] < '1' + count) {
            LPCSTR insert = inserts[format[i + 1] - '1'];
            out += insert ? insert : "";
            // Skips the digit, which belongs to the placeholder.
            ++i;
        } else {
            out += c;
        }
    }
    // Assigned last, so the inserts may point into rString.
    rString = out;
}
} // namespace

void AfxFormatString1(CString &rString, UINT nIDS, LPCSTR lpsz1)
{
    LPCSTR inserts[] = {lpsz1};
    FormatInserts(rString, nIDS, inserts, 1);
}

void AfxFormatString2(CString &rString, UINT nIDS, LPCSTR lpsz1, LPCSTR lpsz2)
{
    LPCSTR inserts[] = {lpsz1, lpsz2};
    FormatInserts(rString, nIDS, inserts, 2);
}

BOOL AfxExtractSubString(CString &rString, LPCSTR lpszFullString, int iSubString, char chSep)
{
    // Emptied before the text is read, so every failure leaves an empty result, and lpszFullString
    // must not point into rString.
    rString.Empty();
    if (!lpszFullString)
        return FALSE;
    // Each round steps behind one separator. In "a;b;;d" field 2 is empty but exists, so the
    // result is TRUE; field 3 is "d", and field 4 returns FALSE.
    for (; iSubString > 0; --iSubString) {
        lpszFullString = strchr(lpszFullString, chSep);
        if (!lpszFullString)
            return FALSE;
        ++lpszFullString;
    }
    LPCSTR end = strchr(lpszFullString, chSep);
    rString = end ? CString(lpszFullString, static_cast<int>(end - lpszFullString)) : CString(lpszFullString);
    return TRUE;
}
