// CTolvaPrompts: the program's answers to the engine's and the project's
// questions: the Control Center's dialogs for the tasks (its prompt host,
// which also knows when the wizard runs: the wizard marks itself), and the
// project's prompts, whose journal list file prompt is the journal
// template's.
#pragma once

#include "app/controlcenter/CenterPromptHost.h"
#include "app/controlcenter/ProjectPrompts.h"

class CTolvaApp;

class CTolvaPrompts : public CCenterPromptHost, public CProjectPrompts {
public:
    explicit CTolvaPrompts(CTolvaApp &app) : m_app(app) {}

    BOOL PromptFileName(FileKind kind, BOOL bOpen, CString &path) override;

private:
    CTolvaApp &m_app;
};
