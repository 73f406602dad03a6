// Takes over the engine's prompts (engine/snapshot/UIPromptHost.h) for the
// life of the object: records each prompt and answers from what the test
// set. Header-only: only tests that link the engine include it.
#pragma once

#include "engine/snapshot/Machine.h"
#include "engine/snapshot/TreeBranch.h"
#include "engine/snapshot/UIPromptHost.h"

#include <deque>
#include <string>
#include <vector>

namespace tov {

// Recorded prompts share one vector, so a test can check their order across kinds; a directory
// confirmation also stores its details in a second one. Answers are plain fields read when a
// prompt arrives, so a test can change them between prompts. Nothing here locks, so prompts and
// the test's own access must not overlap on two threads.
class PromptCapture : public CUIPromptHost {
public:
    PromptCapture() { m_prev = SetUIPromptHost(this); }
    // Puts back the host found at construction, so nested captures must end in reverse order.
    ~PromptCapture() override { SetUIPromptHost(m_prev); }
    PromptCapture(const PromptCapture &) = delete;
    PromptCapture &operator=(const PromptCapture &) = delete;

    // What the drive confirmation showed and what the user answered.
    struct Directory {
        std::string drive, proposedNew, proposedExisting;
    };

    int ConfirmDirectory(CTreeBranch *pOldDrive, CTreeRoot *, CString &rNewDirectory,
                         CString &rExistingDirectory) override
    {
        // Copied before typedNew can overwrite rNewDirectory, so the record keeps the proposal.
        directories.push_back({pOldDrive ? pOldDrive->GetBasePath() : "", static_cast<LPCSTR>(rNewDirectory),
                               static_cast<LPCSTR>(rExistingDirectory)});
        prompts.push_back("ConfirmDirectory");
        // typedNew is not used up: it replaces the new directory at every confirmation, whatever
        // choice is returned.
        if (!typedNew.empty())
            rNewDirectory = typedNew.c_str();
        int choice = directoryChoice;
        // Queued choices go first: with two queued, a third confirmation gets directoryChoice.
        if (!choices.empty()) {
            choice = choices.front();
            choices.pop_front();
        }
        return choice;
    }
    BOOL ContinueOnWrongComputer(UINT nDialogId, const CMachine *pVanMachine) override
    {
        // A null machine leaves the trailing space: id 7 gives "WrongComputer 7 ".
        prompts.push_back("WrongComputer " + std::to_string(nDialogId) + " " +
                          (pVanMachine ? static_cast<LPCSTR>(pVanMachine->m_strComputerName) : ""));
        return continueOnWrongComputer;
    }
    void ShowFailureList(UINT nDialogId, CTask *) override
    {
        prompts.push_back("FailureList " + std::to_string(nDialogId));
    }
    void ShowUnloadNotice() override { prompts.push_back("UnloadNotice"); }
    BOOL AskReboot() override
    {
        prompts.push_back("AskReboot");
        return rebootAnswer;
    }
    BOOL IsWizardRunning() override { return wizardRunning; }

    size_t Count(const std::string &prefix) const
    {
        size_t n = 0;
        // Matches only at the start, so "FailureList 1" also counts "FailureList 12"; an empty
        // prefix counts everything.
        for (const std::string &p : prompts)
            n += p.compare(0, prefix.size(), prefix) == 0;
        return n;
    }

    std::vector<std::string> prompts;
    std::vector<Directory> directories;
    int directoryChoice = directoryNew;
    std::deque<int> choices;
    std::string typedNew;
    BOOL continueOnWrongComputer = FALSE;
    BOOL rebootAnswer = FALSE;
    BOOL wizardRunning = FALSE;

private:
    CUIPromptHost *m_prev = nullptr;
};

} // namespace tov
