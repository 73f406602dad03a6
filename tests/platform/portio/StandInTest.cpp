// ntport.dll, our stand-in for the port-I/O library: the ordinals the
// program calls and what they mean, with the settings a test gives it.
#include "platform/portio/MappedCable.h"
#include "platform/portio/NtPortOrdinals.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

namespace {

// Loads ntport.dll, looks its functions up by ordinal and checks how they answer to settings in a
// temporary registry key. The environment variable naming that key is set before the library is
// loaded. A test writes its settings, turns direct mode on, enables a port range and only then
// reads or writes registers, with lastStatus giving the reason after a refusal. For the cable, the
// test maps the same file and plays the other computer.
class StandIn : public ::testing::Test {
protected:
    StandIn()
    {
        SetEnvironmentVariableA("PORTIO_KEY", key.FullPath().c_str());
        module = LoadLibraryA("ntport.dll");
        lptBase = reinterpret_cast<WORD(WINAPI *)(int)>(Proc(NTPORT_LPT_BASE));
        lastStatus = reinterpret_cast<DWORD(WINAPI *)(int)>(Proc(NTPORT_LAST_STATUS));
        direct = reinterpret_cast<BOOL(WINAPI *)(int)>(Proc(NTPORT_SET_DIRECT_ACCESS));
        enable = reinterpret_cast<BOOL(WINAPI *)(WORD, WORD)>(Proc(NTPORT_ENABLE_RANGE));
        disable = reinterpret_cast<BOOL(WINAPI *)(WORD, WORD)>(Proc(NTPORT_DISABLE_RANGE));
        in = reinterpret_cast<NTPORT_READ_BYTE_PROC>(Proc(NTPORT_READ_BYTE));
        out = reinterpret_cast<NTPORT_WRITE_BYTE_PROC>(Proc(NTPORT_WRITE_BYTE));
        timeoutHint = reinterpret_cast<DWORD(WINAPI *)()>(Proc(NTPORT_TIMEOUT_HINT));
    }
    ~StandIn() override
    {
        // Freed in the destructor body, before the members go, so the library is released before
        // the temporary folder and key are cleaned up.
        if (module)
            FreeLibrary(module);
        SetEnvironmentVariableA("PORTIO_KEY", nullptr);
    }
    // An ordinal travels in the place of the name. Without a module the result is null, so the
    // constructor still finishes and the test's own ASSERT reports the failure.
    void *Proc(int ordinal) { return module ? reinterpret_cast<void *>(GetProcAddress(module, MAKEINTRESOURCEA(ordinal))) : nullptr; }
    void SetText(const char *name, const std::string &v)
    {
        // The size of a REG_SZ value includes the terminating zero: "1,3" is stored as 4 bytes.
        RegSetValueExA(key.Key(), name, 0, REG_SZ, reinterpret_cast<const BYTE *>(v.c_str()), static_cast<DWORD>(v.size() + 1));
    }
    void SetDword(const char *name, DWORD v)
    {
        RegSetValueExA(key.Key(), name, 0, REG_DWORD, reinterpret_cast<const BYTE *>(&v), sizeof v);
    }

    tov::TempRegKey key;
    tov::TempDir dir;
    // Built from dir, so it must be declared after it.
    const std::string cablePath = dir / "lpt.cable";
    HMODULE module = nullptr;
    WORD(WINAPI *lptBase)(int) = nullptr;
    DWORD(WINAPI *lastStatus)(int) = nullptr;
    BOOL(WINAPI *direct)(int) = nullptr;
    BOOL(WINAPI *enable)(WORD, WORD) = nullptr;
    BOOL(WINAPI *disable)(WORD, WORD) = nullptr;
    NTPORT_READ_BYTE_PROC in = nullptr;
    NTPORT_WRITE_BYTE_PROC out = nullptr;
    DWORD(WINAPI *timeoutHint)() = nullptr;
};

TEST_F(StandIn, ExportsTheOrdinals)
{
    ASSERT_TRUE(module) << "ntport.dll beside the test";
    for (void *p : {(void *)lptBase, (void *)lastStatus, (void *)direct, (void *)enable, (void *)disable, (void *)in,
                    (void *)out, (void *)timeoutHint})
        EXPECT_TRUE(p);
}

TEST_F(StandIn, BasesOfTheListedPorts)
{
    ASSERT_TRUE(module);
    static const struct {
        const char *ports; // null: the setting is absent
        WORD bases[5];     // LPT0 to LPT4
    } cases[] = {
        {nullptr, {0, 0x378, 0, 0, 0}},
        {"1,3", {0, 0x378, 0, 0x3BC, 0}},
        {"2", {0, 0, 0x278, 0, 0}},
        {"", {0, 0, 0, 0, 0}},
    };
    // The absent case has to come first, since nothing removes the value once a later case has
    // written it. The library is already loaded, so each new value must be picked up while it
    // runs.
    for (const auto &c : cases) {
        if (c.ports)
            SetText("Ports", c.ports);
        for (int n = 0; n <= 4; ++n) {
            EXPECT_EQ(c.bases[n], lptBase(n)) << (c.ports ? c.ports : "(absent)") << " LPT" << n;
            // A zero base goes with the no-such-port status. For "1,3", LPT1 gives 0x378 and OK,
            // while LPT2 gives 0 and the error.
            EXPECT_EQ(c.bases[n] ? NTPORT_OK : NTPORT_NO_SUCH_PORT, static_cast<int>(lastStatus(0)));
        }
    }
}

TEST_F(StandIn, AccessIsGrantedInDirectModeUnlessDenied)
{
    ASSERT_TRUE(module);
    // The digits need no separator: "12" lists LPT1 and LPT2, but not LPT3.
    SetText("Ports", "12");
    EXPECT_FALSE(enable(0x378, 0x379));
    EXPECT_EQ(NTPORT_NOT_DIRECT, static_cast<int>(lastStatus(0)));
    ASSERT_TRUE(direct(1));
    EXPECT_FALSE(enable(0x3BC, 0x3BD)) << "LPT3 does not exist";
    EXPECT_EQ(NTPORT_NO_SUCH_PORT, static_cast<int>(lastStatus(0)));
    EXPECT_FALSE(enable(0x378, 0x37C)) << "beyond the port's registers";
    SetDword("Deny", 1);
    // The same range as in the first call, but direct mode is now on, so the refusal has a
    // different status.
    EXPECT_FALSE(enable(0x378, 0x379));
    EXPECT_EQ(NTPORT_ACCESS_DENIED, static_cast<int>(lastStatus(0)));
    SetDword("Deny", 0);
    EXPECT_TRUE(enable(0x278, 0x279));
    EXPECT_EQ(NTPORT_OK, static_cast<int>(lastStatus(0)));
    // A port with nothing plugged in: its data register keeps what was
    // written, its status lines are low.
    out(0x278, 0x5A);
    EXPECT_EQ(0x5A, in(0x278));
    // Low lines read as 0x80 and not 0, because bit 7 is inverted.
    EXPECT_EQ(0x80, in(0x279));
    EXPECT_TRUE(disable(0x278, 0x279));
}

TEST_F(StandIn, TheCablePortReachesTheOtherEndThroughItsFile)
{
    ASSERT_TRUE(module);
    const std::string &path = cablePath;
    SetText("Cable", path);
    // The library takes end 1, leaving end 0 of the cable to the test.
    SetDword("End", 1);
    SetDword("Timeout", 750);
    ASSERT_TRUE(direct(1));
    ASSERT_TRUE(enable(0x378, 0x379));
    EXPECT_EQ(750u, timeoutHint());
    // The other computer's end, mapped from the same file.
    CMappedCable other;
    ASSERT_TRUE(other.Open(path.c_str()));
    CCableEnd end0;
    end0.Attach(other.GetWires(), 0);
    out(0x378, 0x13);
    // 0x13 shifted left by 3 is 0x98, and inverting bit 7 gives 0x18.
    EXPECT_EQ((0x13 << 3) ^ 0x80, end0.ReadStatus());
    end0.WriteData(0x0C);
    EXPECT_EQ((0x0C << 3) ^ 0x80, in(0x379));
    // The data register returns the library's own last output, not the 0x0C that the other end has
    // just written.
    EXPECT_EQ(0x13, in(0x378));
    EXPECT_TRUE(disable(0x378, 0x379));
}

TEST_F(StandIn, FaultsComeFromTheSettings)
{
    ASSERT_TRUE(module);
    const std::string &path = cablePath;
    SetText("Cable", path);
    SetDword("Glitch First Sample", 2);
    CMappedCable other;
    ASSERT_TRUE(other.Open(path.c_str()));
    CCableEnd end1;
    end1.Attach(other.GetWires(), 1);
    end1.WriteData(0x08);
    ASSERT_TRUE(direct(1));
    ASSERT_TRUE(enable(0x378, 0x379));
    // This first read sees the strobe (0x08) high, so the following 0x05 with the strobe low
    // counts as the start of a nibble.
    in(0x379);
    BYTE firsts[3];
    for (BYTE &f : firsts) {
        end1.WriteData(0x05);
        f = in(0x379);
        // The same nibble with the strobe raised; the read after it completes the nibble, and its
        // value is not needed.
        end1.WriteData(0x0D);
        in(0x379);
    }
    EXPECT_EQ((0x05 << 3) ^ 0x80, firsts[0]);
    // 0x05 normally arrives as 0xA8; the glitch flips 0x08 and turns it into 0xA0. The nibbles
    // before and after stay as sent.
    EXPECT_EQ(((0x05 << 3) ^ 0x80) ^ 0x08, firsts[1]) << "the second nibble's first sample is glitched";
    EXPECT_EQ((0x05 << 3) ^ 0x80, firsts[2]);
    EXPECT_TRUE(disable(0x378, 0x379));
}

TEST_F(StandIn, ACableFileOfAnotherKindIsRefused)
{
    ASSERT_TRUE(module);
    const std::string path = dir / "notes.txt";
    ASSERT_TRUE(tov::WriteFileBytes(path, "not a cable"));
    SetText("Cable", path);
    ASSERT_TRUE(direct(1));
    // Direct mode is on and the range is the usual one, so the status shows that the cable file
    // caused the refusal.
    EXPECT_FALSE(enable(0x378, 0x379));
    EXPECT_EQ(NTPORT_CABLE_FAILED, static_cast<int>(lastStatus(0)));
    std::string after;
    ASSERT_TRUE(tov::ReadFileBytes(path, &after));
    EXPECT_EQ("not a cable", after);
}

} // namespace
