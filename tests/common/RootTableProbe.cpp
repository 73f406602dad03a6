// Reports the registry key class's root table of this process in its exit
// code, for a test that runs it under another Windows version:
// 1 entry 5 is HKEY_DYN_DATA, 2 it is HKEY_PERFORMANCE_DATA,
// 4 the virtual root enumerates it at index 5, 8 paths below it split.
#include <windows.h>

#include <string.h>

#include "common/RegKeyPath.h"

int main()
{
    CRegKeyPath root;
    int code = 0;
    const char *fifth = CRegKeyPath::GetRootNameAt(5);
    if (fifth && strcmp(fifth, "HKEY_DYN_DATA") == 0)
        code |= 1;
    if (fifth && strcmp(fifth, "HKEY_PERFORMANCE_DATA") == 0)
        code |= 2;
    char name[260] = "";
    if (root.Open("", KEY_READ) && root.EnumSubkey(5, name) && strcmp(name, "HKEY_DYN_DATA") == 0)
        code |= 4;
    HKEY key = nullptr;
    const char *rest = nullptr;
    if (CRegKeyPath::SplitRoot("hkey_dyn_data\\PerfStats", &key, &rest) && key == HKEY_DYN_DATA &&
        strcmp(rest, "PerfStats") == 0)
        code |= 8;
    return code;
}
