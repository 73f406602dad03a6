// Damaged input from another computer: small valid files of every kind the
// program reads (a plain archive, the computer snapshot .qds, the rule-set
// .qdr, a rule set held inside a record), loaded again in many mutated
// copies: every cut, single bytes changed at every offset, counts inflated
// and seeded random changes. Each load must end (in bounded time and
// memory) with success and no box, or failure and exactly one message (at
// most one "next disk" prompt before it, answered Cancel).
#include <gtest/gtest.h>

#include "engine/archive/ArcArchive.h"
#include "engine/archive/ArcHelper.h"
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
#include "engine/tasks/services/ProgressScope.h"

#include "engine/archive/NotFile.h"
#include "engine/archive/ValidateFile.h"

#include "tests/support/FakeTreeServer.h"
#include "tests/support/MessageBoxCapture.h"
#include "tests/support/TestSupport.h"
#include "tests/robustness/RobustnessHarness.h"
#include "tests/robustness/SampleComputer.h"

#include <windows.h>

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
