// The archive layer's transfers over the cable at an open port: the port's
// file, inside the validated-block layer (CArcHelper's cable forms).
#include "engine/archive/ArcHelper.h"

#include "channels/parallel/ParallelPortFile.h"

CArcArchive *CArcHelper::OpenStorePort(CParallelPort *pPort)
{
    return OpenStoreCable(pPort ? new CParallelPortFile(pPort) : nullptr);
}

CArcArchive *CArcHelper::OpenLoadPort(CParallelPort *pPort)
{
    return OpenLoadCable(pPort ? new CParallelPortFile(pPort) : nullptr);
}

BOOL CArcHelper::StoreToPort(CParallelPort *pPort)
{
    return StoreToCable(pPort ? new CParallelPortFile(pPort) : nullptr);
}

BOOL CArcHelper::LoadFromPort(CParallelPort *pPort)
{
    return LoadFromCable(pPort ? new CParallelPortFile(pPort) : nullptr);
}
