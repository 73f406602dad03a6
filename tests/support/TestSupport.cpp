/*
 * Gives tests their surroundings: folders found through environment variables with fixed
 * fallbacks, temporary folders and registry keys that their destructors remove, file helpers,
 * message pumping and program starts. The fixtures build on the helpers, so TempDir relies on
 * UniqueName, MakeDirs and DeleteTree, and DeleteTree on ListFolder. Programs start in two ways:
 * RunProgram waits on the handle from StartProgram, while StartOnComputer builds a quoted shell
 * script and passes it to StartUnixShell, which yields no handle. Most helpers report failure
 * through their return value and throw nothing of their own.
 */
#include "tests/support/TestSupport.h"

#include <shlwapi.h>

#include <cstdio>

namespace tov {

namespace {

std::string EnvOr(const char *name, const char *fallback)
{
    char buf[MAX_PATH * 2];
    DWORD n = GetEnvironmentVariableA(name, buf, sizeof buf);
    // Zero means the variable is unset or empty; a value of at least the buffer size is the length
    // it would have needed. Both cases take the fallback.
    if (n == 0 || n >= sizeof buf)
        return fallback;
    return std::string(buf, n);
}

std::string TrimSlash(std::string s)
{
    // Stops at three characters so that a drive root such as "D:\" keeps its backslash, while
    // "D:\a\" becomes "D:\a".
    while (s.size() > 3 && (s.back() == '\\' || s.back() == '/'))
        s.pop_back();
    return s;
}

} // namespace

std::string ProgramFolder() { return TrimSlash(EnvOr("TOV_DIST", "T:\\dist\\Tovanel")); }

std::string SecondDrive() { return "D:\\"; }

std::string TestDataPath(const std::string &name)
{
    return TrimSlash(EnvOr("TOV_TESTDATA", "T:\\testdata")) + "\\" + name;
}

std::string TestBinPath(const std::string &name)
{
    return TrimSlash(EnvOr("TOV_TESTBIN", "T:\\tests\\bin")) + "\\" + name;
}

// The process id keeps test programs running side by side apart, and the interlocked counter does
// the same for calls and threads within one process. In process 1234 the first call with "tov"
// gives "tov1234_1".
std::string UniqueName(const char *prefix)
{
    static LONG counter;
    char buf[96];
    std::snprintf(buf, sizeof buf, "%s%lu_%ld", prefix, GetCurrentProcessId(), InterlockedIncrement(&counter));
    return buf;
}

TempDir::TempDir(const std::string &parent)
{
    std::string base = parent;
    if (base.empty()) {
        char tmp[MAX_PATH];
        GetTempPathA(MAX_PATH, tmp);
        base = tmp;
    }
    // The parent may come with or without its closing backslash.
    if (base.back() != '\\')
        base += '\\';
    m_path = base + UniqueName("tov");
    MakeDirs(m_path);
}

TempDir::~TempDir() { DeleteTree(m_path); }

std::string TempDir::operator/(const std::string &rel) const { return m_path + "\\" + rel; }

TempRegKey::TempRegKey()
{
    // The parent key is shared by the fixtures of other tests, so only the unique key below it is
    // deleted at the end.
    m_subPath = "Software\\TovanelTest\\" + UniqueName("k");
    RegCreateKeyExA(HKEY_CURRENT_USER, m_subPath.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &m_key, nullptr);
}

TempRegKey::~TempRegKey()
{
    // The key is null when its creation failed. Otherwise the handle is closed before the subtree
    // is deleted.
    if (m_key)
        RegCloseKey(m_key);
    SHDeleteKeyA(HKEY_CURRENT_USER, m_subPath.c_str());
}

bool KeyExists(HKEY root, const std::string &path)
{
    HKEY key;
    if (RegOpenKeyExA(root, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
        return false;
    RegCloseKey(key);
    return true;
}

// A path that does not exist counts as deleted, so cleaning up twice does no harm.
bool DeleteTree(const std::string &path)
{
    DWORD attrs = GetFileAttributesA(path.c_str());
    if (attrs == INVALID_FILE_ATTRIBUTES)
        return true;
    if (!(attrs & FILE_ATTRIBUTE_DIRECTORY)) {
        // A read-only file cannot be deleted, so its attributes are reset first.
        SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
        return DeleteFileA(path.c_str()) != 0;
    }
    // Results for the children are not checked here: whatever remains makes RemoveDirectoryA fail
    // below, and that becomes the answer. ListFolder has closed its search handle by now, so it
    // does not hold the folder open.
    for (const std::string &name : ListFolder(path))
        DeleteTree(path + "\\" + name);
    SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
    return RemoveDirectoryA(path.c_str()) != 0;
}

bool MakeDirs(const std::string &path)
{
    if (path.empty())
        return false;
    DWORD attrs = GetFileAttributesA(path.c_str());
    // An existing folder is a success, an existing file of that name a failure.
    if (attrs != INVALID_FILE_ATTRIBUTES)
        return (attrs & FILE_ATTRIBUTE_DIRECTORY) != 0;
    size_t cut = path.find_last_of('\\');
    // A backslash at index 2 belongs to the drive root, where the recursion ends: "C:\a\b" first
    // makes "C:\a", whose own parent "C:\" is left alone.
    if (cut != std::string::npos && cut > 2)
        MakeDirs(path.substr(0, cut));
    // Another process may have made the folder since the check above, which is just as good.
    return CreateDirectoryA(path.c_str(), nullptr) || GetLastError() == ERROR_ALREADY_EXISTS;
}

bool WriteFileBytes(const std::string &path, const std::string &bytes)
{
    HANDLE h = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return false;
    DWORD written = 0;
    BOOL ok = WriteFile(h, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    CloseHandle(h);
    return ok && written == bytes.size();
}

// Write sharing lets a file be read while a program still has it open for writing. After a failed
// read the bytes already gathered stay in the result.
bool ReadFileBytes(const std::string &path, std::string *bytes)
{
    bytes->clear();
    HANDLE h = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return false;
    char buf[65536];
    DWORD got = 0;
    bool ok = true;
    // A successful read of zero bytes marks the end of the file; a failed read ends the loop with
    // ok false.
    while ((ok = ReadFile(h, buf, sizeof buf, &got, nullptr) != 0) && got > 0)
        bytes->append(buf, got);
    CloseHandle(h);
    return ok;
}

// True for folders too.
bool FileExists(const std::string &path) { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

// Names come without their path and in the file system's order, so callers that need a fixed order
// must sort. A missing folder and an empty one both give an empty list.
std::vector<std::string> ListFolder(const std::string &folder)
{
    std::vector<std::string> names;
    WIN32_FIND_DATAA fd;
    HANDLE h = FindFirstFileA((folder + "\\*").c_str(), &fd);
    if (h == INVALID_HANDLE_VALUE)
        return names;
    do {
        if (lstrcmpA(fd.cFileName, ".") && lstrcmpA(fd.cFileName, ".."))
            names.push_back(fd.cFileName);
    } while (FindNextFileA(h, &fd));
    FindClose(h);
    return names;
}

void PumpPending()
{
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

// Pumps before it asks, so the condition is tested at least once even with a timeout of zero.
bool PumpUntil(const std::function<bool()> &pred, DWORD timeoutMs, const std::function<void()> &pump)
{
    DWORD start = GetTickCount();
    for (;;) {
        if (pump)
            pump();
        else
            PumpPending();
        if (pred())
            return true;
        // Unsigned subtraction stays right when the tick count wraps: from 0xFFFFFFF0 to 0x10 is
        // 32 ms.
        DWORD elapsed = GetTickCount() - start;
        if (elapsed >= timeoutMs)
            return pred();
        // Wake on the next message or after a short slice, whichever is first.
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
    }
}

int RunProgram(const std::string &commandLine, DWORD timeoutMs)
{
    HANDLE process = StartProgram(commandLine);
    if (!process)
        return -1;
    int result;
    if (WaitForSingleObject(process, timeoutMs) != WAIT_OBJECT_0) {
        // The killed program's exit code 255 is not what the caller sees; the -2 below is.
        TerminateProcess(process, 255);
        result = -2;
    } else {
        DWORD code = 0;
        GetExitCodeProcess(process, &code);
        result = static_cast<int>(code);
    }
    CloseHandle(process);
    return result;
}

HANDLE StartProgram(const std::string &commandLine)
{
    STARTUPINFOA si = {};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi = {};
    // CreateProcessA takes a writable command line, hence the copy. With no separate program name,
    // the program is the first token, so a path with spaces needs double quotes.
    std::vector<char> cmd(commandLine.begin(), commandLine.end());
    cmd.push_back('\0');
    if (!CreateProcessA(nullptr, cmd.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi))
        return nullptr;
    CloseHandle(pi.hThread);
    return pi.hProcess;
}

// A text inside single quotes for the Unix shell.
std::string ShellQuoted(const std::string &text)
{
    // Inside single quotes the shell treats nothing as special except the closing quote. A quote
    // in the text therefore closes, adds an escaped quote and opens again: it's becomes 'it'\''s'.
    std::string quoted = "'";
    for (char c : text)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

// The Unix path of a Windows path, by Wine's own conversion.
std::string UnixPath(const std::string &windowsPath)
{
    // Looked up at run time because only Wine's kernel32 exports it; elsewhere the result is an
    // empty string.
    typedef char *(CDECL * PFN_UNIX)(const WCHAR *);
    auto toUnix = reinterpret_cast<PFN_UNIX>(
        reinterpret_cast<void *>(GetProcAddress(GetModuleHandleA("kernel32.dll"), "wine_get_unix_file_name")));
    WCHAR wide[MAX_PATH];
    if (!toUnix || !MultiByteToWideChar(CP_ACP, 0, windowsPath.c_str(), -1, wide, MAX_PATH))
        return std::string();
    char *unixName = toUnix(wide);
    std::string result = unixName ? unixName : "";
    // The name was allocated on the process heap and belongs to the caller, so it is freed once
    // copied.
    HeapFree(GetProcessHeap(), 0, unixName);
    return result;
}

bool StartUnixShell(const std::string &script)
{
    // A double quote would end the quoted argument early and cut the script short.
    if (script.find('"') != std::string::npos)
        return false;
    // Wine starts a Unix program given by its \\?\unix path, splitting the
    // command line the Windows way: the script is one quoted argument.
    std::string shell = "\\\\?\\unix\\bin\\sh -c \"" + script + "\"";
    STARTUPINFOA si = {};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi = {};
    // There are no usable handles for a Unix process: starting it is all it reports.
    return CreateProcessA(nullptr, &shell[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi) != FALSE;
}

bool StartOnComputer(const std::string &computer, const std::vector<std::string> &args, const std::string &logPath)
{
    // There is no fallback here: without TOV_ROOT nothing is started.
    const std::string root = EnvOr("TOV_ROOT", "");
    const std::string log = UnixPath(logPath);
    if (root.empty() || log.empty())
        return false;
    std::string script = "exec " + ShellQuoted(root + "/tools/computer") + " " + ShellQuoted(computer) + " wine";
    for (const std::string &arg : args)
        script += " " + ShellQuoted(arg);
    // Standard output is redirected first so that 2>&1 sends errors to the same log. Input from
    // /dev/null keeps the program from waiting on it.
    script += " >" + ShellQuoted(log) + " 2>&1 </dev/null";
    // Success only means that the shell was started; whether the program ran shows in the log.
    return StartUnixShell(script);
}

// Splits on backslashes only: "C:\a\\b\" gives "C:", "a" and "b".
std::vector<std::string> SplitPath(const std::string &path)
{
    std::vector<std::string> parts;
    std::string cur;
    for (char c : path) {
        if (c == '\\') {
            if (!cur.empty())
                parts.push_back(cur);
            cur.clear();
        } else {
            cur += c;
        }
    }
    // The last part has no backslash after it to push it inside the loop.
    if (!cur.empty())
        parts.push_back(cur);
    return parts;
}

} // namespace tov
