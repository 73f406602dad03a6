// Checks of the framework's exceptions, which are thrown by pointer and
// deleted by whoever catches them. Header-only: only tests that link the
// framework include it.
#pragma once

#include "platform/framework/AfxException.h"

#include <exception>

namespace tov {

// The cause (m_cause) of the exception of kind E (CFileException,
// CArchiveException) that f raises: -1 when f raises nothing, -2 when it
// raises another framework exception, -3 for a C++ library exception.
template <class E, class F>
int RaisedCause(F f)
{
    try {
        f();
    } catch (E *e) {
        int cause = e->m_cause;
        e->Delete();
        return cause;
    } catch (CException *e) {
        e->Delete();
        return -2;
    } catch (const std::exception &) {
        return -3;
    }
    return -1;
}

// Whether f raises an exception of kind E; any framework exception it
// raises is deleted.
template <class E, class F>
bool Raises(F f)
{
    try {
        f();
    } catch (E *e) {
        e->Delete();
        return true;
    } catch (CException *e) {
        e->Delete();
    }
    return false;
}

} // namespace tov
