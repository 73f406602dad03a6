// A string that holds an ANSI form, a UTF-16 form or both, each owned or
// borrowed, and makes either from the other on demand. It carries the names
// and paths that cross between the programs (ANSI platform calls) and the
// storage tree servers (UTF-16 interfaces).
#pragma once

#include <windows.h>

class CDualString {
public:
    // Forms an owned text is allocated with; AdoptAnsi takes a text made
    // by this allocator (malloc).
    static char *AllocAnsi(size_t bytes);

    CDualString();
    CDualString(const CDualString &other);
    CDualString(CDualString &&other) noexcept;
    explicit CDualString(const char *ansi);
    explicit CDualString(const WCHAR *wide);
    // mode 0: copy; 1: borrow; anything else: adopt (the text came from AllocAnsi).
    CDualString(const char *ansi, int mode);
    ~CDualString();

    CDualString &operator=(const CDualString &other);
    CDualString &operator=(CDualString &&other) noexcept;
    CDualString &operator=(const char *ansi);
    CDualString &operator=(const WCHAR *wide);

    void Empty();
    void AttachAnsi(const char *ansi);
    void AttachWide(const WCHAR *wide);
    void SetAnsi(const char *ansi);
    void SetWide(const WCHAR *wide);
    void AdoptAnsi(char *ansi);

    BOOL IsEmpty() const { return !(m_flags & (kWideValid | kAnsiValid)); }
    BOOL HasAnsi() const { return (m_flags & kAnsiValid) != 0; }
    BOOL HasWide() const { return (m_flags & kWideValid) != 0; }
    BOOL IsAnsiBorrowed() const { return (m_flags & kAnsiBorrowed) != 0; }
    BOOL IsWideBorrowed() const { return (m_flags & kWideBorrowed) != 0; }

    // Characters: UTF-16 units of the wide form, multibyte characters of the ANSI form.
    UINT GetLength() const;
    // Bytes of the ANSI form without its terminator.
    UINT GetAnsiLength() const;
    const char *GetAnsi() const;
    const WCHAR *GetWide() const;
    // Room for the UTF-16 form with its terminator, in units: at least
    // what CopyWideTo writes (an ANSI byte never gives more than one unit).
    UINT GetWideBound() const;
    // The UTF-16 form with its terminator into the buffer, made from the
    // ANSI form when there is no wide one, without keeping it: a text handed
    // out once costs no second copy. Units written, 0 when it does not fit.
    UINT CopyWideTo(WCHAR *buffer, UINT units) const;
    operator const WCHAR *() const { return GetWide(); }
    UINT GetCharAt(UINT index) const;

    int CompareNoCase(const CDualString &other) const;
    void Append(const CDualString &other);
    void Append(const char *ansi);
    void AppendPath(const CDualString &other);

private:
    enum : DWORD {
        kWideValid = 0x01,
        kAnsiValid = 0x02,
        kWideBorrowed = 0x04,
        kAnsiBorrowed = 0x08,
        kLengthCached = 0x10,
        kAnsiLengthCached = 0x20,
    };

    void DropAnsi() const;
    void DropWide() const;
    BOOL MakeWide() const;
    BOOL MakeAnsi() const;
    void TakeAnsi(char *ansi, UINT bytes);
    void TakeWide(WCHAR *wide, UINT chars);

    // The forms are made on demand by const getters, so they are mutable.
    mutable DWORD m_flags;
    mutable UINT m_length;
    mutable UINT m_ansiLength;
    mutable char *m_ansi;
    mutable WCHAR *m_wide;
};
