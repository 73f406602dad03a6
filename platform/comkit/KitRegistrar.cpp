/*
 * Turns a script's lines into Entry records and plays them against the registry. RunScript fetches
 * the resource bytes; RunScriptText has Parse check every line, with Substitute and SplitPath, and
 * only then calls Apply on each entry in order or Remove in reverse. Registering stops at the
 * first failure without rolling back, which is left to the caller; unregistering carries on and
 * reports the last failure. The type library is registered apart from the scripts, which only use
 * its identifier through %LIBID%.
 */
#include "platform/comkit/KitRegistrar.h"

#include <oleauto.h>

#include <string.h>

#include "common/DualString.h"

namespace {

struct RootName {
    const char *name;
    HKEY key;
};

const RootName kRoots[] = {
    {"HKCR", HKEY_CLASSES_ROOT},        {"HKEY_CLASSES_ROOT", HKEY_CLASSES_ROOT},
    {"HKLM", HKEY_LOCAL_MACHINE},       {"HKEY_LOCAL_MACHINE", HKEY_LOCAL_MACHINE},
    {"HKCU", HKEY_CURRENT_USER},        {"HKEY_CURRENT_USER", HKEY_CURRENT_USER},
};

// Carriage returns are trimmed too, so scripts with CRLF line ends parse like those with LF.
std::string Trim(const std::string &s)
{
    size_t b = s.find_first_not_of(" \t\r");
    if (b == std::string::npos)
        return std::string();
    size_t e = s.find_last_not_of(" \t\r");
    return s.substr(b, e - b + 1);
}

// The next whitespace-separated word of a line, from *pos on.
std::string NextWord(const std::string &line, size_t *pos)
{
    size_t b = line.find_first_not_of(" \t", *pos);
    if (b == std::string::npos) {
        *pos = line.size();
        return std::string();
    }
    size_t e = line.find_first_of(" \t", b);
    if (e == std::string::npos)
        e = line.size();
    *pos = e;
    return line.substr(b, e - b);
}

std::string GuidText(REFGUID guid)
{
    WCHAR wide[40];
    StringFromGUID2(guid, wide, 40);
    char text[40];
    WideCharToMultiByte(CP_ACP, 0, wide, -1, text, sizeof text, nullptr, nullptr);
    return text;
}

// Removes a key with everything below it; a missing key is no failure.
LONG DeleteTree(HKEY parent, const char *name)
{
    HKEY key;
    LONG result = RegOpenKeyExA(parent, name, 0, KEY_ALL_ACCESS, &key);
    if (result == ERROR_FILE_NOT_FOUND)
        return ERROR_SUCCESS;
    if (result != ERROR_SUCCESS)
        return result;
    char child[MAX_PATH];
    DWORD size = sizeof child;
    // Index 0 every time, because each deleted child moves the next one to the front. The children
    // must go first: RegDeleteKey refuses a key that still has subkeys.
    while (RegEnumKeyExA(key, 0, child, &size, nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS) {
        if ((result = DeleteTree(key, child)) != ERROR_SUCCESS)
            break;
        // RegEnumKeyEx replaced size with the length of the name it returned, so the full capacity
        // is restored for the next call.
        size = sizeof child;
    }
    RegCloseKey(key);
    if (result != ERROR_SUCCESS)
        return result;
    result = RegDeleteKeyA(parent, name);
    return result == ERROR_FILE_NOT_FOUND ? ERROR_SUCCESS : result;
}

} // namespace

CKitRegistrar::CKitRegistrar(HINSTANCE instance, const std::string &modulePath)
    : m_instance(instance), m_modulePath(modulePath)
{
}

HRESULT CKitRegistrar::RunScript(WORD scriptId, REFCLSID clsid, BOOL registering)
{
    HRSRC found = FindResourceA(m_instance, MAKEINTRESOURCEA(scriptId), "REGISTRY");
    HGLOBAL loaded = found ? LoadResource(m_instance, found) : nullptr;
    const char *bytes = loaded ? static_cast<const char *>(LockResource(loaded)) : nullptr;
    if (!bytes)
        return HRESULT_FROM_WIN32(ERROR_RESOURCE_DATA_NOT_FOUND);
    // The size bounds the text, since a resource need not end in a null character.
    return RunScriptText(std::string(bytes, SizeofResource(m_instance, found)), clsid, registering);
}

HRESULT CKitRegistrar::RunScriptText(const std::string &script, REFCLSID clsid, BOOL registering)
{
    std::vector<Entry> entries;
    HRESULT hr = Parse(script, clsid, &entries);
    if (FAILED(hr))
        return hr;
    if (registering) {
        for (const Entry &entry : entries)
            if (FAILED(hr = Apply(entry)))
                return hr;
        return S_OK;
    }
    HRESULT result = S_OK;
    for (auto it = entries.rbegin(); it != entries.rend(); ++it)
        if (FAILED(hr = Remove(*it)))
            result = hr;
    return result;
}

HRESULT CKitRegistrar::Parse(const std::string &script, REFCLSID clsid, std::vector<Entry> *entries)
{
    size_t start = 0;
    while (start < script.size()) {
        size_t end = script.find('\n', start);
        if (end == std::string::npos)
            end = script.size();
        std::string line = Trim(script.substr(start, end - start));
        start = end + 1;
        // A line that starts with a null character is skipped as well, so zero padding after the
        // last newline is no error.
        if (line.empty() || line[0] == '#' || line[0] == '\0')
            continue;
        size_t pos = 0;
        std::string kind = NextWord(line, &pos);
        Entry entry = {};
        if (kind == "key")
            entry.kind = kKey;
        else if (kind == "whole")
            entry.kind = kWhole;
        else if (kind == "keep")
            entry.kind = kKeep;
        else if (kind == "value")
            entry.kind = kValue;
        else
            return E_UNEXPECTED;
        std::string path, name;
        // Words are cut before substitution, so a module path with spaces put in by %MODULE% stays
        // in one piece, while a space written in the script itself ends the path.
        if (!Substitute(NextWord(line, &pos), clsid, &path) || !SplitPath(path, &entry.root, &entry.path))
            return E_UNEXPECTED;
        if (entry.kind == kValue && !Substitute(NextWord(line, &pos), clsid, &entry.name))
            return E_UNEXPECTED;
        std::string rest = Trim(line.substr(pos));
        if (!rest.empty()) {
            // What follows the words must be '=' and a text: "key HKCR\Foo = Bar" gives the text
            // "Bar", and "key HKCR\Foo Bar" is refused. Without the spaces, "HKCR\Foo=Bar" is all
            // path. Nothing after the '=' still counts as a text, an empty one.
            if (rest[0] != '=' || entry.kind == kKeep || !Substitute(Trim(rest.substr(1)), clsid, &entry.text))
                return E_UNEXPECTED;
            entry.hasText = true;
        }
        if (entry.kind == kValue && (entry.name.empty() || !entry.hasText))
            return E_UNEXPECTED;
        entries->push_back(entry);
    }
    return S_OK;
}

bool CKitRegistrar::Substitute(const std::string &in, REFCLSID clsid, std::string *out)
{
    out->clear();
    for (size_t i = 0; i < in.size(); ++i) {
        if (in[i] != '%') {
            *out += in[i];
            continue;
        }
        size_t close = in.find('%', i + 1);
        if (close == std::string::npos)
            return false;
        std::string name = in.substr(i + 1, close - i - 1);
        // The name is what stands between two percent signs, so "%%" has an empty name and yields
        // one '%'.
        if (name.empty()) {
            *out += '%';
        } else if (name == "MODULE") {
            *out += m_modulePath;
        } else if (name == "CLSID") {
            *out += GuidText(clsid);
        } else if (name == "LIBID") {
            TLIBATTR attr;
            if (FAILED(LoadTypeLibAttr(&attr)))
                return false;
            *out += GuidText(attr.guid);
        } else {
            return false;
        }
        // Goes on after the closing sign, so inserted text is not expanded again, even when the
        // module path itself holds a '%'.
        i = close;
    }
    return true;
}

bool CKitRegistrar::SplitPath(const std::string &full, HKEY *root, std::string *path)
{
    for (const RootName &r : kRoots) {
        size_t n = strlen(r.name);
        // At least one character must follow the backslash, so a bare "HKCR\" is refused. The root
        // is matched without regard to case: for "hkcr\Foo" n is 4 and the path becomes "Foo".
        if (full.size() > n + 1 && full[n] == '\\' && _strnicmp(full.c_str(), r.name, n) == 0) {
            *root = r.key;
            *path = full.substr(n + 1);
            return true;
        }
    }
    return false;
}

HRESULT CKitRegistrar::Apply(const Entry &entry)
{
    if (entry.kind == kWhole) {
        LONG removed = DeleteTree(entry.root, entry.path.c_str());
        if (removed != ERROR_SUCCESS)
            return HRESULT_FROM_WIN32(removed);
    }
    HKEY key;
    // Opens the key when it exists and otherwise creates it with any missing parents, so entries
    // do not depend on an earlier line having made the key.
    LONG result = RegCreateKeyExA(entry.root, entry.path.c_str(), 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key, nullptr);
    if (result != ERROR_SUCCESS)
        return HRESULT_FROM_WIN32(result);
    // A null name addresses the key's default value. The size includes the terminating null, as
    // REG_SZ data requires.
    if (entry.hasText)
        result = RegSetValueExA(key, entry.kind == kValue ? entry.name.c_str() : nullptr, 0, REG_SZ,
                                reinterpret_cast<const BYTE *>(entry.text.c_str()),
                                static_cast<DWORD>(entry.text.size() + 1));
    RegCloseKey(key);
    return HRESULT_FROM_WIN32(result);
}

HRESULT CKitRegistrar::Remove(const Entry &entry)
{
    // A value entry is not deleted by itself: it goes when a key or whole entry removes the key
    // that holds it, and stays when that key is only a keep entry.
    if (entry.kind != kKey && entry.kind != kWhole)
        return S_OK;
    return HRESULT_FROM_WIN32(DeleteTree(entry.root, entry.path.c_str()));
}

bool CKitRegistrar::HasTypeLib() const
{
    return FindResourceA(m_instance, MAKEINTRESOURCEA(1), "TYPELIB") != nullptr;
}

HRESULT CKitRegistrar::LoadTypeLibAttr(TLIBATTR *attr)
{
    if (!HasTypeLib())
        return TYPE_E_CANTLOADLIBRARY;
    ITypeLib *typeLib = nullptr;
    // REGKIND_NONE loads the library without registering it as a side effect.
    HRESULT hr = LoadTypeLibEx(CDualString(m_modulePath.c_str()).GetWide(), REGKIND_NONE, &typeLib);
    if (FAILED(hr))
        return hr;
    TLIBATTR *got = nullptr;
    hr = typeLib->GetLibAttr(&got);
    if (SUCCEEDED(hr)) {
        *attr = *got;
        // The structure belongs to the library, so it is copied first and given back before the
        // library is released.
        typeLib->ReleaseTLibAttr(got);
    }
    typeLib->Release();
    return hr;
}

HRESULT CKitRegistrar::RegisterTypeLib()
{
    if (!HasTypeLib())
        return S_OK;
    CDualString path(m_modulePath.c_str());
    ITypeLib *typeLib = nullptr;
    HRESULT hr = LoadTypeLibEx(path.GetWide(), REGKIND_NONE, &typeLib);
    if (FAILED(hr))
        return hr;
    // The leading :: picks the system function; without it the name would find this member.
    hr = ::RegisterTypeLib(typeLib, const_cast<OLECHAR *>(path.GetWide()), nullptr);
    typeLib->Release();
    return hr;
}

HRESULT CKitRegistrar::UnregisterTypeLib()
{
    if (!HasTypeLib())
        return S_OK;
    TLIBATTR attr;
    HRESULT hr = LoadTypeLibAttr(&attr);
    if (FAILED(hr))
        return hr;
    hr = ::UnRegisterTypeLib(attr.guid, attr.wMajorVerNum, attr.wMinorVerNum, attr.lcid, attr.syskind);
    // Not registered (any more) is what unregistration wants.
    return hr == TYPE_E_REGISTRYACCESS || hr == TYPE_E_CANTLOADLIBRARY ? S_OK : hr;
}
