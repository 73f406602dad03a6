// Storing a van's data field into a leaf of a (fake) server: what the
// server refuses fails the item, what the van cannot hold stops the run.
#include "tests/engine/journal/JournalFixtures.h"

#include "engine/journal/ChangeLeaf.h"
#include "engine/journal/ChangeRecord.h"
#include "engine/snapshot/OpenItem.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using jtest::VanFixture;

// f is declared first and so destroyed last: the leaf sits in its journal, and the open item works
// on its server.
struct Target {
    Target() : f(false, "C:\\Dest")
    {
        f.server.AddTree("C:\\Dest");
        f.journal.target = f.journal.source;
        leaf = ToChangeLeaf(jtest::NewNode(&f.journal, jtest::kCopyFlags, "a.txt", "", 3));
        f.journal.nodes.push_back(leaf);
        item.reset(f.journal.target->CreateItem(nullptr, *leaf, 0, nullptr));
    }
    VanFixture f;
    CChangeLeaf *leaf = nullptr;
    std::unique_ptr<COpenItem> item;
};

TEST(StoreData, ACommitTheServerRefusesFailsTheItemAlone)
{
    for (bool refuse : {false, true}) {
        SCOPED_TRACE(refuse);
        Target t;
        ASSERT_TRUE(t.item);
        if (refuse)
            t.f.server.FailOn("Commit");
        // The length is given because the field begins with a zero byte, where a plain C string
        // would end. The literal is split because a, b and c are hex digits and would be read as
        // part of the escape before them.
        t.f.Read(std::string("\x00\x03" "abc", 5));
        EXPECT_EQ(!refuse, t.leaf->StoreData(t.f.ctx, *t.item, t.f.Step()) != FALSE);
        EXPECT_TRUE(t.f.ctx.IsRunning());
        // The commit is tried once and not repeated, whether it is refused or not.
        EXPECT_EQ(1, t.f.server.CountMethod("Commit"));
    }
}

TEST(StoreData, WhatTheVanCannotHoldStopsTheRun)
{
    // stop is the stop code expected afterwards: 2 when the van's data cannot be converted, 1 when
    // the server refuses a write, 0 when the run goes on.
    const struct {
        const char *what;
        std::string field;
        int stop;
    } rows[] = {
        {"converted, longer than its writer's room", std::string("\x01\xFE\xFF\xFF", 4) + std::string(70000, 'x'), 2},
        {"converted, undecodable", std::string("\x01\x03\x01\x42x", 5), 2},
        {"a write the server refuses", std::string("\x00\x03" "abc", 5), 1},
        {"an empty field", std::string("\x00\x00", 2), 0},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.what);
        Target t;
        if (row.stop == 1)
            t.f.server.FailOn("Write");
        t.f.Read(row.field);
        const BOOL ok = t.leaf->StoreData(t.f.ctx, *t.item, t.f.Step());
        EXPECT_EQ(row.stop, t.f.ctx.GetStopCode());
        EXPECT_EQ(row.stop == 0, ok != FALSE);
        // Nothing was read past the field into the buffer.
        EXPECT_EQ(0, t.f.server.CountMethod(row.stop == 0 ? "Write" : "Commit"));
    }
}

} // namespace
