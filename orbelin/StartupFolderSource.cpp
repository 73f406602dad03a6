#include "orbelin/StartupFolderSource.h"

#include <shlobj.h>

#include "common/SystemCalls.h"
#include "orbelin/OrbelinRecords.h"
#include "orbelin/StartupPaths.h"

namespace {

// A shell folder's path, or empty when the shell does not report it.
CString ShellFolder(int id)
{
    char path[MAX_PATH] = "";
    if (FAILED(SystemCalls().SHGetFolderPathA(nullptr, id, nullptr, 0, path)) || !path[0])
        return CString();
    return CString(path);
}

// The shortcut's text through one of the link's getters, empty on failure.
template <class Getter>
CString LinkText(Getter get)
{
    char buffer[MAX_PATH] = "";
    if (FAILED(get(buffer, MAX_PATH)))
        return CString();
    buffer[MAX_PATH - 1] = '\0';
    return CString(buffer);
}

} // namespace

CStartupFolderSource::CStartupFolderSource(UINT displayNameId, HKEY root, LPCSTR keyName, int liveFolderId,
                                           int persistBaseId)
    : CStartupSource(displayNameId, root, keyName)
{
    FindFolders(liveFolderId, persistBaseId);
}

CStartupFolderSource::~CStartupFolderSource()
{
    m_strLiveFolder.Empty();
    m_strPersistFolder.Empty();
}

// The persist folder is settled on the first run and stored, so that later
// runs find the copies even when the application-data folder moves.
void CStartupFolderSource::FindFolders(int liveFolderId, int persistBaseId)
{
    CString live = ShellFolder(liveFolderId);
    if (live.IsEmpty())
        return;
    m_strLiveFolder = WithTrailingBackslash(live);
    CString persist;
    if (!ReadStartupText(m_recordKey, ORBELIN_VALUE_PERSIST_DIRECTORY, &persist) || !IsFullPath(persist)) {
        persist = ComputePersistFolder(persistBaseId);
        if (m_recordKey.IsOpen())
            m_recordKey.SetValue(ORBELIN_VALUE_PERSIST_DIRECTORY, REG_SZ, static_cast<DWORD>(persist.GetLength() + 1),
                                 static_cast<LPCSTR>(persist));
    }
    // No file is ever copied to or from a folder named relative to wherever
    // the program happens to run.
    if (!IsFullPath(persist))
        return;
    EnsureFolder(persist);
    m_strPersistFolder = WithTrailingBackslash(persist);
}

CString CStartupFolderSource::ComputePersistFolder(int persistBaseId) const
{
    CString folder;
    CString base = ShellFolder(persistBaseId);
    if (!base.IsEmpty()) {
        folder.Format("%sBexolt\\Orbelin\\%s", static_cast<LPCSTR>(WithTrailingBackslash(base)),
                      static_cast<LPCSTR>(GetKeyName()));
    } else if (persistBaseId == CSIDL_APPDATA) {
        CString windows = ShellFolder(CSIDL_WINDOWS);
        if (windows.IsEmpty())
            windows = "C:\\WINDOWS";
        folder.Format("%sApplication Data\\Bexolt\\Orbelin\\%s", static_cast<LPCSTR>(WithTrailingBackslash(windows)),
                      static_cast<LPCSTR>(GetKeyName()));
    } else {
        folder = GetProgramFolder() + GetKeyName();
    }
    return folder;
}

BOOL CStartupFolderSource::EnsureFolder(const CString &path)
{
    CString folder = path;
    if (folder.GetLength() > 1 && folder[folder.GetLength() - 1] == '\\')
        folder = folder.Left(folder.GetLength() - 1);
    if (folder.IsEmpty())
        return FALSE;
    DWORD attributes = GetFileAttributesA(folder);
    if (attributes != INVALID_FILE_ATTRIBUTES)
        return (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    if (CreateDirectoryA(folder, nullptr))
        return TRUE;
    int slash = folder.ReverseFind('\\');
    if (slash < 0)
        return FALSE;
    EnsureFolder(folder.Left(slash));
    return CreateDirectoryA(folder, nullptr);
}

CString CStartupFolderSource::GetLivePath(const CStartupItem *item) const
{
    if (m_strLiveFolder.IsEmpty() || !IsPlainFileName(item->GetName()))
        return CString();
    return m_strLiveFolder + item->GetName();
}

CString CStartupFolderSource::GetPersistedPath(const CStartupItem *item) const
{
    if (m_strPersistFolder.IsEmpty() || !IsPlainFileName(item->GetName()))
        return CString();
    return m_strPersistFolder + item->GetName();
}

BOOL CStartupFolderSource::RunItem(CStartupItem *item)
{
    CString path = item->IsActive() ? GetLivePath(item) : GetPersistedPath(item);
    if (path.IsEmpty())
        return FALSE;
    return reinterpret_cast<INT_PTR>(SystemCalls().ShellExecuteA(nullptr, "open", path, "", "", SW_SHOW)) > 31;
}

void CStartupFolderSource::EnumerateLive()
{
    if (m_strLiveFolder.IsEmpty())
        return;
    EnumerateMatching(".lnk");
    EnumerateMatching(".pif");
}

// Only files whose long name has the extension: a pattern also matches by
// short names.
void CStartupFolderSource::EnumerateMatching(LPCSTR extension)
{
    WIN32_FIND_DATAA found;
    HANDLE find = FindFirstFileA(m_strLiveFolder + "*" + extension, &found);
    if (find == INVALID_HANDLE_VALUE)
        return;
    do {
        if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) && EndsWithNoCase(found.cFileName, extension))
            MergeLiveItem(ReadShortcut(found.cFileName));
    } while (FindNextFileA(find, &found));
    FindClose(find);
}

CStartupItem *CStartupFolderSource::ReadShortcut(LPCSTR fileName)
{
    CString path;
    path.Format("%s%s", static_cast<LPCSTR>(m_strLiveFolder), fileName);
    return ReadShortcutFile(path, fileName);
}

// A shortcut that does not load still makes an item, with empty texts.
CStartupItem *CStartupFolderSource::ReadShortcutFile(LPCSTR path, LPCSTR fileName)
{
    IShellLinkA *link = nullptr;
    if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkA,
                                reinterpret_cast<void **>(&link))))
        return nullptr;
    CString target, description, commandLine;
    IPersistFile *file = nullptr;
    if (SUCCEEDED(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void **>(&file))) &&
        SUCCEEDED(file->Load(CString(path).ToWide().c_str(), 0))) {
        target = LinkText([link](char *b, int n) { return link->GetPath(b, n, nullptr, SLGP_RAWPATH); });
        description = LinkText([link](char *b, int n) { return link->GetDescription(b, n); });
        if (description.IsEmpty()) {
            CString name(fileName);
            description = name.Left(name.GetLength() > 4 ? name.GetLength() - 4 : 0);
        }
        CString arguments = LinkText([link](char *b, int n) { return link->GetArguments(b, n); });
        if (arguments.IsEmpty())
            commandLine = target;
        else
            commandLine.Format("%s %s", static_cast<LPCSTR>(target), static_cast<LPCSTR>(arguments));
    }
    if (file)
        file->Release();
    link->Release();
    CStartupItem *item = NewLiveItem(fileName, description, commandLine);
    item->SetPath(target);
    return item;
}

void CStartupFolderSource::Resolve(CStartupItem *item)
{
    if (item->IsActive())
        return;
    CString persisted = GetPersistedPath(item);
    if (persisted.IsEmpty())
        return;
    CStartupItem *copy = ReadShortcutFile(persisted, item->GetName());
    if (!copy)
        return;
    item->SetPath(copy->GetPath());
    if (!item->IsDescriptionKnown())
        item->SetDescription(copy->GetDescription());
    if (!item->IsCommandLineKnown())
        item->SetCommandLine(copy->GetCommandLine());
    delete copy;
}

BOOL CStartupFolderSource::RemoveFromLive(CStartupItem *item)
{
    CString live = GetLivePath(item);
    return !live.IsEmpty() && DeleteFileA(live);
}

BOOL CStartupFolderSource::RestoreToLive(CStartupItem *item)
{
    CString live = GetLivePath(item), persisted = GetPersistedPath(item);
    return !live.IsEmpty() && !persisted.IsEmpty() && CopyFileA(persisted, live, FALSE);
}

BOOL CStartupFolderSource::SaveRecord(CStartupItem *item)
{
    BOOL copied = TRUE;
    if (item->IsActive()) {
        CString live = GetLivePath(item), persisted = GetPersistedPath(item);
        copied = !live.IsEmpty() && !persisted.IsEmpty() && CopyFileA(live, persisted, FALSE);
    }
    BOOL recorded = CStartupSource::SaveRecord(item);
    return copied && recorded;
}

BOOL CStartupFolderSource::DeleteRecord(CStartupItem *item)
{
    CString persisted = GetPersistedPath(item);
    if (!persisted.IsEmpty())
        DeleteFileA(persisted);
    return CStartupSource::DeleteRecord(item);
}
