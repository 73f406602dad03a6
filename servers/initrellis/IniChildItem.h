// One section, key list or key of an INI file as the INI server describes
// it. Its property block is all zero: INI items carry no properties.
#pragma once

#include <string.h>

#include "servers/core/BxChildItem.h"

class CIniChildItem : public CBxChildItem {
public:
    explicit CIniChildItem(BOOL tree = FALSE) : m_tree(tree) {}
    BOOL IsTree() const override { return m_tree; }
    DWORD GetPropSize() const override { return BXINI_PROP_SIZE; }
    void GetProps(BYTE *block) const override { memset(block, 0, BXINI_PROP_SIZE); }

    BOOL m_tree;
};
