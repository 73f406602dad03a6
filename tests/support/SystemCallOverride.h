// Replaces one system call of the table (common/SystemCalls.h) for the life
// of the object, then puts back what was there:
//   tov::SystemCallOverride exitCall(&CSystemCalls::ExitWindowsEx, &RecordExit);
// Header-only: only tests that link the common library include it.
#pragma once

#include "common/SystemCalls.h"

namespace tov {

template <class F>
class SystemCallOverride {
public:
    SystemCallOverride(F CSystemCalls::*entry, F replacement) : m_entry(entry), m_prev(SystemCalls().*entry)
    {
        SystemCalls().*entry = replacement;
    }
    ~SystemCallOverride() { SystemCalls().*m_entry = m_prev; }
    SystemCallOverride(const SystemCallOverride &) = delete;
    SystemCallOverride &operator=(const SystemCallOverride &) = delete;

private:
    F CSystemCalls::*m_entry;
    F m_prev;
};

} // namespace tov
