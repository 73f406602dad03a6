// A registry key addressed by a full path whose first part names a root key
// ("HKEY_LOCAL_MACHINE\Software\..."), with a cache of its counts and values.
// The empty path is a virtual root above the root keys. The path is held as
// a CDualString so the tree servers can fill it from UTF-16 names; the
// programs use the ANSI accessors.
#pragma once

#include <windows.h>

#include <vector>

#include "common/DualString.h"

class CRegKeyValue {
public:
    CRegKeyValue();

    BOOL IsValid() const { return m_valid; }
    DWORD GetSize() const { return m_size; }
    DWORD GetType() const { return m_type; }
    const char *GetName() const { return m_name.GetAnsi(); }
    const CDualString &GetNameString() const { return m_name; }
    // The data: read with the list when 4 bytes or less, else at the first
    // call. Null when the value is no longer there under its name.
    const BYTE *GetData();

private:
    friend class CRegKeyPath;
    BOOL Read(HKEY key, DWORD index, char *nameBuffer, DWORD nameBufferSize);

    BOOL m_valid;
    DWORD m_size;
    BYTE m_inPlace[4];
    std::vector<BYTE> m_buffer;
    BOOL m_bufferRead;
    CDualString m_name;
    DWORD m_type;
    HKEY m_key;
    DWORD m_index;
};

class CRegKeyPath {
public:
    CRegKeyPath();
    ~CRegKeyPath();
    CRegKeyPath(const CRegKeyPath &) = delete;
    CRegKeyPath &operator=(const CRegKeyPath &) = delete;

    void Close();
    BOOL Open(const char *fullPath, REGSAM access);
    BOOL Open(const CDualString &fullPath, REGSAM access);
    BOOL Open(const char *basePath, const char *subPath, REGSAM access);
    BOOL Open(const CDualString &basePath, const CDualString &subPath, REGSAM access);
    BOOL OpenPath(REGSAM access);
    BOOL OpenUnder(HKEY root, const char *subKey, REGSAM access);
    BOOL CreateUnder(HKEY root, const char *subKey, REGSAM access);
    BOOL OpenOrCreateUnder(HKEY root, const char *subKey, REGSAM access);
    BOOL CreatePath(const char *basePath, const char *subPath, REGSAM access);
    BOOL CreatePath(const CDualString &basePath, const CDualString &subPath, REGSAM access);
    BOOL OpenRelative(const CRegKeyPath &parent, const char *name, REGSAM access);
    BOOL CreateRelative(const CRegKeyPath &parent, const char *name, REGSAM access);
    BOOL OpenKey(HKEY key, const char *subKey, REGSAM access);
    BOOL CreateKey(HKEY key, const char *subKey, REGSAM access);

    // The root key a path starts with and the rest after it (one backslash
    // skipped). A root name counts only when "\" or the end follows it.
    static BOOL SplitRoot(const char *path, HKEY *root, const char **rest);
    static const char *GetRootName(HKEY root);
    // Entries of the process's root table (6); null past the end.
    static const char *GetRootNameAt(UINT index);

    BOOL IsOpen() const { return m_open; }
    HKEY GetHandle() const { return m_ownsHandle ? m_key : nullptr; }
    const char *GetPath() const { return m_path.GetAnsi(); }
    const CDualString &GetPathString() const { return m_path; }

    void ReadInfo();
    DWORD GetSubkeyCount();
    DWORD GetValueCount();
    FILETIME GetLastWriteTime();
    // A subkey's name into a caller's buffer of at least 260 bytes.
    BOOL EnumSubkey(DWORD index, char *name, FILETIME *lastWrite = nullptr);
    // The same with a buffer sized for the key's longest subkey name.
    BOOL EnumSubkey(DWORD index, CDualString *name, FILETIME *lastWrite = nullptr);
    BOOL DeleteSubkey(const char *name);

    void LoadValues();
    // Only values whose enumeration succeeded are listed: GetValue is null
    // from the number of listed values on, which may be below GetValueCount.
    CRegKeyValue *GetValue(DWORD index);
    DWORD GetListedValueCount();
    CRegKeyValue *FindValue(const char *name);
    BOOL SetValue(const char *name, DWORD type, DWORD size, const void *data);
    BOOL DeleteValue(const char *name);
    void DropValues();

private:
    BOOL FinishOpen(LONG result);
    BOOL Changed(LONG result);
    BOOL SetPathUnder(HKEY root, const char *subKey);
    BOOL ReachPath(BOOL create, REGSAM access);
    void TakeJoined(const CDualString &basePath, const CDualString &subPath);

    CDualString m_path;
    BOOL m_open;
    BOOL m_infoRead;
    BOOL m_ownsHandle;
    BOOL m_valuesLoaded;
    HKEY m_key;
    std::vector<CRegKeyValue> m_values;
    DWORD m_subkeyCount;
    DWORD m_valueCount;
    FILETIME m_lastWrite;
    DWORD m_maxSubkeyName;
    DWORD m_maxValueName;
};
