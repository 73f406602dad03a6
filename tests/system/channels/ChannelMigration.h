// One side of a migration between two test computers over a channel (the
// network or the cable): this computer as the project has it, with its
// disk in a folder of the test and its registry in a key of the test, the
// logs and undo ring of the test, the project itself with its prompts, the
// message boxes and the engine's prompts. Each computer gets the system
// test's realistic profile (tests/system/ProfilePlan.h; a smaller one)
// placed in its folder and key: the profile's drive C: becomes the folder,
// its HKEY_CURRENT_USER and HKEY_LOCAL_MACHINE keys subkeys "HKCU" and
// "HKLM" of the key.
//
// The check, item by item (tests/system/MigrationCheck.h): the old
// computer saves what its fill task selected, with each item's state there;
// after the unload the new computer holds every selected item as it should;
// after the undo it is exactly as its capture before the unload.
#pragma once

#include "app/controlcenter/Project.h"
#include "app/controlcenter/ProjectPrompts.h"

#include "engine/rules/RuleSetRef.h"

#include "tests/engine/tasks/LiveFixtures.h"
#include "tests/system/MigrationCheck.h"
#include "tests/system/ProfilePlan.h"
#include "tests/support/MessageBoxCapture.h"
#include "tests/support/PromptCapture.h"
#include "tests/support/TestSupport.h"

#include <string>
#include <vector>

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

    // The profile of the role placed in the folder and key; the reason
    // when an item could not be made, else empty.
    std::string Seed(ProfileOptions::Role role);
    // What a capture of this computer takes: the folder and the key.
    CaptureScope Scope() const;
    // The old computer: what the fill task's journals copy, with the old
    // states, saved for the new computer.
    bool SaveSelection(const std::string &file);
    // The new computer: one line per selected item that did not arrive (a
    // merged INI file's keys that it had before, in its capture then, keep
    // their values).
    static std::vector<std::string> CheckArrived(const std::string &selectionFile, const StateCapture &before);

    // The fill task from this computer to the project's second computer,
    // under the built-in rule sets Base and Ini.
    BOOL CreateFillTask();

    // A file shared by the two sides (a folder on T:, the build tree).
    static std::string Shared(const std::string &folder, const std::string &name);

    tov::TempDir dir;
    tov::TempRegKey key;
    std::string data;
    ProfilePlan plan;
    livetest::TaskLogs logs;
    tov::MessageBoxCapture boxes;
    tov::PromptCapture prompts;
    TransferPrompts transfers;
    CProject project;
    CMachine *thisPc = nullptr;
    CRuleSetRef rules;
};

} // namespace systest
