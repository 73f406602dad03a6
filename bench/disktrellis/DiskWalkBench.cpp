// Enumerating a folder tree of 20,000 files through the disk server against
// a plain FindFirstFile walk in the same process, in five runs of three
// walks of each kind, interleaved. Prints each run's ratio of the two
// kinds' times, the median of the five (the goal is at most 1.2) and their
// spread.
#include <windows.h>

#include <stdio.h>

#include <algorithm>
#include <vector>

#include "tests/support/ServerClient.h"
#include "tests/support/TestSupport.h"

namespace {

// 200 folders of 100 files give the 20,000 files that both walks must find for main to return 0.
const int kFolders = 200;
const int kFilesPerFolder = 100;

// Counts the files below a folder by recursion. Folders themselves are not counted, and one that
// cannot be opened adds 0, which shows up in the check at the end of main.
ULONGLONG PlainWalk(const std::string &folder)
{
    ULONGLONG count = 0;
    WIN32_FIND_DATAA data;
    HANDLE find = FindFirstFileA((folder + "\\*.*").c_str(), &data);
    if (find == INVALID_HANDLE_VALUE)
        return 0;
    do {
        const char *n = data.cFileName;
        if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
            // The entries for the folder itself and its parent must be skipped, or the recursion
            // would not end. In a do-while loop, continue jumps to the condition, so FindNextFileA
            // still moves on to the next entry.
            if (n[0] == '.' && (n[1] == 0 || (n[1] == '.' && n[2] == 0)))
                continue;
            count += PlainWalk(folder + "\\" + n);
        } else {
            ++count;
        }
    } while (FindNextFileA(find, &data));
    FindClose(find);
    return count;
}

// The counterpart of PlainWalk through the server's interfaces: it counts the same things, files
// but not folders, so that the two totals can be compared.
ULONGLONG ServerWalk(IBxTree *tree)
{
    ULONGLONG count = 0;
    IEnumBxTreeInfo *children = nullptr;
    if (FAILED(tree->EnumChildren(0, nullptr, 0, &children)))
        return 0;
    BXTREEINFO info[64];
    ULONG got = 0;
    HRESULT hr;
    do {
        // Entries come in batches of up to 64. By the COM enumerator convention a short last batch
        // returns S_FALSE with its entries still valid, so they are handled before hr is tested: a
        // folder of 100 files comes as 64 and then 36.
        hr = children->Next(64, info, &got);
        for (ULONG i = 0; i < got; ++i) {
            if (info[i].dwType == BXTYPE_TREE) {
                IBxTree *sub = nullptr;
                // A subfolder that does not open is left out of the count and the walk goes on;
                // the total then falls short of the expected number.
                if (SUCCEEDED(tree->OpenBxTree(info[i].pwcsName, STGM_SHARE_DENY_WRITE, nullptr, 0, &sub))) {
                    count += ServerWalk(sub);
                    sub->Release();
                }
            } else {
                ++count;
            }
            // The name and the property block of each entry belong to the caller. They are freed
            // only here because OpenBxTree above still needs the name.
            CoTaskMemFree(info[i].pwcsName);
            CoTaskMemFree(info[i].pProp);
        }
    } while (hr == S_OK);
    children->Release();
    return count;
}

double Seconds(LARGE_INTEGER from, LARGE_INTEGER to, LARGE_INTEGER frequency)
{
    return static_cast<double>(to.QuadPart - from.QuadPart) / static_cast<double>(frequency.QuadPart);
}

} // namespace

int main()
{
    tov::TempDir dir;
    for (int f = 0; f < kFolders; ++f) {
        std::string folder = dir / ("Folder " + std::to_string(f));
        CreateDirectoryA(folder.c_str(), nullptr);
        for (int i = 0; i < kFilesPerFolder; ++i) {
            // Share mode 0 and CREATE_NEW: a file that cannot be created is passed over here, and
            // main's final comparison with the expected count reveals it.
            HANDLE h = CreateFileA((folder + "\\file number " + std::to_string(i) + ".dat").c_str(), GENERIC_WRITE, 0,
                                   nullptr, CREATE_NEW, 0, nullptr);
            if (h != INVALID_HANDLE_VALUE) {
                DWORD put;
                WriteFile(h, "x", 1, &put, nullptr);
                CloseHandle(h);
            }
        }
    }
    // Declared after dir and therefore destroyed before it, while the folder object still exists.
    tov::ServerDll dll("Disktrellis.dll");
    IBxTreeMgr *manager = nullptr;
    if (FAILED(dll.Create(CLSID_Disktrellis, IID_IBxTreeMgr, reinterpret_cast<void **>(&manager)))) {
        printf("disktrellis_walk_bench: no disk server\n");
        return 1;
    }
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    // Both timing lambdas return seconds and put the number of files found in *count, replacing
    // the number of the walk before.
    auto timePlain = [&](ULONGLONG *count) {
        LARGE_INTEGER t0, t1;
        QueryPerformanceCounter(&t0);
        *count = PlainWalk(dir.Path());
        QueryPerformanceCounter(&t1);
        return Seconds(t0, t1, frequency);
    };
    // Opening and releasing the root are part of the server's time. If the root does not open, the
    // count stays 0 and the program ends with 1.
    auto timeServer = [&](ULONGLONG *count) {
        LARGE_INTEGER t0, t1;
        QueryPerformanceCounter(&t0);
        IBxTree *root = nullptr;
        *count = 0;
        if (SUCCEEDED(manager->OpenBxTree(tov::Wide(dir.Path()).c_str(), nullptr, STGM_SHARE_DENY_WRITE, nullptr, 0,
                                          &root))) {
            *count = ServerWalk(root);
            root->Release();
        }
        QueryPerformanceCounter(&t1);
        return Seconds(t0, t1, frequency);
    };
    // One walk of each first, so that both find the folders in the caches.
    ULONGLONG plainCount = 0, serverCount = 0;
    timePlain(&plainCount);
    timeServer(&serverCount);
    // Five runs, each three walks of both kinds, one of each in turn (the
    // order alternating), so that a busy moment of the computer weighs on
    // both kinds alike.
    const int kRuns = 5, kWalksPerRun = 3;
    std::vector<double> ratios, plainTimes, serverTimes;
    for (int run = 0; run < kRuns; ++run) {
        double plain = 0, server = 0;
        for (int walk = 0; walk < kWalksPerRun; ++walk) {
            // Run 0 goes plain, server, plain first and run 1 the other way round. Over the 15
            // pairs the plain walk goes first 8 times and the server 7 times, so neither gains
            // much from its place.
            if ((run + walk) % 2 == 0) {
                plain += timePlain(&plainCount);
                server += timeServer(&serverCount);
            } else {
                server += timeServer(&serverCount);
                plain += timePlain(&plainCount);
            }
        }
        // The sums become the mean of the three walks; the ratio of the run is taken from these
        // means, not from single walks.
        plain /= kWalksPerRun;
        server /= kWalksPerRun;
        plainTimes.push_back(plain);
        serverTimes.push_back(server);
        ratios.push_back(server / plain);
        printf("disktrellis_walk_bench: run %d: plain %.3f s, server %.3f s, ratio %.2f\n", run + 1, plain, server,
               server / plain);
    }
    // The interface must be released while dll is still alive, so before main ends.
    manager->Release();
    // Takes the vector by value, so that sorting leaves the order of the runs alone. With five
    // values it picks index 2, the middle one.
    auto median = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    };
    // These are iterators into ratios, so the vector must not change before the printf below reads
    // them.
    const auto spread = std::minmax_element(ratios.begin(), ratios.end());
    printf("disktrellis_walk_bench: %llu files; median of %d runs: plain FindFirstFile walk %.3f s, disk server walk "
           "%.3f s (%llu files); ratio %.2f (goal <= 1.20), spread %.2f-%.2f\n",
           plainCount, kRuns, median(plainTimes), median(serverTimes), serverCount, median(ratios), *spread.first,
           *spread.second);
    // The counts are those of the last walk of each kind. Success needs both to be equal and to be
    // 20,000; a missed speed goal does not change the exit code.
    return plainCount == serverCount && plainCount == kFolders * kFilesPerFolder ? 0 : 1;
}
