#include "app/controlcenter/TransferPrompts.h"

#include <utility>

namespace {

CDocumentFilePrompt &FilePrompt()
{
    static CDocumentFilePrompt prompt;
    return prompt;
}

CNetworkListPrompt &NetworkPrompt()
{
    static CNetworkListPrompt prompt;
    return prompt;
}

} // namespace

CDocumentFilePrompt SetDocumentFilePrompt(CDocumentFilePrompt prompt)
{
    std::swap(FilePrompt(), prompt);
    return prompt;
}

CNetworkListPrompt SetNetworkListPrompt(CNetworkListPrompt prompt)
{
    std::swap(NetworkPrompt(), prompt);
    return prompt;
}

BOOL PromptDocumentFile(CWnd *pParent, TransferDocKind kind, BOOL bOpen, CString &path)
{
    return FilePrompt() ? FilePrompt()(pParent, kind, bOpen, path) : FALSE;
}

BOOL BrowseNetworkList(CWnd *pParent, CString &name, CString &address)
{
    return NetworkPrompt() ? NetworkPrompt()(pParent, name, address) : FALSE;
}
