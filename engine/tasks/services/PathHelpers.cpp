/*
 * Joins path parts and rebuilds a braced GUID from its packed digits by undoing the reordering
 * group by group.
 */
#include "engine/tasks/services/PathHelpers.h"

#include <string.h>

void AppendPath(CString &rPath, LPCSTR lpszPart)
{
    if (!lpszPart || !*lpszPart)
        return;
    if (!rPath.IsEmpty() && rPath[rPath.GetLength() - 1] != '\\')
        rPath += '\\';
    rPath += lpszPart;
}

BOOL UnpackInstallerGuid(LPCSTR lpszPacked, CString &rGuid)
{
    // The fixed indexes below rely on exactly 32 characters; whether they are hexadecimal is not
    // checked.
    if (!lpszPacked || strlen(lpszPacked) != 32)
        return FALSE;
    const char *s = lpszPacked;
    char out[39];
    char *o = out;
    *o++ = '{';
    // The first three groups are written reversed.
    static const int kGroups[3][2] = {{0, 8}, {8, 4}, {12, 4}};
    // Packed "12345678" comes out as "87654321", followed by its dash.
    for (const auto &g : kGroups) {
        for (int i = g[1] - 1; i >= 0; --i)
            *o++ = s[g[0] + i];
        *o++ = '-';
    }
    // Then pairs with their digits swapped: two, a dash, six.
    for (int pair = 0; pair < 8; ++pair) {
        if (pair == 2)
            *o++ = '-';
        *o++ = s[16 + 2 * pair + 1];
        *o++ = s[16 + 2 * pair];
    }
    *o++ = '}';
    *o = 0;
    rGuid = out;
    return TRUE;
}
