// CProgressScope opens a long operation on the current progress sink (or on
// a wait window of its own), keeps the computer awake meanwhile and divides
// the percentage into steps or bytes; CProgressStep divides one step of its
// parent into sub-steps.
#pragma once

#include "engine/tasks/services/ProgressBase.h"

class CProgressScope;

class CProgressStep {
public:
    // A sub-range over the parent's current step (steps mode only).
    CProgressStep(CProgressStep &parent, int nSteps);

    int MapStep(int i) const;
    int Step(int n = 1);
    int AddBytes(ULONGLONG n);
    void SetTitle(LPCSTR lpszTitle);
    void SetText(LPCSTR lpszText);
    int IsContinuing() const;
    int CheckContinue();

    int GetCurrent() const { return m_nCurrent; }
    int GetStepCount() const { return m_nSteps; }

protected:
    // The whole range of a scope.
    explicit CProgressStep(CProgressScope *pScope);
    CProgressBase *Sink() const;

    CProgressScope *m_pScope;
    int m_nFirst;
    int m_nWidth;
    int m_nSteps;
    int m_nCurrent;
};

// Makes the window that shows a scope's progress when no sink is current;
// the window half installs it (the engine shows no window of its own). The
// sink returned is owned by the scope and deleted when it ends.
typedef CProgressBase *(*PROGRESS_WAIT_FACTORY)(LPCSTR lpszTitle);
PROGRESS_WAIT_FACTORY SetProgressWaitFactory(PROGRESS_WAIT_FACTORY pfnFactory);

class CProgressScope : public CProgressStep {
public:
    enum { modeNone = 0, modeSteps = 1, modeBytes = 2 };

    CProgressScope(LPCSTR lpszTitle, CArcArchive *pArchive, int nMode);
    CProgressScope(UINT nTitleID, CArcArchive *pArchive, int nMode);
    ~CProgressScope();
    CProgressScope(const CProgressScope &) = delete;
    CProgressScope &operator=(const CProgressScope &) = delete;

    void SetStepCount(int n);
    void SetTotalBytes(ULONGLONG n);

    CProgressBase *GetSink() const { return m_pSink; }
    int GetMode() const { return m_nMode; }

    void Begin(LPCSTR lpszTitle, CArcArchive *pArchive, int nMode);
    void End();

private:
    friend class CProgressStep;

    CProgressBase *m_pWaitDialog;
    CProgressBase *m_pSink;
    int m_nMode;
    ULONGLONG m_qwTotalBytes;
    ULONGLONG m_qwBytesDone;
};

// How many scopes keep the computer awake right now (the outermost one asks
// the system, the last to end lets it sleep).
int GetKeepAwakeCount();
