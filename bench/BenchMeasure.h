// What the benchmarks measure with: a millisecond clock and the heap bytes
// in use (block overheads included). Header-only.
#pragma once

#include <windows.h>

// Busy bytes of every heap of the process.
inline ULONGLONG BenchHeapBytes()
{
    HANDLE heaps[64];
    DWORD n = GetProcessHeaps(64, heaps);
    ULONGLONG total = 0;
    for (DWORD i = 0; i < n && i < 64; ++i) {
        PROCESS_HEAP_ENTRY e = {};
        HeapLock(heaps[i]);
        while (HeapWalk(heaps[i], &e))
            if (e.wFlags & PROCESS_HEAP_ENTRY_BUSY)
                total += e.cbData + e.cbOverhead;
        HeapUnlock(heaps[i]);
    }
    return total;
}

inline LARGE_INTEGER BenchNow()
{
    LARGE_INTEGER t;
    QueryPerformanceCounter(&t);
    return t;
}

// Milliseconds from a to b.
inline double BenchMs(LARGE_INTEGER a, LARGE_INTEGER b)
{
    LARGE_INTEGER f;
    QueryPerformanceFrequency(&f);
    return (b.QuadPart - a.QuadPart) * 1000.0 / f.QuadPart;
}
