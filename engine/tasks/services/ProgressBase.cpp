/*
 * Keeps the state behind a progress display: a percentage, a continue flag, a pausable clock and
 * the time of the last message pump. Work code reports through SetPercent and calls CheckContinue
 * regularly, which pumps window messages when due and tells whether to go on. GetTimesMs derives
 * the remaining time from the clock and the percentage, and the Format functions turn durations
 * and sizes into text. The current sink is a plain global pointer that is not owned here.
 */
#include "engine/tasks/services/ProgressBase.h"

#include "common/SystemCalls.h"
#include "engine/tasks/services/ServicesRes.h"
#include "platform/framework/AfxWinApp.h"

namespace {

CProgressBase *g_pCurrentProgress = nullptr;

const DWORD kMsPerHour = 3600000;

} // namespace

DWORD ProgressTick()
{
    return SystemCalls().GetTickCount();
}

CProgressBase *GetCurrentProgress()
{
    return g_pCurrentProgress;
}

CProgressBase *SetCurrentProgress(CProgressBase *pProgress)
{
    CProgressBase *prev = g_pCurrentProgress;
    g_pCurrentProgress = pProgress;
    return prev;
}

// Without a caller's flag the object uses its own, which starts at 1. A caller's flag is neither
// set nor copied here, so it must hold its value beforehand and outlive the object.
CProgressBase::CProgressBase(int *pContinue)
    : m_nPercent(0), m_pArchive(nullptr), m_dwElapsed(0), m_pContinue(pContinue ? pContinue : &m_nOwnContinue),
      m_nOwnContinue(1), m_bPumpRequested(FALSE), m_dwLastPump(ProgressTick()), m_dwPumpInterval(1000),
      m_dwClockStart(0), m_bClockStopped(TRUE), m_nEstimatePercent(0), m_dwNextEstimate(0), m_qwEstimatedTotal(0)
{
}

CProgressBase::~CProgressBase() = default;

void CProgressBase::SetTitle(LPCSTR)
{
    m_nPercent = 0;
}

void CProgressBase::SetText(LPCSTR) {}

void CProgressBase::RefreshTimes() {}

void CProgressBase::SetArchive(CArcArchive *pArchive)
{
    // Called only for its side effect: it stores the time elapsed so far in m_dwElapsed.
    if (m_pArchive)
        GetTimesMs(nullptr, nullptr);
    m_pArchive = pArchive;
}

void CProgressBase::OnPercentChanged() {}

void CProgressBase::AskStop()
{
    if (AfxMessageBox(IDS_ASK_STOP_PROCESS, MB_YESNO | MB_ICONQUESTION) == IDYES)
        Stop();
}

int CProgressBase::PumpMessages()
{
    RefreshTimes();
    CWinApp *app = AfxGetApp();
    MSG msg;
    // The message is only peeked at, since the application's PumpMessage fetches it itself;
    // without an application it is removed below.
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE)) {
        BOOL more;
        if (app) {
            more = app->PumpMessage();
        } else {
            more = PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE) && msg.message != WM_QUIT;
            if (more) {
                TranslateMessage(&msg);
                DispatchMessageA(&msg);
            }
        }
        if (!more) {
            // Leave the quit for the program's own loop as well.
            PostQuitMessage(app ? static_cast<int>(app->m_msgCur.wParam) : static_cast<int>(msg.wParam));
            return 0;
        }
    }
    if (app) {
        LONG count = 0;
        while (app->OnIdle(count++)) {
        }
    }
    m_bPumpRequested = FALSE;
    m_dwLastPump = ProgressTick();
    return 1;
}

int CProgressBase::PumpIfDue()
{
    // Unsigned subtraction survives the tick counter's wrap: from 0xFFFFFF00 to 0x00000300 gives
    // 1024, which is past the 1000 ms interval.
    if (m_bPumpRequested || ProgressTick() - m_dwLastPump >= m_dwPumpInterval)
        return PumpMessages();
    return 1;
}

int CProgressBase::CheckContinue()
{
    if (*m_pContinue && !PumpIfDue())
        return 0;
    // The flag is read again because a message handled during the pump may have called Stop.
    return *m_pContinue;
}

void CProgressBase::SetPercent(int nPercent)
{
    if (nPercent < 0)
        nPercent = 0;
    if (nPercent > 100)
        nPercent = 100;
    // Displays are told only of real changes, and after the new value is stored, so repeated calls
    // cost little.
    if (nPercent != m_nPercent) {
        m_nPercent = nPercent;
        OnPercentChanged();
    }
}

void CProgressBase::ResetClock()
{
    m_bClockStopped = TRUE;
    m_dwElapsed = 0;
}

void CProgressBase::StartClock()
{
    m_dwClockStart = ProgressTick();
    m_bClockStopped = FALSE;
    m_dwElapsed = 0;
    // Zero never equals a percentage that GetTimesMs accepts, so the first estimate after a start
    // is always computed afresh.
    m_nEstimatePercent = 0;
}

void CProgressBase::PauseClock()
{
    // Takes the elapsed time while the clock still runs; once it is stopped, GetTimesMs just
    // returns the stored value.
    GetTimesMs(nullptr, nullptr);
    m_bClockStopped = TRUE;
}

void CProgressBase::ResumeClock()
{
    if (m_bClockStopped) {
        // Moves the start so that the pause does not count: 5000 ms elapsed, resumed at tick
        // 90000, gives a start of 85000.
        m_dwClockStart = ProgressTick() - m_dwElapsed;
        m_bClockStopped = FALSE;
    }
}

BOOL CProgressBase::GetTimesMs(DWORD *pElapsed, ULONGLONG *pRemaining)
{
    DWORD now = ProgressTick();
    if (!m_bClockStopped)
        m_dwElapsed = now - m_dwClockStart;
    DWORD elapsed = m_dwElapsed;
    if (pElapsed)
        *pElapsed = elapsed;
    // Below 2 percent there is no estimate and *pRemaining is left untouched.
    if (m_nPercent < 2)
        return FALSE;
    if (!m_bClockStopped &&
        (now > m_dwNextEstimate || m_nPercent != m_nEstimatePercent ||
         elapsed + 2000ULL > m_qwEstimatedTotal)) {
        // At 30000 ms and 25 percent the total is 120000, leaving 90000. It then stands for 30000
        // / 25 = 1200 ms unless the percentage changes or the total is nearly used up, so the
        // remaining time counts down evenly in between.
        m_qwEstimatedTotal = static_cast<ULONGLONG>(elapsed) * 100 / static_cast<ULONGLONG>(m_nPercent);
        m_nEstimatePercent = m_nPercent;
        m_dwNextEstimate = now + elapsed / static_cast<DWORD>(m_nPercent);
    }
    if (pRemaining)
        *pRemaining = m_qwEstimatedTotal > elapsed ? m_qwEstimatedTotal - elapsed : 0;
    return TRUE;
}

BOOL CProgressBase::GetTimes(Duration *pElapsed, Duration *pRemaining)
{
    DWORD elapsed = 0;
    ULONGLONG remaining = 0;
    BOOL estimated = GetTimesMs(&elapsed, &remaining);
    if (pElapsed)
        SplitDuration(elapsed, pElapsed);
    if (estimated && pRemaining)
        SplitDuration(remaining, pRemaining);
    return estimated;
}

void CProgressBase::SplitDuration(ULONGLONG ms, Duration *pOut)
{
    // 61001 ms becomes 62000, shown as 1 minute 2 seconds; 0 stays 0.
    ULONGLONG t = ms + 999;
    pOut->hours = static_cast<DWORD>(t / kMsPerHour);
    DWORD s = static_cast<DWORD>((t / 1000) % 3600);
    pOut->minutes = s / 60;
    pOut->seconds = s % 60;
}

void FormatDuration(CString &rText, DWORD hours, DWORD minutes, DWORD seconds)
{
    if (hours)
        rText.FormatMessage(IDS_DURATION_HMS, hours, minutes, seconds);
    else if (minutes)
        rText.FormatMessage(IDS_DURATION_MS, hours, minutes, seconds);
    else if (seconds)
        rText.FormatMessage(IDS_DURATION_S, hours, minutes, seconds);
    else
        rText.Empty();
}

void FormatDuration(CString &rText, const CProgressBase::Duration &d)
{
    FormatDuration(rText, d.hours, d.minutes, d.seconds);
}

namespace {

ULONGLONG RoundedDiv(ULONGLONG x, ULONGLONG d)
{
    // Rounds to the nearest unit with an exact half going down: 1536 / 1024 gives 1, 1537 gives 2.
    return (x + d / 2 - 1) / d;
}

} // namespace

void FormatSize(CString &rText, ULONGLONG bytes)
{
    UINT id = IDS_SIZE_BYTES;
    ULONGLONG n = bytes;
    // Each larger unit is computed from the byte count again, so rounding does not add up:
    // 10240000 bytes are 10000 kilobytes, one too many, and become 10 megabytes.
    if (n > 9999) {
        id = IDS_SIZE_KILOBYTES;
        n = RoundedDiv(bytes, 1024);
        if (n > 9999) {
            id = IDS_SIZE_MEGABYTES;
            n = RoundedDiv(bytes, 1048576);
            if (n > 9999) {
                id = IDS_SIZE_GIGABYTES;
                n = RoundedDiv(bytes, 1073741824);
            }
        }
    }
    // The texts take a 32-bit insert; a count of gigabytes fits.
    rText.FormatMessage(id, static_cast<int>(n));
}
