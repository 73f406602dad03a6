/*
 * Holds the one borrowed host pointer; the setter hands back the previous host so that it can be
 * restored.
 */
#include "engine/tasks/TaskHost.h"

namespace {
CTaskHost *g_pHost = nullptr;
}

CTaskHost *GetTaskHost()
{
    return g_pHost;
}

CTaskHost *SetTaskHost(CTaskHost *pHost)
{
    CTaskHost *prev = g_pHost;
    g_pHost = pHost;
    return prev;
}

CMachine *GetThisMachine()
{
    return g_pHost ? g_pHost->GetThisMachine() : nullptr;
}
