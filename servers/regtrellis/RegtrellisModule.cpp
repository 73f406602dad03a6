// Regtrellis's module: its class and the four entry points.
#include <windows.h>

#include "BxContract.h"
#include "KitModule.h"
#include "Regtrellis.h"

namespace {

const KitClass kClasses[] = {
    {&CLSID_Regtrellis, KitCreateInstance<Regtrellis>, 0},
};

CKitModule g_module(kClasses);

} // namespace

KIT_DLL_EXPORTS(g_module)
