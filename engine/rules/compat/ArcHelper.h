// TEMPORARY stand-in for the archive library's CArcHelper (header, body,
// one message per failure), until that library is merged.
#pragma once

#include "ArcArchive.h"

// Frames a document in a file: both public calls go through Transfer, which opens the file, writes
// or checks the signature and version, and hands the archive to Body. A subclass overrides Body,
// which must read in the order it wrote. Callers get FALSE after a message, or when Body itself
// returns it.
struct CArcFileType {
    DWORD m_dwSignature;
    DWORD m_dwVersion;
};

inline CArcFileType g_arcTypeRuleSet = {0x52756C65, 5};

class CArcHelper {
public:
    explicit CArcHelper(const CArcFileType &type) : m_type(type) {}
    virtual ~CArcHelper() = default;
    virtual BOOL Body(CArcArchive &ar) { return FALSE; }

    BOOL StoreToFile(LPCSTR name) { return Transfer(name, true); }
    BOOL LoadFromFile(LPCSTR name) { return Transfer(name, false); }

private:
    BOOL Transfer(LPCSTR name, bool storing)
    {
        try {
            CFile file(name, storing ? (CFile::modeCreate | CFile::modeReadWrite | CFile::shareExclusive)
                                     : (CFile::modeRead | CFile::shareDenyWrite));
            CArcArchive ar(&file, storing ? CArchive::store : CArchive::load, this);
            if (storing) {
                ar << m_type.m_dwSignature << m_type.m_dwVersion << static_cast<BYTE>(0);
            } else {
                DWORD sig = 0, ver = 0;
                BYTE c = 0;
                ar >> sig >> ver >> c;
                if (sig != m_type.m_dwSignature || ver != m_type.m_dwVersion) {
                    AfxMessageBox("Invalid Tovanel file header", MB_ICONEXCLAMATION);
                    return FALSE;
                }
            }
            BOOL ok = Body(ar);
            // Closing flushes the buffer while still inside the try, so a disk that fills up here
            // is reported like other failures.
            ar.Close();
            return ok;
        } catch (CException *e) {
            char text[512] = "";
            e->GetErrorMessage(text, sizeof(text));
            AfxMessageBox(text[0] ? text : "Failed to open document.", MB_ICONEXCLAMATION);
            // MFC exceptions are caught by pointer, and the handler that ends them must delete
            // them.
            e->Delete();
            return FALSE;
        }
    }

    CArcFileType m_type;
};
