// Tovanel's one application object and its entry point: the framework's
// start-up runs it.
#include "app/TolvaApp.h"

CTolvaApp theApp;

int WINAPI WinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPSTR lpCmdLine, int nCmdShow)
{
    return AfxWinMain(hInstance, hPrevInstance, lpCmdLine, nCmdShow);
}
