// Damaged input from another computer: small valid files of every kind the
// program reads (a plain archive, the computer snapshot .qds, the rule-set
// .qdr, a rule set held inside a record, the journal list .qdj, journal
// entries of a van, whole moving vans and their undo vans), loaded again in many mutated
// copies: every cut, single bytes changed at every offset, counts inflated
// and seeded random changes. Each load must end (in bounded time and
// memory) with success and no box, or failure and exactly one message (at
// most one "next disk" prompt before it, answered Cancel).
#include <gtest/gtest.h>

#include "engine/archive/ArcArchive.h"
#include "engine/archive/ArcHelper.h"
#include "engine/journal/ChangeExecContext.h"
#include "engine/journal/ChangeNodes.h"
#include "engine/archive/CompressFile.h"
#include "engine/rules/GlobalRuleSet.h"
#include "engine/rules/RuleList.h"
#include "engine/rules/RuleSet.h"
#include "engine/rules/RuleSetArcHelper.h"
#include "engine/rules/RuleSetRef.h"
#include "engine/rules/TypeRuleSet.h"
#include "engine/snapshot/DiskTreeType.h"
#include "engine/snapshot/Machine.h"
#include "engine/snapshot/RegTreeType.h"
#include "engine/snapshot/SnapshotNodes.h"
#include "engine/snapshot/TreeBranch.h"
#include "engine/snapshot/TreeRoot.h"
#include "engine/tasks/LstArcHelper.h"
#include "engine/tasks/services/ProgressScope.h"

#include "engine/archive/NotFile.h"
#include "engine/archive/ValidateFile.h"

#include "tests/engine/journal/JournalFixtures.h"
#include "tests/engine/tasks/MigrationFixture.h"
#include "tests/engine/tasks/TaskFixtures.h"
#include "tests/support/FakeTreeServer.h"
#include "tests/support/MessageBoxCapture.h"
#include "tests/support/StateDump.h"
#include "tests/support/TestSupport.h"
#include "tests/robustness/RobustnessHarness.h"
#include "tests/robustness/SampleComputer.h"

#include <windows.h>
#include <shlwapi.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

using namespace robustness;

CMemFile *MemFileOf(const std::string &bytes)
{
    CMemFile *file = new CMemFile;
    if (!bytes.empty())
        file->Write(bytes.data(), static_cast<UINT>(bytes.size()));
    file->SeekToBegin();
    return file;
}

std::string BytesOf(CMemFile &file)
{
    std::string bytes(file.GetLength(), '\0');
    file.SeekToBegin();
    if (!bytes.empty())
        file.Read(&bytes[0], static_cast<UINT>(bytes.size()));
    return bytes;
}

// The cable: a two-way channel. The sender's side takes every block (each
// read past the script answers "accepted"); the receiver's side reads the
// script and its replies are dropped.
class CCableChannel : public CNotFile {
public:
    CCableChannel(const std::string &in, std::string *pOut) : m_in(in), m_pOut(pOut) {}
    ~CCableChannel() override
    {
        if (m_pOut)
            *m_pOut = m_out;
    }
    UINT Read(void *lpBuf, UINT nCount) override
    {
        if (m_pos >= m_in.size()) {
            if (!m_pOut || nCount == 0)
                return 0;
            *static_cast<BYTE *>(lpBuf) = CValidateFile::ReplyAccepted;
            return 1;
        }
        const UINT n = static_cast<UINT>(std::min<size_t>(nCount, m_in.size() - m_pos));
        memcpy(lpBuf, m_in.data() + m_pos, n);
        m_pos += n;
        return n;
    }
    void Write(const void *lpBuf, UINT nCount) override { m_out.append(static_cast<const char *>(lpBuf), nCount); }
    void Abort() override {}
    void Close() override {}

private:
    std::string m_in;
    size_t m_pos = 0;
    std::string m_out;
    std::string *m_pOut;
};

// zlib streams as the archive layer writes and reads them.
std::string Deflate(const std::string &bytes)
{
    CMemFile *inner = new CMemFile;
    CCompressFile z(inner, CCompressFile::modeDeflate, 4096);
    z.Write(bytes.data(), static_cast<UINT>(bytes.size()));
    z.Flush();
    return BytesOf(*inner);
}

std::string Inflate(const std::string &bytes)
{
    CCompressFile z(MemFileOf(bytes), CCompressFile::modeInflate, 4096);
    std::string out;
    char buf[4096];
    while (UINT n = z.Read(buf, sizeof buf))
        out.append(buf, n);
    return out;
}

// The same file with its content stored plainly (compressed flag 0), so
// that changes reach the readers instead of stopping in inflate.
std::string Uncompressed(const std::string &file)
{
    EXPECT_GT(file.size(), 9u);
    EXPECT_EQ(1, file[8]);
    return file.substr(0, 8) + std::string(1, '\0') + Inflate(file.substr(9));
}

// Runs a load that raises the framework's exceptions; false when it raised one.
bool Completes(const std::function<void()> &load)
{
    try {
        load();
        return true;
    } catch (CException *e) {
        e->Delete();
        return false;
    }
}

// ---- a plain archive: counts, strings, string arrays, 64-bit counts

class CSampleArcHelper : public CArcHelper {
public:
    CSampleArcHelper() : CArcHelper(g_arcTypeVan) {}
    BOOL Body(CArcArchive &ar) override
    {
        if (ar.IsStoring()) {
            WriteVarCount(ar, 3);
            for (int i = 0; i < 3; ++i)
                WriteArcString(ar, CString("entry ") + CString(char('a' + i)));
            CStringArray names;
            names.Add("one");
            names.Add(CString('x', 300));
            names.Add("");
            WriteArcStringArray(ar, names);
            WriteVarCount(ar, 70000);
            WriteVarCount64(ar, 0x123456789ull);
            WriteArcString(ar, CString('t', 700));
            return TRUE;
        }
        const DWORD n = ReadVarCount(ar);
        for (DWORD i = 0; i < n; ++i) {
            CString s;
            ReadArcString(ar, s);
        }
        CStringArray names;
        ReadArcStringArray(ar, names);
        ReadVarCount(ar);
        ReadVarCount64(ar);
        CString tail;
        ReadArcString(ar, tail);
        return TRUE;
    }
};

class Robustness : public ::testing::Test {
protected:
    bool LoadFile(const std::string &bytes, const std::function<bool(LPCSTR)> &load)
    {
        EXPECT_TRUE(tov::WriteFileBytes(path, bytes));
        return load(path.c_str());
    }

    // The file stored at path, mutated as it is (compressed) and with its
    // content plain, loaded from a file, and plain from the network.
    void RunFileForms(const std::string &kind, uint32_t seed, const std::function<bool(LPCSTR)> &fromFile,
                      const std::function<bool(CFile *)> &fromNetwork)
    {
        std::string compressed;
        ASSERT_TRUE(tov::ReadFileBytes(path, &compressed));
        const std::string plain = Uncompressed(compressed);
        auto file = [&](const std::string &b) { return LoadFile(b, fromFile); };
        RunAll((kind + ", compressed file").c_str(), compressed, Mutants(compressed, seed), file);
        RunAll((kind + ", plain file").c_str(), plain, Mutants(plain, seed + 1), file);
        RunAll((kind + ", plain from the network").c_str(), plain, Mutants(plain, seed + 2),
               [&](const std::string &b) { return fromNetwork(MemFileOf(b)); });
    }

    tov::TempDir out;
    std::string path = out / "file.dat";
};

TEST_F(Robustness, Archive)
{
    ASSERT_TRUE(CSampleArcHelper().StoreToFile(path.c_str()));
    RunFileForms("archive", 1, [](LPCSTR p) { return CSampleArcHelper().LoadFromFile(p) != 0; },
                 [](CFile *f) { return CSampleArcHelper().LoadFromNetwork(f) != 0; });

    // Validated blocks of the cable.
    std::string blocks;
    ASSERT_TRUE(CSampleArcHelper().StoreToCable(new CCableChannel("", &blocks)));
    ASSERT_GT(blocks.size(), 20u);
    RunAll("archive, cable blocks", blocks, Mutants(blocks, 4),
           [](const std::string &b) { return CSampleArcHelper().LoadFromCable(new CCableChannel(b, nullptr)) != 0; });
}

// ---- the computer snapshot

class SnapshotFile : public Robustness {
protected:
    void LoadBranchesAndKeys(DWORD n, bool loads);

    static bool Load(const std::function<BOOL(CMachine &)> &load)
    {
        CMachine *m = new CMachine;
        const bool ok = load(*m) != 0;
        delete m; // a half-read computer too
        return ok;
    }

    SampleComputer sample;
};

TEST_F(SnapshotFile, Mutated)
{
    {
        CMachine m;
        sample.Build(m);
        ASSERT_TRUE(m.StoreToFile(path.c_str()));
    }
    RunFileForms("snapshot", 11, [](LPCSTR p) { return Load([p](CMachine &m) { return m.LoadFromFile(p); }); },
                 [](CFile *f) { return Load([f](CMachine &m) { return m.LoadFromNetwork(f); }); });
    // Loading never reaches a server; what storing took is all given back.
    EXPECT_EQ(0, sample.diskServer.liveObjects);
    EXPECT_EQ(0, sample.regServer.liveObjects);
}

// Node trees read through a channel of unknown length (a zlib stream):
// nothing tells the reader how much can follow, so the announced counts and
// the nesting must be bounded by themselves.
TEST_F(SnapshotFile, NodeTreesOfUnknownLength)
{
    // A node: flags (subtree, loaded), its record; a folder: counts, children.
    // A plain node's record is its name; a registry key's adds a branch id.
    auto chain = [](size_t depth, const std::string &counts, bool key) {
        const std::string record = key ? std::string("\x00\x00", 2) : std::string(1, '\0');
        std::string b = record;
        for (size_t i = 0; i < depth; ++i)
            b += counts + "\x03" + record;
        return b + std::string("\x00\x00", 2);
    };
    const std::string oneTree("\x01\x00", 2);
    const std::string manyTrees("\xFF\x00\x00\x40\x00\x00", 6); // 4,194,304 folders announced
    const std::string manyLeaves("\x00\xFF\x00\x00\x40\x00", 6);
    struct {
        const char *what;
        size_t depth;
        std::string counts;
        bool ok;
    } cases[] = {
        {"a folder 1000 deep", 1000, oneTree, true},
        {"a folder 200,000 deep", 200000, oneTree, false},
        {"every level announcing the most folders", 400, manyTrees, false},
        {"every level announcing the most files", 400, manyLeaves, false},
    };
    const SIZE_T before = Committed();
    for (auto &c : cases) {
        for (bool block : {false, true}) {
            const std::string z = Deflate(chain(c.depth, c.counts, block));
            CArcArchive ar(new CCompressFile(MemFileOf(z), CCompressFile::modeInflate, 4096), CArchive::load);
            // Plain nodes grow a vector per folder; registry keys take one block.
            CNVTree *top = block ? new CRegTree(NODE_SUBTREE | NODE_LOADED) : new CNVTree(NODE_SUBTREE | NODE_LOADED);
            CProgressScope scope("", nullptr, CProgressScope::modeNone);
            const bool ok = Completes([&] { top->Serialize(ar, scope); });
            delete ar.GetFile();
            delete top;
            EXPECT_EQ(c.ok, ok) << c.what << (block ? " (registry keys)" : "");
            EXPECT_LT(Committed(), before + kMaxGrowth) << c.what;
            g_totals.cases++;
        }
    }
}

// A registry root announcing many branches, and as many keys that each name
// a branch: every key looks its branch up, so the work grows with the
// product of the two counts.
TEST_F(SnapshotFile, ManyBranchesAndKeysThatNameThem)
{
    for (DWORD n : {DWORD(CTreeRoot::kMaxBranches), DWORD(100000)})
        LoadBranchesAndKeys(n, n <= CTreeRoot::kMaxBranches);
}

void SnapshotFile::LoadBranchesAndKeys(DWORD n, bool loads)
{
    auto count = [](DWORD v) { return std::string("\xFF", 1) + std::string(reinterpret_cast<const char *>(&v), 4); };
    std::string body("\x00\x00\x72", 3); // the root's name and image, the registry type
    body += count(n);
    for (DWORD i = 0; i < n; ++i)
        body += std::string(4, '\0') + count(i + 1) + std::string(1, '\0'); // name, image, paths, id, kind
    body += std::string("\x03\x00\x00", 3); // the root tree: flags, name, no branch
    body += count(n) + std::string(1, '\0');  // n keys, no values
    for (DWORD i = 0; i < n; ++i)
        body += std::string("\x03\x00", 2) + count(n - i) + std::string("\x00\x00", 2); // each names a branch
    const std::string z = Deflate(body);
    ASSERT_LT(z.size(), body.size() / 4);

    const DWORD start = GetTickCount();
    CArcArchive ar(new CCompressFile(MemFileOf(z), CCompressFile::modeInflate, 4096), CArchive::load);
    CTreeRoot *root = CTreeRoot::Create(nullptr);
    CProgressScope scope("", nullptr, CProgressScope::modeNone);
    const bool ok = Completes([&] {
        root->SerializeRecord(ar);
        root->SerializeSnapshot(ar, scope);
    });
    delete ar.GetFile();
    delete root;
    printf("%u branches and keys: %s in %u ms\n", unsigned(n), ok ? "loaded" : "refused", unsigned(GetTickCount() - start));
    EXPECT_EQ(loads, ok) << n;
    EXPECT_LT(GetTickCount() - start, kMaxMillisPerLoad) << n;
    g_totals.cases++;
}

// ---- rule sets

void FillRuleSet(CGlobalRuleSet &set)
{
    CRuleList &disk = set.GetTypeRuleSet(RULE_TYPE_DISK)->GetBranchRuleSet("<System>")->GetRules();
    disk.AddIgnoreLeafRule("*.tmp", "Temp files");
    disk.AddCopyLeafRule("*.doc", "Documents")->NamePatterns().Add("*.txt");
    disk.AddIgnoreTreeRule("C:\\Windows\\Temp", "Temp folder");
    set.GetTypeRuleSet(RULE_TYPE_DISK)->GetBranchRuleSet("<Temp>")->SetInclude(0);
    set.GetTypeRuleSet(RULE_TYPE_REGISTRY)->GetBranchRuleSet("<Classes>")->GetRules().AddIgnoreRule(
        "HKEY_LOCAL_MACHINE\\HARDWARE", RULE_TREE, "Hardware");
    set.GetTypeRuleSet(RULE_TYPE_INI)->GetBranchRuleSet("System.ini")->GetRules().AddCopyRule("boot", RULE_LEAF, "Boot");
}

TEST_F(Robustness, RuleSetFile)
{
    {
        CGlobalRuleSet set;
        FillRuleSet(set);
        ASSERT_TRUE(set.Save(path.c_str()));
    }
    RunFileForms("rule set", 21, [](LPCSTR p) { return CGlobalRuleSet().Load(p) != 0; }, [](CFile *f) {
        CGlobalRuleSet set;
        return CRuleSetArcHelper(&set).LoadFromNetwork(f) != 0;
    });
}

TEST_F(Robustness, RuleSetInARecord)
{
    CRuleSetRef ref;
    ref.SetBase("C:\\Rules\\Base.qdr");
    ref.GetAddOns().push_back("C:\\Rules\\Orbelin-AddOn.qdr");
    ref.GetAddOns().push_back("C:\\Rules\\FilesOnly.qdr");
    CGlobalRuleSet *set = new CGlobalRuleSet;
    FillRuleSet(*set);
    ref.SetRuleSet(set);
    CMemFile file;
    {
        CArcArchive ar(&file, CArchive::store);
        ref.Serialize(ar);
        ar.Close();
    }
    const std::string good = BytesOf(file);
    RunAll("rule set in a record", good, Mutants(good, 31), [](const std::string &b) {
        CMemFile *mem = MemFileOf(b);
        CRuleSetRef loaded;
        const bool ok = Completes([&] {
            CArcArchive ar(mem, CArchive::load);
            loaded.Serialize(ar);
            ar.Close();
        });
        delete mem;
        return ok;
    }, Boxes::None);
}

// ---- the journal list file and a van's journal entries

namespace {

// Takes the computers a journal list file names; they go after each load.
class LoadingProject : public tasktest::TestProject {
public:
    void Drop() { machines.clear(); }
};

tasktest::ComputerBuilder JournalOldPc()
{
    tasktest::ComputerBuilder b("Old Pc", "alice", 1);
    b.Root(tasktest::Disk(), "Disk")
        .Top(1, "C:\\", "Drive C Root Directory", "<Root Directory>")
        .Nested(2, "C:\\Apps", "Apps")
        .Items({"C:\\Docs\\a.txt=5", "C:\\Docs\\Sub\\b.txt=7", "C:\\Apps\\app.exe=3"});
    b.Root(tasktest::Reg(), "Registry")
        .Top(1, "HKEY_CURRENT_USER", "User Settings")
        .Items({"HKEY_CURRENT_USER\\Soft\\Key|C:\\Apps\\app.exe=4", "HKEY_CURRENT_USER\\Soft|v=4"});
    return b;
}

} // namespace

TEST_F(Robustness, JournalListFile)
{
    {
        tasktest::ComputerBuilder newPc("New Pc", "bob", 2);
        newPc.Root(tasktest::Disk(), "Disk").Top(1, "C:\\", "Drive C Root Directory").Items({"C:\\Docs\\a.txt=5"});
        newPc.Root(tasktest::Reg(), "Registry").Top(1, "HKEY_CURRENT_USER", "User Settings");
        tasktest::Migration m(JournalOldPc().Build(), newPc.Build());
        m.Task().SetName("Move from %1 to %2");
        m.BranchRules(TREETYPE_DISK, "<All>").AddIgnoreLeafRule("*.tmp", "temporary");
        m.Journal(TREETYPE_DISK, 1, 1);
        m.Journal(TREETYPE_DISK, 2, 1);
        CTreeBranch *made = tasktest::Disk().NewBranch(m.New()->FindTreeRoot(TREETYPE_DISK), 0x8000, "C:\\Old",
                                                       FALSE, "Old Files");
        m.Task().GetTargetBranches().Add(made);
        m.Root(TREETYPE_DISK)->AddJournal(m.Task().FindSourceBranch(TREETYPE_DISK, 1), made);
        m.Journal(TREETYPE_REGISTRY, 1, 1);
        ASSERT_TRUE(m.Task().SaveJournal(path.c_str()));
    }
    LoadingProject project;
    auto load = [&project](const std::function<BOOL(CLstArcHelper &)> &run) {
        bool ok;
        {
            CLstArcHelper reader;
            ok = run(reader) != 0;
            delete reader.DetachTask();
        }
        project.Drop();
        return ok;
    };
    RunFileForms("journal list", 41, [&](LPCSTR p) { return load([p](CLstArcHelper &r) { return r.LoadFromFile(p); }); },
                 [&](CFile *f) { return load([f](CLstArcHelper &r) { return r.LoadFromNetwork(f); }); });
    EXPECT_EQ(0, tasktest::TestProject::tasksAlive);
}

// The entries of a disk journal and a registry journal as the fill writes
// them (names and values converted, a failed item, data), read back as an
// unload reads what it cannot apply.
TEST_F(SnapshotFile, VanJournalEntries)
{
    sample.diskServer.AddData("C:\\Src\\Dir\\a.txt", "hello");
    sample.diskServer.AddData("C:\\Src\\Dir\\Sub\\b.bin", std::string(300, 'b'));
    sample.diskServer.AddFile("C:\\Src\\Dir\\empty", 0);
    sample.regServer.AddData("HKEY_CURRENT_USER\\Src\\Run\\App", std::string("C:\\Windows\\app.exe\0", 19), REG_SZ);
    sample.regServer.AddData("HKEY_CURRENT_USER\\Src\\Run\\Bin", "\x01\x02\x03", REG_BINARY);
    ASSERT_TRUE(sample.diskServer.Register(CLSID_Disktrellis));
    ASSERT_TRUE(sample.regServer.Register(CLSID_Regtrellis));
    CTreeRoot *roots[2] = {CTreeRoot::Create(nullptr), CTreeRoot::Create(nullptr)};
    ASSERT_TRUE(roots[0]->Init(&sample.disk, "Disk", 3, CTreeRoot::stateLive));
    ASSERT_TRUE(roots[1]->Init(&sample.reg, "Registry", 2, CTreeRoot::stateLive));
    jtest::TestJournal journals[2];
    OwningPtrVector<CNNode> nodes[2];
    const char *bases[2] = {"C:\\Src", "HKEY_CURRENT_USER\\Src"};
    for (int i = 0; i < 2; ++i) {
        journals[i].type = i ? static_cast<CTreeType *>(&sample.reg) : &sample.disk;
        journals[i].source = journals[i].type->NewBranch(roots[i], 1, bases[i], FALSE, "Source");
        journals[i].target = journals[i].source;
        roots[i]->GetBranches().Add(journals[i].source);
    }
    const DWORD copy = NODE_ACTION_COPY << NODE_ACTION_SHIFT, tree = NODE_SUBTREE | NODE_LOADED;
    using jtest::AddChild;
    CNNode *dir = jtest::NewNode(&journals[0], tree, "Dir");
    AddChild(dir, copy, "a.txt", 5);
    AddChild(AddChild(dir, tree | copy, "Sub"), copy, "b.bin", 300);
    AddChild(dir, copy, "empty", 0);
    AddChild(dir, copy, "missing", 9);
    nodes[0].push_back(dir);
    CNNode *run = jtest::NewNode(&journals[1], tree | copy, "Run");
    AddChild(run, copy, "App", 19);
    AddChild(run, copy, "Bin", 3);
    nodes[1].push_back(run);

    CChangeExecContext writer;
    ASSERT_TRUE(writer.AllocateBuffer());
    CMemFile file;
    CProgressScope scope("", nullptr, CProgressScope::modeNone);
    {
        CArcArchive ar(&file, CArchive::store);
        writer.SetVanOutput(&ar);
        for (int i = 0; i < 2; ++i)
            WriteChangeToVan(*nodes[i][0], writer, scope, nullptr);
        ar.Close();
    }
    ASSERT_TRUE(writer.IsRunning());
    const std::string good = BytesOf(file);
    // The entries of both journals one after the other, each journal read
    // through its own tree type (the registry's names are converted).
    RunAll("van journal entries", good, Mutants(good, 51), [&](const std::string &b) {
        CChangeExecContext ctx;
        ctx.AllocateBuffer();
        CMemFile *mem = MemFileOf(b);
        OwningPtrVector<CNNode> read;
        const bool completes = Completes([&] {
            CArcArchive ar(mem, CArchive::load);
            ctx.SetInput(&ar);
            for (int i = 0; i < 2 && ctx.IsRunning(); ++i) {
                DWORD flags;
                if (!ctx.ReadFlags(flags))
                    break;
                CNNode *node = CreateChangeNode(flags, &journals[i]);
                read.push_back(node);
                SkipChangeFromVan(*node, ctx, scope);
            }
        });
        delete mem;
        return completes && ctx.IsRunning() && read.size() == 2;
    }, Boxes::AtMostOne);
    nodes[0].Clear();
    nodes[1].Clear();
    delete roots[0];
    delete roots[1];
}

// Whole moving vans unloaded on the new computer through the real servers:
// each damaged van either unloads (whatever its data fields now hold) or
// is refused with at most one message (a van naming a tree type or branch
// this computer lacks is refused without one, before anything changed),
// and the undo van it left, if any, brings the computer back to where it
// was.
class MovingVan : public livetest::MigrationFixture {
protected:
    // Every n-th of the mutants, so that each case can unload and undo.
    static std::vector<Mutant> Some(const std::vector<Mutant> &all, size_t count)
    {
        std::vector<Mutant> some;
        const size_t step = std::max<size_t>(1, all.size() / count);
        for (size_t i = 0; i < all.size(); i += step)
            some.push_back(all[i]);
        return some;
    }

    void UnloadEach(const char *kind, const std::string &good, size_t count, uint32_t seed)
    {
        const std::string before = NewState(), path = dir / "damaged.qdv";
        RunAll(kind, good, Some(Mutants(good, seed), count), [&](const std::string &bytes) {
            EXPECT_TRUE(tov::WriteFileBytes(path, bytes));
            prompts.prompts.clear();
            const bool ok = Unload(path) != FALSE;
            unload.reset();
            if (!logs.UndoVans().empty()) {
                tov::MessageBoxCapture quiet(IDCANCEL);
                EXPECT_TRUE(Undo()) << quiet.LastText();
                undo.reset();
            }
            EXPECT_TRUE(logs.UndoVans().empty());
            EXPECT_EQ("", tov::DiffDumps(before, NewState()));
            return ok;
        }, Boxes::AtMostOne, [this] {
            // A van changed in the new computer's identity is another
            // computer's: its one message is the wrong-computer warning.
            return prompts.Count("WrongComputer");
        });
    }

    // The old computer's files, values and INI file; the new computer's own.
    void MakeComputers()
    {
        Write(oldC + "\\App\\readme.txt", "Read me.");
        Write(oldC + "\\App\\data.bin", Mixed(3000, 1));
        Write(oldC + "\\App\\app.ini", "[Window]\r\nWidth=1024\r\n");
        Write(oldD + "\\Data\\doc.txt", "a document on D:");
        SetString(oldKey + "\\Settings", "Title", "Tovanel");
        SetBinary(oldKey + "\\Settings", "Bytes", std::string("\x00\x01\x02\x03", 4));
        ResetNewComputer();
    }
    void ResetNewComputer()
    {
        tov::DeleteTree(newC);
        SHDeleteKeyA(HKEY_CURRENT_USER, newSub.c_str());
        Write(newC + "\\App\\app.ini", "[Window]\r\nWidth=800\r\n[Mine]\r\nKeep=1\r\n");
        SetString(newKey + "\\Settings", "Title", "mine");
    }
};

TEST_F(MovingVan, Mutated)
{
    MakeComputers();
    const std::string plain = dir / "plain.qdv";
    ASSERT_TRUE(FillPlain(plain)) << boxes.LastText();
    ASSERT_TRUE(Fill()) << boxes.LastText();
    std::string bytes;
    ASSERT_TRUE(tov::ReadFileBytes(plain, &bytes));
    UnloadEach("moving van, plain file", bytes, 400, 61);
    ASSERT_TRUE(tov::ReadFileBytes(van, &bytes));
    UnloadEach("moving van, compressed file", bytes, 150, 62);
}

// Undo vans are this computer's own, but a disk may damage them: each
// damaged undo van is undone as far as it can be checked, with at most one
// message, in bounded time.
TEST_F(MovingVan, UndoVanMutated)
{
    MakeComputers();
    ASSERT_TRUE(Fill()) << boxes.LastText();
    ASSERT_TRUE(Unload()) << boxes.LastText();
    ASSERT_EQ(1u, logs.UndoVans().size());
    const std::string undoVan = logs.Folder() + "\\" + logs.UndoVans()[0];
    std::string compressed;
    ASSERT_TRUE(tov::ReadFileBytes(undoVan, &compressed));
    ASSERT_TRUE(Undo()) << boxes.LastText();
    auto undoEach = [&](const char *kind, const std::string &good, size_t count, uint32_t seed) {
        RunAll(kind, good, Some(Mutants(good, seed), count), [&](const std::string &bytes) {
            ResetNewComputer();
            {
                tov::MessageBoxCapture quiet(IDCANCEL);
                EXPECT_TRUE(Unload()) << quiet.LastText();
                unload.reset();
            }
            const std::vector<std::string> vans = logs.UndoVans();
            EXPECT_EQ(1u, vans.size());
            if (vans.empty())
                return false;
            EXPECT_TRUE(tov::WriteFileBytes(logs.Folder() + "\\" + vans[0], bytes));
            prompts.prompts.clear();
            const bool ok = Undo() != FALSE;
            undo.reset();
            for (const std::string &left : logs.UndoVans())
                DeleteFileA((logs.Folder() + "\\" + left).c_str());
            return ok;
        }, Boxes::AtMostOne, [this] { return prompts.Count("WrongComputer"); });
    };
    undoEach("undo van, compressed file", compressed, 100, 71);
    undoEach("undo van, plain file", Uncompressed(compressed), 200, 72);
}


// The totals of the run, printed when every test has ended. Not a test of
// its own: each case above is checked where it runs.
class CTotalsReport : public ::testing::Environment {
public:
    void TearDown() override
    {
        printf("cases run: %u, refused: %u, most committed after a load %u MB\n",
               static_cast<unsigned>(g_totals.cases), static_cast<unsigned>(g_totals.failures),
               static_cast<unsigned>(g_maxCommitted >> 20));
    }
};
::testing::Environment *const g_totalsReport = ::testing::AddGlobalTestEnvironment(new CTotalsReport);

} // namespace
