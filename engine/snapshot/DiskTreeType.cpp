/*
 * Builds the disk side of a computer and supports moving its files to another one. InitMachine
 * asks the disk server for the fixed drives and turns them, the special folders and the recycle
 * bins into branches with running ids. For an unload, AddPathMapping pairs old and new base paths,
 * and FixShortcutPaths applies such a map to a link file. AddSpaceNeeded sums sizes per drive
 * under DriveKey, and CheckSpace later compares those sums with the free space. The start-up
 * manager folder must be set before InitMachine, which reads it.
 */
#include "engine/snapshot/DiskTreeType.h"

#include "engine/snapshot/Machine.h"
#include "engine/snapshot/SnapshotNodes.h"
#include "engine/snapshot/TreeBranch.h"
#include "engine/snapshot/TreeRoot.h"
#include "engine/snapshot/TreeTypesRes.h"

#include "engine/tasks/services/ConvertMismatchedNames.h"
#include "engine/tasks/services/StlOutBufA.h"

#include "platform/framework/AfxMsgBox.h"
#include "servers/contract/BxContract.h"

#include <shlobj.h>
#include <shobjidl.h>

namespace {

// A function-local static is built at first use, so callers don't depend on the order in which
// globals are initialised.
CString &StartupManagerFolder()
{
    static CString folder;
    return folder;
}

const ULONGLONG kSpaceMargin = 1048576; // one megabyte

int BitCount(DWORD mask)
{
    int n = 0;
    // Each pass clears the lowest set bit: 1100 becomes 1000, then 0, which counts 2.
    for (; mask; mask &= mask - 1)
        ++n;
    return n;
}

CString DriveTitle(UINT nFormatId, char letter)
{
    CString format, title;
    format.LoadString(nFormatId);
    // The letter goes through a variable argument list, so it is passed as an int to suit the
    // format's insert.
    title.FormatMessage(static_cast<LPCSTR>(format), static_cast<int>(letter));
    return title;
}

// One path of a link through the converter; TRUE with the new text when a
// conversion took place and the result differs ignoring case.
BOOL ConvertLinkPath(CConvertMismatchedNames &converter, LPCSTR lpszPath, CString &rNew)
{
    // An empty text means the link has no such path, and there is nothing to convert.
    if (!*lpszPath)
        return FALSE;
    CStlOutBufA os;
    if (!converter.Convert(lpszPath, os))
        return FALSE;
    rNew = os.GetString();
    return rNew.CompareNoCase(lpszPath) != 0;
}

} // namespace

CDiskTreeType::CDiskTreeType() : CTreeType(CLSID_Disktrellis, TREETYPE_DISK, 3)
{
    m_nSmallBitmap = 103;
    m_nLargeBitmap = 102;
}

void CDiskTreeType::LoadTitles()
{
    m_strTreeTitle.LoadString(IDS_DISK_TREE);
    m_strLeafTitle.LoadString(IDS_DISK_LEAF);
    m_strTreesTitle.LoadString(IDS_DISK_TREES);
    m_strLeavesTitle.LoadString(IDS_DISK_LEAVES);
}

CNVTree *CDiskTreeType::NewRootTree()
{
    return new CDiskTree;
}

void CDiskTreeType::SetStartupManagerFolder(LPCSTR lpszFolder)
{
    StartupManagerFolder() = lpszFolder ? lpszFolder : "";
}

CString CDiskTreeType::GetStartupManagerFolder()
{
    return StartupManagerFolder();
}

IBxDiskTreeMgr *CDiskTreeType::CreateDiskManager()
{
    IBxDiskTreeMgr *mgr = nullptr;
    if (FAILED(CoCreateInstance(m_clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IBxDiskTreeMgr,
                                reinterpret_cast<void **>(&mgr)))) {
        if (mgr)
            mgr->Release();
        return nullptr;
    }
    return mgr;
}

BOOL CDiskTreeType::InitMachine(CMachine *pMachine)
{
    CString rootName;
    rootName.LoadString(IDS_DISK_ROOT);
    CTreeRoot *root = NewTreeRoot(pMachine, rootName);
    if (!root)
        return FALSE;
    IBxDiskTreeMgr *mgr = CreateDiskManager();
    if (!mgr)
        return FALSE;

    // This name stays in use when the server can't supply the recycle bin's name.
    CString recycled = "Recycled";
    DWORD mask = 0;
    if (FAILED(mgr->GetFixedDisks(&mask))) {
        mgr->Release();
        return FALSE;
    }
    LPOLESTR name = nullptr;
    if (SUCCEEDED(mgr->GetRecycleBinName(&name)) && name) {
        CDualString text;
        text.SetWide(name);
        recycled = text.GetAnsi();
        // The server allocated the name with the COM task allocator, so the caller frees it once
        // the text is copied.
        CoTaskMemFree(name);
    }

    root->ReserveTopBranches(static_cast<UINT>(BitCount(mask)));
    // Ids run on through all four groups, so the order of the groups decides them. With drives C
    // and D the mask is 0xC: the roots get 1 and 2, and the special folders start at 3.
    DWORD id = 1;
    for (int n = 0; n < 26; ++n) {
        if (!(mask & (1u << n)))
            continue;
        char letter = static_cast<char>('A' + n);
        CString path;
        path.Format("%c:\\", letter);
        CTreeBranch *branch = NewBranch(root, id++, path, TRUE, DriveTitle(IDS_DRIVE_ROOT_TITLE, letter));
        branch->SetKind("<Root Directory>");
        root->AddTopBranch(branch);
    }
    id = AddSpecialTrees(root, id);
    root->AddNestedBranch(NewBranch(root, id++, GetStartupManagerFolder(), TRUE, "Orbelin"));
    for (int n = 0; n < 26; ++n) {
        if (!(mask & (1u << n)))
            continue;
        char letter = static_cast<char>('A' + n);
        CString path;
        path.Format("%c:\\%s", letter, static_cast<LPCSTR>(recycled));
        CTreeBranch *branch = NewBranch(root, id++, path, TRUE, DriveTitle(IDS_DRIVE_RECYCLE_TITLE, letter));
        branch->SetKind("<Recycle Bin>");
        root->AddNestedBranch(branch);
    }
    mgr->Release();
    return TRUE;
}

void CDiskTreeType::AddPathMapping(CPathMap &map, CTreeBranch *pOldBranch, CTreeBranch *pNewBranch)
{
    map.Add(pOldBranch->GetBasePath(), pNewBranch->GetBasePath());
    // Without a recorded short path on the old side there is no second spelling to map.
    if (!*pOldBranch->GetShortBasePath())
        return;
    CString newShort;
    CMachine *machine = pNewBranch->GetTreeRoot() ? pNewBranch->GetTreeRoot()->GetMachine() : nullptr;
    if (machine && machine->IsThisComputer()) {
        // GetShortPathName works on existing paths, so the folder is made first. On failure it
        // returns 0, and for a small buffer the size needed; both cases fall back to the long
        // path.
        CreateDirectoryPath(pNewBranch->GetBasePath());
        char buf[MAX_PATH];
        DWORD n = GetShortPathNameA(pNewBranch->GetBasePath(), buf, sizeof buf);
        newShort = n > 0 && n < sizeof buf ? buf : pNewBranch->GetBasePath();
    } else {
        // Another computer's disk can't be queried here, so its recorded short path is used, or
        // the long one if it has none.
        newShort = *pNewBranch->GetShortBasePath() ? pNewBranch->GetShortBasePath() : pNewBranch->GetBasePath();
    }
    map.Add(pOldBranch->GetShortBasePath(), newShort);
}

CString CDiskTreeType::DriveKey(LPCSTR lpszPath)
{
    // "c:\temp" gives "C:", while a network path such as "\\server\share" gives an empty key and
    // so takes no part in the space check.
    if (!lpszPath || !lpszPath[0] || lpszPath[1] != ':')
        return CString();
    CString key(lpszPath, 2);
    key.MakeUpper();
    return key;
}

void CDiskTreeType::AddSpaceNeeded(CSpaceMap &map, CTreeBranch *pBranch, ULONGLONG ullSize)
{
    // "c:" and "C:" are one drive.
    CString key = DriveKey(pBranch->GetBasePath());
    if (!key.IsEmpty())
        map[key] += ullSize;
}

BOOL CDiskTreeType::CheckSpace(const CSpaceMap &map)
{
    IBxDiskTreeMgr *mgr = CreateDiskManager();
    // Without the server the space can't be measured, and the unload is allowed to go on.
    if (!mgr)
        return TRUE;
    BOOL goOn = TRUE;
    for (const auto &entry : map) {
        CString key = DriveKey(entry.first);
        if (key.IsEmpty())
            continue;
        ULARGE_INTEGER total = {}, free = {};
        // The server takes a drive number, so "D:" is passed as 3. A drive whose space can't be
        // read is skipped.
        if (FAILED(mgr->GetDiskSpace(static_cast<DWORD>(key[0] - 'A'), &total, &free)))
            continue;
        // For 10 MB of data 11 MB must be free; exactly 11 MB is enough.
        const ULONGLONG needed = entry.second + kSpaceMargin;
        if (free.QuadPart >= needed)
            continue;
        CString format, text;
        format.LoadString(IDS_NOT_ENOUGH_SPACE);
        // The inserts are 32-bit: megabytes fit where bytes would not.
        text.FormatMessage(static_cast<LPCSTR>(format), static_cast<LPCSTR>(key),
                           static_cast<int>(free.QuadPart >> 20), static_cast<int>(needed >> 20));
        // Any answer but No moves on to the next drive, so the user may be asked once per short
        // drive.
        if (AfxMessageBox(text, MB_YESNO | MB_ICONEXCLAMATION) == IDNO) {
            goOn = FALSE;
            break;
        }
    }
    mgr->Release();
    return goOn;
}

BOOL CDiskTreeType::FixShortcutPaths(const CPathMap &map, LPCSTR lpszShortcut)
{
    if (map.IsEmpty())
        return FALSE;
    CConvertMismatchedNames converter(map);
    IShellLinkA *link = nullptr;
    if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkA,
                                reinterpret_cast<void **>(&link))))
        return FALSE;
    IPersistFile *file = nullptr;
    BOOL saved = FALSE;
    CDualString path(lpszShortcut);
    if (SUCCEEDED(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void **>(&file))) &&
        SUCCEEDED(file->Load(path.GetWide(), STGM_READ))) {
        BOOL changed = FALSE;
        char text[MAX_PATH];
        CString updated;
        // Emptied before each query, so that a call that leaves the buffer alone can't pass on the
        // previous path. GetPath may also succeed with an empty text, which ConvertLinkPath turns
        // down.
        text[0] = 0;
        if (SUCCEEDED(link->GetPath(text, sizeof text, nullptr, SLGP_RAWPATH)) &&
            ConvertLinkPath(converter, text, updated))
            changed |= SUCCEEDED(link->SetPath(updated));
        text[0] = 0;
        if (SUCCEEDED(link->GetWorkingDirectory(text, sizeof text)) && ConvertLinkPath(converter, text, updated))
            changed |= SUCCEEDED(link->SetWorkingDirectory(updated));
        text[0] = 0;
        int icon = 0;
        // The icon index is read along with the path and written back unchanged.
        if (SUCCEEDED(link->GetIconLocation(text, sizeof text, &icon)) && ConvertLinkPath(converter, text, updated))
            changed |= SUCCEEDED(link->SetIconLocation(updated, icon));
        saved = changed && SUCCEEDED(file->Save(path.GetWide(), TRUE));
    }
    if (file)
        file->Release();
    link->Release();
    return saved;
}

BOOL CDiskTreeType::CreateDirectoryPath(LPCSTR lpszPath)
{
    DWORD attr = GetFileAttributesA(lpszPath);
    // An existing file of that name gives FALSE, since no folder can take its place.
    if (attr != INVALID_FILE_ATTRIBUTES)
        return (attr & FILE_ATTRIBUTE_DIRECTORY) != 0;
    if (CreateDirectoryA(lpszPath, nullptr))
        return TRUE;
    CString path(lpszPath);
    int slash = path.ReverseFind('\\');
    if (slash <= 0)
        return FALSE;
    CString parent = path.Left(slash);
    // A drive root's parent is the root itself ("C:\").
    if (parent.GetLength() == 2 && parent[1] == ':')
        parent += '\\';
    // The first test ends the recursion at a missing drive: for "X:\" the parent is "X:\" again.
    // Otherwise, for "C:\A\B" with A missing, the call for "C:\A" makes A and the line below then
    // makes B.
    if (parent.CompareNoCase(path) == 0 || !CreateDirectoryPath(parent))
        return FALSE;
    // With a trailing backslash the parent call may already have made this very folder, so
    // "already exists" counts as success.
    return CreateDirectoryA(lpszPath, nullptr) || GetLastError() == ERROR_ALREADY_EXISTS;
}
