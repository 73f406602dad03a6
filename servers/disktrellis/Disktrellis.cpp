/*
 * Connects the manager's general operations to the disk routines and answers the queries about
 * drives. Trees and leaves are made by DiskMakeTree and DiskMakeLeaf, and both delete methods end
 * in DiskDelete, told apart by its folder flag. The drive queries ask the system on each call and
 * keep no state here.
 */
#include "servers/disktrellis/Disktrellis.h"

#include "servers/disktrellis/DiskSpecialFolders.h"
#include "servers/disktrellis/DiskTree.h"
#include "servers/disktrellis/FileStream.h"

void *Disktrellis::FindInterface(REFIID iid)
{
    if (IsEqualIID(iid, IID_IBxDiskTreeMgr))
        return static_cast<IBxDiskTreeMgr *>(this);
    return CBxManager::FindInterface(iid);
}

HRESULT Disktrellis::MakeTree(BxMake how, const CDualString &path, DWORD mode, const BYTE *props, REFIID iid,
                              void **ppv)
{
    // The path is already complete, so the parent is empty. The tree's record therefore holds the
    // whole path as its name.
    return DiskMakeTree(how, CDualString(), path, mode, props, iid, ppv);
}

HRESULT Disktrellis::MakeLeaf(BxMake how, const CDualString &leaf, const CDualString &treePath, DWORD mode,
                              const BYTE *props, REFIID iid, void **ppv)
{
    return DiskMakeLeaf(how, treePath, leaf, mode, props, iid, ppv);
}

HRESULT Disktrellis::DeleteLeafAt(const CDualString &leaf, const CDualString &treePath)
{
    CDualString path(treePath);
    path.AppendPath(leaf);
    return DiskDelete(path, FALSE);
}

HRESULT Disktrellis::DeleteTreeAt(const CDualString &path) { return DiskDelete(path, TRUE); }

void Disktrellis::BuildSpecialTrees(CBxSpecialTreeMap *map) { BuildDiskSpecialFolders(map); }

STDMETHODIMP Disktrellis::GetFixedDisks(DWORD *mask)
{
    if (!mask)
        return E_FAIL;
    *mask = 0;
    DWORD drives = GetLogicalDrives();
    char root[] = "A:\\";
    // The letter and the bit advance together: at i = 2 the root is "C:\" and the bit is 4. Drives
    // that are absent are not asked for their type.
    for (int i = 0; i < 26; ++i, ++root[0])
        if ((drives & (1u << i)) && GetDriveTypeA(root) == DRIVE_FIXED)
            *mask |= 1u << i;
    return S_OK;
}

STDMETHODIMP Disktrellis::GetRecycleBinName(LPOLESTR *name)
{
    return BxReturnString(CDualString("RECYCLED"), name);
}

STDMETHODIMP Disktrellis::GetDiskSpace(DWORD drive, ULARGE_INTEGER *total, ULARGE_INTEGER *free)
{
    ULARGE_INTEGER localTotal, localFree;
    // A null result pointer is redirected to a local, so the code below can write through both.
    // They are zeroed before the drive is checked, so a bad drive number also yields zeros.
    total = total ? total : &localTotal;
    free = free ? free : &localFree;
    total->QuadPart = free->QuadPart = 0;
    if (drive >= 26)
        return STG_E_INVALIDPARAMETER;
    char root[] = "A:\\";
    root[0] = static_cast<char>('A' + drive);
    typedef BOOL(WINAPI * FreeSpaceEx)(const char *, ULARGE_INTEGER *, ULARGE_INTEGER *, ULARGE_INTEGER *);
    // Looked up at run time, so the module still loads where kernel32 lacks this function; the
    // older call then serves. If the function exists but fails, the older call is not tried.
    FreeSpaceEx ex = reinterpret_cast<FreeSpaceEx>(
        reinterpret_cast<void *>(GetProcAddress(GetModuleHandleA("kernel32.dll"), "GetDiskFreeSpaceExA")));
    if (ex) {
        ULARGE_INTEGER callerFree;
        if (ex(root, &callerFree, total, free))
            return S_OK;
    } else {
        DWORD sectorsPerCluster, bytesPerSector, freeClusters, clusters;
        if (GetDiskFreeSpaceA(root, &sectorsPerCluster, &bytesPerSector, &freeClusters, &clusters)) {
            // Widened before multiplying: 8 sectors of 512 bytes make 4096, and 2,000,000 such
            // clusters are 8,192,000,000 bytes, more than 32 bits hold.
            ULONGLONG cluster = static_cast<ULONGLONG>(sectorsPerCluster) * bytesPerSector;
            total->QuadPart = cluster * clusters;
            free->QuadPart = cluster * freeClusters;
            return S_OK;
        }
    }
    total->QuadPart = free->QuadPart = 0;
    return STG_E_INVALIDPARAMETER;
}
