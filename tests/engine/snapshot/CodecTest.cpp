// The van forms of registry string values and names: the count byte, the
// segments, and every way a value from the other computer can be damaged.
#include <gtest/gtest.h>

#include "engine/snapshot/TreeType.h"
#include "engine/tasks/services/PathMap.h"

#include <string>

namespace {

// Checks the byte form in which registry values travel. EncodeValueText() writes a count of the
// value's zeros, then for each string a kind byte and the zero-terminated text; DecodeValueText()
// uses that count to rebuild the exact value, and can replace old paths through a CPathMap on the
// way. EncodeText() and DecodeText() handle one such segment without the count. The length
// parameters carry the buffer's room in and the bytes written out, so they are set again before
// each call. Expected bytes are built with an explicit length because they contain zeros.
std::string S(const char *p, size_t n) { return std::string(p, n); }

// In failing rows encoded stays empty and isn't compared; just the result is checked.
struct EncodeCase {
    const char *what;
    std::string data;   // the value's bytes
    DWORD given;        // the size passed (may be less than the bytes)
    BOOL ok;
    std::string encoded;
};

TEST(ValueCodec, EncodeTable)
{
    // The literals are split after an escape because \x takes all hex digits that follow, and 'a'
    // to 'f' are hex digits. In the third row "a", "bc" and the end make three zeros, so the count
    // is 3, followed by two segments of kind 0. The end zero itself isn't stored, as the count
    // implies it.
    const EncodeCase cases[] = {
        {"REG_SZ with its zero", S("abc\0", 4), 4, TRUE, S("\x01\x00" "abc\0", 6)},
        // The bytes after the given size must not be taken: the value has no zero.
        {"REG_SZ without a zero", S("abcXYZ\0", 7), 3, TRUE, S("\x00\x00" "abc\0", 6)},
        {"REG_MULTI_SZ of two", S("a\0bc\0\0", 6), 6, TRUE, S("\x03\x00" "a\0\x00" "bc\0", 8)},
        {"multi of one", S("a\0\0", 3), 3, TRUE, S("\x02\x00" "a\0", 4)},
        {"one zero only", S("\0", 1), 1, TRUE, S("\x01\x00\0", 3)},
        {"multi not ending in two zeros", S("a\0b\0", 4), 4, FALSE, ""},
        {"zero not last", S("a\0b", 3), 3, FALSE, ""},
        {"size 0", S("abc\0", 4), 0, FALSE, ""},
        {"256 zeros", std::string(256, '\0'), 256, FALSE, ""},
    };
    for (const EncodeCase &c : cases) {
        BYTE out[1024];
        memset(out, 0xCC, sizeof out);
        DWORD len = sizeof out;
        BOOL ok = CTreeType::EncodeValueText(reinterpret_cast<const BYTE *>(c.data.data()), c.given, out, len);
        EXPECT_EQ(c.ok, ok) << c.what;
        if (ok && c.ok) {
            EXPECT_EQ(c.encoded, S(reinterpret_cast<char *>(out), len)) << c.what;
        }
    }
}

TEST(ValueCodec, TwoHundredFiftyFiveZerosStillEncode)
{
    // The count is a single byte, so 255 is the highest that fits; the table above has 256
    // failing. The value has 254 * 2 + 1 = 509 bytes and takes 1 + 254 * 3 = 763 encoded.
    std::string data;
    for (int i = 0; i < 254; ++i)
        data += std::string("x") + '\0';
    data += '\0'; // 255 zeros: 254 strings and the end
    BYTE out[4096];
    DWORD len = sizeof out;
    ASSERT_TRUE(CTreeType::EncodeValueText(reinterpret_cast<const BYTE *>(data.data()), (DWORD)data.size(), out, len));
    EXPECT_EQ(255, out[0]);
    BYTE back[4096];
    DWORD backLen = sizeof back;
    ASSERT_TRUE(CTreeType::DecodeValueText(nullptr, out, len, back, backLen));
    EXPECT_EQ(data, S(reinterpret_cast<char *>(back), backLen));
}

TEST(ValueCodec, EncodeFailsWhenTheBufferIsShort)
{
    // The text has 18 characters, 19 bytes with its zero, and needs 21 encoded. A room of 19 would
    // hold the raw value but not the two bytes in front of it.
    const BYTE data[] = "a long enough text";
    for (DWORD room : {0u, 1u, 5u, 19u}) {
        BYTE out[64];
        DWORD len = room;
        EXPECT_FALSE(CTreeType::EncodeValueText(data, sizeof data, out, len)) << room;
    }
    BYTE out[64];
    DWORD len = 1 + 1 + sizeof data; // count, kind, text and zero
    EXPECT_TRUE(CTreeType::EncodeValueText(data, sizeof data, out, len));
}

// source may hold more bytes than given says. The surplus is valid data, so a decoder that reads
// past its limit would succeed and the row would catch it.
struct DecodeCase {
    const char *what;
    std::string source; // bytes present in memory
    DWORD given;        // the source length passed
    DWORD room;         // the output buffer's length
    BOOL ok;
    std::string decoded;
};

TEST(ValueCodec, DecodeTable)
{
    // The count decides how the value ends: 0 drops the zero of the stored text, 1 keeps it, and a
    // higher count means one string fewer than zeros plus an end zero. So 3 with "a" and "bc"
    // gives a, 0, b, c, 0, 0, which is 6 bytes and fails with a room of 5.
    const DecodeCase cases[] = {
        {"REG_SZ", S("\x01\x00" "abc\0", 6), 6, 64, TRUE, S("abc\0", 4)},
        {"without a zero", S("\x00\x00" "abc\0", 6), 6, 64, TRUE, S("abc", 3)},
        {"two strings", S("\x03\x00" "a\0\x00" "bc\0", 8), 8, 64, TRUE, S("a\0bc\0\0", 6)},
        {"exactly fits", S("\x01\x00" "abc\0", 6), 6, 4, TRUE, S("abc\0", 4)},
        {"one byte short", S("\x01\x00" "abc\0", 6), 6, 3, FALSE, ""},
        {"no room for the end zero", S("\x03\x00" "a\0\x00" "bc\0", 8), 8, 5, FALSE, ""},
        // The terminator lies beyond the given length.
        {"segment without a terminator", S("\x01\x00" "abc\0", 6), 5, 64, FALSE, ""},
        // Three zeros announce two strings; only one lies inside the length.
        {"fewer texts than announced", S("\x03\x00" "a\0\x00" "bc\0", 8), 4, 64, FALSE, ""},
        {"count byte only", S("\x01\x00" "abc\0", 6), 1, 64, FALSE, ""},
        {"source length 0", S("\x01\x00" "abc\0", 6), 0, 64, FALSE, ""},
        {"buffer length 0", S("\x01\x00" "abc\0", 6), 6, 0, FALSE, ""},
        {"unknown segment kind", S("\x01\x07" "abc\0", 6), 6, 64, FALSE, ""},
        {"more-segments flag at the end", S("\x01\x80" "abc\0", 6), 6, 64, FALSE, ""},
    };
    for (const DecodeCase &c : cases) {
        BYTE out[64];
        // The fill value makes a write beyond the room visible in the check at the end of the
        // loop.
        memset(out, 0xCC, sizeof out);
        DWORD len = c.room;
        BOOL ok = CTreeType::DecodeValueText(nullptr, reinterpret_cast<const BYTE *>(c.source.data()), c.given, out,
                                             len);
        EXPECT_EQ(c.ok, ok) << c.what;
        if (ok && c.ok) {
            EXPECT_EQ(c.decoded, S(reinterpret_cast<char *>(out), len)) << c.what;
        }
        // The array is larger than the room passed, so the byte just past the room can be looked
        // at, in failing rows too. With a room of 64 there is no such byte.
        if (c.room < sizeof out) {
            EXPECT_EQ(0xCC, out[c.room]) << c.what << ": written past the buffer";
        }
    }
}

TEST(ValueCodec, DecodingMapsOldLocationsToNewOnes)
{
    // sizeof counts the closing zero, so this is a REG_SZ of 17 bytes. The mapped folder is the
    // front part of the path; the rest, "\Sub\f.txt", must be carried over unchanged.
    const BYTE value[] = "C:\\Old\\Sub\\f.txt";
    BYTE encoded[128];
    DWORD len = sizeof encoded;
    ASSERT_TRUE(CTreeType::EncodeValueText(value, sizeof value, encoded, len));
    CPathMap map;
    ASSERT_TRUE(map.Add("C:\\Old", "D:\\New"));
    BYTE out[128];
    DWORD outLen = sizeof out;
    ASSERT_TRUE(CTreeType::DecodeValueText(&map, encoded, len, out, outLen));
    EXPECT_EQ(S("D:\\New\\Sub\\f.txt\0", 17), S(reinterpret_cast<char *>(out), outLen));
}

TEST(ValueCodec, TextRoundTripReportsTheBytesItTook)
{
    BYTE buf[64];
    DWORD len = sizeof buf;
    ASSERT_TRUE(CTreeType::EncodeText("plain text", buf, len));
    // One kind byte, ten characters and the zero; there is no count byte here.
    EXPECT_EQ(12u, len);
    buf[len] = 0x55; // what follows is not part of the text
    BYTE out[64];
    DWORD outLen = sizeof out, used = 0xDEAD;
    // One byte more than the text is offered, and used must still report 12, so a caller can find
    // what follows the text. The odd start value of used shows that it was really written.
    ASSERT_TRUE(CTreeType::DecodeText(nullptr, buf, len + 1, out, outLen, &used));
    EXPECT_EQ(len, used);
    EXPECT_EQ(S("plain text\0", 11), S(reinterpret_cast<char *>(out), outLen));
}

} // namespace
