/*
 * Offers the special-copy kinds in a combo box and converts between a kind and its position in the
 * table. The constructor turns the given kind into an entry index, data exchange carries that
 * index to and from the combo box, and GetKind turns it back. Kind and position differ, so callers
 * must not mix them: kind 6 is entry 1, kind 1 is entry 2.
 */
#include "app/controlcenter/SpecialCopyDialog.h"

#include "app/controlcenter/RuleEditorRes.h"

namespace {

// The entries in the order shown, with the special-copy kind of each.
const struct {
    const char *pszText;
    int nKind;
} kEntries[] = {
    {"Not Special", 0},      {"Resolve Location", 6},       {"Merge INI", 1},
    {"Resolve Shortcut", 7}, {"Screen Saver", 4},           {"Overwrite WordPad .doc", 2},
    {"Orbelin Flags", 5},    {"Fix IsInstalled", 3},        {"MSI Feature", 8},
};
const int kEntryCount = static_cast<int>(sizeof kEntries / sizeof kEntries[0]);

} // namespace

CSpecialCopyDialog::CSpecialCopyDialog(int nKind, BOOL bEditable, CWnd *pParentWnd)
    : CDialog(IDD_SPECIAL_COPY, pParentWnd), m_nEntry(EntryOfKind(nKind)), m_bEditable(bEditable)
{
}

int CSpecialCopyDialog::EntryOfKind(int nKind)
{
    for (int i = 0; i < kEntryCount; ++i)
        if (kEntries[i].nKind == nKind)
            return i;
    return 0;
}

int CSpecialCopyDialog::KindOfEntry(int nEntry)
{
    return nEntry >= 0 && nEntry < kEntryCount ? kEntries[nEntry].nKind : 0;
}

BOOL CSpecialCopyDialog::OnInitDialog()
{
    HWND hCombo = ::GetDlgItem(m_hWnd, IDC_SPECIAL_KIND);
    // The strings go in before the base call, whose data exchange selects entry m_nEntry; with the
    // list still empty that selection would not take.
    for (const auto &entry : kEntries)
        ::SendMessageA(hCombo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(entry.pszText));
    CDialog::OnInitDialog();
    if (!m_bEditable)
        ::EnableWindow(hCombo, FALSE);
    return TRUE;
}

void CSpecialCopyDialog::DoDataExchange(CDataExchange *pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_CBIndex(pDX, IDC_SPECIAL_KIND, m_nEntry);
}
