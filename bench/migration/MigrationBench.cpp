// The whole migration's speed: the scenario of the system test (the new
// computer's snapshot, the fill under the default rule set into a file, the
// unload and the undo, each the project's command) with the old computer's
// documents at 10, 100 and 1000 MB of files, their number growing with
// them. It prints bytes and items per second of each step and how the time
// grows with the size (goal: linearly, a ratio near 1 per step).
//   migration_bench [MB...]        (default 10 100 1000)
// With "--new" it is the new computer's side, which the old one starts.
#include "tests/system/Scenario.h"

#include "tests/support/TestSupport.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

using namespace systest;

namespace {

struct Row {
    unsigned megabytes = 0;
    ScenarioResult result;
};

double PerSecond(double amount, double seconds)
{
    return seconds > 0 ? amount / seconds : 0;
}

void PrintTable(const std::vector<Row> &rows)
{
    std::printf("\nwhole migration by file (default rule set), old computer's documents at each size\n");
    std::printf("%6s %7s | %-22s | %-22s | %-22s | %-22s\n", "MB", "docs", "snapshot (items/s)", "fill MB/s, items/s",
                "unload MB/s, items/s", "undo s");
    for (const Row &row : rows) {
        const ScenarioResult &r = row.result;
        const double mb = static_cast<double>(r.fill.bytes) / 1048576.0;
        std::printf("%6u %7zu | %6.1f s %10.0f/s | %6.1f s %5.1f %6.0f | %6.1f s %5.1f %6.0f | %6.1f s%s\n",
                    row.megabytes, r.selectedFiles, r.snapshot.seconds,
                    PerSecond(static_cast<double>(r.snapshot.items), r.snapshot.seconds),
                    r.fill.seconds + r.journalBuild.seconds, PerSecond(mb, r.fill.seconds + r.journalBuild.seconds),
                    PerSecond(static_cast<double>(r.fill.items), r.fill.seconds + r.journalBuild.seconds),
                    r.unload.seconds, PerSecond(mb, r.unload.seconds),
                    PerSecond(static_cast<double>(r.unload.items), r.unload.seconds), r.undo.seconds,
                    r.ok ? "" : "  (failed)");
    }
    // Growth: seconds per MB of each step against the first size's.
    if (rows.size() < 2)
        return;
    const ScenarioResult &first = rows.front().result;
    auto perMb = [](const ScenarioResult &r, double seconds) {
        const double mb = static_cast<double>(r.fill.bytes) / 1048576.0;
        return mb > 0 ? seconds / mb : 0;
    };
    std::printf("\ntime per MB against %u MB (1.0 = linear)\n", rows.front().megabytes);
    std::printf("%6s | %8s | %8s | %8s\n", "MB", "fill", "unload", "undo");
    for (const Row &row : rows) {
        const ScenarioResult &r = row.result;
        auto ratio = [&](double a, double b) { return b > 0 ? a / b : 0; };
        std::printf("%6u | %8.2f | %8.2f | %8.2f\n", row.megabytes,
                    ratio(perMb(r, r.fill.seconds + r.journalBuild.seconds),
                          perMb(first, first.fill.seconds + first.journalBuild.seconds)),
                    ratio(perMb(r, r.unload.seconds), perMb(first, first.unload.seconds)),
                    ratio(perMb(r, r.undo.seconds), perMb(first, first.undo.seconds)));
    }
}

} // namespace

int main(int argc, char **argv)
{
    if (argc > 1 && std::strcmp(argv[1], "--new") == 0)
        return RunNewComputer(ImportedOptions()) ? 0 : 1;
    std::vector<unsigned> sizes;
    for (int i = 1; i < argc; ++i)
        sizes.push_back(static_cast<unsigned>(std::strtoul(argv[i], nullptr, 10)));
    if (sizes.empty())
        sizes = {10, 100, 1000};

    std::vector<Row> rows;
    bool ok = true;
    for (unsigned mb : sizes) {
        tov::TempDir meeting("T:\\wine");
        ScenarioOptions options;
        options.meeting = meeting.Path();
        options.documentBytes = static_cast<ULONGLONG>(mb) << 20;
        // A document of 33 KB on average, as in the natural mix.
        options.documents = static_cast<int>(mb < 10 ? 300 : mb * 30);
        std::printf("migration of %u MB in %d documents...\n", mb, options.documents);
        std::fflush(stdout);
        Row row;
        row.megabytes = mb;
        row.result = RunOldComputer(options, "benchnew", {"T:\\bench\\bin\\migration_bench.exe", "--new"});
        if (!row.result.ok || !row.result.notArrived.empty() || !row.result.notUndone.empty()) {
            ok = false;
            for (const std::string &line : Describe(row.result))
                std::printf("  %s\n", line.c_str());
        }
        rows.push_back(row);
    }
    PrintTable(rows);
    return ok ? 0 : 1;
}
