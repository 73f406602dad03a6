// The state of a test computer, item by item, for the system test and the
// scenario tool: folders and files (attributes, size, a hash of every byte,
// last-write time, a shortcut's target), registry keys and values (type and
// every data byte) and, for INI files, each key's value. A capture is taken
// of the roots a scope names, saved to a text file (so that another computer
// can read it over T:) and compared with another capture: what is missing,
// extra or different, one line per item.
//
// Paths are Windows paths as this computer names them ("C:\Program
// Files\...", "HKEY_CURRENT_USER\Software\..."); a registry value is its
// key's path, "|" and its name ("HKEY_CURRENT_USER\Software\A|" is the
// default value); an INI key is the file's path, "|[section]" and the key
// ("C:\windows\app.ini|[Options]Size"). Items are told apart ignoring case.
#pragma once

#include <windows.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace systest {

enum ItemKind : char {
    kindFolder = 'D',
    kindFile = 'F',
    kindKey = 'K',
    kindValue = 'V',
    kindIniKey = 'I',
};

struct ItemState {
    char kind = 0;
    std::string path;
    // Files and folders: read-only, hidden and system (the attributes a
    // copy keeps; archive and the rest change by themselves).
    DWORD attributes = 0;
    ULONGLONG size = 0;
    uint64_t hash = 0;
    FILETIME written = {0, 0};
    // A shortcut's target path (files ending in ".lnk").
    std::string target;
    // Values: the type and the data; INI keys: the value text.
    DWORD type = 0;
    std::string data;
};

// The attributes a capture keeps.
const DWORD kKeptAttributes = FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM;

struct DiskRoot {
    std::string path;          // a folder
    bool recursive = true;     // its subfolders too
    std::string pattern = "*"; // the files (and, recursive, folders) taken
};

struct CaptureScope {
    std::vector<DiskRoot> disk;
    // Registry keys, each with everything below it.
    std::vector<std::string> registry;
    // Items at or below these paths are left out (ignoring case).
    std::vector<std::string> excluded;
    // INI files (".ini") give their keys as items of their own.
    bool iniKeys = true;
};

struct CompareOptions {
    // Files' last-write times (folders' change whenever a child does).
    bool times = false;
};

class StateCapture {
public:
    // Every item of the scope's roots; roots that do not exist give nothing.
    static StateCapture Take(const CaptureScope &scope);
    // One item as it is now; false when it is not there.
    static bool CaptureOne(char kind, const std::string &path, ItemState &state);

    void Add(const ItemState &state);
    const ItemState *Find(char kind, const std::string &path) const;
    size_t Count() const { return m_items.size(); }
    size_t Count(char kind) const;
    std::vector<const ItemState *> Items() const;

    bool Save(const std::string &file) const;
    static bool Load(const std::string &file, StateCapture &capture);

    // One line per difference, in path order: "missing", "extra", or what
    // changed. Empty when the two are the same.
    static std::vector<std::string> Compare(const StateCapture &before, const StateCapture &after,
                                            const CompareOptions &options = CompareOptions());

    // The key of an item: its kind and its path upper-cased.
    static std::string Key(char kind, const std::string &path);

private:
    std::map<std::string, ItemState> m_items;
};

// How two states of one item differ: empty when they are the same.
std::string DescribeDifference(const ItemState &before, const ItemState &after, const CompareOptions &options);

// The 64-bit hash of a file's bytes (false when it cannot be read).
bool HashFile(const std::string &path, ULONGLONG &size, uint64_t &hash);
uint64_t HashBytes(const void *data, size_t size);

// A shortcut's target path, or empty.
std::string ShortcutTarget(const std::string &lnkPath);

// Registry paths: the root of "HKEY_...\rest" and the rest.
bool SplitRegistryPath(const std::string &path, HKEY &root, std::string &subkey);

// One item as one line of tab-separated fields, and back.
std::string FormatState(const ItemState &state);
bool ParseState(const std::string &line, ItemState &state);
// The tab-separated fields of a line.
std::vector<std::string> SplitFields(const std::string &line);

// Lines of text into a file and back (the capture's and the selection's format).
bool WriteLines(const std::string &file, const std::vector<std::string> &lines);
bool ReadLines(const std::string &file, std::vector<std::string> &lines);
// Bytes as text without tabs or line ends ("%" and two hex digits for
// those, "%" itself and bytes below 0x20), and back.
std::string Escape(const std::string &bytes);
std::string Unescape(const std::string &text);

} // namespace systest
