/*
 * Turns a back end's item into the records callers receive: BxTaskString copies the name, the
 * item's virtual methods supply the kind, properties and times, and names and blocks are task
 * memory. A copy that fails ends as E_FAIL.
 */
#include "servers/core/BxChildItem.h"

#include <string.h>

LPOLESTR BxTaskString(const CDualString &text)
{
    // Straight into the caller's block: a name held in ANSI (every child of
    // a disk folder) is converted once, with no wide copy kept beside it.
    const UINT units = text.GetWideBound();
    LPOLESTR copy = static_cast<LPOLESTR>(CoTaskMemAlloc(units * sizeof(WCHAR)));
    if (copy && !text.CopyWideTo(copy, units)) {
        CoTaskMemFree(copy);
        copy = nullptr;
    }
    return copy;
}

HRESULT BxReturnString(const CDualString &text, LPOLESTR *out)
{
    if (!out)
        return E_POINTER;
    *out = BxTaskString(text);
    return *out ? S_OK : E_FAIL;
}

HRESULT BxToTreeInfo(const CBxChildItem &item, BXTREEINFO *info, DWORD grfStatFlag)
{
    // Zeroed first, so BxFreeTreeInfo can run on a half-built record, where the fields not yet
    // reached are null.
    memset(info, 0, sizeof *info);
    if (grfStatFlag != STATFLAG_NONAME && !(info->pwcsName = BxTaskString(item.m_name)))
        return E_FAIL;
    info->dwType = item.IsTree() ? BXTYPE_TREE : BXTYPE_LEAF;
    info->cbSize.QuadPart = item.m_size;
    DWORD size = item.GetPropSize();
    if (size) {
        // GetProps is told no size, so a back end's GetPropSize must not exceed BX_MAX_PROP_SIZE.
        BYTE block[BX_MAX_PROP_SIZE] = {};
        item.GetProps(block);
        info->pProp = static_cast<BYTE *>(CoTaskMemAlloc(size));
        if (!info->pProp) {
            // The name is ours until the record is handed out.
            BxFreeTreeInfo(info);
            return E_FAIL;
        }
        memcpy(info->pProp, block, size);
        info->nPropSize = size;
    }
    return S_OK;
}

void BxFreeTreeInfo(BXTREEINFO *info)
{
    CoTaskMemFree(info->pwcsName);
    CoTaskMemFree(info->pProp);
    memset(info, 0, sizeof *info);
}

HRESULT BxToStatStg(const CBxChildItem &item, STATSTG *stat, DWORD grfStatFlag, DWORD grfMode)
{
    memset(stat, 0, sizeof *stat);
    stat->type = item.IsTree() ? STGTY_STORAGE : STGTY_STREAM;
    stat->cbSize.QuadPart = item.m_size;
    // An item without times leaves the zeros from the memset.
    item.GetTimes(stat);
    stat->clsid = CLSID_NULL;
    stat->grfMode = grfMode;
    // The name comes last and is the only allocation, so on failure clearing the record is enough.
    if (grfStatFlag != STATFLAG_NONAME && !(stat->pwcsName = BxTaskString(item.m_name))) {
        memset(stat, 0, sizeof *stat);
        return E_FAIL;
    }
    return S_OK;
}
