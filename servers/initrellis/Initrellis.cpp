#include "servers/initrellis/Initrellis.h"

#include "servers/initrellis/IniLeaf.h"
#include "servers/initrellis/IniPath.h"

namespace {

IniPlace PlaceOf(const CIniPath &path)
{
    IniPlace place;
    place.file = path.GetFile();
    place.section = path.GetSection();
    place.key = path.GetKey();
    place.hasSection = path.HasSection();
    place.hasKey = path.HasKey();
    return place;
}

} // namespace

HRESULT Initrellis::MakeTree(BxMake how, const CDualString &path, DWORD mode, const BYTE *, REFIID iid, void **ppv)
{
    CIniPath split(path);
    if (!split.HasFile())
        return STG_E_PATHNOTFOUND;
    return IniMakeTree(how, PlaceOf(split), mode, iid, ppv);
}

HRESULT Initrellis::MakeLeaf(BxMake how, const CDualString &leaf, const CDualString &treePath, DWORD mode,
                             const BYTE *, REFIID iid, void **ppv)
{
    CIniPath split(treePath);
    if (!split.HasFile() || !split.HasSection())
        return STG_E_PATHNOTFOUND;
    return IniMakeLeaf(how, PlaceOf(split), leaf, mode, iid, ppv);
}

HRESULT Initrellis::DeleteLeafAt(const CDualString &leaf, const CDualString &treePath)
{
    CIniPath split(treePath);
    if (!split.HasFile() || !split.HasSection())
        return STG_E_PATHNOTFOUND;
    return IniDeleteLeaf(PlaceOf(split), leaf);
}

HRESULT Initrellis::DeleteTreeAt(const CDualString &path)
{
    CIniPath split(path);
    if (!split.HasFile())
        return STG_E_PATHNOTFOUND;
    if (split.HasKey())
        return IniDeleteKeyList(split.GetFile(), split.GetSection(), split.GetKey());
    if (split.HasSection())
        return IniDeleteSection(split.GetFile(), split.GetSection());
    // A whole file is never deleted.
    return E_FAIL;
}
