// The two prompts that the transfer-method dialogs open from their Browse
// buttons: the snapshot or van document template's file prompt, and the
// network list (the computers ready to serve). The Control Center installs
// the file prompt when it makes its document templates; until then no file
// prompt shows and nothing is chosen. The network list is the network's
// own dialog (CBrowseNetworkDialog) unless another is installed. Tests
// install their own.
#pragma once

#include "platform/framework/window/WindowHalf.h"

#include "platform/framework/window/AfxWnd.h"

#include <functional>

enum TransferDocKind { transferDocSnapshot, transferDocVan };

// bOpen: the open prompt (the file must exist), else the save prompt; path
// is where it starts and, when the user confirmed (TRUE), what was chosen.
typedef std::function<BOOL(CWnd *pParent, TransferDocKind kind, BOOL bOpen, CString &path)> CDocumentFilePrompt;
// TRUE on OK with the chosen computer's name and the address it answered from.
typedef std::function<BOOL(CWnd *pParent, CString &name, CString &address)> CNetworkListPrompt;

// Each returns the prompt installed before.
CDocumentFilePrompt SetDocumentFilePrompt(CDocumentFilePrompt prompt);
CNetworkListPrompt SetNetworkListPrompt(CNetworkListPrompt prompt);

BOOL PromptDocumentFile(CWnd *pParent, TransferDocKind kind, BOOL bOpen, CString &path);
BOOL BrowseNetworkList(CWnd *pParent, CString &name, CString &address);
