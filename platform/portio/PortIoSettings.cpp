/*
 * Builds a CPortIoSettings from the registry at each call of Read, with nothing cached. Read
 * starts from the constructor's defaults, and the helpers write to a field only when the value
 * exists with the expected type. A missing key or a mistyped value therefore leaves the default
 * standing.
 */
#include "platform/portio/PortIoSettings.h"

#include <stdlib.h>
#include <string.h>

namespace {

const char kDefaultKey[] = "HKEY_LOCAL_MACHINE\\Software\\PortIO";

HKEY OpenSettingsKey()
{
    char path[512];
    DWORD n = GetEnvironmentVariableA("PORTIO_KEY", path, sizeof path);
    // The result is 0 for a missing variable and the needed size for one that does not fit; both
    // lead to the default key.
    if (n == 0 || n >= sizeof path)
        strcpy(path, kDefaultKey);
    static const struct {
        const char *name;
        HKEY root;
    } roots[] = {{"HKEY_LOCAL_MACHINE\\", HKEY_LOCAL_MACHINE}, {"HKEY_CURRENT_USER\\", HKEY_CURRENT_USER}};
    for (const auto &r : roots) {
        size_t len = strlen(r.name);
        // The root's name is matched without regard to case and then cut off, so
        // "HKEY_CURRENT_USER\Software\X" opens "Software\X" below that root. A path with neither
        // root gives null.
        if (_strnicmp(path, r.name, len) == 0) {
            HKEY key = nullptr;
            if (RegOpenKeyExA(r.root, path + len, 0, KEY_READ, &key) == ERROR_SUCCESS)
                return key;
            return nullptr;
        }
    }
    return nullptr;
}

BOOL ReadDword(HKEY key, const char *name, DWORD *pValue)
{
    DWORD type = 0, value = 0, size = sizeof value;
    if (RegQueryValueExA(key, name, nullptr, &type, reinterpret_cast<BYTE *>(&value), &size) != ERROR_SUCCESS ||
        type != REG_DWORD || size != sizeof value)
        return FALSE;
    *pValue = value;
    return TRUE;
}

BOOL ReadText(HKEY key, const char *name, std::string *pValue)
{
    char buf[MAX_PATH + 1] = "";
    // Registry text may come without a final zero. Offering one byte less than the buffer holds
    // leaves room for the one added below; longer text makes the query fail.
    DWORD type = 0, size = MAX_PATH;
    if (RegQueryValueExA(key, name, nullptr, &type, reinterpret_cast<BYTE *>(buf), &size) != ERROR_SUCCESS ||
        type != REG_SZ)
        return FALSE;
    buf[size < MAX_PATH ? size : MAX_PATH] = '\0';
    *pValue = buf;
    return TRUE;
}

} // namespace

CPortIoSettings::CPortIoSettings() : dwPorts(1), dwCablePort(1), dwEnd(0), bDeny(FALSE), dwTimeout(0)
{
    memset(&faults, 0, sizeof faults);
}

WORD CPortIoSettings::StandardBase(int nLpt)
{
    static const WORD bases[] = {0x378, 0x278, 0x3BC};
    return nLpt >= 1 && nLpt <= 3 ? bases[nLpt - 1] : 0;
}

CPortIoSettings CPortIoSettings::Read()
{
    CPortIoSettings s;
    HKEY key = OpenSettingsKey();
    if (!key)
        return s;
    std::string ports;
    if (ReadText(key, "Ports", &ports)) {
        // A value that is present replaces the default port instead of adding to it. "1,3" gives 1
        // | 4 = 5, and text without a digit from 1 to 3 gives no ports.
        s.dwPorts = 0;
        for (char c : ports) {
            if (c >= '1' && c <= '3')
                s.dwPorts |= 1u << (c - '1');
        }
    }
    ReadDword(key, "Cable Port", &s.dwCablePort);
    ReadDword(key, "End", &s.dwEnd);
    // Only the lowest bit counts, which keeps the end at 0 or 1: a stored 3 becomes 1.
    s.dwEnd &= 1;
    ReadText(key, "Cable", &s.strCable);
    DWORD deny = 0;
    if (ReadDword(key, "Deny", &deny))
        s.bDeny = deny != 0;
    ReadDword(key, "Timeout", &s.dwTimeout);
    ReadDword(key, "Glitch First Sample", &s.faults.dwGlitchFirstSample);
    ReadDword(key, "Glitch Pair", &s.faults.dwGlitchPair);
    // The value's presence turns freezing on, so a stored 0 is not the same as no value.
    if (ReadDword(key, "Freeze After", &s.faults.dwFreezeAfter))
        s.faults.bFreeze = TRUE;
    ReadDword(key, "Noise", &s.faults.dwNoisePerMillion);
    ReadDword(key, "Noise Seed", &s.faults.dwNoiseSeed);
    RegCloseKey(key);
    return s;
}
