/*
 * Reads numbered menu names from an INI file, builds a MigModMenu for each from the same file, and
 * gathers the rule sets of them all into one reference.
 */
#include "engine/rules/MigModMenuList.h"

#include "engine/rules/RuleFiles.h"

#include <mbstring.h>

void MigModMenuList::Load(LPCSTR lpszFile)
{
    CString file = lpszFile ? CString(lpszFile) : GetRulesFilePath(MIGMOD_FILE_NAME);
    // Loading again replaces the earlier menus.
    m_menus.Clear();
    for (int n = 1; LoadMenu(file, n); ++n) {
    }
}

BOOL MigModMenuList::LoadMenu(LPCSTR lpszFile, int n)
{
    CString key;
    key.Format("Menu%d", n);
    CString name = ReadMigModValue(lpszFile, "Advanced Menu List", key);
    name.Trim();
    if (name.IsEmpty())
        return FALSE;
    m_menus.push_back(new MigModMenu(name, lpszFile));
    return TRUE;
}

BOOL MigModMenuList::CollectRuleSets(CRuleSetRef &ref) const
{
    for (const MigModMenu *pMenu : m_menus) {
        if (!pMenu->CollectRuleSets(ref))
            return FALSE;
    }
    return TRUE;
}

MigModMenu *MigModMenuList::FindMenu(LPCSTR lpszName) const
{
    for (MigModMenu *pMenu : m_menus) {
        if (_mbsicmp(reinterpret_cast<const unsigned char *>(static_cast<LPCSTR>(pMenu->GetName())),
                     reinterpret_cast<const unsigned char *>(lpszName)) == 0)
            return pMenu;
    }
    return nullptr;
}

BOOL CollectMigMods(const MigModMenu &mainMenu, const MigModMenuList &menus, CRuleSetRef &ref)
{
    // A listed "Main" is collected by the call below, so taking mainMenu as well would add rule
    // sets for that menu twice.
    if (!menus.FindMenu(MIGMOD_MAIN_MENU) && !mainMenu.CollectRuleSets(ref))
        return FALSE;
    return menus.CollectRuleSets(ref);
}
