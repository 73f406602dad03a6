// Runs a server's registration script (a REGISTRY resource) and registers
// its type library (TYPELIB resource 1).
//
// The script is plain text, one entry per line; '#' starts a comment line.
//
//     key   PATH [= TEXT]        the key, with TEXT as its default value;
//                                unregistration removes it and all below it
//     whole PATH [= TEXT]        the same, but an existing key is removed
//                                first: registration replaces it whole
//     keep  PATH                 created when missing, never removed
//     value PATH NAME = TEXT     a named text value of a key of the script
//
// PATH starts with HKCR, HKLM or HKCU (or the full root name) and a
// backslash. In paths, names and texts %MODULE% is the module's full path,
// %CLSID% the class's identifier ({...}), %LIBID% the identifier of the
// module's type library, and %% a percent sign. The whole script is read
// and checked before the registry is touched; unregistration runs the
// entries in reverse order. A keep key must not lie below a key or whole
// entry, whose removal takes everything below it.
#pragma once

#include <windows.h>
#include <objbase.h>

#include <string>
#include <vector>

class CKitRegistrar {
public:
    CKitRegistrar(HINSTANCE instance, const std::string &modulePath);

    HRESULT RunScript(WORD scriptId, REFCLSID clsid, BOOL registering);
    // Runs a script given as text (the same rules as the resource).
    HRESULT RunScriptText(const std::string &script, REFCLSID clsid, BOOL registering);
    // S_OK without doing anything when the module has no type library.
    HRESULT RegisterTypeLib();
    HRESULT UnregisterTypeLib();

private:
    enum Kind { kKey, kWhole, kKeep, kValue };
    struct Entry {
        Kind kind;
        HKEY root;
        std::string path;
        std::string name;
        std::string text;
        bool hasText;
    };

    HRESULT Parse(const std::string &script, REFCLSID clsid, std::vector<Entry> *entries);
    bool Substitute(const std::string &in, REFCLSID clsid, std::string *out);
    bool SplitPath(const std::string &full, HKEY *root, std::string *path);
    HRESULT Apply(const Entry &entry);
    HRESULT Remove(const Entry &entry);
    bool HasTypeLib() const;
    HRESULT LoadTypeLibAttr(TLIBATTR *attr);

    HINSTANCE m_instance;
    std::string m_modulePath;
};
