#include "servers/regtrellis/RegChildItem.h"

#include <string.h>

void CRegChildItem::GetProps(BYTE *block) const
{
    BXREGPROPS props = {};
    props.ftLastWrite = m_time;
    props.dwKind = m_kind;
    memcpy(block, &props, sizeof props);
}
