// One side of a migration between two test computers over a channel (the
// network or the cable): this computer as the project has it, with its
// disk in a folder of the test and its registry in a key of the test, the
// logs and undo ring of the test, the project itself with its prompts, the
// message boxes and the engine's prompts. The old computer gets a user's
// profile (documents in nested folders with long names, blanks and letters
// of code page 1252, read-only and hidden files, an empty folder, an INI
// file, registry values of every kind and an empty default value), the new
// computer a few items of its own beside it.
//
// The check, item by item: after the unload the new computer holds every
// item of the old computer's profile as it was there and keeps its own;
// after the undo it is exactly as before. States are compared as text
// (tests/support/StateDump.h), paths relative to the folder and key.
#pragma once

#include "app/controlcenter/Project.h"
#include "app/controlcenter/ProjectPrompts.h"

#include "engine/rules/RuleSetRef.h"

#include "tests/engine/tasks/LiveFixtures.h"
#include "tests/support/MessageBoxCapture.h"
#include "tests/support/PromptCapture.h"
#include "tests/support/TestSupport.h"

#include <string>

namespace systest {

// Answers Add Computer and Fill Van with the transfer the test sets.
class TransferPrompts : public CProjectPrompts {
public:
    TransferPrompts() { m_prev = SetProjectPrompts(this); }
    ~TransferPrompts() override { SetProjectPrompts(m_prev); }
    BOOL AddComputer(CTransferChoice &choice) override
    {
        choice = transfer;
        return TRUE;
    }
    BOOL FillVan(LPCSTR, CTransferChoice &choice) override
    {
        choice = transfer;
        return TRUE;
    }
    CTransferChoice transfer;

private:
    CProjectPrompts *m_prev;
};

class MigrationSide {
public:
    explicit MigrationSide(const char *friendly);
    ~MigrationSide();

    // The profiles; FALSE when an item could not be made.
    bool SeedOld();
    bool SeedNew();
    // The folder and the key as text.
    std::string State() const;
    // What the new computer must hold after the unload: its own state
    // (before) with every item of the old computer's state over it.
    static std::string Expected(const std::string &newBefore, const std::string &oldState);

    // The fill task from this computer to the project's second computer,
    // under the built-in rule sets Base and Ini.
    BOOL CreateFillTask();

    // A file shared by the two sides (a folder on T:, the build tree).
    static std::string Shared(const std::string &folder, const std::string &name);

    tov::TempDir dir;
    tov::TempRegKey key;
    std::string data;
    livetest::TaskLogs logs;
    tov::MessageBoxCapture boxes;
    tov::PromptCapture prompts;
    TransferPrompts transfers;
    CProject project;
    CMachine *thisPc = nullptr;
    CRuleSetRef rules;
};

} // namespace systest
