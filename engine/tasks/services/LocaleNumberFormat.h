// CLocaleNumberFormat: whole numbers written the way the user's locale
// writes them (grouping, separators), built once per process.
#pragma once

#include <windows.h>

class CLocaleNumberFormat {
public:
    CLocaleNumberFormat();

    // Number of characters written (without the zero), 0 on failure.
    int FormatInt(int value, LPSTR buffer, int size) const;
    int FormatInt64(LONGLONG value, LPSTR buffer, int size) const;
    int FormatUInt64(ULONGLONG value, LPSTR buffer, int size) const;
    // Digits (with an optional leading minus) through the locale's format.
    int Format(LPCSTR digits, LPSTR buffer, int size) const;

    // The grouping value of the locale's grouping text ("3;0" gives 3,
    // "3;2;0" gives 32, "0" gives 0).
    static UINT ParseGrouping(LPCSTR text);
    static const NUMBERFMTA &SharedFormat();
};
