// Initrellis's module: its class, its registration script (REGISTRY 101) and
// type library (TYPELIB 1), and the four entry points.
#include <windows.h>

#include "platform/comkit/KitModule.h"
#include "servers/contract/BxContract.h"
#include "servers/initrellis/Initrellis.h"

namespace {

const KitClass kClasses[] = {
    {&CLSID_Initrellis, KitCreateInstance<Initrellis>, 101},
};

CKitModule g_module(kClasses);

} // namespace

KIT_DLL_EXPORTS(g_module)
