/*
 * Runs one whole migration between two computers and gathers what came of it. The old side starts
 * the new one, and the two then exchange files in a meeting folder: the new side gives a snapshot,
 * the old side adds it, saves its selection and fills a van, and the new side unloads, checks,
 * undoes, checks again and reports. Each side waits for a file merely to exist, so a file may
 * appear under its awaited name only when it is complete. The old side reads the report into a
 * ScenarioResult, which Describe turns into text.
 */
#include "tests/system/Scenario.h"

#include "tests/system/MigrationCheck.h"
#include "tests/system/ProfileSeeder.h"

#include "app/controlcenter/Project.h"
#include "app/controlcenter/ProjectPrompts.h"
#include "engine/snapshot/Machine.h"
#include "engine/snapshot/NVTree.h"
#include "engine/snapshot/TreeRoot.h"
#include "engine/tasks/ChangeList.h"
#include "engine/tasks/FillVanTask.h"
#include "engine/tasks/TaskItemRoot.h"
#include "orbelin/OrbelinRecords.h"

#include "tests/support/MessageBoxCapture.h"
#include "tests/support/PromptCapture.h"
#include "tests/support/StateDump.h"
#include "tests/support/TestSupport.h"
#include "tests/support/ScriptedPeer.h"
#include "tests/support/TolvaTestApp.h"

#include <objbase.h>
#include <tlhelp32.h>

#include <algorithm>
#include <cstdio>
#include <memory>

namespace systest {

namespace {

const char kSnapshot[] = "new.qds";
const char kVan[] = "van.qdv";
const char kVanReady[] = "van.ready";
const char kSelection[] = "selection.txt";
const char kReport[] = "new-report.txt";
// A computer made for the first time, a few thousand files seeded and a
// whole computer's snapshot take a while; a big profile longer still.
const DWORD kWaitMs = 30 * 60 * 1000;

// Seconds from an arbitrary start: only the difference of two calls means anything.
double Now()
{
    LARGE_INTEGER f, c;
    QueryPerformanceFrequency(&f);
    QueryPerformanceCounter(&c);
    return static_cast<double>(c.QuadPart) / static_cast<double>(f.QuadPart);
}

std::string At(const ScenarioOptions &options, const char *name)
{
    return options.meeting + "\\" + name;
}

// A file written whole under its name at once (the other computer polls).
bool Publish(const std::string &path, const std::vector<std::string> &lines)
{
    // The lines go to a neighbouring .tmp file first, and the rename then shows the finished file
    // in one step. A reader that polls for the name cannot catch it half written.
    const std::string temp = path + ".tmp";
    return WriteLines(temp, lines) && MoveFileExA(temp.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING);
}

// Tests only that the name exists, not that the content is finished. That is why the snapshot is
// renamed into place and the van is announced by a separate file.
bool WaitForFile(const std::string &path, DWORD ms)
{
    return tov::PumpUntil([&] { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }, ms);
}

// A missing file gives 0, the same as an empty one; VanBytes uses this to find the end of the
// volumes.
ULONGLONG FileBytes(const std::string &path)
{
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data))
        return 0;
    return (static_cast<ULONGLONG>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
}

// The van and its further volumes ("van_2.qdv", ...).
ULONGLONG VanBytes(const ScenarioOptions &options)
{
    ULONGLONG total = FileBytes(At(options, kVan));
    // Counts up from 2 and stops at the first volume that is missing or empty. With van.qdv,
    // van_2.qdv and van_3.qdv present, the question for van_4.qdv ends the loop.
    for (int n = 2; FileBytes(options.meeting + "\\van_" + std::to_string(n) + ".qdv"); ++n)
        total += FileBytes(options.meeting + "\\van_" + std::to_string(n) + ".qdv");
    return total;
}

// The program folder as the installer leaves it: the built one copied.
bool CopyTree(const std::string &from, const std::string &to)
{
    // The result is not looked at, because the folder may be there from an earlier run. If it
    // truly cannot be made, the copies into it fail and say so.
    CreateDirectoryA(to.c_str(), nullptr);
    WIN32_FIND_DATAA fd;
    HANDLE h = FindFirstFileA((from + "\\*").c_str(), &fd);
    if (h == INVALID_HANDLE_VALUE)
        return false;
    bool ok = true;
    do {
        const std::string name = fd.cFileName;
        if (name == "." || name == "..")
            continue;
        // The copy stands before "&& ok" so that it is still carried out after an earlier failure;
        // the other way round, one failed file would skip all the rest.
        if (fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
            ok = CopyTree(from + "\\" + name, to + "\\" + name) && ok;
        else
            ok = CopyFileA((from + "\\" + name).c_str(), (to + "\\" + name).c_str(), FALSE) && ok;
    } while (FindNextFileA(h, &fd));
    FindClose(h);
    return ok;
}

bool IsRunning(const char *exeName)
{
    HANDLE snap = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snap == INVALID_HANDLE_VALUE)
        return false;
    PROCESSENTRY32 entry = {};
    // Process32First fails unless the structure's size is filled in beforehand.
    entry.dwSize = sizeof entry;
    bool found = false;
    for (BOOL more = Process32First(snap, &entry); more && !found; more = Process32Next(snap, &entry))
        found = lstrcmpiA(entry.szExeFile, exeName) == 0;
    CloseHandle(snap);
    return found;
}

// What starts the start-up manager with Windows, "(none)" when nothing.
std::string StartupManagerRunValue()
{
    return tov::ReadValueText(HKEY_LOCAL_MACHINE, ORBELIN_WINDOWS_RUN_KEY, ORBELIN_AUTOSTART_VALUE);
}

// The start-up manager's records of one root that a migration disabled:
// "HKEY_CURRENT_USER Run\Name".
void DisabledRecords(HKEY root, const char *rootName, std::vector<std::string> &out)
{
    HKEY records;
    if (RegOpenKeyExA(root, ORBELIN_RECORDS_KEY, 0, KEY_READ, &records) != ERROR_SUCCESS)
        return;
    char source[256];
    for (DWORD i = 0; RegEnumKeyA(records, i, source, sizeof source) == ERROR_SUCCESS; ++i) {
        HKEY sourceKey;
        if (RegOpenKeyExA(records, source, 0, KEY_READ, &sourceKey) != ERROR_SUCCESS)
            continue;
        char entry[256];
        for (DWORD j = 0; RegEnumKeyA(sourceKey, j, entry, sizeof entry) == ERROR_SUCCESS; ++j) {
            // Both are set anew for every entry: the query overwrites the size, and flags left
            // from the entry before must not count for this one.
            DWORD flags = 0, size = sizeof flags;
            HKEY entryKey;
            if (RegOpenKeyExA(sourceKey, entry, 0, KEY_QUERY_VALUE, &entryKey) != ERROR_SUCCESS)
                continue;
            if (RegQueryValueExA(entryKey, ORBELIN_VALUE_FLAGS, nullptr, nullptr, reinterpret_cast<BYTE *>(&flags),
                                 &size) == ERROR_SUCCESS &&
                (flags & kOrbelinFlagDisabledByMigration))
                out.push_back(std::string(rootName) + " " + source + "\\" + entry);
            RegCloseKey(entryKey);
        }
        RegCloseKey(sourceKey);
    }
    RegCloseKey(records);
}

// The project's dialogs answered as a person running the scenario would.
class ScriptedPrompts : public CProjectPrompts {
public:
    // Installs itself for its own lifetime and puts the earlier prompts back afterwards, so such
    // objects must end in the reverse order of their making.
    ScriptedPrompts() { m_prev = SetProjectPrompts(this); }
    ~ScriptedPrompts() override { SetProjectPrompts(m_prev); }
    BOOL AddComputer(CTransferChoice &choice) override { return ByFile(choice); }
    BOOL FillVan(LPCSTR, CTransferChoice &choice) override { return ByFile(choice); }
    BOOL PrepareForMove(const std::vector<CMachine *> &machines, CPrepareChoice &choice) override
    {
        // The order follows the project's list: the computer the program runs on comes first and
        // the one added from the snapshot second. RunOldComputer counts on the same order when it
        // asks for machine 1.
        if (machines.size() != 2)
            return FALSE;
        choice.pOld = machines[0];
        choice.pNew = machines[1];
        choice.bModifications = FALSE;
        return TRUE;
    }
    BOOL PromptFileName(FileKind, BOOL, CString &path) override
    {
        path = file.c_str();
        return TRUE;
    }
    // The answer to every file question, for reading and writing alike. It must be set before each
    // project command that asks for a file.
    std::string file;

private:
    BOOL ByFile(CTransferChoice &choice)
    {
        choice.nMethod = CTransferChoice::methodFile;
        choice.strFileName = file.c_str();
        return TRUE;
    }
    CProjectPrompts *m_prev;
};

// One computer of the scenario: its profile seeded, Tovanel installed and
// set up, its dialogs answered and what it said kept.
class Computer {
public:
    // A failure is left in the public error text instead of being thrown, so the object is
    // complete and its destructor still clears away what was seeded. The caller must look at the
    // error before using Project(), since the program may not exist yet. The options are kept by
    // reference and must outlive the object.
    Computer(const ScenarioOptions &options, ProfileOptions::Role role) : m_options(options)
    {
        CoInitialize(nullptr);
        ProfileOptions profile;
        profile.role = role;
        profile.documents = options.documents;
        profile.documentBytes = options.documentBytes;
        profile.bigFile = options.bigFile;
        m_plan = MakeProfile(profile);
        // Clears what an earlier run with the same options may have left, so that the profile
        // starts from a known state.
        UnseedProfile(m_plan);
        const SeedResult seeded = SeedProfile(m_plan);
        if (!seeded.ok) {
            error = "seeding the profile: " + seeded.error;
            return;
        }
        bigFileLeftOut = seeded.bigFileLeftOut;
        // The program goes in after the profile is seeded, so its set-up already finds the planned
        // start-up entries.
        if (!CopyTree(tov::ProgramFolder(), options.programFolder)) {
            error = "installing Tovanel into " + options.programFolder;
            return;
        }
        m_app.reset(new tov::TolvaTestApp(options.programFolder));
        m_app->Start("Bexolt");
        // The set-up listens for the other computer: the two computers of
        // one machine each on a port of their own.
        m_app->m_dwBroadcastPort = tov::FreeUdpPort();
        if (!m_app->InitSubsystems() || !m_app->m_pProject || !m_app->m_pProject->GetThisMachine()) {
            error = "the program's set-up: " + boxes.LastText();
            return;
        }
        // The set-up starts the start-up manager, which records the
        // start-up entries: the snapshot comes after it.
        if (!tov::PumpUntil([] { return !IsRunning("Orbelin.exe"); }, 120000)) {
            error = "the start-up manager did not end";
            return;
        }
    }
    // The program ends before the profile is taken away, so that it no longer works on files and
    // keys that are being deleted. The dialogs and captures are members and are still in place
    // while it shuts down.
    ~Computer()
    {
        if (m_app)
            m_app->DeleteProject();
        m_app.reset();
        if (m_options.unseed)
            UnseedProfile(m_plan);
        CoUninitialize();
    }
    // Valid only after a construction that left the error text empty.
    CProject &Project() { return *m_app->m_pProject; }
    // Everything the program said.
    std::vector<std::string> Said() const
    {
        std::vector<std::string> said;
        for (const auto &box : boxes.Boxes())
            said.push_back("box: " + box.text);
        for (const std::string &prompt : prompts.prompts)
            said.push_back("prompt: " + prompt);
        return said;
    }

    std::string error;
    bool bigFileLeftOut = false;
    // These three exist before the constructor's body runs, so questions and messages during the
    // program's set-up are already answered and kept.
    ScriptedPrompts dialogs;
    tov::PromptCapture prompts;
    tov::MessageBoxCapture boxes{IDOK};

private:
    const ScenarioOptions &m_options;
    ProfilePlan m_plan;
    std::unique_ptr<tov::TolvaTestApp> m_app;
};

// A prefix covers itself and whatever follows it after a backslash or after the bar that stands
// before a value's name. The prefix C:\App thus covers C:\App\a.txt but not C:\Apple. Case is
// ignored.
bool IsExcluded(const CaptureScope &scope, const std::string &path)
{
    for (const std::string &prefix : scope.excluded)
        if (path.size() >= prefix.size() && lstrcmpiA(path.substr(0, prefix.size()).c_str(), prefix.c_str()) == 0 &&
            (path.size() == prefix.size() || path[prefix.size()] == '\\' || path[prefix.size()] == '|'))
            return true;
    return false;
}

// Counts the node itself and everything below it; a null node gives 0 and a leaf gives 1.
ULONGLONG CountNodes(CNNode *node)
{
    ULONGLONG n = 1;
    if (CNVTree *tree = node ? node->AsTree() : nullptr)
        for (size_t i = 0; i < tree->GetChildCount(); ++i)
            n += CountNodes(tree->GetChild(i));
    return node ? n : 0;
}

// The report's lines: a key, a tab and the escaped value.
void Put(std::vector<std::string> &lines, const std::string &key, const std::string &value)
{
    lines.push_back(key + "\t" + Escape(value));
}
// Six decimals in plain notation, which RunOldComputer reads back with std::stod.
void Put(std::vector<std::string> &lines, const std::string &key, double value)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.6f", value);
    Put(lines, key, text);
}

} // namespace

// Hands the options to the new side through the environment, so this must run before that side is
// started. The program folder and the unseed flag are not passed on. ImportedOptions reads the
// same four names, and a change here needs its match there.
void ExportOptions(const ScenarioOptions &options)
{
    SetEnvironmentVariableA("TOV_SCENARIO_MEETING", options.meeting.c_str());
    SetEnvironmentVariableA("TOV_SCENARIO_DOCUMENTS", std::to_string(options.documents).c_str());
    SetEnvironmentVariableA("TOV_SCENARIO_BYTES", std::to_string(options.documentBytes).c_str());
    SetEnvironmentVariableA("TOV_SCENARIO_BIG", options.bigFile ? "1" : "0");
}

ScenarioOptions ImportedOptions()
{
    auto env = [](const char *name) {
        char buf[1024] = "";
        const DWORD n = GetEnvironmentVariableA(name, buf, sizeof buf);
        // When the value fits, the call returns its length without the closing zero; when it does
        // not, the size needed, which is at least that of the buffer. Unset and oversized values
        // therefore both come back empty, and the numbers then keep their defaults.
        return n && n < sizeof buf ? std::string(buf) : std::string();
    };
    ScenarioOptions options;
    options.meeting = env("TOV_SCENARIO_MEETING");
    if (!env("TOV_SCENARIO_DOCUMENTS").empty())
        options.documents = std::stoi(env("TOV_SCENARIO_DOCUMENTS"));
    if (!env("TOV_SCENARIO_BYTES").empty())
        options.documentBytes = std::stoull(env("TOV_SCENARIO_BYTES"));
    options.bigFile = env("TOV_SCENARIO_BIG") == "1";
    return options;
}

// Every way out after the first check goes through finish, so the old side gets a report for
// failures too and need not wait for its time to run out. What was measured before a failure is
// still in it. The profile is cleared only afterwards, when pc is destroyed.
bool RunNewComputer(const ScenarioOptions &options)
{
    std::vector<std::string> report;
    auto finish = [&](const std::string &error) {
        if (!error.empty())
            Put(report, "error", error);
        Publish(At(options, kReport), report);
        return error.empty();
    };
    // Without a meeting folder there is no place to put a report.
    if (options.meeting.empty())
        return false;
    Computer pc(options, ProfileOptions::newComputer);
    if (!pc.error.empty())
        return finish(pc.error);
    CProject &project = pc.Project();

    // Take Snapshot, into a file.
    const std::string snapshot = At(options, kSnapshot);
    // The program writes under a .part name, which the old side does not look for. The rename then
    // announces the finished snapshot, and its failure shows that none was written.
    pc.dialogs.file = snapshot + ".part";
    double t = Now();
    project.OnFileTakeSnapshot();
    Put(report, "snapshot seconds", Now() - t);
    if (!MoveFileExA((snapshot + ".part").c_str(), snapshot.c_str(), MOVEFILE_REPLACE_EXISTING))
        return finish("no snapshot: " + pc.boxes.LastText());

    if (!WaitForFile(At(options, kVanReady), kWaitMs))
        return finish("no van came");
    // The program's own folder is left out of both captures, so that what the program writes there
    // does not count as a difference.
    const CaptureScope scope = [&] {
        CaptureScope s = ProfileCaptureScope();
        s.excluded.push_back(options.programFolder);
        return s;
    }();
    // Taken after the set-up and the snapshot but before the unload. It serves twice: to judge
    // what arrived, and as the state that the undo has to bring back.
    const StateCapture before = StateCapture::Take(scope);

    // Unload Van, from the file.
    pc.dialogs.file = At(options, kVan);
    t = Now();
    project.OnTasksUnloadVan();
    Put(report, "unload seconds", Now() - t);
    // The command itself gives no result here; the presence of its task tells whether it went
    // through. The undo below is judged in the same way.
    if (!project.GetUnloadTask())
        return finish("the unload failed: " + pc.boxes.LastText());
    Put(report, "startup after unload", StartupManagerRunValue());
    // The records are read between the unload and the undo, while the entries disabled by the
    // migration are still marked.
    std::vector<std::string> records;
    DisabledRecords(HKEY_CURRENT_USER, "HKEY_CURRENT_USER", records);
    DisabledRecords(HKEY_LOCAL_MACHINE, "HKEY_LOCAL_MACHINE", records);
    for (const std::string &r : records)
        Put(report, "startup record", r);

    Selection selection;
    if (!Selection::Load(At(options, kSelection), selection))
        return finish("no selection");
    // Must come before the undo, which takes the arrived items away again.
    for (const std::string &line : CheckSelection(selection, &before))
        Put(report, "not arrived", line);

    // Undo Migration, which asks first.
    pc.boxes.AnswerBy([](const std::string &text) {
        return text.find("undo the most recent migration") != std::string::npos ? IDYES : IDOK;
    });
    t = Now();
    project.OnTasksUndoMigration();
    Put(report, "undo seconds", Now() - t);
    if (!project.GetUndoTask())
        return finish("the undo failed: " + pc.boxes.LastText());
    Put(report, "startup after undo", StartupManagerRunValue());
    // Both captures use the same scope; with different ones, items seen by only one of them would
    // pass for differences.
    for (const std::string &line : StateCapture::Compare(before, StateCapture::Take(scope)))
        Put(report, "not undone", line);
    for (const std::string &said : pc.Said())
        Put(report, "said", said);
    return finish("");
}

// Plays the old computer's side from start to end. A problem is put in the result's error text,
// and the later stages run only while that text is empty; ok is set at the very end.
ScenarioResult RunOldComputer(const ScenarioOptions &options, const std::string &computer,
                              const std::vector<std::string> &newSideCommand)
{
    ScenarioResult result;
    // Files of an earlier run would satisfy the waits at once, so they must go before the new side
    // is started.
    for (const char *name : {kSnapshot, kVan, kVanReady, kSelection, kReport})
        DeleteFileA(At(options, name).c_str());
    ExportOptions(options);
    // The new side must not write this side's test report.
    char report[1024] = "";
    const bool hadReport = GetEnvironmentVariableA("GTEST_OUTPUT", report, sizeof report) > 0;
    SetEnvironmentVariableA("GTEST_OUTPUT", nullptr);
    const bool started = tov::StartOnComputer(computer, newSideCommand, options.meeting + "\\new.log");
    SetEnvironmentVariableA("GTEST_OUTPUT", hadReport ? report : nullptr);
    if (!started) {
        result.error = "the new computer did not start";
        return result;
    }
    // Reads the log anew at each call, so the result holds what the new side had written by that
    // moment.
    auto newLog = [&] {
        std::vector<std::string> lines;
        ReadLines(options.meeting + "\\new.log", lines);
        std::string text;
        for (const std::string &l : lines)
            text += l + "\n";
        return text;
    };

    // The new side is already running by now, so both computers are seeded and set up at the same
    // time.
    Computer pc(options, ProfileOptions::oldComputer);
    if (!pc.error.empty()) {
        result.error = pc.error;
        return result;
    }
    CProject &project = pc.Project();
    result.bigFileLeftOut = pc.bigFileLeftOut;

    // A new side that fails early sends a report and no snapshot. The report lets the run go on to
    // the next check, which names that case apart from plain silence.
    if (!WaitForFile(At(options, kSnapshot), kWaitMs) && !WaitForFile(At(options, kReport), 1)) {
        result.error = "no snapshot came";
        result.newLog = newLog();
        return result;
    }
    if (GetFileAttributesA(At(options, kSnapshot).c_str()) == INVALID_FILE_ATTRIBUTES) {
        result.error = "the new computer stopped before its snapshot";
    } else {
        // Add Computer, from the snapshot file.
        result.snapshotFileBytes = FileBytes(At(options, kSnapshot));
        pc.dialogs.file = At(options, kSnapshot);
        project.OnFileAddComputer();
        // Two are expected: this computer and the one just added.
        if (project.GetMachineCount() != 2)
            result.error = "the new computer was not added: " + pc.boxes.LastText();
    }
    if (result.error.empty()) {
        CMachine *newPc = project.GetMachine(1);
        // The root node of each tree only holds the others together, so one is taken off: a root
        // with five leaves counts six nodes and adds 5 items. A missing tree adds nothing.
        for (size_t i = 0; i < newPc->GetTreeRootCount(); ++i)
            if (CTreeRoot *root = newPc->GetTreeRoot(i))
                result.snapshot.items += root->GetRootTree() ? CountNodes(root->GetRootTree()) - 1 : 0;
        result.snapshot.bytes = result.snapshotFileBytes;

        // Prepare for Move under the project's (the default) rule set.
        project.OnTasksPrepareForMove();
        if (!project.GetFillVanTask())
            result.error = "no fill task: " + pc.boxes.LastText();
    }
    if (result.error.empty()) {
        CFillVanTask &fill = *project.GetFillVanTask();
        double t = Now();
        Selection selection = SelectionOfTask(fill);
        result.journalBuild.seconds = Now() - t;
        for (size_t r = 0; r < fill.GetItemRootCount(); ++r) {
            CTaskItemRoot *root = fill.GetItemRoot(r);
            for (size_t j = 0; j < root->GetJournalCount(); ++j) {
                CChangeList *journal = root->GetJournal(j);
                JournalTotals totals;
                journal->CountItems(totals);
                result.journals.push_back(std::string(journal->GetName()) + ": " +
                                          std::to_string(totals.leaves + totals.trees) + " items, " +
                                          std::to_string(totals.bytes) + " bytes");
                result.fill.bytes += totals.bytes;
                result.fill.items += totals.leaves + totals.trees;
            }
        }
        // Wine's own keys are the system's state, which the program itself
        // changes (the screen saver is kept off while it works): the
        // check leaves them out as the captures do.
        const CaptureScope scope = ProfileCaptureScope();
        // remove_if only moves the kept items to the front; the erase then cuts off the rest. This
        // comes before the counts and the saving, so neither the figures nor the new side's check
        // include the excluded items.
        selection.items.erase(std::remove_if(selection.items.begin(), selection.items.end(),
                                             [&](const SelectedItem &item) { return IsExcluded(scope, item.oldPath); }),
                              selection.items.end());
        selection.CaptureOld();
        static const std::pair<char, const char *> kKinds[] = {
            {kindFolder, "folder"}, {kindFile, "file"}, {kindKey, "key"}, {kindValue, "value"}, {kindIniKey, "INI key"}};
        for (const SelectedItem &item : selection.items) {
            // Gives lines such as "file C:\a.txt -> D:\a.txt (copied specially)"; the arrow is
            // left out when the path does not change. An item of a kind not in the table gets no
            // line but is still counted in the total.
            for (const auto &kind : kKinds)
                if (kind.first == item.kind)
                    result.moved.push_back(std::string(kind.second) + " " + item.oldPath +
                                           (item.newPath == item.oldPath ? "" : " -> " + item.newPath) +
                                           (item.special ? " (copied specially)" : ""));
            ++result.selected;
            // Each comparison adds 1 or 0.
            result.selectedFiles += item.kind == kindFile;
            result.selectedValues += item.kind == kindValue;
            result.selectedIniKeys += item.kind == kindIniKey;
            result.special += item.special != 0;
        }
        result.journalBuild.bytes = result.fill.bytes;
        result.journalBuild.items = result.fill.items;
        // The selection must be on the disk before the van is announced, because the new side
        // loads it without waiting for it.
        if (!selection.Save(At(options, kSelection)))
            result.error = "the selection was not saved";

        // Fill Van, into a file.
        pc.dialogs.file = At(options, kVan);
        t = Now();
        project.OnTasksFillVan();
        result.fill.seconds = Now() - t;
        // No bytes in the first volume or in any further one means that no van was written.
        result.vanBytes = VanBytes(options);
        if (!result.vanBytes)
            result.error = "no van: " + pc.boxes.LastText();
    }
    // The new computer goes on (or ends) once it sees the van ready.
    Publish(At(options, kVanReady), {result.error.empty() ? "ready" : "stop"});
    result.oldSaid = pc.Said();
    if (!result.error.empty()) {
        result.newLog = newLog();
        return result;
    }

    // The report is the new side's last file, sent when it has finished or given up, so the wait
    // spans the unload, both checks and the undo.
    if (!WaitForFile(At(options, kReport), kWaitMs)) {
        result.error = "the new computer sent no report";
        result.newLog = newLog();
        return result;
    }
    std::vector<std::string> lines;
    ReadLines(At(options, kReport), lines);
    for (const std::string &line : lines) {
        // Splits at the first tab; a line without one is all key and has an empty value. The keys
        // must match those that RunNewComputer writes, and an unknown key is passed over. Keys
        // that may come several times, such as "not arrived", add to a list.
        const size_t tab = line.find('\t');
        const std::string key = line.substr(0, tab);
        const std::string value = tab == std::string::npos ? "" : Unescape(line.substr(tab + 1));
        if (key == "error")
            result.error = "the new computer: " + value;
        else if (key == "snapshot seconds")
            result.snapshot.seconds = std::stod(value);
        else if (key == "unload seconds")
            result.unload.seconds = std::stod(value);
        else if (key == "undo seconds")
            result.undo.seconds = std::stod(value);
        else if (key == "startup after unload")
            result.startupAfterUnload = value;
        else if (key == "startup after undo")
            result.startupAfterUndo = value;
        else if (key == "startup record")
            result.startupRecords.push_back(value);
        else if (key == "not arrived")
            result.notArrived.push_back(value);
        else if (key == "not undone")
            result.notUndone.push_back(value);
        else if (key == "said")
            result.newSaid.push_back(value);
    }
    // The new side reports only times. Its amounts are those of the fill, since the unload and the
    // undo handle the same items.
    result.unload.bytes = result.undo.bytes = result.fill.bytes;
    result.unload.items = result.undo.items = result.fill.items;
    result.newLog = newLog();
    result.ok = result.error.empty();
    return result;
}

// Gives the result as lines of text, for a stopped run too: stages that were not reached then show
// whatever values the result started with. The flag adds the list of single items, which can run
// to thousands of lines.
std::vector<std::string> Describe(const ScenarioResult &r, bool bItems)
{
    std::vector<std::string> out;
    // Holds only lines of bounded length made of numbers. Paths and messages can be longer and are
    // joined as strings instead.
    char line[256];
    out.push_back(r.ok ? "The migration ran to its end." : "The migration stopped: " + r.error);
    if (r.bigFileLeftOut)
        out.push_back("The file above 4 GiB was left out: this computer cannot hold it sparse.");
    std::snprintf(line, sizeof line, "Snapshot of the new computer: %llu items, a file of %llu bytes, %.2f s",
                  r.snapshot.items, r.snapshotFileBytes, r.snapshot.seconds);
    out.push_back(line);
    out.push_back("Journals of the fill (default rule set):");
    for (const std::string &j : r.journals)
        out.push_back("  " + j);
    std::snprintf(line, sizeof line,
                  "Selected by the rules: %zu items (%zu files, %zu values, %zu INI keys), %zu copied specially",
                  r.selected, r.selectedFiles, r.selectedValues, r.selectedIniKeys, r.special);
    out.push_back(line);
    for (size_t i = 0; bItems && i < r.moved.size(); ++i)
        out.push_back("  " + r.moved[i]);
    std::snprintf(line, sizeof line, "Fill: %llu bytes of items into a van of %llu bytes, %.2f s (journals %.2f s)",
                  r.fill.bytes, r.vanBytes, r.fill.seconds, r.journalBuild.seconds);
    out.push_back(line);
    std::snprintf(line, sizeof line, "Unload: %.2f s; undo: %.2f s", r.unload.seconds, r.undo.seconds);
    out.push_back(line);
    out.push_back("Start-up manager's Run value after the unload: " + r.startupAfterUnload);
    out.push_back("... and after the undo: " + r.startupAfterUndo);
    out.push_back("Start-up entries disabled and recorded for the start-up manager:");
    for (const std::string &s : r.startupRecords)
        out.push_back("  " + s);
    std::snprintf(line, sizeof line, "Items that did not arrive as they should: %zu", r.notArrived.size());
    out.push_back(line);
    for (const std::string &s : r.notArrived)
        out.push_back("  " + s);
    std::snprintf(line, sizeof line, "Differences after the undo: %zu", r.notUndone.size());
    out.push_back(line);
    for (const std::string &s : r.notUndone)
        out.push_back("  " + s);
    out.push_back("The old computer said:");
    for (const std::string &s : r.oldSaid)
        out.push_back("  " + s);
    out.push_back("The new computer said:");
    for (const std::string &s : r.newSaid)
        out.push_back("  " + s);
    return out;
}

} // namespace systest
