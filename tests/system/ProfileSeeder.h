// Puts a profile plan on this computer and takes it off again. Seeding
// makes the folders, writes every file with its bytes, attributes and
// last-write time (the big file sparse, or not at all when the computer
// cannot hold it so), writes the shortcuts through the shell's link object
// and the registry values with their exact bytes. Unseeding removes what
// the plan owns whole and every single item it added elsewhere.
#pragma once

#include "tests/system/ProfilePlan.h"

#include <string>

namespace systest {

struct SeedResult {
    bool ok = false;
    // What failed, when it did.
    std::string error;
    // The big file was planned but left out (no room to hold it sparse).
    bool bigFileLeftOut = false;
};

SeedResult SeedProfile(ProfilePlan &plan);
void UnseedProfile(const ProfilePlan &plan);

// A file of that size of which only the head and the tail hold data; FALSE
// when the file system does not keep the hole (the file is removed then).
bool MakeSparseFile(const PlanFile &file);

} // namespace systest
