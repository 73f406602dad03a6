// Enumerating a folder tree of 20,000 files through the disk server against
// a plain FindFirstFile walk in the same process. Prints both times and
// their ratio (the goal is at most 1.3).
#include <windows.h>

#include <stdio.h>

#include "tests/support/ServerClient.h"
#include "tests/support/TestSupport.h"

namespace {

const int kFolders = 200;
const int kFilesPerFolder = 100;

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
        hr = children->Next(64, info, &got);
        for (ULONG i = 0; i < got; ++i) {
            if (info[i].dwType == BXTYPE_TREE) {
                IBxTree *sub = nullptr;
                if (SUCCEEDED(tree->OpenBxTree(info[i].pwcsName, STGM_SHARE_DENY_WRITE, nullptr, 0, &sub))) {
                    count += ServerWalk(sub);
                    sub->Release();
                }
            } else {
                ++count;
            }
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
            HANDLE h = CreateFileA((folder + "\\file number " + std::to_string(i) + ".dat").c_str(), GENERIC_WRITE, 0,
                                   nullptr, CREATE_NEW, 0, nullptr);
            if (h != INVALID_HANDLE_VALUE) {
                DWORD put;
                WriteFile(h, "x", 1, &put, nullptr);
                CloseHandle(h);
            }
        }
    }
    tov::ServerDll dll("Disktrellis.dll");
    IBxTreeMgr *manager = nullptr;
    if (FAILED(dll.Create(CLSID_Disktrellis, IID_IBxTreeMgr, reinterpret_cast<void **>(&manager)))) {
        printf("disktrellis_walk_bench: no disk server\n");
        return 1;
    }
    LARGE_INTEGER frequency, t0, t1;
    QueryPerformanceFrequency(&frequency);
    double plainBest = 1e9, serverBest = 1e9;
    ULONGLONG plainCount = 0, serverCount = 0;
    // Alternate the two walks and keep the best of each, so caches treat them alike.
    for (int round = 0; round < 5; ++round) {
        QueryPerformanceCounter(&t0);
        plainCount = PlainWalk(dir.Path());
        QueryPerformanceCounter(&t1);
        plainBest = std::min(plainBest, Seconds(t0, t1, frequency));

        QueryPerformanceCounter(&t0);
        IBxTree *root = nullptr;
        if (SUCCEEDED(manager->OpenBxTree(tov::Wide(dir.Path()).c_str(), nullptr, STGM_SHARE_DENY_WRITE, nullptr, 0,
                                          &root))) {
            serverCount = ServerWalk(root);
            root->Release();
        }
        QueryPerformanceCounter(&t1);
        serverBest = std::min(serverBest, Seconds(t0, t1, frequency));
    }
    manager->Release();
    printf("disktrellis_walk_bench: %llu files; plain FindFirstFile walk %.3f s, disk server walk %.3f s (%llu "
           "files); ratio %.2f (goal <= 1.30)\n",
           plainCount, plainBest, serverBest, serverCount, serverBest / plainBest);
    return plainCount == serverCount && plainCount == kFolders * kFilesPerFolder ? 0 : 1;
}
