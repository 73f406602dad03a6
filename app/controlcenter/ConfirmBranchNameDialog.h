// CConfirmBranchNameDialog: dialog 194 "Confirm Directory". During the fill,
// for a drive of the old computer that the new computer lacks, the user
// chooses where its contents go: into a new directory, into an existing
// one, or nowhere. Each choice is checked against the new computer's disk
// snapshot before the dialog closes; there is no Cancel (Esc and the close
// box do nothing), so the fill only ever gets a checked answer.
#pragma once

#include "platform/framework/window/FrameworkWnd.h"

class CTreeBranch;
class CTreeRoot;

class CConfirmBranchNameDialog : public CDialog {
public:
    enum { choiceNewDirectory = 0, choiceExistingDirectory = 1, choiceDoNotMigrate = 2 };
    // What CheckPath finds.
    enum { pathNew = 0, pathNotQualified = 1, pathNoSuchDrive = 2, pathExists = 3 };

    // The old computer's drive branch, the new computer's disk tree root and
    // the two proposals; the existing directory is chosen when one is proposed.
    CConfirmBranchNameDialog(CTreeBranch *pOldDrive, CTreeRoot *pNewDiskRoot, LPCSTR lpszProposedNew,
                             LPCSTR lpszProposedExisting, CWnd *pParentWnd = nullptr);

    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;

    int CheckPath(LPCSTR lpszPath) const;
    // The check on a disk snapshot: not "X:\...", a drive the snapshot
    // lacks, a path it holds, or a path it does not hold.
    static int CheckPath(CTreeRoot *pDiskRoot, LPCSTR lpszPath);

    CString m_strNewDirectory;
    CString m_strDrive;
    int m_nChoice;
    CString m_strExistingDirectory;

protected:
    void DoDataExchange(CDataExchange *pDX) override;
    void OnNewDirectory();
    void OnExistingDirectory();
    void OnDoNotMigrate();
    void OnRestoreNew();
    void OnRestoreExisting();
    void EnableDirectories(BOOL bNew, BOOL bExisting);

    CEdit m_existingEdit;
    CButton m_restoreNew;
    CButton m_restoreExisting;
    CEdit m_newEdit;
    CTreeRoot *m_pNewDiskRoot;
    CString m_strProposedNew;
    CString m_strProposedExisting;

    DECLARE_MESSAGE_MAP()
};

// Runs the dialog: the checked choice, with the two directories as the user
// left them in rNewDirectory and rExistingDirectory (given: the proposals).
// A dialog that could not run answers "do not migrate".
int RunConfirmBranchNameDialog(CTreeBranch *pOldDrive, CTreeRoot *pNewDiskRoot, CString &rNewDirectory,
                               CString &rExistingDirectory);
