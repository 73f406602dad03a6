/*
 * Runs a helper process on a script and talks to it through named events and files in a temporary
 * folder of its own. Start writes the script and launches the helper, WaitEvent and SetEvent keep
 * both sides in step, and Finish waits for the end and judges the exit code. Result and Saved then
 * read what the helper left in its result file. The waits go through PumpUntilSignalled, which
 * keeps this thread's messages moving.
 */
#include "tests/support/ScriptedPeer.h"

#include "tests/support/TestSupport.h"

#include <vector>

namespace tov {

namespace {

int g_peerCount = 0;

// Pumps messages until one of the handles is signalled or the time passes;
// the index of the handle, or -1.
int PumpUntilSignalled(const std::vector<HANDLE> &handles, DWORD timeoutMs)
{
    int index = -1;
    PumpUntil(
        [&] {
            DWORD r = WaitForMultipleObjects(static_cast<DWORD>(handles.size()), handles.data(), FALSE, 0);
            // With several handles signalled, the lowest index is returned. Timeout and failure
            // codes lie above the range and keep the wait going.
            if (r < WAIT_OBJECT_0 + handles.size()) {
                index = static_cast<int>(r - WAIT_OBJECT_0);
                return true;
            }
            return false;
        },
        timeoutMs);
    return index;
}

std::string FromHex(const std::string &hex)
{
    std::string out;
    // Two digits make a byte, and an odd last digit is dropped: "4a6" gives the single byte 0x4a.
    for (size_t i = 0; i + 1 < hex.size(); i += 2)
        out += static_cast<char>(strtol(hex.substr(i, 2).c_str(), nullptr, 16));
    return out;
}

} // namespace

ScriptedPeer::ScriptedPeer()
{
    // Process id and counter keep event names and folders apart between parallel test runs and
    // between peers of one run, as in "tovpeer-1234-1".
    m_prefix = "tovpeer-" + std::to_string(GetCurrentProcessId()) + "-" + std::to_string(++g_peerCount);
    char temp[MAX_PATH];
    GetTempPathA(MAX_PATH, temp);
    m_dir = std::string(temp) + m_prefix;
    CreateDirectoryA(m_dir.c_str(), nullptr);
}

ScriptedPeer::~ScriptedPeer()
{
    if (m_hProcess) {
        if (IsRunning())
            TerminateProcess(m_hProcess, 3);
        // The helper has m_dir as its current directory, which can't be removed while it runs, so
        // its end is awaited before DeleteTree.
        WaitForSingleObject(m_hProcess, 5000);
        CloseHandle(m_hProcess);
    }
    for (auto &e : m_events)
        CloseHandle(e.second);
    DeleteTree(m_dir);
}

std::string ScriptedPeer::Event(const std::string &tag)
{
    const std::string name = m_prefix + "-" + tag;
    // A manual-reset event stays set, so a signal given before the other side waits is not lost.
    // It is not reset here, so each step needs its own tag.
    if (!m_events.count(tag))
        m_events[tag] = CreateEventA(nullptr, TRUE, FALSE, name.c_str());
    return name;
}

std::string ScriptedPeer::File(const std::string &name) const
{
    return m_dir + "\\" + name;
}

bool ScriptedPeer::Start(const std::string &script)
{
    if (!WriteFileBytes(File("script.txt"), script))
        return false;
    std::string command = "\"" + TestBinPath("scripted_peer.exe") + "\" \"" + File("script.txt") + "\" \"" +
                          File("result.txt") + "\"";
    std::vector<char> line(command.begin(), command.end());
    line.push_back('\0');
    STARTUPINFOA si = {};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi = {};
    // No handles are inherited; the helper reaches the events by the names written in the script.
    if (!CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, m_dir.c_str(), &si, &pi))
        return false;
    CloseHandle(pi.hThread);
    m_hProcess = pi.hProcess;
    return true;
}

bool ScriptedPeer::WaitEvent(const std::string &tag, DWORD timeoutMs)
{
    // Makes sure that the map holds a real handle for the tag before it is used.
    Event(tag);
    // The event comes first, so it wins when the process has ended too.
    std::vector<HANDLE> handles = {m_events[tag]};
    if (m_hProcess)
        handles.push_back(m_hProcess);
    int index = PumpUntilSignalled(handles, timeoutMs);
    // The process may have set the event just before it ended.
    return index == 0 || WaitForSingleObject(m_events[tag], 0) == WAIT_OBJECT_0;
}

void ScriptedPeer::SetEvent(const std::string &tag)
{
    // This method hides the Win32 function of the same name, hence the global qualifier on the
    // call below.
    Event(tag);
    ::SetEvent(m_events[tag]);
}

bool ScriptedPeer::IsRunning() const
{
    return m_hProcess && WaitForSingleObject(m_hProcess, 0) == WAIT_TIMEOUT;
}

bool ScriptedPeer::Finish(DWORD timeoutMs)
{
    if (!m_hProcess)
        return false;
    if (PumpUntilSignalled({m_hProcess}, timeoutMs) != 0) {
        // A killed helper ends with code 3, so Finish reports false for it.
        TerminateProcess(m_hProcess, 3);
        WaitForSingleObject(m_hProcess, 5000);
    }
    // Starts as a failure, so an exit code that can't be read doesn't pass for success.
    DWORD code = 1;
    GetExitCodeProcess(m_hProcess, &code);
    return code == 0;
}

std::string ScriptedPeer::Result() const
{
    std::string text;
    ReadFileBytes(File("result.txt"), &text);
    return text;
}

std::string ScriptedPeer::Saved(const std::string &name) const
{
    const std::string text = Result();
    // The "=" keeps "msg" from matching a line "msg2=...". For "msg=4a4b" at the start of the
    // text, end is 8 and the four digits after the key decode to "JK". The first matching line
    // wins.
    const std::string key = name + "=";
    for (size_t at = 0; at < text.size();) {
        size_t end = text.find('\n', at);
        if (end == std::string::npos)
            end = text.size();
        if (text.compare(at, key.size(), key) == 0)
            return FromHex(text.substr(at + key.size(), end - at - key.size()));
        at = end + 1;
    }
    return std::string();
}

std::string FillScript(std::string script, const std::map<std::string, std::string> &values)
{
    for (const auto &v : values)
        for (size_t at; (at = script.find("%" + v.first + "%")) != std::string::npos;)
            script.replace(at, v.first.size() + 2, v.second);
    return script;
}

std::string HexOf(const std::string &bytes)
{
    static const char digits[] = "0123456789abcdef";
    std::string s;
    // Unsigned, so that bytes from 0x80 up give a valid index: 0xab becomes 'a' and 'b'.
    for (unsigned char c : bytes) {
        s += digits[c >> 4];
        s += digits[c & 15];
    }
    return s;
}

unsigned FreeUdpPort()
{
    WSADATA data;
    WSAStartup(MAKEWORD(2, 2), &data);
    SOCKET s = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in a = {};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_ANY);
    // Port 0 in the zeroed address lets the system choose; getsockname then tells which port it
    // was. Closing the socket frees the port for the caller to bind.
    bind(s, reinterpret_cast<sockaddr *>(&a), sizeof a);
    int len = sizeof a;
    getsockname(s, reinterpret_cast<sockaddr *>(&a), &len);
    closesocket(s);
    WSACleanup();
    return ntohs(a.sin_port);
}

} // namespace tov
