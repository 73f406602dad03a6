// The lazily loaded library base, through a subclass over two probe
// libraries that differ only in the value their one procedure returns.
#include <gtest/gtest.h>

#include <string>

#include "common/PDLL.h"
#include "tests/support/TestSupport.h"

namespace {

class CProbeDLL : public PDLL {
public:
    explicit CProbeDLL(const std::string &name) { SetFileName(name.c_str()); }

    PDLL_PROC(int, __cdecl, ProbeValue, (), ())

    // A procedure whose name the test may change between calls: a second
    // look-up would find the new name.
    int Changeable()
    {
        if (!Load())
            return 0;
        typedef int(__cdecl * Proc)();
        Proc proc =
            reinterpret_cast<Proc>(reinterpret_cast<void *>(Resolve(m_changeableResolved, m_changeable, m_name.c_str())));
        return proc ? proc() : 0;
    }
    std::string m_name = "NoSuchProbe";

protected:
    void ResetProcs() override
    {
        PDLL_RESET(ProbeValue);
        m_changeableResolved = 0;
        m_changeable = nullptr;
    }

private:
    BYTE m_changeableResolved = 0;
    FARPROC m_changeable = nullptr;
};

const std::string kProbeA = tov::TestBinPath("PdllProbeA.dll");
const std::string kProbeB = tov::TestBinPath("PdllProbeB.dll");

} // namespace

TEST(Pdll, FailedLoadIsNotRetriedUntilRenamed)
{
    tov::TempDir dir;
    std::string late = dir / "LateProbe.dll";
    CProbeDLL dll(late);
    EXPECT_FALSE(dll.Load());
    EXPECT_EQ(0, dll.ProbeValue());
    // The library appears; the class does not call LoadLibraryA again.
    ASSERT_TRUE(CopyFileA(kProbeA.c_str(), late.c_str(), FALSE));
    EXPECT_FALSE(dll.Load());
    EXPECT_EQ(0, dll.ProbeValue());
    EXPECT_TRUE(dll.SetFileName(late.c_str()));
    EXPECT_EQ(1, dll.ProbeValue());
    dll.Free();
}

TEST(Pdll, RenameIsRefusedWhileLoaded)
{
    CProbeDLL dll(kProbeA);
    ASSERT_TRUE(dll.Load());
    EXPECT_FALSE(dll.SetFileName(kProbeB.c_str()));
    EXPECT_EQ(kProbeA, dll.GetFileName());
    EXPECT_EQ(1, dll.ProbeValue());
    dll.Free();
    EXPECT_FALSE(dll.IsLoaded());
    EXPECT_TRUE(dll.SetFileName(kProbeB.c_str()));
    EXPECT_EQ(2, dll.ProbeValue());
}

TEST(Pdll, MissingProcedureIsLookedUpOnce)
{
    CProbeDLL dll(kProbeA);
    EXPECT_EQ(0, dll.Changeable());
    dll.m_name = "ProbeValue";
    EXPECT_EQ(0, dll.Changeable());
    EXPECT_EQ(0, dll.Changeable());
    // Unloading forgets what was looked up.
    dll.Free();
    EXPECT_EQ(1, dll.Changeable());
}

TEST(Pdll, ReloadNeverCallsAnAddressOfTheUnloadedImage)
{
    CProbeDLL dll(kProbeA);
    ASSERT_EQ(1, dll.ProbeValue());
    dll.Free();
    // Another library moves into the freed range (both want the same base),
    // so the reloaded image lands elsewhere.
    HMODULE squatter = LoadLibraryA(kProbeB.c_str());
    ASSERT_NE(nullptr, squatter);
    EXPECT_EQ(1, dll.ProbeValue());
    dll.Free();
    FreeLibrary(squatter);
}
