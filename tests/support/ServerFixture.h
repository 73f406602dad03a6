// The fixture of a storage tree server's tests: one fresh manager of the
// server DLL of the program folder per test, released after it, and trees
// opened as the engine opens them. Header-only (it needs GoogleTest).
#pragma once

#include <gtest/gtest.h>

#include "tests/support/ServerClient.h"

#include <string>

namespace tov {

class ServerFixture : public ::testing::Test {
protected:
    ServerFixture(const char *dllName, const CLSID &clsid) : m_dll(dllName), m_clsid(clsid) {}

    void SetUp() override
    {
        ASSERT_TRUE(m_dll.IsLoaded());
        ASSERT_EQ(S_OK, m_dll.Create(m_clsid, IID_IBxTreeMgr, reinterpret_cast<void **>(&m_manager)));
    }
    void TearDown() override
    {
        if (m_manager)
            m_manager->Release();
        m_manager = nullptr;
    }

    // The tree at the path, opened with share deny write (0x20).
    HRESULT OpenTree(const std::string &path, IBxTree **tree)
    {
        return m_manager->OpenBxTree(Wide(path).c_str(), nullptr, STGM_SHARE_DENY_WRITE, nullptr, 0, tree);
    }

    ServerDll m_dll;
    const CLSID m_clsid;
    IBxTreeMgr *m_manager = nullptr;
};

} // namespace tov
