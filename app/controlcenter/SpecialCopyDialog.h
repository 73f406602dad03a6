// CSpecialCopyDialog (dialog 238, "Special Copy"): picks the kind of
// special copy that a rule's "Copy Special" action makes.
#pragma once

#include "platform/framework/window/WindowHalf.h"

#include "platform/framework/window/FrameworkWnd.h"

class CSpecialCopyDialog : public CDialog {
public:
    // The entry shown is the first whose kind is nKind, "Not Special" when none is.
    CSpecialCopyDialog(int nKind, BOOL bEditable, CWnd *pParentWnd = nullptr);

    // The kind of the chosen entry; 0 for an index outside the entries.
    int GetKind() const { return KindOfEntry(m_nEntry); }

    static int EntryOfKind(int nKind);
    static int KindOfEntry(int nEntry);

    int m_nEntry;
    BOOL m_bEditable;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange *pDX) override;
};
