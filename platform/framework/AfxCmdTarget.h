// Command targets and message maps. A class with a message map names, for
// each command id (or range of ids), the member that carries the command
// out or updates its user-interface state:
//
//     BEGIN_MESSAGE_MAP(CProject, CCmdTarget)
//         ON_COMMAND(32780, OnPrepare)
//         ON_UPDATE_COMMAND_UI(32780, OnUpdatePrepare)
//     END_MESSAGE_MAP()
//
// Each entry holds a small thunk that casts the target back to the class
// that declared the map and calls the member with the arguments of its
// kind; the window half of the framework adds entry kinds of its own with
// the same entry structure.
#pragma once

#include "platform/framework/AfxObject.h"
#include "platform/framework/AfxString.h"

#define CN_COMMAND 0
#define CN_UPDATE_COMMAND_UI (-1)

// The arguments of one dispatched message.
struct AFX_MSGCALL {
    UINT nID;
    int nCode;
    void *pExtra; // the CCmdUI for CN_UPDATE_COMMAND_UI
    WPARAM wParam;
    LPARAM lParam;
    LRESULT lResult;
};

// Calls the entry's member; FALSE when the member declined the message.
typedef BOOL (*AFX_PMSGTHUNK)(CCmdTarget *pTarget, AFX_MSGCALL &call);

struct AFX_MSGMAP_ENTRY {
    UINT nMessage; // WM_COMMAND for commands
    UINT nCode;    // CN_COMMAND, CN_UPDATE_COMMAND_UI or a notification code
    UINT nID;      // first id
    UINT nLastID;  // last id (== nID for a single command)
    AFX_PMSGTHUNK pfnThunk;
};

struct AFX_MSGMAP {
    const AFX_MSGMAP *(*pfnGetBaseMap)();
    const AFX_MSGMAP_ENTRY *lpEntries;
};

// Filled instead of calling the handler when OnCmdMsg is only asked
// whether one exists.
struct AFX_CMDHANDLERINFO {
    CCmdTarget *pTarget;
    const AFX_MSGMAP_ENTRY *pEntry;
};

class CCmdTarget : public CObject {
    DECLARE_DYNAMIC(CCmdTarget)
public:
    CCmdTarget();
    ~CCmdTarget() override;

    // Routes a command through this object's message maps (its class and
    // then its base classes). TRUE when handled; with pHandlerInfo, only
    // reports whether (and where) a handler exists.
    virtual BOOL OnCmdMsg(UINT nID, int nCode, void *pExtra, AFX_CMDHANDLERINFO *pHandlerInfo);

    // The first entry of this object's maps for the message, code and id.
    const AFX_MSGMAP_ENTRY *FindMessageEntry(UINT nMessage, UINT nCode, UINT nID,
                                             const AFX_MSGMAP_ENTRY *pAfter = nullptr) const;

    void BeginWaitCursor();
    void EndWaitCursor();
    void RestoreWaitCursor();

protected:
    static const AFX_MSGMAP *GetThisMessageMap();
    virtual const AFX_MSGMAP *GetMessageMap() const;
};

// The user-interface state of one command (menu item, button, ...). The
// core records what the handler asked for; the window half derives a
// class per kind of item that applies it.
class CCmdUI {
public:
    CCmdUI();
    virtual ~CCmdUI();

    virtual void Enable(BOOL bOn = TRUE);
    virtual void SetCheck(int nCheck = 1); // 0 clear, 1 checked, 2 indeterminate
    virtual void SetRadio(BOOL bOn = TRUE);
    virtual void SetText(LPCSTR lpszText);
    void ContinueRouting() { m_bContinueRouting = TRUE; }

    // Asks pTarget to update this item; when no update handler set its
    // state, bDisableIfNoHndler enables it exactly when the command has a
    // handler. TRUE when an update handler ran.
    BOOL DoUpdate(CCmdTarget *pTarget, BOOL bDisableIfNoHndler);

    UINT m_nID;
    UINT m_nIndex;
    UINT m_nIndexMax;
    CMenu *m_pMenu;
    CMenu *m_pSubMenu;
    CWnd *m_pOther;
    BOOL m_bEnableChanged;
    BOOL m_bContinueRouting;

    // The state asked for.
    BOOL m_bEnabled;
    int m_nCheck;
    BOOL m_bRadio;
    BOOL m_bCheckChanged;
    BOOL m_bTextChanged;
    CString m_strText;
};

template <class T, auto F>
BOOL AfxThunkCommand(CCmdTarget *p, AFX_MSGCALL &)
{
    (static_cast<T *>(p)->*F)();
    return TRUE;
}

template <class T, auto F>
BOOL AfxThunkCommandEx(CCmdTarget *p, AFX_MSGCALL &call)
{
    return (static_cast<T *>(p)->*F)(call.nID);
}

template <class T, auto F>
BOOL AfxThunkCommandRange(CCmdTarget *p, AFX_MSGCALL &call)
{
    (static_cast<T *>(p)->*F)(call.nID);
    return TRUE;
}

template <class T, auto F>
BOOL AfxThunkUpdateUI(CCmdTarget *p, AFX_MSGCALL &call)
{
    (static_cast<T *>(p)->*F)(static_cast<CCmdUI *>(call.pExtra));
    return TRUE;
}

#define DECLARE_MESSAGE_MAP()                        \
protected:                                           \
    static const AFX_MSGMAP *GetThisMessageMap();    \
    virtual const AFX_MSGMAP *GetMessageMap() const;

#define AFX_MSGMAP_BODY_BEGIN(theClass, baseClass)                         \
    {                                                                      \
        typedef theClass ThisClass;                                        \
        typedef baseClass TheBaseClass;                                    \
        (void)static_cast<ThisClass *>(nullptr);                           \
        static const AFX_MSGMAP_ENTRY _messageEntries[] = {

#define BEGIN_MESSAGE_MAP(theClass, baseClass)                                           \
    const AFX_MSGMAP *theClass::GetMessageMap() const { return GetThisMessageMap(); }    \
    const AFX_MSGMAP *theClass::GetThisMessageMap() AFX_MSGMAP_BODY_BEGIN(theClass, baseClass)

#define AFX_UNPAREN(...) __VA_ARGS__
// For class templates; each argument in parentheses, for example
//   BEGIN_TEMPLATE_MESSAGE_MAP((template <class R, class F, class I>), (CGroup<R, F, I>), (CUIRoot))
#define BEGIN_TEMPLATE_MESSAGE_MAP(templateHead, theClass, baseClass)                         \
    AFX_UNPAREN templateHead const AFX_MSGMAP *AFX_UNPAREN theClass::GetMessageMap() const     \
    {                                                                                         \
        return GetThisMessageMap();                                                           \
    }                                                                                         \
    AFX_UNPAREN templateHead const AFX_MSGMAP *AFX_UNPAREN theClass::GetThisMessageMap()      \
        AFX_MSGMAP_BODY_BEGIN(AFX_UNPAREN theClass, AFX_UNPAREN baseClass)

#define END_MESSAGE_MAP()                                                                    \
        {0, 0, 0, 0, nullptr}};                                                              \
        static const AFX_MSGMAP messageMap = {&TheBaseClass::GetThisMessageMap, &_messageEntries[0]}; \
        return &messageMap;                                                                  \
    }

#define ON_COMMAND(id, memberFxn) \
    {WM_COMMAND, CN_COMMAND, (id), (id), &AfxThunkCommand<ThisClass, &ThisClass::memberFxn>},
// memberFxn(UINT nID) returns FALSE to let the routing go on.
#define ON_COMMAND_EX(id, memberFxn) \
    {WM_COMMAND, CN_COMMAND, (id), (id), &AfxThunkCommandEx<ThisClass, &ThisClass::memberFxn>},
// memberFxn(UINT nID).
#define ON_COMMAND_RANGE(id, idLast, memberFxn) \
    {WM_COMMAND, CN_COMMAND, (id), (idLast), &AfxThunkCommandRange<ThisClass, &ThisClass::memberFxn>},
// memberFxn(CCmdUI *pCmdUI).
#define ON_UPDATE_COMMAND_UI(id, memberFxn) \
    {WM_COMMAND, static_cast<UINT>(CN_UPDATE_COMMAND_UI), (id), (id), &AfxThunkUpdateUI<ThisClass, &ThisClass::memberFxn>},
#define ON_UPDATE_COMMAND_UI_RANGE(id, idLast, memberFxn) \
    {WM_COMMAND, static_cast<UINT>(CN_UPDATE_COMMAND_UI), (id), (idLast), &AfxThunkUpdateUI<ThisClass, &ThisClass::memberFxn>},
