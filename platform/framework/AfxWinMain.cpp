// The programs' entry point: the framework's start with the one
// application object. Kept alone in its object file so that programs with
// an entry point of their own (and the tests) do not pull it in.
#include "platform/framework/AfxWinApp.h"

int WINAPI WinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPSTR lpCmdLine, int nCmdShow)
{
    return AfxWinMain(hInstance, hPrevInstance, lpCmdLine, nCmdShow);
}
