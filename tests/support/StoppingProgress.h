// The current progress sink for its life: it pumps at every check, counts
// the checks and the titles it is given, and stops the operation after the
// number of checks given (never with -1). Header-only: only tests that link
// the engine's services include it.
#pragma once

#include "engine/tasks/services/ProgressBase.h"

#include <string>
#include <vector>

namespace tov {

class StoppingProgress : public CProgressBase {
public:
    explicit StoppingProgress(int nChecksBeforeStop = -1) : m_nLeft(nChecksBeforeStop)
    {
        m_dwPumpInterval = 0;
        m_prev = SetCurrentProgress(this);
    }
    ~StoppingProgress() override { SetCurrentProgress(m_prev); }
    void RefreshTimes() override
    {
        ++checks;
        if (m_nLeft >= 0 && --m_nLeft < 0)
            Stop();
    }
    void SetTitle(LPCSTR lpszTitle) override
    {
        titles.push_back(lpszTitle ? lpszTitle : "");
        CProgressBase::SetTitle(lpszTitle);
    }

    int checks = 0;
    std::vector<std::string> titles;

private:
    int m_nLeft;
    CProgressBase *m_prev;
};

} // namespace tov
