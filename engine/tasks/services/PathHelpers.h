// Small path helpers of the engine.
#pragma once

#include "platform/framework/Framework.h"

// Adds part to path, with a "\" between them when path needs one.
void AppendPath(CString &rPath, LPCSTR lpszPart);
// The braced GUID text of an installer's packed product or feature code
// (32 hexadecimal digits); FALSE unless the packed form has 32 characters.
BOOL UnpackInstallerGuid(LPCSTR lpszPacked, CString &rGuid);
