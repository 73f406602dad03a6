/*
 * Maps the work of nested operations onto one percentage and holds off system sleep while a scope
 * is active. Begin picks the sink, resets the range and starts the clock; Step or AddBytes then
 * move the percentage, depending on the mode, and return the continue flag; End gives everything
 * back. Sub-steps reach the sink, mode and byte count through their scope, so they must not
 * outlive it. The sleep count and the wait-window factory are shared by all scopes.
 */
#include "engine/tasks/services/ProgressScope.h"

#include "engine/tasks/services/KernelDLL.h"

namespace {

PROGRESS_WAIT_FACTORY g_pfnWaitFactory = nullptr;
// Scopes nest (an operation calls another that opens its own scope); only
// the last one to end may let the computer sleep again.
int g_nKeepAwake = 0;

void KeepAwake()
{
    if (g_nKeepAwake++ == 0)
        CKernelDLL::Instance().SetThreadExecutionState(ES_CONTINUOUS | ES_SYSTEM_REQUIRED);
}

void AllowSleep()
{
    if (g_nKeepAwake > 0 && --g_nKeepAwake == 0)
        CKernelDLL::Instance().SetThreadExecutionState(ES_CONTINUOUS);
}

} // namespace

PROGRESS_WAIT_FACTORY SetProgressWaitFactory(PROGRESS_WAIT_FACTORY pfnFactory)
{
    PROGRESS_WAIT_FACTORY prev = g_pfnWaitFactory;
    g_pfnWaitFactory = pfnFactory;
    return prev;
}

int GetKeepAwakeCount()
{
    return g_nKeepAwake;
}

// The scope passes itself while still under construction, so the pointer may only be stored here,
// not used.
CProgressStep::CProgressStep(CProgressScope *pScope)
    : m_pScope(pScope), m_nFirst(0), m_nWidth(100), m_nSteps(1), m_nCurrent(0)
{
}

CProgressStep::CProgressStep(CProgressStep &parent, int nSteps)
    : m_pScope(parent.m_pScope), m_nFirst(0), m_nWidth(0), m_nSteps(nSteps > 0 ? nSteps : 1), m_nCurrent(0)
{
    if (m_pScope->m_nMode == CProgressScope::modeSteps) {
        // With a parent of 4 steps over 0 to 100 at step 1, the range starts at 25 and is 25 wide;
        // step 2 of 5 in it shows 2 * 25 / 5 + 25 = 35. The parent does not advance by itself, so
        // its own Step is still needed afterwards.
        m_nFirst = parent.MapStep(parent.m_nCurrent);
        m_nWidth = parent.MapStep(parent.m_nCurrent + 1) - m_nFirst;
    }
}

CProgressBase *CProgressStep::Sink() const
{
    return m_pScope->m_pSink;
}

int CProgressStep::MapStep(int i) const
{
    // Multiplying first keeps the precision: 3 steps over 100 give 33, 66 and 100.
    return i * m_nWidth / m_nSteps + m_nFirst;
}

int CProgressStep::Step(int n)
{
    if (m_pScope->m_nMode == CProgressScope::modeSteps) {
        m_nCurrent = m_nCurrent + n < m_nSteps ? m_nCurrent + n : m_nSteps;
        CProgressBase *sink = Sink();
        if (sink && sink->IsContinuing())
            sink->SetPercent(MapStep(m_nCurrent));
    }
    // Runs in every mode, so a scope that counts bytes or nothing still pumps messages and notices
    // a stop.
    return CheckContinue();
}

int CProgressStep::AddBytes(ULONGLONG n)
{
    CProgressScope *scope = m_pScope;
    if (scope->m_nMode == CProgressScope::modeBytes) {
        // The count lives in the scope, so bytes added through a sub-step go to the same total.
        scope->m_qwBytesDone += n;
        CProgressBase *sink = Sink();
        if (sink && sink->IsContinuing()) {
            ULONGLONG done = scope->m_qwBytesDone;
            // done * 100 could overflow only past 2^57 bytes; divide first there.
            ULONGLONG pct = done < (~0ULL / 100) ? done * 100 / scope->m_qwTotalBytes
                                                   : done / (scope->m_qwTotalBytes / 100 + 1);
            // More bytes than announced may arrive, hence the cap at 100.
            sink->SetPercent(pct > 100 ? 100 : static_cast<int>(pct));
        }
    }
    return CheckContinue();
}

void CProgressStep::SetTitle(LPCSTR lpszTitle)
{
    if (CProgressBase *sink = Sink())
        sink->SetTitle(lpszTitle);
}

void CProgressStep::SetText(LPCSTR lpszText)
{
    if (CProgressBase *sink = Sink())
        sink->SetText(lpszText);
}

int CProgressStep::IsContinuing() const
{
    CProgressBase *sink = Sink();
    // With no sink there is nobody to stop the work, so it goes on.
    return sink ? sink->IsContinuing() : 1;
}

int CProgressStep::CheckContinue()
{
    CProgressBase *sink = Sink();
    return sink ? sink->CheckContinue() : 1;
}

CProgressScope::CProgressScope(LPCSTR lpszTitle, CArcArchive *pArchive, int nMode)
    : CProgressStep(this), m_pWaitDialog(nullptr), m_pSink(nullptr), m_nMode(modeNone), m_qwTotalBytes(1),
      m_qwBytesDone(0)
{
    Begin(lpszTitle, pArchive, nMode);
}

CProgressScope::CProgressScope(UINT nTitleID, CArcArchive *pArchive, int nMode)
    : CProgressStep(this), m_pWaitDialog(nullptr), m_pSink(nullptr), m_nMode(modeNone), m_qwTotalBytes(1),
      m_qwBytesDone(0)
{
    CString title;
    title.LoadString(nTitleID);
    Begin(title, pArchive, nMode);
}

CProgressScope::~CProgressScope()
{
    End();
}

void CProgressScope::Begin(LPCSTR lpszTitle, CArcArchive *pArchive, int nMode)
{
    m_nMode = nMode;
    // In this mode the scope takes no sink and no sleep count, so End has nothing to release.
    if (nMode == modeNone)
        return;
    m_pSink = GetCurrentProgress();
    if (!m_pSink && g_pfnWaitFactory) {
        m_pWaitDialog = g_pfnWaitFactory(lpszTitle);
        m_pSink = m_pWaitDialog;
    }
    if (m_pSink) {
        // The base SetTitle sets the percentage to 0, so this comes before the clock starts.
        m_pSink->SetTitle(lpszTitle);
        m_pSink->SetText("");
    }
    m_nFirst = 0;
    m_nWidth = 100;
    m_nSteps = 1;
    m_nCurrent = 0;
    m_qwTotalBytes = 1;
    m_qwBytesDone = 0;
    // Adds one to the count for this scope and End takes one off, so call End before a second
    // Begin.
    KeepAwake();
    if (m_pSink) {
        m_pSink->SetArchive(pArchive);
        m_pSink->StartClock();
        m_pSink->PumpIfDue();
    }
}

void CProgressScope::End()
{
    if (m_pSink)
        m_pSink->SetArchive(nullptr);
    // The sink may be the wait window itself, so the archive is detached and the pointer cleared
    // before the delete.
    m_pSink = nullptr;
    delete m_pWaitDialog;
    m_pWaitDialog = nullptr;
    // The mode records whether this scope still holds a sleep count, so the destructor after an
    // explicit End does not release it twice.
    if (m_nMode != modeNone) {
        m_nMode = modeNone;
        AllowSleep();
    }
}

void CProgressScope::SetStepCount(int n)
{
    // At least 1, because MapStep divides by it.
    m_nSteps = n > 0 ? n : 1;
    m_nCurrent = 0;
}

void CProgressScope::SetTotalBytes(ULONGLONG n)
{
    // At least 1, because AddBytes divides by it; with 0 announced, the first byte shows 100
    // percent.
    m_qwTotalBytes = n ? n : 1;
    m_qwBytesDone = 0;
}
