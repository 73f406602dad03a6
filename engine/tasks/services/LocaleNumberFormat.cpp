/*
 * Turns whole numbers into plain digits and lets the system punctuate them with the user's
 * regional settings. The integer overloads only print digits and hand them to Format, which passes
 * one shared format to GetNumberFormatA. That format is read on first use and kept for the life of
 * the process, so a later change of settings has no effect here.
 */
#include "engine/tasks/services/LocaleNumberFormat.h"

#include <stdio.h>
#include <stdlib.h>

namespace {

struct SharedNumberFormat {
    NUMBERFMTA fmt;
    char decimal[4];
    char thousand[4];

    SharedNumberFormat()
    {
        char text[16];
        fmt.NumDigits = 0;
        fmt.LeadingZero = GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_ILZERO, text, sizeof text) ? atoi(text) : 1;
        fmt.Grouping = GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_SGROUPING, text, sizeof text)
                           ? CLocaleNumberFormat::ParseGrouping(text)
                           : 3;
        if (!GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, decimal, sizeof decimal))
            lstrcpyA(decimal, ".");
        if (!GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_STHOUSAND, thousand, sizeof thousand))
            lstrcpyA(thousand, ",");
        // These point into the object's own arrays, so it is handed out by reference; a byte copy
        // would still point at the original.
        fmt.lpDecimalSep = decimal;
        fmt.lpThousandSep = thousand;
        fmt.NegativeOrder = GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_INEGNUMBER, text, sizeof text) ? atoi(text) : 1;
    }
};

const SharedNumberFormat &Shared()
{
    static SharedNumberFormat s_format;
    return s_format;
}

} // namespace

CLocaleNumberFormat::CLocaleNumberFormat()
{
    // Builds the shared format now, so the first Format call does not have to query the locale.
    Shared();
}

const NUMBERFMTA &CLocaleNumberFormat::SharedFormat()
{
    return Shared().fmt;
}

UINT CLocaleNumberFormat::ParseGrouping(LPCSTR text)
{
    // For "3;2;0", d is 3 and text[2] is '2', giving 3 * 10 + 2 = 32; in "3;0" the zero adds
    // nothing and 3 is returned.
    if (text[0] && text[1] == ';') {
        UINT d = static_cast<UINT>(text[0] - '0');
        if (text[2] && text[2] != '0')
            return d * 10 + static_cast<UINT>(text[2] - '0');
        return d;
    }
    return static_cast<UINT>(atoi(text));
}

int CLocaleNumberFormat::Format(LPCSTR digits, LPSTR buffer, int size) const
{
    int n = GetNumberFormatA(LOCALE_USER_DEFAULT, 0, digits, &Shared().fmt, buffer, size);
    // The system counts the terminating zero: "12,345" returns 7 and becomes 6.
    return n > 0 ? n - 1 : 0;
}

int CLocaleNumberFormat::FormatInt(int value, LPSTR buffer, int size) const
{
    char digits[16];
    snprintf(digits, sizeof digits, "%d", value);
    return Format(digits, buffer, size);
}

int CLocaleNumberFormat::FormatInt64(LONGLONG value, LPSTR buffer, int size) const
{
    char digits[32];
    snprintf(digits, sizeof digits, "%lld", value);
    return Format(digits, buffer, size);
}

int CLocaleNumberFormat::FormatUInt64(ULONGLONG value, LPSTR buffer, int size) const
{
    char digits[32];
    snprintf(digits, sizeof digits, "%llu", value);
    return Format(digits, buffer, size);
}
