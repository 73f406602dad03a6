// Storing through the archive stack (buffered archive, compressing stream,
// spanned file) against raw zlib deflate of the same bytes in memory.
//   archive_bench [megabytes]   (default 64)
#include "bench/BenchData.h"
#include "bench/BenchArchive.h"

#include <zlib.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <string>
#include <vector>

namespace {

// Compresses the data in one pass and returns the number of compressed bytes. The 64 KB output
// buffer is reused by each deflate call and its contents are dropped, so no disk or growing memory
// block enters the time.
size_t RawDeflate(const std::string &data)
{
    z_stream z;
    memset(&z, 0, sizeof z);
    deflateInit2(&z, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 15, 8, Z_DEFAULT_STRATEGY);
    std::vector<Bytef> out(65536);
    size_t total = 0;
    z.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(data.data()));
    z.avail_in = static_cast<uInt>(data.size());
    int flush = Z_NO_FLUSH;
    for (;;) {
        z.next_out = out.data();
        z.avail_out = static_cast<uInt>(out.size());
        deflate(&z, flush);
        total += out.size() - z.avail_out;
        // An output buffer with room left is the sign that the sync flush has handed over
        // everything. If the flush fills all 65536 bytes, avail_out is 0 and the loop goes round
        // again for the rest.
        if (z.avail_in == 0 && flush == Z_SYNC_FLUSH && z.avail_out != 0)
            break;
        // The flush is asked for only once all input is taken, so at least one more deflate call
        // follows to push out what zlib still holds.
        if (z.avail_in == 0)
            flush = Z_SYNC_FLUSH;
    }
    deflateEnd(&z);
    return total;
}

} // namespace

int main(int argc, char **argv)
{
    // atoi gives 0 for text that is not a number, so such an argument falls back to 64 like a
    // negative one.
    int mb = argc > 1 ? atoi(argv[1]) : 64;
    if (mb <= 0)
        mb = 64;
    std::string data = BenchMixedData(static_cast<size_t>(mb) * 1024 * 1024);
    char dir[MAX_PATH];
    GetTempPathA(MAX_PATH, dir);
    std::string path = std::string(dir) + "archive_bench.qdv";

    // Larger than any real time, so the first round replaces both; the fastest of three rounds
    // then counts.
    double bestArchive = 1e30, bestRaw = 1e30;
    size_t rawBytes = 0;
    for (int round = 0; round < 3; ++round) {
        double t0 = BenchSeconds();
        // Constructing the helper lies inside the timed span.
        CBenchVan helper(data);
        if (!helper.StoreToFile(path.c_str())) {
            fprintf(stderr, "archive_bench: storing failed\n");
            return 1;
        }
        double t1 = BenchSeconds();
        rawBytes = RawDeflate(data);
        double t2 = BenchSeconds();
        bestArchive = t1 - t0 < bestArchive ? t1 - t0 : bestArchive;
        bestRaw = t2 - t1 < bestRaw ? t2 - t1 : bestRaw;
    }
    WIN32_FILE_ATTRIBUTE_DATA info;
    GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &info);
    DeleteFileA(path.c_str());

    // The size cancels out of the ratio: 64 MB in 2.0 s against 1.8 s gives 32.0 and 35.6 MB/s, a
    // ratio of 0.9.
    double archiveRate = mb / bestArchive, rawRate = mb / bestRaw;
    printf("archive_bench: %d MB mixed data, compressed to %lu bytes (raw zlib %lu)\n", mb,
           static_cast<unsigned long>(info.nFileSizeLow), static_cast<unsigned long>(rawBytes));
    printf("archive stack into a file: %.1f MB/s\n", archiveRate);
    printf("raw zlib deflate in memory: %.1f MB/s\n", rawRate);
    printf("ratio (archive / raw): %.3f (goal >= 0.9)\n", archiveRate / rawRate);
    return 0;
}
