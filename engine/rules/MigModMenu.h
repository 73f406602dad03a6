// The migration modifications of "MigMod.ini": each line is a check box
// that names the add-on rule set merged when it is checked and the one
// merged when it is not; lines are grouped into menus (pages).
#pragma once

#include "platform/framework/Framework.h"

#include <vector>

class CRuleSetRef;

class MigModLine {
public:
    MigModLine() : m_checked(0) {}

    CString m_strText;
    CString m_strHelp;
    CString m_strOnRuleSet;
    CString m_strOffRuleSet;
    int m_checked;

    // The rule set this line names in its current state (may be empty).
    const CString &GetRuleSet() const { return m_checked ? m_strOnRuleSet : m_strOffRuleSet; }
};

class MigModMenu {
public:
    MigModMenu() = default;
    // An empty menu, then Load.
    explicit MigModMenu(LPCSTR lpszName, LPCSTR lpszFile = nullptr);

    // Reads the menu's section ("<name> Menu") of the file (by default
    // "MigMod.ini" in the rules folder): its Text and its lines.
    void Load(LPCSTR lpszName, LPCSTR lpszFile = nullptr);
    // Reads key "Line<n>" of the section and, when it names a line section,
    // that line; FALSE when the key is empty.
    BOOL LoadLine(LPCSTR lpszFile, LPCSTR lpszSection, int n);

    // Appends, for each line in order, the file of the rule set its state
    // names to the reference's add-ons. Always TRUE.
    BOOL CollectRuleSets(CRuleSetRef &ref) const;

    const CString &GetName() const { return m_strName; }
    const CString &GetText() const { return m_strText; }
    int GetCount() const { return static_cast<int>(m_lines.size()); }
    MigModLine &GetLine(int i) { return m_lines[static_cast<size_t>(i)]; }
    const MigModLine &GetLine(int i) const { return m_lines[static_cast<size_t>(i)]; }

private:
    std::vector<MigModLine> m_lines;
    CString m_strName;
    CString m_strText;
};

// A profile value of the file, read into a 260-character buffer.
CString ReadMigModValue(LPCSTR lpszFile, LPCSTR lpszSection, LPCSTR lpszKey, LPCSTR lpszDefault = "");
