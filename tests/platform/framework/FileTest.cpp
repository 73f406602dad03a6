// Files: the Win32 file object, the memory file and the file exception's
// causes and texts.
#include <gtest/gtest.h>

#include "platform/framework/Framework.h"
#include "tests/support/FrameworkExceptions.h"
#include "tests/support/TestSupport.h"

#include <string>

namespace {

// Google Test builds a new fixture for each test, so no test sees another's files. The CFile
// locals of a test body are destroyed, and their handles closed, before dir is.
class FileTest : public ::testing::Test {
protected:
    tov::TempDir dir;
    std::string Path(const char *name) const { return dir / name; }
};

TEST_F(FileTest, OpenFailuresGiveTheirCause)
{
    ASSERT_TRUE(tov::WriteFileBytes(Path("locked.bin"), "x"));
    CFile holder;
    // The holder stays open for the whole loop. Its exclusive mode is what makes the last case
    // fail, although that case itself denies nothing.
    ASSERT_TRUE(holder.Open(Path("locked.bin").c_str(), CFile::modeRead | CFile::shareExclusive));

    // A missing file in an existing folder and a missing folder are different causes, so the first
    // two rows must not be merged.
    const struct {
        std::string name;
        UINT flags;
        int cause;
    } cases[] = {
        {Path("missing.bin"), CFile::modeRead, CFileException::fileNotFound},
        {Path("nofolder\\missing.bin"), CFile::modeRead, CFileException::badPath},
        {dir.Path(), CFile::modeWrite, CFileException::accessDenied}, // a folder
        {Path("locked.bin"), CFile::modeRead | CFile::shareDenyNone, CFileException::sharingViolation},
    };
    for (const auto &c : cases) {
        // The exception starts with a cause and an error number that no case expects, so a failing
        // Open that left either untouched would be noticed.
        CFileException e(-7, 12345);
        CFile file;
        // With an exception object passed in, Open reports failure by returning FALSE and filling
        // that object; it does not throw.
        EXPECT_FALSE(file.Open(c.name.c_str(), c.flags, &e)) << c.name;
        EXPECT_EQ(c.cause, e.m_cause) << c.name << " (error " << e.m_lOsError << ")";
        EXPECT_NE(12345, e.m_lOsError) << c.name;
        EXPECT_STREQ(c.name.c_str(), e.m_strFileName) << c.name;
        EXPECT_FALSE(file.IsOpen());
    }
}

TEST_F(FileTest, Win32ErrorsMapToCauses)
{
    // The mapping is many to one: both disk-full errors give diskFull. ERROR_INVALID_FUNCTION has
    // no cause of its own and comes out as generic.
    const struct {
        LONG error;
        int cause;
    } cases[] = {
        {NO_ERROR, CFileException::none},
        {ERROR_FILE_NOT_FOUND, CFileException::fileNotFound},
        {ERROR_PATH_NOT_FOUND, CFileException::badPath},
        {ERROR_TOO_MANY_OPEN_FILES, CFileException::tooManyOpenFiles},
        {ERROR_ACCESS_DENIED, CFileException::accessDenied},
        {ERROR_INVALID_HANDLE, CFileException::invalidFile},
        {ERROR_CURRENT_DIRECTORY, CFileException::removeCurrentDir},
        {ERROR_CANNOT_MAKE, CFileException::directoryFull},
        {ERROR_NEGATIVE_SEEK, CFileException::badSeek},
        {ERROR_CRC, CFileException::hardIO},
        {ERROR_SHARING_VIOLATION, CFileException::sharingViolation},
        {ERROR_LOCK_VIOLATION, CFileException::lockViolation},
        {ERROR_DISK_FULL, CFileException::diskFull},
        {ERROR_HANDLE_DISK_FULL, CFileException::diskFull},
        {ERROR_HANDLE_EOF, CFileException::endOfFile},
        {ERROR_INVALID_FUNCTION, CFileException::generic},
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.cause, CFileException::OsErrorToException(c.error)) << c.error;
}

TEST_F(FileTest, ErrorTextsNameTheFile)
{
    const struct {
        int cause;
        const char *text;
    } cases[] = {
        {CFileException::none, "No error occurred."},
        {CFileException::fileNotFound, "C:\\a.qdv was not found."},
        {CFileException::badSeek, "Seek failed on C:\\a.qdv"},
        {CFileException::diskFull, "Disk full while accessing C:\\a.qdv."},
        {CFileException::endOfFile, "An attempt was made to access C:\\a.qdv past its end."},
    };
    for (const auto &c : cases) {
        CFileException e(c.cause, -1, "C:\\a.qdv");
        char text[200];
        // The filler leaves no zero byte in the buffer, so the comparison only works if
        // GetErrorMessage writes the terminator itself.
        memset(text, '#', sizeof text);
        // The help id must be overwritten with 0, which a start value of 0 could not show.
        UINT help = 99;
        EXPECT_TRUE(e.GetErrorMessage(text, sizeof text, &help));
        EXPECT_STREQ(c.text, text);
        EXPECT_EQ(0u, help);
    }
    // Cut to the caller's buffer, always terminated.
    CFileException e(CFileException::fileNotFound, -1, "C:\\a.qdv");
    // Six bytes hold five characters and the terminator, so "C:\\a.qdv was not found." is cut
    // after the dot.
    char small[6];
    memset(small, '#', sizeof small);
    e.GetErrorMessage(small, sizeof small);
    EXPECT_STREQ("C:\\a.", small);
}

TEST_F(FileTest, ReadWriteSeekAndLength)
{
    CFile file;
    ASSERT_TRUE(file.Open(Path("data.bin").c_str(), CFile::modeCreate | CFile::modeReadWrite | CFile::shareExclusive));
    // The name keeps the extension, the title drops it, and the path is the full one given to
    // Open.
    EXPECT_STREQ("data.bin", file.GetFileName());
    EXPECT_STREQ("data", file.GetFileTitle());
    EXPECT_STREQ(Path("data.bin").c_str(), file.GetFilePath());
    file.Write("hello world", 11);
    EXPECT_EQ(11u, file.GetPosition());
    EXPECT_EQ(11u, file.GetLength());
    // Seek returns the new position counted from the start of the file, whatever origin was used;
    // -3 from the end of 11 bytes gives 8 below.
    EXPECT_EQ(6, file.Seek(6, CFile::begin));
    // The zero fill ends the string after the five bytes read, as Read adds no terminator.
    char buf[16] = {};
    EXPECT_EQ(5u, file.Read(buf, sizeof buf));
    EXPECT_STREQ("world", buf);
    EXPECT_EQ(0u, file.Read(buf, sizeof buf));
    EXPECT_EQ(8, file.Seek(-3, CFile::end));
    file.SetLength(5);
    EXPECT_EQ(5u, file.GetLength());

    // Duplicate returns a new object that the caller owns. Deleting it must leave the original
    // open, which the calls after it rely on.
    CFile *dup = file.Duplicate();
    EXPECT_STREQ(file.GetFilePath(), dup->GetFilePath());
    delete dup;

    // The file is only 5 bytes long by now, so 100 back from the current position lands before its
    // start.
    EXPECT_EQ(CFileException::badSeek, tov::RaisedCause<CFileException>([&] { file.Seek(-100, CFile::current); }));
    // The file was opened with shareExclusive, so it has to be closed before ReadFileBytes can
    // open it.
    file.Close();
    EXPECT_FALSE(file.IsOpen());

    std::string bytes;
    ASSERT_TRUE(tov::ReadFileBytes(Path("data.bin"), &bytes));
    EXPECT_EQ("hello", bytes);
}

TEST_F(FileTest, CreateTruncatesUnlessNoTruncate)
{
    ASSERT_TRUE(tov::WriteFileBytes(Path("keep.bin"), "12345"));
    {
        // The case that keeps the contents runs first, so the next one still has five bytes to
        // truncate. Each block closes its file before the next open.
        CFile file(Path("keep.bin").c_str(), CFile::modeCreate | CFile::modeNoTruncate | CFile::modeWrite);
        EXPECT_EQ(5u, file.GetLength());
    }
    {
        CFile file(Path("keep.bin").c_str(), CFile::modeCreate | CFile::modeWrite);
        EXPECT_EQ(0u, file.GetLength());
    }
    // A constructor has no result to return, so a failed open raises here where Open would return
    // FALSE.
    EXPECT_EQ(CFileException::fileNotFound,
              tov::RaisedCause<CFileException>([&] { CFile file(Path("absent.bin").c_str(), CFile::modeRead); }));
}

TEST_F(FileTest, ShareModesAndLocks)
{
    ASSERT_TRUE(tov::WriteFileBytes(Path("shared.bin"), "0123456789"));
    CFile reader;
    // This handle lets others read but not write. That decides both opens below, whatever share
    // mode the second file asks for.
    ASSERT_TRUE(reader.Open(Path("shared.bin").c_str(), CFile::modeRead | CFile::shareDenyWrite));
    CFile second;
    EXPECT_TRUE(second.Open(Path("shared.bin").c_str(), CFile::modeRead | CFile::shareDenyNone));
    second.Close();
    CFileException e;
    EXPECT_FALSE(second.Open(Path("shared.bin").c_str(), CFile::modeWrite | CFile::shareDenyNone, &e));
    EXPECT_EQ(CFileException::sharingViolation, e.m_cause);

    reader.LockRange(0, 4);
    CFile other;
    ASSERT_TRUE(other.Open(Path("shared.bin").c_str(), CFile::modeRead | CFile::shareDenyNone));
    // Bytes 2 to 5 overlap the locked 0 to 3 in two places. Windows ties a lock to the handle that
    // took it, so two handles in one process do conflict.
    EXPECT_EQ(CFileException::lockViolation, tov::RaisedCause<CFileException>([&] { other.LockRange(2, 4); }));
    // Windows releases a lock only for exactly the range that was locked, so offset and count
    // repeat those of LockRange.
    reader.UnlockRange(0, 4);
    EXPECT_NO_THROW(other.LockRange(2, 4));
    other.UnlockRange(2, 4);
}

TEST(MemFile, GrowsAndReadsBack)
{
    // The 100 bytes written below are well over the 16 given here, so the write has to enlarge the
    // memory.
    CMemFile file(16);
    std::string data(100, 'q');
    file.Write(data.data(), 100);
    EXPECT_EQ(100u, file.GetLength());
    EXPECT_EQ(100u, file.GetPosition());
    // The position becomes 100 + 10 = 110, and the one byte written there makes the length 111.
    // Bytes 100 to 109 are the gap.
    file.Seek(10, CFile::end); // past the end: the gap reads as zeros
    file.Write("!", 1);
    EXPECT_EQ(111u, file.GetLength());
    file.Seek(100, CFile::begin);
    char buf[11];
    // From 100 only 11 bytes are left, so a request for 20 is cut to 11, which is just the size of
    // buf.
    EXPECT_EQ(11u, file.Read(buf, 20));
    EXPECT_EQ(0, buf[0]);
    EXPECT_EQ('!', buf[10]);
    EXPECT_EQ(CFileException::badSeek, tov::RaisedCause<CFileException>([&] { file.Seek(-1, CFile::begin); }));
}

TEST(MemFile, FixedBufferIsFullAtItsEnd)
{
    BYTE buffer[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    CMemFile file(buffer, sizeof buffer);
    // The attached array counts as existing contents, so the length is 8 at once and nothing has
    // to be written first.
    EXPECT_EQ(8u, file.GetLength());
    BYTE b[3];
    EXPECT_EQ(3u, file.Read(b, 3));
    EXPECT_EQ(3, b[2]);
    file.SeekToBegin();
    // A buffer supplied by the caller cannot grow, so ten bytes into eight raise diskFull.
    EXPECT_EQ(CFileException::diskFull, tov::RaisedCause<CFileException>([&] { file.Write("0123456789", 10); }));
    EXPECT_TRUE(tov::Raises<CNotSupportedException>([&] { file.Duplicate(); }));
}

} // namespace
