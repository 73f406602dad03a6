/*
 * Keeps one replaceable function for each kind of prompt and sends the Browse requests through it.
 * Each setter swaps the new function in and returns the old one, so a caller can put it back
 * later. With none installed, the file prompt returns FALSE and the network list opens its own
 * dialog.
 */
#include "app/controlcenter/TransferPrompts.h"

#include "channels/network/BrowseNetworkDialog.h"

#include <utility>

namespace {

// The one installed prompt of its kind.
template <class Prompt>
Prompt &Installed()
{
    // Each prompt type gets its own static object, empty until something is installed.
    static Prompt prompt;
    return prompt;
}

template <class Prompt>
Prompt Install(Prompt prompt)
{
    std::swap(Installed<Prompt>(), prompt);
    return prompt;
}

} // namespace

CDocumentFilePrompt SetDocumentFilePrompt(CDocumentFilePrompt prompt)
{
    return Install(std::move(prompt));
}

CNetworkListPrompt SetNetworkListPrompt(CNetworkListPrompt prompt)
{
    return Install(std::move(prompt));
}

BOOL PromptDocumentFile(CWnd *pParent, TransferDocKind kind, BOOL bOpen, CString &path)
{
    const CDocumentFilePrompt &prompt = Installed<CDocumentFilePrompt>();
    return prompt ? prompt(pParent, kind, bOpen, path) : FALSE;
}

BOOL BrowseNetworkList(CWnd *pParent, CString &name, CString &address)
{
    if (const CNetworkListPrompt &prompt = Installed<CNetworkListPrompt>())
        return prompt(pParent, name, address);
    CBrowseNetworkDialog dialog(pParent);
    if (dialog.DoModal() != IDOK)
        return FALSE;
    name = dialog.m_strName;
    address = dialog.m_strAddress;
    return TRUE;
}
