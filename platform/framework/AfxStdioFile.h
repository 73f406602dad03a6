// CStdioFile: a file read and written as lines of text. In text mode (the
// default; typeBinary turns it off) WriteString writes "\n" as "\r\n";
// ReadString drops the line end in either form.
#pragma once

#include "platform/framework/AfxFile.h"

#include <vector>

class CStdioFile : public CFile {
    DECLARE_DYNAMIC(CStdioFile)
public:
    CStdioFile();
    CStdioFile(LPCSTR lpszFileName, UINT nOpenFlags);
    ~CStdioFile() override;

    BOOL Open(LPCSTR lpszFileName, UINT nOpenFlags, CFileException *pError = nullptr) override;
    DWORD GetPosition() const override;
    LONG Seek(LONG lOff, UINT nFrom) override;
    UINT Read(void *lpBuf, UINT nCount) override;
    void Write(const void *lpBuf, UINT nCount) override;
    void Abort() override;
    void Close() override;
    CFile *Duplicate() const override;

    // The next line without its line end; FALSE at the end of the file.
    BOOL ReadString(CString &rString);
    void WriteString(LPCSTR lpsz);

private:
    void DropReadBuffer();
    BOOL m_bText;
    std::vector<char> m_buf; // read ahead
    size_t m_bufPos;
};
