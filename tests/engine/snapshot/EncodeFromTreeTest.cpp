// Path encoding with names taken from a disk snapshot.
#include "engine/snapshot/EncodeShortNamesFromTree.h"
#include "engine/tasks/services/StlOutBufA.h"
#include "tests/engine/snapshot/SnapshotFixtures.h"

#include <gtest/gtest.h>

using namespace snaptest;

namespace {

// C:\Program Files (PROGRA~1)\App\a.exe and C:\PROGRA~2 (a file).
struct SnapshotDisk {
    CDiskTree root{NODE_SUBTREE | NODE_LOADED};
    SnapshotDisk()
    {
        // One cursor for each Reserve call: c0 serves the root, c1 C:, c2 Program Files and c3 the
        // folder below it. Reserve takes the number of subtrees, then of leaves, and a parent's
        // CreateChild calls come after its own Reserve, with the cursor that call filled.
        CBlockCursor c0, c1, c2, c3;
        root.Reserve(1, 0, c0);
        CDiskTree *c = static_cast<CDiskTree *>(root.CreateChild(NODE_SUBTREE | NODE_LOADED, c0));
        c->SetName("C:");
        c->Reserve(1, 1, c1);
        CDiskTree *pf = static_cast<CDiskTree *>(c->CreateChild(NODE_SUBTREE | NODE_LOADED, c1));
        pf->SetName("Program Files");
        pf->SetShortName("PROGRA~1");
        // Without NODE_SUBTREE this is a leaf. Its real name merely looks like an 8.3 form, which
        // the third case relies on.
        CNNode *file = c->CreateChild(NODE_LOADED, c1);
        file->SetName("PROGRA~2");
        pf->Reserve(1, 0, c2);
        CDiskTree *app = static_cast<CDiskTree *>(pf->CreateChild(NODE_SUBTREE | NODE_LOADED, c2));
        app->SetName("Application Data");
        app->SetShortName("APPLIC~1");
        app->Reserve(0, 1, c3);
        app->CreateChild(NODE_LOADED, c3)->SetName("a.exe");
    }
};

std::string Bytes(const CStlOutBufA &os)
{
    return std::string(os.Data(), os.Length());
}

} // namespace

TEST(EncodeFromTreeTest, LongNamesFromTheSnapshotAndBack)
{
    SnapshotDisk disk;
    CEncodeShortNamesFromTree enc(&disk.root);
    struct Case {
        const char *text;
        // Built with an explicit length because the encoding has NUL bytes inside. The first case
        // adds up as lead byte 1, path 39, NUL 1, zero byte 1, tail 3, NUL 1, in all 46.
        std::string encoded;
    } cases[] = {
        {"C:\\PROGRA~1\\APPLIC~1\\A.EXE /x",
         std::string("\x81" "C:\\Program Files\\Application Data\\A.EXE\0\x00 /x\0", 46)},
        // No short form: one literal segment.
        {"C:\\Program Files\\x.dll", std::string("\x00" "C:\\Program Files\\x.dll\0", 24)},
        // A file of the snapshot is not a folder: the walk ends there.
        {"C:\\PROGRA~2\\y", std::string("\x00" "C:\\PROGRA~2\\y\0", 15)},
    };
    for (const Case &c : cases) {
        CStlOutBufA os;
        ASSERT_TRUE(enc.Encode(c.text, os)) << c.text;
        EXPECT_EQ(c.encoded, Bytes(os)) << c.text;
    }
    // Decoding gives the snapshot's short forms again.
    CStlOutBufA os;
    const BYTE *cursor = reinterpret_cast<const BYTE *>(cases[0].encoded.data());
    const BYTE *end = cursor + cases[0].encoded.size();
    // Decode moves the cursor past what it has read, so it must end up equal to end. A.EXE comes
    // back in the capitals of the input, not as the snapshot's a.exe.
    ASSERT_TRUE(enc.Decode(cursor, end, os, nullptr));
    EXPECT_STREQ("C:\\PROGRA~1\\APPLIC~1\\A.EXE /x", os.GetString());
    EXPECT_EQ(end, cursor);

    char buf[MAX_PATH] = "garbage";
    EXPECT_GT(enc.GetShortName("C:\\Program Files\\Application Data", buf, sizeof buf, 0), 0);
    EXPECT_STREQ("C:\\PROGRA~1\\APPLIC~1", buf);
    EXPECT_EQ(0, enc.GetLongName("C:\\Missing\\x", buf, sizeof buf, 0)); // no tail kept without 0x01
}
