// The INI tree server: path splits, files, sections, keys and the
// "386Enh" device lists, write-back rules, deletes, and activation through
// COM. Files are read back as text after the profile cache is flushed.
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/support/ServerClient.h"
#include "tests/support/ServerFixture.h"
#include "tests/support/TestSupport.h"

namespace {

template <class T>
using Ptr = tov::ComPtr<T>;

// Flushes first, as Windows may still hold changes in its cache, and drops the carriage returns so
// that the expected texts can be written with plain line feeds.
std::string FileText(const std::string &path)
{
    WritePrivateProfileStringA(nullptr, nullptr, nullptr, path.c_str());
    std::string text;
    tov::ReadFileBytes(path, &text);
    std::string out;
    for (char c : text)
        if (c != '\r')
            out += c;
    return out;
}

// The profile functions' own lists: "[section]" then "key" per key.
std::vector<std::string> ProfileLines(const std::string &file)
{
    std::vector<std::string> lines;
    char names[8192];
    // The names come as one run of strings, each with its own zero, closed by an empty one:
    // "First", "Second", "". The loop steps by length + 1 and stops at the empty string or at the
    // returned length, which is 0 for a file without sections.
    DWORD n = GetPrivateProfileSectionNamesA(names, sizeof names, file.c_str());
    for (const char *s = names; s < names + n && *s; s += lstrlenA(s) + 1) {
        lines.push_back(std::string("[") + s + "]");
        char keys[8192];
        // With a null key name the function returns the names of the section's keys in the same
        // form. A key that stands twice is listed twice, which the test on device lines builds on.
        DWORD k = GetPrivateProfileStringA(s, nullptr, "", keys, sizeof keys, file.c_str());
        for (const char *key = keys; key < keys + k && *key; key += lstrlenA(key) + 1)
            lines.push_back(key);
    }
    return lines;
}

// Holds one INI file per test and the helpers that open or create a value and hand back just its
// stream.
class Initrellis : public tov::ServerFixture {
protected:
    Initrellis() : ServerFixture("Initrellis.dll", CLSID_Initrellis) {}
    void TearDown() override
    {
        // The base class goes first, then the cache for the file is flushed.
        ServerFixture::TearDown();
        WritePrivateProfileStringA(nullptr, nullptr, nullptr, m_file.c_str());
    }

    void Write(const std::string &text)
    {
        // Flushed before the file is replaced, so that text cached from its earlier content is not
        // mixed with the new one.
        WritePrivateProfileStringA(nullptr, nullptr, nullptr, m_file.c_str());
        tov::WriteFileBytes(m_file, text);
    }
    HRESULT OpenValue(const std::string &tree, const char *name, IStream **stream)
    {
        Ptr<IBxLeaf> leaf;
        // The leaf is local and let go on return. The caller's stream holds a reference of its
        // own, so the value stays open until that stream is released.
        HRESULT hr = m_manager->OpenBxLeaf(tov::Wide(name).c_str(), tov::Wide(tree).c_str(), nullptr, 0x20, 0, &leaf);
        return FAILED(hr) ? hr : leaf->QueryInterface(IID_IStream, reinterpret_cast<void **>(stream));
    }
    HRESULT CreateValue(const std::string &tree, const char *name, IStream **stream)
    {
        Ptr<IBxLeaf> leaf;
        HRESULT hr = m_manager->CreateBxLeaf(tov::Wide(name).c_str(), tov::Wide(tree).c_str(), 0x1021, 0, nullptr,
                                             &leaf);
        return FAILED(hr) ? hr : leaf->QueryInterface(IID_IStream, reinterpret_cast<void **>(stream));
    }

    tov::TempDir m_dir;
    // Declared after m_dir because its initializer uses it; members are built in the order of
    // declaration.
    std::string m_file = m_dir / "test.ini";
};

// A path is divided into file, section and key list. The file part may be an existing file, or a
// name not there yet in a folder that exists; sections and keys below it need not exist either. A
// file's own name is its full path, a deeper tree's is its last part.
TEST_F(Initrellis, PathSplits)
{
    Write("[386Enh]\nkeyboard=b\n");
    // The folder exists but NEW.INI in it does not, which tells the accepted rows from the one
    // under NONE, where the folder is missing too.
    tov::MakeDirs(m_dir / "NEW");
    std::string d = m_dir.Path();
    struct {
        std::string path;
        HRESULT hr;
        std::string fullName, ownName;
    } const cases[] = {
        {d + "\\test.ini", S_OK, d + "\\test.ini", d + "\\test.ini"},
        {d + "\\test.ini\\386Enh", S_OK, d + "\\test.ini\\386Enh", "386Enh"},
        {d + "\\test.ini\\386Enh\\device", S_OK, d + "\\test.ini\\386Enh\\device", "device"},
        {d + "\\NEW\\NEW.INI", S_OK, d + "\\NEW\\NEW.INI", d + "\\NEW\\NEW.INI"},
        {d + "\\NEW\\NEW.INI\\Sec", S_OK, d + "\\NEW\\NEW.INI\\Sec", "Sec"},
        {d + "\\NEW\\NEW.INI\\Sec\\Key", S_OK, d + "\\NEW\\NEW.INI\\Sec\\Key", "Key"},
        {d + "\\NONE\\NEW.INI\\Sec\\Key", STG_E_PATHNOTFOUND, "", ""},
        {d + "\\NEW", STG_E_PATHNOTFOUND, "", ""},
        {"C:", STG_E_PATHNOTFOUND, "", ""},
        {d + "\\" + std::string(520, 'x'), STG_E_PATHNOTFOUND, "", ""},
    };
    for (const auto &c : cases) {
        Ptr<IBxTree> tree;
        EXPECT_EQ(c.hr, OpenTree(c.path, &tree)) << c.path;
        // A refused path leaves no tree to ask for names.
        if (!tree)
            continue;
        EXPECT_EQ(c.fullName, tov::FullName(tree)) << c.path;
        EXPECT_EQ(c.ownName, tov::InfoOf(tree).name) << c.path;
    }
}

TEST_F(Initrellis, SectionsAndKeysEqualTheProfileFunctions)
{
    // The two device lines stand apart with another key between them, which is what tells the
    // server's order from that of the profile functions.
    Write("[First]\na=1\nlonger key=some value\n[Second]\nx=\n[386Enh]\ndevice=a\nkeyboard=b\ndevice=c\n");
    Ptr<IBxTree> file;
    ASSERT_EQ(S_OK, OpenTree(m_file, &file));
    std::vector<std::string> served;
    for (const auto &section : tov::ListChildren(file)) {
        EXPECT_EQ(static_cast<DWORD>(BXTYPE_TREE), section.type);
        served.push_back("[" + section.name + "]");
        Ptr<IBxTree> tree;
        ASSERT_EQ(S_OK, file->OpenBxTree(tov::Wide(section.name).c_str(), 0x20, nullptr, 0, &tree));
        for (const auto &key : tov::ListChildren(tree)) {
            EXPECT_EQ(8u, key.props.size());
            // The block of a key is eight zero bytes, for leaves and for the device list alike.
            EXPECT_EQ(std::vector<BYTE>(8, 0), key.props);
            if (key.type == BXTYPE_LEAF) {
                served.push_back(key.name);
                continue;
            }
            // The device list stands for each of its lines.
            Ptr<IBxTree> list;
            ASSERT_EQ(S_OK, tree->OpenBxTree(tov::Wide(key.name).c_str(), 0x20, nullptr, 0, &list));
            // The name is added once per child, so the list with "a" and "c" gives "device" twice,
            // as the profile functions do.
            for (size_t i = 0; i < tov::ListChildren(list).size(); ++i)
                served.push_back(key.name);
        }
    }
    std::vector<std::string> direct = ProfileLines(m_file);
    // The profile functions list the device keys where they stand.
    std::vector<std::string> expected = {"[First]", "a", "longer key", "[Second]", "x",
                                         "[386Enh]", "device", "device", "keyboard"};
    EXPECT_EQ(expected, served);
    // The same names, the device lines gathered where the first one stands.
    std::vector<std::string> gathered = direct;
    // Six entries come before the keys of the last section, its own heading included. Behind them
    // device, keyboard, device becomes device, device, keyboard, and the stable partition keeps
    // the rest in order.
    std::stable_partition(gathered.begin() + 6, gathered.end(), [](const std::string &k) { return k == "device"; });
    EXPECT_EQ(gathered, served);

    std::vector<std::string> walk;
    // A key's size is the length of its value plus the terminator: "some value" has 10 characters
    // and gives 11, the empty x gives 1. A leaf of the device list carries its value as its name
    // and has size 0.
    tov::WalkTree(file, "", &walk);
    std::vector<std::string> walkExpected = {
        "T First", "L First\\a 2", "L First\\longer key 11", "T Second", "L Second\\x 1",
        "T 386Enh", "T 386Enh\\device", "L 386Enh\\device\\a 0", "L 386Enh\\device\\c 0", "L 386Enh\\keyboard 2"};
    EXPECT_EQ(walkExpected, walk);
}

// In the device list a leaf's name is the value itself, so creating a leaf adds a line and
// deleting it removes one.
TEST_F(Initrellis, DeviceListLeavesAndDeletes)
{
    Write("[386Enh]\ndevice=a\nkeyboard=b\ndevice=c\n");
    std::string list = m_file + "\\386Enh\\device";
    // "d" is new and gets a line at the end of the section. "A" differs from the "a" already there
    // by case alone and adds nothing.
    for (const char *value : {"d", "A"}) {
        Ptr<IStream> leaf;
        ASSERT_EQ(S_OK, CreateValue(list, value, &leaf));
        // There is no content behind the name, so writing and seeking are refused, while a commit
        // succeeds.
        EXPECT_EQ(STG_E_INVALIDFUNCTION, leaf->Write("x", 1, nullptr));
        LARGE_INTEGER move;
        move.QuadPart = 1;
        EXPECT_EQ(STG_E_INVALIDFUNCTION, leaf->Seek(move, STREAM_SEEK_SET, nullptr));
        EXPECT_EQ(S_OK, leaf->Commit(0));
    }
    EXPECT_EQ("[386Enh]\ndevice=a\nkeyboard=b\ndevice=c\ndevice=d\n", FileText(m_file));
    std::wstring listPath = tov::Wide(list);
    EXPECT_EQ(S_OK, m_manager->DeleteBxLeaf(L"a", listPath.c_str(), 0));
    // The first delete took the line away, so the second finds none and fails.
    EXPECT_EQ(E_FAIL, m_manager->DeleteBxLeaf(L"a", listPath.c_str(), 0));
    EXPECT_EQ("[386Enh]\nkeyboard=b\ndevice=c\ndevice=d\n", FileText(m_file));
    // Deleting the list removes the device lines that are left and spares the other keys of the
    // section.
    EXPECT_EQ(S_OK, m_manager->DeleteBxTree(listPath.c_str(), 0));
    EXPECT_EQ("[386Enh]\nkeyboard=b\n", FileText(m_file));
    Ptr<IBxTree> tree;
    // The list can be opened even now that no line belongs to it.
    ASSERT_EQ(S_OK, OpenTree(list, &tree));
    IBxTree *none = reinterpret_cast<IBxTree *>(1);
    // Nothing below a device list is a tree, so this fails and the junk pointer is cleared.
    EXPECT_EQ(STG_E_PATHNOTFOUND, tree->OpenBxTree(L"x", 0x20, nullptr, 0, &none));
    EXPECT_EQ(nullptr, none);
}

TEST_F(Initrellis, KeysReadWriteAndRemove)
{
    Write("[Sec]\nname=value\nkeep=1\n[Other]\no=2\n");
    std::string section = m_file + "\\Sec";
    {
        Ptr<IStream> value;
        // The key is found although its case differs from that in the file. Its content is the
        // value with the terminator, 6 bytes for "value".
        ASSERT_EQ(S_OK, OpenValue(section, "NAME", &value));
        EXPECT_EQ(std::string("value\0", 6), tov::ReadAll(value));
        Ptr<IStream> missing;
        // A missing key is no error at open: it reads as an empty value, a single zero byte.
        ASSERT_EQ(S_OK, OpenValue(section, "missing", &missing));
        EXPECT_EQ(std::string("\0", 1), tov::ReadAll(missing));
    }
    {
        Ptr<IStream> created;
        // Creation starts with an empty value. Released without a write, it takes the existing
        // line out of the file, as the next check shows.
        ASSERT_EQ(S_OK, CreateValue(section, "name", &created));
    }
    EXPECT_EQ("[Sec]\nkeep=1\n[Other]\no=2\n", FileText(m_file));
    {
        Ptr<IStream> created;
        ASSERT_EQ(S_OK, CreateValue(section, "fresh", &created));
        // Eight characters and the terminator. The line is written when the stream is released at
        // the end of the scope, and lands at the end of its own section.
        EXPECT_EQ(S_OK, tov::WriteAll(created, std::string("new text\0", 9)));
    }
    EXPECT_EQ("[Sec]\nkeep=1\nfresh=new text\n[Other]\no=2\n", FileText(m_file));
    // Sections can be deleted as trees, but the file itself cannot.
    EXPECT_EQ(E_FAIL, m_manager->DeleteBxTree(tov::Wide(m_file).c_str(), 0));
    EXPECT_TRUE(tov::FileExists(m_file));
    EXPECT_EQ(S_OK, m_manager->DeleteBxLeaf(L"keep", tov::Wide(section).c_str(), 0));
    EXPECT_EQ(S_OK, m_manager->DeleteBxTree(tov::Wide(m_file + "\\Other").c_str(), 0));
    EXPECT_EQ("[Sec]\nfresh=new text\n", FileText(m_file));
    IBxLeaf *leaf = reinterpret_cast<IBxLeaf *>(1);
    // A file holds sections and no keys of its own, so a leaf directly under it has no place.
    EXPECT_EQ(STG_E_PATHNOTFOUND, m_manager->OpenBxLeaf(L"x", tov::Wide(m_file).c_str(), nullptr, 0x20, 0, &leaf));
    EXPECT_EQ(nullptr, leaf);
    // Nine bytes, so that the refused size still lies within the buffer. Eight is the size of a
    // key's block and is taken.
    BYTE block[9] = {};
    EXPECT_EQ(STG_E_INVALIDPARAMETER,
              m_manager->CreateBxLeaf(L"x", tov::Wide(section).c_str(), 0x1021, 9, block, &leaf));
    EXPECT_EQ(S_OK, m_manager->CreateBxLeaf(L"x", tov::Wide(section).c_str(), 0x1021, 8, block, &leaf));
    leaf->Release();
}

// A key's commit writes what the recorded size holds, up to its first zero,
// terminated: never bytes past the size.
TEST_F(Initrellis, CommitWritesAtMostTheRecordedSize)
{
    Write("[Sec]\n");
    // A size of 0 means that SetSize is not called and the written length stands. A null line
    // stands for a text too long to spell out, which is built below.
    struct {
        std::string written;
        ULONGLONG size;
        const char *line;
    } const cases[] = {
        {"no terminator", 0, "k=no terminator"},
        {std::string("ab\0cd", 5), 0, "k=ab"},
        {"abcdefgh", 3, "k=abc"},
        {std::string(5000, 'v'), 4097, nullptr},
    };
    for (const auto &c : cases) {
        {
            // The scope ends with the release, which commits the value, so the file can be
            // compared after it. The rounds share the key "k", and each replaces the line of the
            // one before.
            Ptr<IStream> value;
            ASSERT_EQ(S_OK, CreateValue(m_file + "\\Sec", "k", &value));
            ASSERT_EQ(S_OK, tov::WriteAll(value, c.written));
            if (c.size) {
                ULARGE_INTEGER size;
                size.QuadPart = c.size;
                // Shrinking leaves "defgh" beyond the size in the third row, and the line must
                // still end at "abc".
                ASSERT_EQ(S_OK, value->SetSize(size));
            }
        }
        std::string expected = c.line ? c.line : "k=" + std::string(4097, 'v');
        EXPECT_EQ("[Sec]\n" + expected + "\n", FileText(m_file)) << c.written.substr(0, 20);
    }
}

// An empty key name stays a key name: it never removes the whole section.
TEST_F(Initrellis, EmptyKeyNameNeverRemovesTheSection)
{
    Write("[Sec]\na=1\nb=2\n");
    std::wstring section = tov::Wide(m_file + "\\Sec");
    // The result is left unchecked, since what counts is the text of the file. To the profile
    // functions a null key name means the whole section, so an empty name must not be turned into
    // null on the way.
    m_manager->DeleteBxLeaf(L"", section.c_str(), 0);
    {
        Ptr<IStream> value;
        // Created and released without a write, which for a named key is the way that removes its
        // line.
        ASSERT_EQ(S_OK, CreateValue(m_file + "\\Sec", "", &value));
    }
    EXPECT_EQ("[Sec]\na=1\nb=2\n", FileText(m_file));
}

// The same check by class id as for a registered COM server in general use, but with a file made
// by the profile functions and read through the server.
TEST(InitrellisCom, RegisteredAndCreatedByClassId)
{
    ASSERT_EQ(0, tov::RunProgram("regsvr32 /s \"" + tov::ProgramFolder() + "\\Initrellis.dll\""));
    ASSERT_TRUE(SUCCEEDED(CoInitialize(nullptr)));
    {
        Ptr<IBxTreeMgr> manager;
        ASSERT_EQ(S_OK, CoCreateInstance(CLSID_Initrellis, nullptr, CLSCTX_INPROC_SERVER, IID_IBxTreeMgr,
                                         reinterpret_cast<void **>(&manager)));
        // This server has no special folders to offer, so the list is empty.
        EXPECT_TRUE(tov::ListSpecialTrees(manager).empty());
        tov::TempDir dir;
        std::string file = dir / "com.ini";
        WritePrivateProfileStringA("S", "k", "v", file.c_str());
        Ptr<IBxTree> tree;
        ASSERT_EQ(S_OK, manager->OpenBxTree(tov::Wide(file + "\\S").c_str(), nullptr, 0x20, nullptr, 0, &tree));
        auto keys = tov::ListChildren(tree);
        ASSERT_EQ(1u, keys.size());
        EXPECT_EQ("k", keys[0].name);
        // One character and the terminator.
        EXPECT_EQ(2u, keys[0].size);
    }
    CoUninitialize();
}

} // namespace
