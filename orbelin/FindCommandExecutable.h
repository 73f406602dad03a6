// The file that a start-up command line runs, and the description its
// version resource gives.
#pragma once

#include "orbelin/ExecutableSearchList.h"

// Tries the whole command line, then without its double quotes, then each
// part before a blank, from left to right; each as it stands and with
// ".exe", and a text without "\" in each folder of the search list. A
// RUNDLL program stands for the DLL it is given ("rundll32.exe x.dll,Entry"
// finds x.dll). *path is the file found, or after a failure the last
// candidate tried.
BOOL FindCommandExecutable(LPCSTR commandLine, CString *path,
                           const ExecutableSearchList &list = ExecutableSearchList::ForProgram());

// The FileDescription of the file's version resource in its first
// translation; FALSE when there is none (or it is empty).
BOOL GetFileDescription(LPCSTR path, CString *description);
