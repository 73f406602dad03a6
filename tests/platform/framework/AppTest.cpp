// Command targets and message maps, the command line, the application
// object's start-up and its per-user profile, text files, string arrays
// and the owning pointer vector.
#include <gtest/gtest.h>

#include "common/OwningPtrVector.h"
#include "platform/framework/Framework.h"
#include "tests/support/TestSupport.h"

#include <shlwapi.h>

#include <string>
#include <vector>

namespace {

// Tests the framework's pieces through small derived classes that record what the framework calls.
// The command handlers of the two target classes append to one list, so its contents show which
// message map entry ran and in what order. CTestApp does the same for the start-up sequence with a
// string of letters. The profile tests share a fixture whose application object must exist before
// the framework is initialized, and whose registry key has a unique name and is deleted
// afterwards.
class CBaseTarget : public CCmdTarget {
public:
    std::vector<std::string> calls;
    // Lets a test choose the state that the update handler for 101 sets.
    BOOL allowPaste = TRUE;

protected:
    void OnOpen() { calls.push_back("base open"); }
    void OnPaste() { calls.push_back("paste"); }
    void OnUpdatePaste(CCmdUI *pCmdUI) { pCmdUI->Enable(allowPaste); }
    DECLARE_MESSAGE_MAP()
};

// 101 has both a command and an update entry, while 100 has a command alone; the update tests rely
// on that difference.
BEGIN_MESSAGE_MAP(CBaseTarget, CCmdTarget)
    ON_COMMAND(100, OnOpen)
    ON_COMMAND(101, OnPaste)
    ON_UPDATE_COMMAND_UI(101, OnUpdatePaste)
END_MESSAGE_MAP()

class CDerivedTarget : public CBaseTarget {
public:
    // When TRUE, OnSave returns FALSE and so leaves the command to the next matching entry.
    BOOL declineSave = FALSE;

protected:
    void OnOpen() { calls.push_back("derived open"); }
    void OnView(UINT nID) { calls.push_back("view " + std::to_string(nID)); }
    // An ON_COMMAND_EX handler tells by its result whether the command is done. FALSE lets the
    // search go on.
    BOOL OnSave(UINT nID)
    {
        calls.push_back("save tried");
        return !declineSave;
    }
    void OnSaveFallback() { calls.push_back("save fallback"); }
    void OnUpdateView(CCmdUI *pCmdUI)
    {
        // One handler serves the ids 200 to 203, and 202 alone gets the mark.
        pCmdUI->SetRadio(pCmdUI->m_nID == 202);
        pCmdUI->SetText("View");
    }
    void OnUpdateCheck(CCmdUI *pCmdUI) { pCmdUI->SetCheck(2); }
    // Gives the item back as if this handler did not exist, so DoUpdate reports it as not updated.
    void OnUpdatePassOn(CCmdUI *pCmdUI) { pCmdUI->ContinueRouting(); }
    DECLARE_MESSAGE_MAP()
};

// Entries are tried in order: 300 is listed twice, and the extended handler must stand before its
// fallback. 301 and 302 have update entries but no command entry, which the disable rule depends
// on.
BEGIN_MESSAGE_MAP(CDerivedTarget, CBaseTarget)
    ON_COMMAND(100, OnOpen)
    ON_COMMAND_RANGE(200, 203, OnView)
    ON_UPDATE_COMMAND_UI_RANGE(200, 203, OnUpdateView)
    ON_COMMAND_EX(300, OnSave)
    ON_COMMAND(300, OnSaveFallback)
    ON_UPDATE_COMMAND_UI(301, OnUpdateCheck)
    ON_UPDATE_COMMAND_UI(302, OnUpdatePassOn)
END_MESSAGE_MAP()

TEST(CmdTarget, CommandsRouteThroughTheMapsOfTheClassAndItsBases)
{
    CDerivedTarget target;
    // 203 is the last id of the range and 204 the first beyond it. A null call means that no
    // handler may run.
    const struct {
        UINT id;
        BOOL handled;
        const char *call;
    } cases[] = {
        {100, TRUE, "derived open"}, // the derived map comes first
        {101, TRUE, "paste"},        // found in the base map
        {202, TRUE, "view 202"},
        {203, TRUE, "view 203"},
        {204, FALSE, nullptr},
        {999, FALSE, nullptr},
    };
    for (const auto &c : cases) {
        // The target is reused for all cases, so the record is emptied before each.
        target.calls.clear();
        EXPECT_EQ(c.handled, target.OnCmdMsg(c.id, CN_COMMAND, nullptr, nullptr)) << c.id;
        if (c.call) {
            // Exactly one call: 100 is in both maps, and the derived handler must end the search
            // before the base's OnOpen is reached.
            ASSERT_EQ(1u, target.calls.size()) << c.id;
            EXPECT_EQ(c.call, target.calls[0]);
        } else {
            EXPECT_TRUE(target.calls.empty()) << c.id;
        }
    }
}

// The command counts as handled both times: first OnSave accepts it, then it declines and the
// fallback takes over.
TEST(CmdTarget, ExtendedHandlerMayDecline)
{
    CDerivedTarget target;
    EXPECT_TRUE(target.OnCmdMsg(300, CN_COMMAND, nullptr, nullptr));
    EXPECT_EQ(std::vector<std::string>({"save tried"}), target.calls);
    target.calls.clear();
    target.declineSave = TRUE;
    EXPECT_TRUE(target.OnCmdMsg(300, CN_COMMAND, nullptr, nullptr));
    EXPECT_EQ(std::vector<std::string>({"save tried", "save fallback"}), target.calls);
}

TEST(CmdTarget, HandlerInfoFindsWithoutCalling)
{
    CDerivedTarget target;
    AFX_CMDHANDLERINFO info = {nullptr, nullptr};
    // With an info structure passed, OnCmdMsg reports the target and the map entry it found and
    // leaves the handler uncalled.
    EXPECT_TRUE(target.OnCmdMsg(101, CN_COMMAND, nullptr, &info));
    EXPECT_EQ(&target, info.pTarget);
    ASSERT_NE(nullptr, info.pEntry);
    EXPECT_EQ(101u, info.pEntry->nID);
    EXPECT_TRUE(target.calls.empty());
}

TEST(CmdUI, UpdateHandlersSetTheState)
{
    CDerivedTarget target;
    const struct {
        UINT id;
        BOOL updated;
        BOOL enabled;
        int check;
        BOOL radio;
        const char *text;
    } cases[] = {
        {101, TRUE, TRUE, 0, FALSE, ""},     // enabled by its handler
        {202, TRUE, TRUE, 1, TRUE, "View"},  // radio on
        {201, TRUE, TRUE, 0, TRUE, "View"},  // radio off
        {301, TRUE, FALSE, 2, FALSE, ""},    // check only: no command handler, so disabled
        {100, FALSE, TRUE, 0, FALSE, ""},    // command without update handler stays enabled
        {999, FALSE, FALSE, 0, FALSE, ""},   // unknown command: disabled
        {302, FALSE, FALSE, 0, FALSE, ""},   // the handler passed it on, nobody else has it
    };
    for (const auto &c : cases) {
        // A new object per case, since the state set by one update would otherwise carry over to
        // the next.
        CCmdUI ui;
        ui.m_nID = c.id;
        // TRUE turns on the rule that disables items without a command handler. The result is a
        // separate matter, telling whether an update handler took the item: 100 gives FALSE but
        // stays enabled, 301 gives TRUE but is disabled.
        EXPECT_EQ(c.updated, ui.DoUpdate(&target, TRUE)) << c.id;
        EXPECT_EQ(c.enabled, ui.m_bEnabled) << c.id;
        EXPECT_EQ(c.check, ui.m_nCheck) << c.id;
        EXPECT_EQ(c.radio, ui.m_bRadio) << c.id;
        EXPECT_STREQ(c.text, ui.m_strText) << c.id;
    }
    // 101 still has its command handler, so the disabled state can only come from the update
    // handler.
    target.allowPaste = FALSE;
    CCmdUI ui;
    ui.m_nID = 101;
    ui.DoUpdate(&target, TRUE);
    EXPECT_FALSE(ui.m_bEnabled);
    // Without the disable rule, an unhandled command keeps its state.
    CCmdUI keep;
    // A new CCmdUI starts out enabled, so TRUE after the update means that nothing touched it.
    keep.m_nID = 999;
    EXPECT_FALSE(keep.DoUpdate(&target, FALSE));
    EXPECT_TRUE(keep.m_bEnabled);
}

struct ParsedLine {
    int command;
    // Not owned: it points to a literal in the expected values and to the static string of Parse
    // in the results.
    const char *file;
    BOOL splash, embedded, automated;
};

ParsedLine Parse(std::vector<const char *> args)
{
    // The parser expects argv as main gets it, with the program's name first, so the cases can
    // list just the arguments.
    args.insert(args.begin(), "prog.exe");
    CCommandLineInfo info;
    AfxParseCommandLine(info, static_cast<int>(args.size()), args.data());
    // Static, so that the returned pointer outlives the call. The next call overwrites it, so a
    // result must be used before Parse runs again.
    static std::string file;
    file = info.m_strFileName.Str();
    return {info.m_nShellCommand, file.c_str(), info.m_bShowSplash, info.m_bRunEmbedded, info.m_bRunAutomated};
}

TEST(CommandLine, FrameworkSwitchesAndDocument)
{
    // Switches start with '-' or '/' and ignore case. A document turns FileNew into FileOpen, but
    // leaves the command of an earlier /p as it is. Unknown switches are skipped on either side of
    // the document. The embedding, automation and DDE switches also turn off the splash screen.
    const struct {
        std::vector<const char *> args;
        ParsedLine expected;
    } cases[] = {
        {{}, {CCommandLineInfo::FileNew, "", TRUE, FALSE, FALSE}},
        {{"C:\\a.qdv"}, {CCommandLineInfo::FileOpen, "C:\\a.qdv", TRUE, FALSE, FALSE}},
        {{"-EMBEDDING"}, {CCommandLineInfo::FileNew, "", FALSE, TRUE, FALSE}},
        {{"/automation"}, {CCommandLineInfo::FileNew, "", FALSE, FALSE, TRUE}},
        {{"/dde"}, {CCommandLineInfo::FileDDE, "", FALSE, FALSE, FALSE}},
        {{"/p", "x.qdj"}, {CCommandLineInfo::FilePrint, "x.qdj", TRUE, FALSE, FALSE}},
        {{"/Unregserver"}, {CCommandLineInfo::AppUnregister, "", TRUE, FALSE, FALSE}},
        {{"/unknown", "doc.qds"}, {CCommandLineInfo::FileOpen, "doc.qds", TRUE, FALSE, FALSE}},
        {{"doc.qds", "/unknown"}, {CCommandLineInfo::FileOpen, "doc.qds", TRUE, FALSE, FALSE}},
    };
    for (const auto &c : cases) {
        ParsedLine got = Parse(c.args);
        std::string label = c.args.empty() ? "(none)" : c.args[0];
        EXPECT_EQ(c.expected.command, got.command) << label;
        EXPECT_STREQ(c.expected.file, got.file) << label;
        EXPECT_EQ(c.expected.splash, got.splash) << label;
        EXPECT_EQ(c.expected.embedded, got.embedded) << label;
        EXPECT_EQ(c.expected.automated, got.automated) << label;
    }
}

// A program's own switch that lets the base finish the line.
class CMyCommandLineInfo : public CCommandLineInfo {
public:
    BOOL menu = FALSE;
    void ParseParam(LPCSTR pszParam, BOOL bFlag, BOOL bLast) override
    {
        if (bFlag && CString(pszParam).CompareNoCase("menu") == 0) {
            menu = TRUE;
            // The base is not called for this switch, so the work due after the last argument must
            // be asked for here. Otherwise a line ending in "-menu" would skip it.
            ParseLast(bLast);
            return;
        }
        CCommandLineInfo::ParseParam(pszParam, bFlag, bLast);
    }
};

TEST(CommandLine, DerivedSwitchesLeaveTheRestToTheBase)
{
    // The program's own switch comes last on purpose: FileOpen is then reached through the
    // ParseLast call in the derived class.
    const char *argv[] = {"prog.exe", "doc.qdv", "-MeNu"};
    CMyCommandLineInfo info;
    AfxParseCommandLine(info, 3, argv);
    EXPECT_TRUE(info.menu);
    EXPECT_EQ(CCommandLineInfo::FileOpen, info.m_nShellCommand);
    EXPECT_STREQ("doc.qdv", info.m_strFileName);
}

class CTestApp : public CWinApp {
public:
    explicit CTestApp(LPCSTR name = nullptr, BOOL initResult = TRUE) : CWinApp(name), m_initResult(initResult) {}
    BOOL InitApplication() override
    {
        steps += "A";
        return CWinApp::InitApplication();
    }
    BOOL InitInstance() override
    {
        steps += "I";
        // The quit message is posted before the loop starts, so Run finds it waiting and ends by
        // itself. The 7 is the exit code that the message carries.
        if (m_initResult)
            PostQuitMessage(7);
        return m_initResult;
    }
    int Run() override
    {
        steps += "R";
        return CWinApp::Run();
    }
    int ExitInstance() override
    {
        steps += "X";
        // The added 100 shows that the program's exit code is what this override returns, and not
        // the value Run ended with.
        return CWinApp::ExitInstance() + 100;
    }
    BOOL OnIdle(LONG lCount) override
    {
        idles++;
        return CWinApp::OnIdle(lCount);
    }
    std::string steps;
    int idles = 0;

private:
    BOOL m_initResult;
};

TEST(WinApp, StartWithoutAMessageLoopWhenInitInstanceFails)
{
    CTestApp app(nullptr, FALSE);
    // Constructing the object is enough to make it the current application; AfxWinMain has not run
    // yet.
    EXPECT_EQ(&app, AfxGetApp());
    // No quit code was set, so the base returns 0 and the override makes it 100. There is no R in
    // the steps, but ExitInstance still runs.
    EXPECT_EQ(100, AfxWinMain(GetModuleHandleA(nullptr), nullptr, const_cast<LPSTR>(""), SW_HIDE));
    EXPECT_EQ("AIX", app.steps);
    EXPECT_EQ(SW_HIDE, app.m_nCmdShow);
}

TEST(WinApp, RunPumpsUntilQuitThenExits)
{
    CTestApp app;
    // The posted 7 comes back from the base's ExitInstance, and 7 + 100 = 107.
    EXPECT_EQ(107, AfxWinMain(GetModuleHandleA(nullptr), nullptr, const_cast<LPSTR>(""), SW_SHOW));
    EXPECT_EQ("AIRX", app.steps);
}

TEST(WinApp, NamesFromTheModule)
{
    {
        CTestApp app;
        // An unnamed application has no name until AfxWinInit reads one from the module.
        EXPECT_EQ(nullptr, app.m_pszAppName);
        ASSERT_TRUE(AfxWinInit(GetModuleHandleA(nullptr), nullptr, const_cast<LPSTR>(""), SW_SHOW));
        EXPECT_STREQ("FrameworkTest", app.m_pszAppName); // string 57344
        EXPECT_STREQ("FrameworkTest", AfxGetAppName());
        EXPECT_STREQ("framework_test", app.m_pszExeName);
        // Without a registry key the profile is an INI file named after the program.
        // SetRegistryKey below switches it to the application name.
        EXPECT_STREQ("framework_test.INI", app.m_pszProfileName);
        EXPECT_EQ(GetModuleHandleA(nullptr), AfxGetInstanceHandle());
        app.SetRegistryKey("Maker");
        EXPECT_STREQ("Maker", app.m_pszRegistryKey);
        EXPECT_STREQ("FrameworkTest", app.m_pszProfileName);
    }
    // The block above has ended, and the application's destructor must have cleared the current
    // pointer before the next object is made.
    EXPECT_EQ(nullptr, AfxGetApp());
    CTestApp named("Given");
    AfxWinInit(GetModuleHandleA(nullptr), nullptr, const_cast<LPSTR>(""), SW_SHOW);
    // A name given to the constructor wins over the one from the module's string table.
    EXPECT_STREQ("Given", named.m_pszAppName);
}

class ProfileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A unique name keeps the test off real settings and lets TearDown delete the whole tree.
        maker = tov::UniqueName("TovMaker");
        AfxWinInit(GetModuleHandleA(nullptr), nullptr, const_cast<LPSTR>(""), SW_SHOW);
    }
    void TearDown() override { SHDeleteKeyA(HKEY_CURRENT_USER, ("Software\\" + maker).c_str()); }
    std::string maker;
    // As a member it is constructed before SetUp runs, so AfxWinInit already finds a current
    // application.
    CTestApp app{"Prog"};
    tov::TempDir dir;
};

TEST_F(ProfileTest, RegistryStore)
{
    app.SetRegistryKey(maker.c_str());
    // Nothing is stored yet, so the default comes back. This one does not fit in 16 bits, so a
    // value cut short would show.
    EXPECT_EQ(629145600u, app.GetProfileInt("Settings", "Max File Size", 629145600));
    EXPECT_STREQ("dflt", app.GetProfileString("Settings", "Name", "dflt"));
    EXPECT_STREQ("", app.GetProfileString("Settings", "Name"));
    EXPECT_TRUE(app.WriteProfileInt("Settings", "Max File Size", 1000));
    EXPECT_TRUE(app.WriteProfileString("Settings", "Name", "Tovanel"));
    EXPECT_EQ(1000u, app.GetProfileInt("Settings", "Max File Size", 5));
    EXPECT_STREQ("Tovanel", app.GetProfileString("Settings", "Name", "dflt"));

    // The values are where the programs' users look for them.
    HKEY key = nullptr;
    // The path is made of the registry key, the profile name and the section. Write access is
    // asked for because a value of the wrong type is planted below.
    ASSERT_EQ(ERROR_SUCCESS, RegOpenKeyExA(HKEY_CURRENT_USER, ("Software\\" + maker + "\\Prog\\Settings").c_str(), 0,
                                           KEY_READ | KEY_WRITE, &key));
    DWORD type = 0, value = 0, size = sizeof value;
    EXPECT_EQ(ERROR_SUCCESS, RegQueryValueExA(key, "Max File Size", nullptr, &type, reinterpret_cast<BYTE *>(&value), &size));
    EXPECT_EQ(static_cast<DWORD>(REG_DWORD), type);
    EXPECT_EQ(1000u, value);
    // A string where a number is expected gives the default, and the other way round.
    EXPECT_EQ(ERROR_SUCCESS, RegSetValueExA(key, "Text", 0, REG_SZ, reinterpret_cast<const BYTE *>("12"), 3));
    RegCloseKey(key);
    EXPECT_EQ(9u, app.GetProfileInt("Settings", "Text", 9));
    EXPECT_STREQ("d", app.GetProfileString("Settings", "Max File Size", "d"));

    // The profile name switches at run time.
    app.SetProfileName("Other");
    // The stored 1000 lies under "Prog", so the default comes back under "Other". Switching back
    // makes the old values reachable again.
    EXPECT_EQ(5u, app.GetProfileInt("Settings", "Max File Size", 5));
    app.SetProfileName("Prog");

    // A null text deletes one value; a null entry name, further down, deletes the whole section.
    // Opening the section's key must then fail.
    EXPECT_TRUE(app.WriteProfileString("Settings", "Name", nullptr));
    EXPECT_STREQ("gone", app.GetProfileString("Settings", "Name", "gone"));
    EXPECT_TRUE(app.WriteProfileString("Settings", nullptr, nullptr));
    EXPECT_EQ(ERROR_FILE_NOT_FOUND, RegOpenKeyExA(HKEY_CURRENT_USER, ("Software\\" + maker + "\\Prog\\Settings").c_str(),
                                                  0, KEY_READ, &key));
}

TEST_F(ProfileTest, IniFileWithoutRegistryKey)
{
    // A full path, because the Windows profile functions look for a bare file name in the Windows
    // folder.
    std::string ini = dir / "prog.ini";
    app.SetProfileName(ini.c_str());
    EXPECT_EQ(42u, app.GetProfileInt("Settings", "Port", 42));
    EXPECT_TRUE(app.WriteProfileInt("Settings", "Port", 29717));
    EXPECT_TRUE(app.WriteProfileString("Settings", "Name", "Tovanel"));
    EXPECT_EQ(29717u, app.GetProfileInt("Settings", "Port", 42));
    EXPECT_STREQ("Tovanel", app.GetProfileString("Settings", "Name", "x"));
    std::string text;
    // The file itself is read, which proves that the values went there and not to the registry.
    ASSERT_TRUE(tov::ReadFileBytes(ini, &text));
    EXPECT_NE(std::string::npos, text.find("Port=29717"));
    EXPECT_TRUE(app.WriteProfileString("Settings", "Name", nullptr));
    EXPECT_STREQ("x", app.GetProfileString("Settings", "Name", "x"));
    EXPECT_TRUE(app.WriteProfileString("Settings", nullptr, nullptr));
    EXPECT_EQ(42u, app.GetProfileInt("Settings", "Port", 42));
}

TEST(StdioFile, LinesInTextMode)
{
    tov::TempDir dir;
    std::string path = dir / "lines.txt";
    {
        // The block closes the file before its bytes are read, so nothing is left in the stream's
        // buffer.
        CStdioFile out(path.c_str(), CFile::modeCreate | CFile::modeWrite);
        out.WriteString("first\nsecond\n");
        out.WriteString("third");
    }
    std::string bytes;
    ASSERT_TRUE(tov::ReadFileBytes(path, &bytes));
    // Text mode writes each newline as CR LF, and the last line gets no ending of its own.
    EXPECT_EQ("first\r\nsecond\r\nthird", bytes);
    // Mixes both line endings with an empty line and an unended last line. ReadString must still
    // succeed for the empty line, or the loop would stop before "c".
    ASSERT_TRUE(tov::WriteFileBytes(path, "a\r\nb\n\nc"));
    CStdioFile in(path.c_str(), CFile::modeRead);
    // The starting text shows that reading replaces the string instead of adding to it.
    CString line("garbage");
    std::vector<std::string> lines;
    while (in.ReadString(line))
        lines.push_back(line.Str());
    EXPECT_EQ(std::vector<std::string>({"a", "b", "", "c"}), lines);
}

TEST(Collections, StringArray)
{
    CStringArray a;
    EXPECT_EQ(0, a.Add("one"));
    EXPECT_EQ(1, a.Add(CString("two")));
    a.InsertAt(0, "zero");
    EXPECT_EQ(3, a.GetSize());
    EXPECT_STREQ("zero", a[0]);
    EXPECT_STREQ("two", a.GetAt(2));
    // Inserting at 0 gave zero, one, two; removing index 1 moves "two" down into its place.
    a.RemoveAt(1);
    EXPECT_STREQ("two", a[1]);
    // The copy must own its strings: emptying a afterwards leaves b with its 2 elements.
    CStringArray b(a);
    a.RemoveAll();
    a.FreeExtra();
    EXPECT_EQ(0, a.GetSize());
    EXPECT_EQ(2, b.GetSize());
    // Setting index 2 of an empty array grows it to 3, with empty strings in the two slots before
    // it.
    a.SetAtGrow(2, "x");
    EXPECT_EQ(3, a.GetSize());
    EXPECT_TRUE(a[0].IsEmpty());
}

struct Counted {
    explicit Counted(int *counter) : m_counter(counter) {}
    // Virtual, so that deleting a CountedChild through a Counted pointer runs the child's
    // destructor as well.
    virtual ~Counted() { ++*m_counter; }
    int *m_counter;
};
struct CountedChild : Counted {
    CountedChild(int *counter, int *childCounter) : Counted(counter), m_child(childCounter) {}
    ~CountedChild() override { ++*m_child; }
    int *m_child;
};

TEST(OwningPtrVector, DeletesElementsThroughTheirVirtualDestructor)
{
    int deleted = 0, children = 0;
    {
        OwningPtrVector<Counted> v;
        v.push_back(new Counted(&deleted));
        v.push_back(new CountedChild(&deleted, &children));
        v.Add(new Counted(&deleted));
        // Release takes the third element out without deleting it, and the caller becomes its
        // owner. The counter therefore stays at 0 until the explicit delete.
        Counted *kept = v.Release(2);
        EXPECT_EQ(2u, v.size());
        delete kept;
        EXPECT_EQ(1, deleted);
        // Delete removes the element and destroys it, which brings the counter to 2 and leaves the
        // CountedChild alone in the vector.
        v.Delete(0);
        EXPECT_EQ(2, deleted);
    }
    // Leaving the block destroyed the vector and with it the last element: 2 + 1 = 3, with one
    // call of the child's destructor.
    EXPECT_EQ(3, deleted);
    EXPECT_EQ(1, children);
}

} // namespace
