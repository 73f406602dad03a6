// Variable-length counts and strings: the exact bytes of each form and the
// bounds a reader puts on counts from outside.
#include <gtest/gtest.h>

#include "engine/archive/ArcArchive.h"
#include "engine/archive/ForwardFile.h"
#include "tests/engine/archive/ArchiveFakes.h"
#include "tests/support/FrameworkExceptions.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

using tov::Bytes;
using tov::Hex;

namespace {

// Returns the bytes that write puts into an archive over a memory file.
std::string Store(const std::function<void(CArchive &)> &write)
{
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        write(ar);
        // Close moves the archive's buffer into the file; before that the length taken below would
        // be too small.
        ar.Close();
    }
    std::string bytes(file.GetLength(), '\0');
    file.SeekToBegin();
    file.Read(&bytes[0], static_cast<UINT>(bytes.size()));
    return bytes;
}

// Runs read over an archive loading bytes; returns the archive exception's
// cause, or -1 when none was raised.
int Load(const std::string &bytes, const std::function<void(CArchive &)> &read)
{
    // The file works directly on the string's storage, so the string must outlive this call. The
    // cast is there because the constructor takes a writable pointer; loading does not write
    // through it.
    CMemFile file(reinterpret_cast<BYTE *>(const_cast<char *>(bytes.data())), static_cast<UINT>(bytes.size()));
    CArchive ar(&file, CArchive::load);
    return tov::RaisedCause<CArchiveException>([&] { read(ar); });
}

// Values up to 252 take one byte. Larger ones get a marker and a little-endian number: FE with 2
// bytes, FF with 4, FD with 8. So 253 cannot stand alone and becomes FE FD 00. The cases sit on
// both sides of each change of form.
TEST(VarCount, ExactBytes)
{
    const struct {
        ULONGLONG value;
        std::string bytes;
    } cases[] = {
        {0, Bytes({0x00})},
        {252, Bytes({0xFC})},
        {253, Bytes({0xFE, 0xFD, 0x00})},
        {65535, Bytes({0xFE, 0xFF, 0xFF})},
        {65536, Bytes({0xFF, 0x00, 0x00, 0x01, 0x00})},
        {0xFFFFFFFFull, Bytes({0xFF, 0xFF, 0xFF, 0xFF, 0xFF})},
        {0x100000000ull, Bytes({0xFD, 0x00, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00})},
        {0x123456789ABCDEFull, Bytes({0xFD, 0xEF, 0xCD, 0xAB, 0x89, 0x67, 0x45, 0x23, 0x01})},
    };
    for (const auto &c : cases) {
        std::string written = Store([&](CArchive &ar) { WriteVarCount64(ar, c.value); });
        EXPECT_EQ(Hex(c.bytes), Hex(written)) << c.value;
        // Starts from a value that is in none of the cases, so a reader that leaves it untouched
        // is noticed.
        ULONGLONG read64 = 0xDEADBEEF;
        EXPECT_EQ(-1, Load(written, [&](CArchive &ar) { read64 = ReadVarCount64(ar); }));
        EXPECT_EQ(c.value, read64);
        // Up to 32 bits the two writers must agree byte for byte, so that either reader can take
        // what either writer stored.
        if (c.value <= 0xFFFFFFFFull) {
            EXPECT_EQ(Hex(c.bytes), Hex(Store([&](CArchive &ar) { WriteVarCount(ar, static_cast<DWORD>(c.value)); })));
            DWORD read32 = 0xDEADBEEF;
            EXPECT_EQ(-1, Load(written, [&](CArchive &ar) { read32 = ReadVarCount(ar); }));
            EXPECT_EQ(c.value, read32);
        }
    }
}

// To the 32-bit reader FD is the plain value 253, and the 42 after it stays in the archive for the
// next read. The 64-bit reader would take the same FD as a marker and want eight more bytes. The
// two sides must therefore agree on the reader wherever a 64-bit count can occur.
TEST(VarCount, ThirtyTwoBitReaderTakesFDAsValue)
{
    DWORD value = 0xDEADBEEF;
    BYTE next = 0;
    EXPECT_EQ(-1, Load(Bytes({0xFD, 0x42}), [&](CArchive &ar) {
        value = ReadVarCount(ar);
        ar >> next;
    }));
    EXPECT_EQ(253u, value);
    EXPECT_EQ(0x42, next);
}

// FF promises four bytes and gets one; FD promises eight and gets five.
TEST(VarCount, TruncatedCountIsEndOfFile)
{
    EXPECT_EQ(CArchiveException::endOfFile, Load(Bytes({0xFF, 0x01}), [](CArchive &ar) { ReadVarCount(ar); }));
    EXPECT_EQ(CArchiveException::endOfFile,
              Load(Bytes({0xFD, 1, 2, 3, 4, 5}), [](CArchive &ar) { ReadVarCount64(ar); }));
}

TEST(ArcString, RoundTripAndBytes)
{
    EXPECT_EQ("00", Hex(Store([](CArchive &ar) { WriteArcString(ar, ""); })));
    EXPECT_EQ("03 61 62 63", Hex(Store([](CArchive &ar) { WriteArcString(ar, "abc"); })));
    std::string big(300, 'x');
    std::string bytes = Store([&](CArchive &ar) { WriteArcString(ar, big.c_str()); });
    // 300 is 0x012C, hence FE 2C 01, and 78 is the first x. Three count bytes and 300 characters
    // make the 303 below.
    EXPECT_EQ("FE 2C 01 78", Hex(bytes.substr(0, 4)));
    EXPECT_EQ(303u, bytes.size());

    // Old contents must be replaced, also by a string of length zero, which has no characters to
    // copy over them.
    CString s("garbage");
    EXPECT_EQ(-1, Load(bytes, [&](CArchive &ar) { ReadArcString(ar, s); }));
    EXPECT_STREQ(big.c_str(), s);
    EXPECT_EQ(-1, Load(Bytes({0}), [&](CArchive &ar) { ReadArcString(ar, s); }));
    EXPECT_TRUE(s.IsEmpty());
}

TEST(ArcString, CountsFromOutsideAreBounded)
{
    CString s("garbage");
    // The limit is 65536 characters. A count above it, such as 65537 in the second case, is
    // refused as badIndex; a count of 5 with two bytes behind it is within the limit and fails as
    // endOfFile once the data runs out.
    const struct {
        const char *what;
        std::string bytes;
        int cause;
    } cases[] = {
        // 0xFFFFFFFF + 1 would wrap an allocation of count + 1.
        {"huge count", Bytes({0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 'a'}), CArchiveException::badIndex},
        {"one past the limit", Bytes({0xFF, 0x01, 0x00, 0x01, 0x00, 'a'}), CArchiveException::badIndex},
        {"count beyond the data", Bytes({0x05, 'a', 'b'}), CArchiveException::endOfFile},
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.cause, Load(c.bytes, [&](CArchive &ar) { ReadArcString(ar, s); })) << c.what;

    // At the limit a string is still taken.
    std::string limit = Bytes({0xFF, 0x00, 0x00, 0x01, 0x00}) + std::string(65536, 'n');
    EXPECT_EQ(-1, Load(limit, [&](CArchive &ar) { ReadArcString(ar, s); }));
    EXPECT_EQ(65536, s.GetLength());
}

TEST(ArcStringArray, RoundTripAndDamagedCounts)
{
    CStringArray list;
    list.Add("C:\\");
    list.Add("");
    list.Add("HKEY_CURRENT_USER");
    std::string bytes = Store([&](CArchive &ar) { WriteArcStringArray(ar, list); });
    // 03 is the number of strings, 03 43 3A 5C the first one, 00 the empty one, and 11 the length,
    // 17, of the last.
    EXPECT_EQ("03 03 43 3A 5C 00 11", Hex(bytes.substr(0, 7)));

    CStringArray read;
    // Loading replaces the list, so three strings are expected afterwards and not four.
    read.Add("garbage");
    EXPECT_EQ(-1, Load(bytes, [&](CArchive &ar) { ReadArcStringArray(ar, read); }));
    ASSERT_EQ(3, read.GetSize());
    EXPECT_STREQ("HKEY_CURRENT_USER", read.GetAt(2));

    // An element count far beyond what follows never allocates for it.
    EXPECT_EQ(CArchiveException::badIndex,
              Load(Bytes({0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0}), [&](CArchive &ar) { ReadArcStringArray(ar, read); }));
    // 0x00100000 elements pass the bound on the count. The one byte that follows is read as an
    // empty string, and the next element finds the end of the data.
    EXPECT_EQ(CArchiveException::endOfFile,
              Load(Bytes({0xFF, 0x00, 0x00, 0x10, 0x00, 0}), [&](CArchive &ar) { ReadArcStringArray(ar, read); }));
}

} // namespace

// A channel the archive layer knows nothing of (as the network's socket
// file): it reports the bytes it moved as its 64-bit position.
class CountingChannel : public CFile {
public:
    // Starting from a given count puts the position past 4 GB without moving that much data; what
    // is written is counted and dropped.
    explicit CountingChannel(ULONGLONG start) : m_count(start) {}
    void Write(const void *, UINT nCount) override { m_count += nCount; }
    UINT Read(void *, UINT) override { return 0; }
    void Flush() override {}
    void Close() override {}
    void Abort() override {}
    ULONGLONG GetPosition64() const override { return m_count; }

private:
    ULONGLONG m_count;
};

TEST(ArcArchive, ByteCountIsThePositionEachChannelReports)
{
    // 5368709120, which cut to 32 bits would read as 1073741824.
    const ULONGLONG fiveGiB = 5ull << 30;
    const struct {
        const char *what;
        std::function<CFile *()> make;
        ULONGLONG start;
    } cases[] = {
        {"memory file", [] { return new CMemFile; }, 0},
        {"layer over a memory file", [] { return new CForwardFile(new CMemFile); }, 0},
        {"channel of its own past 4 GB", [fiveGiB] { return new CountingChannel(fiveGiB); }, fiveGiB},
    };
    for (const auto &c : cases) {
        // Declared before the archive, so the file is destroyed after the archive that points to
        // it.
        std::unique_ptr<CFile> file(c.make());
        CArcArchive ar(file.get(), CArchive::store);
        // One byte and one word: three bytes that wait in the archive's buffer. The file count
        // leaves them out until Flush, while the total count includes them from the start.
        ar << static_cast<BYTE>(1) << static_cast<WORD>(2);
        EXPECT_EQ(c.start, ar.GetFileByteCount()) << c.what;
        EXPECT_EQ(c.start + 3, ar.GetByteCount()) << c.what << ": with the bytes still in the buffer";
        ar.Flush();
        EXPECT_EQ(c.start + 3, ar.GetFileByteCount()) << c.what;
        EXPECT_EQ(c.start + 3, ar.GetByteCount()) << c.what;
        // Nothing is left to write, so the archive lets go of the file without another flush.
        ar.Abort();
    }
}
