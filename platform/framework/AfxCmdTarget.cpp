/*
 * Routes commands to handlers through message maps and records the user-interface state that
 * update handlers ask for. CCmdUI::DoUpdate sends itself through the target's OnCmdMsg, which
 * finds entries with FindMessageEntry and calls their thunks; the handler answers by calling back
 * into the CCmdUI. The wait cursor functions share one nesting count across all targets, so each
 * BeginWaitCursor needs its EndWaitCursor.
 */
#include "platform/framework/AfxCmdTarget.h"

IMPLEMENT_DYNAMIC(CCmdTarget, CObject)

namespace {
const AFX_MSGMAP_ENTRY g_noEntries[] = {{0, 0, 0, 0, nullptr}};
// The root of every map chain: the null base function ends the walk in FindMessageEntry, and the
// entry list holds only its terminator.
const AFX_MSGMAP g_cmdTargetMap = {nullptr, g_noEntries};
int g_waitCursorCount = 0;
HCURSOR g_cursorBeforeWait = nullptr;
} // namespace

CCmdTarget::CCmdTarget() = default;
CCmdTarget::~CCmdTarget() = default;

const AFX_MSGMAP *CCmdTarget::GetThisMessageMap()
{
    return &g_cmdTargetMap;
}

const AFX_MSGMAP *CCmdTarget::GetMessageMap() const
{
    return GetThisMessageMap();
}

const AFX_MSGMAP_ENTRY *CCmdTarget::FindMessageEntry(UINT nMessage, UINT nCode, UINT nID,
                                                     const AFX_MSGMAP_ENTRY *pAfter) const
{
    // With pAfter the walk starts over at the most derived map and skips entries up to and
    // including pAfter, which must therefore come from this object's own maps; otherwise nothing
    // is found.
    bool searching = pAfter == nullptr;
    for (const AFX_MSGMAP *map = GetMessageMap(); map;
         map = map->pfnGetBaseMap ? map->pfnGetBaseMap() : nullptr) {
        for (const AFX_MSGMAP_ENTRY *e = map->lpEntries; e->pfnThunk; ++e) {
            if (!searching) {
                searching = e == pAfter;
                continue;
            }
            if (e->nMessage == nMessage && e->nCode == nCode && nID >= e->nID && nID <= e->nLastID)
                return e;
        }
    }
    return nullptr;
}

BOOL CCmdTarget::OnCmdMsg(UINT nID, int nCode, void *pExtra, AFX_CMDHANDLERINFO *pHandlerInfo)
{
    // CN_UPDATE_COMMAND_UI (-1) becomes 0xFFFFFFFF here, the same value the ON_UPDATE_COMMAND_UI
    // macros store in nCode.
    const UINT code = static_cast<UINT>(nCode);
    for (const AFX_MSGMAP_ENTRY *e = FindMessageEntry(WM_COMMAND, code, nID); e;
         e = FindMessageEntry(WM_COMMAND, code, nID, e)) {
        if (pHandlerInfo) {
            pHandlerInfo->pTarget = this;
            pHandlerInfo->pEntry = e;
            return TRUE;
        }
        AFX_MSGCALL call = {nID, nCode, pExtra, 0, 0, 0};
        if (nCode == CN_UPDATE_COMMAND_UI) {
            CCmdUI *pCmdUI = static_cast<CCmdUI *>(pExtra);
            // Cleared before the call so that only this handler's ContinueRouting counts. If it
            // asks for that, FALSE goes back to the caller at once; unlike a declined command,
            // later entries here are not tried.
            pCmdUI->m_bContinueRouting = FALSE;
            e->pfnThunk(this, call);
            return !pCmdUI->m_bContinueRouting;
        }
        // A handler that declines (ON_COMMAND_EX) lets later entries try.
        if (e->pfnThunk(this, call))
            return TRUE;
    }
    return FALSE;
}

void CCmdTarget::BeginWaitCursor()
{
    HCURSOR prev = SetCursor(LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_WAIT)));
    // Only the outermost call saves the cursor; nested calls would save the wait cursor itself.
    if (g_waitCursorCount++ == 0)
        g_cursorBeforeWait = prev;
}

void CCmdTarget::EndWaitCursor()
{
    if (g_waitCursorCount > 0 && --g_waitCursorCount == 0)
        SetCursor(g_cursorBeforeWait ? g_cursorBeforeWait : LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW)));
}

void CCmdTarget::RestoreWaitCursor()
{
    if (g_waitCursorCount > 0)
        SetCursor(LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_WAIT)));
}

CCmdUI::CCmdUI()
    : m_nID(0), m_nIndex(0), m_nIndexMax(0), m_pMenu(nullptr), m_pSubMenu(nullptr), m_pOther(nullptr),
      m_bEnableChanged(FALSE), m_bContinueRouting(FALSE), m_bEnabled(TRUE), m_nCheck(0), m_bRadio(FALSE),
      m_bCheckChanged(FALSE), m_bTextChanged(FALSE)
{
}

CCmdUI::~CCmdUI() = default;

void CCmdUI::Enable(BOOL bOn)
{
    m_bEnabled = bOn;
    m_bEnableChanged = TRUE;
}

void CCmdUI::SetCheck(int nCheck)
{
    m_nCheck = nCheck;
    m_bRadio = FALSE;
    m_bCheckChanged = TRUE;
}

void CCmdUI::SetRadio(BOOL bOn)
{
    m_nCheck = bOn ? 1 : 0;
    m_bRadio = TRUE;
    m_bCheckChanged = TRUE;
}

void CCmdUI::SetText(LPCSTR lpszText)
{
    m_strText = lpszText;
    m_bTextChanged = TRUE;
}

BOOL CCmdUI::DoUpdate(CCmdTarget *pTarget, BOOL bDisableIfNoHndler)
{
    if (!pTarget)
        return FALSE;
    // Reset first, so that afterwards it tells whether this update's handler called Enable.
    m_bEnableChanged = FALSE;
    BOOL handled = pTarget->OnCmdMsg(m_nID, CN_UPDATE_COMMAND_UI, this, nullptr);
    if (bDisableIfNoHndler && !m_bEnableChanged) {
        // Enabled exactly while a handler exists: menu items and buttons
        // keep their state between updates.
        AFX_CMDHANDLERINFO info = {nullptr, nullptr};
        Enable(pTarget->OnCmdMsg(m_nID, CN_COMMAND, this, &info));
    }
    return handled;
}
