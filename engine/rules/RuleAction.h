// CRuleAction: what a rule decides for one item, in one byte: the action in
// bits 0-2 and, for a special copy, the special-copy kind in bits 3-7.
#pragma once

#include "platform/framework/Framework.h"

class CArcArchive;

class CRuleAction {
public:
    enum {
        actionNone = 0,        // no decision: the next rule decides
        actionIgnore = 1,      // leave the item and everything below it
        actionDelete = 2,      // only the unload's undo van uses it
        actionCopy = 3,
        actionCopySpecial = 4
    };

    CRuleAction() : m_code(0) {}
    explicit CRuleAction(int action) : m_code(0) { SetAction(action); }

    // Sets the action; the special-copy kind becomes 0.
    void SetAction(int action) { m_code = static_cast<BYTE>(action & 7); }
    // A special copy of the given kind (0-31).
    void SetCopySpecial(int kind) { m_code = static_cast<BYTE>(actionCopySpecial | ((kind & 31) << 3)); }
    void Assign(const CRuleAction &other) { m_code = other.m_code; }

    int GetAction() const { return m_code & 7; }
    int GetSpecialKind() const { return m_code >> 3; }
    BYTE GetCode() const { return m_code; }

    // Writes the action into bits 4-6 and the kind into bits 7-11 of a
    // node's flags word; the other bits stay.
    void ApplyTo(DWORD &flags) const;

    // Action (count), then the kind (count) for a special copy.
    void Serialize(CArcArchive &ar);

    bool operator==(const CRuleAction &other) const { return m_code == other.m_code; }
    bool operator!=(const CRuleAction &other) const { return m_code != other.m_code; }

private:
    BYTE m_code;
};
