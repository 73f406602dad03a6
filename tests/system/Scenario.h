// A whole migration by file between two test computers, as a person runs it
// with the program: each computer has Tovanel installed in its Program Files
// and set up as the program sets itself up (the application's own engine
// set-up, its project with this computer first, the default rule set), and
// the realistic profile seeded. The new computer takes its snapshot into a
// file; the old computer adds that computer from the file, prepares for
// the move under the default rule set and fills the van into a file; the
// new computer unloads it, every item the rules selected is checked there,
// and Undo Migration restores it. Every step is the project's command, its
// dialogs answered by scripted prompts.
//
// The two computers are two processes in two Wine prefixes that meet in a
// folder both see (on T:): the old computer's side starts the new one's and
// waits for its files. The system test, the scenario tool and the
// whole-migration benchmark run it.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace systest {

struct ScenarioOptions {
    // The folder both computers see; the snapshot, the van and the new
    // computer's report meet there.
    std::string meeting;
    // The old computer's documents and their bytes (see ProfileOptions).
    int documents = 3000;
    ULONGLONG documentBytes = 0;
    bool bigFile = false;
    // Where each computer has Tovanel.
    std::string programFolder = "C:\\Program Files\\Tovanel";
    // The profiles are taken off again at the end.
    bool unseed = true;
};

// One step's figures: its time, and the bytes and items it moved.
struct StepFigures {
    double seconds = 0;
    ULONGLONG bytes = 0;
    ULONGLONG items = 0;
};

struct ScenarioResult {
    bool ok = false;
    // Why the scenario could not run to its end.
    std::string error;
    // The journals and what they copy ("title: n items, n bytes").
    std::vector<std::string> journals;
    // Every item the rules selected: "file C:\old\path -> C:\new\path".
    std::vector<std::string> moved;
    // Items the rules selected, by kind, and those copied specially.
    size_t selected = 0, selectedFiles = 0, selectedValues = 0, selectedIniKeys = 0, special = 0;
    // On the new computer: every selected item that did not arrive as it
    // should, and every difference after the undo (both empty when right).
    std::vector<std::string> notArrived;
    std::vector<std::string> notUndone;
    // The start-up manager's Run value after the unload and after the undo.
    std::string startupAfterUnload, startupAfterUndo;
    // Start-up entries of the old computer disabled and recorded for the
    // start-up manager on the new one.
    std::vector<std::string> startupRecords;
    // What the program said (message boxes, prompts) on either computer.
    std::vector<std::string> oldSaid, newSaid;
    StepFigures snapshot, journalBuild, fill, unload, undo;
    ULONGLONG vanBytes = 0, snapshotFileBytes = 0;
    // The profile's file above 4 GiB could not be held sparse here.
    bool bigFileLeftOut = false;
    // The new computer's own log.
    std::string newLog;
};

// The old computer's side, which starts the new computer's ("computer"
// names its test computer; program and arguments start the new side, which
// must call RunNewComputer with the same options).
ScenarioResult RunOldComputer(const ScenarioOptions &options, const std::string &computer,
                              const std::vector<std::string> &newSideCommand);
// The new computer's side; false (with the reason in its report) on failure.
bool RunNewComputer(const ScenarioOptions &options);

// The options as environment variables for the new side, and back.
void ExportOptions(const ScenarioOptions &options);
ScenarioOptions ImportedOptions();

// The result as lines for people (what moved, what was checked, the
// figures); with bItems every item moved too.
std::vector<std::string> Describe(const ScenarioResult &result, bool bItems = false);

} // namespace systest
