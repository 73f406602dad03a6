// AfxMessageBox: every message the programs show to the user goes through
// here. One hook can take the boxes over (tests record the texts and give
// the answers); without a hook the real message box is shown.
#pragma once

#include "platform/framework/FrameworkDefs.h"

// nType is the MB_ flags of the box; the result is the answer (IDOK,
// IDCANCEL, IDYES, IDNO, ...).
int AfxMessageBox(LPCSTR lpszText, UINT nType = MB_OK, UINT nIDHelp = 0);
// The text of string nIDPrompt (the help id defaults to the string id).
int AfxMessageBox(UINT nIDPrompt, UINT nType = MB_OK, UINT nIDHelp = static_cast<UINT>(-1));

// Receives every box while installed: text, MB_ flags, help id and the
// context given at installation; returns the answer.
typedef int (*AFX_MSGBOX_HOOK)(LPCSTR lpszText, UINT nType, UINT nIDHelp, void *pContext);

// Installs a hook (null removes it); returns the previous one and, when
// ppPrevContext is given, its context.
AFX_MSGBOX_HOOK AfxSetMessageBoxHook(AFX_MSGBOX_HOOK pfnHook, void *pContext = nullptr,
                                     void **ppPrevContext = nullptr);

// The real box, bypassing the hook: owner is the active window, caption
// the application's name.
int AfxShowMessageBox(LPCSTR lpszText, UINT nType);
