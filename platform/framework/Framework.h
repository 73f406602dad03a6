// The framework's core, everything that needs no window: objects and
// run-time classes, strings, collections, exceptions, files, archives,
// command targets, the application object and the message box. Engine code
// includes this header only; the window classes have headers of their own.
#pragma once

#include "FrameworkDefs.h"
#include "FrameworkRes.h"
#include "AfxModule.h"
#include "AfxObject.h"
#include "AfxString.h"
#include "AfxException.h"
#include "AfxFile.h"
#include "AfxMemFile.h"
#include "AfxStdioFile.h"
#include "AfxCollections.h"
#include "AfxArchive.h"
#include "AfxMsgBox.h"
#include "AfxCmdTarget.h"
#include "AfxCommandLine.h"
#include "AfxWinApp.h"
