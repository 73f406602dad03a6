/*
 * Keeps one text in up to two forms, ANSI and UTF-16, and converts when a getter asks for the form
 * not held. The flags tell which pointers are valid, which are borrowed and which lengths are
 * cached; a form is marked valid only for a non-empty text, so IsEmpty just tests the two valid
 * bits. Setting a text starts with Empty, which frees the owned forms, and the Take methods then
 * store a new buffer with its length. The const getters write the mutable fields, so threads
 * sharing one object need a lock even for reading.
 */
#include "common/DualString.h"

#include <mbstring.h>
#include <stdlib.h>
#include <string.h>
#include <wchar.h>

namespace {

// GetAnsi and GetWide fall back on these when the string is empty or a conversion fails, so
// neither returns null.
const char kEmptyAnsi[1] = "";
const WCHAR kEmptyWide[1] = L"";

// Multibyte characters of an ANSI text in the system code page.
UINT CountChars(const char *text)
{
    // A lead byte directly before the terminator counts as a character of one byte; stepping over
    // two would carry p past the end. In code page 932 the bytes 41 83 41 count as 2 characters.
    UINT n = 0;
    for (const unsigned char *p = reinterpret_cast<const unsigned char *>(text); *p; ++n)
        p += (IsDBCSLeadByte(*p) && p[1]) ? 2 : 1;
    return n;
}

WCHAR *CopyWide(const WCHAR *text, UINT chars)
{
    WCHAR *copy = static_cast<WCHAR *>(malloc((chars + 1) * sizeof(WCHAR)));
    if (copy)
        memcpy(copy, text, (chars + 1) * sizeof(WCHAR));
    return copy;
}

} // namespace

char *CDualString::AllocAnsi(size_t bytes) { return static_cast<char *>(malloc(bytes)); }

CDualString::CDualString() : m_flags(0), m_length(0), m_ansiLength(0), m_ansi(nullptr), m_wide(nullptr) {}

CDualString::CDualString(const CDualString &other) : CDualString()
{
    // Each form is copied on its own and is owned here even if other only borrowed it. A form
    // whose allocation fails is left out, so the copy may hold fewer forms than other.
    if (other.HasWide()) {
        UINT chars = static_cast<UINT>(wcslen(other.m_wide));
        if ((m_wide = CopyWide(other.m_wide, chars)) != nullptr) {
            m_flags |= kWideValid | kLengthCached;
            m_length = chars;
        }
    }
    if (other.HasAnsi()) {
        size_t bytes = strlen(other.m_ansi);
        if ((m_ansi = AllocAnsi(bytes + 1)) != nullptr) {
            memcpy(m_ansi, other.m_ansi, bytes + 1);
            m_flags |= kAnsiValid | kAnsiLengthCached;
            m_ansiLength = static_cast<UINT>(bytes);
        }
    }
}

CDualString::CDualString(CDualString &&other) noexcept
    : m_flags(other.m_flags), m_length(other.m_length), m_ansiLength(other.m_ansiLength), m_ansi(other.m_ansi),
      m_wide(other.m_wide)
{
    // With its flags cleared, other is empty and its destructor frees nothing. The borrowed bits
    // moved along with the pointers, so a borrowed buffer is not freed here either.
    other.m_flags = 0;
    other.m_ansi = nullptr;
    other.m_wide = nullptr;
}

CDualString::CDualString(const char *ansi) : CDualString() { SetAnsi(ansi); }

CDualString::CDualString(const WCHAR *wide) : CDualString() { SetWide(wide); }

CDualString::CDualString(const char *ansi, int mode) : CDualString()
{
    if (mode == 0)
        SetAnsi(ansi);
    else if (mode == 1)
        AttachAnsi(ansi);
    else
        AdoptAnsi(const_cast<char *>(ansi));
}

CDualString::~CDualString() { Empty(); }

CDualString &CDualString::operator=(const CDualString &other)
{
    // SetWide and SetAnsi empty the string before they copy, so without this test a
    // self-assignment would read freed memory.
    if (this == &other)
        return *this;
    // One form is enough, as the other is made again when asked for. The wide one is preferred
    // because the ANSI code page may lack some of its characters.
    if (other.HasWide())
        SetWide(other.m_wide);
    else if (other.HasAnsi())
        SetAnsi(other.m_ansi);
    else
        Empty();
    return *this;
}

CDualString &CDualString::operator=(CDualString &&other) noexcept
{
    if (this != &other) {
        Empty();
        m_flags = other.m_flags;
        m_length = other.m_length;
        m_ansiLength = other.m_ansiLength;
        m_ansi = other.m_ansi;
        m_wide = other.m_wide;
        other.m_flags = 0;
        other.m_ansi = nullptr;
        other.m_wide = nullptr;
    }
    return *this;
}

CDualString &CDualString::operator=(const char *ansi)
{
    SetAnsi(ansi);
    return *this;
}

CDualString &CDualString::operator=(const WCHAR *wide)
{
    SetWide(wide);
    return *this;
}

void CDualString::DropAnsi() const
{
    if (m_ansi && !(m_flags & kAnsiBorrowed))
        free(m_ansi);
    m_ansi = nullptr;
    m_flags &= ~(kAnsiValid | kAnsiBorrowed | kAnsiLengthCached);
}

void CDualString::DropWide() const
{
    if (m_wide && !(m_flags & kWideBorrowed))
        free(m_wide);
    m_wide = nullptr;
    m_flags &= ~(kWideValid | kWideBorrowed);
}

void CDualString::Empty()
{
    DropAnsi();
    DropWide();
    m_flags = 0;
    m_length = 0;
    m_ansiLength = 0;
}

void CDualString::AttachAnsi(const char *ansi)
{
    // The caller's text must outlive the attachment and stay unchanged, since no copy is made. No
    // length is cached, so the first length getter has to count it.
    Empty();
    if (ansi && *ansi) {
        m_ansi = const_cast<char *>(ansi);
        m_flags = kAnsiValid | kAnsiBorrowed;
    }
}

void CDualString::AttachWide(const WCHAR *wide)
{
    Empty();
    if (wide && *wide) {
        m_wide = const_cast<WCHAR *>(wide);
        m_flags = kWideValid | kWideBorrowed;
    }
}

void CDualString::SetAnsi(const char *ansi)
{
    Empty();
    m_flags = kAnsiLengthCached;
    if (!ansi || !*ansi)
        return;
    size_t bytes = strlen(ansi);
    char *copy = AllocAnsi(bytes + 1);
    if (!copy) {
        // When memory runs out the string ends up empty and no error is returned.
        m_flags = 0;
        return;
    }
    memcpy(copy, ansi, bytes + 1);
    TakeAnsi(copy, static_cast<UINT>(bytes));
}

void CDualString::SetWide(const WCHAR *wide)
{
    Empty();
    m_flags = kLengthCached;
    if (!wide || !*wide)
        return;
    UINT chars = static_cast<UINT>(wcslen(wide));
    WCHAR *copy = CopyWide(wide, chars);
    if (!copy) {
        m_flags = 0;
        return;
    }
    TakeWide(copy, chars);
}

void CDualString::AdoptAnsi(char *ansi)
{
    Empty();
    if (!ansi)
        return;
    if (!*ansi) {
        // Ownership passes in even for an empty text: it is freed at once, because a valid bit
        // must not stand for an empty text.
        free(ansi);
        return;
    }
    m_ansi = ansi;
    m_flags = kAnsiValid;
}

// Owned ANSI text with its byte length known.
void CDualString::TakeAnsi(char *ansi, UINT bytes)
{
    m_ansi = ansi;
    m_ansiLength = bytes;
    m_flags |= kAnsiValid | kAnsiLengthCached;
}

void CDualString::TakeWide(WCHAR *wide, UINT chars)
{
    m_wide = wide;
    m_length = chars;
    m_flags |= kWideValid | kLengthCached;
}

UINT CDualString::GetLength() const
{
    if (!(m_flags & kLengthCached)) {
        if (HasWide())
            m_length = static_cast<UINT>(wcslen(m_wide));
        else if (HasAnsi())
            m_length = CountChars(m_ansi);
        else
            m_length = 0;
        m_flags |= kLengthCached;
    }
    return m_length;
}

UINT CDualString::GetAnsiLength() const
{
    if (!(m_flags & kAnsiLengthCached)) {
        if (HasAnsi()) {
            m_ansiLength = static_cast<UINT>(strlen(m_ansi));
        } else if (HasWide()) {
            // The source length -1 makes the size include the terminator: "abc" gives 4, and 3 is
            // stored.
            int size = WideCharToMultiByte(CP_ACP, 0, m_wide, -1, nullptr, 0, nullptr, nullptr);
            m_ansiLength = size > 0 ? static_cast<UINT>(size - 1) : 0;
        } else {
            m_ansiLength = 0;
        }
        m_flags |= kAnsiLengthCached;
    }
    return m_ansiLength;
}

// UTF-16 from ANSI. The buffer is sized by the conversion's own size query
// (a count of multibyte characters need not match the UTF-16 units the code
// page yields) and the result is checked.
BOOL CDualString::MakeWide() const
{
    if (HasWide())
        return TRUE;
    if (!HasAnsi())
        return FALSE;
    int units = MultiByteToWideChar(CP_ACP, 0, m_ansi, -1, nullptr, 0);
    if (units <= 0)
        return FALSE;
    WCHAR *wide = static_cast<WCHAR *>(malloc(units * sizeof(WCHAR)));
    if (!wide)
        return FALSE;
    if (MultiByteToWideChar(CP_ACP, 0, m_ansi, -1, wide, units) != units) {
        free(wide);
        return FALSE;
    }
    // The ANSI form stays valid beside the new one, so a pointer from an earlier GetAnsi remains
    // good. The stored length leaves out the terminator.
    const_cast<CDualString *>(this)->TakeWide(wide, static_cast<UINT>(units - 1));
    return TRUE;
}

BOOL CDualString::MakeAnsi() const
{
    if (HasAnsi())
        return TRUE;
    if (!HasWide())
        return FALSE;
    int size = WideCharToMultiByte(CP_ACP, 0, m_wide, -1, nullptr, 0, nullptr, nullptr);
    if (size <= 0)
        return FALSE;
    char *ansi = AllocAnsi(size);
    if (!ansi)
        return FALSE;
    if (WideCharToMultiByte(CP_ACP, 0, m_wide, -1, ansi, size, nullptr, nullptr) != size) {
        free(ansi);
        return FALSE;
    }
    const_cast<CDualString *>(this)->TakeAnsi(ansi, static_cast<UINT>(size - 1));
    return TRUE;
}

const char *CDualString::GetAnsi() const { return MakeAnsi() ? m_ansi : kEmptyAnsi; }

const WCHAR *CDualString::GetWide() const { return MakeWide() ? m_wide : kEmptyWide; }

UINT CDualString::GetWideBound() const
{
    if (HasWide())
        return GetLength() + 1;
    return HasAnsi() ? GetAnsiLength() + 1 : 1;
}

UINT CDualString::CopyWideTo(WCHAR *buffer, UINT units) const
{
    if (!buffer || units == 0)
        return 0;
    if (HasWide()) {
        UINT needed = GetLength() + 1;
        if (needed > units)
            return 0;
        memcpy(buffer, m_wide, needed * sizeof(WCHAR));
        return needed;
    }
    if (!HasAnsi()) {
        buffer[0] = 0;
        return 1;
    }
    // The byte count plus one converts the terminator too, so the result includes it. A buffer
    // that is too small makes the call return 0.
    int written = MultiByteToWideChar(CP_ACP, 0, m_ansi, static_cast<int>(GetAnsiLength()) + 1, buffer,
                                      static_cast<int>(units));
    return written > 0 ? static_cast<UINT>(written) : 0;
}

UINT CDualString::GetCharAt(UINT index) const
{
    if (index >= GetLength() || !MakeAnsi())
        return 0;
    const unsigned char *p = reinterpret_cast<const unsigned char *>(m_ansi);
    for (UINT i = 0; *p; ++i) {
        // In code page 932 the bytes 83 41 form one character, returned as 0x8341.
        BOOL dbcs = IsDBCSLeadByte(*p) && p[1];
        if (i == index)
            return dbcs ? (static_cast<UINT>(p[0]) << 8) | p[1] : p[0];
        p += dbcs ? 2 : 1;
    }
    return 0;
}

int CDualString::CompareNoCase(const CDualString &other) const
{
    if (HasWide() && other.HasWide())
        return _wcsicmp(m_wide, other.m_wide);
    if (HasAnsi() && other.HasAnsi())
        return _mbsicmp(reinterpret_cast<const unsigned char *>(m_ansi),
                        reinterpret_cast<const unsigned char *>(other.m_ansi));
    // Getting here means that the two share no form, perhaps because one is empty. Empty sorts
    // before any text, and the rest are compared as UTF-16.
    if (IsEmpty())
        return other.IsEmpty() ? 0 : -1;
    if (other.IsEmpty())
        return 1;
    return _wcsicmp(GetWide(), other.GetWide());
}

void CDualString::Append(const CDualString &other)
{
    // The ANSI join is taken when both have an ANSI form but not both have a wide one. Two wide
    // forms, or no form in common, lead to the wide join below.
    if (!(HasWide() && other.HasWide()) && HasAnsi() && other.HasAnsi()) {
        UINT mine = GetAnsiLength(), theirs = other.GetAnsiLength();
        char *joined = AllocAnsi(mine + theirs + 1);
        if (!joined)
            return;
        // Both parts are copied before Empty frees the old buffers, so a string may be appended to
        // itself.
        memcpy(joined, m_ansi, mine);
        memcpy(joined + mine, other.m_ansi, theirs + 1);
        Empty();
        TakeAnsi(joined, mine + theirs);
        return;
    }
    if (other.IsEmpty())
        return;
    if (IsEmpty()) {
        *this = other;
        return;
    }
    if (!MakeWide() || !other.MakeWide())
        return;
    UINT mine = GetLength(), theirs = other.GetLength();
    WCHAR *joined = static_cast<WCHAR *>(malloc((mine + theirs + 1) * sizeof(WCHAR)));
    if (!joined)
        return;
    memcpy(joined, m_wide, mine * sizeof(WCHAR));
    memcpy(joined + mine, other.m_wide, (theirs + 1) * sizeof(WCHAR));
    Empty();
    TakeWide(joined, mine + theirs);
}

void CDualString::Append(const char *ansi)
{
    if (!ansi || !*ansi)
        return;
    if (IsEmpty()) {
        SetAnsi(ansi);
        return;
    }
    if (!MakeAnsi())
        return;
    UINT mine = GetAnsiLength(), theirs = static_cast<UINT>(strlen(ansi));
    char *joined = AllocAnsi(mine + theirs + 1);
    if (!joined)
        return;
    memcpy(joined, m_ansi, mine);
    memcpy(joined + mine, ansi, theirs + 1);
    Empty();
    TakeAnsi(joined, mine + theirs);
}

void CDualString::AppendPath(const CDualString &other)
{
    // Nothing to add means no separator either, so joining an empty part leaves the path
    // unchanged.
    if (other.GetAnsiLength() == 0)
        return;
    if (!IsEmpty()) {
        // GetCharAt returns a whole multibyte character, so a trail byte equal to a backslash is
        // not mistaken for one: the code page 932 bytes 95 5C give 0x955C.
        UINT last = HasWide() ? m_wide[GetLength() - 1] : GetCharAt(GetLength() - 1);
        if (last != '\\')
            Append("\\");
    }
    Append(other);
}
