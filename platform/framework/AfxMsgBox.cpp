/*
 * Routes message boxes either to one installed hook or to the system's box. The string-id overload
 * loads its text and joins the text overload, where the hook is consulted; AfxShowMessageBox skips
 * that test, so a hook can call it without calling itself.
 */
#include "platform/framework/AfxMsgBox.h"

#include "platform/framework/AfxModule.h"
#include "platform/framework/AfxString.h"

namespace {
AFX_MSGBOX_HOOK g_hook = nullptr;
void *g_hookContext = nullptr;
} // namespace

AFX_MSGBOX_HOOK AfxSetMessageBoxHook(AFX_MSGBOX_HOOK pfnHook, void *pContext, void **ppPrevContext)
{
    // The old pair is handed out before it is replaced, so the caller can reinstall it later.
    AFX_MSGBOX_HOOK prev = g_hook;
    if (ppPrevContext)
        *ppPrevContext = g_hookContext;
    g_hook = pfnHook;
    g_hookContext = pContext;
    return prev;
}

int AfxShowMessageBox(LPCSTR lpszText, UINT nType)
{
    LPCSTR caption = AfxGetAppName();
    return ::MessageBoxA(GetActiveWindow(), lpszText ? lpszText : "", caption ? caption : "", nType);
}

int AfxMessageBox(LPCSTR lpszText, UINT nType, UINT nIDHelp)
{
    if (g_hook)
        return g_hook(lpszText ? lpszText : "", nType, nIDHelp, g_hookContext);
    return AfxShowMessageBox(lpszText, nType);
}

int AfxMessageBox(UINT nIDPrompt, UINT nType, UINT nIDHelp)
{
    CString text;
    text.LoadString(nIDPrompt);
    // The default of -1 means "same as the text"; an explicit 0 stays 0.
    if (nIDHelp == static_cast<UINT>(-1))
        nIDHelp = nIDPrompt;
    return AfxMessageBox(text, nType, nIDHelp);
}
