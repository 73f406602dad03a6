/*
 * Builds a menu of check-box lines from an INI file and turns their states into add-on rule-set
 * paths. Load reads the menu's section and calls LoadLine with rising numbers; each key names a
 * further section that describes the line. CollectRuleSets later uses whatever state the lines
 * have then.
 */
#include "engine/rules/MigModMenu.h"

#include "engine/rules/RuleFiles.h"
#include "engine/rules/RuleSetRef.h"

#include <mbstring.h>

CString ReadMigModValue(LPCSTR lpszFile, LPCSTR lpszSection, LPCSTR lpszKey, LPCSTR lpszDefault)
{
    char value[260];
    GetPrivateProfileStringA(lpszSection, lpszKey, lpszDefault, value, sizeof(value), lpszFile);
    return CString(value);
}

MigModMenu::MigModMenu(LPCSTR lpszName, LPCSTR lpszFile)
{
    Load(lpszName, lpszFile);
}

void MigModMenu::Load(LPCSTR lpszName, LPCSTR lpszFile)
{
    CString file = lpszFile ? CString(lpszFile) : GetRulesFilePath(MIGMOD_FILE_NAME);
    m_lines.clear();
    m_strName = lpszName;
    CString section;
    section.Format("%s Menu", lpszName);
    m_strText = ReadMigModValue(file, section, "Text", lpszName);
    // Numbering must have no gap: with Line1 and Line3 but no Line2, only Line1 is loaded.
    for (int n = 1; LoadLine(file, section, n); ++n) {
    }
}

BOOL MigModMenu::LoadLine(LPCSTR lpszFile, LPCSTR lpszSection, int n)
{
    CString key;
    key.Format("Line%d", n);
    CString lineSection = ReadMigModValue(lpszFile, lpszSection, key);
    lineSection.Trim();
    if (lineSection.IsEmpty())
        return FALSE;

    MigModLine line;
    line.m_strText = ReadMigModValue(lpszFile, lineSection, "Text");
    line.m_strOnRuleSet = ReadMigModValue(lpszFile, lineSection, "On RuleSet");
    line.m_strOffRuleSet = ReadMigModValue(lpszFile, lineSection, "Off RuleSet");
    CString state = ReadMigModValue(lpszFile, lineSection, "Default", "Off");
    // Any value but "On", compared without case, leaves the box unchecked.
    line.m_checked = _mbsicmp(reinterpret_cast<const unsigned char *>(static_cast<LPCSTR>(state)),
                              reinterpret_cast<const unsigned char *>("On")) == 0;
    // Help1 "Copies" and Help2 "fonts" become "Copies fonts". Splitting lets the help exceed the
    // 259 characters that one value can return.
    for (int h = 1;; ++h) {
        key.Format("Help%d", h);
        CString piece = ReadMigModValue(lpszFile, lineSection, key);
        if (piece.IsEmpty())
            break;
        if (!line.m_strHelp.IsEmpty())
            line.m_strHelp += ' ';
        line.m_strHelp += piece;
    }
    m_lines.push_back(line);
    return TRUE;
}

BOOL MigModMenu::CollectRuleSets(CRuleSetRef &ref) const
{
    for (const MigModLine &line : m_lines) {
        const CString &name = line.GetRuleSet();
        if (!name.IsEmpty())
            ref.GetAddOns().push_back(GetRuleSetFilePath(name));
    }
    return TRUE;
}
