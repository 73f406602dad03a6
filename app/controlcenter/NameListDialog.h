// CNameListDialog (dialog 235, "Name List"): edits the name or path
// patterns of a rule as a list, each pattern in its display form.
#pragma once

#include "platform/framework/window/WindowHalf.h"

#include "app/controlcenter/BxSECListBoxEditor.h"
#include "engine/rules/CStringHelper.h"
#include "engine/rules/PatternList.h"
#include "platform/framework/window/FrameworkWnd.h"

class CNameListDialog : public CDialog, public CCStringHelper {
public:
    // The list is changed only by OK while editable.
    CNameListDialog(CPatternList &list, LPCSTR lpszTitle, LPCSTR lpszLabel, BOOL bEditable,
                    CWnd *pParentWnd = nullptr);

    // The editor's options: entries added, changed, deleted and moved in
    // place, or only shown.
    enum : DWORD {
        optionsEditable = LBE_EDIT | LBE_DELETE | LBE_MOVE | LBE_KEYS | LBE_BUTTONS | LBE_DBLCLK, // 798
        optionsReadOnly = LBE_NOBLANK                                                            // 64
    };

    CBxSECListBoxEditor m_editor;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;

private:
    CPatternList &m_list;
    CString m_strTitle;
    CString m_strLabel;
    BOOL m_bEditable;
};
