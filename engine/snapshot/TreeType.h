// CTreeType: the engine's knowledge of one storage kind (disk, registry,
// INI). This is the part that tree roots and branches rely on; the kinds'
// own behaviour is added by the three derived types.
#pragma once

#include <windows.h>

#include "AfxString.h"

class CGlobalRuleSet;
class CMachine;
class CNVTree;
class CTreeBranch;
class CTreeRoot;

enum : DWORD {
    TREETYPE_DISK = 100,
    TREETYPE_REGISTRY = 114,
    TREETYPE_INI = 105,
};

class CTreeType {
public:
    CTreeType(const CLSID &clsid, DWORD dwTypeId, int nImage);
    virtual ~CTreeType();

    virtual void LoadTitles();
    virtual void AddDefaultRules(CGlobalRuleSet *pRuleSet, DWORD dwRuleSetId);
    virtual BOOL InitMachine(CMachine *pMachine);
    // The top node of a snapshot of this kind.
    virtual CNVTree *NewRootTree();

    const CLSID &GetClassId() const { return m_clsid; }
    DWORD GetTypeId() const { return m_dwTypeId; }
    int GetImage() const { return m_nImage; }

    // A new branch of root with this type's image, the id, the base path
    // and the title as its name.
    CTreeBranch *NewBranch(CTreeRoot *pRoot, DWORD dwId, LPCSTR lpszPath, BOOL bWantShort, LPCSTR lpszTitle);

    // The tree type of that id among those that exist, or null.
    static CTreeType *FromId(DWORD dwTypeId);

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
