// A van over the network against the same van filled to a file: the archive
// stack (buffered archive, compressing stream) over a data socket to a peer
// that takes every byte, and over a spanned file. The goal: the network at
// least 0.9 times as fast as the file.
//   network_bench [megabytes]                  (default 64) to a scripted
//                                              peer on this computer's loopback
//   network_bench megabytes --peer HOST PORT   to a peer listening there
//                                              (tools/netpair bench: the
//                                              other side of the pair)
#include "bench/BenchArchive.h"
#include "bench/BenchData.h"
#include "channels/network/DataSocket.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

std::string Folder(const char *path)
{
    std::string s(path);
    size_t slash = s.find_last_of('\\');
    return slash == std::string::npos ? std::string(".") : s.substr(0, slash);
}

// Starts the scripted peer of the tests on loopback; its port, or 0.
UINT StartLoopbackPeer(const std::string &dir, HANDLE *pProcess)
{
    char module[MAX_PATH];
    GetModuleFileNameA(nullptr, module, MAX_PATH);
    // build\bench\bin\network_bench.exe -> build\tests\bin\scripted_peer.exe
    const std::string peer = Folder(Folder(Folder(module).c_str()).c_str()) + "\\tests\\bin\\scripted_peer.exe";
    const std::string ready = "tovbench-" + std::to_string(GetCurrentProcessId());
    HANDLE event = CreateEventA(nullptr, TRUE, FALSE, ready.c_str());
    const std::string script = dir + "\\peer.txt", result = dir + "\\peer-result.txt";
    FILE *f = fopen(script.c_str(), "w");
    if (!f)
        return 0;
    fprintf(f, "listen l 127.0.0.1 0 PORT\nsave PORT port\nsignal %s\naccept d l 60000\nread-all d VAN 600000\n",
            ready.c_str());
    fclose(f);
    std::string command = "\"" + peer + "\" \"" + script + "\" \"" + result + "\"";
    std::vector<char> line(command.begin(), command.end());
    line.push_back('\0');
    STARTUPINFOA si = {};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi = {};
    if (!CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, dir.c_str(), &si, &pi))
        return 0;
    CloseHandle(pi.hThread);
    *pProcess = pi.hProcess;
    HANDLE both[] = {event, pi.hProcess};
    if (WaitForMultipleObjects(2, both, FALSE, 30000) != WAIT_OBJECT_0)
        return 0;
    char text[256] = "";
    f = fopen(result.c_str(), "r");
    if (!f || !fgets(text, sizeof text, f))
        return 0;
    fclose(f);
    unsigned b0 = 0, b1 = 0;
    sscanf(text, "port=%2x%2x", &b0, &b1);
    return b0 | (b1 << 8);
}

} // namespace

int main(int argc, char **argv)
{
    const size_t mb = argc > 1 ? static_cast<size_t>(atoi(argv[1])) : 64;
    std::string host = "127.0.0.1";
    UINT port = 0;
    if (argc > 4 && strcmp(argv[2], "--peer") == 0) {
        host = argv[3];
        port = static_cast<UINT>(atoi(argv[4]));
    }
    if (!AfxSocketInit())
        return 1;
    char temp[MAX_PATH];
    GetTempPathA(MAX_PATH, temp);
    const std::string dir = std::string(temp) + "tov_network_bench";
    CreateDirectoryA(dir.c_str(), nullptr);
    HANDLE peer = nullptr;
    if (!port && !(port = StartLoopbackPeer(dir, &peer))) {
        printf("network_bench: the peer did not start\n");
        return 1;
    }
    const std::string data = BenchMixedData(mb << 20);

    CDataSocket::SetDefaultTimeOut(0);
    CDataSocket socket;
    if (!socket.CreateAndConnect(0, host.c_str(), port)) {
        printf("network_bench: cannot connect to %s:%u\n", host.c_str(), port);
        return 1;
    }
    // Best of three each, taken in turns: the machine may be busy with other work.
    const std::string file = dir + "\\van.qdv";
    double network = 1e9, toFile = 1e9;
    BOOL sent = TRUE, filled = TRUE;
    for (int round = 0; round < 3; ++round) {
        double t0 = BenchSeconds();
        sent = CBenchVan(data).StoreToSocket(&socket) && sent;
        network = std::min(network, BenchSeconds() - t0);
        t0 = BenchSeconds();
        filled = CBenchVan(data).StoreToFile(file.c_str()) && filled;
        toFile = std::min(toFile, BenchSeconds() - t0);
        DeleteFileA(file.c_str());
    }
    const ULONGLONG wire = socket.GetTotalBytes() / 3;
    socket.ShutDown(CAsyncSocket::sends);
    socket.Close();
    if (peer) {
        WaitForSingleObject(peer, 60000);
        CloseHandle(peer);
    }

    const double mbs = static_cast<double>(mb);
    printf("van of %u MB (%u MB on the wire) to %s: network %.1f MB/s, file %.1f MB/s, ratio %.3f (goal >= 0.9)%s\n",
           static_cast<unsigned>(mb), static_cast<unsigned>(wire >> 20), host.c_str(), mbs / network, mbs / toFile,
           toFile / network, sent && filled ? "" : " (a transfer failed)");
    return sent && filled ? 0 : 1;
}
