/*
 * Asks where the contents of one old drive go and returns an answer that fits the new computer's
 * tree. RunConfirmBranchNameDialog builds the dialog around two proposals, runs it modally and
 * copies the edited strings back after OK. The radio handlers only switch which edit box and
 * restore button are enabled; the choice itself and both texts reach the members in OnOK, through
 * UpdateData. The proposals are kept apart from the edited strings so that the restore buttons can
 * bring them back.
 */
#include "app/controlcenter/ConfirmBranchNameDialog.h"

#include "app/controlcenter/CenterDialogsRes.h"
#include "engine/snapshot/TreeBranch.h"
#include "engine/snapshot/TreeRoot.h"

#include "platform/framework/AfxMsgBox.h"

BEGIN_MESSAGE_MAP(CConfirmBranchNameDialog, CDialog)
    ON_BN_CLICKED(IDC_CONFIRM_TO_NEW, OnNewDirectory)
    ON_BN_CLICKED(IDC_CONFIRM_TO_EXISTING, OnExistingDirectory)
    ON_BN_CLICKED(IDC_CONFIRM_DO_NOT_MIGRATE, OnDoNotMigrate)
    ON_BN_CLICKED(IDC_CONFIRM_RESTORE_NEW, OnRestoreNew)
    ON_BN_CLICKED(IDC_CONFIRM_RESTORE_EXISTING, OnRestoreExisting)
END_MESSAGE_MAP()

CConfirmBranchNameDialog::CConfirmBranchNameDialog(CTreeBranch *pOldDrive, CTreeRoot *pNewDiskRoot,
                                                   LPCSTR lpszProposedNew, LPCSTR lpszProposedExisting,
                                                   CWnd *pParentWnd)
    : CDialog(IDD_CONFIRM_DIRECTORY, pParentWnd), m_strNewDirectory(lpszProposedNew),
      m_strDrive(pOldDrive ? pOldDrive->GetBasePath() : ""), m_strExistingDirectory(lpszProposedExisting),
      m_pNewDiskRoot(pNewDiskRoot), m_strProposedNew(lpszProposedNew), m_strProposedExisting(lpszProposedExisting)
{
    // The choice constants double as the zero-based positions of the radio buttons, which is what
    // DDX_Radio reads and writes. The value must be set before the dialog runs, because the first
    // data exchange checks the button from it.
    m_nChoice = m_strProposedExisting.IsEmpty() ? choiceNewDirectory : choiceExistingDirectory;
}

void CConfirmBranchNameDialog::DoDataExchange(CDataExchange *pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_CONFIRM_EXISTING_DIRECTORY, m_existingEdit);
    DDX_Control(pDX, IDC_CONFIRM_RESTORE_NEW, m_restoreNew);
    DDX_Control(pDX, IDC_CONFIRM_RESTORE_EXISTING, m_restoreExisting);
    DDX_Control(pDX, IDC_CONFIRM_NEW_DIRECTORY, m_newEdit);
    DDX_Text(pDX, IDC_CONFIRM_NEW_DIRECTORY, m_strNewDirectory);
    DDX_Text(pDX, IDC_CONFIRM_DRIVE, m_strDrive);
    DDX_Radio(pDX, IDC_CONFIRM_TO_NEW, m_nChoice);
    DDX_Text(pDX, IDC_CONFIRM_EXISTING_DIRECTORY, m_strExistingDirectory);
}

BOOL CConfirmBranchNameDialog::OnInitDialog()
{
    // The base call attaches the control members and fills them, so it has to come before they are
    // enabled or focused.
    CDialog::OnInitDialog();
    // Without a Cancel the close box would promise a way out it does not give.
    if (HMENU menu = ::GetSystemMenu(m_hWnd, FALSE))
        ::EnableMenuItem(menu, SC_CLOSE, MF_BYCOMMAND | MF_GRAYED);
    BOOL bNew = m_nChoice == choiceNewDirectory;
    EnableDirectories(bNew, !bNew);
    // Straight into the proposed directory, ready to be changed.
    GotoDlgCtrl(bNew ? static_cast<CWnd *>(&m_newEdit) : &m_existingEdit);
    // FALSE tells the dialog manager to leave the focus where GotoDlgCtrl put it.
    return FALSE;
}

void CConfirmBranchNameDialog::EnableDirectories(BOOL bNew, BOOL bExisting)
{
    m_newEdit.EnableWindow(bNew);
    m_restoreNew.EnableWindow(bNew);
    m_existingEdit.EnableWindow(bExisting);
    m_restoreExisting.EnableWindow(bExisting);
}

void CConfirmBranchNameDialog::OnNewDirectory()
{
    EnableDirectories(TRUE, FALSE);
}

void CConfirmBranchNameDialog::OnExistingDirectory()
{
    EnableDirectories(FALSE, TRUE);
}

void CConfirmBranchNameDialog::OnDoNotMigrate()
{
    EnableDirectories(FALSE, FALSE);
}

void CConfirmBranchNameDialog::OnRestoreNew()
{
    // Changes only the control; m_strNewDirectory follows at the next UpdateData.
    m_newEdit.SetWindowText(m_strProposedNew);
}

void CConfirmBranchNameDialog::OnRestoreExisting()
{
    m_existingEdit.SetWindowText(m_strProposedExisting);
}

int CConfirmBranchNameDialog::CheckPath(LPCSTR lpszPath) const
{
    return CheckPath(m_pNewDiskRoot, lpszPath);
}

// The drive is looked up before the whole path, so "Q:\Old" on a snapshot without Q: gives
// pathNoSuchDrive and not pathNew. Without a root or its top tree, a well-formed path gets that
// same answer. The shortest form accepted is three characters, such as "C:\".
int CConfirmBranchNameDialog::CheckPath(CTreeRoot *pDiskRoot, LPCSTR lpszPath)
{
    CString path(lpszPath);
    if (path.GetLength() < 3 || path[1] != ':' || path[2] != '\\')
        return pathNotQualified;
    CNVTree *top = pDiskRoot ? pDiskRoot->GetRootTree() : nullptr;
    if (!top || !top->FindByPath(path.Left(2)))
        return pathNoSuchDrive;
    return top->FindByPath(path) ? pathExists : pathNew;
}

void CConfirmBranchNameDialog::OnOK()
{
    if (!UpdateData(TRUE))
        return;
    UINT message = 0;
    if (m_nChoice == choiceNewDirectory) {
        // Indexed by CheckPath's result, so the order must match the path enum; 0 means no
        // objection. A new directory must not exist yet: pathNew (0) passes and pathExists (3)
        // gives IDS_LOCATION_EXISTS.
        static const UINT byCode[] = {0, IDS_NOT_FULLY_QUALIFIED, IDS_DRIVE_NOT_ON_NEW_COMPUTER, IDS_LOCATION_EXISTS};
        message = byCode[CheckPath(m_strNewDirectory)];
    } else if (m_nChoice == choiceExistingDirectory) {
        // The same index with the two ends swapped: here pathExists (3) passes and pathNew (0)
        // gives IDS_LOCATION_MISSING.
        static const UINT byCode[] = {IDS_LOCATION_MISSING, IDS_NOT_FULLY_QUALIFIED, IDS_DRIVE_NOT_ON_NEW_COMPUTER, 0};
        message = byCode[CheckPath(m_strExistingDirectory)];
    } else if (m_nChoice != choiceDoNotMigrate) {
        // No radio button checked: nothing was chosen yet.
        return;
    }
    // After the message the dialog stays open with the user's text, ready to be corrected.
    if (message) {
        AfxMessageBox(message);
        return;
    }
    EndDialog(IDOK);
}

void CConfirmBranchNameDialog::OnCancel()
{
    // Esc, Alt+F4 and the close box: the fill needs an answer.
}

int RunConfirmBranchNameDialog(CTreeBranch *pOldDrive, CTreeRoot *pNewDiskRoot, CString &rNewDirectory,
                               CString &rExistingDirectory)
{
    CConfirmBranchNameDialog dialog(pOldDrive, pNewDiskRoot, rNewDirectory, rExistingDirectory);
    // Only OK ends it; a dialog that could not run moves nothing.
    if (dialog.DoModal() != IDOK)
        return CConfirmBranchNameDialog::choiceDoNotMigrate;
    // Reached only after OK; on the early return above, the caller's strings keep the proposals.
    rNewDirectory = dialog.m_strNewDirectory;
    rExistingDirectory = dialog.m_strExistingDirectory;
    return dialog.m_nChoice;
}
