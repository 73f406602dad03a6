// Disktrellis's module: its class and the four entry points.
#include <windows.h>

#include "BxContract.h"
#include "KitModule.h"
#include "Disktrellis.h"

namespace {

const KitClass kClasses[] = {
    {&CLSID_Disktrellis, KitCreateInstance<Disktrellis>, 0},
};

CKitModule g_module(kClasses);

} // namespace

KIT_DLL_EXPORTS(g_module)
