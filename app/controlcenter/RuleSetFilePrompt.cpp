/*
 * Keeps the one installed prompt in a function-local static, which is made on first use whatever
 * the order of static initialization.
 */
#include "app/controlcenter/RuleSetFilePrompt.h"

#include <utility>

namespace {

CRuleSetFilePrompt &Installed()
{
    static CRuleSetFilePrompt prompt;
    return prompt;
}

} // namespace

CRuleSetFilePrompt SetRuleSetFilePrompt(CRuleSetFilePrompt prompt)
{
    std::swap(Installed(), prompt);
    return prompt;
}

BOOL PromptRuleSetFile(CWnd *pParent, BOOL bOpen, CString &path)
{
    return Installed() ? Installed()(pParent, bOpen, path) : FALSE;
}
