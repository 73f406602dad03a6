// One key or value of the registry as the registry server describes it:
// kind (the value's type, or BXREG_KIND_KEY), name, data size and the key's
// last-write time (zero for values).
#pragma once

#include "servers/core/BxChildItem.h"

class CRegChildItem : public CBxChildItem {
public:
    BOOL IsTree() const override { return m_kind == BXREG_KIND_KEY; }
    DWORD GetPropSize() const override { return BXREG_PROP_SIZE; }
    void GetProps(BYTE *block) const override;
    void GetTimes(STATSTG *stat) const override { stat->mtime = m_time; }

    DWORD m_kind = BXREG_KIND_KEY;
    FILETIME m_time = {};
};
