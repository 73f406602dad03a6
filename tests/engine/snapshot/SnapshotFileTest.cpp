// The computer snapshot file (.qds): a computer read through the real
// servers, saved, loaded by a second process and compared; damaged files
// give one message and no crash.
#include <gtest/gtest.h>

#include "engine/snapshot/DiskTreeType.h"
#include "engine/snapshot/Machine.h"
#include "engine/snapshot/RegTreeType.h"
#include "engine/snapshot/SnapshotNodes.h"
#include "engine/snapshot/TreeBranch.h"
#include "engine/snapshot/TreeRoot.h"

#include "tests/support/MessageBoxCapture.h"
#include "tests/support/TestSupport.h"

#include <sstream>
#include <string>

namespace {

class ComScope {
public:
    ComScope() { CoInitialize(nullptr); }
    ~ComScope() { CoUninitialize(); }
};

void DumpNode(std::ostringstream &out, const CNNode *node, int depth)
{
    out << std::string(depth * 2, ' ') << node->GetName() << " flags=" << std::hex << node->GetFlags() << std::dec
        << " size=" << node->GetSize();
    if (node->IsSubtree()) {
        CTreeBranch *branch = node->GetBranch();
        out << " branch=" << (branch ? branch->GetId() : 0);
    }
    out << "\n";
    if (const CNVTree *tree = node->AsTree())
        for (size_t i = 0; i < tree->GetChildCount(); ++i)
            DumpNode(out, tree->GetChild(i), depth + 1);
}

std::string Dump(CMachine &m)
{
    std::ostringstream out;
    const BYTE *id = reinterpret_cast<const BYTE *>(&m.m_identity);
    for (int i = 0; i < 16; ++i)
        out << int(id[i]) << ".";
    out << "\n" << m.GetName() << "|" << m.m_strComputerName << "|" << m.m_strUserName << "\n";
    for (size_t r = 0; r < m.GetTreeRootCount(); ++r) {
        CTreeRoot *root = m.GetTreeRoot(r);
        out << "root " << root->GetName() << " type " << root->GetTreeType()->GetTypeId() << "\n";
        for (size_t i = 0; i < root->GetBranches().GetCount(); ++i) {
            CTreeBranch *b = root->GetBranches().GetAt(i);
            out << " branch " << b->GetId() << "|" << b->GetName() << "|" << b->GetBasePath() << "|"
                << b->GetShortBasePath() << "|" << b->GetKind() << "|top=" << (b->GetNode() ? b->GetNode()->GetName() : "-")
                << "\n";
        }
        DumpNode(out, root->GetRootTree(), 0);
    }
    return out.str();
}

// Counts of one byte and strings, as the archives write them.
std::string C(DWORD v)
{
    return std::string(1, static_cast<char>(v));
}

std::string S(const std::string &s)
{
    return C(static_cast<DWORD>(s.size())) + s;
}

std::string Hex(const std::string &bytes)
{
    std::string out;
    char two[4];
    for (unsigned char b : bytes) {
        wsprintfA(two, "%02X ", b);
        out += two;
    }
    return out;
}

std::string Env(const char *name)
{
    char buf[MAX_PATH] = "";
    return GetEnvironmentVariableA(name, buf, sizeof buf) ? buf : "";
}

class SnapshotFile : public ::testing::Test {
protected:
    // A computer of two roots read live through Disktrellis and Regtrellis:
    // a folder with files and subfolders, and a key with values.
    void BuildComputer(CMachine &m)
    {
        m.SetName("Old Pc");
        m.m_strComputerName = "OLD-PC";
        m.m_strUserName = "alice";
        m.m_identity = {0x11223344, 0x5566, 0x7788, {1, 2, 3, 4, 5, 6, 7, 8}};

        ASSERT_TRUE(tov::MakeDirs(folder / "Long Folder Name\\deeper"));
        ASSERT_TRUE(tov::WriteFileBytes(folder / "a.txt", "hello"));
        ASSERT_TRUE(tov::WriteFileBytes(folder / "Long Folder Name\\b.bin", std::string("\0\1\2", 3)));
        ASSERT_TRUE(tov::WriteFileBytes(folder / "Long Folder Name\\deeper\\c", ""));
        CTreeRoot *diskRoot = disk.NewTreeRoot(&m, "Disk");
        ASSERT_TRUE(diskRoot);
        diskRoot->ReserveTopBranches(1);
        diskRoot->AddTopBranch(disk.NewBranch(diskRoot, 1, folder.Path().c_str(), TRUE, "Fixture Folder"));

        HKEY sub = nullptr;
        ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyA(key.Key(), "Sub", &sub));
        DWORD dw = 7;
        RegSetValueExA(sub, "Number", 0, REG_DWORD, reinterpret_cast<BYTE *>(&dw), sizeof dw);
        RegCloseKey(sub);
        RegSetValueExA(key.Key(), "Name", 0, REG_SZ, reinterpret_cast<const BYTE *>("abc"), 4);
        CTreeRoot *regRoot = reg.NewTreeRoot(&m, "Registry");
        ASSERT_TRUE(regRoot);
        regRoot->ReserveTopBranches(1);
        regRoot->AddTopBranch(reg.NewBranch(regRoot, 1, key.FullPath().c_str(), FALSE, "Fixture Key"));
        ASSERT_TRUE(diskRoot->GetBranches().GetAt(0)->GetNode());
        ASSERT_TRUE(regRoot->GetBranches().GetAt(0)->GetNode());
    }

    std::string Saved()
    {
        CMachine m;
        BuildComputer(m);
        EXPECT_TRUE(m.StoreToFile(qds.c_str()));
        std::string bytes;
        EXPECT_TRUE(tov::ReadFileBytes(qds, &bytes));
        return bytes;
    }

    ComScope com;
    CDiskTreeType disk;
    CRegTreeType reg;
    tov::TempDir folder{"C:\\"};
    tov::TempDir out;
    tov::TempRegKey key;
    std::string qds = out / "computer.qds";
};

TEST_F(SnapshotFile, SavedAndLoadedInASecondProcess)
{
    CMachine m;
    BuildComputer(m);
    tov::MessageBoxCapture boxes;
    ASSERT_TRUE(m.StoreToFile(qds.c_str())) << boxes.LastText();
    EXPECT_EQ(CTreeRoot::stateWritten, m.GetSnapshotState());
    const std::string mine = Dump(m);
    // The whole tree was read from the servers before it was written.
    EXPECT_NE(std::string::npos, mine.find("deeper"));
    EXPECT_NE(std::string::npos, mine.find("Number"));

    const std::string dump = out / "dump.txt";
    SetEnvironmentVariableA("TOV_QDS", qds.c_str());
    SetEnvironmentVariableA("TOV_QDS_DUMP", dump.c_str());
    int rc = tov::RunProgram("\"" + tov::TestBinPath("treetypes_test.exe") +
                             "\" --gtest_also_run_disabled_tests --gtest_filter=SnapshotFile.DISABLED_LoadedBySecondProcess");
    SetEnvironmentVariableA("TOV_QDS", nullptr);
    SetEnvironmentVariableA("TOV_QDS_DUMP", nullptr);
    ASSERT_EQ(0, rc);
    std::string theirs;
    ASSERT_TRUE(tov::ReadFileBytes(dump, &theirs));
    EXPECT_EQ(mine, theirs);
    EXPECT_EQ(0u, boxes.Count());
}

// The second process of the test above (disabled in ordinary runs).
TEST_F(SnapshotFile, DISABLED_LoadedBySecondProcess)
{
    const std::string path = Env("TOV_QDS");
    ASSERT_FALSE(path.empty()) << "runs as the second process of SavedAndLoadedInASecondProcess";
    CMachine m;
    tov::MessageBoxCapture boxes;
    ASSERT_TRUE(m.LoadFromFile(path.c_str())) << boxes.LastText();
    EXPECT_EQ(0u, boxes.Count());
    ASSERT_EQ(2u, m.GetTreeRootCount());
    EXPECT_EQ(CTreeRoot::stateLoaded, m.GetTreeRoot(0)->GetState());
    EXPECT_EQ(CTreeRoot::stateLoaded, m.GetTreeRoot(1)->GetState());
    EXPECT_EQ(0, m.m_bThisComputer);
    ASSERT_TRUE(tov::WriteFileBytes(Env("TOV_QDS_DUMP"), Dump(m)));
}

// The file, byte by byte, of a computer whose registry snapshot is one key
// (branch 1) with one value; written uncompressed, so every byte of the
// computer record and of the content is the format's own.
TEST_F(SnapshotFile, ExactBytes)
{
    CMachine m;
    m.SetName("Old Pc");
    m.m_strComputerName = "OLD-PC";
    m.m_strUserName = "alice";
    m.m_identity = {0x11223344, 0x5566, 0x7788, {1, 2, 3, 4, 5, 6, 7, 8}};
    CTreeRoot *root = CTreeRoot::Create(&m);
    ASSERT_TRUE(root->Init(&reg, "Registry", 2, CTreeRoot::stateLoaded));
    m.AddTreeRoot(root);
    CTreeBranch *branch = reg.NewBranch(root, 1, "HKEY_LOCAL_MACHINE", FALSE, "Computer Settings");
    root->GetBranches().Add(branch);
    root->EnsureRootTree();
    CBlockCursor top, inKey;
    root->GetRootTree()->Reserve(1, 0, top);
    auto *key = static_cast<CRegTree *>(root->GetRootTree()->CreateChild(NODE_SUBTREE | NODE_LOADED, top));
    key->SetName("HKEY_LOCAL_MACHINE");
    key->SetBranch(branch);
    branch->SetNode(key);
    key->Reserve(0, 1, inKey);
    auto *value = static_cast<CRegLeaf *>(key->CreateChild(NODE_LOADED, inKey));
    value->SetName("v");
    value->SetSize(4);

    CMachineArcHelper writer(&m);
    writer.m_bCompress = FALSE;
    tov::MessageBoxCapture boxes;
    ASSERT_TRUE(writer.StoreToFile(qds.c_str())) << boxes.LastText();
    const std::string header("\x70\x6D\x6F\x43\x09\0\0\0\0", 9); // 'Comp', version 9, not compressed
    const std::string record = S("Old Pc") + C(0) +                   // the item: friendly name, image
                               std::string("\x44\x33\x22\x11\x66\x55\x88\x77\x01\x02\x03\x04\x05\x06\x07\x08", 16) +
                               S("OLD-PC") + S("alice") + C(1) +        // names, one tree root
                               S("Registry") + C(2) + C(114) + C(1) +  // the root's item, type, one branch
                               S("Computer Settings") + C(2) + S("HKEY_LOCAL_MACHINE") + S("") + C(1) + S("");
    const std::string content = C(3) + S("") + C(0) + C(1) + C(0) +     // root tree: flags, name, no branch, 1 + 0
                                C(3) + S("HKEY_LOCAL_MACHINE") + C(1) + C(0) + C(1) + // the key: branch 1, 0 + 1
                                C(2) + S("v") + C(4);                    // the value and its size
    std::string bytes;
    ASSERT_TRUE(tov::ReadFileBytes(qds, &bytes));
    EXPECT_EQ(Hex(header + record + content), Hex(bytes));

    // Those bytes load back into the same computer, also beside a second
    // volume that an older, longer file of that name left behind.
    CMachine loaded;
    ASSERT_TRUE(loaded.LoadFromFile(qds.c_str())) << boxes.LastText();
    EXPECT_EQ(Dump(m), Dump(loaded));
    ASSERT_TRUE(tov::WriteFileBytes(out / "computer_2.qds", C(2) + S("old") + C(4)));
    CMachine again;
    ASSERT_TRUE(again.LoadFromFile(qds.c_str())) << boxes.LastText();
    EXPECT_EQ(Dump(m), Dump(again));
    ASSERT_TRUE(DeleteFileA((out / "computer_2.qds").c_str()));

    // A key that holds one value more than it announced is a damaged file:
    // the surplus would be read as whatever record comes next.
    ASSERT_TRUE(tov::WriteFileBytes(qds, header + record + content + C(2) + S("w") + C(4)));
    CMachine damaged;
    EXPECT_FALSE(damaged.LoadFromFile(qds.c_str()));
    ASSERT_EQ(1u, boxes.Count());
    EXPECT_EQ("Unexpected file format.", boxes.LastText());
}

TEST_F(SnapshotFile, DamagedFilesGiveOneMessage)
{
    const std::string good = Saved();
    ASSERT_GT(good.size(), 40u);
    const char *const version =
        "Invalid file version - Make sure that the same version of Tovanel is running on both computers.";
    struct {
        const char *what;
        std::string bytes;
        const char *text; // null: any one message
    } cases[] = {
        {"empty", "", "Invalid Tovanel file header"},
        {"header only", good.substr(0, 9), nullptr},
        {"cut short", good.substr(0, 20), nullptr},
        {"half", good.substr(0, good.size() / 2), nullptr},
        {"three quarters", good.substr(0, good.size() * 3 / 4), nullptr},
        {"without its last block", good.substr(0, good.size() - 12), nullptr},
        {"body of garbage", good.substr(0, 9) + std::string(200, '\xFF'), nullptr},
        {"version 8", good.substr(0, 4) + std::string("\x08\0\0\0", 4) + good.substr(8), version},
        {"version 10", good.substr(0, 4) + std::string("\x0A\0\0\0", 4) + good.substr(8), version},
        {"another signature", "Rule" + good.substr(4), "Invalid Tovanel file header"},
    };
    for (const auto &c : cases) {
        ASSERT_TRUE(tov::WriteFileBytes(qds, c.bytes));
        CMachine *m = new CMachine;
        // Running out of data, the reader first asks for the disk that
        // holds a next volume; the user cancels.
        tov::MessageBoxCapture boxes(IDCANCEL);
        EXPECT_FALSE(m->LoadFromFile(qds.c_str())) << c.what;
        size_t prompts = 0, messages = 0;
        for (const auto &box : boxes.Boxes())
            ++((box.type & MB_TYPEMASK) == MB_OKCANCEL ? prompts : messages);
        EXPECT_EQ(1u, messages) << c.what << ": " << boxes.LastText();
        EXPECT_LE(prompts, 1u) << c.what;
        if (c.text) {
            EXPECT_EQ(c.text, boxes.LastText()) << c.what;
        }
        delete m; // the caller deletes a half-read computer
    }
}

} // namespace
