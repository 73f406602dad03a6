/*
 * Fills a map of folder names and paths from the registry, the system calls and the environment.
 * Every candidate passes through CFolderList::Add, which drops text that is no drive path and
 * names or paths already present. The helpers therefore return an empty string on failure and
 * leave the refusal to Add. The order of the calls in BuildDiskSpecialFolders decides which source
 * wins, and later steps derive parent folders and menu folders from entries that earlier steps
 * added.
 */
#include "servers/disktrellis/DiskSpecialFolders.h"

#include <string>

#include "common/RegKeyPath.h"

namespace {

const REGSAM kAccess = KEY_QUERY_VALUE | KEY_SET_VALUE | KEY_CREATE_SUB_KEY | KEY_ENUMERATE_SUB_KEYS;
const size_t kMaxText = 260;
const char kVersionKey[] = "HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows\\CurrentVersion";

// Wraps the caller's map without owning it; the map must outlive the list.
class CFolderList {
public:
    explicit CFolderList(CBxSpecialTreeMap *map) : m_map(map) {}

    // Adds a drive path (X:\...) under a name unless the name or the path
    // is there already.
    void Add(const char *name, std::string path)
    {
        // The length test comes first so that the three characters can be indexed, and it also
        // turns away the empty string of a failed lookup. Network paths and text such as an
        // unexpanded %TEMP% fail the drive test.
        if (path.size() < 3 || !IsCharAlphaA(path[0]) || path[1] != ':' || path[2] != '\\')
            return;
        // "D:\Temp\" becomes "D:\Temp", so both spellings count as one path in HasPath. A root
        // such as "C:\" has length 3 and keeps its backslash.
        if (path.size() > 3 && path.back() == '\\')
            path.pop_back();
        CDualString n(name), p(path.c_str());
        if (m_map->HasName(n) || m_map->HasPath(p))
            return;
        m_map->Add(n, p);
    }

    std::string Get(const char *name) const
    {
        const CDualString *path = m_map->Find(CDualString(name));
        return path ? path->GetAnsi() : std::string();
    }

    // The folder above an entry, added under a name when no entry has it.
    void AddParent(const char *name, const char *of)
    {
        std::string path = Get(of);
        // "C:\Users\Me\Desktop" gives "C:\Users\Me". For "C:\Docs" the cut leaves "C:", which Add
        // refuses as too short. A missing entry reads as empty text, has no backslash and ends
        // here.
        size_t cut = path.rfind('\\');
        if (cut == std::string::npos || cut > kMaxText - 1)
            return;
        Add(name, path.substr(0, cut));
    }

    BOOL Has(const char *name) const { return m_map->HasName(CDualString(name)); }

private:
    CBxSpecialTreeMap *m_map;
};

// Expands into 260 characters; empty when it fails or needs more.
std::string Expand(const char *text)
{
    char out[kMaxText];
    DWORD n = ExpandEnvironmentStringsA(text, out, sizeof out);
    // The returned count includes the terminator, so 260 still fits and 261 means that the buffer
    // was too small.
    return n == 0 || n > sizeof out ? std::string() : std::string(out);
}

// A text value fit to name a folder: REG_SZ or REG_EXPAND_SZ shorter than
// 260 bytes, up to its first zero, expanded when it asks for it.
std::string FolderText(CRegKeyValue *value)
{
    if (!value || !value->IsValid() || (value->GetType() != REG_SZ && value->GetType() != REG_EXPAND_SZ) ||
        value->GetSize() >= kMaxText)
        return std::string();
    const BYTE *data = value->GetData();
    if (!data)
        return std::string();
    // Registry text need not end in a zero, so the string is built from the stored size. Without a
    // zero, find gives npos and substr keeps the whole text.
    std::string text(reinterpret_cast<const char *>(data), value->GetSize());
    text = text.substr(0, text.find('\0'));
    return value->GetType() == REG_EXPAND_SZ ? Expand(text.c_str()) : text;
}

std::string ValueText(const char *keyPath, const char *name)
{
    CRegKeyPath key;
    return key.Open(keyPath, kAccess) ? FolderText(key.FindValue(name)) : std::string();
}

void AddKeyValues(CFolderList *list, const char *keyPath)
{
    CRegKeyPath key;
    if (!key.Open(keyPath, kAccess))
        return;
    DWORD count = key.GetListedValueCount();
    for (DWORD i = 0; i < count; ++i) {
        CRegKeyValue *value = key.GetValue(i);
        std::string text = FolderText(value);
        // FolderText gives empty text for a null value, so this test also protects the GetName
        // call below.
        if (!text.empty())
            list->Add(value->GetName(), text);
    }
}

std::string SystemFolder(BOOL windows)
{
    char path[kMaxText];
    UINT n = windows ? GetWindowsDirectoryA(path, sizeof path) : GetSystemDirectoryA(path, sizeof path);
    // On success the count leaves out the terminator; when the buffer is too small it is the size
    // needed. So 259 is the longest path accepted, and 260 or more is a failure.
    return n == 0 || n >= sizeof path ? std::string() : std::string(path);
}

std::string Join(const std::string &base, const std::string &name)
{
    // An empty base stays empty, so that a failed system folder does not turn into "\Drivers".
    if (base.empty())
        return base;
    return base.back() == '\\' ? base + name : base + "\\" + name;
}

} // namespace

void BuildDiskSpecialFolders(CBxSpecialTreeMap *map)
{
    CFolderList list(map);
    list.Add("Program Files", ValueText(kVersionKey, "ProgramFilesDir"));
    list.Add("Common Files", ValueText(kVersionKey, "CommonFilesDir"));
    std::string system = SystemFolder(FALSE), windows = SystemFolder(TRUE);
    list.Add("System", system);
    list.Add("Windows", windows);
    // Zeroed first, so if GetVersionExA fails the platform is not NT and the other branch below is
    // taken.
    OSVERSIONINFOA version = {};
    version.dwOSVersionInfoSize = sizeof version;
    GetVersionExA(&version);
    if (version.dwPlatformId == VER_PLATFORM_WIN32_NT)
        list.Add("System Drivers", Join(system, "Drivers"));
    else
        list.Add("System Drivers", Join(windows, "System32\\Drivers"));

    static const char *const kShellKeys[] = {
        "HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\User Shell Folders",
        "HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders",
        "HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\User Shell Folders",
        "HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders",
    };
    // The user's keys come before the machine's, and "User Shell Folders" before "Shell Folders",
    // because the first entry for a name stays. These values also supply names such as "Desktop"
    // and "Programs" that the steps below look up, so the loop must run before them.
    for (const char *key : kShellKeys)
        AddKeyValues(&list, key);

    // The environment only fills gaps: "Program Files", for example, is added here only if the
    // registry gave no usable path for it.
    list.Add("Temp", Expand("%TEMP%"));
    list.Add("Program Files", Expand("%ProgramFiles%"));
    list.Add("Common Files", Expand("%CommonProgramFiles%"));
    list.Add("AppData", Expand("%APPDATA%"));

    list.Add("User Profile", Expand("%USERPROFILE%"));
    // Without the variable, the profile is taken as the folder above the desktop. The same pattern
    // follows for the other profile folders, and "Profiles" comes last because it may be derived
    // from either of them.
    if (!list.Has("User Profile"))
        list.AddParent("User Profile", "Desktop");
    list.Add("All Users Profile", Expand("%ALLUSERSPROFILE%"));
    if (!list.Has("All Users Profile"))
        list.AddParent("All Users Profile", "Common Desktop");
    if (!list.Has("All Users Profile"))
        list.AddParent("All Users Profile", "Common AppData");
    list.Add("Profiles",
             ValueText("HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows NT\\CurrentVersion\\ProfileList",
                       "ProfilesDirectory"));
    if (!list.Has("Profiles"))
        list.AddParent("Profiles", "User Profile");
    if (!list.Has("Profiles"))
        list.AddParent("Profiles", "All Users Profile");

    CRegKeyPath versionKey;
    if (!versionKey.Open(kVersionKey, kAccess))
        return;
    // The value holds only the last part of the path; it is joined below to the user's and the
    // common "Programs" folder, when those are in the map.
    std::string accessories = FolderText(versionKey.FindValue("SM_AccessoriesName"));
    if (accessories.empty())
        accessories = "Accessories";
    if (list.Has("Programs"))
        list.Add("Accessories", Join(list.Get("Programs"), accessories));
    if (list.Has("Common Programs"))
        list.Add("Common Accessories", Join(list.Get("Common Programs"), accessories));
}
