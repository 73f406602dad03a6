// The bases of the layered files: the file that is no file and the layer
// that forwards and counts.
#include <gtest/gtest.h>

#include "engine/archive/ForwardFile.h"
#include "tests/engine/archive/ArchiveFakes.h"
#include "tests/support/FrameworkExceptions.h"

#include <functional>

namespace {

// A CNotFile answers reads and queries with zero and lets Flush, Close and Abort pass, while
// anything that would need a real file raises CNotSupportedException.
TEST(NotFile, RefusesDiskOperations)
{
    CNotFile file;
    char buf[4] = {'g', 'g', 'g', 'g'};
    EXPECT_EQ(0u, file.Read(buf, sizeof buf));
    EXPECT_EQ(0u, file.GetPosition());
    EXPECT_EQ(0u, file.GetLength());
    EXPECT_EQ(0u, file.GetPosition64());
    file.Flush();
    file.Close();
    file.Abort();

    // Each call sits in its own closure so that one exception cannot hide the operations after it,
    // and the index in the failure message tells which one misbehaved.
    const std::function<void()> refused[] = {
        [&] { file.Seek(0, CFile::begin); },
        [&] { file.Write(buf, 1); },
        [&] { file.SetLength(1); },
        [&] { file.LockRange(0, 1); },
        [&] { file.UnlockRange(0, 1); },
        [&] { file.Duplicate(); },
        [&] { file.Open("C:\\x", CFile::modeRead); },
    };
    for (size_t i = 0; i < sizeof refused / sizeof refused[0]; ++i)
        EXPECT_TRUE(tov::Raises<CNotSupportedException>(refused[i])) << "operation " << i;
}

TEST(ForwardFile, CountsBytesMovedNotThePosition)
{
    CMemFile *inner = new CMemFile;
    inner->Write("0123456789", 10);
    inner->Seek(3, CFile::begin);
    CForwardFile layer(inner);
    // The layer counts 4 + 6 = 10 bytes moved, while the inner file, which started at 3, ends at 3
    // + 10 = 13.
    layer.Write("abcd", 4);
    layer.Write("efghij", 6);
    EXPECT_EQ(10u, layer.GetPosition64());
    EXPECT_EQ(13u, layer.GetPosition()); // the inner file's own

    // Seeking moves the inner file but does not reset the count, so the 5 bytes read next make it
    // 10 + 5 = 15.
    layer.SeekToBegin();
    char buf[5] = {};
    EXPECT_EQ(5u, layer.Read(buf, 5));
    EXPECT_EQ(15u, layer.GetPosition64());
    EXPECT_EQ(13u, layer.GetLength());
}

TEST(ForwardFile, AbortReachesTheInnerFileAndDeleteTheStack)
{
    auto *channel = new tov::ScriptedChannel;
    // The flag lives outside the channel and outside the block below, because it is read after the
    // channel is gone.
    bool deleted = false;
    channel->deleted = &deleted;
    {
        CForwardFile outer(new CForwardFile(channel));
        outer.Abort();
        EXPECT_EQ(1, channel->aborts);
        // Close reaches the channel but must not delete it: its counter is still read afterwards,
        // and deletion waits for the outer layer's destructor.
        outer.Close();
        EXPECT_EQ(1, channel->closes);
        EXPECT_FALSE(deleted);
    }
    EXPECT_TRUE(deleted);
    // The stack is gone with the top: an empty layer aborts harmlessly.
    CForwardFile empty(nullptr);
    empty.Abort();
}

} // namespace
