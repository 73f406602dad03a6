/*
 * Opens registry keys by full path and passes the work on to RegMakeTree, RegMakeValue and
 * RegDeleteChild. The special trees are built apart from that: the platform decides whether a SID
 * is fetched, the SID or else the user name picks the user's keys in HKEY_USERS, and the results
 * go into the map as a name and a path text.
 */
#include "servers/regtrellis/Regtrellis.h"

#include <string.h>

#include <string>

#include "servers/regtrellis/RegTree.h"
#include "servers/regtrellis/RegUserInfo.h"
#include "servers/regtrellis/ValueStream.h"

namespace {

const DWORD kInstallerV2 = 0x20000;
// Exclusive limit: AddEntry enters a path of 259 characters and silently leaves out one of 260.
const size_t kMaxSpecialPath = 260;

// HKEY_USERS subkeys that belong to the user: the one named exactly like the
// identifier (or the user name), and the identifier plus "_Classes".
// "listed" is FALSE when HKEY_USERS could not be read at all.
struct UserKeys {
    BOOL listed = FALSE;
    std::string user;
    std::string classes;
};

UserKeys FindUserKeys(const CDualString &sid)
{
    UserKeys found;
    CRegKeyPath users;
    // Only listed: a user without rights may read HKEY_USERS but not change it.
    if (!users.OpenUnder(HKEY_USERS, "", kRegReadAccess))
        return found;
    // Set before the name lookup, so a failing GetUserNameA still counts as a readable HKEY_USERS
    // and the .DEFAULT fallback off NT can apply.
    found.listed = TRUE;
    std::string classesName;
    std::string userName;
    if (!sid.IsEmpty()) {
        userName = sid.GetAnsi();
        classesName = userName + "_Classes";
    } else {
        char name[257] = "";
        DWORD size = sizeof name;
        if (!GetUserNameA(name, &size))
            return found;
        userName = name;
    }
    DWORD count = users.GetSubkeyCount();
    for (DWORD i = 0; i < count; ++i) {
        CDualString subkey;
        if (!users.EnumSubkey(i, &subkey, nullptr))
            continue;
        const char *name = subkey.GetAnsi();
        // Without an identifier classesName is empty, so classes stays empty too. Case is ignored
        // and the registry's own spelling is kept: a search for "ann" can yield "Ann".
        if (!classesName.empty() && lstrcmpiA(name, classesName.c_str()) == 0)
            found.classes = name;
        else if (lstrcmpiA(name, userName.c_str()) == 0 && found.user.empty())
            found.user = name;
    }
    return found;
}

void AddEntry(CBxSpecialTreeMap *map, const char *name, const std::string &path)
{
    if (path.size() >= kMaxSpecialPath)
        return;
    map->Add(CDualString(name), CDualString(path.c_str()));
}

void AddUserEntry(CBxSpecialTreeMap *map, const char *name, const std::string &subkey)
{
    map->Add(CDualString(name), CDualString(("HKEY_USERS\\" + subkey).c_str()));
}

} // namespace

HRESULT Regtrellis::MakeTree(BxMake how, const CDualString &path, DWORD mode, const BYTE *, REFIID iid, void **ppv)
{
    return RegMakeTree(how, CDualString(), path, mode, iid, ppv);
}

HRESULT Regtrellis::MakeLeaf(BxMake how, const CDualString &leaf, const CDualString &treePath, DWORD mode,
                             const BYTE *props, REFIID iid, void **ppv)
{
    // This key lives only for the call, so a created value opens a key of its own from it for
    // later writing.
    CRegKeyPath key;
    if (!key.Open(treePath, kRegAccess))
        return STG_E_PATHNOTFOUND;
    return RegMakeValue(how, key, leaf, mode, props, iid, ppv);
}

HRESULT Regtrellis::DeleteLeafAt(const CDualString &leaf, const CDualString &treePath)
{
    CRegKeyPath key;
    if (!key.Open(treePath, kRegAccess))
        return STG_E_PATHNOTFOUND;
    // FALSE names a value of the key; DeleteTreeAt passes TRUE for a subkey.
    return RegDeleteChild(key, FALSE, leaf);
}

HRESULT Regtrellis::DeleteTreeAt(const CDualString &path)
{
    // A root key has no parent to delete it from.
    std::string full = path.GetAnsi();
    // The last backslash parts parent and child: "HKEY_CURRENT_USER\Software\App" opens
    // "HKEY_CURRENT_USER\Software" and deletes "App" in it.
    size_t cut = full.rfind('\\');
    if (cut == std::string::npos)
        return STG_E_PATHNOTFOUND;
    CRegKeyPath parent;
    if (!parent.Open(full.substr(0, cut).c_str(), kRegAccess))
        return STG_E_PATHNOTFOUND;
    return RegDeleteChild(parent, TRUE, CDualString(full.substr(cut + 1).c_str()));
}

void Regtrellis::BuildSpecialTrees(CBxSpecialTreeMap *map)
{
    OSVERSIONINFOA version = {};
    version.dwOSVersionInfoSize = sizeof version;
    GetVersionExA(&version);
    BOOL nt = version.dwPlatformId == VER_PLATFORM_WIN32_NT;
    // Stays empty off NT, which makes FindUserKeys search by user name.
    CDualString sid;
    if (nt)
        sid = GetCurrentUserSid();

    // Another profile never stands in for the user's: .DEFAULT is the
    // user's own only on the 9x family, on a computer without user
    // profiles. Where the user's key cannot be found, "Current User" is
    // left out.
    UserKeys keys = FindUserKeys(sid);
    // "Default User" is added only beside a found user key. Off NT without one, .DEFAULT becomes
    // "Current User" and gets no second entry.
    if (!keys.user.empty()) {
        AddUserEntry(map, "Current User", keys.user);
        AddUserEntry(map, "Default User", ".DEFAULT");
    } else if (keys.listed && !nt) {
        AddUserEntry(map, "Current User", ".DEFAULT");
    }
    if (!keys.classes.empty())
        AddUserEntry(map, "User Classes", keys.classes);

    // Starts and ends with a backslash, so a root goes straight in front and a subkey straight
    // behind: on NT "Fonts" becomes "HKEY_LOCAL_MACHINE\Software\Microsoft\Windows
    // Nt\CurrentVersion\Fonts".
    const std::string versionPath =
        nt ? "\\Software\\Microsoft\\Windows Nt\\CurrentVersion\\" : "\\Software\\Microsoft\\Windows\\CurrentVersion\\";
    const std::string machine = "HKEY_LOCAL_MACHINE" + versionPath;
    AddEntry(map, "Fonts Settings", machine + "Fonts");
    AddEntry(map, "DebugObjectRPC", machine + "DebugObjectRPCEnabled");
    AddEntry(map, "ICM", machine + "ICM");
    AddEntry(map, "Time Zones", machine + "Time Zones");
    AddEntry(map, "WinLogon", machine + "WinLogon");
    AddEntry(map, "Extensions", "HKEY_CURRENT_USER" + versionPath + "Extensions");

    const std::string installer = "HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows\\CurrentVersion\\Installer";
    // The call's result is compared as a number, not taken as yes or no. The UserData paths
    // contain the SID, so without one the plain Installer paths are used whatever the version.
    if (!sid.IsEmpty() && IsInstallerVersion2() >= kInstallerV2) {
        const std::string base = installer + "\\UserData\\";
        const std::string user = base + sid.GetAnsi();
        AddEntry(map, "MSI Components", user + "\\Components");
        AddEntry(map, "MSI Patches", user + "\\Patches");
        AddEntry(map, "MSI Products V2", user + "\\Products");
        AddEntry(map, "MSI Common Data", base + "S-1-5-18");
    } else {
        AddEntry(map, "MSI Components", installer + "\\Components");
        AddEntry(map, "MSI Patches", installer + "\\Patches");
    }
}
