// What the port-list tests need around them: an application object (the
// list reads the family and "Stop Spooler" from it), the stand-in library's
// settings in a key of the test's own, and a print spooler that exists only
// here (no test touches the computer's service manager).
#pragma once

#include "applib/BxApp.h"
#include "tests/support/PortStandIn.h"
#include "tests/support/SystemCallOverride.h"

#include <memory>
#include "tests/support/TestSupport.h"

#include <string>
#include <vector>

namespace cabletest {

class PortTestApp : public CBxApp {};

// The application under a maker key of its own, removed afterwards.
class AppScope {
public:
    AppScope();
    ~AppScope();
    void SetStopSpooler(DWORD value);
    PortTestApp app;
    std::string maker;
};

// The stand-in's settings (PORTIO_KEY) for the life of the object.
typedef tov::PortStandIn StandInSettings;

// A spooler service for the list's service-control calls: its state and
// every call made, in order ("open manager", "stop", "start", ...).
class FakeSpooler {
public:
    FakeSpooler();
    ~FakeSpooler();
    FakeSpooler(const FakeSpooler &) = delete;
    FakeSpooler &operator=(const FakeSpooler &) = delete;
    DWORD state = SERVICE_RUNNING;
    bool managerOpens = true;
    std::vector<std::string> calls;
    int openHandles = 0;
    int Count(const std::string &call) const;

private:
    // The six service calls of the system-call table, replaced while it lives.
    struct Overrides;
    std::unique_ptr<Overrides> m_overrides;
};

} // namespace cabletest
