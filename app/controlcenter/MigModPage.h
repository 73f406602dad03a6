// CMigModPage: a property page (dialog 237) with the check list of one menu
// of migration modifications; its tab shows the menu's text. OK and Apply
// store the checks into the menu's lines; Cancel stores nothing.
#pragma once

#include "app/controlcenter/MigModDlgBase.h"

class CMigModPage : public CPropertyPage, public CMigModDlgBase {
    DECLARE_DYNAMIC(CMigModPage)
public:
    explicit CMigModPage(MigModMenu *pMenu);

    BOOL OnInitDialog() override;
    void OnOK() override;

protected:
    void DoDataExchange(CDataExchange *pDX) override;
    afx_msg void OnSelchangeList();
    afx_msg void OnCheckChange();
    DECLARE_MESSAGE_MAP()
};
