/*
 * Records the state of chosen folders and registry keys as a map of items, so that two states can
 * be compared, saved and loaded again. Take goes through the roots of a scope, and the recursive
 * walkers turn what they find and do not exclude into ItemStates, which Add files under kind and
 * upper-cased path. Compare relies on both maps having that same order and merges them in one
 * pass. CaptureOne fills an ItemState for a single path without a walk, in the same path syntax
 * the walkers use. Save and Load carry the items as escaped, tab-separated lines.
 */
#include "tests/system/StateCapture.h"

#include <objbase.h>
#include <shlobj.h>
#include <shlwapi.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <set>

namespace systest {

namespace {

// Odd, so multiplying by it modulo 2^64 can be undone and merges no two hash values.
const uint64_t kMul = 0xFF51AFD7ED558CCDull;

// For a given word each step is reversible in h, and for a given h in the word. Two buffers of
// equal length that differ in just one 8-byte word therefore never get the same hash.
uint64_t Mix(uint64_t h, uint64_t word)
{
    h ^= word;
    h *= kMul;
    return h ^ (h >> 29);
}

// The words of a buffer whose length is a multiple of 8, into the hash.
uint64_t MixWords(uint64_t h, const unsigned char *p, size_t words)
{
    for (size_t i = 0; i < words; ++i) {
        uint64_t w;
        // Copied rather than read through a cast pointer, because the caller's buffer need not be
        // aligned to 8 bytes.
        memcpy(&w, p + i * 8, 8);
        h = Mix(h, w);
    }
    return h;
}

// Takes the 0 to 7 bytes left after the whole words; 8 or more would overrun w or its length mark.
// Those bytes leave the top byte of w zero, so the tail's length goes there: "abc" gives
// 0x0300000000636261. The total length is mixed in last.
uint64_t Finish(uint64_t h, const unsigned char *tail, size_t tailSize, ULONGLONG total)
{
    uint64_t w = 0;
    memcpy(&w, tail, tailSize);
    h = Mix(h, w ^ (static_cast<uint64_t>(tailSize) << 56));
    return Mix(h, total);
}

std::string Upper(const std::string &text)
{
    std::string up = text;
    if (!up.empty())
        CharUpperBuffA(&up[0], static_cast<DWORD>(up.size()));
    return up;
}

// An excluded path covers itself and what lies below it, but not names that merely begin alike:
// "C:\Temp" covers "c:\temp\a.txt" and not "C:\Temporary". The bar lets an excluded key cover its
// values, written "key|name". An entry that ends in a backslash covers the contents but not the
// folder itself.
bool IsExcluded(const CaptureScope &scope, const std::string &path)
{
    const std::string up = Upper(path);
    for (const std::string &ex : scope.excluded) {
        const std::string e = Upper(ex);
        if (up.compare(0, e.size(), e) == 0 &&
            (up.size() == e.size() || up[e.size()] == '\\' || up[e.size()] == '|' || e.back() == '\\'))
            return true;
    }
    return false;
}

bool EndsWithNoCase(const std::string &text, const char *suffix)
{
    const size_t n = strlen(suffix);
    // The length test has to come first, as it keeps the pointer from starting before the text.
    return text.size() >= n && lstrcmpiA(text.c_str() + text.size() - n, suffix) == 0;
}

std::string Hex64(uint64_t v)
{
    char buf[24];
    snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(v));
    return buf;
}

uint64_t ParseHex64(const std::string &text)
{
    return strtoull(text.c_str(), nullptr, 16);
}

uint64_t TimeWord(const FILETIME &t)
{
    return (static_cast<uint64_t>(t.dwHighDateTime) << 32) | t.dwLowDateTime;
}

// Shared by the walk and CaptureOne, so that a file looks the same whichever way it was captured.
void FileState(const std::string &path, const WIN32_FILE_ATTRIBUTE_DATA &fad, ItemState &state)
{
    state.kind = kindFile;
    state.path = path;
    state.attributes = fad.dwFileAttributes & kKeptAttributes;
    state.written = fad.ftLastWriteTime;
    ULONGLONG size = 0;
    // A read that fails midway leaves a hash of the part read so far, so it is replaced by zero.
    // The file stays in the capture with its attributes, time and size; the size comes from the
    // directory data and not from the bytes hashed.
    if (!HashFile(path, size, state.hash))
        state.hash = 0;
    state.size = (static_cast<ULONGLONG>(fad.nFileSizeHigh) << 32) | fad.nFileSizeLow;
    if (EndsWithNoCase(path, ".lnk"))
        state.target = ShortcutTarget(path);
}

// The sections of an INI file, then each section's keys, as items.
void AddIniKeys(StateCapture &capture, const std::string &file)
{
    std::vector<char> names(65536);
    DWORD n = GetPrivateProfileSectionNamesA(names.data(), static_cast<DWORD>(names.size()), file.c_str());
    std::vector<char> section(65536);
    // The names come as null-terminated strings one after another, closed by an empty one. The
    // test against n also stops the walk when the call returned nothing.
    for (const char *s = names.data(); s < names.data() + n && *s; s += strlen(s) + 1) {
        DWORD m = GetPrivateProfileSectionA(s, section.data(), static_cast<DWORD>(section.size()), file.c_str());
        for (const char *line = section.data(); line < section.data() + m && *line; line += strlen(line) + 1) {
            // Only the first equals sign separates name and value: "Size=3=4" in section Main
            // becomes the path "file|[Main]Size" with data "3=4". A line without one is all name
            // and has empty data.
            const char *eq = strchr(line, '=');
            ItemState state;
            state.kind = kindIniKey;
            state.path = file + "|[" + s + "]" + (eq ? std::string(line, eq) : std::string(line));
            state.data = eq ? eq + 1 : "";
            capture.Add(state);
        }
    }
}

// Adds what is inside the folder but not the folder itself, which the caller has already added.
// The pattern filters files only; under a recursive root every subfolder that is not excluded is
// captured and entered, whatever its name.
void WalkFolder(StateCapture &capture, const CaptureScope &scope, const DiskRoot &root, const std::string &folder)
{
    WIN32_FIND_DATAA fd;
    HANDLE h = FindFirstFileA((folder + "\\*").c_str(), &fd);
    if (h == INVALID_HANDLE_VALUE)
        return;
    // Subfolders are put aside and walked after FindClose, so a deep tree does not hold one search
    // handle open per level.
    std::vector<std::string> subfolders;
    do {
        const std::string name = fd.cFileName;
        if (name == "." || name == "..")
            continue;
        const std::string path = folder + "\\" + name;
        // Tested before the folder branch, so an excluded folder is never entered and its whole
        // subtree stays out.
        if (IsExcluded(scope, path))
            continue;
        if (fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
            if (!root.recursive)
                continue;
            ItemState state;
            state.kind = kindFolder;
            state.path = path;
            state.attributes = fd.dwFileAttributes & kKeptAttributes;
            capture.Add(state);
            subfolders.push_back(path);
            continue;
        }
        if (!PathMatchSpecA(name.c_str(), root.pattern.c_str()))
            continue;
        WIN32_FILE_ATTRIBUTE_DATA fad;
        // FileState needs this structure, which CaptureOne also passes. A file that has vanished
        // since it was listed is left out here.
        if (!GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &fad))
            continue;
        ItemState state;
        FileState(path, fad, state);
        capture.Add(state);
        // An INI file is captured both as a file and key by key, so one changed setting shows up
        // as changed content and as the key that caused it.
        if (scope.iniKeys && EndsWithNoCase(path, ".ini"))
            AddIniKeys(capture, path);
    } while (FindNextFileA(h, &fd));
    FindClose(h);
    for (const std::string &sub : subfolders)
        WalkFolder(capture, scope, root, sub);
}

// Adds the key itself first, so a key without values or subkeys still appears, as does one whose
// details cannot be queried. The caller opens and closes the handle.
void WalkKey(StateCapture &capture, const CaptureScope &scope, HKEY key, const std::string &path)
{
    ItemState keyState;
    keyState.kind = kindKey;
    keyState.path = path;
    capture.Add(keyState);
    DWORD subkeys = 0, maxSubkey = 0, values = 0, maxName = 0, maxData = 0;
    if (RegQueryInfoKeyA(key, nullptr, nullptr, nullptr, &subkeys, &maxSubkey, nullptr, &values, &maxName, &maxData,
                         nullptr, nullptr) != ERROR_SUCCESS)
        return;
    // The reported name length does not count the terminating null, so the buffers get room beyond
    // the maximum. This also keeps them from being empty when there are no values.
    std::vector<char> name(maxName + 2);
    std::vector<BYTE> data(maxData + 2);
    for (DWORD i = 0; i < values; ++i) {
        // Both sizes are set anew for each value, because the call overwrites them with the
        // lengths it found. Left alone, a short value would make the next longer one fail.
        DWORD nameSize = static_cast<DWORD>(name.size()), dataSize = static_cast<DWORD>(data.size()), type = 0;
        if (RegEnumValueA(key, i, name.data(), &nameSize, nullptr, &type, data.data(), &dataSize) != ERROR_SUCCESS)
            continue;
        ItemState state;
        state.kind = kindValue;
        // The default value has an empty name, so its path ends in the bar.
        state.path = path + "|" + std::string(name.data(), nameSize);
        if (IsExcluded(scope, state.path))
            continue;
        state.type = type;
        // Copied by length, since registry data may contain nulls and string data need not end in
        // one.
        state.data.assign(reinterpret_cast<const char *>(data.data()), dataSize);
        capture.Add(state);
    }
    std::vector<char> sub(maxSubkey + 2);
    std::vector<std::string> children;
    // There is no count to rely on here: the loop ends at the first error, which is normally the
    // one for no more items. All names are collected before any child is entered.
    for (DWORD i = 0;; ++i) {
        DWORD size = static_cast<DWORD>(sub.size());
        if (RegEnumKeyExA(key, i, sub.data(), &size, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
            break;
        children.emplace_back(sub.data(), size);
    }
    for (const std::string &child : children) {
        const std::string childPath = path + "\\" + child;
        if (IsExcluded(scope, childPath))
            continue;
        HKEY h;
        // A subkey that cannot be opened is left out with its whole branch, without even an item
        // for the key.
        if (RegOpenKeyExA(key, child.c_str(), 0, KEY_READ, &h) != ERROR_SUCCESS)
            continue;
        WalkKey(capture, scope, h, childPath);
        RegCloseKey(h);
    }
}

// Only these full names are recognised, in either case; a short form such as HKCU makes
// SplitRegistryPath return false.
const struct {
    const char *name;
    HKEY root;
} kRoots[] = {
    {"HKEY_CLASSES_ROOT", HKEY_CLASSES_ROOT},
    {"HKEY_CURRENT_USER", HKEY_CURRENT_USER},
    {"HKEY_LOCAL_MACHINE", HKEY_LOCAL_MACHINE},
    {"HKEY_USERS", HKEY_USERS},
    {"HKEY_CURRENT_CONFIG", HKEY_CURRENT_CONFIG},
};

} // namespace

// Gives the same hash as HashFile does for a file with the same bytes, because both use the same
// start value, word order and finish. Of 20 bytes, 16 are mixed as two words and 4 go to Finish.
uint64_t HashBytes(const void *data, size_t size)
{
    const unsigned char *p = static_cast<const unsigned char *>(data);
    const size_t words = size / 8;
    uint64_t h = MixWords(0x9E3779B97F4A7C15ull, p, words);
    return Finish(h, p + words * 8, size - words * 8, size);
}

// If the file cannot be opened, size and hash are left untouched. If a read fails later, they
// describe the part read up to then, so they mean something only when the result is true.
bool HashFile(const std::string &path, ULONGLONG &size, uint64_t &hash)
{
    // Sharing write access lets a file be hashed while another process has it open for writing.
    HANDLE f = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                           FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (f == INVALID_HANDLE_VALUE)
        return false;
    const size_t kChunk = 1 << 20;
    std::unique_ptr<unsigned char[]> buf(new unsigned char[kChunk]);
    uint64_t h = 0x9E3779B97F4A7C15ull;
    size = 0;
    size_t have = 0; // bytes in buf not yet mixed
    bool ok = true;
    for (;;) {
        DWORD got = 0;
        if (!ReadFile(f, buf.get() + have, static_cast<DWORD>(kChunk - have), &got, nullptr)) {
            ok = false;
            break;
        }
        if (!got)
            break;
        size += got;
        have += got;
        // Only whole words are mixed, and the rest moves to the front for the next read to append
        // to. Reads of 13 and 11 bytes mix one word and keep 5 bytes, then mix two words and keep
        // none. The hash thus does not depend on how the reads fall, and at most 7 bytes are ever
        // carried over.
        const size_t words = have / 8;
        h = MixWords(h, buf.get(), words);
        memmove(buf.get(), buf.get() + words * 8, have - words * 8);
        have -= words * 8;
    }
    CloseHandle(f);
    hash = Finish(h, buf.get(), have, size);
    return ok;
}

// Reads the path stored in the link without resolving it, so the target need not exist. Any
// failure gives an empty string.
std::string ShortcutTarget(const std::string &lnkPath)
{
    const HRESULT init = CoInitialize(nullptr);
    std::string target;
    IShellLinkA *link = nullptr;
    if (SUCCEEDED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkA,
                                   reinterpret_cast<void **>(&link)))) {
        IPersistFile *file = nullptr;
        if (SUCCEEDED(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void **>(&file)))) {
            WCHAR wide[MAX_PATH];
            MultiByteToWideChar(CP_ACP, 0, lnkPath.c_str(), -1, wide, MAX_PATH);
            char buf[MAX_PATH] = "";
            if (SUCCEEDED(file->Load(wide, STGM_READ)) &&
                SUCCEEDED(link->GetPath(buf, MAX_PATH, nullptr, SLGP_RAWPATH)))
                target = buf;
            file->Release();
        }
        link->Release();
    }
    // Each successful CoInitialize, including one on a thread already initialised, needs its
    // CoUninitialize. A failed one, as on a thread set up with another threading model, must not
    // be matched. The interfaces have to be released before this.
    if (SUCCEEDED(init))
        CoUninitialize();
    return target;
}

// "HKEY_CURRENT_USER\Software\A" gives that root and "Software\A". A root name alone gives an
// empty subkey, which opens the root itself. The outputs are set only when the result is true.
bool SplitRegistryPath(const std::string &path, HKEY &root, std::string &subkey)
{
    const size_t slash = path.find('\\');
    const std::string head = path.substr(0, slash);
    for (const auto &r : kRoots) {
        if (lstrcmpiA(head.c_str(), r.name) == 0) {
            root = r.root;
            subkey = slash == std::string::npos ? std::string() : path.substr(slash + 1);
            return true;
        }
    }
    return false;
}

// The kind is part of the key, so a file and a folder of the same path are two items. Paths that
// differ only in case are one item, while the stored state keeps its own spelling for display.
std::string StateCapture::Key(char kind, const std::string &path)
{
    return std::string(1, kind) + ":" + Upper(path);
}

void StateCapture::Add(const ItemState &state)
{
    // A second item of the same kind and path replaces the first.
    m_items[Key(state.kind, state.path)] = state;
}

// The pointer leads into the capture's own map, so it must not be used after the capture is gone
// or has been loaded anew.
const ItemState *StateCapture::Find(char kind, const std::string &path) const
{
    auto it = m_items.find(Key(kind, path));
    return it == m_items.end() ? nullptr : &it->second;
}

size_t StateCapture::Count(char kind) const
{
    return static_cast<size_t>(std::count_if(m_items.begin(), m_items.end(),
                                             [kind](const auto &item) { return item.second.kind == kind; }));
}

std::vector<const ItemState *> StateCapture::Items() const
{
    std::vector<const ItemState *> items;
    for (const auto &item : m_items)
        items.push_back(&item.second);
    return items;
}

StateCapture StateCapture::Take(const CaptureScope &scope)
{
    StateCapture capture;
    for (const DiskRoot &root : scope.disk) {
        const DWORD attributes = GetFileAttributesA(root.path.c_str());
        // A root that is missing, not a folder or excluded is passed over without an error. If it
        // exists in only one of two captures, Compare reports its items as missing or extra.
        if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY) ||
            IsExcluded(scope, root.path))
            continue;
        ItemState state;
        state.kind = kindFolder;
        state.path = root.path;
        state.attributes = attributes & kKeptAttributes;
        capture.Add(state);
        WalkFolder(capture, scope, root, root.path);
    }
    for (const std::string &path : scope.registry) {
        HKEY root, key;
        std::string subkey;
        // The order matters: SplitRegistryPath has to set root and subkey before RegOpenKeyExA
        // uses them, and the key is opened last so that an excluded path leaves no handle to
        // close.
        if (!SplitRegistryPath(path, root, subkey) || IsExcluded(scope, path) ||
            RegOpenKeyExA(root, subkey.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
            continue;
        WalkKey(capture, scope, key, path);
        RegCloseKey(key);
    }
    return capture;
}

// The result is false when no such item exists or it cannot be read; kind and path are filled in
// even then.
bool StateCapture::CaptureOne(char kind, const std::string &path, ItemState &state)
{
    state = ItemState();
    state.kind = kind;
    state.path = path;
    switch (kind) {
    case kindFolder:
    case kindFile: {
        WIN32_FILE_ATTRIBUTE_DATA fad;
        if (!GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &fad) ||
            !(fad.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != (kind == kindFile))
            return false;
        if (kind == kindFile)
            FileState(path, fad, state);
        else
            state.attributes = fad.dwFileAttributes & kKeptAttributes;
        return true;
    }
    case kindKey:
    case kindValue: {
        // For a key, bar stays npos, so the substr below takes the whole path. For a value the
        // first bar separates key from name, and later bars belong to the name.
        const size_t bar = kind == kindValue ? path.find('|') : std::string::npos;
        if (kind == kindValue && bar == std::string::npos)
            return false;
        HKEY root, key;
        std::string subkey;
        if (!SplitRegistryPath(path.substr(0, bar), root, subkey) ||
            RegOpenKeyExA(root, subkey.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
            return false;
        bool found = true;
        if (kind == kindValue) {
            const std::string name = path.substr(bar + 1);
            DWORD type = 0, size = 0;
            // The first call only asks for the size. An empty value needs no second call; one that
            // grew in between makes that call fail and counts as not found.
            found = RegQueryValueExA(key, name.c_str(), nullptr, &type, nullptr, &size) == ERROR_SUCCESS;
            std::string data(size, '\0');
            if (found && size)
                found = RegQueryValueExA(key, name.c_str(), nullptr, &type, reinterpret_cast<BYTE *>(&data[0]),
                                         &size) == ERROR_SUCCESS;
            state.type = type;
            state.data = data.substr(0, size);
        }
        RegCloseKey(key);
        return found;
    }
    case kindIniKey: {
        // Takes apart the form AddIniKeys builds. In "C:\a.ini|[Main]Size" bar is 8 and close is
        // 14, so the section has 14 - 8 - 2 = 4 characters and the name starts at 15.
        const size_t bar = path.find("|[");
        const size_t close = bar == std::string::npos ? bar : path.find(']', bar);
        if (close == std::string::npos)
            return false;
        const std::string file = path.substr(0, bar), section = path.substr(bar + 2, close - bar - 2),
                          name = path.substr(close + 1);
        std::vector<char> buf(65536);
        // Passed as the default, this text tells a missing key from one with an empty value. The
        // literal is split because the hex escape would otherwise take the "ab" of "absent" as
        // further digits.
        const char kAbsent[] = "\x01" "absent" "\x01";
        GetPrivateProfileStringA(section.c_str(), name.c_str(), kAbsent, buf.data(), static_cast<DWORD>(buf.size()),
                                 file.c_str());
        if (strcmp(buf.data(), kAbsent) == 0)
            return false;
        state.data = buf.data();
        return true;
    }
    default:
        return false;
    }
}

// Empty fields are kept, even after a final tab, so an item without target and data still yields
// the nine fields ParseState insists on.
std::vector<std::string> SplitFields(const std::string &line)
{
    std::vector<std::string> fields;
    size_t start = 0;
    for (;;) {
        const size_t tab = line.find('\t', start);
        fields.push_back(line.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
        if (tab == std::string::npos)
            return fields;
        start = tab + 1;
    }
}

// The order of the fields is the file format and must match the indexes in ParseState. Path,
// target and data are escaped, since a tab or line break in them would otherwise split the record.
std::string FormatState(const ItemState &s)
{
    char head[96];
    snprintf(head, sizeof head, "\t%lx\t%llu\t", static_cast<unsigned long>(s.attributes),
             static_cast<unsigned long long>(s.size));
    return std::string(1, s.kind) + "\t" + Escape(s.path) + head + Hex64(s.hash) + "\t" + Hex64(TimeWord(s.written)) +
           "\t" + std::to_string(s.type) + "\t" + Escape(s.target) + "\t" + Escape(s.data);
}

bool ParseState(const std::string &line, ItemState &s)
{
    const std::vector<std::string> f = SplitFields(line);
    if (f.size() != 9 || f[0].size() != 1)
        return false;
    s = ItemState();
    s.kind = f[0][0];
    s.path = Unescape(f[1]);
    s.attributes = strtoul(f[2].c_str(), nullptr, 16);
    s.size = strtoull(f[3].c_str(), nullptr, 10);
    s.hash = ParseHex64(f[4]);
    const uint64_t t = ParseHex64(f[5]);
    s.written.dwLowDateTime = static_cast<DWORD>(t);
    s.written.dwHighDateTime = static_cast<DWORD>(t >> 32);
    s.type = strtoul(f[6].c_str(), nullptr, 10);
    s.target = Unescape(f[7]);
    s.data = Unescape(f[8]);
    return true;
}

bool StateCapture::Save(const std::string &file) const
{
    std::vector<std::string> lines{"tovanel-capture 1"};
    for (const auto &item : m_items)
        lines.push_back(FormatState(item.second));
    return WriteLines(file, lines);
}

// A wrong first line leaves the capture as it was, but a malformed item makes the call fail with
// the items before it already loaded.
bool StateCapture::Load(const std::string &file, StateCapture &capture)
{
    std::vector<std::string> lines;
    if (!ReadLines(file, lines) || lines.empty() || lines[0] != "tovanel-capture 1")
        return false;
    capture = StateCapture();
    for (size_t i = 1; i < lines.size(); ++i) {
        ItemState s;
        if (!ParseState(lines[i], s))
            return false;
        capture.Add(s);
    }
    return true;
}

// An empty result means that the two states count as equal. The spelling of the path is not
// compared, so a mere change of case in a name goes unreported.
std::string DescribeDifference(const ItemState &before, const ItemState &after, const CompareOptions &options)
{
    std::string what;
    auto add = [&](const std::string &text) { what += (what.empty() ? "" : ", ") + text; };
    char buf[96];
    if (before.attributes != after.attributes) {
        snprintf(buf, sizeof buf, "attributes %lx -> %lx", static_cast<unsigned long>(before.attributes),
                 static_cast<unsigned long>(after.attributes));
        add(buf);
    }
    if (before.kind == kindFile) {
        if (before.size != after.size) {
            snprintf(buf, sizeof buf, "size %llu -> %llu", static_cast<unsigned long long>(before.size),
                     static_cast<unsigned long long>(after.size));
            add(buf);
        } else if (before.hash != after.hash) {
            add("content");
        }
        if (options.times && CompareFileTime(&before.written, &after.written) != 0)
            add("last-write time");
        if (lstrcmpiA(before.target.c_str(), after.target.c_str()) != 0)
            add("target " + before.target + " -> " + after.target);
    }
    if (before.type != after.type) {
        snprintf(buf, sizeof buf, "type %lu -> %lu", static_cast<unsigned long>(before.type),
                 static_cast<unsigned long>(after.type));
        add(buf);
    }
    if (before.data != after.data)
        add(before.kind == kindIniKey ? "value " + before.data + " -> " + after.data : "data");
    return what;
}

std::vector<std::string> StateCapture::Compare(const StateCapture &before, const StateCapture &after,
                                               const CompareOptions &options)
{
    static const std::map<char, const char *> kNames = {
        {kindFolder, "folder"}, {kindFile, "file"}, {kindKey, "key"}, {kindValue, "value"}, {kindIniKey, "INI key"}};
    auto label = [](const ItemState &s) {
        auto it = kNames.find(s.kind);
        return std::string(it == kNames.end() ? "item" : it->second) + " " + s.path;
    };
    std::vector<std::string> out;
    auto a = before.m_items.begin(), b = after.m_items.begin();
    while (a != before.m_items.end() || b != after.m_items.end()) {
        // Both maps are sorted alike, so the smaller key cannot occur in the other one. With A, B,
        // D before and A, C, D after, B is reported missing, C extra, and the two Ds are compared.
        // The end tests come first so that neither iterator is read past its end.
        if (b == after.m_items.end() || (a != before.m_items.end() && a->first < b->first)) {
            out.push_back(label(a->second) + ": missing");
            ++a;
        } else if (a == before.m_items.end() || b->first < a->first) {
            out.push_back(label(b->second) + ": extra");
            ++b;
        } else {
            const std::string what = DescribeDifference(a->second, b->second, options);
            if (!what.empty())
                out.push_back(label(a->second) + ": " + what);
            ++a;
            ++b;
        }
    }
    return out;
}

bool WriteLines(const std::string &file, const std::vector<std::string> &lines)
{
    // Binary mode keeps the line ends as single newlines, which ReadLines splits on.
    FILE *f = fopen(file.c_str(), "wb");
    if (!f)
        return false;
    bool ok = true;
    for (const std::string &line : lines)
        ok = ok && fwrite(line.data(), 1, line.size(), f) == line.size() && fputc('\n', f) != EOF;
    // fclose stands first so that the file is closed even after a failed write. Its own result
    // counts too, because buffered data may fail to reach the disk only then.
    return fclose(f) == 0 && ok;
}

bool ReadLines(const std::string &file, std::vector<std::string> &lines)
{
    FILE *f = fopen(file.c_str(), "rb");
    if (!f)
        return false;
    lines.clear();
    std::string line;
    // The character is kept as an int, so that a byte 0xFF is not taken for the end of the file.
    for (int c; (c = fgetc(f)) != EOF;) {
        if (c == '\n') {
            lines.push_back(line);
            line.clear();
        } else {
            line += static_cast<char>(c);
        }
    }
    // A last line without a newline still counts, while a final newline adds no empty line.
    if (!line.empty())
        lines.push_back(line);
    fclose(f);
    return true;
}

std::string Escape(const std::string &bytes)
{
    std::string out;
    // Unsigned, so that bytes from 0x80 up pass unchanged instead of comparing as negative and
    // being escaped. The percent sign is escaped as well, which makes the text reversible: "50%"
    // and a tab become "50%25%09".
    for (unsigned char c : bytes) {
        if (c < 0x20 || c == '%' || c == 0x7F) {
            char buf[4];
            snprintf(buf, sizeof buf, "%%%02X", c);
            out += buf;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

std::string Unescape(const std::string &text)
{
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        // A percent sign without two hex digits after it stays as it is. Skipping the digits means
        // nothing is decoded twice: "%2541" gives "%41" and not "A".
        if (text[i] == '%' && i + 2 < text.size() && isxdigit(static_cast<unsigned char>(text[i + 1])) &&
            isxdigit(static_cast<unsigned char>(text[i + 2]))) {
            out += static_cast<char>(strtoul(text.substr(i + 1, 2).c_str(), nullptr, 16));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

} // namespace systest
