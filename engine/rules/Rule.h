// The rules: CRule is the base, CDefaultRule the catch-all decision and
// CCustomRule a rule made in the editor or by the built-in tables. A rule
// gives an action for the item of a context, or 0 to leave the decision to
// the next rule.
#pragma once

#include "engine/rules/PatternList.h"
#include "engine/rules/RuleAction.h"

class CRuleContext;

enum {
    RULE_TAG_CUSTOM = 99,
    RULE_TAG_DEFAULT = 100
};

// The kind and existence bits of a custom rule.
enum : DWORD {
    RULE_LEAF = 0x1,     // applies to leaves
    RULE_TREE = 0x2,     // applies to subtrees
    RULE_ABSENT = 0x4,   // applies when the item is absent on the new computer
    RULE_PRESENT = 0x8,  // applies when the item is present there
    RULE_FLAGS_NEW = RULE_ABSENT | RULE_PRESENT,
    RULE_FLAGS_LEAVES = RULE_LEAF | RULE_ABSENT | RULE_PRESENT,  // 13
    RULE_FLAGS_TREES = RULE_TREE | RULE_ABSENT | RULE_PRESENT    // 14
};

// A rule's name as the built-in tables give it: a text, or the id of a
// string-table text (loaded now, so files hold the text).
class CRuleName {
public:
    CRuleName(LPCSTR lpszText) : m_strText(lpszText) {}
    CRuleName(UINT nTextID) { m_strText.LoadString(nTextID); }
    operator LPCSTR() const { return m_strText; }

private:
    CString m_strText;
};

class CRule {
public:
    CRule(int nTag, LPCSTR lpszName) : m_nTag(nTag), m_strName(lpszName) {}
    virtual ~CRule() = default;

    // Sets action (0 when the rule does not apply) and returns its action.
    virtual int Evaluate(CRuleAction &action, CRuleContext &context) const = 0;
    // The name; the kinds add their own fields after it.
    virtual void Serialize(CArcArchive &ar);

    int GetTag() const { return m_nTag; }
    const CString &GetName() const { return m_strName; }
    void SetName(LPCSTR lpszName) { m_strName = lpszName; }

protected:
    CRule(const CRule &) = default;
    CRule &operator=(const CRule &) = default;

    int m_nTag;
    CString m_strName;
};

// Copy when the item exists only on the old computer.
class CDefaultRule : public CRule {
public:
    CDefaultRule();
    CDefaultRule(const CDefaultRule &other) = default;

    int Evaluate(CRuleAction &action, CRuleContext &context) const override;
};

class CCustomRule : public CRule {
public:
    // A new rule: either existence, no kind (matches nothing), no patterns.
    CCustomRule();
    // From a table entry: the pattern text is split by SetPattern.
    CCustomRule(LPCSTR lpszPattern, DWORD dwFlags, const CRuleAction &action, const CRuleName &name);
    CCustomRule(const CCustomRule &other) = default;
    CCustomRule &operator=(const CCustomRule &other) = default;

    int Evaluate(CRuleAction &action, CRuleContext &context) const override;
    void Serialize(CArcArchive &ar) override;

    // Splits at the last "\": the path list becomes the text before it
    // ("*" when there is none), the name list the text after it.
    void SetPattern(LPCSTR lpszPattern);

    DWORD GetFlags() const { return m_dwFlags; }
    void SetFlags(DWORD dwFlags) { m_dwFlags = dwFlags; }
    const CRuleAction &GetAction() const { return m_action; }
    void SetAction(const CRuleAction &action) { m_action = action; }
    CPatternList &PathPatterns() { return m_pathPatterns; }
    CPatternList &NamePatterns() { return m_namePatterns; }
    const CPatternList &PathPatterns() const { return m_pathPatterns; }
    const CPatternList &NamePatterns() const { return m_namePatterns; }

private:
    DWORD m_dwFlags;
    CPatternList m_pathPatterns;
    CPatternList m_namePatterns;
    CRuleAction m_action;
};

// A new rule for a tag read from a file, or null for an unknown tag.
CRule *CreateRuleByTag(int nTag);
// A deep copy made by the rule's tag, or null for an unknown tag.
CRule *CloneRule(const CRule *pRule);
