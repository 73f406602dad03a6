// The settings of the stand-in port library (platform/portio) for the life
// of the object: a registry key of the test's own that PORTIO_KEY names, so
// that the library of this process finds the ports, the cable and the
// faults the test writes there. Header-only.
#pragma once

#include "tests/support/TestSupport.h"

#include <string>

namespace tov {

class PortStandIn {
public:
    PortStandIn() { SetEnvironmentVariableA("PORTIO_KEY", key.FullPath().c_str()); }
    ~PortStandIn() { SetEnvironmentVariableA("PORTIO_KEY", nullptr); }
    PortStandIn(const PortStandIn &) = delete;
    PortStandIn &operator=(const PortStandIn &) = delete;

    void SetText(const char *name, const std::string &value)
    {
        RegSetValueExA(key.Key(), name, 0, REG_SZ, reinterpret_cast<const BYTE *>(value.c_str()),
                       static_cast<DWORD>(value.size() + 1));
    }
    void SetDword(const char *name, DWORD value)
    {
        RegSetValueExA(key.Key(), name, 0, REG_DWORD, reinterpret_cast<const BYTE *>(&value), sizeof value);
    }

    TempRegKey key;
};

} // namespace tov
