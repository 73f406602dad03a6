/*
 * Lets tests build and run tasks against the computer they run on. ThisComputer does the one-time
 * setup of COM, titles and the application object, and reads the identity that ComputerPlan then
 * gives to each computer it builds. Project installs itself as the task host and TaskLogs installs
 * a task environment; both put the previous one back when destroyed, so nested ones must go in the
 * reverse order of their creation. The remaining helpers prepare rules and shortcuts and turn
 * journals into text to compare.
 */
#include "tests/engine/tasks/LiveFixtures.h"

#include "engine/tasks/ChangeList.h"
#include "engine/tasks/TaskItemRoot.h"

#include "engine/journal/ChangeNodes.h"
#include "engine/snapshot/TreeBranch.h"
#include "engine/snapshot/TreeRoot.h"

#include "applib/BxApp.h"
#include "tests/engine/journal/JournalFixtures.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>
#include <shlobj.h>
#include <shlwapi.h>

#include <algorithm>
#include <sstream>

namespace livetest {

CDiskTreeType &Disk()
{
    static CDiskTreeType type;
    return type;
}

CRegTreeType &Reg()
{
    static CRegTreeType type;
    return type;
}

CIniTreeType &Ini()
{
    static CIniTreeType type;
    return type;
}

namespace {

// The application object of the test program: the computer's identity is
// read through its machine-wide profile.
CBxApp &App()
{
    static CBxApp app("TovanelTasks");
    return app;
}

// The identity the test computer was given when it was made.
std::string InstalledIdentity()
{
    char id[64] = "";
    DWORD size = sizeof id;
    SHGetValueA(HKEY_LOCAL_MACHINE, "Software\\Bexolt\\Tovanel\\Computer", "ID", nullptr, id, &size);
    return id;
}

} // namespace

const CMachine &ThisComputer()
{
    // The setup runs once per process, at the first call, and the computer is never deleted, so
    // references to it stay valid.
    static CMachine *machine = [] {
        CoInitialize(nullptr);
        Disk().LoadTitles();
        Reg().LoadTitles();
        Ini().LoadTitles();
        CBxApp &app = App();
        AfxWinInit(GetModuleHandleA(nullptr), nullptr, const_cast<LPSTR>(""), SW_HIDE);
        const std::string maker = tov::UniqueName("TovTasks");
        app.SetRegistryKey(maker.c_str());
        const std::string key = "software\\" + maker + "\\" + app.m_pszProfileName + "\\Computer";
        const std::string id = InstalledIdentity();
        // The sizes count the closing zero: size() + 1 for the id, 5 for the four letters of Here.
        SHSetValueA(HKEY_LOCAL_MACHINE, key.c_str(), "ID", REG_SZ, id.c_str(), static_cast<DWORD>(id.size() + 1));
        SHSetValueA(HKEY_LOCAL_MACHINE, key.c_str(), "Friendly Name", REG_SZ, "Here", 5);
        CMachine *here = new CMachine;
        EXPECT_TRUE(here->LoadIdentity()) << "the test computer has no identity";
        // The copied key can go only after LoadIdentity has read it. Deleting at the maker's level
        // takes the whole temporary tree away.
        SHDeleteKeyA(HKEY_LOCAL_MACHINE, ("software\\" + maker).c_str());
        return here;
    }();
    return *machine;
}

// ---- computers

ComputerPlan::ComputerPlan(const char *friendly) : m_friendly(friendly) {}

ComputerPlan &ComputerPlan::Disk(DWORD id, const std::string &base, const char *title, const char *kind)
{
    m_disk.push_back({id, base, title, kind});
    return *this;
}

ComputerPlan &ComputerPlan::Registry(DWORD id, const std::string &base, const char *title)
{
    m_registry.push_back({id, base, title, ""});
    return *this;
}

// Each call makes a new computer with this computer's identity and user name but the plan's own
// friendly name. A type without branches gets no root at all.
std::unique_ptr<CMachine> ComputerPlan::Build() const
{
    const CMachine &here = ThisComputer();
    std::unique_ptr<CMachine> machine(new CMachine);
    machine->m_identity = here.m_identity;
    machine->m_strComputerName = here.m_strComputerName;
    machine->m_strUserName = here.m_strUserName;
    machine->SetName(m_friendly.c_str());
    auto build = [&](CTreeType &type, const char *name, const std::vector<Branch> &branches) {
        if (branches.empty())
            return;
        CTreeRoot *root = type.NewTreeRoot(machine.get(), name);
        EXPECT_TRUE(root) << name;
        if (!root)
            return;
        root->ReserveTopBranches(static_cast<UINT>(branches.size()));
        for (const Branch &b : branches) {
            CTreeBranch *branch = type.NewBranch(root, b.id, b.base.c_str(), TRUE, b.title.c_str());
            branch->SetKind(b.kind.c_str());
            root->AddTopBranch(branch);
        }
    };
    // Inside this class Disk means the member function, so the type object has to be named with
    // its namespace. Reg has no such clash.
    build(livetest::Disk(), "Disk", m_disk);
    build(Reg(), "Registry", m_registry);
    return machine;
}

// ---- the project

Project::Project()
{
    ThisComputer();
    m_prev = SetTaskHost(this);
}

Project::~Project()
{
    SetTaskHost(m_prev);
}

CTask *Project::CreateTaskForTag(DWORD dwTag, CString &)
{
    // Tasks are made with new, as RemoveTask deletes them. Unload and undo share one class and are
    // told apart by the tag; an unknown tag gives null.
    switch (dwTag) {
    case TASK_TAG_FILL:
        return new CFillVanTask;
    case TASK_TAG_UNLOAD:
    case TASK_TAG_UNDO:
        return new CUnloadVanTask(dwTag);
    default:
        return nullptr;
    }
}

CMachine *Project::FindSameMachine(const CMachine *pMachine, const CMachine *pExcluded)
{
    // Gives the first match in the order of adding. pExcluded lets a caller look for the equal of
    // a listed computer without getting that computer back.
    for (auto &m : machines)
        if (m.get() != pExcluded && m->IsSameSnapshot(pMachine))
            return m.get();
    return nullptr;
}

void Project::AddMachine(CMachine *pMachine)
{
    // Takes ownership of the raw pointer and, unlike Add, leaves thisMachine as it is.
    machines.emplace_back(pMachine);
}

void Project::RemoveTask(CTask *pTask)
{
    delete pTask;
}

// The first computer added becomes thisMachine. The returned pointer stays valid while the project
// keeps the computer, even when the vector grows, because only the unique_ptrs move.
CMachine *Project::Add(std::unique_ptr<CMachine> machine)
{
    CMachine *m = machine.get();
    machines.push_back(std::move(machine));
    if (!thisMachine)
        thisMachine = m;
    return m;
}

// ---- logs

TaskLogs::TaskLogs(const std::string &folder, const std::string &startupManager) : m_folder(folder)
{
    tov::MakeDirs(folder);
    m_ring.SetFolder(folder.c_str());
    m_ring.SetPrefix("Undo");
    m_ring.SetExtension(".qdv");
    m_ring.Scan();
    CTaskEnvironment env;
    env.strLogsFolder = folder.c_str();
    env.strJournalExtension = ".qdj";
    // The environment points into this object, so it may be used only while this TaskLogs lives;
    // the destructor puts the old environment back.
    env.pUndoRing = &m_ring;
    env.strStartupManagerExe = startupManager.c_str();
    m_prev = SetTaskEnvironment(env);
}

TaskLogs::~TaskLogs()
{
    SetTaskEnvironment(m_prev);
}

std::vector<std::string> TaskLogs::UndoVans() const
{
    std::vector<std::string> names;
    // A name counts only when a digit follows Undo: Undo3.qdv is taken, Undo.qdv is not. The sort
    // below is by text, so Undo10.qdv comes before Undo2.qdv.
    for (const std::string &name : tov::ListFolder(m_folder))
        if (name.compare(0, 4, "Undo") == 0 && name.size() > 4 && name[4] >= '0' && name[4] <= '9')
            names.push_back(name);
    std::sort(names.begin(), names.end());
    return names;
}

// ---- rules

CRuleSetRef BuiltinRules(std::initializer_list<UINT> ids)
{
    CGlobalRuleSet *rules = new CGlobalRuleSet;
    for (UINT id : ids) {
        Disk().AddDefaultRules(rules, id);
        Reg().AddDefaultRules(rules, id);
        Ini().AddDefaultRules(rules, id);
    }
    CRuleSetRef ref;
    ref.SetRuleSet(rules);
    return ref;
}

// A shell link at the path to the target.
void MakeShortcut(const std::string &path, const std::string &target)
{
    IShellLinkA *link = nullptr;
    // COM must have been started on this thread, which ThisComputer does at its first call.
    ASSERT_EQ(S_OK, CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkA,
                                     reinterpret_cast<void **>(&link)));
    link->SetPath(target.c_str());
    // Cuts at the last backslash: C:\App\a.exe gives C:\App.
    link->SetWorkingDirectory(target.substr(0, target.find_last_of('\\')).c_str());
    IPersistFile *file = nullptr;
    ASSERT_EQ(S_OK, link->QueryInterface(IID_IPersistFile, reinterpret_cast<void **>(&file)));
    WCHAR wide[MAX_PATH];
    MultiByteToWideChar(CP_ACP, 0, path.c_str(), -1, wide, MAX_PATH);
    EXPECT_EQ(S_OK, file->Save(wide, TRUE));
    file->Release();
    link->Release();
}

std::string ShortcutTarget(const std::string &path)
{
    IShellLinkA *link = nullptr;
    if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkA,
                                reinterpret_cast<void **>(&link))))
        return "(no link)";
    IPersistFile *file = nullptr;
    char target[MAX_PATH] = "(unreadable)";
    WCHAR wide[MAX_PATH];
    MultiByteToWideChar(CP_ACP, 0, path.c_str(), -1, wide, MAX_PATH);
    // target keeps its starting text when a step before GetPath fails, so a test sees (unreadable)
    // and not a path. The raw path is asked for, so environment variables in it stay unexpanded.
    if (SUCCEEDED(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void **>(&file))) &&
        SUCCEEDED(file->Load(wide, STGM_READ)))
        link->GetPath(target, sizeof target, nullptr, SLGP_RAWPATH);
    // file can be set although Load failed, so its release depends on the pointer and not on
    // success.
    if (file)
        file->Release();
    link->Release();
    return target;
}

std::string Journals(CTask &task)
{
    std::ostringstream out;
    for (size_t r = 0; r < task.GetItemRootCount(); ++r) {
        CTaskItemRoot *root = task.GetItemRoot(r);
        for (size_t j = 0; j < root->GetJournalCount(); ++j) {
            CChangeList *journal = root->GetJournal(j);
            // A journal without changes still gets its line, which then ends at the colon.
            out << journal->GetSourceBranch()->GetName() << " -> " << journal->GetTargetBranch()->GetBasePath() << ":";
            for (CNNode *node : journal->GetChanges())
                out << " " << jtest::Describe(node);
            out << "\n";
        }
    }
    return out.str();
}

} // namespace livetest
