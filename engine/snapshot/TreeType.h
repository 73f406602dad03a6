// CTreeType: the engine's knowledge of one storage kind (disk, registry,
// INI): its tree server, titles and images, the tree roots and branches a
// computer's snapshot of it has, its built-in rules, and how its names and
// values travel in a moving van. The three kinds are CDiskTreeType,
// CRegTreeType and CIniTreeType; one object of each lives for the whole run.
#pragma once

#include <windows.h>

#include "platform/framework/AfxString.h"

#include <map>

class CFillVanTask;
class CGlobalRuleSet;
class CMachine;
class CNVTree;
class CPathMap;
class CTaskItemRoot;
class CTreeBranch;
class CTreeRoot;
class CTypeRuleSet;

enum : DWORD {
    TREETYPE_DISK = 100,
    TREETYPE_REGISTRY = 114,
    TREETYPE_INI = 105,
};

// Drive key ("C:", always upper case) to the bytes an unload writes there.
typedef std::map<CString, ULONGLONG> CSpaceMap;

class CTreeType {
public:
    CTreeType(const CLSID &clsid, DWORD dwTypeId, int nImage);
    virtual ~CTreeType();

    virtual void LoadTitles();
    // Builds the computer's tree roots of this kind; TRUE when there is nothing to build.
    virtual BOOL InitMachine(CMachine *pMachine);
    // The top node of a snapshot of this kind.
    virtual CNVTree *NewRootTree();
    // The van form of a name or value text; FALSE: not encoded (sent as it is).
    virtual BOOL EncodeData(LPCSTR lpszText, BYTE *pBuffer, DWORD &rdwLength);
    virtual BOOL DecodeData(const CPathMap *pMap, const BYTE *pSource, DWORD dwSourceLength, BYTE *pBuffer,
                            DWORD &rdwLength);
    // One special tree of the server as a nested branch; returns the next free id.
    virtual DWORD AddSpecialTree(CTreeRoot *pRoot, DWORD dwId, LPCSTR lpszPath, LPCSTR lpszName);
    virtual void AddPathMapping(CPathMap &map, CTreeBranch *pOldBranch, CTreeBranch *pNewBranch);
    virtual void AddSpaceNeeded(CSpaceMap &map, CTreeBranch *pBranch, ULONGLONG ullSize);
    // FALSE when the user chose not to go on for want of space.
    virtual BOOL CheckSpace(const CSpaceMap &map);
    // The columns of this kind after "Name" in a snapshot window's list
    // (a list-view control in report view); none by default.
    virtual void AddListColumns(HWND hList);

    const CLSID &GetClassId() const { return m_clsid; }
    DWORD GetTypeId() const { return m_dwTypeId; }
    int GetImage() const { return m_nImage; }
    UINT GetSmallBitmap() const { return m_nSmallBitmap; }
    UINT GetLargeBitmap() const { return m_nLargeBitmap; }
    BOOL HasTreeAndLeafNames() const { return m_bTreeAndLeafNames; }
    BOOL ConvertsData() const { return m_bConvertData; }
    BOOL ConvertsNames() const { return m_bConvertNames; }

    // A new branch of root with this type's image, the id, the base path
    // and the title as its name.
    CTreeBranch *NewBranch(CTreeRoot *pRoot, DWORD dwId, LPCSTR lpszPath, BOOL bWantShort, LPCSTR lpszTitle);
    // A live tree root of this kind added to the computer; null when it
    // cannot be made.
    CTreeRoot *NewTreeRoot(CMachine *pMachine, LPCSTR lpszName);
    // A live root "INI" of the computer (not added to it) with one top
    // branch, id 1, at the path.
    CTreeRoot *NewSingleBranchRoot(CMachine *pMachine, LPCSTR lpszPath, LPCSTR lpszTitle);
    // Every special tree of the root's server as a branch; the next free id.
    DWORD AddSpecialTrees(CTreeRoot *pRoot, DWORD dwFirstId);

    // Adds this kind's built-in rules of the rule set named by the string id
    // (a kind with none for the id adds nothing). These two are defined with
    // the table of built-in rules in the rules library (engine/rules/
    // DefaultRules.cpp): only code that links the rules calls them.
    void AddDefaultRules(CGlobalRuleSet *pRuleSet, DWORD dwRuleSetId);
    static void AddExcludedBranch(CTypeRuleSet *pTypeSet, LPCSTR lpszBranchSet);

    // Pairs the old computer's branches of this kind with the new
    // computer's, one journal of the task-item root per pair, making the
    // task's own branches where needed: the disk and registry kinds do
    // (their own PrepareTaskBranches), any other kind pairs nothing. Defined
    // with the fill in the tasks library (engine/tasks/BranchPairing.cpp),
    // which alone calls it.
    void PrepareTaskBranches(CFillVanTask *pTask, CTaskItemRoot *pRoot, CTreeRoot *pOldRoot, CTreeRoot *pNewRoot);

    // The segment form of a text (paths in long form, see CEncodeShortNames).
    static BOOL EncodeText(LPCSTR lpszText, BYTE *pBuffer, DWORD &rdwLength);
    // One text in segment form from at most dwSourceLength bytes; the old
    // locations mapped, paths in this disk's short form. pdwUsed gets the
    // source bytes it took.
    static BOOL DecodeText(const CPathMap *pMap, const BYTE *pSource, DWORD dwSourceLength, BYTE *pBuffer,
                           DWORD &rdwLength, DWORD *pdwUsed = nullptr);
    // The van form of REG_SZ / REG_MULTI_SZ data: a count of zero bytes,
    // then each string in segment form.
    static BOOL EncodeValueText(const BYTE *pData, DWORD dwSize, BYTE *pBuffer, DWORD &rdwLength);
    static BOOL DecodeValueText(const CPathMap *pMap, const BYTE *pSource, DWORD dwSourceLength, BYTE *pBuffer,
                                DWORD &rdwLength);

    // The tree type of that id among those that exist, or null.
    static CTreeType *FromId(DWORD dwTypeId);
    // Column 1 "Size", right-aligned, 96 pixels wide.
    static BOOL AddSizeColumn(HWND hList);

    CString m_strTreeTitle;
    CString m_strLeafTitle;
    CString m_strTreesTitle;
    CString m_strLeavesTitle;

protected:
    CLSID m_clsid;
    DWORD m_dwTypeId;
    int m_nImage;
    UINT m_nSmallBitmap;
    UINT m_nLargeBitmap;
    BOOL m_bTreeAndLeafNames;
    BOOL m_bConvertData;
    BOOL m_bConvertNames;

private:
    CTreeType *m_pNextType; // every live type, for FromId
};
