// Small path helpers of the start-up sources.
#pragma once

#include "platform/framework/Framework.h"

// The folder with a trailing backslash (an empty folder stays empty).
CString WithTrailingBackslash(CString folder);
// A name that can stand for one file inside a folder: not empty, no "\",
// "/" or ":", and neither "." nor "..".
BOOL IsPlainFileName(LPCSTR name);
// A full path: a drive letter, ":" and "\", or "\\" (a network path).
BOOL IsFullPath(LPCSTR path);
// The text ends with the tail, ignoring case.
BOOL EndsWithNoCase(LPCSTR text, LPCSTR tail);
