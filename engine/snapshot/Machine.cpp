/*
 * Holds one computer's identity, names and tree roots, and moves them to and from files and other
 * channels. LoadIdentity fills in the running computer from the profile settings and keeps its
 * GUID for the process, which IsThisComputer later compares against. The store and load calls go
 * through CMachineArcHelper, whose Body transfers the record of the machine and its roots first
 * and then the snapshot content root by root. Menu commands reach the project through the
 * registered machine host, which may be null.
 */
#include "engine/snapshot/Machine.h"
#include "engine/snapshot/MachineHost.h"
#include "engine/snapshot/TreeBranch.h"
#include "engine/snapshot/TreeRoot.h"
#include "engine/snapshot/TreeType.h"
#include "engine/snapshot/TreeTypesRes.h"
#include "engine/snapshot/UIWindowHost.h"

#include "engine/archive/ArcArchive.h"
#include "engine/archive/ArcFileType.h"
#include "engine/tasks/services/ProgressScope.h"

#include "applib/BxApp.h"
#include "platform/framework/AfxMsgBox.h"

#include <mbstring.h>
#include <objbase.h>

namespace {

const char kComputer[] = "Computer";
const char kId[] = "ID";
const char kFriendlyName[] = "Friendly Name";
// The system writes one root per storage kind; a record with more is damaged.
const DWORD kMaxTreeRoots = 16;

const char kMissingId[] = "Tovanel ID not found. Tovanel was not correctly installed. Please re-install Tovanel.\n"
                          "If you have already performed a migration from this computer, please contact Bexolt "
                          "technical support at support@tovanel.example.";

// The identity LoadIdentity read: one per process, like the settings it
// comes from.
GUID g_thisIdentity = GUID_NULL;

BOOL SameText(const CString &a, const CString &b)
{
    // The multibyte comparison keeps double-byte characters whole, where a bytewise one could fold
    // the case of a trail byte.
    return _mbsicmp(reinterpret_cast<const unsigned char *>(static_cast<LPCSTR>(a)),
                    reinterpret_cast<const unsigned char *>(static_cast<LPCSTR>(b))) == 0;
}

CMachineHost *g_pMachineHost = nullptr;

} // namespace

CMachineHost *GetMachineHost()
{
    return g_pMachineHost;
}

CMachineHost *SetMachineHost(CMachineHost *pHost)
{
    // The previous host is returned so that a caller can put it back later.
    CMachineHost *prev = g_pMachineHost;
    g_pMachineHost = pHost;
    return prev;
}

BEGIN_MESSAGE_MAP(CMachine, CUIRoot)
    ON_COMMAND(ID_COMPUTER_DELETE, OnDeleteComputer)
    ON_COMMAND(ID_COMPUTER_TAKE_SNAPSHOT, OnTakeSnapshot)
END_MESSAGE_MAP()

CMachine::CMachine() : m_bThisComputer(0), m_identity(GUID_NULL) {}

CMachine::~CMachine()
{
    // The machine owns its roots from AddTreeRoot on, so nobody else may delete them.
    for (CTreeRoot *root : m_roots)
        delete root;
}

int CMachine::GetChildCount()
{
    return static_cast<int>(m_roots.size());
}

CUIRoot *CMachine::GetChild(int nIndex)
{
    return nIndex >= 0 && static_cast<size_t>(nIndex) < m_roots.size() ? m_roots[nIndex] : nullptr;
}

void CMachine::AddTreeRoot(CTreeRoot *pRoot)
{
    pRoot->SetMachine(this);
    m_roots.push_back(pRoot);
}

CTreeRoot *CMachine::FindTreeRoot(DWORD dwTypeId) const
{
    // A root without a tree type is passed over; if two roots share a type, the first one added
    // wins.
    for (CTreeRoot *root : m_roots)
        if (root->GetTreeType() && root->GetTreeType()->GetTypeId() == dwTypeId)
            return root;
    return nullptr;
}

CTreeBranch *CMachine::FindBranchById(DWORD dwTypeId, DWORD dwId) const
{
    CTreeRoot *root = FindTreeRoot(dwTypeId);
    return root ? root->FindBranchById(dwId) : nullptr;
}

CTreeBranch *CMachine::FindBranchByNode(DWORD dwTypeId, const CNNode *pNode) const
{
    CTreeRoot *root = FindTreeRoot(dwTypeId);
    return root ? root->FindBranchByNode(pNode) : nullptr;
}

// Capitalises the first letter and lowers what follows, leaving leading digits and signs alone:
// "12-DESKTOP" becomes "12-Desktop". A name without a letter comes back unchanged.
CString CMachine::MakeFriendlyName(LPCSTR lpszComputerName)
{
    CString name(lpszComputerName);
    int first = 0;
    while (first < name.GetLength() && !IsCharAlphaA(name[first]))
        ++first;
    if (first == name.GetLength())
        return name;
    CString head = name.Left(first), letter = name.Mid(first, 1), rest = name.Mid(first + 1);
    letter.MakeUpper();
    rest.MakeLower();
    return head + letter + rest;
}

BOOL CMachine::LoadIdentity()
{
    m_bThisComputer = 1;
    CBxApp *app = GetApp();
    // Without an application the id is empty and fails the length test below, so app can't be null
    // further down.
    CString id = app ? app->GetProfileString(kComputer, kId, "") : CString();
    CDualString wide(id);
    // A GUID in braces is 38 characters long. The identity is reset on failure, so a bad id can't
    // leave part of a value behind.
    if (id.GetLength() != 38 || FAILED(CLSIDFromString(const_cast<LPOLESTR>(wide.GetWide()), &m_identity))) {
        m_identity = GUID_NULL;
        AfxMessageBox(kMissingId, MB_OK);
        return FALSE;
    }
    // Set after the id has parsed; until then IsThisComputer is false for every machine.
    g_thisIdentity = m_identity;

    char buf[257];
    DWORD size = sizeof buf;
    m_strComputerName = GetComputerNameA(buf, &size) ? buf : "";

    m_strName = app->GetProfileString(kComputer, kFriendlyName, "");
    // The first run derives a name and stores it, so later runs read the same one even if the
    // computer name changes.
    if (m_strName.IsEmpty()) {
        m_strName = MakeFriendlyName(m_strComputerName);
        app->WriteProfileString(kComputer, kFriendlyName, m_strName);
    }

    // GetComputerName overwrote size with the length of the name, so it must be set to the full
    // buffer again.
    size = sizeof buf;
    m_strUserName = GetUserNameA(buf, &size) ? buf : "";
    return TRUE;
}

void CMachine::AppendContextMenu(HMENU hMenu)
{
    if (m_bThisComputer)
        AppendMenuText(hMenu, ID_COMPUTER_TAKE_SNAPSHOT, IDS_COMPUTER_TAKE_SNAPSHOT);
    else
        AppendMenuText(hMenu, ID_COMPUTER_DELETE, IDS_COMPUTER_DELETE);
    CUIRoot::AppendContextMenu(hMenu);
}

void CMachine::ShowProperties()
{
    CUIWindowHost *host = GetUIWindowHost();
    CString name = m_strName;
    // No host, a cancelled dialog or an unchanged name ends here, before anything is written or
    // redrawn.
    if (!host || !host->EditComputerProperties(this, name) || name == m_strName)
        return;
    m_strName = name;
    // The profile holds this computer's own name, so renaming another computer must not touch it.
    if (m_bThisComputer && GetApp())
        GetApp()->WriteProfileString(kComputer, kFriendlyName, m_strName);
    host->UpdateItem(this);
    if (CMachineHost *project = GetMachineHost())
        project->UpdateItem(this);
}

void CMachine::OnDeleteComputer()
{
    if (m_bThisComputer) {
        AfxMessageBox(IDS_COMPUTER_CANNOT_DELETE_THIS, MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    CMachineHost *project = GetMachineHost();
    if (!project)
        return;
    // This test comes before the question about open snapshots, so windows aren't closed for a
    // deletion that is then refused.
    if (project->IsMachineInUse(this)) {
        AfxMessageBox(IDS_COMPUTER_IN_USE, MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    if (HasOpenSnapshots()) {
        if (AfxMessageBox(IDS_COMPUTER_SNAPSHOTS_OPEN, MB_YESNO | MB_ICONQUESTION) != IDYES)
            return;
        CloseSnapshots();
    }
    // Removal comes last, and nothing here touches the machine afterwards, since the project may
    // have deleted it.
    project->RemoveMachine(this);
}

void CMachine::OnTakeSnapshot()
{
    if (CMachineHost *project = GetMachineHost())
        project->TakeSnapshot();
}

// Stores or loads the base record, GUID, two names and root records; both branches must keep the
// same order. Loading appends roots to those present, so it expects a machine that has none.
void CMachine::SerializeRecord(CArcArchive &ar)
{
    CUIRoot::SerializeRecord(ar);
    if (ar.IsStoring()) {
        ar.Write(&m_identity, sizeof m_identity);
        WriteArcString(ar, m_strComputerName);
        WriteArcString(ar, m_strUserName);
        WriteVarCount(ar, static_cast<DWORD>(m_roots.size()));
        for (CTreeRoot *root : m_roots)
            root->SerializeRecord(ar);
        return;
    }
    ReadExact(ar, &m_identity, sizeof m_identity);
    ReadArcString(ar, m_strComputerName, 256);
    ReadArcString(ar, m_strUserName, 256);
    const DWORD n = ReadVarCount(ar);
    // Checked before the loop, so a damaged count can't make the loader create roots without end.
    if (n > kMaxTreeRoots)
        AfxThrowArchiveException(CArchiveException::badIndex);
    for (DWORD i = 0; i < n; ++i) {
        CTreeRoot *root = CTreeRoot::Create(this);
        // The root joins the machine before its record is read, so if that read throws, the
        // machine's destructor still frees it.
        AddTreeRoot(root);
        root->SerializeRecord(ar);
    }
}

BOOL CMachine::StoreToFile(LPCSTR lpszPath)
{
    CMachineArcHelper helper(this);
    return helper.StoreToFile(lpszPath);
}

BOOL CMachine::LoadFromFile(LPCSTR lpszPath)
{
    CMachineArcHelper helper(this);
    return helper.LoadFromFile(lpszPath);
}

BOOL CMachine::StoreToNetwork(CFile *pChannel)
{
    CMachineArcHelper helper(this);
    return helper.StoreToNetwork(pChannel);
}

BOOL CMachine::LoadFromNetwork(CFile *pChannel)
{
    CMachineArcHelper helper(this);
    return helper.LoadFromNetwork(pChannel);
}

BOOL CMachine::StoreToCable(CFile *pCable)
{
    CMachineArcHelper helper(this);
    return helper.StoreToCable(pCable);
}

BOOL CMachine::LoadFromCable(CFile *pCable)
{
    CMachineArcHelper helper(this);
    return helper.LoadFromCable(pCable);
}

BOOL CMachine::IsThisComputer() const
{
    // Compares GUIDs and doesn't look at m_bThisComputer, so a loaded snapshot of this computer
    // counts too. The null test keeps two unset identities from matching before LoadIdentity has
    // succeeded.
    return !IsEqualGUID(g_thisIdentity, GUID_NULL) && IsEqualGUID(m_identity, g_thisIdentity);
}

BOOL CMachine::IsSameMachine(const CMachine *pOther) const
{
    // The GUID alone isn't enough: the computer and user names must match as well, ignoring case.
    return pOther && IsEqualGUID(m_identity, pOther->m_identity) &&
           SameText(m_strComputerName, pOther->m_strComputerName) && SameText(m_strUserName, pOther->m_strUserName);
}

BOOL CMachine::IsSameSnapshot(const CMachine *pOther) const
{
    if (!IsSameMachine(pOther) || !SameText(m_strName, pOther->m_strName) || m_roots.size() != pOther->m_roots.size())
        return FALSE;
    // Roots are paired by type and branches by id, so a different order doesn't matter. Equal
    // counts are required first, because the search runs from this machine's side. Names and base
    // paths are compared, but not the content below the branches.
    for (CTreeRoot *root : m_roots) {
        CTreeRoot *other = root->GetTreeType() ? pOther->FindTreeRoot(root->GetTreeType()->GetTypeId()) : nullptr;
        if (!other || other->GetBranches().GetCount() != root->GetBranches().GetCount())
            return FALSE;
        for (size_t i = 0; i < root->GetBranches().GetCount(); ++i) {
            CTreeBranch *branch = root->GetBranches().GetAt(i);
            CTreeBranch *match = other->GetBranches().FindById(branch->GetId());
            if (!match || !SameText(branch->GetName(), match->GetName()) ||
                !SameText(branch->GetBasePath(), match->GetBasePath()))
                return FALSE;
        }
    }
    return TRUE;
}

int CMachine::GetSnapshotState() const
{
    if (m_roots.empty())
        return CTreeRoot::stateNoSnapshot;
    // The first root that isn't written decides the state of the whole: if the first is written
    // and the second has no snapshot, the result is stateNoSnapshot.
    for (CTreeRoot *root : m_roots)
        if (root->GetState() != CTreeRoot::stateWritten)
            return root->GetState();
    return CTreeRoot::stateWritten;
}

BOOL CMachine::HasOpenSnapshots() const
{
    for (CTreeRoot *root : m_roots)
        if (root->HasOpenWindows())
            return TRUE;
    return FALSE;
}

void CMachine::CloseSnapshots()
{
    for (CTreeRoot *root : m_roots)
        root->CloseWindows();
}

// ---- the computer snapshot file

CMachineArcHelper::CMachineArcHelper(CMachine *pMachine) : CArcHelper(g_arcTypeComputer), m_pMachine(pMachine) {}

// The record must go first: on loading it creates the roots, and the count taken after it decides
// how many contents are read, in the order they were written.
BOOL CMachineArcHelper::Body(CArcArchive &ar)
{
    m_pMachine->SerializeRecord(ar);
    const size_t n = m_pMachine->GetTreeRootCount();
    CProgressScope scope(ar.IsStoring() ? IDS_SAVING_COMPUTER_SNAPSHOT : IDS_LOADING_COMPUTER_SNAPSHOT, &ar,
                         CProgressScope::modeSteps);
    scope.SetStepCount(static_cast<int>(n));
    for (size_t i = 0; i < n; ++i) {
        CTreeRoot *root = m_pMachine->GetTreeRoot(i);
        scope.SetText(root->GetName());
        root->SerializeSnapshot(ar, scope);
        // A FALSE from Step abandons the remaining roots, and the caller sees the transfer fail.
        if (!scope.Step())
            return FALSE;
    }
    // Nothing follows the last root's content: bytes that do are the
    // surplus of a record that held more children than it announced.
    if (!ar.IsStoring() && !IsAtEndOfFile(ar))
        AfxThrowArchiveException(CArchiveException::badIndex);
    return TRUE;
}
