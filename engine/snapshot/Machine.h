// CMachine: one computer of the project: its identity (a GUID from the
// settings, the network name and the logged-on user), its friendly name and
// its tree roots, which hold its snapshot. CMachineArcHelper writes and
// reads the computer snapshot file and stream ('Comp').
#pragma once

#include "engine/snapshot/UIRoot.h"

#include "engine/archive/ArcHelper.h"

#include <vector>

class CDataSocket;
class CNNode;
class CTreeBranch;
class CTreeRoot;

class CMachine : public CUIRoot {
public:
    CMachine();
    ~CMachine() override;

    int GetChildCount() override;
    CUIRoot *GetChild(int nIndex) override;
    void AppendContextMenu(HMENU hMenu) override;
    // Friendly name and image, identity, names, then every tree root's record.
    void SerializeRecord(CArcArchive &ar) override;
    void ShowProperties() override;

    // Fills this computer from the settings and the system; FALSE (after
    // its message) when the identity is missing or malformed.
    BOOL LoadIdentity();

    // The snapshot file or stream: the record, then each root's content.
    BOOL StoreToFile(LPCSTR lpszPath);
    BOOL LoadFromFile(LPCSTR lpszPath);
    BOOL StoreToNetwork(CFile *pChannel);
    BOOL LoadFromNetwork(CFile *pChannel);
    BOOL StoreToCable(CFile *pCable);
    BOOL LoadFromCable(CFile *pCable);
    // Over the network at a connected data socket; defined with the
    // network (channels/network).
    BOOL StoreToSocket(CDataSocket *pSocket);
    BOOL LoadFromSocket(CDataSocket *pSocket);

    // TRUE when this is the computer the program runs on, told by identity:
    // also a copy of it read from a van or a journal list, whose flag is 0.
    // Nothing is this computer before LoadIdentity has read the identity.
    BOOL IsThisComputer() const;
    BOOL IsSameMachine(const CMachine *pOther) const;
    BOOL IsSameSnapshot(const CMachine *pOther) const;
    // 2 without roots; else the first root state that is not 3; else 3.
    int GetSnapshotState() const;
    BOOL HasOpenSnapshots() const;
    void CloseSnapshots();

    // Delete Computer (32802): never this computer or one a task uses; open
    // snapshot windows are closed first when the user agrees.
    void OnDeleteComputer();
    // Take Snapshot (32803): the project's command.
    void OnTakeSnapshot();

    // Takes the root over.
    void AddTreeRoot(CTreeRoot *pRoot);
    CTreeRoot *FindTreeRoot(DWORD dwTypeId) const;
    CTreeBranch *FindBranchById(DWORD dwTypeId, DWORD dwId) const;
    CTreeBranch *FindBranchByNode(DWORD dwTypeId, const CNNode *pNode) const;
    size_t GetTreeRootCount() const { return m_roots.size(); }
    CTreeRoot *GetTreeRoot(size_t i) const { return i < m_roots.size() ? m_roots[i] : nullptr; }

    CString m_strComputerName;
    CString m_strUserName;
    int m_bThisComputer;
    GUID m_identity;

    // The friendly name made from a computer name: leading characters that
    // are not letters skipped, the first letter upper case, the rest lower.
    static CString MakeFriendlyName(LPCSTR lpszComputerName);

protected:
    std::vector<CTreeRoot *> m_roots;

    DECLARE_MESSAGE_MAP()
};

class CMachineArcHelper : public CArcHelper {
public:
    explicit CMachineArcHelper(CMachine *pMachine);
    BOOL Body(CArcArchive &ar) override;

private:
    CMachine *m_pMachine;
};
