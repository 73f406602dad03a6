// A migration on one test computer through the real servers: an old
// computer of two drives (folders "old\C" and "old\D" of the test) and a key
// (the test's key "old"), a new computer of one drive ("new\C") and a key
// ("new"), the built-in rule sets Base, Ini and Orbelin, and the fill, the
// unload and the undo between them, with the test's logs, undo ring,
// prompts and message boxes.
#pragma once

#include "tests/engine/tasks/LiveFixtures.h"

#include "tests/support/MessageBoxCapture.h"
#include "tests/support/PromptCapture.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace livetest {

class MigrationFixture : public ::testing::Test {
protected:
    MigrationFixture();
    ~MigrationFixture() override;

    // The computers as the tests make them (called once, at the first fill).
    virtual ComputerPlan OldPlan();
    virtual ComputerPlan NewPlan();

    // Builds the fill task from the rule set (once) and fills the van.
    BOOL Fill(const std::string &van = std::string());
    // A new unload task over the van (kept in `unload`), and a new undo task.
    BOOL Unload(const std::string &van = std::string());
    BOOL Undo();

    // The new computer's folders and key as text (tov::DumpFolder, DumpKey).
    std::string NewState();

    // The rule set copies this file name also where the new computer has it.
    void CopyPresentFile(const char *name);
    // A rule of the type's "<Before All>" set: items of the name pattern
    // (anywhere) copied specially, of that kind.
    void CopySpecially(DWORD typeId, const char *name, int kind, DWORD flags = RULE_FLAGS_LEAVES);

    // The fill into a van that is not compressed (so that a test can change
    // its bytes); TRUE when it was written.
    BOOL FillPlain(const std::string &path);
    // Replaces the one place of the van that holds `from` by `to` (as long).
    static void Patch(const std::string &path, const std::string &from, const std::string &to);

    static std::string Mixed(size_t n, int seed);
    static void Write(const std::string &path, const std::string &bytes);
    static std::string Read(const std::string &path);
    // Values below HKEY_CURRENT_USER of a full "HKEY_CURRENT_USER\..." path.
    static void SetString(const std::string &key, const char *name, const std::string &value);
    static void SetBinary(const std::string &key, const char *name, const std::string &value);
    static void SetDword(const std::string &key, const char *name, DWORD value);
    // The key below HKEY_CURRENT_USER, made when missing; the caller closes it.
    static HKEY CreateKey(const std::string &sub);

    tov::TempDir dir;
    tov::TempRegKey key;
    std::string oldC, oldD, newC;
    // Below HKEY_CURRENT_USER, and the same as full paths.
    std::string oldSub, newSub, oldKey, newKey;
    std::string van;

    Project project;
    tov::PromptCapture prompts;
    tov::MessageBoxCapture boxes{IDCANCEL};
    TaskLogs logs;
    CRuleSetRef rules;
    CMachine *oldPc = nullptr;
    CMachine *newPc = nullptr;
    std::unique_ptr<CFillVanTask> fill;
    std::unique_ptr<CUnloadVanTask> unload;
    std::unique_ptr<CUnloadVanTask> undo;
};

} // namespace livetest
