/*
 * Turns a profile plan into real folders, files, shortcuts and registry data, and removes them
 * again. SeedProfile works from containers to contents: folders first, then files, shortcuts, keys
 * and values, and it stops at the first failure with the reason in its result. A sparse file is
 * the exception: it may fail, and is then struck from the caller's plan. UnseedProfile takes
 * contents before their folders and ignores failures, so it can run on a computer that holds all,
 * part or none of the plan.
 */
#include "tests/system/ProfileSeeder.h"

#include <objbase.h>
#include <shlobj.h>
#include <shlwapi.h>

#include <algorithm>

namespace systest {

namespace {

// Planned files are made and written in pieces of 1 MiB, so that a large one need not be held in
// memory whole.
const size_t kChunk = 1 << 20;

// True only for a path strictly below a root: the character after the root must be a backslash.
// With the root A\B the path A\B\C matches, while A\BC and A\B itself do not. Case is ignored.
bool Under(const std::string &path, const std::vector<std::string> &roots)
{
    for (const std::string &root : roots)
        if (path.size() > root.size() && path[root.size()] == '\\' &&
            lstrcmpiA(path.substr(0, root.size()).c_str(), root.c_str()) == 0)
            return true;
    return false;
}

// A short write counts as a failure even when WriteFile itself reports success.
bool WriteAll(HANDLE h, const std::string &bytes)
{
    DWORD written = 0;
    return bytes.empty() ||
           (WriteFile(h, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) && written == bytes.size());
}

bool SetPosition(HANDLE h, ULONGLONG at)
{
    LARGE_INTEGER to;
    to.QuadPart = static_cast<LONGLONG>(at);
    return SetFilePointerEx(h, to, nullptr, FILE_BEGIN) != FALSE;
}

// A read-only file can be neither deleted nor overwritten, and CREATE_ALWAYS also refuses an
// existing hidden or system file when it is asked for plain attributes. A missing path is left
// alone.
void MakeWritable(const std::string &path)
{
    const DWORD a = GetFileAttributesA(path.c_str());
    if (a != INVALID_FILE_ATTRIBUTES && (a & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM)))
        SetFileAttributesA(path.c_str(), a & FILE_ATTRIBUTE_DIRECTORY ? FILE_ATTRIBUTE_DIRECTORY
                                                                      : FILE_ATTRIBUTE_NORMAL);
}

// Goes depth first, since RemoveDirectory takes only an empty folder. An item that cannot be
// deleted is passed over, and the folders above it then stay too.
void DeleteFolderTree(const std::string &folder)
{
    WIN32_FIND_DATAA fd;
    HANDLE h = FindFirstFileA((folder + "\\*").c_str(), &fd);
    if (h != INVALID_HANDLE_VALUE) {
        do {
            const std::string name = fd.cFileName;
            if (name == "." || name == "..")
                continue;
            const std::string path = folder + "\\" + name;
            MakeWritable(path);
            if (fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                DeleteFolderTree(path);
            else
                DeleteFileA(path.c_str());
        } while (FindNextFileA(h, &fd));
        // An open search handle would keep the folder in use, so it is closed before the removal.
        FindClose(h);
    }
    MakeWritable(folder);
    RemoveDirectoryA(folder.c_str());
}

bool WriteFileOfPlan(const PlanFile &file, std::string &error)
{
    MakeWritable(file.path);
    HANDLE h = CreateFileA(file.path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        error = "cannot create " + file.path;
        return false;
    }
    bool ok = true;
    // A file of 2.5 MiB takes three rounds, at 0, 1 MiB and 2 MiB. An empty file takes none and is
    // only created.
    for (ULONGLONG at = 0; ok && at < file.size; at += kChunk)
        ok = WriteAll(h, PlannedBytes(file, at, kChunk));
    // The time is set after the last write, as a later write would change it again.
    ok = ok && SetFileTime(h, nullptr, nullptr, &file.written);
    CloseHandle(h);
    if (ok && file.attributes)
        ok = SetFileAttributesA(file.path.c_str(), file.attributes) != FALSE;
    if (!ok)
        error = "cannot write " + file.path;
    return ok;
}

// Needs COM initialised on this thread, which SeedProfile sees to. The target's own folder becomes
// the working directory; a target without a backslash gets none.
bool WriteShortcut(const PlanShortcut &shortcut, std::string &error)
{
    IShellLinkA *link = nullptr;
    if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkA,
                                reinterpret_cast<void **>(&link)))) {
        error = "no shell link object";
        return false;
    }
    link->SetPath(shortcut.target.c_str());
    link->SetArguments(shortcut.arguments.c_str());
    link->SetDescription(shortcut.description.c_str());
    const size_t slash = shortcut.target.rfind('\\');
    if (slash != std::string::npos)
        link->SetWorkingDirectory(shortcut.target.substr(0, slash).c_str());
    IPersistFile *file = nullptr;
    bool ok = SUCCEEDED(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void **>(&file)));
    if (ok) {
        WCHAR wide[MAX_PATH];
        MultiByteToWideChar(CP_ACP, 0, shortcut.path.c_str(), -1, wide, MAX_PATH);
        ok = SUCCEEDED(file->Save(wide, TRUE));
        file->Release();
    }
    link->Release();
    if (!ok)
        error = "cannot save " + shortcut.path;
    return ok;
}

// With create set, missing keys along the path are made too. Without it a missing key is a
// failure, so that unseeding does not make a key just to delete a value in it. On success the
// caller closes the key.
bool OpenKey(const std::string &path, HKEY &key, bool create)
{
    HKEY root;
    std::string subkey;
    if (!SplitRegistryPath(path, root, subkey))
        return false;
    if (!create)
        return RegOpenKeyExA(root, subkey.c_str(), 0, KEY_ALL_ACCESS, &key) == ERROR_SUCCESS;
    return RegCreateKeyExA(root, subkey.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr) ==
           ERROR_SUCCESS;
}

} // namespace

bool MakeSparseFile(const PlanFile &file)
{
    const size_t slash = file.path.rfind('\\');
    ULARGE_INTEGER freeBytes;
    // Room for the data and more: a file system that fills the hole must
    // not fill the disk on the way.
    if (!GetDiskFreeSpaceExA(file.path.substr(0, slash + 1).c_str(), &freeBytes, nullptr, nullptr) ||
        freeBytes.QuadPart < (1ull << 30))
        return false;
    HANDLE h = CreateFileA(file.path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return false;
    DWORD returned = 0;
    // The mark must be set before the position jumps ahead, or the gap would be stored as real
    // zeros. The result is not looked at here; the size held on the disk is examined after
    // closing.
    DeviceIoControl(h, FSCTL_SET_SPARSE, nullptr, 0, nullptr, 0, &returned, nullptr);
    const size_t head = 65536, tail = 4096;
    bool ok = WriteAll(h, PlannedBytes(file, 0, head)) && SetPosition(h, file.size - tail) &&
              WriteAll(h, PlannedBytes(file, file.size - tail, tail)) && SetEndOfFile(h) &&
              SetFileTime(h, nullptr, nullptr, &file.written);
    CloseHandle(h);
    // The hole must stay a hole: what the disk holds is far below the size.
    // A system that reports only the size (Wine does) is taken at its word:
    // the room it has is checked above.
    DWORD high = 0;
    const DWORD low = GetCompressedFileSizeA(file.path.c_str(), &high);
    const ULONGLONG held = (static_cast<ULONGLONG>(high) << 32) | low;
    // For a file of 5 GiB, some 68 KiB held passes and 3 GiB held is refused, while exactly 5 GiB
    // is taken as the answer of a system that reports only the size.
    if (!ok || low == INVALID_FILE_SIZE || (held > file.size / 2 && held != file.size)) {
        DeleteFileA(file.path.c_str());
        return false;
    }
    return true;
}

// The plan is changed when a sparse file cannot be made, so that it lists what was really put on
// the computer. After a failure the items already made stay until the caller runs UnseedProfile.
SeedResult SeedProfile(ProfilePlan &plan)
{
    SeedResult result;
    const HRESULT com = CoInitialize(nullptr);
    // CoUninitialize must pair with each successful CoInitialize. That includes S_FALSE, the
    // answer on a thread that was initialised before.
    auto fail = [&](const std::string &what) {
        result.error = what;
        if (SUCCEEDED(com))
            CoUninitialize();
        return result;
    };
    for (const std::string &folder : plan.folders)
        if (!CreateDirectoryA(folder.c_str(), nullptr) && GetLastError() != ERROR_ALREADY_EXISTS)
            return fail("cannot make " + folder);
    for (const std::string &folder : plan.emptyFolders)
        if (!CreateDirectoryA(folder.c_str(), nullptr) && GetLastError() != ERROR_ALREADY_EXISTS)
            return fail("cannot make " + folder);
    for (auto it = plan.files.begin(); it != plan.files.end();) {
        if (it->sparse) {
            if (!MakeSparseFile(*it)) {
                result.bigFileLeftOut = true;
                it = plan.files.erase(it);
                continue;
            }
        } else if (!WriteFileOfPlan(*it, result.error)) {
            return fail(result.error);
        }
        ++it;
    }
    for (const PlanShortcut &shortcut : plan.shortcuts)
        if (!WriteShortcut(shortcut, result.error))
            return fail(result.error);
    for (const std::string &path : plan.keys) {
        HKEY key;
        if (!OpenKey(path, key, true))
            return fail("cannot make " + path);
        RegCloseKey(key);
    }
    for (const PlanValue &value : plan.values) {
        HKEY key;
        if (!OpenKey(value.key, key, true))
            return fail("cannot make " + value.key);
        // The size is the string's own length, so zeros inside the data are kept and a text value
        // must bring its closing zero along.
        const LONG rc = RegSetValueExA(key, value.name.c_str(), 0, value.type,
                                       reinterpret_cast<const BYTE *>(value.data.data()),
                                       static_cast<DWORD>(value.data.size()));
        RegCloseKey(key);
        if (rc != ERROR_SUCCESS)
            return fail("cannot write " + value.key + "|" + value.name);
    }
    result.ok = true;
    if (SUCCEEDED(com))
        CoUninitialize();
    return result;
}

void UnseedProfile(const ProfilePlan &plan)
{
    for (const PlanFile &file : plan.files) {
        MakeWritable(file.path);
        DeleteFileA(file.path.c_str());
    }
    for (const PlanShortcut &shortcut : plan.shortcuts)
        DeleteFileA(shortcut.path.c_str());
    for (const std::string &folder : plan.emptyFolders)
        RemoveDirectoryA(folder.c_str());
    // The plan lists parents before children, so the backward walk meets the children first. A
    // folder that still holds something else is not empty and stays.
    for (auto it = plan.folders.rbegin(); it != plan.folders.rend(); ++it)
        RemoveDirectoryA(it->c_str());
    for (const std::string &folder : plan.ownedFolders)
        DeleteFolderTree(folder);

    // Values below an owned key go with that key in the next loop; the others are deleted one by
    // one, leaving their key in place.
    for (const PlanValue &value : plan.values) {
        if (Under(value.key, plan.ownedKeys))
            continue;
        HKEY key;
        if (OpenKey(value.key, key, false)) {
            RegDeleteValueA(key, value.name.c_str());
            RegCloseKey(key);
        }
    }
    for (const std::string &path : plan.ownedKeys) {
        HKEY root;
        std::string subkey;
        if (SplitRegistryPath(path, root, subkey))
            SHDeleteKeyA(root, subkey.c_str());
    }
}

} // namespace systest
