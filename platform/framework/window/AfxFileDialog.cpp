/*
 * Fills an OPENFILENAMEA, shows the Open or Save As dialog with it and reads the chosen path back.
 * The structure points into the object's own buffers and strings, so those must keep their place
 * until DoModal returns. GetFileName and GetFileExt cut their answers from the resulting path.
 */
#include "platform/framework/window/AfxFileDialog.h"

#include "common/SystemCalls.h"

#include <string.h>

IMPLEMENT_DYNAMIC(CFileDialog, CObject)

CFileDialog::CFileDialog(BOOL bOpenFileDialog, LPCSTR lpszDefExt, LPCSTR lpszFileName, DWORD dwFlags,
                         LPCSTR lpszFilter, CWnd *pParentWnd)
    : m_bOpenFileDialog(bOpenFileDialog), m_pParentWnd(pParentWnd)
{
    memset(&m_ofn, 0, sizeof m_ofn);
    m_szFileName[0] = m_szFileTitle[0] = 0;
    m_ofn.lStructSize = sizeof m_ofn;
    m_ofn.hInstance = AfxGetInstanceHandle();
    m_ofn.lpstrFile = m_szFileName;
    m_ofn.nMaxFile = MAX_PATH;
    m_ofn.lpstrFileTitle = m_szFileTitle;
    m_ofn.nMaxFileTitle = MAX_PATH;
    m_ofn.Flags = dwFlags | OFN_EXPLORER | OFN_ENABLESIZING;
    if (lpszFileName)
        lstrcpynA(m_szFileName, lpszFileName, MAX_PATH);
    if (lpszDefExt) {
        m_strDefExt = lpszDefExt;
        m_ofn.lpstrDefExt = m_strDefExt;
    }
    if (lpszFilter) {
        m_strFilter = lpszFilter;
        // The closing "||" becomes the double null that ends the list: "Text|*.txt||" turns into
        // "Text", "*.txt" and an empty string.
        m_strFilter.Replace('|', '\0');
        m_ofn.lpstrFilter = m_strFilter;
    }
}

CFileDialog::~CFileDialog() {}

INT_PTR CFileDialog::DoModal()
{
    CWnd *pOwner = CWnd::GetSafeOwner(m_pParentWnd);
    m_ofn.hwndOwner = pOwner ? pOwner->m_hWnd : nullptr;
    if (!m_ofn.lpstrTitle && !m_strTitle.IsEmpty())
        m_ofn.lpstrTitle = m_strTitle;
    CSystemCalls &calls = SystemCalls();
    BOOL(WINAPI * pfnDialog)(LPOPENFILENAMEA) = m_bOpenFileDialog ? calls.GetOpenFileNameA : calls.GetSaveFileNameA;
    // An entry left null in the table falls back to the linked system function.
    if (!pfnDialog)
        pfnDialog = m_bOpenFileDialog ? ::GetOpenFileNameA : ::GetSaveFileNameA;
    return pfnDialog(&m_ofn) ? IDOK : IDCANCEL;
}

CString CFileDialog::GetFileName() const
{
    CString path = GetPathName();
    // Without a backslash ReverseFind gives -1, so Mid(0) keeps the whole name.
    return path.Mid(path.ReverseFind('\\') + 1);
}

CString CFileDialog::GetFileExt() const
{
    CString name = GetFileName();
    int dot = name.ReverseFind('.');
    return dot < 0 ? CString() : name.Mid(dot + 1);
}
