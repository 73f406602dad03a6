#include "engine/archive/AccumFile.h"

IMPLEMENT_DYNAMIC(CAccumFile, CFile)

ULONGLONG CAccumFile::GetPosition64() const
{
    return GetPosition();
}
