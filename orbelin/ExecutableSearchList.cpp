#include "orbelin/ExecutableSearchList.h"

#include "orbelin/StartupPaths.h"

namespace {

const DWORD kBuffer = 260;

// A folder from a call that fills a buffer of 260 characters; empty when it
// failed or did not fit.
template <class Call>
CString FolderFrom(Call call)
{
    char buffer[kBuffer];
    UINT n = call(buffer, kBuffer);
    return n >= 1 && n < kBuffer ? CString(buffer) : CString();
}

} // namespace

ExecutableSearchList::ExecutableSearchList() { Build(); }

void ExecutableSearchList::Build()
{
    m_folders.clear();
    Add(FolderFrom([](char *b, UINT n) { return GetSystemDirectoryA(b, n); }));
    CString windows = FolderFrom([](char *b, UINT n) { return GetWindowsDirectoryA(b, n); });
    if (!windows.IsEmpty()) {
        CString system;
        system.Format("%sSYSTEM\\", static_cast<LPCSTR>(WithTrailingBackslash(windows)));
        Add(system);
        Add(windows);
    }
    CString path = FolderFrom([](char *b, UINT n) { return static_cast<UINT>(GetEnvironmentVariableA("PATH", b, n)); });
    // An empty entry (";;", or a ";" at the end) names no folder.
    for (int start = 0; start < path.GetLength();) {
        int end = path.Find(';', start);
        if (end < 0)
            end = path.GetLength();
        Add(path.Mid(start, end - start));
        start = end + 1;
    }
}

void ExecutableSearchList::Add(CString folder)
{
    if (folder.IsEmpty())
        return;
    folder = WithTrailingBackslash(folder);
    for (const CString &known : m_folders)
        if (known.CompareNoCase(folder) == 0)
            return;
    m_folders.push_back(folder);
}

const ExecutableSearchList &ExecutableSearchList::ForProgram()
{
    static ExecutableSearchList list;
    return list;
}
