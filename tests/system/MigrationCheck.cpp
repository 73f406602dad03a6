/*
 * Records the state of selected items on one computer, carries it in a text file and compares it
 * with what another computer holds. CaptureOld fills in the old states, and Save and Load move the
 * selection between the machines. CheckSelection then captures each item at its new path, derives
 * the state it should have from the old one and the mappings, and returns the differences as text.
 * CaptureOld has to run before Save, or the saved states hold nothing.
 */
#include "tests/system/MigrationCheck.h"

#include "orbelin/OrbelinRecords.h"

#include <cstring>

namespace systest {

namespace {

// 1048576 bytes, sixteen full reads of the buffer in ReadWhole. Old and new content both go
// through ReadWhole, so both sides have the same limit.
const size_t kMaxConvertedFile = 1 << 20;

// Compares by explicit lengths, so the text may go on after the prefix. The caller keeps at no
// larger than text.size(): the subtraction is unsigned and would wrap to a huge number.
bool StartsWithNoCase(const std::string &text, size_t at, const std::string &prefix)
{
    return text.size() - at >= prefix.size() &&
           CompareStringA(LOCALE_SYSTEM_DEFAULT, NORM_IGNORECASE, text.c_str() + at, static_cast<int>(prefix.size()),
                          prefix.c_str(), static_cast<int>(prefix.size())) == CSTR_EQUAL;
}

// A mapping holds the path at that place: the prefix, then the end of the
// text or of the path.
bool Holds(const std::string &text, size_t at, const PathMapping &m)
{
    if (!StartsWithNoCase(text, at, m.oldPrefix))
        return false;
    const size_t end = at + m.oldPrefix.size();
    // The prefix has to end where a name ends. The prefix C:\Work is held in C:\Work\a.txt and
    // before a closing quote, but not in C:\Workshop or C:\Work 2, where the name goes on. A
    // prefix that ends in a backslash needs no such test.
    return end == text.size() || m.oldPrefix.back() == '\\' || text[end] == '\\' ||
           !(IsCharAlphaNumericA(text[end]) || text[end] == ' ' || text[end] == '.' || text[end] == '_');
}

// A file that cannot be opened gives an empty string, just as an empty file does. The size is
// tested before each read, so a file over the limit yields only its beginning.
std::string ReadWhole(const std::string &path)
{
    std::string bytes;
    HANDLE h = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return bytes;
    char buf[65536];
    DWORD got = 0;
    while (bytes.size() < kMaxConvertedFile && ReadFile(h, buf, sizeof buf, &got, nullptr) && got)
        bytes.append(buf, got);
    CloseHandle(h);
    return bytes;
}

std::string Label(const SelectedItem &item)
{
    switch (item.kind) {
    case kindFolder:
        return "folder " + item.newPath;
    case kindFile:
        return "file " + item.newPath;
    case kindKey:
        return "key " + item.newPath;
    case kindValue:
        return "value " + item.newPath;
    default:
        return "INI key " + item.newPath;
    }
}

// What the item should be on the new computer, from its old state.
ItemState Expected(const Selection &selection, const SelectedItem &item)
{
    // Works on a copy, so the captured state stays as it was. Kinds not named below, a merged INI
    // file among them, are expected unchanged.
    ItemState e = item.old;
    switch (item.special) {
    case specialResolveShortcut:
        e.target = selection.MapPath(e.target);
        break;
    case specialResolveLocation:
        e.data = selection.MapText(e.data);
        break;
    case specialOrbelinFlags:
        // Only the first byte is converted; the rest of the record has to arrive untouched.
        if (!e.data.empty()) {
            bool disabled = false;
            e.data[0] = static_cast<char>(OrbelinMigratedFlagsByte(static_cast<BYTE>(e.data[0]), &disabled));
        }
        break;
    default:
        break;
    }
    return e;
}

// Returns an empty string when the item matches. Fields that may rightly differ are first copied
// from the expected state into the captured one, so DescribeDifference finds them equal and judges
// only the rest.
std::string Difference(const Selection &selection, const SelectedItem &item, const ItemState &now,
                       const CompareOptions &options)
{
    const ItemState e = Expected(selection, item);
    ItemState got = now;
    if (item.kind == kindFile) {
        // A converted file is known by its bytes, a rewritten shortcut or a
        // merged INI file by what they hold: their bytes change.
        if (item.special == specialResolveLocation) {
            const std::string bytes = ReadWhole(item.newPath);
            return bytes == e.data ? std::string() : "content not converted for the new computer";
        }
        if (item.special == specialResolveShortcut || item.special == specialMergeIni) {
            got.size = e.size;
            got.hash = e.hash;
        }
        if (item.special == specialMergeIni)
            got.target = e.target;
    }
    if (item.kind == kindFolder || item.kind == kindKey)
        got.data = e.data;
    return DescribeDifference(e, got, options);
}

void AppendEscaped(std::string &line, const std::string &text)
{
    line += "\t" + Escape(text);
}

} // namespace

std::string Selection::MapPath(const std::string &oldPath) const
{
    const PathMapping *best = nullptr;
    for (const PathMapping &m : mappings)
        if (Holds(oldPath, 0, m) && (!best || m.oldPrefix.size() > best->oldPrefix.size()))
            best = &m;
    if (!best)
        return oldPath;
    std::string rest = oldPath.substr(best->oldPrefix.size());
    std::string mapped = best->newPrefix;
    // A new prefix that is a drive root brings its own backslash: with C:\Data to D:\, the path
    // C:\Data\x becomes D:\x and not D:\\x.
    if (!rest.empty() && !mapped.empty() && mapped.back() == '\\' && rest[0] == '\\')
        rest.erase(0, 1);
    return mapped + rest;
}

// Scans from left to right and tries the mappings at each position. After a match it goes on
// behind the old prefix, so a path just inserted is not mapped a second time.
std::string Selection::MapText(const std::string &text) const
{
    std::string out;
    for (size_t at = 0; at < text.size();) {
        const PathMapping *best = nullptr;
        // An empty prefix is passed over: a match of no length would not move the position, and
        // the loop would not end.
        for (const PathMapping &m : mappings)
            if (!m.oldPrefix.empty() && Holds(text, at, m) && (!best || m.oldPrefix.size() > best->oldPrefix.size()))
                best = &m;
        if (!best) {
            out += text[at++];
            continue;
        }
        out += best->newPrefix;
        at += best->oldPrefix.size();
        if (!best->newPrefix.empty() && best->newPrefix.back() == '\\' && at < text.size() && text[at] == '\\')
            ++at;
    }
    return out;
}

namespace {

// Windows keeps the sections of win.ini and system.ini in the registry
// (their mapping): the keys a program reads there are the registry's, not
// the file's, so a merge into them is not told by their keys.
bool IsMappedIniFile(const std::string &path)
{
    const size_t slash = path.rfind('\\');
    const std::string name = path.substr(slash == std::string::npos ? 0 : slash + 1);
    return lstrcmpiA(name.c_str(), "win.ini") == 0 || lstrcmpiA(name.c_str(), "system.ini") == 0;
}

} // namespace

// Run this once per selection, since each run appends the INI keys it finds.
void Selection::CaptureOld()
{
    // New items wait here until the loop is over; adding them to items inside it could move the
    // vector's storage under the loop.
    std::vector<SelectedItem> keys;
    for (SelectedItem &item : items) {
        item.present = StateCapture::CaptureOne(item.kind, item.oldPath, item.old);
        if (!item.present)
            continue;
        // The whole content is kept because Expected later maps the paths inside it, which a size
        // and a hash would not allow.
        if (item.kind == kindFile && item.special == specialResolveLocation)
            item.old.data = ReadWhole(item.oldPath);
        if (item.kind != kindFile || item.special != specialMergeIni || IsMappedIniFile(item.oldPath))
            continue;
        CaptureScope scope;
        StateCapture ini;
        const size_t slash = item.oldPath.rfind('\\');
        scope.disk.push_back({item.oldPath.substr(0, slash), false, item.oldPath.substr(slash + 1)});
        ini = StateCapture::Take(scope);
        for (const ItemState *state : ini.Items()) {
            if (state->kind != kindIniKey)
                continue;
            SelectedItem key;
            key.kind = kindIniKey;
            key.oldPath = state->path;
            // What follows the file's own path in the captured path is carried over as it is, so
            // the key is looked up in the file at its new place.
            key.newPath = item.newPath + state->path.substr(item.oldPath.size());
            key.special = specialMergeIni;
            key.present = true;
            key.old = *state;
            keys.push_back(key);
        }
    }
    items.insert(items.end(), keys.begin(), keys.end());
}

bool Selection::Save(const std::string &file) const
{
    std::vector<std::string> lines{"tovanel-selection 1"};
    for (const PathMapping &m : mappings) {
        std::string line = "map";
        AppendEscaped(line, m.oldPrefix);
        AppendEscaped(line, m.newPrefix);
        lines.push_back(line);
    }
    // An item takes two lines, its fields and then its state. The state is written for an absent
    // item too, so that Load can rely on the pairs.
    for (const SelectedItem &item : items) {
        std::string line = std::string("item\t") + item.kind + "\t" + std::to_string(item.special) + "\t" +
                           (item.present ? "1" : "0");
        AppendEscaped(line, item.oldPath);
        AppendEscaped(line, item.newPath);
        lines.push_back(line);
        lines.push_back(FormatState(item.old));
    }
    return WriteLines(file, lines);
}

bool Selection::Load(const std::string &file, Selection &selection)
{
    std::vector<std::string> lines;
    if (!ReadLines(file, lines) || lines.empty() || lines[0] != "tovanel-selection 1")
        return false;
    // Cleared only once the header is accepted. After a later failure the selection holds what was
    // read so far, so use it only when the result is true.
    selection = Selection();
    for (size_t i = 1; i < lines.size(); ++i) {
        const std::vector<std::string> f = SplitFields(lines[i]);
        if (f[0] == "map" && f.size() == 3) {
            selection.mappings.push_back({Unescape(f[1]), Unescape(f[2])});
            continue;
        }
        // The last test makes sure that a state line follows, which the ++i below steps to.
        if (f[0] != "item" || f.size() != 6 || f[1].size() != 1 || i + 1 >= lines.size())
            return false;
        SelectedItem item;
        item.kind = f[1][0];
        item.special = atoi(f[2].c_str());
        item.present = f[3] == "1";
        item.oldPath = Unescape(f[4]);
        item.newPath = Unescape(f[5]);
        if (!ParseState(lines[++i], item.old))
            return false;
        selection.items.push_back(item);
    }
    return true;
}

std::vector<std::string> CheckSelection(const Selection &selection, const StateCapture *before,
                                        const CompareOptions &options)
{
    std::vector<std::string> out;
    for (const SelectedItem &item : selection.items) {
        // A merge keeps the keys the new computer had: those keep their values.
        const ItemState *had = item.kind == kindIniKey && before ? before->Find(kindIniKey, item.newPath) : nullptr;
        if (had) {
            ItemState now;
            if (!StateCapture::CaptureOne(item.kind, item.newPath, now))
                out.push_back(Label(item) + ": missing");
            else if (now.data != had->data)
                out.push_back(Label(item) + ": the new computer's value " + had->data + " -> " + now.data);
            continue;
        }
        // With no old state there is nothing to compare, so the absence itself is reported.
        if (!item.present) {
            out.push_back(Label(item) + ": not on the old computer (" + item.oldPath + ")");
            continue;
        }
        // The screen saver's setting travels in the van's settings block, not as the item.
        if (item.special == specialScreenSaver)
            continue;
        ItemState now;
        if (!StateCapture::CaptureOne(item.kind, item.newPath, now)) {
            out.push_back(Label(item) + ": missing");
            continue;
        }
        const std::string what = Difference(selection, item, now, options);
        if (!what.empty())
            out.push_back(Label(item) + ": " + what);
    }
    return out;
}

} // namespace systest
