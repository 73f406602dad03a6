/*
 * Packs a rule's decision into a node's flags word and moves it to and from an archive.
 */
#include "engine/rules/RuleAction.h"

#include "engine/archive/ArcArchive.h"

void CRuleAction::ApplyTo(DWORD &flags) const
{
    // A special copy of kind 2 sets 4 << 4 | 2 << 7, which is 0x140, after bits 4-11 are cleared.
    flags = (flags & ~static_cast<DWORD>(0xFF0)) | (static_cast<DWORD>(GetAction()) << 4) |
            (static_cast<DWORD>(GetSpecialKind()) << 7);
}

void CRuleAction::Serialize(CArcArchive &ar)
{
    if (ar.IsStoring()) {
        WriteVarCount(ar, static_cast<DWORD>(GetAction()));
        if (GetAction() == actionCopySpecial)
            WriteVarCount(ar, static_cast<DWORD>(GetSpecialKind()));
        return;
    }
    int action = static_cast<int>(ReadVarCount(ar) & 7);
    if (action == actionCopySpecial)
        SetCopySpecial(static_cast<int>(ReadVarCount(ar) & 31));
    else
        SetAction(action);
}
