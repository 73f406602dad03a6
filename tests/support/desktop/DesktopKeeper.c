/* Keeps a computer's desktop up while tools/test runs the tests in it.
 * Wine starts its desktop process with the first program that asks for the
 * desktop window, and that process keeps the program's output open. When a
 * test starts it, ctest waits for that test's output until the desktop
 * closes, that is until no program of the run has used it for a while:
 * past the test's time limit when the run is long. Started by tools/test
 * with no output, this program asks first, tells it in the file named on
 * its command line (written aside and renamed, so that a reader never sees
 * it half written), and keeps the desktop in use until the computer's
 * programs are ended.
 *   desktop_keeper.exe <ready file>
 */
#include <windows.h>
#include <stdio.h>
#include <string.h>

int WINAPI WinMain(HINSTANCE hInstance, HINSTANCE hPrev, LPSTR lpCmdLine, int nShow)
{
    char partial[MAX_PATH + 8];
    FILE *f;
    BOOL alreadyKept;
    (void)hInstance;
    (void)hPrev;
    (void)nShow;
    /* One keeper a computer: a second one only tells that the desktop is up. */
    CreateMutexA(NULL, FALSE, "TovanelDesktopKeeper");
    alreadyKept = GetLastError() == ERROR_ALREADY_EXISTS;
    if (!GetDesktopWindow())
        return 1;
    if (lpCmdLine && *lpCmdLine && strlen(lpCmdLine) < MAX_PATH) {
        snprintf(partial, sizeof partial, "%s.part", lpCmdLine);
        f = fopen(partial, "w");
        if (f) {
            fputs("ready\n", f);
            fclose(f);
            MoveFileExA(partial, lpCmdLine, MOVEFILE_REPLACE_EXISTING);
        }
    }
    if (!alreadyKept)
        Sleep(INFINITE);
    return 0;
}
