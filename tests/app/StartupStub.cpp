// Stands in for the start-up manager: writes its command line into
// cmdline.txt beside itself and ends.
#include <windows.h>

#include <string.h>

int main()
{
    char path[MAX_PATH];
    DWORD n = GetModuleFileNameA(nullptr, path, MAX_PATH);
    while (n > 0 && path[n - 1] != '\\')
        --n;
    strcpy(path + n, "cmdline.txt");
    HANDLE h = CreateFileA(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return 1;
    const char *cmd = GetCommandLineA();
    DWORD written = 0;
    WriteFile(h, cmd, static_cast<DWORD>(strlen(cmd)), &written, nullptr);
    CloseHandle(h);
    return 0;
}
