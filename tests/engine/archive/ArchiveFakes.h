// Fakes for the archive tests: a scripted byte channel and a fake disk
// whose volumes fill up and can be changed.
#pragma once

#include "engine/archive/NotFile.h"
#include "engine/archive/SpanFile.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace tov {

// A channel that records what is written and serves a script to readers,
// a few bytes per read (so readers must loop). With autoAccept it answers
// 0x10 to everything once the script is used up, as a receiver that takes
// every block.
class ScriptedChannel : public CNotFile {
public:
    explicit ScriptedChannel(const std::string &script = std::string(), UINT maxChunk = 7)
        : in(script), chunk(maxChunk)
    {
    }
    ~ScriptedChannel() override
    {
        if (deleted)
            *deleted = true;
    }
    UINT Read(void *lpBuf, UINT nCount) override;
    void Write(const void *lpBuf, UINT nCount) override { out.append(static_cast<const char *>(lpBuf), nCount); }
    void Abort() override { ++aborts; }
    void Close() override { ++closes; }

    std::string in;
    size_t inPos = 0;
    std::string out;
    UINT chunk;
    bool autoAccept = false;
    int aborts = 0;
    int closes = 0;
    bool *deleted = nullptr;
};

// One disk drive in memory: its files and its free bytes. Installing it
// makes it the spanned files' volume opener.
class FakeDisk : public CSpanVolumeOpener {
public:
    explicit FakeDisk(DWORD freeBytes = 0xFFFFFFFF);
    ~FakeDisk() override;

    CFile *OpenVolume(LPCSTR lpszPath, UINT nOpenFlags, CFileException *pError) override;
    BOOL RemoveVolume(LPCSTR lpszPath) override;

    std::map<std::string, std::string> files;
    DWORD freeBytes;
    int opens = 0;

private:
    CSpanVolumeOpener *m_prev;
};

std::string Bytes(std::initializer_list<int> bytes);
std::string Hex(const std::string &bytes);
// Mixed data: runs of text-like bytes and runs of random bytes.
std::string MixedData(size_t size, unsigned seed);
// Inflates a zlib stream with zlib itself, block by block; fails the test
// when the stream ends (Z_STREAM_END) or a block is marked final.
std::string IndependentInflate(const std::string &stream);
// The text of the CBxException that f raises, or "not raised".
CString RaisedText(const std::function<void()> &f);

} // namespace tov
