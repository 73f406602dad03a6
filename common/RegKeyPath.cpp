/*
 * Opens, creates, lists and changes registry keys named by one full path such as
 * HKEY_USERS\Software. SplitRoot turns the first part of the path into a root handle and the rest
 * is opened below it; the empty path stands for a virtual root above them, which is open but has
 * no handle. Counts and values are read on first request and cached, small data at once and large
 * data when GetData asks for it. Close, or a change that succeeds through the object, drops the
 * cache. Values use the key's handle, so large data can be fetched only while the key stays open.
 */
#include "common/RegKeyPath.h"

#include <mbstring.h>
#include <string.h>

namespace {

struct RootEntry {
    const char *name;
    HKEY key;
};

const UINT kRootCount = 6;
// The virtual root lists only the first two: the machine and the users.
const DWORD kVirtualRootSubkeys = 2;
const DWORD kNameBuffer = 260;

RootEntry g_roots[kRootCount];
bool g_rootsChosen;

// Written once, at the first construction in the process, before any use.
void ChooseRoots()
{
    if (g_rootsChosen)
        return;
    OSVERSIONINFOA version = {};
    version.dwOSVersionInfoSize = sizeof version;
    BOOL ninetyFive = GetVersionExA(&version) && version.dwPlatformId == VER_PLATFORM_WIN32_WINDOWS;
    g_roots[0] = {"HKEY_LOCAL_MACHINE", HKEY_LOCAL_MACHINE};
    g_roots[1] = {"HKEY_USERS", HKEY_USERS};
    g_roots[2] = {"HKEY_CLASSES_ROOT", HKEY_CLASSES_ROOT};
    g_roots[3] = {"HKEY_CURRENT_USER", HKEY_CURRENT_USER};
    g_roots[4] = {"HKEY_CURRENT_CONFIG", HKEY_CURRENT_CONFIG};
    // The dynamic data root belongs to the Windows 95 family, the performance root to Windows NT.
    // A version query that fails counts as NT.
    g_roots[5] = ninetyFive ? RootEntry{"HKEY_DYN_DATA", HKEY_DYN_DATA}
                            : RootEntry{"HKEY_PERFORMANCE_DATA", HKEY_PERFORMANCE_DATA};
    g_rootsChosen = true;
}

} // namespace

// ---- CRegKeyValue ----

CRegKeyValue::CRegKeyValue()
    : m_valid(FALSE), m_size(0), m_inPlace(), m_bufferRead(FALSE), m_type(0), m_key(nullptr), m_index(0)
{
}

BOOL CRegKeyValue::Read(HKEY key, DWORD index, char *nameBuffer, DWORD nameBufferSize)
{
    m_key = key;
    m_index = index;
    DWORD nameLength = nameBufferSize;
    if (RegEnumValueA(key, index, nameBuffer, &nameLength, nullptr, &m_type, nullptr, &m_size) != ERROR_SUCCESS)
        return FALSE;
    m_name.SetAnsi(nameBuffer);
    m_valid = TRUE;
    if (m_size <= sizeof m_inPlace) {
        // The first call replaced nameLength with the name's length without its terminator, so the
        // full size must be set again: for "Path" it holds 4, too little for the 5 bytes needed.
        nameLength = nameBufferSize;
        DWORD size = sizeof m_inPlace;
        if (RegEnumValueA(key, index, nameBuffer, &nameLength, nullptr, nullptr, m_inPlace, &size) == ERROR_SUCCESS)
            m_size = size;
    }
    return TRUE;
}

// A large value's data is read by its name, not by the index it was
// enumerated under: another writer may have added or removed values since,
// and the index may now name a different value.
const BYTE *CRegKeyValue::GetData()
{
    if (!m_valid)
        return nullptr;
    if (m_size <= sizeof m_inPlace)
        return m_inPlace;
    if (!m_bufferRead) {
        m_buffer.assign(m_size, 0);
        DWORD size = m_size, type = 0;
        // A failed read returns null and leaves m_bufferRead FALSE, so a later call tries again.
        if (RegQueryValueExA(m_key, m_name.GetAnsi(), nullptr, &type, m_buffer.data(), &size) != ERROR_SUCCESS) {
            m_buffer.clear();
            return nullptr;
        }
        m_buffer.resize(size);
        m_size = size;
        m_bufferRead = TRUE;
    }
    return m_buffer.empty() ? m_inPlace : m_buffer.data();
}

// ---- CRegKeyPath ----

CRegKeyPath::CRegKeyPath()
    : m_open(FALSE), m_infoRead(FALSE), m_ownsHandle(FALSE), m_valuesLoaded(FALSE), m_key(nullptr), m_subkeyCount(0),
      m_valueCount(0), m_lastWrite(), m_maxSubkeyName(0), m_maxValueName(0)
{
    ChooseRoots();
}

CRegKeyPath::~CRegKeyPath() { Close(); }

void CRegKeyPath::Close()
{
    // The cached values hold copies of this handle, so they go before it is closed. The path
    // itself is kept.
    DropValues();
    if (m_ownsHandle)
        RegCloseKey(m_key);
    m_key = nullptr;
    m_ownsHandle = FALSE;
    m_open = FALSE;
}

BOOL CRegKeyPath::Open(const char *fullPath, REGSAM access)
{
    Close();
    m_path.SetAnsi(fullPath);
    return OpenPath(access);
}

BOOL CRegKeyPath::Open(const CDualString &fullPath, REGSAM access)
{
    Close();
    m_path = fullPath;
    return OpenPath(access);
}

BOOL CRegKeyPath::Open(const char *basePath, const char *subPath, REGSAM access)
{
    return Open(CDualString(basePath), CDualString(subPath), access);
}

BOOL CRegKeyPath::Open(const CDualString &basePath, const CDualString &subPath, REGSAM access)
{
    TakeJoined(basePath, subPath);
    return ReachPath(FALSE, access);
}

BOOL CRegKeyPath::OpenPath(REGSAM access) { return ReachPath(FALSE, access); }

// Opens or creates the key of the path; the empty path is the virtual root.
BOOL CRegKeyPath::ReachPath(BOOL create, REGSAM access)
{
    if (m_path.IsEmpty()) {
        // Open without an owned handle is how ReadInfo and EnumSubkey recognise the virtual root.
        m_open = TRUE;
        return TRUE;
    }
    HKEY root;
    const char *rest;
    // Relies on an earlier Close: with an unknown root name nothing is opened, and m_open must
    // still be FALSE to report that.
    if (SplitRoot(m_path.GetAnsi(), &root, &rest))
        create ? CreateKey(root, rest, access) : OpenKey(root, rest, access);
    return m_open;
}

// Closes and takes the path base joined with sub.
void CRegKeyPath::TakeJoined(const CDualString &basePath, const CDualString &subPath)
{
    Close();
    m_path = basePath;
    m_path.AppendPath(subPath);
}

BOOL CRegKeyPath::SetPathUnder(HKEY root, const char *subKey)
{
    // Only the roots in the table have a name. For another handle the path stays as it was, and
    // the callers then open or create nothing.
    const char *name = GetRootName(root);
    if (!name)
        return FALSE;
    m_path.SetAnsi(name);
    m_path.AppendPath(CDualString(subKey));
    return TRUE;
}

BOOL CRegKeyPath::OpenUnder(HKEY root, const char *subKey, REGSAM access)
{
    Close();
    return SetPathUnder(root, subKey) && OpenKey(root, subKey, access);
}

BOOL CRegKeyPath::CreateUnder(HKEY root, const char *subKey, REGSAM access)
{
    Close();
    return SetPathUnder(root, subKey) && CreateKey(root, subKey, access);
}

BOOL CRegKeyPath::OpenOrCreateUnder(HKEY root, const char *subKey, REGSAM access)
{
    // The create is tried after a failed open whatever the cause, and it closes and builds the
    // path again by itself.
    return OpenUnder(root, subKey, access) || CreateUnder(root, subKey, access);
}

BOOL CRegKeyPath::CreatePath(const char *basePath, const char *subPath, REGSAM access)
{
    return CreatePath(CDualString(basePath), CDualString(subPath), access);
}

BOOL CRegKeyPath::CreatePath(const CDualString &basePath, const CDualString &subPath, REGSAM access)
{
    TakeJoined(basePath, subPath);
    return ReachPath(TRUE, access);
}

// Below the virtual root there is no handle to open relative to; the joined
// full path is opened instead.
BOOL CRegKeyPath::OpenRelative(const CRegKeyPath &parent, const char *name, REGSAM access)
{
    // The full path is kept although the key is opened through the parent's handle, so that this
    // key can serve as a parent in turn.
    TakeJoined(parent.m_path, CDualString(name));
    if (!parent.GetHandle())
        return ReachPath(FALSE, access);
    return OpenKey(parent.GetHandle(), name, access);
}

BOOL CRegKeyPath::CreateRelative(const CRegKeyPath &parent, const char *name, REGSAM access)
{
    TakeJoined(parent.m_path, CDualString(name));
    if (!parent.GetHandle())
        return ReachPath(TRUE, access);
    return CreateKey(parent.GetHandle(), name, access);
}

BOOL CRegKeyPath::FinishOpen(LONG result)
{
    // Only a handle from a successful call is owned, and so closed by Close. A failure leaves the
    // object closed with a null handle.
    m_ownsHandle = result == ERROR_SUCCESS;
    m_open = m_ownsHandle;
    if (!m_ownsHandle)
        m_key = nullptr;
    return m_open;
}

BOOL CRegKeyPath::OpenKey(HKEY key, const char *subKey, REGSAM access)
{
    return FinishOpen(RegOpenKeyExA(key, subKey, 0, access, &m_key));
}

BOOL CRegKeyPath::CreateKey(HKEY key, const char *subKey, REGSAM access)
{
    // An existing key is opened instead of created. No disposition is asked for, so the caller
    // cannot tell which of the two happened.
    return FinishOpen(RegCreateKeyExA(key, subKey, 0, nullptr, 0, access, nullptr, &m_key, nullptr));
}

BOOL CRegKeyPath::SplitRoot(const char *path, HKEY *root, const char **rest)
{
    ChooseRoots();
    if (!path)
        return FALSE;
    size_t pathLength = strlen(path);
    // Case is ignored: "hkey_users\A\B" gives HKEY_USERS and the rest "A\B". A root name alone
    // gives an empty rest, which opens the root itself.
    for (const RootEntry &entry : g_roots) {
        size_t length = strlen(entry.name);
        if (pathLength < length || _mbsnbicmp(reinterpret_cast<const unsigned char *>(path),
                                              reinterpret_cast<const unsigned char *>(entry.name), length) != 0)
            continue;
        // "HKEY_USERSX" is no root: the name must end where the path's first part does.
        const char *after = path + length;
        if (*after != '\0' && *after != '\\')
            continue;
        *root = entry.key;
        *rest = *after == '\\' ? after + 1 : after;
        return TRUE;
    }
    return FALSE;
}

const char *CRegKeyPath::GetRootName(HKEY root)
{
    ChooseRoots();
    for (const RootEntry &entry : g_roots)
        if (entry.key == root)
            return entry.name;
    return nullptr;
}

const char *CRegKeyPath::GetRootNameAt(UINT index)
{
    ChooseRoots();
    return index < kRootCount ? g_roots[index].name : nullptr;
}

void CRegKeyPath::ReadInfo()
{
    if (m_infoRead)
        return;
    // Set before the query, so a query that fails is not repeated; its zeros stand until
    // DropValues.
    m_infoRead = TRUE;
    m_subkeyCount = m_valueCount = m_maxSubkeyName = m_maxValueName = 0;
    m_lastWrite = FILETIME();
    if (m_open && m_ownsHandle) {
        if (RegQueryInfoKeyA(m_key, nullptr, nullptr, nullptr, &m_subkeyCount, &m_maxSubkeyName, nullptr,
                             &m_valueCount, &m_maxValueName, nullptr, nullptr, &m_lastWrite) != ERROR_SUCCESS) {
            m_subkeyCount = m_valueCount = m_maxSubkeyName = m_maxValueName = 0;
            m_lastWrite = FILETIME();
        }
    } else if (m_open) {
        m_subkeyCount = kVirtualRootSubkeys;
    }
}

DWORD CRegKeyPath::GetSubkeyCount()
{
    ReadInfo();
    return m_subkeyCount;
}

DWORD CRegKeyPath::GetValueCount()
{
    ReadInfo();
    return m_valueCount;
}

FILETIME CRegKeyPath::GetLastWriteTime()
{
    ReadInfo();
    return m_lastWrite;
}

BOOL CRegKeyPath::EnumSubkey(DWORD index, char *name, FILETIME *lastWrite)
{
    if (!m_open)
        return FALSE;
    if (m_ownsHandle) {
        // The caller's buffer must have room for kNameBuffer bytes, as its size is not passed in.
        DWORD size = kNameBuffer;
        return RegEnumKeyExA(m_key, index, name, &size, nullptr, nullptr, nullptr, lastWrite) == ERROR_SUCCESS;
    }
    // The virtual root serves indexes 0 to 5 here, while GetSubkeyCount gives 2 for it.
    if (index >= kRootCount)
        return FALSE;
    FILETIME time;
    // The query also tests whether the root can be reached on this system; one that cannot is
    // reported as FALSE.
    if (RegQueryInfoKeyA(g_roots[index].key, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                         nullptr, nullptr, &time) != ERROR_SUCCESS)
        return FALSE;
    if (lastWrite)
        *lastWrite = time;
    lstrcpynA(name, g_roots[index].name, kNameBuffer);
    return TRUE;
}

BOOL CRegKeyPath::EnumSubkey(DWORD index, CDualString *name, FILETIME *lastWrite)
{
    name->Empty();
    if (!m_ownsHandle) {
        char buffer[kNameBuffer];
        if (!EnumSubkey(index, buffer, lastWrite))
            return FALSE;
        name->SetAnsi(buffer);
        return TRUE;
    }
    ReadInfo();
    // The maximum counts characters; a multibyte name may need two bytes each.
    std::vector<char> buffer((m_maxSubkeyName + 1) * 2 + kNameBuffer);
    // With a longest name of 10 characters the buffer has 11 * 2 + 260 = 282 bytes. The extra 260
    // leave room for a longer name added since ReadInfo cached the maximum.
    DWORD size = static_cast<DWORD>(buffer.size());
    if (RegEnumKeyExA(m_key, index, buffer.data(), &size, nullptr, nullptr, nullptr, lastWrite) != ERROR_SUCCESS)
        return FALSE;
    name->SetAnsi(buffer.data());
    return TRUE;
}

// A change that succeeded makes the cache stale.
BOOL CRegKeyPath::Changed(LONG result)
{
    if (result != ERROR_SUCCESS)
        return FALSE;
    // Pointers obtained from GetValue or FindValue are invalid after this.
    DropValues();
    return TRUE;
}

BOOL CRegKeyPath::DeleteSubkey(const char *name)
{
    // On Windows NT RegDeleteKey refuses a key that still has subkeys, so a tree must be deleted
    // from its leaves up.
    return m_ownsHandle && Changed(RegDeleteKeyA(m_key, name));
}

// A value whose enumeration fails is left out: an empty-named entry would
// stand for the key's default value.
void CRegKeyPath::LoadValues()
{
    if (m_valuesLoaded)
        return;
    ReadInfo();
    // Set even when there is nothing to list, so an empty key is not asked again on each call.
    m_valuesLoaded = TRUE;
    if (m_valueCount == 0 || !m_ownsHandle)
        return;
    std::vector<char> name((m_maxValueName + 1) * 2 + kNameBuffer);
    m_values.reserve(m_valueCount);
    // A value left out shifts the later ones down. If the second of 3 values fails, GetValue(1)
    // gives the third, and GetListedValueCount returns 2 while GetValueCount returns 3. Loops over
    // GetValue should therefore end at the listed count.
    for (DWORD i = 0; i < m_valueCount; ++i) {
        CRegKeyValue value;
        if (value.Read(m_key, i, name.data(), static_cast<DWORD>(name.size())))
            m_values.push_back(std::move(value));
    }
}

CRegKeyValue *CRegKeyPath::GetValue(DWORD index)
{
    LoadValues();
    return index < m_values.size() ? &m_values[index] : nullptr;
}

DWORD CRegKeyPath::GetListedValueCount()
{
    LoadValues();
    return static_cast<DWORD>(m_values.size());
}

CRegKeyValue *CRegKeyPath::FindValue(const char *name)
{
    LoadValues();
    // Registry value names ignore case, and so does this search; it runs through the cached list,
    // not the registry.
    for (CRegKeyValue &value : m_values)
        if (value.IsValid() && _mbsicmp(reinterpret_cast<const unsigned char *>(value.GetName()),
                                        reinterpret_cast<const unsigned char *>(name ? name : "")) == 0)
            return &value;
    return nullptr;
}

BOOL CRegKeyPath::SetValue(const char *name, DWORD type, DWORD size, const void *data)
{
    // The size is in bytes, and for string types it has to include the terminator.
    return m_ownsHandle && Changed(RegSetValueExA(m_key, name, 0, type, static_cast<const BYTE *>(data), size));
}

BOOL CRegKeyPath::DeleteValue(const char *name)
{
    return m_ownsHandle && Changed(RegDeleteValueA(m_key, name));
}

void CRegKeyPath::DropValues()
{
    // The counts and name maximums go together with the values, since a change may have altered
    // both. Changes made elsewhere do not come through here, so a cached list can lag behind the
    // registry until the next Close or change.
    m_values.clear();
    m_valuesLoaded = FALSE;
    m_infoRead = FALSE;
}
