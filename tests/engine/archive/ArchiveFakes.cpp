/*
 * In-memory doubles for the archive tests: a byte channel that plays back a script, and a disk
 * whose files live in a map from path to contents. Constructing a FakeDisk installs it as the
 * volume opener; the volumes it hands out read and write its map directly and draw on one shared
 * count of free bytes. Its destructor puts the former opener back, so nested disks must go in
 * reverse order, and a volume must not outlive its disk. The free functions build test bytes,
 * inflate a stream with zlib alone and turn a raised CBxException into its text.
 */
#include "tests/engine/archive/ArchiveFakes.h"

#include "engine/archive/BxException.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <stdio.h>
#include <string.h>

namespace tov {

// Hands out the smallest of the request, the chunk size and what is left: a 10-byte script with
// chunk 7, asked for 20, gives 7, then 3, then 0. With autoAccept a used-up script yields one 0x10
// per call, however much was asked for.
UINT ScriptedChannel::Read(void *lpBuf, UINT nCount)
{
    if (inPos >= in.size()) {
        if (!autoAccept || nCount == 0)
            return 0;
        static_cast<BYTE *>(lpBuf)[0] = 0x10;
        return 1;
    }
    size_t n = std::min<size_t>({nCount, chunk, in.size() - inPos});
    memcpy(lpBuf, in.data() + inPos, n);
    inPos += n;
    return static_cast<UINT>(n);
}

namespace {

// A volume on the fake disk.
class FakeVolume : public CFile {
public:
    FakeVolume(FakeDisk *disk, const std::string &path) : m_disk(disk), m_path(path) { m_strFileName = path.c_str(); }
    DWORD GetPosition() const override { return m_pos; }
    CString GetFilePath() const override { return m_path.c_str(); }
    LONG Seek(LONG lOff, UINT nFrom) override
    {
        LONG base = nFrom == begin ? 0 : nFrom == current ? static_cast<LONG>(m_pos) : static_cast<LONG>(Data().size());
        m_pos = static_cast<DWORD>(base + lOff);
        return static_cast<LONG>(m_pos);
    }
    DWORD GetLength() const override { return static_cast<DWORD>(Data().size()); }
    UINT Read(void *lpBuf, UINT nCount) override
    {
        const std::string &d = Data();
        // A seek may have left the position past the end; testing that first keeps the unsigned
        // subtraction from wrapping to a huge count.
        UINT n = m_pos < d.size() ? std::min<UINT>(nCount, static_cast<UINT>(d.size() - m_pos)) : 0;
        memcpy(lpBuf, d.data() + m_pos, n);
        m_pos += n;
        return n;
    }
    void Write(const void *lpBuf, UINT nCount) override
    {
        // Stores what fits and then throws: with 5 bytes free, a 9-byte write leaves 5 bytes in
        // the file and moves the position by 5. Overwriting uses up free bytes just as appending
        // does.
        UINT n = std::min<DWORD>(nCount, m_disk->freeBytes);
        std::string &d = m_disk->files[m_path];
        if (d.size() < m_pos + n)
            d.resize(m_pos + n);
        memcpy(&d[m_pos], lpBuf, n);
        m_pos += n;
        m_disk->freeBytes -= n;
        if (n < nCount)
            AfxThrowFileException(CFileException::diskFull, ERROR_DISK_FULL, m_path.c_str());
    }
    void Abort() override {}
    void Flush() override {}
    void Close() override {}

private:
    // Looked up by path on each call, so an open volume sees what a test changes in the map.
    const std::string &Data() const { return m_disk->files[m_path]; }
    FakeDisk *m_disk;
    std::string m_path;
    DWORD m_pos = 0;
};

} // namespace

FakeDisk::FakeDisk(DWORD free) : freeBytes(free)
{
    m_prev = CSpanFile::SetVolumeOpener(this);
}

FakeDisk::~FakeDisk()
{
    CSpanFile::SetVolumeOpener(m_prev);
}

CFile *FakeDisk::OpenVolume(LPCSTR lpszPath, UINT nOpenFlags, CFileException *pError)
{
    ++opens;
    if (nOpenFlags & CFile::modeCreate) {
        files[lpszPath].clear();
    } else if (!files.count(lpszPath)) {
        pError->m_cause = CFileException::fileNotFound;
        pError->m_strFileName = lpszPath;
        return nullptr;
    }
    return new FakeVolume(this, lpszPath);
}

BOOL FakeDisk::RemoveVolume(LPCSTR lpszPath)
{
    return files.erase(lpszPath) != 0;
}

std::string Bytes(std::initializer_list<int> bytes)
{
    std::string s;
    for (int b : bytes)
        s += static_cast<char>(b);
    return s;
}

std::string Hex(const std::string &bytes)
{
    std::string s;
    char buf[4];
    for (unsigned char c : bytes) {
        snprintf(buf, sizeof buf, s.empty() ? "%02X" : " %02X", c);
        s += buf;
    }
    return s;
}

std::string MixedData(size_t size, unsigned seed)
{
    std::string s;
    s.reserve(size);
    unsigned x = seed;
    // Returns the upper bits, because the low bits of such a generator repeat after a short
    // period.
    auto next = [&x]() { x = x * 1103515245u + 12345u; return x >> 16; };
    static const char words[] = "HKEY_LOCAL_MACHINE\\Software\\Bexolt\\Tovanel C:\\Program Files\\ ";
    while (s.size() < size) {
        size_t run = 1000 + next() % 30000;
        bool random = next() % 3 == 0;
        for (size_t i = 0; i < run && s.size() < size; ++i)
            s += random ? static_cast<char>(next()) : words[(i + next() % 4) % (sizeof words - 1)];
    }
    return s;
}

std::string IndependentInflate(const std::string &stream)
{
    z_stream z;
    memset(&z, 0, sizeof z);
    EXPECT_EQ(Z_OK, inflateInit2(&z, 15));
    z.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(stream.data()));
    z.avail_in = static_cast<uInt>(stream.size());
    std::string out;
    std::vector<char> buf(65536);
    for (;;) {
        z.next_out = reinterpret_cast<Bytef *>(buf.data());
        z.avail_out = static_cast<uInt>(buf.size());
        // Z_BLOCK stops at each block's end, where data_type tells whether
        // the block being decoded is marked final (64).
        int rc = inflate(&z, Z_BLOCK);
        out.append(buf.data(), buf.size() - z.avail_out);
        EXPECT_NE(Z_STREAM_END, rc) << "the stream was finished";
        EXPECT_EQ(0, z.data_type & 64) << "a block is marked final";
        // No progress with no input left is the normal end here, since an unfinished stream never
        // gives Z_STREAM_END.
        if (rc == Z_BUF_ERROR && z.avail_in == 0)
            break;
        if (rc != Z_OK) {
            ADD_FAILURE() << "inflate: " << rc;
            break;
        }
        // Spare output room means zlib has nothing more pending; a full buffer needs another
        // round.
        if (z.avail_in == 0 && z.avail_out != 0)
            break;
    }
    inflateEnd(&z);
    return out;
}

CString RaisedText(const std::function<void()> &f)
{
    try {
        f();
    } catch (CBxException *e) {
        // The text is copied out before Delete destroys the exception. Exceptions of other types
        // pass through to the caller.
        CString text = e->GetText();
        e->Delete();
        return text;
    }
    return "not raised";
}

} // namespace tov
