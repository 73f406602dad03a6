// Basic definitions every part of the framework shares: the Windows headers,
// checking macros and the small markers the class declarations use.
#pragma once

#include <windows.h>

#include <stddef.h>

// Marks a message handler in a class declaration; expands to nothing.
#define afx_msg

// Debug checks. The framework keeps no separate debug build, so ASSERT
// only evaluates in builds that define TOV_DEBUG_CHECKS.
#ifdef TOV_DEBUG_CHECKS
#include <assert.h>
#define ASSERT(f) assert(f)
#else
#define ASSERT(f) ((void)0)
#endif
#define VERIFY(f) ((void)(f))
#define ASSERT_VALID(p) ((void)0)
#define TRACE(...) ((void)0)

// A place in one of the framework's lists (its views, documents, templates):
// null once the list is done.
struct AFX_POSITION_TAG;
typedef AFX_POSITION_TAG *POSITION;

class CObject;
class CArchive;
class CString;
class CFile;
class CException;
class CCmdTarget;
class CCmdUI;
class CWinThread;
class CWinApp;
// The window half of the framework declares these; the core only passes
// pointers to them along.
class CWnd;
class CMenu;
class CDocument;
class CDocTemplate;
class CDocManager;
