// The open and save prompts for rule-set files that the rule-set editor and
// its load dialog show. They are the rule-set document template's prompts,
// which the Control Center installs when it makes its document templates;
// tests install their own. Until one is installed no prompt shows and
// nothing is chosen.
#pragma once

#include "platform/framework/window/WindowHalf.h"

#include "platform/framework/window/AfxWnd.h"

#include <functional>

// bOpen: the open prompt (the file must exist), else the save prompt; path
// is where it starts and, when the user confirmed (TRUE), what was chosen.
typedef std::function<BOOL(CWnd *pParent, BOOL bOpen, CString &path)> CRuleSetFilePrompt;

// Installs the prompt; returns the one installed before.
CRuleSetFilePrompt SetRuleSetFilePrompt(CRuleSetFilePrompt prompt);
BOOL PromptRuleSetFile(CWnd *pParent, BOOL bOpen, CString &path);
