/*
 * Collects the file names a run needs and keeps Next in step with them. The shared base page
 * copies each edit change into m_strFileName and recomputes the button mask, so typed and browsed
 * names take the same path. The snapshot page adds a skip choice in m_nSkip, which overrides the
 * name rule. CWizNFGoToOld reads that choice from the wizard's page object, so that Back retraces
 * the way Next came.
 */
#include "app/wizard/WizFilePages.h"

#include "app/wizard/Wizard.h"
#include "app/wizard/WizardRes.h"

IMPLEMENT_DYNAMIC(CWizFileNamePage, CTolvaWizPage)
IMPLEMENT_DYNAMIC(CWizOFSnapshot, CWizFileNamePage)
IMPLEMENT_DYNAMIC(CWizOFVan, CWizFileNamePage)
IMPLEMENT_DYNAMIC(CWizNFSnapshot, CWizFileNamePage)
IMPLEMENT_DYNAMIC(CWizNFGoToOld, CTolvaWizPage)
IMPLEMENT_DYNAMIC(CWizNFVan, CWizFileNamePage)

BEGIN_MESSAGE_MAP(CWizFileNamePage, CTolvaWizPage)
    ON_EN_CHANGE(IDC_WIZ_FILE_NAME, OnChangeFileName)
    ON_BN_CLICKED(IDC_WIZ_BROWSE_FILE, OnBrowse)
END_MESSAGE_MAP()

BEGIN_MESSAGE_MAP(CWizNFSnapshot, CWizFileNamePage)
    ON_BN_CLICKED(IDC_WIZ_TAKE_SNAPSHOT, OnTakeSnapshot)
    ON_BN_CLICKED(IDC_WIZ_SKIP_SNAPSHOT, OnSkip)
END_MESSAGE_MAP()

// ----- a file name -----

CWizFileNamePage::CWizFileNamePage(UINT nIDTemplate, UINT nIDHeaderBitmap, UINT nButtonMask, WizDocKind kind,
                                   BOOL bOpen, BOOL bFromText)
    : CTolvaWizPage(nIDTemplate, nIDHeaderBitmap, nButtonMask), m_kind(kind), m_bOpen(bOpen), m_bFromText(bFromText)
{
}

void CWizFileNamePage::DoDataExchange(CDataExchange *pDX)
{
    CTolvaWizPage::DoDataExchange(pDX);
    // The edit is attached first, since FileNameMask and the handlers reach it through m_fileEdit.
    DDX_Control(pDX, IDC_WIZ_FILE_NAME, m_fileEdit);
    DDX_Text(pDX, IDC_WIZ_FILE_NAME, m_strFileName);
}

UINT CWizFileNamePage::FileNameMask() const
{
    // Counts characters only: a single blank already enables Next, and whether the file exists is
    // not looked at.
    return m_fileEdit.GetWindowTextLength() == 0 ? PSWIZB_BACK : (PSWIZB_BACK | PSWIZB_NEXT);
}

void CWizFileNamePage::OnChangeFileName()
{
    m_fileEdit.GetWindowText(m_strFileName);
    SetButtonMask(FileNameMask());
}

void CWizFileNamePage::OnBrowse()
{
    CString path;
    if (m_bFromText)
        m_fileEdit.GetWindowText(path);
    // A canceled prompt leaves the edit as it was. For a single-line edit, setting the text raises
    // the change notification, so OnChangeFileName stores the name and updates the buttons.
    if (GetWizardHost().pApp->PromptFileName(m_kind, m_bOpen, path))
        m_fileEdit.SetWindowText(path);
}

CWizOFSnapshot::CWizOFSnapshot()
    : CWizFileNamePage(IDD_WIZ_OFSNAPSHOT, IDB_WIZ_OLD_FILES, PSWIZB_BACK, wizDocSnapshot, TRUE, FALSE)
{
}

// bOpen is FALSE here and TRUE in CWizNFVan: the old computer saves the van file that the new one
// opens.
CWizOFVan::CWizOFVan() : CWizFileNamePage(IDD_WIZ_OFVAN, IDB_WIZ_OLD_FILES, PSWIZB_BACK, wizDocVan, FALSE, FALSE) {}

CWizNFVan::CWizNFVan() : CWizFileNamePage(IDD_WIZ_NFVAN, IDB_WIZ_NEW_FILES, PSWIZB_BACK, wizDocVan, TRUE, FALSE) {}

// ----- this computer's snapshot -----

CWizNFSnapshot::CWizNFSnapshot()
    : CWizFileNamePage(IDD_WIZ_NFSNAPSHOT, IDB_WIZ_NEW_FILES, PSWIZB_BACK | PSWIZB_NEXT, wizDocSnapshot, FALSE, TRUE),
      m_nSkip(0)
{
}

void CWizNFSnapshot::DoDataExchange(CDataExchange *pDX)
{
    CWizFileNamePage::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_WIZ_BROWSE_FILE, m_browse);
    // DDX_Radio numbers the buttons of the group from its first one, so "take" gives 0 and "skip"
    // gives 1.
    DDX_Radio(pDX, IDC_WIZ_TAKE_SNAPSHOT, m_nSkip);
}

// When skipping, Next is enabled even with an empty name. With "take" chosen again, the name
// decides: an empty edit leaves Back alone.
void CWizNFSnapshot::ApplySkipChoice()
{
    BOOL take = m_nSkip == 0;
    m_fileEdit.EnableWindow(take);
    m_browse.EnableWindow(take);
    SetButtonMask(take ? FileNameMask() : (PSWIZB_BACK | PSWIZB_NEXT));
}

BOOL CWizNFSnapshot::OnInitDialog()
{
    CWizFileNamePage::OnInitDialog();
    // Has to follow the base call, whose data exchange attaches the edit and the Browse button
    // used here.
    ApplySkipChoice();
    return TRUE;
}

void CWizNFSnapshot::OnTakeSnapshot()
{
    m_nSkip = 0;
    ApplySkipChoice();
}

void CWizNFSnapshot::OnSkip()
{
    m_nSkip = 1;
    ApplySkipChoice();
}

// Returns -1 to stay on the page, a dialog template ID to jump to that page, or the base class's
// answer for the usual order.
LRESULT CWizNFSnapshot::OnWizardNext()
{
    if (!UpdateData(TRUE))
        return -1;
    // A snapshot taken before: straight to "Go to Old Computer".
    if (m_nSkip == 1)
        return IDD_WIZ_NFGOTOOLD;
    return CWizFileNamePage::OnWizardNext();
}

CWizNFGoToOld::CWizNFGoToOld() : CTolvaWizPage(IDD_WIZ_NFGOTOOLD, IDB_WIZ_NEW_FILES, PSWIZB_BACK | PSWIZB_NEXT) {}

LRESULT CWizNFGoToOld::OnWizardBack()
{
    // m_nSkip outlives the snapshot page's window, as it is a member of the page object. With 1,
    // Next jumped here from the snapshot page, so Back must make the same jump.
    CWizard *pWizard = GetWizard();
    if (pWizard && pWizard->m_nfSnapshot.m_nSkip == 1)
        return IDD_WIZ_NFSNAPSHOT;
    return CTolvaWizPage::OnWizardBack();
}
