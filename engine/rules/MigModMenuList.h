// MigModMenuList: the advanced menus of "MigMod.ini", in the order of its
// "Advanced Menu List" section.
#pragma once

#include "common/OwningPtrVector.h"
#include "engine/rules/MigModMenu.h"

class MigModMenuList {
public:
    MigModMenuList() = default;

    // Reads the menu list from the file (by default "MigMod.ini" in the
    // rules folder), one menu per name up to the first empty "Menu<n>".
    void Load(LPCSTR lpszFile = nullptr);
    // Reads key "Menu<n>" and appends that menu; FALSE when it is empty.
    BOOL LoadMenu(LPCSTR lpszFile, int n);

    // Every menu's CollectRuleSets in list order.
    BOOL CollectRuleSets(CRuleSetRef &ref) const;
    // The first menu of that name, ignoring case, or null.
    MigModMenu *FindMenu(LPCSTR lpszName) const;

    int GetCount() const { return m_menus.GetSize(); }
    MigModMenu *GetAt(int i) const { return m_menus[static_cast<size_t>(i)]; }

private:
    OwningPtrVector<MigModMenu> m_menus;
};

// The chosen modifications into a reference whose base is set: the "Main"
// menu first when the list does not hold one, then the list's menus (a
// "Main" among them in its own place, once).
BOOL CollectMigMods(const MigModMenu &mainMenu, const MigModMenuList &menus, CRuleSetRef &ref);

#define MIGMOD_MAIN_MENU "Main"
