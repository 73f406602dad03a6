/*
 * Keeps one process-wide set of paths and hooks, which the setter swaps by value, handing back the
 * old set so that a caller can restore it.
 */
#include "engine/tasks/TaskEnvironment.h"

namespace {

CTaskEnvironment &Environment()
{
    static CTaskEnvironment environment;
    return environment;
}

} // namespace

CString CTaskEnvironment::LogPath(LPCSTR lpszName, LPCSTR lpszExtension) const
{
    CString path = strLogsFolder;
    // An empty folder gets no backslash, so the result stays a bare file name instead of a path
    // from the drive's root.
    if (!path.IsEmpty() && path[path.GetLength() - 1] != '\\')
        path += '\\';
    path += lpszName;
    path += lpszExtension;
    return path;
}

const CTaskEnvironment &GetTaskEnvironment()
{
    return Environment();
}

CTaskEnvironment SetTaskEnvironment(const CTaskEnvironment &environment)
{
    CTaskEnvironment prev = Environment();
    Environment() = environment;
    return prev;
}
