// CConvertMismatchedNames: rewrites every path of a text that lies below an
// old location of a path map so that it lies below the new location.
#pragma once

#include "engine/tasks/services/Converter.h"
#include "engine/tasks/services/PathMap.h"

class CConvertMismatchedNames : public CConverter {
public:
    explicit CConvertMismatchedNames(const CPathMap &map);

    int ConvertPath(LPCSTR pszPath, int nLength, LPSTR pszOut, int nOutSize) override;

private:
    const CPathMap &m_map;
};
