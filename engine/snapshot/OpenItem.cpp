#include "engine/snapshot/OpenItem.h"

#include <cstring>

COpenItem::COpenItem(IBxLeaf *pLeaf)
    : m_nKind(pLeaf ? kindLeaf : kindNone), m_pLeaf(pLeaf), m_pTree(nullptr), m_bInfoFetched(FALSE)
{
    std::memset(&m_info, 0, sizeof m_info);
}

COpenItem::COpenItem(IBxTree *pTree)
    : m_nKind(pTree ? kindTree : kindNone), m_pLeaf(nullptr), m_pTree(pTree), m_bInfoFetched(FALSE)
{
    std::memset(&m_info, 0, sizeof m_info);
}

COpenItem::~COpenItem()
{
    if (m_bInfoFetched) {
        CoTaskMemFree(m_info.pProp);
        CoTaskMemFree(m_info.pwcsName);
    }
    if (m_pTree)
        m_pTree->Release();
    if (m_pLeaf)
        m_pLeaf->Release();
}

const BXTREEINFO *COpenItem::GetInfo()
{
    if (m_bInfoFetched)
        return &m_info;
    BXTREEINFO info;
    std::memset(&info, 0, sizeof info);
    HRESULT hr = E_FAIL;
    if (m_nKind == kindLeaf && m_pLeaf)
        hr = m_pLeaf->Info(&info, STATFLAG_NONAME);
    else if (m_nKind == kindTree && m_pTree)
        hr = m_pTree->Info(&info, STATFLAG_NONAME);
    if (FAILED(hr))
        return nullptr;
    m_info = info;
    m_bInfoFetched = TRUE;
    return &m_info;
}
