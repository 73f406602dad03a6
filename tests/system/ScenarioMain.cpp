// The scenario outside the test suite: tools/scenario runs it on two test
// computers of its own and prints what moved. With "--new" it is the new
// computer's side, started by the old one.
#include "tests/system/Scenario.h"

#include "tests/support/TestSupport.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

using namespace systest;

int main(int argc, char **argv)
{
    // The new side reads its options from environment variables, so nothing after this switch is
    // looked at. It counts only as the first argument; anywhere else it ends in the usage message.
    if (argc > 1 && std::strcmp(argv[1], "--new") == 0)
        return RunNewComputer(ImportedOptions()) ? 0 : 1;

    ScenarioOptions options;
    std::string newComputer = "scennew";
    bool items = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // A switch that needs a value but comes last fails its own test and falls through to the
        // usage message. Megabytes become bytes by a shift: 3 gives 3 << 20 = 3145728.
        if (arg == "--documents" && i + 1 < argc)
            options.documents = std::atoi(argv[++i]);
        else if (arg == "--megabytes" && i + 1 < argc)
            options.documentBytes = std::strtoull(argv[++i], nullptr, 10) << 20;
        else if (arg == "--big")
            options.bigFile = true;
        else if (arg == "--list")
            items = true;
        else if (arg == "--keep")
            options.unseed = false;
        else if (arg == "--new-computer" && i + 1 < argc)
            newComputer = argv[++i];
        else {
            std::fprintf(stderr, "usage: scenario [--documents N] [--megabytes M] [--big] [--list] [--keep]\n");
            return 2;
        }
    }
    tov::TempDir meeting("T:\\wine");
    options.meeting = meeting.Path();
    const ScenarioResult result = RunOldComputer(options, newComputer, {tov::TestBinPath("scenario.exe"), "--new"});
    for (const std::string &line : Describe(result, items))
        std::printf("%s\n", line.c_str());
    if (!result.ok && !result.newLog.empty())
        std::printf("The new computer's log:\n%s", result.newLog.c_str());
    // A scenario that ran to its end still exits with 1 if an item did not arrive or the undo left
    // a difference, so a calling script needs only the exit code.
    return result.ok && result.notArrived.empty() && result.notUndone.empty() ? 0 : 1;
}
