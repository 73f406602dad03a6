/*
 * Implements the exception classes, their message texts and the functions that throw them. A throw
 * helper raises a pointer; the catcher may call ReportError, which asks the virtual
 * GetErrorMessage for text and shows it or a fallback string, and then calls Delete. File and
 * archive exceptions pick their text by adding the cause to a base string id, so the cause enums
 * and the string table must stay in the same order.
 */
#include "platform/framework/AfxException.h"

#include "platform/framework/AfxMsgBox.h"
#include "platform/framework/FrameworkRes.h"

#include <string.h>

IMPLEMENT_DYNAMIC(CException, CObject)
IMPLEMENT_DYNAMIC(CMemoryException, CException)
IMPLEMENT_DYNAMIC(CNotSupportedException, CException)
IMPLEMENT_DYNAMIC(CUserException, CException)
IMPLEMENT_DYNAMIC(CFileException, CException)
IMPLEMENT_DYNAMIC(CArchiveException, CException)

void AfxCopyErrorText(LPSTR lpszError, UINT nMaxError, LPCSTR text)
{
    // With no buffer or no room even for the zero, nothing is written.
    if (!lpszError || nMaxError == 0)
        return;
    size_t n = strlen(text);
    // One place is kept for the zero: "Hello" with nMaxError 5 is copied as "Hell".
    if (n > nMaxError - 1)
        n = nMaxError - 1;
    memcpy(lpszError, text, n);
    lpszError[n] = '\0';
}

namespace {

// The text of a string id with %1 the name, copied into the caller's buffer.
BOOL CopyFormatted(UINT nIDS, const CString &name, LPSTR lpszError, UINT nMaxError, PUINT pnHelpContext)
{
    CString text;
    AfxFormatString1(text, nIDS, name);
    AfxCopyErrorText(lpszError, nMaxError, text);
    if (pnHelpContext)
        *pnHelpContext = 0;
    // Judges the full text, not the copy, so a text cut short still counts as found. A missing
    // string gives FALSE, which sends ReportError to its fallback.
    return !text.IsEmpty();
}

BOOL CopyText(UINT nIDS, LPSTR lpszError, UINT nMaxError, PUINT pnHelpContext)
{
    CString text;
    text.LoadString(nIDS);
    AfxCopyErrorText(lpszError, nMaxError, text);
    if (pnHelpContext)
        *pnHelpContext = 0;
    return !text.IsEmpty();
}

} // namespace

CException::CException() : m_bAutoDelete(TRUE) {}
CException::CException(BOOL bAutoDelete) : m_bAutoDelete(bAutoDelete) {}
CException::~CException() = default;

void CException::Delete()
{
    // After this the pointer must not be used, unless the exception was built with m_bAutoDelete
    // FALSE.
    if (m_bAutoDelete)
        delete this;
}

BOOL CException::GetErrorMessage(LPSTR lpszError, UINT nMaxError, PUINT pnHelpContext)
{
    // The base class has no text: it leaves an empty string in the buffer and returns FALSE.
    AfxCopyErrorText(lpszError, nMaxError, "");
    if (pnHelpContext)
        *pnHelpContext = 0;
    return FALSE;
}

int CException::ReportError(UINT nType, UINT nMessageID)
{
    char text[512];
    // Texts longer than 511 characters are cut to fit the box's buffer.
    if (GetErrorMessage(text, sizeof text))
        return AfxMessageBox(text, nType);
    return AfxMessageBox(nMessageID ? nMessageID : AFX_IDP_NO_ERROR_AVAILABLE, nType);
}

CMemoryException::CMemoryException() = default;
CMemoryException::CMemoryException(BOOL bAutoDelete) : CException(bAutoDelete) {}

BOOL CMemoryException::GetErrorMessage(LPSTR lpszError, UINT nMaxError, PUINT pnHelpContext)
{
    return CopyText(AFX_IDS_MEMORY_EXCEPTION, lpszError, nMaxError, pnHelpContext);
}

CNotSupportedException::CNotSupportedException() = default;
CNotSupportedException::CNotSupportedException(BOOL bAutoDelete) : CException(bAutoDelete) {}

BOOL CNotSupportedException::GetErrorMessage(LPSTR lpszError, UINT nMaxError, PUINT pnHelpContext)
{
    return CopyText(AFX_IDS_NOT_SUPPORTED_EXCEPTION, lpszError, nMaxError, pnHelpContext);
}

// Has no text of its own, so ReportError on it would show the fallback string.
CUserException::CUserException() = default;
CUserException::CUserException(BOOL bAutoDelete) : CException(bAutoDelete) {}

CFileException::CFileException(int cause, LONG lOsError, LPCSTR lpszArchiveName)
    : m_cause(cause), m_lOsError(lOsError), m_strFileName(lpszArchiveName)
{
}

BOOL CFileException::GetErrorMessage(LPSTR lpszError, UINT nMaxError, PUINT pnHelpContext)
{
    // A cause outside the enum would select an unrelated string, so it is treated as having no
    // text.
    if (m_cause < none || m_cause > endOfFile)
        return CException::GetErrorMessage(lpszError, nMaxError, pnHelpContext);
    // For example, fileNotFound is 2 and selects AFX_IDP_FILE_NONE + 2.
    return CopyFormatted(AFX_IDP_FILE_NONE + m_cause, m_strFileName, lpszError, nMaxError, pnHelpContext);
}

// Many system codes share one cause, so the mapping cannot be reversed; ThrowOsError keeps the
// original code in the exception as well.
int CFileException::OsErrorToException(LONG lOsError)
{
    switch (lOsError) {
    case NO_ERROR:
        return none;
    case ERROR_FILE_NOT_FOUND:
        return fileNotFound;
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
    case ERROR_INVALID_NAME:
    case ERROR_BAD_PATHNAME:
    case ERROR_BAD_NETPATH:
    case ERROR_BAD_NET_NAME:
    case ERROR_FILENAME_EXCED_RANGE:
    case ERROR_DIRECTORY:
        return badPath;
    case ERROR_TOO_MANY_OPEN_FILES:
        return tooManyOpenFiles;
    case ERROR_ACCESS_DENIED:
    case ERROR_WRITE_PROTECT:
    case ERROR_NETWORK_ACCESS_DENIED:
    // A file that already exists is reported as accessDenied, since the enum has no cause of its
    // own for it.
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
        return accessDenied;
    case ERROR_INVALID_HANDLE:
        return invalidFile;
    case ERROR_CURRENT_DIRECTORY:
        return removeCurrentDir;
    case ERROR_CANNOT_MAKE:
        return directoryFull;
    case ERROR_NEGATIVE_SEEK:
    case ERROR_SEEK_ON_DEVICE:
    case ERROR_SEEK:
        return badSeek;
    case ERROR_CRC:
    case ERROR_GEN_FAILURE:
    case ERROR_NOT_READY:
    case ERROR_SECTOR_NOT_FOUND:
    case ERROR_READ_FAULT:
    case ERROR_WRITE_FAULT:
    case ERROR_IO_DEVICE:
    case ERROR_BAD_UNIT:
        return hardIO;
    case ERROR_SHARING_VIOLATION:
    case ERROR_SHARING_BUFFER_EXCEEDED:
        return sharingViolation;
    case ERROR_LOCK_VIOLATION:
    case ERROR_LOCK_FAILED:
    case ERROR_DRIVE_LOCKED:
        return lockViolation;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
        return diskFull;
    case ERROR_HANDLE_EOF:
        return endOfFile;
    default:
        return generic;
    }
}

void CFileException::ThrowOsError(LONG lOsError, LPCSTR lpszFileName)
{
    // Zero would map to none, which means no error, so a throw without a system code is raised as
    // generic.
    if (lOsError != 0)
        AfxThrowFileException(OsErrorToException(lOsError), lOsError, lpszFileName);
    AfxThrowFileException(generic, lOsError, lpszFileName);
}

CArchiveException::CArchiveException(int cause, LPCSTR lpszArchiveName)
    : m_cause(cause), m_strFileName(lpszArchiveName)
{
}

BOOL CArchiveException::GetErrorMessage(LPSTR lpszError, UINT nMaxError, PUINT pnHelpContext)
{
    if (m_cause < none || m_cause > badSchema)
        return CException::GetErrorMessage(lpszError, nMaxError, pnHelpContext);
    return CopyFormatted(AFX_IDP_ARCH_NONE + m_cause, m_strFileName, lpszError, nMaxError, pnHelpContext);
}

void AfxThrowMemoryException()
{
    // A static object, so that reporting a lack of memory needs no heap allocation for the
    // exception. FALSE keeps Delete from freeing it, and every throw hands out this same object.
    static CMemoryException s_memoryException(FALSE);
    throw &s_memoryException;
}

void AfxThrowNotSupportedException()
{
    // Created on the heap with m_bAutoDelete TRUE by default, so the catcher must call Delete or
    // it leaks. The throw functions below work the same way.
    throw new CNotSupportedException;
}

void AfxThrowUserException()
{
    throw new CUserException;
}

void AfxThrowFileException(int cause, LONG lOsError, LPCSTR lpszFileName)
{
    throw new CFileException(cause, lOsError, lpszFileName);
}

void AfxThrowArchiveException(int cause, LPCSTR lpszArchiveName)
{
    throw new CArchiveException(cause, lpszArchiveName);
}
