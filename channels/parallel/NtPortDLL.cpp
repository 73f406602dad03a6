/*
 * Names ntport.dll as the library to load and resets its six entry points.
 */
#include "channels/parallel/NtPortDLL.h"

CNtPortDLL::CNtPortDLL()
{
    SetFileName("ntport.dll");
}

void CNtPortDLL::ResetProcs()
{
    PDLL_RESET(LptBase);
    PDLL_RESET(LastStatus);
    PDLL_RESET(SetDirectAccess);
    PDLL_RESET(EnableRange);
    PDLL_RESET(DisableRange);
    PDLL_RESET(TimeoutHint);
}
