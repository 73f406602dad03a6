// The state of folders and registry keys as text, one line per item in
// name order, so that two states compare byte for byte: a folder as
// "dir\", a file as "dir\name <attributes> <bytes in hex>", a key as
// "key\", a value as "key|name <type> <data in hex>".
#pragma once

#include <windows.h>

#include <string>

namespace tov {

// Everything below the folder, paths relative to it; "(missing)" when the
// folder is not there.
std::string DumpFolder(const std::string &folder);
// Everything below the key, paths relative to it; "(missing)" when absent.
std::string DumpKey(HKEY root, const std::string &path);
// One value of a key, "(none)" when absent; strings without their zero.
std::string ReadValueText(HKEY root, const std::string &path, const std::string &name);
// Lines that differ between two dumps, "-" for the first, "+" for the second.
std::string DiffDumps(const std::string &before, const std::string &after);

} // namespace tov
