// The ground of the system test on its own: the profile seeded on this test
// computer and taken off again, captures of its state that compare equal
// until something changes and then name exactly what changed, and the check
// of a migration that finds the one item that did not arrive as it should.
#include "tests/system/MigrationCheck.h"
#include "tests/system/ProfileSeeder.h"

#include "tests/engine/tasks/TaskFixtures.h"

#include "engine/rules/RuleAction.h"
#include "engine/rules/RuleList.h"

#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <objbase.h>
#include <shlobj.h>
#include <shlwapi.h>

#include <algorithm>
#include <set>

using namespace systest;

namespace {

// Puts a line end after each line, so an empty list gives an empty string and a single line gives
// that line plus "\n". The tests rely on both: comparing with "" means no differences at all, and
// a failure prints the lines that were found.
std::string Joined(const std::vector<std::string> &lines)
{
    std::string all;
    for (const std::string &line : lines)
        all += line + "\n";
    return all;
}

// Creates the key if it is not there yet, then writes the bytes exactly as given. The length comes
// from data.size(), so a string value must bring its own terminating NUL: "ssmyst.scr" is passed
// with length 11, ten letters and the NUL.
bool SetValue(const std::string &key, const std::string &name, DWORD type, const std::string &data)
{
    HKEY root, h;
    std::string subkey;
    if (!SplitRegistryPath(key, root, subkey) ||
        RegCreateKeyExA(root, subkey.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &h, nullptr) != ERROR_SUCCESS)
        return false;
    // The outcome is kept in a variable so that the key is closed on failure as well as on
    // success.
    const bool ok = RegSetValueExA(h, name.c_str(), 0, type, reinterpret_cast<const BYTE *>(data.data()),
                                   static_cast<DWORD>(data.size())) == ERROR_SUCCESS;
    RegCloseKey(h);
    return ok;
}

// Gives the first planned file whose path ends in the suffix, matching case exactly, or null. The
// size test comes first because size() - suffix.size() would wrap round for a shorter path and
// make compare throw. The pointer leads into plan.files, so it is good only while that plan lives
// unchanged.
const PlanFile *FindPlanned(const ProfilePlan &plan, const std::string &suffix)
{
    for (const PlanFile &f : plan.files)
        if (f.path.size() >= suffix.size() && f.path.compare(f.path.size() - suffix.size(), suffix.size(), suffix) == 0)
            return &f;
    return nullptr;
}

// The profile of an old computer on this test computer for the test's life.
class SeededProfile : public ::testing::Test {
protected:
    // Runs once before the first test of the fixture, not before each one, so the tests share one
    // seeded profile and see whatever an earlier test left in it. A test that changes planned
    // items has to put them back.
    static void SetUpTestSuite()
    {
        ProfileOptions options;
        // The file above 4 GiB has a test of its own below: hashing it in
        // every capture here would only repeat that.
        options.bigFile = false;
        s_plan = new ProfilePlan(MakeProfile(options));
        UnseedProfile(*s_plan); // what a run before may have left
        // A failed seeding is not reported here; the tests of this fixture begin by asserting
        // s_result.ok, which also prints the error.
        s_result = SeedProfile(*s_plan);
    }
    static void TearDownTestSuite()
    {
        UnseedProfile(*s_plan);
        delete s_plan;
        s_plan = nullptr;
    }
    static ProfilePlan *s_plan;
    static SeedResult s_result;
};

ProfilePlan *SeededProfile::s_plan = nullptr;

// Where the computer allows it, the profile's file above 4 GiB is sparse:
// its size, its head and its tail as planned, and it is captured whole.
TEST(ProfileSeederTest, TheFileAbove4GiBIsSparseWithItsHeadAndTail)
{
    ProfileOptions options;
    // Few documents keep the plan small, as this test wants just the one sparse file out of it.
    options.documents = 10;
    options.bigFile = true;
    const ProfilePlan plan = MakeProfile(options);
    const auto big = std::find_if(plan.files.begin(), plan.files.end(), [](const PlanFile &f) { return f.sparse; });
    ASSERT_NE(plan.files.end(), big);
    // 4ull << 30 is 4294967296, one more than a 32-bit size can hold, so a size cut to 32 bits
    // anywhere on the way would show up below.
    ASSERT_GT(big->size, 4ull << 30);
    // This test does not seed the profile, so the file's folder may not exist yet. The call makes
    // the missing parent folders too.
    SHCreateDirectoryExA(nullptr, big->path.substr(0, big->path.rfind('\\')).c_str(), nullptr);
    if (!MakeSparseFile(*big))
        GTEST_SKIP() << "this computer cannot hold a sparse file of " << big->size << " bytes";
    ULONGLONG size = 0;
    uint64_t hash = 0;
    // Checks that the file can be read to its end and that the counted size is right; the hash
    // itself is not compared with anything here.
    EXPECT_TRUE(HashFile(big->path, size, hash));
    EXPECT_EQ(big->size, size);
    HANDLE h = CreateFileA(big->path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, h);
    // Reads count bytes at a 64-bit offset. The string is cut to the number of bytes that arrived,
    // so a short or failed read compares unequal to the planned bytes instead of passing with
    // zeros at the end.
    auto readAt = [&](ULONGLONG offset, size_t count) {
        std::string bytes(count, '\0');
        LARGE_INTEGER at;
        at.QuadPart = static_cast<LONGLONG>(offset);
        DWORD got = 0;
        SetFilePointerEx(h, at, nullptr, FILE_BEGIN);
        ReadFile(h, &bytes[0], static_cast<DWORD>(count), &got, nullptr);
        bytes.resize(got);
        return bytes;
    };
    EXPECT_EQ(PlannedBytes(*big, 0, 65536), readAt(0, 65536));
    EXPECT_EQ(PlannedBytes(*big, big->size - 8192, 8192), readAt(big->size - 8192, 8192)) << "a hole, then the tail";
    // The handle was opened sharing reads but not deletion, so DeleteFileA would fail while it is
    // still open.
    CloseHandle(h);
    DeleteFileA(big->path.c_str());
}
SeedResult SeededProfile::s_result;

TEST(ProfilePlanTest, TheSameOptionsMakeTheSamePlanAndTheNewComputerSharesSomeNames)
{
    ProfileOptions options;
    const ProfilePlan a = MakeProfile(options), b = MakeProfile(options);
    // Stops the test when the counts differ, since the loop indexes both plans with the same i.
    ASSERT_EQ(a.files.size(), b.files.size());
    for (size_t i = 0; i < a.files.size(); ++i) {
        EXPECT_EQ(a.files[i].path, b.files[i].path);
        EXPECT_EQ(a.files[i].size, b.files[i].size);
        EXPECT_EQ(PlannedBytes(a.files[i], 0, 64), PlannedBytes(b.files[i], 0, 64));
    }
    EXPECT_GE(a.files.size(), 3000u);
    EXPECT_LT(a.DocumentBytes(), 60ull << 20);

    // What a realistic profile holds.
    std::set<std::string> paths;
    size_t readOnly = 0, hidden = 0, shortNames = 0, highLetters = 0, blanks = 0;
    for (const PlanFile &f : a.files) {
        // insert() gives false in second for a path already in the set, which is how a path
        // planned twice is found. The comparison is by exact bytes, so two paths differing in case
        // alone would pass.
        EXPECT_TRUE(paths.insert(f.path).second) << "twice: " << f.path;
        // 220 stays below the classic Windows limit MAX_PATH, which is 260 characters with the
        // terminating NUL.
        EXPECT_LE(f.path.size(), 220u) << f.path;
        // These sums add a bool, 0 or 1, per file. The groups overlap: a hidden file with a blank
        // in its name counts in both hidden and blanks.
        readOnly += (f.attributes & FILE_ATTRIBUTE_READONLY) != 0;
        hidden += (f.attributes & FILE_ATTRIBUTE_HIDDEN) != 0;
        const std::string name = f.path.substr(f.path.rfind('\\') + 1);
        // 12 is the length of an 8.3 name: eight, the dot and three. Only the length and the
        // absence of blanks are tested, not where the dot stands.
        shortNames += name.size() <= 12 && name.find(' ') == std::string::npos;
        // Testing the top bit works whether char is signed or not; a comparison such as c > 127
        // would never be true for a signed char.
        highLetters += std::any_of(name.begin(), name.end(), [](char c) { return (c & 0x80) != 0; });
        blanks += name.find(' ') != std::string::npos;
    }
    EXPECT_GE(readOnly, 20u);
    EXPECT_GE(hidden, 20u);
    EXPECT_GE(shortNames, 50u);
    EXPECT_GE(highLetters, 300u);
    EXPECT_GE(blanks, 1000u);
    EXPECT_EQ(1u, a.emptyFolders.size());
    std::set<DWORD> types;
    bool emptyDefault = false;
    for (const PlanValue &v : a.values) {
        types.insert(v.type);
        // A default value has an empty name. Its data here is one NUL byte, an empty string stored
        // with its terminator, which differs from a value with no data.
        emptyDefault |= v.name.empty() && v.data == std::string(1, '\0');
    }
    for (DWORD type : {REG_SZ, REG_EXPAND_SZ, REG_MULTI_SZ, REG_BINARY, REG_DWORD})
        EXPECT_TRUE(types.count(type)) << type;
    EXPECT_TRUE(emptyDefault);

    // The new computer: a tenth of the documents, one path of the old with
    // other bytes, no editor.
    options.role = ProfileOptions::newComputer;
    const ProfilePlan n = MakeProfile(options);
    EXPECT_LT(n.files.size(), a.files.size() / 5);
    const PlanFile *oldBudget = FindPlanned(a, "\\Work\\Budget 2001.xls");
    const PlanFile *newBudget = FindPlanned(n, "\\Work\\Budget 2001.xls");
    // Both must be found before either is dereferenced; FindPlanned gives null for a path the plan
    // lacks.
    ASSERT_TRUE(oldBudget && newBudget);
    EXPECT_EQ(oldBudget->path, newBudget->path);
    EXPECT_NE(oldBudget->content, newBudget->content);
    EXPECT_EQ(nullptr, FindPlanned(n, "\\notepadp.exe"));

    // Documents of a given total, for the benchmark's sizes.
    options.role = ProfileOptions::oldComputer;
    // The options object is reused, so the role is set back first; otherwise the new computer's
    // smaller profile would be measured. The total must lie between 10485760 and 11534336 bytes,
    // both ends excluded.
    options.documentBytes = 10ull << 20;
    const ULONGLONG total = MakeProfile(options).DocumentBytes();
    EXPECT_GT(total, 10ull << 20);
    EXPECT_LT(total, 11ull << 20) << "the documents and the few programs' files";
}

TEST_F(SeededProfile, EveryPlannedItemIsCapturedAsPlanned)
{
    ASSERT_TRUE(s_result.ok) << s_result.error;
    // One capture serves all the lookups below; Find gives null for an item the capture does not
    // hold.
    const StateCapture capture = StateCapture::Take(ProfileCaptureScope());
    for (const std::string &folder : s_plan->folders)
        EXPECT_NE(nullptr, capture.Find(kindFolder, folder)) << folder;
    for (const std::string &folder : s_plan->emptyFolders)
        EXPECT_NE(nullptr, capture.Find(kindFolder, folder)) << folder;
    size_t bigFiles = 0;
    for (const PlanFile &f : s_plan->files) {
        const ItemState *state = capture.Find(kindFile, f.path);
        ASSERT_NE(nullptr, state) << f.path;
        EXPECT_EQ(f.size, state->size) << f.path;
        // A capture keeps the read-only, hidden and system bits, so this holds as long as the plan
        // names no other attribute, such as archive.
        EXPECT_EQ(f.attributes, state->attributes) << f.path;
        EXPECT_EQ(0, CompareFileTime(&f.written, &state->written)) << f.path;
        // Files under 1 MiB are built again in memory from the plan and their hashes compared.
        // Larger ones are checked by size, attributes and time alone.
        if (f.size < (1u << 20)) {
            const std::string bytes = PlannedBytes(f, 0, static_cast<size_t>(f.size));
            EXPECT_EQ(HashBytes(bytes.data(), bytes.size()), state->hash) << f.path;
        }
        bigFiles += f.size > (4ull << 30);
    }
    // The fixture plans its profile with bigFile off, so a file above 4 GiB here would mean that
    // the option was ignored.
    EXPECT_EQ(0u, bigFiles);
    for (const PlanShortcut &s : s_plan->shortcuts) {
        const ItemState *state = capture.Find(kindFile, s.path);
        ASSERT_NE(nullptr, state) << s.path;
        EXPECT_EQ(s.target, state->target) << s.path;
    }
    for (const PlanValue &v : s_plan->values) {
        const ItemState *state = capture.Find(kindValue, v.key + "|" + v.name);
        ASSERT_NE(nullptr, state) << v.key << "|" << v.name;
        EXPECT_EQ(v.type, state->type);
        // Every byte counts, including the terminating NULs of strings, because both sides hold
        // the raw registry data.
        EXPECT_EQ(v.data, state->data) << v.key << "|" << v.name;
    }
    for (const std::string &key : s_plan->keys)
        EXPECT_NE(nullptr, capture.Find(kindKey, key)) << key;
    const ItemState *colour = capture.Find(kindIniKey, ShellFolder(CSIDL_WINDOWS) + "\\TOVSAMPL.INI|[Shared]Colour");
    ASSERT_NE(nullptr, colour);
    EXPECT_EQ("blue", colour->data);
}

TEST_F(SeededProfile, CapturesCompareEqualUntilSomethingChanges)
{
    ASSERT_TRUE(s_result.ok) << s_result.error;
    const CaptureScope scope = ProfileCaptureScope();
    const StateCapture before = StateCapture::Take(scope);
    EXPECT_EQ("", Joined(StateCapture::Compare(before, StateCapture::Take(scope))));
    // Written to a file and read back (another computer reads it over T:).
    tov::TempDir dir;
    ASSERT_TRUE(before.Save(dir / "before.txt"));
    StateCapture loaded;
    ASSERT_TRUE(StateCapture::Load(dir / "before.txt", loaded));
    EXPECT_EQ(before.Count(), loaded.Count());
    // Times are switched on for this comparison, so the last-write times must also survive being
    // written as text and read back exactly.
    EXPECT_EQ("", Joined(StateCapture::Compare(before, loaded, CompareOptions{true})));

    // One deliberate difference of each kind.
    const PlanFile *doc = nullptr;
    // Takes the first suitable document: more than 100 bytes, so that offset 50 exists, and
    // without attributes, so that it can be overwritten and cannot be the hidden file chosen
    // below.
    for (const PlanFile &f : s_plan->files)
        if (!doc && f.size > 100 && !f.attributes && f.path.find("\\Work\\") != std::string::npos)
            doc = &f;
    ASSERT_NE(nullptr, doc);
    std::string bytes;
    ASSERT_TRUE(tov::ReadFileBytes(doc->path, &bytes));
    // Flipping one bit always changes the byte and leaves the size alone, so the difference must
    // be reported as content and can be noticed by the hash alone.
    bytes[50] ^= 1;
    ASSERT_TRUE(tov::WriteFileBytes(doc->path, bytes));
    const PlanFile *hidden = nullptr;
    // Asks for hidden and nothing else, so the attributes go from exactly 2 to 0.
    // FILE_ATTRIBUTE_NORMAL is not among the bits a capture keeps and therefore reads back as 0.
    for (const PlanFile &f : s_plan->files)
        if (!hidden && f.attributes == FILE_ATTRIBUTE_HIDDEN)
            hidden = &f;
    ASSERT_NE(nullptr, hidden);
    ASSERT_TRUE(SetFileAttributesA(hidden->path.c_str(), FILE_ATTRIBUTE_NORMAL));
    const PlanValue &value = s_plan->values.front();
    // The type stays and the data grows by one byte, so the line expected is "data".
    ASSERT_TRUE(SetValue(value.key, value.name, value.type, value.data + "x"));
    const std::string editor = "HKEY_CURRENT_USER\\Software\\Tovsample Software\\Notepad Plus";
    // The editor's key exists already, so one extra value is expected and no extra key beside it.
    ASSERT_TRUE(SetValue(editor, "Added", REG_DWORD, std::string(4, '\0')));
    const std::string gone = s_plan->shortcuts.front().path;
    ASSERT_TRUE(DeleteFileA(gone.c_str()));

    // The reloaded capture stands for the earlier state. The order of the arguments matters: the
    // deleted shortcut is "missing" and the added value "extra", and swapping them would turn
    // these round.
    const std::vector<std::string> found = StateCapture::Compare(loaded, StateCapture::Take(scope));
    // Held as a set so that the order of the lines does not matter; a further or absent line still
    // makes the test fail.
    const std::set<std::string> expected = {
        "file " + doc->path + ": content",
        "file " + hidden->path + ": attributes 2 -> 0",
        "value " + value.key + "|" + value.name + ": data",
        "value " + editor + "|Added: extra",
        "file " + gone + ": missing",
    };
    EXPECT_EQ(expected, std::set<std::string>(found.begin(), found.end())) << Joined(found);

    // Seeding again puts the profile back as it was.
    ASSERT_TRUE(SeedProfile(*s_plan).ok);
    HKEY root, key;
    std::string subkey;
    ASSERT_TRUE(SplitRegistryPath(editor, root, subkey));
    ASSERT_EQ(ERROR_SUCCESS, RegOpenKeyExA(root, subkey.c_str(), 0, KEY_SET_VALUE, &key));
    // The plan does not know this value, so seeding again does not take it away; left in place, it
    // would be reported as extra below.
    RegDeleteValueA(key, "Added");
    RegCloseKey(key);
    // A shortcut written again holds its target's times of now: only its
    // target is compared.
    std::vector<std::string> left;
    // ".lnk: content" is 13 characters long. The length test keeps line.size() - 13 from wrapping
    // round on a shorter line. Other differences of a shortcut, such as its target or its absence,
    // are still kept.
    for (const std::string &line : StateCapture::Compare(before, StateCapture::Take(scope)))
        if (line.size() < 13 || line.compare(line.size() - 13, 13, ".lnk: content") != 0)
            left.push_back(line);
    EXPECT_EQ("", Joined(left));
}

// A migration done by hand on this computer: the selected items copied to
// another folder and key, shortcuts rewritten, an INI file merged, an
// Orbelin record's flags disabled. The check passes, then finds the one
// item spoilt.
TEST_F(SeededProfile, TheCheckFindsTheOneItemThatDidNotArrive)
{
    ASSERT_TRUE(s_result.ok) << s_result.error;
    tov::TempDir target;
    const std::string docs = ShellFolder(CSIDL_PERSONAL), desktop = ShellFolder(CSIDL_DESKTOPDIRECTORY);
    const std::string newKey = "HKEY_CURRENT_USER\\Software\\Tovanel System Ground Test";
    Selection selection;
    // Each mapping is an old path prefix and the new one that replaces it. MapPath uses them below
    // for the copies' places.
    selection.mappings.push_back({docs, target / "Docs"});
    selection.mappings.push_back({desktop, target / "Desktop"});
    // Records just where an item was and where it should be. What it looked like is taken later by
    // CaptureOld, once the old side is complete.
    auto select = [&](char kind, const std::string &oldPath, const std::string &newPath, int special = 0) {
        SelectedItem item;
        item.kind = kind;
        item.oldPath = oldPath;
        item.newPath = newPath;
        item.special = special;
        selection.items.push_back(item);
    };
    ASSERT_TRUE(tov::MakeDirs(target / "Docs\\Work"));
    ASSERT_TRUE(tov::MakeDirs(target / "Desktop"));
    select(kindFolder, docs + "\\Work", target / "Docs\\Work");
    int copied = 0;
    // Takes the files directly in Work. "\Work\" is 6 characters, so docs.size() + 6 is where the
    // name begins; another backslash from there on means a subfolder. "Work\Draft 1.doc" is
    // copied, "Work\Sub\x.doc" would be passed over.
    for (const PlanFile &f : s_plan->files) {
        if (f.path.compare(0, docs.size() + 6, docs + "\\Work\\") != 0 || f.path.find('\\', docs.size() + 6) !=
                                                                              std::string::npos)
            continue;
        const std::string to = selection.MapPath(f.path);
        // CopyFileA carries the attributes and the last-write time over with the bytes, so a copy
        // can match its original in all of them.
        ASSERT_TRUE(CopyFileA(f.path.c_str(), to.c_str(), FALSE)) << to;
        select(kindFile, f.path, to);
        ++copied;
    }
    ASSERT_GE(copied, 5);

    // A shortcut to a document, rewritten for its new place.
    const std::string lnk = desktop + "\\Work folder.lnk";
    const std::string newLnk = target / "Desktop\\Work folder.lnk";
    select(kindFile, lnk, newLnk, specialResolveShortcut);
    ASSERT_TRUE(CopyFileA(lnk.c_str(), newLnk.c_str(), FALSE));
    {
        // A plan holding one shortcut and nothing else: seeding it rewrites that file to point at
        // the new folder. The plain copy made above still points at the old one.
        ProfilePlan rewritten;
        rewritten.shortcuts.push_back({newLnk, target / "Docs\\Work", "", ""});
        ASSERT_TRUE(SeedProfile(rewritten).ok);
    }

    // An INI file merged into one the new place had: every key of the old
    // file arrives with its value, the new file's own keys stay.
    const std::string ini = ShellFolder(CSIDL_WINDOWS) + "\\TOVSAMPL.INI", newIni = target / "TOVSAMPL.INI";
    // [Shared] exists on both sides with different keys, so the merge has to add Colour and Size
    // to a section that already holds Width.
    ASSERT_TRUE(tov::WriteFileBytes(newIni, "[New Only]\r\nKey=new\r\n[Shared]\r\nWidth=80\r\n"));
    const struct {
        const char *section, *key, *value;
    } merged[] = {{"Shared", "Colour", "blue"}, {"Shared", "Size", "10"}, {"Old Only", "Key", "old"}};
    for (const auto &m : merged)
        ASSERT_TRUE(WritePrivateProfileStringA(m.section, m.key, m.value, newIni.c_str()));
    // This path is written as it was: the two mappings cover the documents and the desktop, not
    // the program folder.
    ASSERT_TRUE(WritePrivateProfileStringA("Notepad Plus", "Path",
                                           (ShellFolder(CSIDL_PROGRAM_FILES) +
                                            "\\Tovsample Software\\Notepad Plus").c_str(),
                                           newIni.c_str()));
    // One item is selected for the whole file. Its four keys appear as items of their own in the
    // count below, although no select call adds them.
    select(kindFile, ini, newIni, specialMergeIni);

    // Registry values: plain, a path converted, an Orbelin record's flags.
    const std::string editor = "HKEY_CURRENT_USER\\Software\\Tovsample Software\\Notepad Plus";
    // The exact comparison of keys leaves out the values of subkeys such as "Recent File List",
    // which is handled on its own below.
    for (const PlanValue &v : s_plan->values) {
        if (v.key != editor || v.name == "Recent Searches")
            continue;
        ASSERT_TRUE(SetValue(newKey, v.name, v.type, v.data));
        select(kindValue, editor + "|" + v.name, newKey + "|" + v.name);
    }
    const std::string recent = editor + "\\Recent File List";
    // The / binds before the +, so the path is built first and the terminating NUL is added to it.
    // The new value names the document's new place, so its data differs from the old on purpose.
    ASSERT_TRUE(SetValue(newKey, "File1", REG_SZ, target / "Docs\\Work\\Draft 1.doc" + std::string(1, '\0')));
    select(kindValue, recent + "|File1", newKey + "|File1", specialResolveLocation);
    // The length 4 is given because the literal contains NULs, at the first of which a plain
    // conversion would stop. The bytes are a little-endian DWORD: 1 on the old side, 2 on the new,
    // and the check has to accept that pair for this special.
    ASSERT_TRUE(SetValue(editor, "Flags Record", REG_DWORD, std::string("\x01\x00\x00\x00", 4)));
    ASSERT_TRUE(SetValue(newKey, "Flags Record", REG_DWORD, std::string("\x02\x00\x00\x00", 4)));
    select(kindValue, editor + "|Flags Record", newKey + "|Flags Record", specialOrbelinFlags);
    // The test writes this value under the old key alone, yet the check is expected to find
    // nothing, so its absence at the new place is accepted for this special.
    select(kindValue, editor + "|Screen Saver", newKey + "|Screen Saver", specialScreenSaver);
    ASSERT_TRUE(SetValue(editor, "Screen Saver", REG_SZ, std::string("ssmyst.scr", 11)));

    // The old computer captures and saves; the new one loads and checks.
    selection.CaptureOld();
    const std::string file = target / "selection.txt";
    ASSERT_TRUE(selection.Save(file));
    Selection loaded;
    ASSERT_TRUE(Selection::Load(file, loaded));
    ASSERT_EQ(selection.items.size(), loaded.items.size());
    // The folder, the documents, the shortcut, the INI file, fourteen values
    // of the editor, the three special values and the INI file's four keys.
    EXPECT_EQ(static_cast<size_t>(copied) + 24, selection.items.size());
    EXPECT_EQ("", Joined(CheckSelection(loaded)));

    // One item spoilt at a time.
    const SelectedItem *first = nullptr;
    // Picks an ordinary copied document. Without a special and without attributes, its expected
    // state is the old one unchanged, which gives the "attributes 0 -> 2" line below.
    for (const SelectedItem &item : loaded.items)
        if (!first && item.kind == kindFile && item.special == 0 && item.old.attributes == 0)
            first = &item;
    ASSERT_NE(nullptr, first);
    const std::string firstCopy = first->newPath;
    // Each case holds a way to spoil one item, a way to undo it and the single line the check must
    // then give. The lambdas capture by reference, so they must run while this test's locals are
    // alive.
    const struct {
        std::function<void()> spoil, mend;
        std::string found;
    } cases[] = {
        {[&] { SetFileAttributesA(firstCopy.c_str(), FILE_ATTRIBUTE_HIDDEN); },
         [&] { SetFileAttributesA(firstCopy.c_str(), FILE_ATTRIBUTE_NORMAL); }, "file " + firstCopy + ": attributes 0 -> 2"},
        {[&] { SetValue(newKey, "Font Size", REG_DWORD, std::string("\x0C\0\0\0", 4)); },
         [&] { SetValue(newKey, "Font Size", REG_DWORD, std::string("\x0B\0\0\0", 4)); },
         "value " + newKey + "|Font Size: data"},
        {[&] { SetValue(newKey, "Flags Record", REG_DWORD, std::string("\x01\0\0\0", 4)); },
         [&] { SetValue(newKey, "Flags Record", REG_DWORD, std::string("\x02\0\0\0", 4)); },
         "value " + newKey + "|Flags Record: data"},
        {[&] { WritePrivateProfileStringA("Shared", "Size", "12", newIni.c_str()); },
         [&] { WritePrivateProfileStringA("Shared", "Size", "10", newIni.c_str()); },
         "INI key " + newIni + "|[Shared]Size: value 10 -> 12"},
        {[&] { SetValue(newKey, "File1", REG_SZ, docs + "\\Work\\Draft 1.doc" + std::string(1, '\0')); },
         [&] { SetValue(newKey, "File1", REG_SZ, target / "Docs\\Work\\Draft 1.doc" + std::string(1, '\0')); },
         "value " + newKey + "|File1: data"},
        {[&] { CopyFileA(lnk.c_str(), newLnk.c_str(), FALSE); },
         [&] {
             ProfilePlan rewritten;
             rewritten.shortcuts.push_back({newLnk, target / "Docs\\Work", "", ""});
             SeedProfile(rewritten);
         },
         "file " + newLnk + ": target " + target / "Docs\\Work" + " -> " + docs + "\\Work"},
        {[&] { DeleteFileA(firstCopy.c_str()); }, [&] { CopyFileA(first->oldPath.c_str(), firstCopy.c_str(), FALSE); },
         "file " + firstCopy + ": missing"},
    };
    // The check is run again after each mend. An item not fully restored would otherwise add its
    // line to every later case and hide which step went wrong.
    for (const auto &c : cases) {
        c.spoil();
        EXPECT_EQ(c.found + "\n", Joined(CheckSelection(loaded)));
        c.mend();
        EXPECT_EQ("", Joined(CheckSelection(loaded)));
    }
    HKEY root;
    std::string subkey;
    ASSERT_TRUE(SplitRegistryPath(newKey, root, subkey));
    // Removes the new key with all its values. This test created it through SetValue, outside the
    // seeded plan, so it clears it up itself.
    SHDeleteKeyA(root, subkey.c_str());
}

// The selection of a task is what its journals copy, with each disk
// journal's branches as a mapping.
TEST(TaskSelectionTest, EveryItemTheJournalsCopy)
{
    using namespace tasktest;
    ComputerBuilder oldPc("Old", "ann", 1), newPc("New", "bob", 2);
    // a.txt is also on the new computer with the same size, and x.tmp falls under the ignore rule
    // below; neither is expected in the selection. b.lnk and Sub\c.txt remain to be copied.
    oldPc.Root(Disk(), "Disk")
        .Top(1, "C:\\", "Drive C Root Directory", "<Root Directory>")
        .Items({"C:\\Docs\\a.txt=5", "C:\\Docs\\b.lnk=3", "C:\\Docs\\Sub\\c.txt=1", "C:\\x.tmp=1"});
    // Soft|v is on both computers and drops out. The name "a\b" contains a backslash, which must
    // stay part of the value's name and not be read as a key.
    oldPc.Root(Reg(), "Registry")
        .Top(1, "HKEY_CURRENT_USER", "User Settings")
        .Items({"HKEY_CURRENT_USER\\Soft|v=4", "HKEY_CURRENT_USER\\Soft|a\\b=4", "HKEY_CURRENT_USER\\Old\\K|w=4"});
    newPc.Root(Disk(), "Disk").Top(1, "D:\\", "Drive C Root Directory", "<Root Directory>").Items({"D:\\Docs\\a.txt=5"});
    newPc.Root(Reg(), "Registry").Top(1, "HKEY_CURRENT_USER", "User Settings").Items({"HKEY_CURRENT_USER\\Soft|v=4"});
    Migration m(oldPc.Build(), newPc.Build());
    m.BranchRules(TREETYPE_DISK, "<All>").AddIgnoreLeafRule("*.tmp", "temporary files");
    CRuleAction resolve;
    resolve.SetCopySpecial(specialResolveShortcut);
    m.BranchRules(TREETYPE_DISK, "<All>").AddCustomRule("*.lnk", 13, resolve, "shortcuts");
    // The rules are added before the journals are made, and the selection is read from the task
    // afterwards.
    m.Journal(TREETYPE_DISK, 1, 1);
    m.Journal(TREETYPE_REGISTRY, 1, 1);

    const Selection selection = SelectionOfTask(m.Task());
    std::vector<std::string> items;
    // Writes an item as kind, old path and new path, with the special's number only when there is
    // one, so ordinary items stay short in the expected list.
    for (const SelectedItem &item : selection.items)
        items.push_back(std::string(1, item.kind) + " " + item.oldPath + " > " + item.newPath +
                        (item.special ? " special " + std::to_string(item.special) : ""));
    // The order is checked too: b.lnk comes before the subfolder Sub, and the missing keys Old and
    // Old\K come before the value w inside them. Docs and Soft exist on the new computer and are
    // not listed.
    EXPECT_EQ((std::vector<std::string>{
                  "F C:\\Docs\\b.lnk > D:\\Docs\\b.lnk special 7",
                  "D C:\\Docs\\Sub > D:\\Docs\\Sub",
                  "F C:\\Docs\\Sub\\c.txt > D:\\Docs\\Sub\\c.txt",
                  "K HKEY_CURRENT_USER\\Old > HKEY_CURRENT_USER\\Old",
                  "K HKEY_CURRENT_USER\\Old\\K > HKEY_CURRENT_USER\\Old\\K",
                  "V HKEY_CURRENT_USER\\Old\\K|w > HKEY_CURRENT_USER\\Old\\K|w",
                  "V HKEY_CURRENT_USER\\Soft|a\\b > HKEY_CURRENT_USER\\Soft|a\\b",
              }),
              items);
    ASSERT_EQ(1u, selection.mappings.size());
    EXPECT_EQ("C:\\", selection.mappings[0].oldPrefix);
    EXPECT_EQ("D:\\", selection.mappings[0].newPrefix);
    EXPECT_EQ("D:\\Docs\\x", selection.MapPath("C:\\Docs\\x"));
    EXPECT_EQ("\"D:\\Docs\\x\" and D:\\y", selection.MapText("\"C:\\Docs\\x\" and C:\\y"));
}

} // namespace
