/*
 * Builds the paths of rule files from one folder: the override when it is set, otherwise the one
 * derived from the executable's own path.
 */
#include "engine/rules/RuleFiles.h"

namespace {

CString &RulesFolderOverride()
{
    static CString folder;
    return folder;
}

CString ExecutableRulesFolder()
{
    char path[MAX_PATH];
    DWORD n = GetModuleFileNameA(nullptr, path, MAX_PATH);
    // A result of MAX_PATH means that the path was cut off, so a relative folder is used.
    if (n == 0 || n >= MAX_PATH)
        return CString("Rules\\");
    CString folder(path);
    // Without a backslash, ReverseFind gives -1 and Left(0) leaves an empty prefix.
    folder = folder.Left(folder.ReverseFind('\\') + 1);
    return folder + "Rules\\";
}

} // namespace

void SetRulesFolder(LPCSTR lpszFolder)
{
    CString folder(lpszFolder ? lpszFolder : "");
    if (!folder.IsEmpty() && folder[folder.GetLength() - 1] != '\\')
        folder += '\\';
    RulesFolderOverride() = folder;
}

CString GetRulesFolder()
{
    const CString &folder = RulesFolderOverride();
    return folder.IsEmpty() ? ExecutableRulesFolder() : folder;
}

CString GetRulesFilePath(LPCSTR lpszName)
{
    return GetRulesFolder() + lpszName;
}

CString GetRuleSetFilePath(LPCSTR lpszRuleSetName)
{
    return GetRulesFolder() + lpszRuleSetName + RULESET_FILE_EXT;
}
