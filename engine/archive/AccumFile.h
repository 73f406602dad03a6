// CAccumFile: the base of the archive layer's files, a file with a 64-bit
// position (CFile::GetPosition64, the 32-bit position widened unless a
// layer counts more), so that the archive layer can count the bytes of
// transfers larger than 4 GB.
#pragma once

#include "platform/framework/Framework.h"

class CAccumFile : public CFile {
    DECLARE_DYNAMIC(CAccumFile)
};
