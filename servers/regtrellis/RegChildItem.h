// One key or value of the registry as the registry server describes it:
// kind (the value's type, or BXREG_KIND_KEY), name, data size and the key's
// last-write time (zero for values).
#pragma once

#include "servers/core/BxChildItem.h"

class CRegChildItem : public CBxChildItem {
public:
    // A key is a tree because it was listed as a key: a value may carry any
    // type number, BXREG_KIND_KEY included.
    BOOL IsTree() const override { return !m_bValue; }
    DWORD GetPropSize() const override { return BXREG_PROP_SIZE; }
    void GetProps(BYTE *block) const override;
    void GetTimes(STATSTG *stat) const override { stat->mtime = m_time; }
    // Makes the record a value's, of that type.
    void SetValueType(DWORD type)
    {
        m_kind = type;
        m_bValue = TRUE;
    }

    DWORD m_kind = BXREG_KIND_KEY;
    BOOL m_bValue = FALSE;
    FILETIME m_time = {};
};
