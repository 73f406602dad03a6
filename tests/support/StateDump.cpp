/*
 * Turns a folder tree or a registry subtree into sorted text, and compares two such texts as sets
 * of lines. The two dump entry points check that their root opens, then pass one output stream and
 * a growing relative path down a recursion. Because the root's own path stays out of the text,
 * dumps of different roots can be compared. Sorting at each level removes the order in which the
 * system happens to list items.
 */
#include "tests/support/StateDump.h"

#include "tests/support/TestSupport.h"

#include <algorithm>
#include <set>
#include <sstream>
#include <vector>

namespace tov {

namespace {

// Takes the high half of each byte first, so byte 0x0A becomes "0a". The loop variable must be
// unsigned: a negative char shifted right would index before the digit table.
std::string Hex(const std::string &bytes)
{
    static const char digits[] = "0123456789abcdef";
    std::string out;
    out.reserve(bytes.size() * 2);
    for (unsigned char c : bytes) {
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

// Ignores case, as file and registry names do. Equal names give false, which std::sort requires of
// its comparison.
bool NoCaseLess(const std::string &a, const std::string &b)
{
    return lstrcmpiA(a.c_str(), b.c_str()) < 0;
}

void DumpFolderInto(const std::string &folder, const std::string &rel, std::ostringstream &out)
{
    std::vector<std::string> names = ListFolder(folder);
    std::sort(names.begin(), names.end(), NoCaseLess);
    for (const std::string &name : names) {
        const std::string path = folder + "\\" + name, relPath = rel.empty() ? name : rel + "\\" + name;
        const DWORD attributes = GetFileAttributesA(path.c_str());
        if (attributes & FILE_ATTRIBUTE_DIRECTORY) {
            // The folder's own line goes out before its contents, so an empty folder still shows
            // in the dump.
            out << relPath << "\\\n";
            DumpFolderInto(path, relPath, out);
            continue;
        }
        std::string bytes;
        ReadFileBytes(path, &bytes);
        // The archive bit tells nothing about what a migration moved.
        out << relPath << " " << std::hex << (attributes & ~FILE_ATTRIBUTE_ARCHIVE) << std::dec << " " << Hex(bytes)
            << "\n";
    }
}

void DumpKeyInto(HKEY key, const std::string &rel, std::ostringstream &out)
{
    std::vector<std::string> values, keys;
    // A registry value name has at most 16383 characters, so the buffer also has room for its
    // terminator.
    char name[16384];
    for (DWORD i = 0;; ++i) {
        // The call overwrites n with the length of the name it found, so the full capacity must be
        // set again on each round.
        DWORD n = sizeof name;
        if (RegEnumValueA(key, i, name, &n, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
            break;
        values.push_back(std::string(name, n));
    }
    for (DWORD i = 0;; ++i) {
        DWORD n = sizeof name;
        if (RegEnumKeyExA(key, i, name, &n, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
            break;
        keys.push_back(std::string(name, n));
    }
    std::sort(values.begin(), values.end(), NoCaseLess);
    std::sort(keys.begin(), keys.end(), NoCaseLess);
    // An item directly under the dumped key has an empty rel, so its line starts with "|"; a key's
    // default value has an empty name.
    for (const std::string &value : values) {
        DWORD type = 0, size = 0;
        // Asks only for the type and size; the second query fills a buffer of that size.
        RegQueryValueExA(key, value.c_str(), nullptr, &type, nullptr, &size);
        std::string data(size, '\0');
        RegQueryValueExA(key, value.c_str(), nullptr, &type, reinterpret_cast<BYTE *>(&data[0]), &size);
        data.resize(size);
        out << rel << "|" << value << " " << type << " " << Hex(data) << "\n";
    }
    for (const std::string &sub : keys) {
        const std::string relKey = rel.empty() ? sub : rel + "\\" + sub;
        // Written before the key is opened, so a subkey that refuses to open still leaves its
        // line.
        out << relKey << "\\\n";
        HKEY child;
        if (RegOpenKeyExA(key, sub.c_str(), 0, KEY_READ, &child) == ERROR_SUCCESS) {
            DumpKeyInto(child, relKey, out);
            RegCloseKey(child);
        }
    }
}

} // namespace

std::string DumpFolder(const std::string &folder)
{
    const DWORD attributes = GetFileAttributesA(folder.c_str());
    // INVALID_FILE_ATTRIBUTES has every bit set, the directory bit included, so it must be tested
    // on its own.
    if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY))
        return "(missing)\n";
    std::ostringstream out;
    DumpFolderInto(folder, "", out);
    return out.str();
}

std::string DumpKey(HKEY root, const std::string &path)
{
    HKEY key;
    if (RegOpenKeyExA(root, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
        return "(missing)\n";
    std::ostringstream out;
    DumpKeyInto(key, "", out);
    RegCloseKey(key);
    return out.str();
}

std::string ReadValueText(HKEY root, const std::string &path, const std::string &name)
{
    HKEY key;
    if (RegOpenKeyExA(root, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
        return "(none)";
    DWORD type = 0, size = 0;
    std::string result = "(none)";
    if (RegQueryValueExA(key, name.c_str(), nullptr, &type, nullptr, &size) == ERROR_SUCCESS) {
        std::string data(size, '\0');
        RegQueryValueExA(key, name.c_str(), nullptr, &type, reinterpret_cast<BYTE *>(&data[0]), &size);
        data.resize(size);
        // Drops one closing zero from string types: the four bytes "abc\0" give "abc", while a
        // string stored without a zero stays whole. Other types come back as raw bytes.
        if ((type == REG_SZ || type == REG_EXPAND_SZ) && !data.empty() && data.back() == '\0')
            data.pop_back();
        result = data;
    }
    RegCloseKey(key);
    return result;
}

std::string DiffDumps(const std::string &before, const std::string &after)
{
    auto lines = [](const std::string &text) {
        std::multiset<std::string> set;
        std::istringstream in(text);
        for (std::string line; std::getline(in, line);)
            set.insert(line);
        return set;
    };
    const std::multiset<std::string> a = lines(before), b = lines(after);
    std::ostringstream out;
    for (const std::string &line : a)
        if (!b.count(line))
            out << "- " << line << "\n";
    for (const std::string &line : b)
        if (!a.count(line))
            out << "+ " << line << "\n";
    return out.str();
}

} // namespace tov
