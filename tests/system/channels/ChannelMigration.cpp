#include "tests/system/channels/ChannelMigration.h"

#include "engine/rules/RuleFiles.h"
#include "engine/rules/RulesRes.h"
#include "engine/snapshot/Machine.h"

#include "tests/support/StateDump.h"

#include <set>
#include <sstream>

namespace systest {

namespace {

std::string Mixed(size_t n, unsigned seed)
{
    std::string bytes(n, '\0');
    unsigned state = seed * 2654435761u + 1;
    for (size_t i = 0; i < n; ++i) {
        state = state * 1103515245u + 12345u;
        // Runs of text and runs of noise: some of it compresses.
        bytes[i] = (i / 700) % 2 ? static_cast<char>(state >> 16) : static_cast<char>('a' + i % 19);
    }
    return bytes;
}

bool WriteItem(const std::string &path, const std::string &bytes, DWORD attributes = 0)
{
    const size_t slash = path.find_last_of('\\');
    if (slash != std::string::npos && !tov::MakeDirs(path.substr(0, slash)))
        return false;
    if (!tov::WriteFileBytes(path, bytes))
        return false;
    return !attributes || SetFileAttributesA(path.c_str(), attributes);
}

bool SetValue(const std::string &key, const char *name, DWORD type, const std::string &data)
{
    HKEY h = nullptr;
    if (RegCreateKeyExA(HKEY_CURRENT_USER, key.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &h, nullptr) !=
        ERROR_SUCCESS)
        return false;
    const bool ok = RegSetValueExA(h, name, 0, type, reinterpret_cast<const BYTE *>(data.data()),
                                   static_cast<DWORD>(data.size())) == ERROR_SUCCESS;
    RegCloseKey(h);
    return ok;
}

std::string Text(const std::string &s)
{
    return s + std::string(1, '\0');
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

MigrationSide::MigrationSide(const char *friendly)
    : data(dir / "Data"), logs(dir / "Logs"),
      rules(livetest::BuiltinRules({IDS_RULESET_BASE, IDS_RULESET_INI, IDS_RULESET_ORBELIN}))
{
    tov::MakeDirs(data);
    HKEY h = nullptr;
    RegCreateKeyExA(HKEY_CURRENT_USER, key.SubPath().c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &h, nullptr);
    RegCloseKey(h);
    // The branch groups of the shipped "Groups.ini".
    SetRulesFolder((tov::ProgramFolder() + "\\Rules").c_str());
    // The project's first computer is this one: the unload checks the van
    // was made for it, the fill that it comes from it.
    std::unique_ptr<CMachine> here = livetest::ComputerPlan(friendly)
                                         .Disk(1, data, "Drive C Root Directory", "<Root Directory>")
                                         .Registry(1, key.FullPath(), "User Settings")
                                         .Build();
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
    project.CloseAll();
    SetRulesFolder(nullptr);
    MakeWritable(dir.Path());
}

bool MigrationSide::SeedOld()
{
    const std::string docs = data + "\\Documents";
    bool ok = WriteItem(docs + "\\Report 2026.txt", std::string(40, 'r') + "\r\nQuarterly figures\r\n");
    ok = ok && WriteItem(docs + "\\R\xE9sum\xE9 caf\xE9 \xC5ngstr\xF6m.txt", "Lebenslauf: \xE4\xF6\xFC\xDF");
    ok = ok && WriteItem(docs + "\\Projects\\Tovanel Migration Plan Document.text", Mixed(20000, 1));
    ok = ok && WriteItem(docs + "\\Projects\\Deep\\Er\\Still Deeper\\data.bin", Mixed(300000, 2));
    ok = ok && WriteItem(docs + "\\readonly.txt", "do not change", FILE_ATTRIBUTE_READONLY);
    ok = ok && WriteItem(docs + "\\hidden.dat", "not shown", FILE_ATTRIBUTE_HIDDEN);
    ok = ok && WriteItem(docs + "\\empty.txt", "");
    ok = ok && tov::MakeDirs(data + "\\Empty Folder");
    ok = ok && WriteItem(data + "\\Application\\settings.ini", "[Options]\r\nSize=3\r\nName=Old\r\n[Recent]\r\nFile1=a.txt\r\n");
    for (int i = 0; i < 60; ++i) {
        char name[64];
        snprintf(name, sizeof name, "\\Pictures\\Holiday %02d\\photo%03d.jpg", i / 10, i);
        ok = ok && WriteItem(data + name, Mixed(2000 + 397 * i, 10 + i));
    }
    const std::string settings = key.SubPath() + "\\Settings";
    ok = ok && SetValue(settings, "Name", REG_SZ, Text("value with blanks"));
    ok = ok && SetValue(settings, "Expand", REG_EXPAND_SZ, Text("%USERPROFILE%\\Notes"));
    ok = ok && SetValue(settings, "List", REG_MULTI_SZ, std::string("first\0second\0\0", 14));
    ok = ok && SetValue(settings, "Bin", REG_BINARY, std::string("\x01\x00\xFF\x7F", 4));
    const DWORD count = 7;
    ok = ok && SetValue(settings, "Count", REG_DWORD, std::string(reinterpret_cast<const char *>(&count), 4));
    ok = ok && SetValue(settings + "\\Empty Default", "", REG_SZ, Text(""));
    ok = ok && SetValue(settings + "\\Nested\\Deeper", "Leaf", REG_SZ, Text("deep"));
    return ok;
}

bool MigrationSide::SeedNew()
{
    bool ok = WriteItem(data + "\\Documents\\Mine.txt", "the new computer's own");
    ok = ok && tov::MakeDirs(data + "\\Pictures");
    ok = ok && SetValue(key.SubPath(), "Keep", REG_SZ, Text("mine"));
    return ok;
}

std::string MigrationSide::State() const
{
    return tov::DumpFolder(data) + "--\n" + tov::DumpKey(HKEY_CURRENT_USER, key.SubPath());
}

std::string MigrationSide::Expected(const std::string &newBefore, const std::string &oldState)
{
    std::set<std::string> lines;
    for (const std::string *text : {&newBefore, &oldState}) {
        std::istringstream in(*text);
        for (std::string line; std::getline(in, line);)
            lines.insert(line);
    }
    std::string all;
    for (const std::string &line : lines)
        all += line + "\n";
    return all;
}

BOOL MigrationSide::CreateFillTask()
{
    return project.GetMachineCount() == 2 && project.CreateFillTask(thisPc, project.GetMachine(1), rules);
}

std::string MigrationSide::Shared(const std::string &folder, const std::string &name)
{
    return folder + "\\" + name;
}

} // namespace systest
