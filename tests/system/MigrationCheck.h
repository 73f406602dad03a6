// The check of a migration, item by item: what the rules selected on the
// old computer (every item a journal of the fill copies, with its path on
// each computer and its special-copy kind), the state each had there, and
// on the new computer, after the unload, whether each arrived as it should:
// a plain copy exactly as it was; a shortcut whose target was rewritten
// (Resolve Shortcut) pointing at the new place; an INI file merged key by
// key (Merge INI: each key of the old file there with its value); text with
// paths of the old computer (Resolve Location) holding the new paths; an
// Orbelin record's flags disabled and marked (Orbelin Flags); the screen
// saver's value not written at all.
//
// The old computer makes the selection (SelectionOfTask, then CaptureOld)
// and saves it; the new computer loads it and checks it (CheckSelection).
#pragma once

#include "tests/system/StateCapture.h"

#include <string>
#include <vector>

class CTask;

namespace systest {

struct SelectedItem {
    char kind = 0; // kindFolder, kindFile, kindKey, kindValue or kindIniKey
    std::string oldPath;
    std::string newPath;
    // The special-copy kind (0: a plain copy).
    int special = 0;
    // As the old computer had it (CaptureOld); present = false when it had not.
    bool present = false;
    ItemState old;
};

struct PathMapping {
    std::string oldPrefix;
    std::string newPrefix;
};

// The special-copy kinds the check tells apart.
enum : int {
    specialMergeIni = 1,
    specialScreenSaver = 4,
    specialOrbelinFlags = 5,
    specialResolveLocation = 6,
    specialResolveShortcut = 7,
};

class Selection {
public:
    std::vector<SelectedItem> items;
    std::vector<PathMapping> mappings;

    // Each item's state on this (the old) computer; a merged INI file adds
    // one item per key of its sections.
    void CaptureOld();
    // The new path of an old one by the longest mapping that holds it (the
    // path unchanged without one); ignoring case.
    std::string MapPath(const std::string &oldPath) const;
    // Every old path inside a text replaced by its new path.
    std::string MapText(const std::string &text) const;

    bool Save(const std::string &file) const;
    static bool Load(const std::string &file, Selection &selection);
};

// On the new computer: one line per item that did not arrive as it should;
// empty when every item did. With the new computer's state before the
// unload, a merged INI file's keys that it had keep their values there.
std::vector<std::string> CheckSelection(const Selection &selection, const StateCapture *before = nullptr,
                                        const CompareOptions &options = CompareOptions());

// Every item the task's journals copy (they are built first), and each
// disk journal's branch pair as a mapping.
Selection SelectionOfTask(CTask &task);

} // namespace systest
