/*
 * Sets up an old and a new computer out of folders and registry keys of the test, then drives a
 * fill, an unload and an undo between them. The first fill builds both computers and the one fill
 * task that later fills reuse, while an unload or undo starts a new task whenever it is called.
 * Rule helpers change the shared rule set, which the fill task receives when it is built, so tests
 * call them before the first fill. The remaining helpers write, read and dump the state that tests
 * compare.
 */
#include "tests/engine/tasks/MigrationFixture.h"

#include "engine/rules/RuleFiles.h"
#include "engine/rules/RulesRes.h"

#include "tests/support/StateDump.h"

namespace livetest {

namespace {

std::string ParentOf(const std::string &path)
{
    return path.substr(0, path.find_last_of('\\'));
}

// A path without the prefix is taken as already relative to HKEY_CURRENT_USER. Failure is recorded
// without ending the test and gives null.
HKEY CreateUnderUser(const std::string &key)
{
    const std::string prefix = "HKEY_CURRENT_USER\\";
    const std::string sub = key.compare(0, prefix.size(), prefix) == 0 ? key.substr(prefix.size()) : key;
    HKEY h = nullptr;
    EXPECT_EQ(ERROR_SUCCESS,
              RegCreateKeyExA(HKEY_CURRENT_USER, sub.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &h, nullptr))
        << key;
    return h;
}

void SetValue(const std::string &key, const char *name, DWORD type, const std::string &data)
{
    HKEY h = CreateUnderUser(key);
    if (!h)
        return;
    EXPECT_EQ(ERROR_SUCCESS, RegSetValueExA(h, name, 0, type, reinterpret_cast<const BYTE *>(data.data()),
                                            static_cast<DWORD>(data.size())));
    RegCloseKey(h);
}

} // namespace

// The initializers build on each other in the header's declaration order: dir and key first, then
// the sub paths, then the full key paths made from them.
MigrationFixture::MigrationFixture()
    : oldC(dir / "old\\C"), oldD(dir / "old\\D"), newC(dir / "new\\C"), oldSub(key.SubPath() + "\\old"),
      newSub(key.SubPath() + "\\new"), oldKey("HKEY_CURRENT_USER\\" + oldSub), newKey("HKEY_CURRENT_USER\\" + newSub),
      van(dir / "van.qdv"), logs(dir / "Logs"), rules(BuiltinRules({IDS_RULESET_BASE, IDS_RULESET_INI, IDS_RULESET_ORBELIN}))
{
    for (const std::string &folder : {oldC, oldD, newC})
        tov::MakeDirs(folder);
    RegCloseKey(CreateUnderUser(oldKey));
    RegCloseKey(CreateUnderUser(newKey));
    // The branch groups of the shipped "Groups.ini".
    SetRulesFolder((tov::ProgramFolder() + "\\Rules").c_str());
}

MigrationFixture::~MigrationFixture()
{
    SetRulesFolder(nullptr);
    // The tasks borrow the project's computers.
    undo.reset();
    unload.reset();
    fill.reset();
}

// Drive D has no counterpart in NewPlan, whose only disk has id 1.
ComputerPlan MigrationFixture::OldPlan()
{
    return ComputerPlan("Old")
        .Disk(1, oldC, "Drive C Root Directory", "<Root Directory>")
        .Disk(2, oldD, "Drive D Root Directory", "<Root Directory>")
        .Registry(1, oldKey, "User Settings");
}

ComputerPlan MigrationFixture::NewPlan()
{
    return ComputerPlan("New").Disk(1, newC, "Drive C Root Directory", "<Root Directory>").Registry(1, newKey, "User Settings");
}

BOOL MigrationFixture::Fill(const std::string &path)
{
    if (!fill) {
        // The old computer goes in first because the project takes the first one added as this
        // computer.
        oldPc = project.Add(OldPlan().Build());
        newPc = project.Add(NewPlan().Build());
        fill.reset(new CFillVanTask);
        if (!fill->BuildTaskItemRoots(oldPc, newPc, rules))
            return FALSE;
    }
    return fill->FillToFile((path.empty() ? van : path).c_str());
}

BOOL MigrationFixture::Unload(const std::string &path)
{
    unload.reset(new CUnloadVanTask);
    return unload->UnloadFromFile((path.empty() ? van : path).c_str());
}

BOOL MigrationFixture::Undo()
{
    undo.reset(new CUnloadVanTask(TASK_TAG_UNDO));
    return undo->UndoMigration();
}

std::string MigrationFixture::NewState()
{
    return tov::DumpFolder(newC) + "--\n" + tov::DumpKey(HKEY_CURRENT_USER, newSub);
}

void MigrationFixture::CopyPresentFile(const char *name)
{
    CTypeRuleSet *disk = rules.GetRuleSet()->GetTypeRuleSet(TREETYPE_DISK);
    disk->GetBranchRuleSet("<Before All>")
        ->GetRules()
        .AddCustomRule((std::string("*\\") + name).c_str(), RULE_FLAGS_LEAVES, CRuleAction(CRuleAction::actionCopy),
                       "Copy it");
}

void MigrationFixture::CopySpecially(DWORD typeId, const char *name, int kind, DWORD flags)
{
    CRuleAction action;
    action.SetCopySpecial(kind);
    rules.GetRuleSet()
        ->GetTypeRuleSet(static_cast<int>(typeId))
        ->GetBranchRuleSet("<Before All>")
        ->GetRules()
        .AddCustomRule((std::string("*\\") + name).c_str(), flags, action, "Special");
}

// Without a fill task, an ordinary Fill first builds it and writes a compressed van to the same
// path; the second store then replaces that with plain bytes.
BOOL MigrationFixture::FillPlain(const std::string &path)
{
    if (!fill && !Fill(path))
        return FALSE;
    if (!fill->CheckCanFill())
        return FALSE;
    CFillVanArcHelper helper(fill.get());
    helper.m_bCompress = FALSE;
    return fill->AfterFill(helper.StoreToFile(path.c_str()));
}

// Equal lengths keep every later byte of the van at its offset. A failed assertion leaves only
// this function, not the calling test.
void MigrationFixture::Patch(const std::string &path, const std::string &from, const std::string &to)
{
    ASSERT_EQ(from.size(), to.size());
    std::string bytes;
    ASSERT_TRUE(tov::ReadFileBytes(path, &bytes));
    const size_t at = bytes.find(from);
    ASSERT_NE(std::string::npos, at) << "not in the van";
    // Searching from at + 1 also catches overlapping matches: "aa" counts as twice in "aaa".
    ASSERT_EQ(std::string::npos, bytes.find(from, at + 1)) << "twice in the van";
    bytes.replace(at, from.size(), to);
    ASSERT_TRUE(tov::WriteFileBytes(path, bytes));
}

// The same size and seed give the same bytes. Bytes 0 to 511 are text that ignores the seed and
// 512 to 1023 are noise, so contents of different seeds can differ only beyond 512 bytes.
std::string MigrationFixture::Mixed(size_t n, int seed)
{
    std::string bytes(n, '\0');
    unsigned state = static_cast<unsigned>(seed) * 2654435761u + 1;
    for (size_t i = 0; i < n; ++i) {
        state = state * 1103515245u + 12345u;
        // Runs of text and runs of noise: some of it compresses.
        bytes[i] = (i / 512) % 2 ? static_cast<char>(state >> 16) : static_cast<char>('a' + i % 23);
    }
    return bytes;
}

void MigrationFixture::Write(const std::string &path, const std::string &bytes)
{
    tov::MakeDirs(ParentOf(path));
    ASSERT_TRUE(tov::WriteFileBytes(path, bytes)) << path;
}

std::string MigrationFixture::Read(const std::string &path)
{
    std::string bytes;
    if (!tov::ReadFileBytes(path, &bytes))
        return "(missing)";
    return bytes;
}

void MigrationFixture::SetString(const std::string &key, const char *name, const std::string &value)
{
    // REG_SZ data counts its terminating null, so "x" is stored as two bytes.
    SetValue(key, name, REG_SZ, value + std::string(1, '\0'));
}

void MigrationFixture::SetBinary(const std::string &key, const char *name, const std::string &value)
{
    SetValue(key, name, REG_BINARY, value);
}

HKEY MigrationFixture::CreateKey(const std::string &sub)
{
    return CreateUnderUser(sub);
}

void MigrationFixture::SetDword(const std::string &key, const char *name, DWORD value)
{
    SetValue(key, name, REG_DWORD, std::string(reinterpret_cast<const char *>(&value), sizeof value));
}

} // namespace livetest
