// CAccumFile: a file that also tells a 64-bit position, so the archive
// layer can count the bytes of transfers larger than 4 GB.
#pragma once

#include "platform/framework/Framework.h"

class CAccumFile : public CFile {
    DECLARE_DYNAMIC(CAccumFile)
public:
    // The 32-bit position, widened.
    virtual ULONGLONG GetPosition64() const;
};
