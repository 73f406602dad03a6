// The user profile that the system test and the scenario tool put on a test
// computer: what a person who has used the old computer for a while leaves
// on it. Documents in nested folders (a few thousand files by default, long
// and 8.3 names, blanks, letters of code page 1252, read-only and hidden
// files, an empty folder, a file above 4 GiB as a sparse file where the
// computer allows), the desktop, favourites, application data, two programs
// under Program Files with INI files, an INI file in the Windows folder,
// shortcuts on the desktop, in the Start menu and in the Startup folder,
// registry settings under HKEY_CURRENT_USER and HKEY_LOCAL_MACHINE Software
// with values of every kind (an empty default value too), and start-up
// entries in both Run keys.
//
// The new computer gets a smaller profile of its own that shares some of
// the old one's names: documents of the same path with other bytes, one of
// the programs, some of its settings with other values, the Windows INI
// file with sections of both. A plan is only a description; ProfileSeeder
// puts it on the computer. The same options give the same plan.
#pragma once

#include "tests/system/StateCapture.h"

#include <windows.h>

#include <string>
#include <vector>

namespace systest {

struct PlanFile {
    std::string path;
    ULONGLONG size = 0;
    // The bytes: given, or made from the seed (text or binary).
    bool given = false;
    std::string content;
    unsigned contentSeed = 0;
    bool text = true;
    // Made sparse: only the first and the last bytes are written.
    bool sparse = false;
    DWORD attributes = 0;
    FILETIME written = {0, 0};
};

struct PlanShortcut {
    std::string path;
    std::string target;
    std::string arguments;
    std::string description;
};

struct PlanValue {
    std::string key; // "HKEY_CURRENT_USER\Software\..."
    std::string name;
    DWORD type = REG_SZ;
    std::string data; // the bytes as stored (strings with their zero)
};

struct ProfileOptions {
    enum Role { oldComputer, newComputer };
    Role role = oldComputer;
    // Documents of the old computer (the new one gets a tenth).
    int documents = 3000;
    // The documents' bytes altogether (0: the natural mix, about 35 MB for
    // 3000 documents).
    ULONGLONG documentBytes = 0;
    // The file of 4 GiB and more, sparse (left out when the computer cannot
    // hold it sparse).
    bool bigFile = false;
    unsigned seed = 1;
};

struct ProfilePlan {
    // Parents before children.
    std::vector<std::string> folders;
    std::vector<std::string> emptyFolders;
    std::vector<PlanFile> files;
    std::vector<PlanShortcut> shortcuts;
    // Keys made even without values.
    std::vector<std::string> keys;
    std::vector<PlanValue> values;
    // What seeding makes whole (removed with everything below them), the
    // rest being single items in places the computer has anyway.
    std::vector<std::string> ownedFolders;
    std::vector<std::string> ownedKeys;

    ULONGLONG DocumentBytes() const;
};

// The plan for this computer (its shell folders, its Program Files).
ProfilePlan MakeProfile(const ProfileOptions &options);

// Where a migration of the profile reads and writes on a computer: the
// user's folders, Program Files, the Windows folder's INI files, HKCU and
// HKLM Software; Wine's own keys and Tovanel's settings left out.
CaptureScope ProfileCaptureScope();

// The computer's shell folder (CSIDL_...), made when missing.
std::string ShellFolder(int csidl);

// The bytes of a planned file (its given content, or made from its seed;
// a sparse file gives its first part only).
std::string PlannedBytes(const PlanFile &file, ULONGLONG offset, size_t count);

} // namespace systest
