// Filling a moving van through the real servers against `tar -c | gzip -6`
// of the same tree, and unloading it against a plain create-and-write loop
// of the same files, for two trees made on the bench computer's C::
//   - 200 MB of mixed files: thousands of small ones, some of a few hundred
//     KB, a few large ones; text-like, mixed and random bytes;
//   - 20,000 files of 1-4 KB (the cost per item).
// tar and gzip run on the Linux side, on the same folder, started through
// Wine's Unix shell, which times them and writes the figure to a file. The
// fill's time is the whole task: the computers' roots, the task items,
// then the tree read through the servers, the journals built and the van
// written. Prints one table of the ratios and the
// load average of the machine.
#include "tests/engine/tasks/MigrationFixture.h"

#include "bench/BenchData.h"
#include "bench/BenchMeasure.h"

#include <stdio.h>
#include <string.h>

#include <string>
#include <vector>

namespace {

const unsigned kMB = 1024 * 1024;

// Bytes no compressor can shorten.
std::string RandomData(size_t size, unsigned seed)
{
    std::string s(size, '\0');
    unsigned x = seed * 2654435761u + 7;
    for (size_t i = 0; i < size; ++i) {
        x = x * 1103515245u + 12345u;
        s[i] = static_cast<char>(x >> 16);
    }
    return s;
}

struct File {
    std::string rel;
    std::string (*make)(size_t, unsigned);
    size_t size;
    unsigned seed;
};

std::string Numbered(const char *format, unsigned a, unsigned b = 0)
{
    char text[64];
    snprintf(text, sizeof text, format, a, b);
    return text;
}

std::vector<File> MixedTree()
{
    std::vector<File> files;
    unsigned seed = 1;
    // Small files: 1-12 KB, a hundred to a folder.
    for (unsigned i = 0; i < 6000; ++i, ++seed)
        files.push_back({Numbered("docs\\folder %03u\\note_%05u.txt", i / 100, i), BenchMixedData,
                         1024 + (seed * 7919u) % (11 * 1024), seed});
    // Files of 32-512 KB, every third one random.
    for (unsigned i = 0; i < 200; ++i, ++seed)
        files.push_back({Numbered("media\\set %02u\\item_%04u.dat", i / 50, i), i % 3 ? BenchMixedData : RandomData,
                         32 * 1024 + (seed * 104729u) % (480 * 1024), seed});
    size_t total = 0;
    for (const File &f : files)
        total += f.size;
    // Large files up to 200 MB: text-like and mixed, and random.
    for (unsigned i = 0; total < 200 * kMB; ++i, ++seed) {
        size_t size = 200 * kMB - total < 24 * kMB ? 200 * kMB - total : 24 * kMB;
        files.push_back({Numbered("large\\archive_%02u.big", i), i % 3 == 2 ? RandomData : BenchMixedData, size, seed});
        total += size;
    }
    return files;
}

std::vector<File> SmallTree()
{
    std::vector<File> files;
    for (unsigned i = 0; i < 20000; ++i)
        files.push_back({Numbered("small\\folder %03u\\file_%05u.txt", i / 100, i), BenchMixedData,
                         1024 + ((i + 1) * 7919u) % (3 * 1024 + 1), i + 1});
    return files;
}

std::string ParentOf(const std::string &path)
{
    return path.substr(0, path.find_last_of('\\'));
}

ULONGLONG FileSize(const std::string &path)
{
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data))
        return 0;
    return (static_cast<ULONGLONG>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
}

// Sum of the sizes of the files below a folder.
ULONGLONG TreeBytes(const std::string &folder, size_t *count)
{
    ULONGLONG total = 0;
    WIN32_FIND_DATAA data;
    HANDLE find = FindFirstFileA((folder + "\\*").c_str(), &data);
    if (find == INVALID_HANDLE_VALUE)
        return 0;
    do {
        const std::string name = data.cFileName;
        if (name == "." || name == "..")
            continue;
        if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
            total += TreeBytes(folder + "\\" + name, count);
        } else {
            total += (static_cast<ULONGLONG>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
            ++*count;
        }
    } while (FindNextFileA(find, &data));
    FindClose(find);
    return total;
}

struct Figures {
    const char *name;
    size_t files = 0;
    ULONGLONG bytes = 0;
    double tarMs = 0, fillMs = 0, readMs = 0, loopMs = 0, unloadMs = 0;
    ULONGLONG tgzBytes = 0, vanBytes = 0;
    std::string load;
    bool sound = true;
};

// One tree on an old computer of one drive (its C: a folder of the run),
// filled into a van and unloaded onto a new computer of one drive.
class VanRun : public livetest::MigrationFixture {
public:
    void TestBody() override {}

    livetest::ComputerPlan OldPlan() override
    {
        return livetest::ComputerPlan("Old").Disk(1, oldC, "Drive C Root Directory", "<Root Directory>");
    }
    livetest::ComputerPlan NewPlan() override
    {
        return livetest::ComputerPlan("New").Disk(1, newC, "Drive C Root Directory", "<Root Directory>");
    }

    void Measure(const std::vector<File> &files, Figures &f)
    {
        for (const File &file : files)
            Write(oldC + "\\" + file.rel, file.make(file.size, file.seed));
        f.bytes = TreeBytes(oldC, &f.files);
        TarGzip(f);
        LARGE_INTEGER a = BenchNow();
        const BOOL filled = Fill();
        LARGE_INTEGER b = BenchNow();
        f.fillMs = BenchMs(a, b);
        f.vanBytes = FileSize(van);
        Check(filled, "the fill failed", f);
        Loop(files, f);
        a = BenchNow();
        const BOOL unloaded = filled && Unload();
        b = BenchNow();
        f.unloadMs = BenchMs(a, b);
        Check(unloaded, "the unload failed", f);
        size_t count = 0;
        Check(TreeBytes(newC, &count) == f.bytes && count == f.files, "the unload left other files", f);
        Check(boxes.Count() == 0, "a message box showed", f);
    }

private:
    void Check(bool ok, const char *what, Figures &f)
    {
        if (ok)
            return;
        printf("van_bench: %s: %s %s\n", f.name, what, boxes.LastText().c_str());
        f.sound = false;
    }

    // tar -c | gzip -6 of the old computer's C: on the Linux side; the shell
    // writes the milliseconds and the load average to a file when done.
    void TarGzip(Figures &f)
    {
        const std::string tgz = dir / "tree.tar.gz";
        const std::string done = dir / "tar.done";
        const std::string script =
            "s=$(date +%s%N); tar -C " + tov::ShellQuoted(tov::UnixPath(oldC)) + " -cf - . | gzip -6 >" +
            tov::ShellQuoted(tov::UnixPath(tgz)) + "; e=$(date +%s%N); echo $(( (e - s) / 1000000 )) $(cat /proc/loadavg) >" +
            tov::ShellQuoted(tov::UnixPath(done + ".tmp")) + "; mv " + tov::ShellQuoted(tov::UnixPath(done + ".tmp")) + " " +
            tov::ShellQuoted(tov::UnixPath(done));
        Check(tov::StartUnixShell(script), "the Unix shell did not start", f);
        // A Unix process has no handle to wait on: its file says it ended.
        std::string text;
        for (int i = 0; i < 30000 && !tov::ReadFileBytes(done, &text); ++i)
            Sleep(20);
        double ms = 0;
        char load[64] = "";
        Check(sscanf(text.c_str(), "%lf %63[^\n]", &ms, load) >= 1, "tar | gzip did not report", f);
        f.tarMs = ms;
        f.load = load;
        f.tgzBytes = FileSize(tgz);
    }

    // The same files created and written by a plain loop, their bytes read
    // into memory by a plain loop first (timed apart: what reading the
    // files costs under Wine).
    void Loop(const std::vector<File> &files, Figures &f)
    {
        const std::string target = dir / "loop";
        std::vector<std::string> bytes(files.size());
        LARGE_INTEGER a = BenchNow();
        for (size_t i = 0; i < files.size(); ++i)
            tov::ReadFileBytes(oldC + "\\" + files[i].rel, &bytes[i]);
        f.readMs = BenchMs(a, BenchNow());
        a = BenchNow();
        std::string made;
        for (size_t i = 0; i < files.size(); ++i) {
            const std::string path = target + "\\" + files[i].rel;
            if (ParentOf(path) != made) {
                made = ParentOf(path);
                tov::MakeDirs(made);
            }
            HANDLE h = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
            DWORD written = 0;
            const bool ok = h != INVALID_HANDLE_VALUE &&
                            WriteFile(h, bytes[i].data(), static_cast<DWORD>(bytes[i].size()), &written, nullptr) &&
                            written == bytes[i].size();
            if (h != INVALID_HANDLE_VALUE)
                CloseHandle(h);
            Check(ok, "the loop could not write a file", f);
        }
        f.loopMs = BenchMs(a, BenchNow());
        bytes.clear();
        tov::DeleteTree(target);
    }
};

void Row(const char *what, const char *tree, const char *base, double baseFig, const char *ours, double ourFig,
         double ratio, const char *goal, bool met)
{
    printf("| %-32s | %-15s | %-12s %9.2f | %-12s %9.2f | %6.3fx | %-8s | %-4s |\n", what, tree, base, baseFig, ours, ourFig,
           ratio, goal, met ? "met" : "MISS");
}

} // namespace

// "van_bench small" measures the small files alone (for a profile).
int main(int argc, char **argv)
{
    Figures mixed, small;
    mixed.name = "200 MB mixed";
    small.name = "20,000 x 1-4 KB";
    if (argc < 2 || strcmp(argv[1], "small") != 0) {
        VanRun run;
        run.Measure(MixedTree(), mixed);
    }
    {
        VanRun run;
        run.Measure(SmallTree(), small);
    }
    for (const Figures *f : {&mixed, &small})
        printf("van_bench: %s: %u files, %.1f MB; a plain read loop of them under Wine %.2f s; load average "
               "(1, 5, 15 min) after tar | gzip: %s%s\n",
               f->name, static_cast<unsigned>(f->files), f->bytes / double(kMB), f->readMs / 1000, f->load.c_str(),
               f->sound ? "" : " (UNSOUND: see above)");
    printf("| %-32s | %-15s | %-22s | %-22s | %-7s | %-8s | %-4s |\n", "measure", "tree", "baseline", "Tovanel", "ratio",
           "goal", "");
    printf("|%s|%s|%s|%s|%s|%s|%s|\n", std::string(34, '-').c_str(), std::string(17, '-').c_str(),
           std::string(24, '-').c_str(), std::string(24, '-').c_str(), std::string(9, '-').c_str(),
           std::string(10, '-').c_str(), std::string(6, '-').c_str());
    const double speedGoal[] = {0.9, 0.7};
    const char *speedText[] = {">= 0.9x", ">= 0.7x"};
    int i = 0;
    for (const Figures *f : {&mixed, &small}) {
        const double r = f->tarMs / f->fillMs;
        Row("fill speed vs tar -c | gzip -6", f->name, "tar|gzip s", f->tarMs / 1000, "fill s", f->fillMs / 1000, r,
            speedText[i], r >= speedGoal[i]);
        ++i;
    }
    for (const Figures *f : {&mixed, &small}) {
        const double r = f->loopMs / f->unloadMs;
        Row("unload speed vs write loop", f->name, "loop s", f->loopMs / 1000, "unload s", f->unloadMs / 1000, r,
            ">= 0.8x", r >= 0.8);
    }
    for (const Figures *f : {&mixed, &small}) {
        const double r = static_cast<double>(f->vanBytes) / static_cast<double>(f->tgzBytes);
        Row("van size vs .tar.gz", f->name, ".tar.gz MB", f->tgzBytes / double(kMB), "van MB", f->vanBytes / double(kMB),
            r, "<= 1.05x", r <= 1.05);
    }
    return mixed.sound && small.sound ? 0 : 1;
}
