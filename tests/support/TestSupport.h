// Fixtures and helpers shared by the tests. Every test runs inside the run's
// throwaway Wine prefix: C: is its drive_c, D: a second fixed drive, T: the
// build tree (a network drive, so drive scans do not see it).
#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

namespace tov {

// The built program folder (Windows path, no trailing backslash).
std::string ProgramFolder();
// Root of the test computer's second fixed drive ("D:\").
std::string SecondDrive();
// A file of the build tree's test data folder (tests/data/<name>).
std::string TestDataPath(const std::string &name);
// A file of the build's test programs folder (build/tests/bin/<name>): the
// helper programs and libraries that tests start or load.
std::string TestBinPath(const std::string &name);

// A fresh folder, removed with everything below it when the object dies.
class TempDir {
public:
    explicit TempDir(const std::string &parent = std::string());
    ~TempDir();
    TempDir(const TempDir &) = delete;
    TempDir &operator=(const TempDir &) = delete;

    const std::string &Path() const { return m_path; }
    // Path() + "\" + rel.
    std::string operator/(const std::string &rel) const;

private:
    std::string m_path;
};

// A throwaway key under HKEY_CURRENT_USER\Software, deleted with its subtree.
class TempRegKey {
public:
    TempRegKey();
    ~TempRegKey();
    TempRegKey(const TempRegKey &) = delete;
    TempRegKey &operator=(const TempRegKey &) = delete;

    HKEY Key() const { return m_key; }
    // Path below HKEY_CURRENT_USER ("Software\TovanelTest\...").
    const std::string &SubPath() const { return m_subPath; }
    std::string FullPath() const { return "HKEY_CURRENT_USER\\" + m_subPath; }

private:
    HKEY m_key = nullptr;
    std::string m_subPath;
};

// The registry key opens for reading.
bool KeyExists(HKEY root, const std::string &path);

bool DeleteTree(const std::string &path);
bool MakeDirs(const std::string &path);
bool WriteFileBytes(const std::string &path, const std::string &bytes);
bool ReadFileBytes(const std::string &path, std::string *bytes);
bool FileExists(const std::string &path);
std::vector<std::string> ListFolder(const std::string &folder);

// Pumps this thread's messages (with pump, or PumpPending) until pred()
// holds or timeoutMs passes; returns pred()'s last answer.
bool PumpUntil(const std::function<bool()> &pred, DWORD timeoutMs = 10000,
               const std::function<void()> &pump = std::function<void()>());
// Pumps whatever is queued now, without waiting.
void PumpPending();

// Starts a program, waits for it, returns its exit code (or -1 when it did
// not start, -2 when it did not end within timeoutMs and was killed).
int RunProgram(const std::string &commandLine, DWORD timeoutMs = 30000);

// Starts a program without waiting: its process handle (the caller closes
// it), or null when it did not start.
HANDLE StartProgram(const std::string &commandLine);
// Starts a Windows program (args[0], a Windows path, then its arguments; no
// double quotes) on another test computer through tools/computer, which
// makes the computer when it is missing, without waiting; its output goes
// to logPath (a Windows path). The program runs in another Wine prefix:
// there is no handle to wait on, so it reports through files on T: (the
// build tree, which every test computer sees). FALSE when it did not start.
bool StartOnComputer(const std::string &computer, const std::vector<std::string> &args, const std::string &logPath);

// A text inside single quotes for the Unix shell.
std::string ShellQuoted(const std::string &text);
// The Unix path of a Windows path, by Wine's own conversion ("" when none).
std::string UnixPath(const std::string &windowsPath);
// Starts the Unix shell on the script (no double quotes) without waiting: a
// Unix process has no handle to wait on, so it reports through files.
bool StartUnixShell(const std::string &script);

// The parts of a backslash path, empty parts left out.
std::vector<std::string> SplitPath(const std::string &path);

// Unique text for names of fixtures.
std::string UniqueName(const char *prefix);

} // namespace tov
