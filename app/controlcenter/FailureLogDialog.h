// CFailureLogDialog: after a fill (dialog 155 "Moving Van Filled"), an
// unload (157 "Moving Van Unloaded") or an undo (156 "Undo Complete"), the
// full location of every item of the task's journals whose processing
// failed, one per line, scrolled sideways as far as the longest.
#pragma once

#include "app/controlcenter/HScrollListBox.h"
#include "platform/framework/window/FrameworkWnd.h"

#include <vector>

class CNNode;
class CTask;

class CFailureLogDialog : public CDialog {
public:
    explicit CFailureLogDialog(UINT nIDTemplate, CWnd *pParentWnd = nullptr);

    BOOL OnInitDialog() override;
    void AddFailedItems(CNNode *pItem);

    // Set by the caller before the dialog runs; none lists nothing.
    CTask *m_pTask;

protected:
    void DoDataExchange(CDataExchange *pDX) override;

    CHScrollListBox m_list;
};

// The lines for one journal item: the item when it failed; the children of
// a subtree that succeeded, in order; nothing of other subtrees. A registry
// default value (a leaf without a name) reads as its key's location and
// "\(default)".
void CollectFailedItems(CNNode &item, std::vector<CString> &lines);

// Runs the dialog of that id modally over the task's journals.
void RunFailureLogDialog(UINT nIDTemplate, CTask *pTask);
