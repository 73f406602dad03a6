// A small archive for transfer tests (a count of numbers that the reader
// checks one by one), and the bytes a helper stores, caught in memory.
// Header-only: only tests that link the archive layer include it.
#pragma once

#include "engine/archive/ArcArchive.h"
#include "engine/archive/ArcFileType.h"
#include "engine/archive/ArcHelper.h"
#include "engine/archive/NotFile.h"

#include <string>

namespace tov {

inline const CArcFileType &SampleArchiveType()
{
    static const CArcFileType type = [] {
        CArcFileType t;
        t.Init(0x54657374, 3); // 'Test'
        return t;
    }();
    return type;
}

class CSampleArchive : public CArcHelper {
public:
    explicit CSampleArchive(DWORD nCount) : CArcHelper(SampleArchiveType()), m_nCount(nCount) {}
    BOOL Body(CArcArchive &ar) override
    {
        for (DWORD i = 0; i < m_nCount; ++i) {
            if (ar.IsStoring()) {
                ar << i * 2654435761u;
                continue;
            }
            DWORD v = 0;
            ar >> v;
            if (v != i * 2654435761u)
                return FALSE;
            if (i == m_nCount / 2)
                m_nCountedHalfWay = ar.GetFileByteCount();
        }
        return TRUE;
    }
    DWORD m_nCount;
    ULONGLONG m_nCountedHalfWay = 0;
};

// A channel that keeps what is written into it.
class CCaptureFile : public CNotFile {
public:
    explicit CCaptureFile(std::string *pOut) : m_pOut(pOut) {}
    void Write(const void *lpBuf, UINT nCount) override { m_pOut->append(static_cast<const char *>(lpBuf), nCount); }

private:
    std::string *m_pOut;
};

// The bytes the helper sends over a remote channel.
inline std::string StoredBytes(CArcHelper &helper)
{
    std::string out;
    helper.StoreToNetwork(new CCaptureFile(&out));
    return out;
}

} // namespace tov
