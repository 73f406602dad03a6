// Writes the registry server's special trees, as this process sees them,
// to the file named on the command line: one "name=path" line each. Tests
// run it under another Windows version or another user name.
#include <windows.h>

#include <stdio.h>

#include "tests/support/ServerClient.h"

int main(int argc, char **argv)
{
    if (argc < 2)
        return 2;
    tov::ServerDll dll("Regtrellis.dll");
    IBxTreeMgr *manager = nullptr;
    if (FAILED(dll.Create(CLSID_Regtrellis, IID_IBxTreeMgr, reinterpret_cast<void **>(&manager))))
        return 3;
    FILE *out = fopen(argv[1], "wb");
    if (!out)
        return 4;
    for (const auto &entry : tov::ListSpecialTrees(manager))
        fprintf(out, "%s=%s\n", entry.first.c_str(), entry.second.c_str());
    fclose(out);
    manager->Release();
    return 0;
}
