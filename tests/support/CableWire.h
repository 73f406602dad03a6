// What an archive sends over the cable, for tests of the validated blocks:
// a channel that records the wire and accepts every block, the blocks'
// data read back from the wire, and the search for a payload whose wire
// ends in a given last block. Header-only: only tests that link the
// archive layer include it.
#pragma once

#include "engine/archive/NotFile.h"
#include "engine/archive/ValidateFile.h"

#include <string.h>

#include <functional>
#include <string>
#include <vector>

namespace tov {

// Takes every block: each read answers "accepted".
class WireRecorder : public CNotFile {
public:
    explicit WireRecorder(std::string *wire) : m_wire(wire) {}
    UINT Read(void *lpBuf, UINT nCount) override
    {
        if (!nCount)
            return 0;
        *static_cast<BYTE *>(lpBuf) = CValidateFile::ReplyAccepted;
        return 1;
    }
    void Write(const void *lpBuf, UINT nCount) override { m_wire->append(static_cast<const char *>(lpBuf), nCount); }

private:
    std::string *m_wire;
};

// The data of each block on the wire, in order.
inline std::vector<std::string> WireBlocks(const std::string &wire)
{
    std::vector<std::string> blocks;
    size_t pos = 0;
    while (pos < wire.size()) {
        DWORD len = CValidateFile::BlockSize;
        if (wire[pos++] == CValidateFile::TypeSized) {
            memcpy(&len, wire.data() + pos, 4);
            pos += 4;
        }
        blocks.push_back(wire.substr(pos, len));
        pos += len + 4;
    }
    return blocks;
}

// The closing flush's empty stored block, alone in the last block (the
// writer's buffer was full just as its flush ended), and a flush cut by
// the buffer's end: its last two bytes, then the empty stored block the
// writer adds when it carries on.
inline std::string RepeatedFlushBlock()
{
    return std::string("\x00\x00\x00\xFF\xFF", 5);
}
inline std::string CutFlushBlock()
{
    return std::string("\xFF\xFF\x00\x00\x00\xFF\xFF", 7);
}

// The first payload made by make(n), n from 20000 up, whose transfer
// (store(payload, channel), which owns the channel) ends in a last block
// holding exactly lastBlock; empty when none is found.
inline std::string PayloadEndingInBlock(const std::string &lastBlock, const std::function<std::string(size_t)> &make,
                                        const std::function<BOOL(const std::string &, CFile *)> &store)
{
    size_t n = 20000;
    for (int tries = 0; tries < 4000; ++tries) {
        std::string payload = make(n), wire;
        if (!store(payload, new WireRecorder(&wire)))
            return std::string();
        std::vector<std::string> blocks = WireBlocks(wire);
        if (blocks.back() == lastBlock)
            return payload;
        // The compressed size grows with the payload: close in on the
        // length that puts the end where it is wanted.
        size_t missing = (lastBlock.size() + CValidateFile::BlockSize - blocks.back().size()) % CValidateFile::BlockSize;
        n += missing > 16 ? missing / 2 : 1;
    }
    return std::string();
}

} // namespace tov
