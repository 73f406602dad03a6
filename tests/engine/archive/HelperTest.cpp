// The transfer helper: headers of each kind of file, header checks and
// their messages, the whole-file fallback, failures while writing the
// header, the byte counts, and the mapping of failures to messages.
#include <gtest/gtest.h>

#include "engine/archive/ArcHelper.h"
#include "engine/archive/BxException.h"
#include "tests/engine/archive/ArchiveFakes.h"
#include "tests/support/MessageBoxCapture.h"
#include "tests/support/TestSupport.h"

#include <zlib.h>

#include <string.h>

#include <new>
#include <string>

using tov::Bytes;
using tov::Hex;

namespace {

// Expected when the signature matches but the version is not accepted, in a header read directly
// as well as in one found inside a compressed stream.
const char VersionText[] =
    "Invalid file version - Make sure that the same version of Tovanel is running on both computers.";

// Stores and loads one string; remembers what the archive counted.
class StringHelper : public CArcHelper {
public:
    // The text is the payload when storing. When loading it is overwritten, and a start value such
    // as \"garbage\" shows that the load did set it.
    explicit StringHelper(const CArcFileType &type, const char *text = "payload") : CArcHelper(type), value(text) {}
    BOOL Body(CArcArchive &ar) override
    {
        if (ar.IsStoring())
            WriteArcString(ar, value);
        else
            ReadArcString(ar, value);
        // Taken while stored bytes may still be in the archive's buffer, so that the ByteCounts
        // test can tell whether they are included.
        count = ar.GetByteCount();
        return TRUE;
    }
    CString value;
    ULONGLONG count = 0;
};

// Each test gets a fresh folder and an empty list of captured boxes. Within a test the boxes add
// up unless it clears them, so later counts include earlier messages. Cancel is the answer to all
// of them, also to the request for another disk.
class HelperTest : public ::testing::Test {
protected:
    tov::TempDir dir;
    tov::MessageBoxCapture boxes{IDCANCEL};
    std::string Path(const char *name) const { return dir / name; }
    std::string FileBytes(const std::string &path)
    {
        std::string b;
        EXPECT_TRUE(tov::ReadFileBytes(path, &b)) << path;
        return b;
    }
};

TEST_F(HelperTest, HeaderOfEachKindOfFile)
{
    // A header is four signature bytes, the version as a little-endian DWORD and the compressed
    // flag. The first one ends in 0F 00 00 00 01: version 15, compressed. A journal list has zeros
    // for its signature, so there the version does the telling apart.
    const struct {
        const CArcFileType *type;
        const char *header;
    } cases[] = {
        {&g_arcTypeVan, "6E 61 56 4D 0F 00 00 00 01"},
        {&g_arcTypeComputer, "70 6D 6F 43 09 00 00 00 01"},
        {&g_arcTypeRuleSet, "65 6C 75 52 05 00 00 00 01"},
        {&g_arcTypeJournalList, "00 00 00 00 09 00 00 00 01"},
    };
    for (const auto &c : cases) {
        StringHelper helper(*c.type);
        ASSERT_TRUE(helper.StoreToFile(Path("h.bin").c_str()));
        EXPECT_EQ(c.header, Hex(FileBytes(Path("h.bin")).substr(0, 9)));

        // Loading with the same type must take back what was just stored, which checks the reader
        // against the writer's header.
        StringHelper reader(*c.type, "garbage");
        EXPECT_TRUE(reader.LoadFromFile(Path("h.bin").c_str()));
        EXPECT_STREQ("payload", reader.value);
    }
    // Uncompressed: flag 0 and the payload right after the header.
    StringHelper plain(g_arcTypeVan);
    plain.m_bCompress = FALSE;
    ASSERT_TRUE(plain.StoreToFile(Path("p.qdv").c_str()));
    // 07 is the length of \"payload\" and 70 its first letter.
    EXPECT_EQ("6E 61 56 4D 0F 00 00 00 00 07 70", Hex(FileBytes(Path("p.qdv")).substr(0, 11)));
    EXPECT_EQ(0u, boxes.Count()) << boxes.LastText();
}

TEST_F(HelperTest, HeaderChecksAndTheirMessages)
{
    // The signature is checked before the version: a rule set of version 5 read as a van gives the
    // header message, not the version one. Files too short for a header give the header message
    // too. Vans are tried one version below and one above 15, and both are refused. The last two
    // zeros of the longer cases are the flag for no compression and an empty string.
    const struct {
        const char *what;
        std::string bytes;
        const CArcFileType *type;
        const char *message; // null: accepted
    } cases[] = {
        {"van of version 14", Bytes({0x6E, 0x61, 0x56, 0x4D, 14, 0, 0, 0, 0, 0}), &g_arcTypeVan, VersionText},
        {"van of version 16", Bytes({0x6E, 0x61, 0x56, 0x4D, 16, 0, 0, 0, 0, 0}), &g_arcTypeVan, VersionText},
        {"rule set read as a van", Bytes({0x65, 0x6C, 0x75, 0x52, 5, 0, 0, 0, 0, 0}), &g_arcTypeVan,
         "Invalid Tovanel file header"},
        {"three bytes", "abc", &g_arcTypeVan, "Invalid Tovanel file header"},
        {"empty file", "", &g_arcTypeComputer, "Invalid Tovanel file header"},
        {"journal list of version 8", Bytes({0, 0, 0, 0, 8, 0, 0, 0, 0, 0}), &g_arcTypeJournalList, nullptr},
        {"journal list of version 10", Bytes({0, 0, 0, 0, 10, 0, 0, 0, 0, 0}), &g_arcTypeJournalList, VersionText},
    };
    for (const auto &c : cases) {
        // Drops the boxes of the case before, so that each count below belongs to one case.
        boxes.Clear();
        ASSERT_TRUE(tov::WriteFileBytes(Path("c.bin"), c.bytes));
        StringHelper reader(*c.type, "garbage");
        reader.m_bSpan = FALSE; // a short file would ask for its next volume
        BOOL ok = reader.LoadFromFile(Path("c.bin").c_str());
        if (!c.message) {
            EXPECT_TRUE(ok) << c.what;
            EXPECT_EQ(0u, boxes.Count()) << c.what << ": " << boxes.LastText();
            // The helper reports the version found in the file, 8, and not the 9 that is written
            // for new lists, so a body can tell which layout it is reading.
            EXPECT_EQ(8u, reader.GetFileType().m_dwVersion);
            continue;
        }
        EXPECT_FALSE(ok) << c.what;
        ASSERT_EQ(1u, boxes.Count()) << c.what;
        EXPECT_EQ(c.message, boxes.LastText()) << c.what;
        EXPECT_EQ(static_cast<UINT>(MB_ICONEXCLAMATION), boxes.Boxes()[0].type & MB_ICONMASK);
        EXPECT_TRUE(tov::FileExists(Path("c.bin"))) << "a load deletes nothing";
    }
}

// Compresses small data with zlib itself in a single deflate call, which works because the output
// has 1024 bytes to spare. Z_SYNC_FLUSH leaves the stream open, while Z_FINISH adds the final
// block and the checksum.
std::string ZlibStream(const std::string &data, int flush)
{
    z_stream z;
    memset(&z, 0, sizeof z);
    deflateInit2(&z, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 15, 8, Z_DEFAULT_STRATEGY);
    std::string out(data.size() + 1024, '\0');
    z.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(data.data()));
    z.avail_in = static_cast<uInt>(data.size());
    z.next_out = reinterpret_cast<Bytef *>(&out[0]);
    z.avail_out = static_cast<uInt>(out.size());
    deflate(&z, flush);
    out.resize(out.size() - z.avail_out);
    deflateEnd(&z);
    return out;
}

TEST_F(HelperTest, WholeFileFallback)
{
    // The header inside the stream, no compressed flag after it.
    std::string content = std::string("\x65\x6C\x75\x52\x05\x00\x00\x00", 8) + "\x06" "inside";
    // Such a file starts with the zlib header instead of a signature, so the loader has to expand
    // it from its first byte and look for the header inside. Both an open stream and a finished
    // one must load.
    for (int flush : {Z_SYNC_FLUSH, Z_FINISH}) {
        boxes.Clear();
        ASSERT_TRUE(tov::WriteFileBytes(Path("w.qdr"), ZlibStream(content, flush)));
        StringHelper reader(g_arcTypeRuleSet, "garbage");
        EXPECT_TRUE(reader.LoadFromFile(Path("w.qdr").c_str())) << flush;
        EXPECT_STREQ("inside", reader.value);
        // True although the file holds no flag: it follows from the way the file was read.
        EXPECT_TRUE(reader.IsCompressed());
        EXPECT_EQ(0u, boxes.Count()) << boxes.LastText();
    }
    // A stream whose inner header is wrong reports the inner check.
    std::string wrong = std::string("\x65\x6C\x75\x52\x04\x00\x00\x00", 8) + "\x06" "inside";
    // Version 4 instead of 5. The message must come from the check of the inner header, not from
    // the failed look at the raw bytes.
    ASSERT_TRUE(tov::WriteFileBytes(Path("x.qdr"), ZlibStream(wrong, Z_SYNC_FLUSH)));
    StringHelper reader(g_arcTypeRuleSet);
    EXPECT_FALSE(reader.LoadFromFile(Path("x.qdr").c_str()));
    EXPECT_EQ(VersionText, boxes.LastText());
}

TEST_F(HelperTest, HeaderWriteFailureIsReportedAndLeavesNoFile)
{
    for (BOOL span : {FALSE, TRUE}) {
        boxes.Clear();
        // Made anew in each round, so both start with 5 free bytes. The 9-byte header gets 5 bytes
        // onto the disk before the write fails. It also replaces the real volume opener, so the
        // path needs no real folder.
        tov::FakeDisk disk(5); // the header does not fit
        StringHelper writer(g_arcTypeVan);
        writer.m_bSpan = span;
        EXPECT_FALSE(writer.StoreToFile("C:\\full\\van.qdv"));
        // Opening the file had put an entry into the map, so an empty map shows that it was
        // removed again.
        EXPECT_TRUE(disk.files.empty()) << span;
        ASSERT_FALSE(boxes.Boxes().empty());
        if (!span) {
            ASSERT_EQ(1u, boxes.Count());
            EXPECT_EQ("Disk full while accessing C:\\full\\van.qdv.", boxes.LastText());
        } else {
            // The spanned file asks for another disk first (Cancel here).
            ASSERT_EQ(2u, boxes.Count());
            // The spanned file answers the full disk by asking for volume 2. The fixture's Cancel
            // turns that into the error reported in the second box.
            EXPECT_EQ("Insert a blank disk for the file, C:\\full\\van_2.qdv", boxes.Boxes()[0].text);
            EXPECT_EQ("Could not access the next file", boxes.LastText());
        }
    }
}

TEST_F(HelperTest, OpenFailuresNameTheFile)
{
    // A missing file and a missing folder are told apart, and both messages carry the full path
    // that was asked for.
    StringHelper reader(g_arcTypeVan);
    EXPECT_FALSE(reader.LoadFromFile(Path("missing.qdv").c_str()));
    EXPECT_EQ(Path("missing.qdv") + " was not found.", boxes.LastText());

    StringHelper writer(g_arcTypeVan);
    EXPECT_FALSE(writer.StoreToFile(Path("no\\such\\folder.qdv").c_str()));
    EXPECT_EQ(Path("no\\such\\folder.qdv") + " contains an invalid path.", boxes.LastText());
    // One box for each failure; the first one was not cleared.
    EXPECT_EQ(2u, boxes.Count());
}

TEST_F(HelperTest, ByteCounts)
{
    StringHelper plain(g_arcTypeVan, "0123456789");
    plain.m_bCompress = FALSE;
    ASSERT_TRUE(plain.StoreToFile(Path("b.qdv").c_str()));
    // The header takes 4 + 4 + 1 bytes, and the string one length byte and 10 characters.
    EXPECT_EQ(9u + 11u, plain.count); // header and the string, most of it still buffered

    StringHelper readPlain(g_arcTypeVan);
    ASSERT_TRUE(readPlain.LoadFromFile(Path("b.qdv").c_str()));
    EXPECT_EQ(9u + 11u, readPlain.count);

    // Loading, the count is what the payload took, not what the archive
    // fetched into its buffer: read halfway, the rest is fetched already.
    struct Halfway : CArcHelper {
        // Without compression the counts are plain file offsets that can be worked out by hand.
        Halfway() : CArcHelper(g_arcTypeVan) { m_bCompress = FALSE; }
        BOOL Body(CArcArchive &ar) override
        {
            // On disk these take 11 and 27 bytes, a length byte and the characters each. When
            // loading, the start values are overwritten.
            CString first = "0123456789", second = "abcdefghijklmnopqrstuvwxyz";
            if (ar.IsStoring()) {
                WriteArcString(ar, first);
                WriteArcString(ar, second);
                return TRUE;
            }
            ReadArcString(ar, first);
            // Both counts are taken between the two strings, the one moment at which what was
            // fetched and what was used differ.
            fetched = ar.GetFileByteCount();
            count = ar.GetByteCount();
            ReadArcString(ar, second);
            return TRUE;
        }
        ULONGLONG fetched = 0, count = 0;
    };
    Halfway storeHalf, loadHalf;
    ASSERT_TRUE(storeHalf.StoreToFile(Path("h.qdv").c_str()));
    ASSERT_TRUE(loadHalf.LoadFromFile(Path("h.qdv").c_str()));
    // The small file fits into the archive's buffer, so its 47 bytes were fetched at once, while
    // the header and the first string account for 20 of them.
    EXPECT_EQ(9u + 11u + 27u, loadHalf.fetched);
    EXPECT_EQ(9u + 11u, loadHalf.count);

    StringHelper packed(g_arcTypeVan, "0123456789");
    ASSERT_TRUE(packed.StoreToFile(Path("c.qdv").c_str()));
    // With compression the count leaves out the 9 header bytes. The 11 bytes of the string are
    // still in the archive's buffer and have not been compressed, so they are not added either.
    EXPECT_EQ(0u, packed.count); // compressed bytes: the deflate buffer holds nothing yet
    EXPECT_EQ(0u, boxes.Count());
}

TEST_F(HelperTest, FailedBodyDeletesTheFileButNotOnARemoteChannel)
{
    // Writes something and then raises, so that there is a partly written file to clean up. The
    // throwing call does not return, which is why no value follows it.
    struct Failing : CArcHelper {
        Failing() : CArcHelper(g_arcTypeVan) {}
        BOOL Body(CArcArchive &ar) override
        {
            WriteArcString(ar, "half");
            AfxThrowArchiveException(CArchiveException::generic);
        }
    };
    Failing file;
    EXPECT_FALSE(file.StoreToFile(Path("half.qdv").c_str()));
    EXPECT_FALSE(tov::FileExists(Path("half.qdv")));
    // The generic cause has no message of its own, so the text for a failed save is used.
    EXPECT_EQ("Failed to save document.", boxes.LastText());

    auto *channel = new tov::ScriptedChannel;
    bool deleted = false;
    // The channel's destructor sets this flag. The helper takes over the channel and deletes it
    // also when the transfer fails, so the pointer must not be used after the call.
    channel->deleted = &deleted;
    Failing remote;
    EXPECT_FALSE(remote.StoreToNetwork(channel));
    EXPECT_TRUE(deleted);
    // The box from the file and one more from the channel.
    EXPECT_EQ(2u, boxes.Count());
}

// Running out of memory anywhere in a transfer is one "Out of memory."
// message; the channel is deleted and a stored file removed.
TEST_F(HelperTest, OutOfMemoryIsReportedOnceAndCleanedUp)
{
    // Runs out of memory inside the body. When storing it writes a string first, and when loading
    // it fails before reading the payload.
    struct Hungry : StringHelper {
        Hungry() : StringHelper(g_arcTypeVan) {}
        BOOL Body(CArcArchive &ar) override
        {
            if (ar.IsStoring())
                WriteArcString(ar, "half");
            throw std::bad_alloc();
        }
    };
    // A channel that runs out of memory in one of its operations.
    struct HungryChannel : tov::ScriptedChannel {
        // The letter picks the operation that fails: r for reading, w for writing, c for closing.
        // Other operations go through to the scripted channel.
        explicit HungryChannel(char where) : at(where) {}
        UINT Read(void *p, UINT n) override
        {
            Starve('r');
            return ScriptedChannel::Read(p, n);
        }
        void Write(const void *p, UINT n) override
        {
            Starve('w');
            ScriptedChannel::Write(p, n);
        }
        void Close() override
        {
            Starve('c');
            ScriptedChannel::Close();
        }
        // Called before the real operation, so a failing call neither moves bytes nor counts a
        // close.
        void Starve(char here) const
        {
            if (here == at)
                throw std::bad_alloc();
        }
        char at;
    };
    {
        Hungry writer;
        EXPECT_FALSE(writer.StoreToFile(Path("hungry.qdv").c_str()));
        EXPECT_FALSE(tov::FileExists(Path("hungry.qdv")));
        ASSERT_EQ(1u, boxes.Count());
        EXPECT_EQ("Out of memory.", boxes.LastText());
    }
    {
        // The file must be valid, or the load would stop at the header check and never reach the
        // body that fails.
        StringHelper good(g_arcTypeVan);
        ASSERT_TRUE(good.StoreToFile(Path("good.qdv").c_str()));
        Hungry reader;
        EXPECT_FALSE(reader.LoadFromFile(Path("good.qdv").c_str()));
        // One box from the store above and one from this load; more would mean that a failure was
        // reported twice.
        ASSERT_EQ(2u, boxes.Count());
        EXPECT_EQ("Out of memory.", boxes.LastText());
    }
    // A failure in Close comes after the payload has been handed over, and the transfer still has
    // to count as failed.
    const struct {
        char at;
        bool storing;
        const char *text;
    } channels[] = {
        {'w', true, "Out of memory."},
        {'c', true, "Out of memory."},
        // Reading the header: reported as a header that could not be read.
        {'r', false, "Invalid Tovanel file header"},
    };
    for (const auto &c : channels) {
        boxes.Clear();
        // Handed over to the helper below. The flag outlives the channel, so it can be checked
        // after the channel is gone.
        auto *channel = new HungryChannel(c.at);
        bool deleted = false;
        channel->deleted = &deleted;
        StringHelper helper(g_arcTypeRuleSet);
        EXPECT_FALSE(c.storing ? helper.StoreToNetwork(channel) : helper.LoadFromNetwork(channel)) << c.at;
        EXPECT_TRUE(deleted) << c.at;
        ASSERT_EQ(1u, boxes.Count()) << c.at;
        EXPECT_EQ(c.text, boxes.LastText()) << c.at;
    }
}

TEST(ReportTransferError, MapsEachFailureToOneMessage)
{
    // Remote transfers differ in two ways: an early end of the data reads as a closed connection,
    // and so do file exceptions with the socket errors 10054 and 10038, while 10060 is shown by
    // its number. For a file, a name inside the exception wins over the path passed in, as
    // D:\\other.qdv does. A user exception shows no box, since by the framework's convention the
    // user has been told already.
    const struct {
        const char *what;
        CException *e;
        BOOL writing;
        BOOL remote;
        const char *text; // null: no box
    } cases[] = {
        {"end of a file", new CArchiveException(CArchiveException::endOfFile), FALSE, FALSE, "Unexpected end of file"},
        {"end of a channel", new CArchiveException(CArchiveException::endOfFile), FALSE, TRUE,
         "Connection closed prematurely"},
        {"bad index", new CArchiveException(CArchiveException::badIndex), FALSE, FALSE, "Unexpected file format."},
        {"bad schema", new CArchiveException(CArchiveException::badSchema), FALSE, TRUE, "Unexpected file format."},
        {"other archive cause", new CArchiveException(CArchiveException::generic), FALSE, FALSE,
         "Failed to open document."},
        {"user exception", new CUserException, TRUE, FALSE, nullptr},
        {"own text", new CBxException("Could not read the registry", 7), TRUE, FALSE, "Could not read the registry"},
        {"not supported", new CNotSupportedException, FALSE, FALSE, "An unsupported operation was attempted."},
        {"access denied, no name", new CFileException(CFileException::accessDenied, 5), TRUE, FALSE,
         "Access to C:\\out\\van.qdv was denied."},
        {"access denied, own name", new CFileException(CFileException::accessDenied, 5, "D:\\other.qdv"), FALSE, FALSE,
         "Access to D:\\other.qdv was denied."},
        {"disk full", new CFileException(CFileException::diskFull), TRUE, FALSE,
         "Disk full while accessing C:\\out\\van.qdv."},
        {"socket reset", new CFileException(CFileException::generic, 10054), FALSE, TRUE,
         "Connection closed prematurely"},
        {"not a socket", new CFileException(CFileException::generic, 10038), TRUE, TRUE,
         "Connection closed prematurely"},
        {"socket time-out", new CFileException(CFileException::generic, 10060), FALSE, TRUE,
         "Unexpected network error: 10060"},
        {"generic on a file", new CFileException(CFileException::generic, 1), FALSE, FALSE,
         "An unknown error occurred while accessing C:\\out\\van.qdv."},
        {"unknown cause", new CFileException(99), TRUE, FALSE, "Failed to save document."},
    };
    for (const auto &c : cases) {
        // A new capture for each case, so a count of 1 means one box from this call.
        tov::MessageBoxCapture boxes;
        // The message id passed in is the fallback for causes without a text of their own, such as
        // the generic archive cause or cause 99. It differs between loading and storing.
        CArcHelper::ReportTransferError("C:\\out\\van.qdv", c.e, c.writing,
                                        c.writing ? AFX_IDP_FAILED_TO_SAVE_DOC : AFX_IDP_FAILED_TO_OPEN_DOC, c.remote);
        // Reporting leaves the exception to its caller, so the test deletes each one itself, once,
        // before it looks at the result.
        c.e->Delete();
        if (!c.text) {
            EXPECT_EQ(0u, boxes.Count()) << c.what;
            continue;
        }
        ASSERT_EQ(1u, boxes.Count()) << c.what;
        EXPECT_EQ(c.text, boxes.LastText()) << c.what;
        // Compares the whole type and not just the icon, so a box offering other buttons than OK
        // would fail.
        EXPECT_EQ(static_cast<UINT>(MB_OK | MB_ICONEXCLAMATION), boxes.Boxes()[0].type) << c.what;
    }
}

} // namespace
