// An application object of Tovanel over a program folder and a maker key of
// the test's own, started without a message loop. Header-only: only tests
// that link the application library include it.
#pragma once

#include <string>

#include "app/TolvaApp.h"
#include "platform/framework/AfxWinApp.h"

namespace tov {

class TolvaTestApp : public CTolvaApp {
public:
    explicit TolvaTestApp(const std::string &folder) { m_folder = folder + "\\"; }
    void Start(const std::string &makerKey)
    {
        AfxWinInit(GetModuleHandleA(nullptr), nullptr, const_cast<LPSTR>(""), SW_HIDE);
        InitApplication();
        m_strModuleFolder = m_folder.c_str();
        SetRegistryKey(makerKey.c_str());
    }
    std::string m_folder;
};

} // namespace tov
