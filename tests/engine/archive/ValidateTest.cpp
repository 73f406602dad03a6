// Validated blocks over a scripted channel: the blocks a sender makes, the
// resends in halves, the user's say after too many errors, and a receiver
// that rejects a damaged block.
#include <gtest/gtest.h>

#include "engine/archive/ArcHelper.h"
#include "engine/archive/BxException.h"
#include "engine/archive/ValidateFile.h"
#include "tests/engine/archive/ArchiveFakes.h"
#include "tests/support/FrameworkExceptions.h"
#include "tests/support/MessageBoxCapture.h"
#include "tests/support/CableWire.h"

#include <string.h>

#include <string>
#include <vector>

using tov::Bytes;
using tov::ScriptedChannel;

namespace {

std::string U32(DWORD v)
{
    return std::string(reinterpret_cast<const char *>(&v), 4);
}

std::string Block(const std::string &data)
{
    std::string b = data.size() == 4096 ? Bytes({1}) : Bytes({2}) + U32(static_cast<DWORD>(data.size()));
    return b + data + U32(CValidateFile::CheckValue(data.data(), static_cast<UINT>(data.size())));
}

// The data lengths of the blocks on the wire, in order; a 3 stands for
// the sender's give-up byte (-1 in the result).
std::vector<int> BlockLengths(const std::string &wire)
{
    std::vector<int> lengths;
    size_t pos = 0;
    while (pos < wire.size()) {
        BYTE type = static_cast<BYTE>(wire[pos++]);
        if (type == 3) {
            lengths.push_back(-1);
            continue;
        }
        DWORD len = 4096;
        if (type == 2) {
            memcpy(&len, wire.data() + pos, 4);
            pos += 4;
        }
        lengths.push_back(static_cast<int>(len));
        pos += len + 4;
    }
    return lengths;
}

TEST(ValidateFile, CheckValueIsComplementedCrc32)
{
    EXPECT_EQ(0xCADBBE3Du, CValidateFile::CheckValue("abc", 3));
    EXPECT_EQ(0xFFFFFFFFu, CValidateFile::CheckValue("", 0));
}

TEST(ValidateFile, TenThousandBytesAreThreeBlocks)
{
    auto *channel = new ScriptedChannel(Bytes({0x10, 0x10, 0x10}));
    CValidateFile file(channel);
    std::string data = tov::MixedData(10000, 1);
    file.Write(data.data(), 10000);
    EXPECT_EQ(10000u, file.GetPosition64());
    EXPECT_EQ((std::vector<int>{4096, 4096, 1808}), BlockLengths(channel->out));
    EXPECT_EQ(Block(data.substr(0, 4096)) + Block(data.substr(4096, 4096)) + Block(data.substr(8192)), channel->out);
}

TEST(ValidateFile, RejectedBlockIsResentInHalves)
{
    auto *channel = new ScriptedChannel(Bytes({0x11, 0x10, 0x10}));
    CValidateFile file(channel);
    std::string data = tov::MixedData(4096, 2);
    file.Write(data.data(), 4096);
    EXPECT_EQ((std::vector<int>{4096, 2048, 2048}), BlockLengths(channel->out));
    EXPECT_EQ(Block(data) + Block(data.substr(0, 2048)) + Block(data.substr(2048)), channel->out);
}

TEST(ValidateFile, TooManyErrorsAskTheUser)
{
    std::string data = tov::MixedData(4096, 3);
    {
        // Every block rejected: the user is asked before the first 256
        // bytes go out again, and No gives up.
        tov::MessageBoxCapture boxes(IDNO);
        auto *channel = new ScriptedChannel(std::string(10, '\x11'));
        CValidateFile file(channel);
        EXPECT_STREQ("WriteBlock: Too many errors writing block", tov::RaisedText([&] { file.Write(data.data(), 4096); }));
        EXPECT_EQ((std::vector<int>{4096, 2048, 1024, 512, -1}), BlockLengths(channel->out));
        ASSERT_EQ(1u, boxes.Count());
        EXPECT_EQ("Too many errors writing block\nDo you want to try one more time?", boxes.LastText());
        EXPECT_EQ(static_cast<UINT>(MB_YESNO), boxes.Boxes()[0].type & MB_TYPEMASK);
    }
    {
        // Yes: one more try for each piece that has none left.
        tov::MessageBoxCapture boxes(IDYES);
        auto *channel = new ScriptedChannel(std::string(4, '\x11') + std::string(5, '\x10'));
        CValidateFile file(channel);
        file.Write(data.data(), 4096);
        EXPECT_EQ(2u, boxes.Count());
        EXPECT_EQ((std::vector<int>{4096, 2048, 1024, 512, 256, 256, 512, 1024, 2048}), BlockLengths(channel->out));
        EXPECT_EQ(4096u, file.GetPosition64());
    }
}

TEST(ValidateFile, IllegalReply)
{
    auto *channel = new ScriptedChannel(Bytes({0x42}));
    CValidateFile file(channel);
    EXPECT_STREQ("WriteBlock: Illegal command: 42", tov::RaisedText([&] { file.Write("x", 1); }));
}

TEST(ValidateFile, ReceiverRejectsBadCheckValueAndTakesTheResend)
{
    std::string data = tov::MixedData(3000, 4);
    std::string bad = Block(data);
    bad[100] ^= 0x01;
    auto *channel = new ScriptedChannel(bad + Block(data) + Block(std::string(4096, 'z')));
    CValidateFile file(channel);
    std::string got(3000 + 4096, '\0');
    UINT pos = 0;
    while (pos < got.size()) {
        UINT n = file.Read(&got[pos], static_cast<UINT>(got.size()) - pos);
        ASSERT_GT(n, 0u);
        pos += n;
    }
    EXPECT_TRUE(got == data + std::string(4096, 'z'));
    EXPECT_EQ(Bytes({0x11, 0x10, 0x10}), channel->out);
    EXPECT_EQ(got.size(), file.GetPosition64());
}

TEST(ValidateFile, ReceiverFailures)
{
    const struct {
        std::string wire;
        const char *text;
    } cases[] = {
        {Bytes({2}) + U32(4097), "ReadBlock: Requested buffer size too big"},
        {Bytes({3}), "ReadBlock: Too many errors reading block"},
        {Bytes({7}), "ReadBlock: Too many errors reading block"},
    };
    for (const auto &c : cases) {
        CValidateFile file(new ScriptedChannel(c.wire));
        char buf[16];
        EXPECT_STREQ(c.text, tov::RaisedText([&] { file.Read(buf, sizeof buf); }));
    }
    // A channel that ends inside a block.
    CValidateFile file(new ScriptedChannel(Bytes({2, 10, 0, 0, 0, 'a'})));
    char buf[16];
    EXPECT_EQ(CArchiveException::endOfFile, tov::RaisedCause<CArchiveException>([&] { file.Read(buf, sizeof buf); }));
}

// A whole transfer by cable: stored through a receiver that takes every
// block, then loaded from what went over the wire.
class TextHelper : public CArcHelper {
public:
    TextHelper() : CArcHelper(g_arcTypeRuleSet) {}
    BOOL Body(CArcArchive &ar) override
    {
        if (ar.IsStoring())
            WriteArcString(ar, text);
        else
            ReadArcString(ar, text);
        return TRUE;
    }
    CString text;
};

// Keeps what went over the wire when the transfer deletes the channel.
struct RecordingCable : ScriptedChannel {
    explicit RecordingCable(std::string *wire) : m_wire(wire) { autoAccept = true; }
    ~RecordingCable() override { *m_wire = out; }
    std::string *m_wire;
};

TEST(ValidateFile, CableTransferRoundTrip)
{
    tov::MessageBoxCapture boxes;
    std::string text;
    for (int i = 0; i < 9000; ++i)
        text += static_cast<char>('a' + i * 7 % 26);
    std::string wire;
    TextHelper writer;
    writer.text = text.c_str();
    ASSERT_TRUE(writer.StoreToCable(new RecordingCable(&wire)));
    ASSERT_FALSE(BlockLengths(wire).empty());

    TextHelper reader;
    ASSERT_TRUE(reader.LoadFromCable(new ScriptedChannel(wire)));
    EXPECT_TRUE(reader.IsCompressed());
    EXPECT_STREQ(text.c_str(), reader.text);
    EXPECT_EQ(0u, boxes.Count()) << boxes.LastText();
}

} // namespace

namespace {

// Stores bytes; on loading notes how much of its channel was read when the
// payload was complete.
class BytesHelper : public CArcHelper {
public:
    BytesHelper() : CArcHelper(g_arcTypeVan) {}
    BOOL Body(CArcArchive &ar) override
    {
        if (ar.IsStoring()) {
            WriteVarCount(ar, static_cast<DWORD>(bytes.size()));
            ar.Write(bytes.data(), static_cast<UINT>(bytes.size()));
            return TRUE;
        }
        bytes.assign(ReadVarCount(ar), '\0');
        ReadExact(ar, &bytes[0], static_cast<UINT>(bytes.size()));
        if (channel)
            readAtEnd = channel->inPos;
        return TRUE;
    }
    std::string bytes;
    ScriptedChannel *channel = nullptr;
    size_t readAtEnd = 0;
};

// Keeps what the reader read and answered when the transfer deletes it.
struct WatchedCable : ScriptedChannel {
    WatchedCable(const std::string &wire, size_t *read, std::string *replies)
        : ScriptedChannel(wire, 4096), m_read(read), m_replies(replies)
    {
    }
    ~WatchedCable() override
    {
        *m_read = inPos;
        *m_replies = out;
    }
    size_t *m_read;
    std::string *m_replies;
};

TEST(ValidateFile, LoadingTakesTheWritersLastFlushBlocks)
{
    tov::MessageBoxCapture boxes;
    for (const std::string &last : {tov::RepeatedFlushBlock(), tov::CutFlushBlock()}) {
        const std::string payload = tov::PayloadEndingInBlock(
            last, [](size_t n) { return tov::MixedData(n, 9); },
            [](const std::string &p, CFile *channel) {
                BytesHelper writer;
                writer.bytes = p;
                return writer.StoreToCable(channel);
            });
        ASSERT_FALSE(payload.empty()) << last.size();
        std::string wire;
        BytesHelper writer;
        writer.bytes = payload;
        ASSERT_TRUE(writer.StoreToCable(new tov::WireRecorder(&wire)));
        const size_t blocks = tov::WireBlocks(wire).size();

        size_t read = 0;
        std::string replies;
        BytesHelper reader;
        auto *cable = new WatchedCable(wire, &read, &replies);
        reader.channel = cable;
        EXPECT_TRUE(reader.LoadFromCable(cable)) << boxes.LastText();
        EXPECT_TRUE(reader.bytes == payload);
        // The payload was complete before the last block arrived...
        EXPECT_LE(reader.readAtEnd, wire.size() - (1 + 4 + last.size() + 4)) << last.size();
        // ...and the reader still took it, with a reply to every block.
        EXPECT_EQ(wire.size(), read) << last.size();
        EXPECT_EQ(std::string(blocks, '\x10'), replies) << last.size();
    }
    EXPECT_EQ(0u, boxes.Count());
}

} // namespace
