// The framework's core, everything that needs no window: objects and
// run-time classes, strings, collections, exceptions, files, archives,
// command targets, the application object and the message box. Engine code
// includes this header only; the window classes have headers of their own.
#pragma once

#include "platform/framework/AfxArchive.h"
#include "platform/framework/AfxCmdTarget.h"
#include "platform/framework/AfxCollections.h"
#include "platform/framework/AfxCommandLine.h"
#include "platform/framework/AfxException.h"
#include "platform/framework/AfxFile.h"
#include "platform/framework/AfxMemFile.h"
#include "platform/framework/AfxModule.h"
#include "platform/framework/AfxMsgBox.h"
#include "platform/framework/AfxObject.h"
#include "platform/framework/AfxStdioFile.h"
#include "platform/framework/AfxString.h"
#include "platform/framework/AfxWinApp.h"
#include "platform/framework/FrameworkDefs.h"
#include "platform/framework/FrameworkRes.h"
