/*
 * Builds one computer of a migration test inside a temporary folder and registry key, and supplies
 * the steps the channel tests run on it. The constructor sets up the project with this computer as
 * its first machine, and seeding then moves a generated profile into the folder and key before
 * creating it. On the old side the fill task comes next, made once a second machine is in the
 * project, and its selection is saved to a file. The new side loads that file to check what
 * arrived, against a capture taken before the unload.
 */
#include "tests/system/channels/ChannelMigration.h"

#include "engine/rules/RuleFiles.h"
#include "engine/rules/RulesRes.h"
#include "engine/snapshot/Machine.h"

#include "tests/system/ProfileSeeder.h"

namespace systest {

namespace {

bool StartsWith(const std::string &s, const std::string &prefix)
{
    // The comparison ignores case, and a string shorter than the prefix never matches.
    return s.size() >= prefix.size() && _strnicmp(s.c_str(), prefix.c_str(), prefix.size()) == 0;
}

// Read-only files are made writable again so that the folder can go.
void MakeWritable(const std::string &folder)
{
    WIN32_FIND_DATAA found;
    HANDLE h = FindFirstFileA((folder + "\\*").c_str(), &found);
    if (h == INVALID_HANDLE_VALUE)
        return;
    do {
        const std::string name = found.cFileName;
        // Without this skip the recursion would enter the same folder again through "." and climb
        // out of it through "..".
        if (name == "." || name == "..")
            continue;
        const std::string path = folder + "\\" + name;
        SetFileAttributesA(path.c_str(), found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY ? FILE_ATTRIBUTE_DIRECTORY
                                                                                          : FILE_ATTRIBUTE_NORMAL);
        if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
            MakeWritable(path);
    } while (FindNextFileA(h, &found));
    FindClose(h);
}

} // namespace

// The data folder and the logs are built from the temporary folder, which the class declares
// before them; the initializers rely on that order.
MigrationSide::MigrationSide(const char *friendly)
    : data(dir / "Data"), logs(dir / "Logs"),
      rules(livetest::BuiltinRules({IDS_RULESET_BASE, IDS_RULESET_INI, IDS_RULESET_ORBELIN}))
{
    tov::MakeDirs(data);
    HKEY h = nullptr;
    RegCreateKeyExA(HKEY_CURRENT_USER, key.SubPath().c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &h, nullptr);
    // The key only has to exist, so the handle is closed at once.
    RegCloseKey(h);
    // The branch groups of the shipped "Groups.ini".
    SetRulesFolder((tov::ProgramFolder() + "\\Rules").c_str());
    // The project's first computer is this one: the unload checks the van
    // was made for it, the fill that it comes from it.
    std::unique_ptr<CMachine> here = livetest::ComputerPlan(friendly)
                                         .Disk(1, data, "Drive C Root Directory", "<Root Directory>")
                                         .Registry(1, key.FullPath(), "User Settings")
                                         .Build();
    // The unique pointer gives up the machine here, and thisPc is kept as a plain pointer for the
    // fill task; this class never deletes it.
    thisPc = here.release();
    thisPc->m_bThisComputer = TRUE;
    project.AddMachine(thisPc);
    project.SetUndoRing(&logs.Ring());
    boxes.AnswerBy([](const std::string &text) {
        // The target lets the old computer connect; the undo is wanted.
        if (text.find("asks to connect") != std::string::npos || text.find("undo the most recent") != std::string::npos)
            return IDYES;
        return IDOK;
    });
}

MigrationSide::~MigrationSide()
{
    // The project is closed first. The members are destroyed after this body, so the files are
    // already writable when the temporary folder goes.
    project.CloseAll();
    SetRulesFolder(nullptr);
    MakeWritable(dir.Path());
}

std::string MigrationSide::Seed(ProfileOptions::Role role)
{
    ProfileOptions options;
    options.role = role;
    options.documents = 150;
    plan = MakeProfile(options);
    // Each cut keeps the backslash after the root: "C:\Docs\a.txt" becomes the data folder plus
    // "\Docs\a.txt", and the registry roots are 17 and 18 characters long. A path with another
    // root stays as it is.
    auto place = [this](std::string &path) {
        if (StartsWith(path, "C:\\"))
            path = data + path.substr(2);
        else if (StartsWith(path, "HKEY_CURRENT_USER\\"))
            path = key.FullPath() + "\\HKCU" + path.substr(17);
        else if (StartsWith(path, "HKEY_LOCAL_MACHINE\\"))
            path = key.FullPath() + "\\HKLM" + path.substr(18);
    };
    // The plan is rewritten in place, and before anything is created, since otherwise the items
    // would be made on the real drive and in the real hives.
    for (auto *list : {&plan.folders, &plan.emptyFolders, &plan.keys, &plan.ownedFolders, &plan.ownedKeys})
        for (std::string &path : *list)
            place(path);
    for (PlanFile &file : plan.files)
        place(file.path);
    for (PlanShortcut &shortcut : plan.shortcuts) {
        place(shortcut.path);
        place(shortcut.target);
    }
    for (PlanValue &value : plan.values)
        place(value.key);
    // The shell folders the plan takes as there are not here: their parents
    // are made first.
    auto parent = [](const std::string &path) { return path.substr(0, path.find_last_of('\\')); };
    // Only the parent is made here; the last part of each path is left to the seeding.
    for (auto *list : {&plan.folders, &plan.emptyFolders})
        for (const std::string &path : *list)
            tov::MakeDirs(parent(path));
    for (const PlanFile &file : plan.files)
        tov::MakeDirs(parent(file.path));
    for (const PlanShortcut &shortcut : plan.shortcuts)
        tov::MakeDirs(parent(shortcut.path));
    const SeedResult seeded = SeedProfile(plan);
    return seeded.ok ? std::string() : seeded.error;
}

CaptureScope MigrationSide::Scope() const
{
    CaptureScope scope;
    scope.disk.push_back({data});
    scope.registry.push_back(key.FullPath());
    return scope;
}

bool MigrationSide::SaveSelection(const std::string &file)
{
    CTask *task = project.GetFillTask();
    if (!task)
        return false;
    Selection selection = SelectionOfTask(*task);
    // The old states are captured before saving so that the file carries them. An empty selection
    // counts as a failure.
    selection.CaptureOld();
    return !selection.items.empty() && selection.Save(file);
}

std::vector<std::string> MigrationSide::CheckArrived(const std::string &selectionFile, const StateCapture &before)
{
    Selection selection;
    if (!Selection::Load(selectionFile, selection))
        return {"the old computer's selection cannot be read"};
    // The limit equals the number of documents the seeding asks for: 149 items give this one line,
    // 150 go on to the full check.
    if (selection.items.size() < 150)
        return {"the old computer selected " + std::to_string(selection.items.size()) + " items only"};
    return CheckSelection(selection, &before);
}

BOOL MigrationSide::CreateFillTask()
{
    // The count is tested first, so machine 1 is asked for only when it exists.
    return project.GetMachineCount() == 2 && project.CreateFillTask(thisPc, project.GetMachine(1), rules);
}

std::string MigrationSide::Shared(const std::string &folder, const std::string &name)
{
    return folder + "\\" + name;
}

} // namespace systest
