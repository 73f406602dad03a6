// The start-up locations of the test computer, emptied before and after each
// test: Run and RunServices of both roots (Wine's own RunServices entry
// included), Orbelin's records, the two Startup folders and the persist
// folders. The test runs in a computer of its own, so nothing else sees
// these locations change.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "tests/support/TestSupport.h"
#include "orbelin/RunKeySource.h"
#include "orbelin/StartupFolderSource.h"

namespace orbtest {

// One record as the registry holds it; absent values stay absent.
struct Record {
    bool exists = false;
    bool hasCommandLine = false, hasDescription = false, hasFlags = false;
    std::string commandLine, description;
    DWORD flags = 0;
};

// "Software\Microsoft\Windows\CurrentVersion\<key>".
std::string LiveKeyPath(const char *keyName);
// "Software\Bexolt\Orbelin\<key>".
std::string SourceKeyPath(const char *keyName);

class OrbelinTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The six sources as the program makes them (from its table).
    std::unique_ptr<CRunKeySource> MachineRun();
    std::unique_ptr<CRunKeySource> MachineServices();
    std::unique_ptr<CRunKeySource> UserRun();
    std::unique_ptr<CRunKeySource> UserServices();
    std::unique_ptr<CStartupFolderSource> StartupGroup();
    std::unique_ptr<CStartupFolderSource> CommonStartup();
    // A loaded source of either kind.
    template <class Source>
    static std::unique_ptr<Source> Loaded(std::unique_ptr<Source> source)
    {
        source->Load();
        return source;
    }

    // Live Run values.
    static void SetLive(HKEY root, const char *keyName, const char *name, const std::string &data,
                        DWORD type = REG_SZ);
    static bool GetLive(HKEY root, const char *keyName, const char *name, std::string *data = nullptr);

    // Records, written value by value as a test needs them.
    static void WriteRecordText(HKEY root, const char *keyName, const char *item, const char *value,
                                const std::string &data, DWORD type = REG_SZ);
    static void WriteRecordFlags(HKEY root, const char *keyName, const char *item, DWORD flags);
    static void WriteRecord(HKEY root, const char *keyName, const char *item, const char *commandLine,
                            const char *description, DWORD flags);
    static Record ReadRecord(HKEY root, const char *keyName, const char *item);

    // Shortcuts.
    static void MakeShortcut(const std::string &path, const std::string &target, const std::string &arguments,
                             const std::string &description);
    static std::string Folder(int csidl);

    // The lock list of this test (in its program folder).
    void WriteLockList(const std::string &text);

    // Empties every start-up location (SetUp and TearDown do it too).
    static void Clear();

    std::unique_ptr<tov::TempDir> m_programFolder;
};

} // namespace orbtest
