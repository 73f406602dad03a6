/*
 * Presents a directory as a tree object and holds the shared routine that deletes files and
 * folders. Make builds the full path in m_path, creates the directory if asked, and ends in Open,
 * which checks what really stands there. Later calls work from m_path: ReadChildren lists it, and
 * the child methods append a name and pass on to DiskMakeTree, DiskMakeLeaf or DiskDelete. The
 * folder's own record starts with name and attributes, and GetOwnRecord completes it on first use.
 */
#include "servers/disktrellis/DiskTree.h"

#include <string.h>

#include "servers/disktrellis/FileStream.h"

HRESULT DiskMakeTree(BxMake how, const CDualString &parent, const CDualString &name, DWORD mode, const BYTE *props,
                     REFIID iid, void **ppv)
{
    CDiskTree *tree = new (std::nothrow) CDiskTree;
    return KitHandOut(tree, tree ? tree->Make(how, parent, name, mode, props) : E_OUTOFMEMORY, iid, ppv);
}

HRESULT DiskDelete(const CDualString &path, BOOL folder)
{
    const char *name = path.GetAnsi();
    if (folder ? RemoveDirectoryA(name) : DeleteFileA(name))
        return S_OK;
    // The last error must be read before any other system call replaces it. Failures other than
    // access denied are all reported as STG_E_FILENOTFOUND.
    if (GetLastError() != ERROR_ACCESS_DENIED)
        return STG_E_FILENOTFOUND;
    DWORD attributes = GetFileAttributesA(name);
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) &&
        SetFileAttributesA(name, attributes & ~FILE_ATTRIBUTE_READONLY)) {
        if (folder ? RemoveDirectoryA(name) : DeleteFileA(name))
            return S_OK;
        // The second attempt failed too, so the read-only attribute goes back and the entry is
        // left as it was found.
        SetFileAttributesA(name, attributes);
    }
    return STG_E_ACCESSDENIED;
}

HRESULT CDiskTree::Make(BxMake how, const CDualString &parent, const CDualString &name, DWORD mode, const BYTE *props)
{
    m_path = parent;
    m_path.AppendPath(name);
    if (how == BxCreate) {
        // An existing folder is simply opened.
        CreateDirectoryA(m_path.GetAnsi(), nullptr);
        // The received attributes belong to a folder: a file that holds the
        // name keeps its own.
        DWORD now = GetFileAttributesA(m_path.GetAnsi());
        if (props && now != INVALID_FILE_ATTRIBUTES && (now & FILE_ATTRIBUTE_DIRECTORY)) {
            CDiskChildItem given;
            given.FromProps(props);
            SetFileAttributesA(m_path.GetAnsi(), given.GetSettableAttributes());
        }
    }
    // The result of CreateDirectoryA is not checked because Open judges the outcome: nothing at
    // the path gives STG_E_PATHNOTFOUND, and a file there gives STG_E_INVALIDHEADER.
    return Open(name, mode);
}

HRESULT CDiskTree::Open(const CDualString &name, DWORD mode)
{
    // Relies on m_path, which Make has set by now; the name is only stored in the record.
    DWORD attributes = GetFileAttributesA(m_path.GetAnsi());
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return STG_E_PATHNOTFOUND;
    if (!(attributes & FILE_ATTRIBUTE_DIRECTORY))
        return STG_E_INVALIDHEADER;
    m_own.m_attributes = attributes;
    m_own.m_name = name;
    m_mode = mode;
    return S_OK;
}

const CBxChildItem &CDiskTree::GetOwnRecord() const
{
    if (!m_ownRead) {
        // Set before the search, so a search that fails is not repeated on each call.
        m_ownRead = TRUE;
        WIN32_FIND_DATAA data;
        HANDLE find = FindFirstFileA(m_path.GetAnsi(), &data);
        // A drive root has no entry of its own: it keeps only its attributes.
        if (find != INVALID_HANDLE_VALUE) {
            // FromFindData replaces m_name with the name found on disk, so the name the tree was
            // opened under is saved and put back.
            CDualString name(m_own.m_name);
            m_own.FromFindData(data);
            m_own.m_name = name;
            FindClose(find);
        }
    }
    return m_own;
}

HRESULT CDiskTree::GetFullPath(CDualString *path)
{
    *path = m_path;
    return S_OK;
}

void CDiskTree::ReadChildren(CBxChildList *children)
{
    CDualString pattern(m_path);
    pattern.AppendPath(CDualString("*.*"));
    WIN32_FIND_DATAA data;
    HANDLE find = FindFirstFileA(pattern.GetAnsi(), &data);
    if (find == INVALID_HANDLE_VALUE)
        return;
    do {
        const char *n = data.cFileName;
        // Skips "." and "..", which would lead a walk back into this folder or above it. Names
        // that merely start with dots, such as ".x" or "..x", are kept.
        if ((data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) && n[0] == '.' &&
            (n[1] == 0 || (n[1] == '.' && n[2] == 0)))
            continue;
        std::unique_ptr<CDiskChildItem> item(new (std::nothrow) CDiskChildItem);
        // When memory runs out only this child is left out: in a do-while loop, continue goes to
        // the FindNextFileA test, so the listing moves on.
        if (!item)
            continue;
        item->FromFindData(data);
        children->push_back(std::move(item));
    } while (FindNextFileA(find, &data));
    FindClose(find);
}

HRESULT CDiskTree::MakeChildTree(BxMake how, const CDualString &name, DWORD mode, const BYTE *props, REFIID iid,
                                 void **ppv)
{
    return DiskMakeTree(how, m_path, name, mode, props, iid, ppv);
}

HRESULT CDiskTree::MakeChildLeaf(BxMake how, const CDualString &name, DWORD mode, const BYTE *props, REFIID iid,
                                 void **ppv)
{
    return DiskMakeLeaf(how, m_path, name, mode, props, iid, ppv);
}

HRESULT CDiskTree::DeleteChild(BOOL tree, const CDualString &name)
{
    CDualString path(m_path);
    path.AppendPath(name);
    return DiskDelete(path, tree);
}
