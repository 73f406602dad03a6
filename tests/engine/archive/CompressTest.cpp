// The compressing stream: one zlib stream that is sync-flushed and never
// finished, read back by our layer and by zlib on its own.
#include <gtest/gtest.h>

#include "engine/archive/ArcHelper.h"
#include "engine/archive/BxException.h"
#include "engine/archive/CompressFile.h"
#include "tests/engine/archive/ArchiveFakes.h"
#include "tests/support/FrameworkExceptions.h"
#include "tests/support/MessageBoxCapture.h"
#include "tests/support/TestSupport.h"

#include <string>

using tov::Hex;

namespace {

// Rewinds the file and reads it whole, which leaves its position at the end.
std::string MemBytes(CMemFile &file)
{
    std::string bytes(file.GetLength(), '\0');
    file.SeekToBegin();
    if (!bytes.empty())
        file.Read(&bytes[0], static_cast<UINT>(bytes.size()));
    return bytes;
}

// Stores the data in uneven pieces, with a sync flush now and then, and
// reads it back.
class BulkHelper : public CArcHelper {
public:
    // Keeps the pointer, not a copy: the string must outlive the helper, and loading compares
    // against it.
    explicit BulkHelper(std::string *data) : CArcHelper(g_arcTypeVan), m_data(data) {}
    BOOL Body(CArcArchive &ar) override
    {
        if (ar.IsStoring()) {
            size_t pos = 0, piece = 1;
            while (pos < m_data->size()) {
                size_t n = std::min(piece, m_data->size() - pos);
                ar.Write(m_data->data() + pos, static_cast<UINT>(n));
                pos += n;
                // Piece sizes run 1, 8, 57, 400, 2801, 19608, 37254 and so on. The added 1 keeps a
                // piece from being empty, which would make the loop spin forever.
                piece = piece * 7 % 100003 + 1;
                if (pos % 5 == 0) {
                    // The archive's own buffer must be emptied into the layer first; otherwise the
                    // bytes still in it would miss this flush and land behind its marker.
                    ar.Flush();
                    ar.GetFile()->Flush();
                    ++flushes;
                }
            }
            return TRUE;
        }
        std::string back(m_data->size(), '\0');
        ReadExact(ar, &back[0], static_cast<UINT>(back.size()));
        // A mismatch is reported as a failed load, which the test sees in the result of
        // LoadFromFile.
        return back == *m_data;
    }
    int flushes = 0;

private:
    std::string *m_data;
};

TEST(CompressFile, SeveralMegabytesRoundTripAndZlibAgrees)
{
    tov::TempDir dir;
    tov::MessageBoxCapture boxes(IDCANCEL);
    std::string data = tov::MixedData(6 * 1024 * 1024 + 123, 7);
    std::string path = dir / "big.qdv";

    BulkHelper writer(&data);
    ASSERT_TRUE(writer.StoreToFile(path.c_str()));
    EXPECT_GT(writer.flushes, 3);

    std::string file;
    ASSERT_TRUE(tov::ReadFileBytes(path, &file));
    // Four signature bytes, version 15 as a little-endian DWORD and the compressed flag make 9
    // bytes; 78 9C is the zlib header that starts the stream. That is why the stream is cut out
    // from offset 9 below.
    EXPECT_EQ("6E 61 56 4D 0F 00 00 00 01 78 9C", Hex(file.substr(0, 11)));
    EXPECT_LT(file.size(), data.size());
    // A sync flush ends in an empty stored block: length 0000 followed by its complement FFFF.
    EXPECT_EQ("00 00 FF FF", Hex(file.substr(file.size() - 4)));

    std::string stream = file.substr(9);
    std::string inflated = tov::IndependentInflate(stream);
    EXPECT_TRUE(inflated == data) << inflated.size() << " of " << data.size() << " bytes";

    BulkHelper reader(&data);
    EXPECT_TRUE(reader.LoadFromFile(path.c_str()));
    EXPECT_TRUE(reader.IsCompressed());
    EXPECT_EQ(0u, boxes.Count()) << boxes.LastText();
}

TEST(CompressFile, FlushAndCloseEndOnMarkerWithoutFinalBlock)
{
    // The test reads this channel after closing the layer, so Close may close it but must not
    // delete it.
    auto *inner = new tov::ScriptedChannel;
    CCompressFile file(inner, CCompressFile::modeDeflate);
    file.Write("hello, hello, hello", 19);
    file.Flush();
    // Remembers where Flush ended, so that its marker can be checked apart from the one at the end
    // of the stream. If Close adds nothing, both checks look at the same four bytes.
    size_t afterFlush = inner->out.size();
    file.Close();
    const std::string &bytes = inner->out;
    // Stops here on a short stream, where size minus 4 below would wrap around.
    ASSERT_GE(bytes.size(), 6u);
    EXPECT_EQ("78 9C", Hex(bytes.substr(0, 2)));
    EXPECT_EQ("00 00 FF FF", Hex(bytes.substr(afterFlush - 4, 4)));
    EXPECT_EQ("00 00 FF FF", Hex(bytes.substr(bytes.size() - 4)));
    EXPECT_EQ("hello, hello, hello", tov::IndependentInflate(bytes));
    EXPECT_EQ(1, inner->closes);

    CCompressFile empty(new CMemFile, CCompressFile::modeInflate); // nothing in the channel
    char buf[8];
    EXPECT_EQ(0u, empty.Read(buf, sizeof buf));
}

TEST(CompressFile, ByteCountIncludesBufferedOutput)
{
    auto *inner = new CMemFile;
    CCompressFile file(inner, CCompressFile::modeDeflate);
    std::string data = tov::MixedData(3000, 3);
    file.Write(data.data(), static_cast<UINT>(data.size()));
    // The position counts compressed bytes the layer has not handed down yet, so it runs ahead of
    // the inner file until Flush makes the two equal.
    EXPECT_EQ(0u, inner->GetLength()); // all still in the layer's buffer
    EXPECT_GT(file.GetPosition64(), 0u);
    file.Flush();
    EXPECT_EQ(inner->GetLength(), file.GetPosition64());

    // Reading, the count is what was expanded from, not what was fetched.
    std::string stream = MemBytes(*inner);
    auto *source = new CMemFile;
    source->Write(stream.data(), static_cast<UINT>(stream.size()));
    // Writing left the position at the end; without the rewind the reader would find no input.
    source->SeekToBegin();
    CCompressFile reader(source, CCompressFile::modeInflate);
    std::string back(data.size(), '\0');
    UINT got = 0;
    // One Read may return less than asked for. The check for 0 in the loop keeps a stream that
    // ends early from looping forever.
    while (got < back.size()) {
        UINT n = reader.Read(&back[got], static_cast<UINT>(back.size()) - got);
        ASSERT_NE(0u, n);
        got += n;
    }
    EXPECT_TRUE(back == data);
    // At most, not equal: the last data byte can come out before the closing flush marker has been
    // consumed.
    EXPECT_LE(reader.GetPosition64(), stream.size());

    // Read a little of a long stream: the layer has fetched a whole buffer
    // of input, and counts only what the output came from.
    std::string longData = tov::MixedData(200000, 4);
    auto *longInner = new CMemFile;
    CCompressFile writer(longInner, CCompressFile::modeDeflate);
    writer.Write(longData.data(), static_cast<UINT>(longData.size()));
    writer.Flush();
    const std::string longStream = MemBytes(*longInner);
    auto *longSource = new CMemFile;
    longSource->Write(longStream.data(), static_cast<UINT>(longStream.size()));
    longSource->SeekToBegin();
    CCompressFile partial(longSource, CCompressFile::modeInflate, 4096);
    char some[500];
    UINT taken = 0;
    while (taken < sizeof some) {
        UINT n = partial.Read(some + taken, sizeof some - taken);
        ASSERT_NE(0u, n);
        taken += n;
    }
    EXPECT_EQ(0, memcmp(some, longData.data(), sizeof some));
    // Makes sure the layer did fetch one whole 4096-byte buffer. Only then does a smaller count
    // below show that input fetched but not yet expanded is left out.
    ASSERT_EQ(4096u, longSource->GetPosition());
    EXPECT_GT(partial.GetPosition64(), 0u);
    EXPECT_LT(partial.GetPosition64(), 4096u);
}

TEST(CompressFile, WrongDirectionAndDamagedInput)
{
    const struct {
        int mode;
        bool write;
        const char *text;
    } cases[] = {
        {CCompressFile::modeInflate, true, "Invalid operation - trying to uncompress while writing"},
        {CCompressFile::modeDeflate, false, "Invalid operation - trying to compress while reading"},
    };
    for (const auto &c : cases) {
        // A layer works in one direction for its whole life; the opposite call raises a
        // CBxException, and seeking is refused in both modes.
        CCompressFile file(new CMemFile, c.mode);
        char buf[4] = {1, 2, 3, 4};
        EXPECT_STREQ(c.text, tov::RaisedText([&] {
            if (c.write)
                file.Write(buf, 4);
            else
                file.Read(buf, 4);
        }));
        EXPECT_TRUE(tov::Raises<CNotSupportedException>([&] { file.Seek(0, CFile::begin); }));
    }

    auto *junk = new CMemFile;
    // The 27 bytes are the zlib header, 24 characters and the closing null. The header is valid,
    // so inflating fails in the first block: the space opens a stored block whose length, \"th\",
    // does not match its complement, \"is\".
    junk->Write("\x78\x9C this is no deflate data", 27);
    junk->SeekToBegin();
    CCompressFile damaged(junk, CCompressFile::modeInflate);
    char buf[64];
    EXPECT_EQ(0u, damaged.Read(buf, sizeof buf));
    // Damage reads as the end of the data, not as an exception, and a second call must not get
    // going again.
    EXPECT_EQ(0u, damaged.Read(buf, sizeof buf));
}

} // namespace
