// CProgressBase: the progress sink of every long operation. Windows and
// wizard pages implement it; engine code reaches the current one through
// GetCurrentProgress and never sees a window.
#pragma once

#include "platform/framework/Framework.h"

class CArcArchive;

// The millisecond clock of progress and time-outs: the system-call table's
// GetTickCount (common/SystemCalls.h), which tests replace.
DWORD ProgressTick();

class CProgressBase {
public:
    explicit CProgressBase(int *pContinue = nullptr);
    virtual ~CProgressBase();

    // Action title (the base resets the percent), item text.
    virtual void SetTitle(LPCSTR lpszTitle);
    virtual void SetText(LPCSTR lpszText);
    // Called before each pump so that a display can show fresh times.
    virtual void RefreshTimes();
    // The archive whose byte count the display shows, or null.
    virtual void SetArchive(CArcArchive *pArchive);
    virtual void OnPercentChanged();

    // Asks "Are you sure you want to stop this process?"; Yes stops.
    void AskStop();
    void Stop() { *m_pContinue = 0; }
    void ResetStop() { *m_pContinue = 1; }
    int IsContinuing() const { return *m_pContinue; }

    void RequestPump() { m_bPumpRequested = TRUE; }
    // Runs the queue dry and the idle processing; 0 when the program quits.
    int PumpMessages();
    int PumpIfDue();
    // Pumps when due while continuing; the continue flag.
    int CheckContinue();

    void SetPercent(int nPercent);
    int GetPercent() const { return m_nPercent; }
    CArcArchive *GetArchive() const { return m_pArchive; }

    void ResetClock();
    void StartClock();
    void PauseClock();
    void ResumeClock();
    BOOL IsClockRunning() const { return !m_bClockStopped; }

    struct Duration {
        DWORD hours;
        DWORD minutes;
        DWORD seconds;
    };
    // Elapsed and remaining time (either may be null); TRUE when a remaining
    // time could be estimated.
    BOOL GetTimes(Duration *pElapsed, Duration *pRemaining);
    // The same in milliseconds.
    BOOL GetTimesMs(DWORD *pElapsed, ULONGLONG *pRemaining);
    // Rounded up to the next whole second.
    static void SplitDuration(ULONGLONG ms, Duration *pOut);

protected:
    int m_nPercent;
    CArcArchive *m_pArchive;
    DWORD m_dwElapsed;
    int *m_pContinue;
    int m_nOwnContinue;
    BOOL m_bPumpRequested;
    DWORD m_dwLastPump;
    DWORD m_dwPumpInterval;
    DWORD m_dwClockStart;
    BOOL m_bClockStopped;
    int m_nEstimatePercent;
    DWORD m_dwNextEstimate;
    // Kept in 64 bits: hours-long operations overflow 32-bit milliseconds
    // times a hundred.
    ULONGLONG m_qwEstimatedTotal;
};

// The one current progress sink, or null; SetCurrentProgress returns the
// previous one.
CProgressBase *GetCurrentProgress();
CProgressBase *SetCurrentProgress(CProgressBase *pProgress);

// "1 hr  2 min  3 sec", "2 min  3 sec", "3 sec" or empty.
void FormatDuration(CString &rText, DWORD hours, DWORD minutes, DWORD seconds);
void FormatDuration(CString &rText, const CProgressBase::Duration &d);
// "9999 bytes", "10 kilobytes", "10 megabytes", "10 gigabytes".
void FormatSize(CString &rText, ULONGLONG bytes);
