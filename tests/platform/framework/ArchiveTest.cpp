// The buffered archive: round trips of every value type, loading over
// streams that return short reads, handing unread bytes back on Flush,
// closing over streams that cannot seek, and the end of the input.
#include <gtest/gtest.h>

#include "platform/framework/Framework.h"
#include "tests/support/FrameworkExceptions.h"

#include <string.h>

#include <string>

namespace {

// A stream over fixed bytes that hands out at most `chunk` bytes per Read,
// never more than `available` in total (asking for more would block a real
// socket), and refuses to seek unless told otherwise.
class ChunkFile : public CFile {
public:
    // By default all the data counts as already arrived, so the would-block failure in Read can
    // only fire in a test that lowers the limit through SetAvailable.
    ChunkFile(const std::string &data, UINT chunk, bool seekable = false)
        : m_data(data), m_chunk(chunk), m_seekable(seekable), m_available(static_cast<UINT>(data.size()))
    {
    }

    UINT Read(void *lpBuf, UINT nCount) override
    {
        ++reads;
        // The true end of the data is tested before the arrival limit: the end is a normal 0,
        // while passing the limit fails the test. The limit test also keeps the unsigned
        // subtraction further down above zero.
        if (m_pos >= m_data.size())
            return 0;
        if (m_pos >= m_available) {
            ADD_FAILURE() << "read would block: nothing more has arrived";
            return 0;
        }
        // The count is the smallest of the request, the chunk and what has arrived. A request for
        // 4096 over 16 bytes in chunks of 8 gives 8.
        UINT n = nCount;
        if (n > m_chunk)
            n = m_chunk;
        if (n > m_available - m_pos)
            n = m_available - static_cast<UINT>(m_pos);
        memcpy(lpBuf, m_data.data() + m_pos, n);
        m_pos += n;
        return n;
    }
    LONG Seek(LONG lOff, UINT nFrom) override
    {
        // Flush and Close of a loading archive run into this exception when they try to give
        // unread bytes back.
        if (!m_seekable)
            AfxThrowNotSupportedException();
        LONG base = nFrom == begin ? 0 : nFrom == current ? static_cast<LONG>(m_pos) : static_cast<LONG>(m_data.size());
        m_pos = static_cast<size_t>(base + lOff);
        return static_cast<LONG>(m_pos);
    }
    DWORD GetPosition() const override { return static_cast<DWORD>(m_pos); }
    void Close() override {}
    void Abort() override {}

    void SetAvailable(UINT n) { m_available = n; }
    int reads = 0;

private:
    std::string m_data;
    UINT m_chunk;
    bool m_seekable;
    UINT m_available;
    size_t m_pos = 0;
};

// Reads the whole file from its start and leaves the position at the end, so a caller that wants
// to load from it afterwards must seek back first.
std::string Contents(CMemFile &file)
{
    std::string out(file.GetLength(), '\0');
    file.SeekToBegin();
    file.Read(&out[0], static_cast<UINT>(out.size()));
    return out;
}

// Takes ints because values above 0x7F, such as 0xA1, would be a narrowing error in a braced list
// of char.
std::string Bytes(std::initializer_list<int> values)
{
    std::string s;
    for (int v : values)
        s += static_cast<char>(v);
    return s;
}

TEST(Archive, EveryValueTypeRoundTripsLittleEndian)
{
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store, 4096);
        // The casts pick the overload, and with it the number of bytes each value takes in the
        // stream.
        ar << static_cast<BYTE>(0xA1) << 'c' << static_cast<WORD>(0xB2C3) << static_cast<short>(-2)
           << static_cast<int>(-3) << static_cast<UINT>(0xD4E5F607u) << static_cast<LONG>(-5)
           << static_cast<DWORD>(0x01020304ul) << static_cast<LONGLONG>(-6)
           << static_cast<ULONGLONG>(0x1122334455667788ull) << 1.5f << -2.25;
        // The 50 bytes fit in the 4096-byte buffer, so they reach the file only with this Close.
        // It has to come before Contents.
        ar.Close();
    }
    std::string bytes = Contents(file);
    ASSERT_EQ(1u + 1 + 2 + 2 + 4 + 4 + 4 + 4 + 8 + 8 + 4 + 8, bytes.size());
    EXPECT_EQ(Bytes({0xA1, 'c', 0xC3, 0xB2, 0xFE, 0xFF}), bytes.substr(0, 6));
    // The values before the DWORD take 1 + 1 + 2 + 2 + 4 + 4 + 4 = 18 bytes. The LONGLONG after it
    // fills 22 to 29, which puts the ULONGLONG at 30.
    EXPECT_EQ(Bytes({0x04, 0x03, 0x02, 0x01}), bytes.substr(18, 4));
    EXPECT_EQ(Bytes({0x88, 0x77, 0x66, 0x55, 0x44, 0x33, 0x22, 0x11}), bytes.substr(30, 8));

    file.SeekToBegin();
    CArchive ar(&file, CArchive::load, 4096);
    BYTE by = 0;
    char ch = 0;
    WORD w = 0;
    short s = 0;
    int i = 0;
    UINT u = 0;
    LONG l = 0;
    DWORD dw = 0;
    LONGLONG ll = 0;
    ULONGLONG ull = 0;
    float f = 0;
    double d = 0;
    ar >> by >> ch >> w >> s >> i >> u >> l >> dw >> ll >> ull >> f >> d;
    EXPECT_EQ(0xA1, by);
    EXPECT_EQ('c', ch);
    EXPECT_EQ(0xB2C3, w);
    EXPECT_EQ(-2, s);
    EXPECT_EQ(-3, i);
    EXPECT_EQ(0xD4E5F607u, u);
    EXPECT_EQ(-5, l);
    EXPECT_EQ(0x01020304ul, dw);
    EXPECT_EQ(-6, ll);
    EXPECT_EQ(0x1122334455667788ull, ull);
    EXPECT_EQ(1.5f, f);
    EXPECT_EQ(-2.25, d);
    // An empty buffer shows that the extractions took exactly as many bytes as the insertions
    // wrote.
    EXPECT_TRUE(ar.IsBufferEmpty());
}

TEST(Archive, StoringWritesWhenFullOnFlushAndOnClose)
{
    CMemFile file;
    CArchive ar(&file, CArchive::store, 16);
    EXPECT_TRUE(ar.IsStoring());
    EXPECT_FALSE(ar.IsLoading());
    EXPECT_EQ(&file, ar.GetFile());
    ar << static_cast<DWORD>(1) << static_cast<DWORD>(2);
    // Eight bytes do not fill the 16-byte buffer, so the file is still empty until Flush.
    EXPECT_EQ(0u, file.GetLength());
    EXPECT_EQ(8u, ar.GetBufferedCount());
    ar.Flush();
    EXPECT_EQ(8u, file.GetLength());
    EXPECT_EQ(0u, ar.GetBufferedCount());

    std::string big(40, 'z');
    // Of these 40 bytes 32 leave as two buffers of 16. The last 8 wait for Close, which brings the
    // length to 8 + 40 = 48.
    ar.Write(big.data(), static_cast<UINT>(big.size()));
    EXPECT_EQ(8u + 32u, file.GetLength()); // two full buffers went out
    ar.Close();
    EXPECT_EQ(48u, file.GetLength());
    EXPECT_EQ(nullptr, ar.GetFile());
}

TEST(Archive, DestructionFlushesUnlessTold)
{
    // The files outlive the inner blocks, so both archive destructors have run by the time the
    // lengths are compared.
    CMemFile kept, dropped;
    {
        CArchive ar(&kept, CArchive::store);
        ar << static_cast<DWORD>(7);
    }
    {
        CArchive ar(&dropped, CArchive::store | CArchive::bNoFlushOnDelete);
        ar << static_cast<DWORD>(7);
    }
    EXPECT_EQ(4u, kept.GetLength());
    EXPECT_EQ(0u, dropped.GetLength());
}

TEST(Archive, LoadingReadReturnsOnceTheBytesAreThere)
{
    // A stream of one byte per read that holds only 6 bytes so far: every
    // read of the archive must be satisfied without asking for byte 7.
    ChunkFile file(std::string("\x01\x02\x03\x04\x05\x06\x07\x08", 8), 1);
    // The DWORD takes four of the six bytes and the two-byte Read takes the rest. If the archive
    // tried to fill its 4096-byte buffer first, ChunkFile would report a blocking read.
    file.SetAvailable(6);
    CArchive ar(&file, CArchive::load, 4096);
    DWORD dw = 0;
    ar >> dw;
    EXPECT_EQ(0x04030201ul, dw);
    char two[2] = {'?', '?'};
    EXPECT_EQ(2u, ar.Read(two, 2));
    EXPECT_EQ(5, two[0]);
    EXPECT_EQ(6, two[1]);
    EXPECT_EQ(6u, file.GetPosition());

    // The last two bytes arrive late, and the same archive must pick them up where it stopped.
    file.SetAvailable(8);
    WORD w = 0;
    ar >> w;
    EXPECT_EQ(0x0807, w);
}

TEST(Archive, LargeReadsOverShortReadsGetEverything)
{
    std::string data;
    // The low byte of i * 7 runs through all 256 values before it repeats, so losing or doubling a
    // 333-byte chunk would shift the rest and show in the comparison.
    for (int i = 0; i < 10000; ++i)
        data += static_cast<char>(i * 7);
    ChunkFile file(data, 333);
    CArchive ar(&file, CArchive::load, 4096);
    std::string got(10000, '\0');
    // The small read leaves the remainder of its chunk in the buffer. The large one must join that
    // to many further short reads, since the stream never gives more than 333 bytes at once.
    EXPECT_EQ(10u, ar.Read(&got[0], 10));
    EXPECT_EQ(9990u, ar.Read(&got[10], 9990));
    EXPECT_EQ(data, got);
    char extra = 0;
    EXPECT_EQ(0u, ar.Read(&extra, 1));
}

TEST(Archive, EndOfInput)
{
    CMemFile file;
    file.Write("abc", 3);
    file.SeekToBegin();
    {
        CArchive ar(&file, CArchive::load);
        DWORD dw = 0xDEADBEEF;
        // Three bytes are one short of a DWORD. An extraction cannot report a partial value, so it
        // raises, unlike Read, which returns a count.
        EXPECT_EQ(CArchiveException::endOfFile, tov::RaisedCause<CArchiveException>([&] { ar >> dw; }));
    }
    // A plain read gives what there is and no exception.
    file.SeekToBegin();
    CArchive ar(&file, CArchive::load);
    char buf[10] = {};
    EXPECT_EQ(3u, ar.Read(buf, sizeof buf));
    EXPECT_EQ(0u, ar.Read(buf, sizeof buf));
}

TEST(Archive, LoadingFlushSeeksBackOverUnreadBytes)
{
    CMemFile file;
    std::string data(100, 'a');
    // The marker sits at the first byte the ten-byte read leaves over, so it shows where reading
    // resumes after Flush.
    data[10] = 'K';
    file.Write(data.data(), 100);
    file.SeekToBegin();
    CArchive ar(&file, CArchive::load, 4096);
    char ten[10];
    ASSERT_EQ(10u, ar.Read(ten, 10));
    // The first fill took all 100 bytes, so the file stands at 100 with 90 unread. Flush seeks
    // back by those 90, to 10, and empties the buffer.
    EXPECT_EQ(90u, ar.GetBufferedCount());
    EXPECT_EQ(100u, file.GetPosition());
    ar.Flush();
    EXPECT_EQ(10u, file.GetPosition());
    EXPECT_EQ(0u, ar.GetBufferedCount());
    // Reading on continues from the file's position.
    char next = 0;
    ar >> next;
    EXPECT_EQ('K', next);
}

TEST(Archive, FlushAndCloseOverStreamThatCannotSeek)
{
    ChunkFile file("0123456789abcdef", 8);
    CArchive ar(&file, CArchive::load, 4096);
    char c = 0;
    ar >> c;
    EXPECT_EQ('0', c);
    EXPECT_EQ(7u, ar.GetBufferedCount());
    ar.Flush(); // cannot hand the bytes back: they stay readable
    EXPECT_EQ(7u, ar.GetBufferedCount());
    // Had Flush dropped the seven buffered bytes, the next character would be '8' from the second
    // chunk.
    ar >> c;
    EXPECT_EQ('1', c);
    // Six bytes are still unread here. Close must keep the failed seek to itself and still let go
    // of the file.
    EXPECT_NO_THROW(ar.Close());
    EXPECT_EQ(nullptr, ar.GetFile());
}

TEST(Archive, WrongDirectionRaises)
{
    CMemFile file;
    CArchive storing(&file, CArchive::store);
    BYTE b = 0;
    // The cause names what the archive is, not what was tried: extracting from a storing archive
    // gives writeOnly, inserting into a loading one gives readOnly.
    EXPECT_EQ(CArchiveException::writeOnly, tov::RaisedCause<CArchiveException>([&] { storing >> b; }));
    CArchive loading(&file, CArchive::load);
    EXPECT_EQ(CArchiveException::readOnly, tov::RaisedCause<CArchiveException>([&] { loading << b; }));
}

TEST(Archive, ContextPointerStartsNull)
{
    CMemFile file;
    CArchive ar(&file, CArchive::store);
    EXPECT_EQ(nullptr, ar.m_pDocument);
    int root = 0;
    ar.m_pDocument = &root;
    EXPECT_EQ(&root, ar.m_pDocument);
    // No size was passed to the constructor, so this is the default.
    EXPECT_EQ(4096, ar.GetBufferSize());
}

} // namespace
