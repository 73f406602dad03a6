// A 1 MB moving van over the simulated parallel cable: bytes per second
// and the share of each end's time spent waiting for the other end, over
// an in-memory cable between two threads and over the cable file between
// two processes (the stand-in library, as the program uses it).
//   cable_bench [kilobytes]   (default 1024)
#include "bench/BenchData.h"
#include "channels/parallel/NtPortDLL.h"
#include "channels/parallel/ParallelPort.h"
#include "engine/archive/ArcHelper.h"
#include "engine/tasks/services/ProgressBase.h"
#include "platform/portio/MemoryCable.h"

#include <stdio.h>
#include <stdlib.h>

#include <string>
#include <thread>

namespace {

const size_t Chunk = 61440; // the transfer buffer of a fill


// Serves both ends of a transfer: the storing end fills data beforehand, and the loading end finds
// the van in data and the archive's byte count in wire afterwards.
class VanHelper : public CArcHelper {
public:
    VanHelper() : CArcHelper(g_arcTypeVan) {}
    // Both branches must keep to the same layout, a count followed by that many bytes, because the
    // loading end learns the size only from the count.
    BOOL Body(CArcArchive &ar) override
    {
        if (ar.IsStoring()) {
            WriteVarCount(ar, static_cast<DWORD>(data.size()));
            // Writes in pieces of at most Chunk bytes. A van of 1,048,576 bytes takes 17 full
            // pieces and a last one of 4,096.
            for (size_t pos = 0; pos < data.size(); pos += Chunk)
                ar.Write(data.data() + pos, static_cast<UINT>(data.size() - pos < Chunk ? data.size() - pos : Chunk));
            return TRUE;
        }
        // The string gets its full size first, since ReadExact writes straight into its buffer.
        data.assign(ReadVarCount(ar), '\0');
        ReadExact(ar, &data[0], static_cast<UINT>(data.size()));
        // Read after the last byte of the van, so that the count covers the whole body; Report
        // prints it as the compressed size.
        wire = ar.GetFileByteCount();
        return TRUE;
    }
    std::string data;
    ULONGLONG wire = 0;
};

double Seconds(LONGLONG ticks)
{
    LARGE_INTEGER f;
    QueryPerformanceFrequency(&f);
    return static_cast<double>(ticks) / static_cast<double>(f.QuadPart);
}

LONGLONG Now()
{
    LARGE_INTEGER c;
    QueryPerformanceCounter(&c);
    return c.QuadPart;
}

// Prints figures only if the van arrived byte for byte. Both waits are in seconds and are shown as
// shares of the given duration, so they must be measured against the same span.
void Report(const char *how, const std::string &sent, const VanHelper &got, double seconds, double loaderWait,
            double storerWait)
{
    if (got.data != sent) {
        printf("%s: the van arrived damaged\n", how);
        return;
    }
    printf("%s: %lu KB van (compressed to %lu bytes) in %.2f s: %.0f KB/s of van, %.0f KB/s compressed; "
           "waiting for the other end %.0f%% (loading end), %.0f%% (storing end)\n",
           how, static_cast<unsigned long>(sent.size() / 1024), static_cast<unsigned long>(got.wire), seconds,
           sent.size() / 1024.0 / seconds, got.wire / 1024.0 / seconds, 100 * loaderWait / seconds,
           100 * storerWait / seconds);
}

// Both ends in this process, one thread each.
int Threads(const std::string &van)
{
    // The two addresses are the ones the two ports below are given. The cable is declared before
    // the ports, so it outlives them.
    CMemoryCable cable(0x378, 0x278);
    CParallelPort loader("LPT1", 0x378, nullptr), storer("LPT2", 0x278, nullptr);
    CProgressBase loaderSink, storerSink;
    loader.SetProgress(&loaderSink);
    storer.SetProgress(&storerSink);
    // The two ends have to meet, one waiting and one calling, so the waiting end gets its own
    // thread while this one calls.
    std::thread serve([&]() { storer.WaitForCaller(); });
    loader.SyncAsCaller();
    serve.join();
    // Clears what the handshake added, so that the waiting time reported is that of the transfer
    // alone.
    loader.ResetStatistics();
    storer.ResetStatistics();
    BOOL stored = FALSE;
    LONGLONG start = Now();
    // The thread writes stored through a reference; it is read only after join, which makes the
    // value visible here without a lock.
    std::thread store([&]() {
        VanHelper out;
        out.data = van;
        stored = out.StoreToPort(&storer);
    });
    VanHelper in;
    BOOL loaded = in.LoadFromPort(&loader);
    store.join();
    // Taken after join, so the time runs until both ends have finished, not just the loading one.
    double seconds = Seconds(Now() - start);
    if (!loaded || !stored) {
        printf("threads: the transfer failed\n");
        return 1;
    }
    Report("two threads, in-memory cable", van, in, seconds, Seconds(loader.GetStatistics().qwWaitTicks),
           Seconds(storer.GetStatistics().qwWaitTicks));
    return 0;
}

// One end of the cable file through the stand-in library, with settings
// in a key of this process's own.
class LibraryEnd {
public:
    // Writes the cable's path and the end's number to the registry and names the key in
    // PORTIO_KEY, all before the first call on the library. The ok field tells whether enabling
    // the port range succeeded, and callers test it before they use the port.
    LibraryEnd(const std::string &cable, DWORD end) : port("LPT1", 0x378, nullptr)
    {
        char key[96];
        // The process id keeps the two processes apart: each writes its own End value without
        // touching the other's.
        snprintf(key, sizeof key, "Software\\TovanelBench\\%lu", GetCurrentProcessId());
        m_key = key;
        HKEY h;
        RegCreateKeyExA(HKEY_CURRENT_USER, key, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &h, nullptr);
        // The size of a REG_SZ value includes the terminating zero, hence the + 1.
        RegSetValueExA(h, "Cable", 0, REG_SZ, reinterpret_cast<const BYTE *>(cable.c_str()),
                       static_cast<DWORD>(cable.size() + 1));
        RegSetValueExA(h, "End", 0, REG_DWORD, reinterpret_cast<const BYTE *>(&end), sizeof end);
        RegCloseKey(h);
        SetEnvironmentVariableA("PORTIO_KEY", ("HKEY_CURRENT_USER\\" + m_key).c_str());
        library.SetDirectAccess(1);
        library.EnableRange(0x378, 0x379);
        ok = library.LastStatus(0) == 0;
        port.SetProgress(&sink);
    }
    // The body runs before the members are destroyed, so the library can still be called here.
    ~LibraryEnd()
    {
        library.DisableRange(0x378, 0x379);
        RegDeleteKeyA(HKEY_CURRENT_USER, m_key.c_str());
    }
    CNtPortDLL library;
    CParallelPort port;
    CProgressBase sink;
    BOOL ok = FALSE;

private:
    std::string m_key;
};

// The second process: stores the van and reports its waiting.
int Serve(const char *cable, size_t size)
{
    // This process takes end 1; Processes takes end 0 of the same cable.
    LibraryEnd end(cable, 1);
    if (!end.ok || !end.port.WaitForCaller())
        return 1;
    end.port.ResetStatistics();
    VanHelper out;
    // The same size and the same second argument as in main, so that the caller can compare what
    // it receives with its own van.
    out.data = BenchMixedData(size, 4711);
    LONGLONG start = Now();
    if (!out.StoreToPort(&end.port))
        return 1;
    // Standard output is the caller's pipe, and Processes parses exactly these two numbers: the
    // seconds waited, then the seconds in all.
    printf("%.4f %.4f\n", Seconds(end.port.GetStatistics().qwWaitTicks), Seconds(Now() - start));
    return 0;
}

// Starts this program again as the storing end and loads the van from it over a cable file. It
// returns 0 only if the load succeeded and the other process's report could be read.
int Processes(const std::string &van, const char *exe)
{
    char dir[MAX_PATH];
    GetTempPathA(MAX_PATH, dir);
    const std::string cable = std::string(dir) + "cable_bench.cable";
    // A file left by an earlier run must be gone before either end opens the cable.
    DeleteFileA(cable.c_str());
    // The other process's report comes through a pipe.
    SECURITY_ATTRIBUTES sa = {sizeof sa, nullptr, TRUE};
    HANDLE readEnd, writeEnd;
    CreatePipe(&readEnd, &writeEnd, &sa, 0);
    // Both pipe handles were created inheritable; the child needs only the write end.
    SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);
    STARTUPINFOA si = {};
    si.cb = sizeof si;
    si.dwFlags = STARTF_USESTDHANDLES;
    si.hStdOutput = writeEnd;
    si.hStdError = GetStdHandle(STD_ERROR_HANDLE);
    PROCESS_INFORMATION pi = {};
    // Gives the child four arguments counting the program's name, which is what main tests for.
    // The quotes keep paths with spaces in one piece.
    std::string cmd = std::string("\"") + exe + "\" --serve \"" + cable + "\" " + std::to_string(van.size());
    std::string folder(exe);
    // Keeps the path up to and including the last backslash, as the child's working folder.
    folder.resize(folder.find_last_of('\\') + 1);
    if (!CreateProcessA(nullptr, &cmd[0], nullptr, nullptr, TRUE, 0, nullptr, folder.c_str(), &si, &pi)) {
        printf("processes: the second process did not start\n");
        return 1;
    }
    // With this copy open, ReadFile below would wait for ever if the child ended without writing;
    // once it is closed, the child holds the only write end.
    CloseHandle(writeEnd);
    int rc = 1;
    {
        LibraryEnd end(cable, 0);
        if (end.ok && end.port.SyncAsCaller()) {
            end.port.ResetStatistics();
            LONGLONG start = Now();
            VanHelper in;
            BOOL loaded = in.LoadFromPort(&end.port);
            double seconds = Seconds(Now() - start);
            // The report is one short line that fits the pipe's buffer, so the child can finish
            // before anyone reads it.
            WaitForSingleObject(pi.hProcess, 60000);
            char report[128] = "";
            DWORD n = 0;
            ReadFile(readEnd, report, sizeof report - 1, &n, nullptr);
            report[n] = '\0';
            double storerWait = 0, storerSeconds = 0;
            if (loaded && sscanf(report, "%lf %lf", &storerWait, &storerSeconds) == 2) {
                // Report divides by this end's duration, so the child's wait is scaled to it
                // first. With 1.5 s waited of 3 s there and 4 s here, 2 s is passed and 50%
                // printed.
                Report("two processes, cable file", van, in, seconds, Seconds(end.port.GetStatistics().qwWaitTicks),
                       storerWait * seconds / storerSeconds);
                rc = 0;
            } else {
                printf("processes: the transfer failed\n");
            }
        }
    }
    CloseHandle(readEnd);
    CloseHandle(pi.hProcess);
    CloseHandle(pi.hThread);
    DeleteFileA(cable.c_str());
    return rc;
}

} // namespace

int main(int argc, char **argv)
{
    // The form in which Processes starts the second process; it must be tested before the first
    // argument is taken as a size.
    if (argc == 4 && strcmp(argv[1], "--serve") == 0)
        return Serve(argv[2], static_cast<size_t>(atol(argv[3])));
    long kb = argc > 1 ? atol(argv[1]) : 1024;
    if (kb <= 0)
        kb = 1024;
    const std::string van = BenchMixedData(static_cast<size_t>(kb) * 1024, 4711);
    char exe[MAX_PATH];
    GetModuleFileNameA(nullptr, exe, MAX_PATH);
    int rc = Threads(van);
    // The second test runs even if the first failed, and a failure of either stays in rc.
    rc |= Processes(van, exe);
    return rc;
}
