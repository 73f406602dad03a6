// The system test: a whole migration by file between two test computers
// (two Wine prefixes, each with its own registry and drives), the realistic
// profile on both, every step the project's command: the new computer's
// snapshot into a file, Add Computer from it on the old one, Prepare for
// Move under the default rule set, Fill Van into a file; on the new
// computer Unload Van, the check of every item the rules selected, and
// Undo Migration, after which the new computer is exactly as before.
#include "tests/system/Scenario.h"

#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>

using namespace systest;

namespace {

// The far process: the new computer.
TEST(SystemTest, DISABLED_NewComputer)
{
    EXPECT_TRUE(RunNewComputer(ImportedOptions())) << "runs as the new computer of SystemTest.WholeMigrationByFile";
}

bool Holds(const std::vector<std::string> &lines, const std::string &part)
{
    return std::any_of(lines.begin(), lines.end(),
                       [&](const std::string &l) { return l.find(part) != std::string::npos; });
}

TEST(SystemTest, WholeMigrationByFile)
{
    tov::TempDir meeting("T:\\wine");
    ScenarioOptions options;
    options.meeting = meeting.Path();
    options.bigFile = true;
    const ScenarioResult r =
        RunOldComputer(options, "sysnew",
                       {tov::TestBinPath("system_test.exe"), "--gtest_also_run_disabled_tests",
                        "--gtest_filter=SystemTest.DISABLED_NewComputer"});
    for (const std::string &line : Describe(r))
        std::cout << line << "\n";
    ASSERT_TRUE(r.ok) << r.error << "\n" << r.newLog;

    // The rules selected the profile: its documents, its settings and INI
    // keys, its shortcuts and start-up records copied specially.
    EXPECT_GE(r.selectedFiles, 3000u);
    EXPECT_GE(r.selectedValues, 30u);
    EXPECT_GE(r.selectedIniKeys, 5u);
    EXPECT_GE(r.special, 5u);
    // Every one arrived as it should, and the undo left nothing behind.
    EXPECT_TRUE(r.notArrived.empty());
    EXPECT_TRUE(r.notUndone.empty());
    // The old computer's start-up entries are disabled and recorded for the
    // start-up manager, which starts with Windows until the undo.
    EXPECT_TRUE(Holds(r.startupRecords, "HKEY_CURRENT_USER Run\\Notepad Plus Agent"));
    EXPECT_TRUE(Holds(r.startupRecords, "HKEY_LOCAL_MACHINE Run\\Tovsample Updater"));
    EXPECT_EQ("\"" + options.programFolder + "\\Orbelin\\Orbelin.exe\" /Startup", r.startupAfterUnload);
    EXPECT_EQ("(none)", r.startupAfterUndo);
    EXPECT_TRUE(Holds(r.newSaid, "Undo Migration complete"));
}

} // namespace
