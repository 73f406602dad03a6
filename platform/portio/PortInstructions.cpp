#include "platform/portio/PortInstructions.h"

#include "common/SystemCalls.h"
#include "platform/portio/NtPortOrdinals.h"

namespace {

// The library's instructions, looked up once. The library stays loaded for
// the rest of the process: the program reached the ports through it.
struct LibraryInstructions {
    LibraryInstructions()
    {
        HMODULE module = LoadLibraryA("ntport.dll");
        if (!module)
            return;
        in = reinterpret_cast<NTPORT_READ_BYTE_PROC>(
            reinterpret_cast<void *>(GetProcAddress(module, MAKEINTRESOURCEA(NTPORT_READ_BYTE))));
        out = reinterpret_cast<NTPORT_WRITE_BYTE_PROC>(
            reinterpret_cast<void *>(GetProcAddress(module, MAKEINTRESOURCEA(NTPORT_WRITE_BYTE))));
    }
    NTPORT_READ_BYTE_PROC in = nullptr;
    NTPORT_WRITE_BYTE_PROC out = nullptr;
};

const LibraryInstructions &Library()
{
    static LibraryInstructions s_library;
    return s_library;
}

} // namespace

BYTE PortIn(WORD wPort)
{
    if (auto call = SystemCalls().PortIn)
        return call(wPort);
    return Library().in ? Library().in(wPort) : 0xFF;
}

void PortOut(WORD wPort, BYTE bValue)
{
    if (auto call = SystemCalls().PortOut)
        call(wPort, bValue);
    else if (Library().out)
        Library().out(wPort, bValue);
}
