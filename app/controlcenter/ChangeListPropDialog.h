// CChangeListPropDialog (dialog 190): a moving journal's properties: its
// size page and the two locations it moves between, the base paths of its
// source branch (old computer) and target branch (new computer).
#pragma once

#include "platform/framework/window/WindowHalf.h"

#include "app/controlcenter/JournalSizeBase.h"

class CChangeListPropDialog : public CJournalSizeBase {
public:
    explicit CChangeListPropDialog(CChangeList *pJournal, CWnd *pParentWnd = nullptr);

    CString m_strOldLocation;
    CString m_strNewLocation;

protected:
    void DoDataExchange(CDataExchange *pDX) override;
};
