/*
 * Asks the questions that decide the wizard's further course. Pages with radio buttons start at -1
 * and offer only Back; a click enables Next, and Next reads the choice and has the wizard append
 * the pages that follow from it. The port page keeps its own index, updated at each selection, and
 * appends nothing itself. Pictures that depend on the computer are set again at each activation.
 */
#include "app/wizard/WizChoicePages.h"

#include "app/wizard/Wizard.h"
#include "app/wizard/WizardRes.h"

IMPLEMENT_DYNAMIC(CWizWelcome, CTolvaWizPage)
IMPLEMENT_DYNAMIC(CWizChoicePage, CTolvaWizPage)
IMPLEMENT_DYNAMIC(CWizUndoOrMigrate, CWizChoicePage)
IMPLEMENT_DYNAMIC(CWizOldOrNew, CWizChoicePage)
IMPLEMENT_DYNAMIC(CWizNetQuery, CWizChoicePage)
IMPLEMENT_DYNAMIC(CWizPPortQuery, CTolvaWizPage)

BEGIN_MESSAGE_MAP(CWizUndoOrMigrate, CWizChoicePage)
    ON_BN_CLICKED(IDC_WIZ_UNDO, OnChoiceMade)
    ON_BN_CLICKED(IDC_WIZ_MIGRATE, OnChoiceMade)
END_MESSAGE_MAP()

BEGIN_MESSAGE_MAP(CWizOldOrNew, CWizChoicePage)
    ON_BN_CLICKED(IDC_WIZ_OLD, OnChoiceMade)
    ON_BN_CLICKED(IDC_WIZ_NEW, OnChoiceMade)
END_MESSAGE_MAP()

BEGIN_MESSAGE_MAP(CWizNetQuery, CWizChoicePage)
    ON_BN_CLICKED(IDC_WIZ_NETWORK, OnChoiceMade)
    ON_BN_CLICKED(IDC_WIZ_PARALLEL, OnChoiceMade)
    ON_BN_CLICKED(IDC_WIZ_FILES, OnChoiceMade)
END_MESSAGE_MAP()

BEGIN_MESSAGE_MAP(CWizPPortQuery, CTolvaWizPage)
    ON_CBN_SELCHANGE(IDC_WIZ_PORTS, OnSelchangePorts)
END_MESSAGE_MAP()

// ----- welcome -----

CWizWelcome::CWizWelcome() : CTolvaWizPage(IDD_WIZ_WELCOME, IDB_WIZ_WELCOME, PSWIZB_NEXT)
{
    m_strCaption.LoadString(IDS_WIZ_WELCOME_CAPTION);
}

// ----- choice pages -----

CWizChoicePage::CWizChoicePage(UINT nIDTemplate, UINT nIDHeaderBitmap, UINT nFirstRadio)
    : CTolvaWizPage(nIDTemplate, nIDHeaderBitmap, PSWIZB_BACK), m_nChoice(-1), m_nFirstRadio(nFirstRadio)
{
}

void CWizChoicePage::DoDataExchange(CDataExchange *pDX)
{
    CTolvaWizPage::DoDataExchange(pDX);
    // The exchange stores the zero-based place of the checked button in its group, or -1 for none.
    // On the method page the network button comes first, so choosing it stores 0. The first button
    // needs the WS_GROUP style.
    DDX_Radio(pDX, static_cast<int>(m_nFirstRadio), m_nChoice);
}

LRESULT CWizChoicePage::OnWizardNext()
{
    // Returning -1 keeps the wizard on this page.
    if (!UpdateData(TRUE))
        return -1;
    // Runs after the exchange, so that m_nChoice is current, and before the base handles Next, so
    // that the new pages are there to go to.
    AppendChoicePages();
    return CTolvaWizPage::OnWizardNext();
}

CWizUndoOrMigrate::CWizUndoOrMigrate() : CWizChoicePage(IDD_WIZ_UNDOORMIGRATE, IDB_WIZ_UNDO_CHOICE, IDC_WIZ_UNDO) {}

void CWizUndoOrMigrate::AppendChoicePages()
{
    if (CWizard *pWizard = GetWizard())
        pWizard->AppendUndoOrMigratePages();
}

CWizOldOrNew::CWizOldOrNew() : CWizChoicePage(IDD_WIZ_OLDORNEW, IDB_WIZ_WHICH, IDC_WIZ_OLD) {}

void CWizOldOrNew::AppendChoicePages()
{
    if (CWizard *pWizard = GetWizard())
        pWizard->AppendOldOrNewPages();
}

CWizNetQuery::CWizNetQuery() : CWizChoicePage(IDD_WIZ_NETQUERY, IDB_WIZ_OLD_METHOD, IDC_WIZ_NETWORK) {}

void CWizNetQuery::SetComputerHeaderBitmap()
{
    CWizard *pWizard = GetWizard();
    // Computer 0 gets the old computer's picture; another value, or no wizard at all, gets the new
    // one's.
    SetHeaderBitmap(pWizard && pWizard->GetComputer() == 0 ? IDB_WIZ_OLD_METHOD : IDB_WIZ_NEW_METHOD);
}

BOOL CWizNetQuery::OnInitDialog()
{
    SetComputerHeaderBitmap();
    CWizChoicePage::OnInitDialog();
    // Must follow the base call, whose data exchange attaches m_parallel. With no port the button
    // stays visible but disabled, and its text says why.
    if (CountParallelPorts() == 0) {
        CString text;
        text.LoadString(IDS_WIZ_PORT_UNAVAILABLE);
        m_parallel.SetWindowText(text);
        m_parallel.EnableWindow(FALSE);
    }
    return TRUE;
}

void CWizNetQuery::DoDataExchange(CDataExchange *pDX)
{
    CWizChoicePage::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_WIZ_PARALLEL, m_parallel);
}

BOOL CWizNetQuery::OnSetActive()
{
    // OnInitDialog runs once per window, but the user can go back, choose the other computer and
    // return here.
    SetComputerHeaderBitmap();
    return CWizChoicePage::OnSetActive();
}

void CWizNetQuery::AppendChoicePages()
{
    if (CWizard *pWizard = GetWizard())
        pWizard->AppendMethodPages();
}

// ----- the parallel port -----

CWizPPortQuery::CWizPPortQuery() : CTolvaWizPage(IDD_WIZ_PPORTQUERY, IDB_WIZ_OLD_CABLE, PSWIZB_BACK), m_nPort(-1) {}

void CWizPPortQuery::DoDataExchange(CDataExchange *pDX)
{
    CTolvaWizPage::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_WIZ_PORTS, m_ports);
    DDX_CBIndex(pDX, IDC_WIZ_PORTS, m_nPort);
}

void CWizPPortQuery::SetComputerHeaderBitmap()
{
    CWizard *pWizard = GetWizard();
    // The same rule as on the method page: only computer 0 gets the old computer's picture.
    SetHeaderBitmap(pWizard && pWizard->GetComputer() == 0 ? IDB_WIZ_OLD_CABLE : IDB_WIZ_NEW_CABLE);
}

BOOL CWizPPortQuery::OnInitDialog()
{
    SetComputerHeaderBitmap();
    // The names go in before the data exchange selects the chosen one.
    int count = CountParallelPorts();
    // m_ports is not attached until the base call below, so the strings are sent by control id.
    // The position in the box later serves as the port index, so the box must keep the order of
    // insertion and not sort.
    for (int i = 0; i < count; ++i)
        ::SendDlgItemMessageA(m_hWnd, IDC_WIZ_PORTS, CB_ADDSTRING, 0,
                              reinterpret_cast<LPARAM>(static_cast<LPCSTR>(GetParallelPortName(i))));
    return CTolvaWizPage::OnInitDialog();
}

BOOL CWizPPortQuery::OnSetActive()
{
    SetComputerHeaderBitmap();
    return CTolvaWizPage::OnSetActive();
}

void CWizPPortQuery::OnSelchangePorts()
{
    // Stored at once, without waiting for a data exchange. GetCurSel gives -1 when nothing is
    // selected, and then only Back is offered; index 0 is a valid port and enables Next.
    m_nPort = m_ports.GetCurSel();
    SetButtonMask(m_nPort < 0 ? PSWIZB_BACK : (PSWIZB_BACK | PSWIZB_NEXT));
}
