// Orbelin's one application object and its entry point: the framework's
// start-up runs it.
#include "orbelin/window/StartMgrApp.h"

CStartMgrApp theApp;

int WINAPI WinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPSTR lpCmdLine, int nCmdShow)
{
    return AfxWinMain(hInstance, hPrevInstance, lpCmdLine, nCmdShow);
}
