// An INI file, one of its sections, or a key list of a section (the
// "device" lines of "386Enh") as a tree.
#pragma once

#include "servers/core/BxTreeObject.h"
#include "servers/initrellis/IniChildItem.h"

// Where an INI item lives: the file, and the section and the list key when
// the item lies below them.
struct IniPlace {
    CDualString file;
    CDualString section;
    CDualString key;
    BOOL hasSection = FALSE;
    BOOL hasKey = FALSE;
};

class CIniTree : public CBxTree {
public:
    HRESULT Make(BxMake how, const IniPlace &place, DWORD mode);

protected:
    const CBxChildItem &GetOwnRecord() const override { return m_own; }
    DWORD GetPropSize() const override { return BXINI_PROP_SIZE; }
    HRESULT GetFullPath(CDualString *path) override;
    void ReadChildren(CBxChildList *children) override;
    HRESULT MakeChildTree(BxMake how, const CDualString &name, DWORD mode, const BYTE *props, REFIID iid,
                          void **ppv) override;
    HRESULT MakeChildLeaf(BxMake how, const CDualString &name, DWORD mode, const BYTE *props, REFIID iid,
                          void **ppv) override;
    HRESULT DeleteChild(BOOL tree, const CDualString &name) override;

private:
    int Level() const { return m_place.hasKey ? 2 : m_place.hasSection ? 1 : 0; }
    void ReadSections(CBxChildList *children);
    void ReadKeys(CBxChildList *children);
    void ReadList(CBxChildList *children);

    IniPlace m_place;
    CIniChildItem m_own{TRUE};
};

HRESULT IniMakeTree(BxMake how, const IniPlace &place, DWORD mode, REFIID iid, void **ppv);
// Deletes the leaf name of a section (an ordinary key) or of a key list
// (one listed value).
HRESULT IniDeleteLeaf(const IniPlace &tree, const CDualString &name);
// Removes every line of a section whose key is the given one.
HRESULT IniDeleteKeyList(const CDualString &file, const CDualString &section, const CDualString &key);
HRESULT IniDeleteSection(const CDualString &file, const CDualString &section);
