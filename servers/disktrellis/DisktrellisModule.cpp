// Disktrellis's module: its class, its registration script (REGISTRY 101) and
// type library (TYPELIB 1), and the four entry points.
#include <windows.h>

#include "platform/comkit/KitModule.h"
#include "servers/contract/BxContract.h"
#include "servers/disktrellis/Disktrellis.h"

namespace {

const KitClass kClasses[] = {
    {&CLSID_Disktrellis, KitCreateInstance<Disktrellis>, 101},
};

CKitModule g_module(kClasses);

} // namespace

KIT_DLL_EXPORTS(g_module)
