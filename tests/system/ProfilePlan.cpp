/*
 * Plans a sample profile for one of two computers in memory: folders, files, shortcuts and
 * registry values. MakeProfile looks up the shell folders and feeds a Builder, which appends to
 * the plan and draws names, sizes and content seeds from one seeded generator. The same options
 * and shell folders therefore give the same plan, but an added or moved call changes the draws
 * after it. Except for files with given text, the plan holds no contents; PlannedBytes computes
 * any range of them from the file's seed. ProfileCaptureScope names the folders and registry
 * branches in which to look for the profile afterwards.
 */
#include "tests/system/ProfilePlan.h"

#include <shlobj.h>

#include <algorithm>
#include <cstdio>
#include <set>

namespace systest {

namespace {

const char kVendor[] = "Tovsample Software";
const char kEditor[] = "Notepad Plus";
const char kGames[] = "Sample Games";
const char kSolitaire[] = "Solitaire Deluxe";

// Head and tail of the big file hold data; everything between is a hole.
const ULONGLONG kBigFileSize = (4ull << 30) + 123457;
// In a sparse file PlannedBytes gives zeros from offset 65536 up to the last 4096 bytes. For the
// big file of 4295090753 bytes the hole ends at offset 4295086657.
const size_t kSparseHead = 65536;
const size_t kSparseTail = 4096;
// The longest document path.
const size_t kMaxPath = 200;

// Mixes the bits with unsigned arithmetic that wraps, so neighbouring inputs give unrelated
// outputs and the same input gives the same output on each run.
uint64_t SplitMix(uint64_t x)
{
    x += 0x9E3779B97F4A7C15ull;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    return x ^ (x >> 31);
}

// A small deterministic generator for the plan's choices.
class Random {
public:
    explicit Random(uint64_t seed) : m_state(seed) {}
    // The state is a plain counter and the mixing makes the number, so each draw moves the
    // sequence on by exactly one.
    uint64_t Next() { return SplitMix(m_state++); }
    // The result lies in 0 to n - 1, and n has to be positive because it is the divisor.
    int Below(int n) { return static_cast<int>(Next() % static_cast<uint64_t>(n)); }
    bool OneIn(int n) { return Below(n) == 0; }

private:
    uint64_t m_state;
};

// Words of folder and file names; some with letters of code page 1252.
const char *const kWords[] = {
    "Report",   "Budget",       "R\xE9sum\xE9",      "Notes",      "\xDC" "bersicht", "Caf\xE9",   "Photos",
    "na\xEFve", "Sm\xF8rrebr\xF8" "d", "Stra\xDF" "e", "A\xF1o",      "Cr\xE8me br\xFBl\xE9" "e", "D\xE9j\xE0 vu",
    "Gar\xE7on", "\x8C" "uvre",  "fa\xE7" "ade",      "\xC6r\xF8",   "\xC5ngstr\xF6m", "Z\xFCrich", "pi\xF1" "ata",
    "Minutes",  "Invoice",      "Letter",            "Plan",       "Draft",      "Final",     "Old",
    "Summer",   "Winter",       "Client",            "Meeting",    "Travel",     "Recipe",    "Garden",
};
// The empty string at the end gives some documents no extension at all.
const char *const kExtensions[] = {".doc", ".xls", ".txt", ".pdf", ".jpg", ".bmp", ".zip",
                                   ".htm", ".csv", ".ppt", ".mdb", ".wav", ".rtf", ""};
// Names already of the 8.3 form.
const char *const kShortNames[] = {"README.TXT", "DATA1.DAT", "AUTOEXEC.BAK", "NOTES.DOC", "A.TXT", "IMG0001.JPG"};
// A literal is split after a code such as \xDC when the next letter is a hexadecimal digit:
// without the break the b of the word would be read as part of the number.
const char *const kTopFolders[] = {
    "Work",         "Personal",     "R\xE9sum\xE9s",   "Photos 2001", "\xDC" "bersicht",
    "A",            "Tax returns",  "Music",           "Letters",     "Recipes & Menus",
    "A folder with a rather long name that goes on for a while",
};

// Gives noon on 15 June 2001 plus index hours, so index 12 is midnight at the start of 16 June.
// The third initializer, 5, is the day of the week and not the day.
FILETIME TimeOf(int index)
{
    SYSTEMTIME st = {2001, 6, 5, 15, 12, 0, 0, 0};
    FILETIME ft;
    SystemTimeToFileTime(&st, &ft);
    // The two halves are joined to one 64-bit number so that the addition carries from the low
    // half into the high one. The unit is 100 nanoseconds, hence 10000000 to a second.
    ULARGE_INTEGER t;
    t.LowPart = ft.dwLowDateTime;
    t.HighPart = ft.dwHighDateTime;
    t.QuadPart += static_cast<ULONGLONG>(index) * 3600 * 10000000ull;
    ft.dwLowDateTime = t.LowPart;
    ft.dwHighDateTime = t.HighPart;
    return ft;
}

// A string value's bytes, with its zero.
std::string Str(const std::string &text)
{
    return text + std::string(1, '\0');
}

// The four bytes in memory order, as the registry keeps a REG_DWORD: on Windows 14 becomes 0E 00
// 00 00.
std::string Dword(DWORD v)
{
    return std::string(reinterpret_cast<const char *>(&v), 4);
}

// A multi-string of the parts, with its two zeros at the end.
std::string Multi(std::initializer_list<const char *> parts)
{
    // The parts "a" and "b" become five bytes: a, zero, b, zero, zero. The explicit one-character
    // strings are needed because a zero in a literal would end it.
    std::string data;
    for (const char *p : parts)
        data += std::string(p) + std::string(1, '\0');
    return data + std::string(1, '\0');
}

// Borrows the file generator for registry data. The seed comes from the caller and not from the
// Builder's generator, so these bytes are the same in each plan.
std::string Bytes(unsigned seed, size_t n)
{
    PlanFile f;
    f.contentSeed = seed;
    f.text = false;
    f.size = n;
    return PlannedBytes(f, 0, n);
}

// Appends entries to the plan it was given, in the order of the calls. It keeps references to the
// plan and the options, so both have to outlive it. The role is added into the seed, which gives
// the two computers different documents from the same seed option.
class Builder {
public:
    Builder(ProfilePlan &plan, const ProfileOptions &options)
        : m_plan(plan), m_options(options), m_random(options.seed * 7919ull + options.role)
    {
    }

    void Folder(const std::string &path)
    {
        // A folder named twice is kept once, at its first place in the list. The comparison is
        // exact, so a different case would count as another folder.
        if (std::find(m_plan.folders.begin(), m_plan.folders.end(), path) == m_plan.folders.end())
            m_plan.folders.push_back(path);
    }

    // The returned reference points into the plan's vector and holds only until the next call of
    // File or Given, which may move the storage. Callers set the extra fields at once.
    PlanFile &File(const std::string &path, ULONGLONG size, bool text)
    {
        PlanFile f;
        f.path = path;
        f.size = size;
        f.text = text;
        f.contentSeed = static_cast<unsigned>(m_random.Next());
        // The number of files planned so far is the index, so each file is dated one hour after
        // the one before it.
        f.written = TimeOf(static_cast<int>(m_plan.files.size()));
        m_plan.files.push_back(f);
        return m_plan.files.back();
    }

    void Given(const std::string &path, const std::string &content)
    {
        // The size is taken from the content, which lets PlannedBytes cut its ranges by size
        // alone. A seed is still drawn here, so a given file moves the generator on as well.
        PlanFile &f = File(path, content.size(), true);
        f.given = true;
        f.content = content;
    }

    void Shortcut(const std::string &path, const std::string &target, const std::string &arguments = "",
                  const std::string &description = "")
    {
        m_plan.shortcuts.push_back({path, target, arguments, description});
    }

    // The data is stored as raw bytes, so the caller adds the closing zeros with Str or Multi.
    void Value(const std::string &key, const std::string &name, DWORD type, const std::string &data)
    {
        m_plan.values.push_back({key, name, type, data});
    }
    // Needed only for a key without values, as a value already names its key.
    void Key(const std::string &key) { m_plan.keys.push_back(key); }

    // A size from the natural mix: most documents small, a few large.
    ULONGLONG DocumentSize()
    {
        // Of 1000 draws about 400 give less than 200 bytes, 400 up to 8199, 170 from 8192 to
        // 32767, 27 from 65536 to 262143, and 3 one to two megabytes. A size of zero can occur, so
        // empty documents are part of the mix.
        const int r = m_random.Below(1000);
        if (r < 400)
            return m_random.Below(200);
        if (r < 800)
            return 200 + m_random.Below(8000);
        if (r < 970)
            return 8192 + m_random.Below(24576);
        if (r < 997)
            return 65536 + m_random.Below(196608);
        return 1048576 + m_random.Below(1048576);
    }

    std::string DocumentName(int index)
    {
        // Documents 5, 42, 79 and so on take the fixed names in turn. With six names, document 227
        // gets README.TXT again (227 / 37 is 6, and 6 % 6 is 0), so Documents has to deal with
        // repeats.
        if (index % 37 == 5)
            return kShortNames[(index / 37) % (sizeof kShortNames / sizeof *kShortNames)];
        std::string name = kWords[m_random.Below(sizeof kWords / sizeof *kWords)];
        const int words = m_random.Below(4);
        for (int w = 0; w < words; ++w)
            name += std::string(" ") + kWords[m_random.Below(sizeof kWords / sizeof *kWords)];
        if (index % 41 == 7)
            name += " of the northern region for the second half of the year, with the figures";
        // The number keeps generated names apart even when the same words are drawn. It follows
        // the last space of the name, and the shortening in Documents finds it by that space.
        name += " " + std::to_string(index);
        // Puts a second extension into a few names, such as .tar.zip.
        if (index % 53 == 3)
            name += ".tar";
        return name + kExtensions[m_random.Below(sizeof kExtensions / sizeof *kExtensions)];
    }

    // The documents in nested folders below the root.
    void Documents(const std::string &root, int count, const char *subject)
    {
        std::vector<std::string> folders;
        for (const char *top : kTopFolders) {
            const std::string path = root + "\\" + top;
            folders.push_back(path);
            // Nested below, up to five levels.
            std::string deep = path;
            // One to five levels below each top folder. Each level's path joins the list, so
            // documents land at any depth and not just in the deepest folder.
            const int depth = 1 + m_random.Below(5);
            for (int d = 0; d < depth; ++d) {
                deep += "\\" + std::string(kWords[m_random.Below(sizeof kWords / sizeof *kWords)]) + " " +
                        std::to_string(d + 1);
                folders.push_back(deep);
            }
        }
        for (const std::string &f : folders) {
            // Parents first.
            for (size_t p = f.find('\\', root.size() + 1); p != std::string::npos; p = f.find('\\', p + 1))
                Folder(f.substr(0, p));
            Folder(f);
        }
        std::vector<size_t> sizes;
        std::set<std::string> used;
        ULONGLONG total = 0;
        // The sizes are all drawn before a file is added, because scaling them needs their total.
        for (int i = 0; i < count; ++i) {
            sizes.push_back(static_cast<size_t>(DocumentSize()));
            total += sizes.back();
        }
        for (int i = 0; i < count; ++i) {
            ULONGLONG size = sizes[i];
            // Scales the mix to the wanted sum: 8000 bytes out of a total of 4000000 become 2000
            // when documentBytes is 1000000. The division rounds down, so the sum may fall a
            // little short. Zero for documentBytes leaves the sizes as drawn.
            if (m_options.documentBytes && total)
                size = size * m_options.documentBytes / total;
            const std::string &folder = folders[m_random.Below(static_cast<int>(folders.size()))];
            std::string name = DocumentName(i);
            // Paths stay well below MAX_PATH on either computer: the name
            // loses words in its middle, its number and extension stay.
            const size_t room = kMaxPath > folder.size() + 1 ? kMaxPath - folder.size() - 1 : 0;
            if (name.size() > room) {
                // Here keep counts the last space and all after it. With room for 20, "Plan Old
                // Winter 123.doc" has 23 characters and keep is 8, so its first 12 are joined to "
                // 123.doc" as "Plan Old Win 123.doc". At least one character of the front stays.
                const size_t keep = name.size() - name.rfind(' ');
                name = name.substr(0, room > keep + 1 ? room - keep : 1) + name.substr(name.size() - keep);
            }
            // The few 8.3 names repeat: one that a folder holds already
            // takes a short name of its own.
            std::string upper = folder + "\\" + name;
            // Windows file names ignore case, so the set holds upper-case paths; names that differ
            // only in case would otherwise be planned as two files and end up as one.
            CharUpperBuffA(&upper[0], static_cast<DWORD>(upper.size()));
            if (!used.insert(upper).second) {
                // The document's index makes this name unique among the replacements.
                name = "DOC" + std::to_string(i) + ".DAT";
                upper = folder + "\\" + name;
                CharUpperBuffA(&upper[0], static_cast<DWORD>(upper.size()));
                used.insert(upper);
            }
            // About two documents in three are text, the others arbitrary bytes.
            PlanFile &f = File(folder + "\\" + name, size, m_random.Below(3) != 0);
            if (i % 97 == 11)
                f.attributes |= FILE_ATTRIBUTE_READONLY;
            if (i % 89 == 13)
                f.attributes |= FILE_ATTRIBUTE_HIDDEN;
            // Gives even a small profile a file with both attributes. The two rules above first
            // meet at document 6510.
            if (i == 17)
                f.attributes |= FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN;
        }
        // Kept in a list of its own and not passed to Folder.
        m_plan.emptyFolders.push_back(root + "\\Empty Folder");
        Given(root + "\\" + subject + ".txt", std::string("Written on the ") + subject + ".\r\n");
    }

    ProfilePlan &m_plan;
    const ProfileOptions &m_options;
    Random m_random;
};

} // namespace

// Sums each file of the plan, programs and settings included. A sparse file counts with its full
// length, hole and all.
ULONGLONG ProfilePlan::DocumentBytes() const
{
    ULONGLONG total = 0;
    for (const PlanFile &f : files)
        total += f.size;
    return total;
}

// Creates the folder when it does not exist yet, and returns an empty string when the lookup
// fails.
std::string ShellFolder(int csidl)
{
    char path[MAX_PATH] = "";
    if (FAILED(SHGetFolderPathA(nullptr, csidl | CSIDL_FLAG_CREATE, nullptr, SHGFP_TYPE_CURRENT, path)))
        return std::string();
    std::string p = path;
    if (p.size() > 3 && p.back() == '\\')
        p.pop_back();
    return p;
}

// Each byte depends only on the seed and its own offset, so a file can be produced or compared in
// pieces of whatever size, in whatever order. The result is shorter than count at the end of the
// file and empty beyond it.
std::string PlannedBytes(const PlanFile &file, ULONGLONG offset, size_t count)
{
    std::string out;
    if (offset >= file.size)
        return out;
    count = static_cast<size_t>(std::min<ULONGLONG>(count, file.size - offset));
    if (file.given)
        return file.content.substr(static_cast<size_t>(offset), count);
    static const char kText[] = "etaoinshrdlucmfwypvbgkqjxz      eeettaaoo,.\r\n";
    out.resize(count);
    for (size_t i = 0; i < count; ++i) {
        const ULONGLONG at = offset + i;
        if (file.sparse && at >= kSparseHead && at < file.size - kSparseTail) {
            out[i] = 0;
            continue;
        }
        // One mixed word serves eight bytes: offset 13 takes word 1 and shifts it by 40 bits for
        // byte 5. The shifted seed sits above the word number, so files with different seeds get
        // different streams.
        const uint64_t word = SplitMix((static_cast<uint64_t>(file.contentSeed) << 40) ^ (at / 8));
        const unsigned char b = static_cast<unsigned char>(word >> ((at % 8) * 8));
        // The division leaves out the closing zero of kText, so text never contains a zero byte.
        out[i] = file.text ? kText[b % (sizeof kText - 1)] : static_cast<char>(b);
    }
    return out;
}

ProfilePlan MakeProfile(const ProfileOptions &options)
{
    ProfilePlan plan;
    Builder b(plan, options);
    const bool old = options.role == ProfileOptions::oldComputer;
    const std::string docs = ShellFolder(CSIDL_PERSONAL), desktop = ShellFolder(CSIDL_DESKTOPDIRECTORY),
                      appData = ShellFolder(CSIDL_APPDATA), favorites = ShellFolder(CSIDL_FAVORITES),
                      programs = ShellFolder(CSIDL_PROGRAMS), startup = ShellFolder(CSIDL_STARTUP),
                      programFiles = ShellFolder(CSIDL_PROGRAM_FILES), windows = ShellFolder(CSIDL_WINDOWS);
    const std::string vendorDir = programFiles + "\\" + kVendor, editorDir = vendorDir + "\\" + kEditor;
    const std::string gamesDir = programFiles + "\\" + kGames, solitaireDir = gamesDir + "\\" + kSolitaire;
    const std::string hkcu = "HKEY_CURRENT_USER\\Software\\", hklm = "HKEY_LOCAL_MACHINE\\Software\\";
    const std::string run = "Microsoft\\Windows\\CurrentVersion\\Run";

    // Documents, the desktop, favourites and application data.
    const int documents = old ? options.documents : std::max(1, options.documents / 10);
    b.Documents(docs, documents, old ? "old computer" : "new computer");
    // One path both computers have, with other bytes on each.
    b.Folder(docs + "\\Work");
    // The same path with different content on each side, so a copy that replaces the file can be
    // told from one that leaves it.
    b.Given(docs + "\\Work\\Budget 2001.xls", old ? "old budget figures\r\n" : "the new computer's budget\r\n");
    if (old && options.bigFile) {
        b.Folder(docs + "\\Videos");
        PlanFile &big = b.File(docs + "\\Videos\\Holiday 2001.avi", kBigFileSize, false);
        big.sparse = true;
    }
    b.Given(desktop + "\\Shopping list.txt", old ? "Milk\r\nBread\r\nCaf\xE9 beans\r\n" : "Apples\r\n");
    b.File(desktop + "\\To do " + (old ? "old" : "new") + ".doc", 3000, false);
    b.Given(favorites + "\\Tovanel Example.url",
            "[InternetShortcut]\r\nURL=http://www.tovanel.example/" + std::string(old ? "old" : "new") + "\r\n");
    b.Folder(appData + "\\" + kVendor);
    plan.ownedFolders.push_back(appData + "\\" + kVendor);

    // The games both computers have; their scores differ.
    b.Folder(gamesDir);
    b.Folder(solitaireDir);
    b.Folder(solitaireDir + "\\Scores");
    plan.ownedFolders.push_back(gamesDir);
    b.File(solitaireDir + "\\soldlx.exe", 120000, false);
    b.File(solitaireDir + "\\cards.dll", 40000, false);
    b.File(solitaireDir + "\\Scores\\highscores.dat", old ? 512 : 64, false);
    // Deck differs between the two and Sound exists only on the old computer.
    b.Given(solitaireDir + "\\soldlx.ini", old ? "[Options]\r\nDeck=3\r\nSound=1\r\n" : "[Options]\r\nDeck=1\r\n");
    b.Value(hkcu + kGames + "\\" + kSolitaire, "Wins", REG_DWORD, Dword(old ? 42 : 1));
    b.Value(hkcu + kGames + "\\" + kSolitaire, "Player", REG_SZ, Str(old ? "Ann" : "Bob"));
    b.Value(hklm + kGames + "\\" + kSolitaire, "InstallDir", REG_SZ, Str(solitaireDir));
    plan.ownedKeys.push_back(hkcu + kGames);
    plan.ownedKeys.push_back(hklm + kGames);

    // The Windows folder's INI file, with sections of both computers.
    const std::string winIni = windows + "\\TOVSAMPL.INI";
    // The Shared section covers the cases of a merge: Colour is on both sides with different
    // values, Size only on the old one and Width only on the new one. Each side also has a section
    // of its own.
    b.Given(winIni, old ? "[Shared]\r\nColour=blue\r\nSize=10\r\n[Notepad Plus]\r\nPath=" + editorDir +
                              "\r\n[Old Only]\r\nKey=old\r\n"
                        : "[Shared]\r\nColour=green\r\nWidth=80\r\n[New Only]\r\nKey=new\r\n");

    // The new computer's plan ends here. Its font size, 14 against 11 on the old one, is a setting
    // of the editor that exists before the migration.
    if (!old) {
        b.Value(hkcu + run, "New Computer Tool", REG_SZ, Str("C:\\newtool.exe /background"));
        b.Value(hkcu + kVendor + "\\" + kEditor, "Font Size", REG_DWORD, Dword(14));
        plan.ownedKeys.push_back(hkcu + kVendor);
        return plan;
    }

    // The editor, only on the old computer: its folder, its files, its INI
    // file with paths of the old computer, its settings and shortcuts.
    b.Folder(vendorDir);
    b.Folder(editorDir);
    b.Folder(editorDir + "\\Plugins");
    b.Folder(editorDir + "\\Plugins\\Spell Dictionaries");
    b.Folder(editorDir + "\\Help");
    plan.ownedFolders.push_back(vendorDir);
    b.File(editorDir + "\\notepadp.exe", 180000, false);
    b.File(editorDir + "\\agent.exe", 24000, false);
    b.File(editorDir + "\\update.exe", 30000, false);
    b.File(editorDir + "\\readme.txt", 5000, true);
    // The attribute is set through the returned reference within the same statement, before
    // another file can move it.
    b.File(editorDir + "\\License.txt", 12000, true).attributes = FILE_ATTRIBUTE_READONLY;
    b.File(editorDir + "\\Plugins\\spell.dll", 64000, false);
    b.File(editorDir + "\\Plugins\\Spell Dictionaries\\en-US.dic", 150000, true);
    b.File(editorDir + "\\Help\\notepadp.hlp", 90000, false);
    b.Given(editorDir + "\\notepadp.ini", "[Settings]\r\nWordWrap=1\r\nTabs=4\r\n[Paths]\r\nDocuments=" + docs +
                                              "\\Work\r\nPlugins=" + editorDir + "\\Plugins\r\n");
    b.Given(appData + "\\" + kVendor + "\\settings.ini", "[Window]\r\nLeft=10\r\nTop=20\r\n[Recent]\r\nFile1=" + docs +
                                                             "\\Work\\Budget 2001.xls\r\n");
    b.File(appData + "\\" + kVendor + "\\recent.dat", 700, false);

    b.Shortcut(desktop + "\\Notepad Plus.lnk", editorDir + "\\notepadp.exe", "", "Edit text files");
    b.Shortcut(desktop + "\\Work folder.lnk", docs + "\\Work");
    b.Folder(programs + "\\" + kVendor);
    plan.ownedFolders.push_back(programs + "\\" + kVendor);
    b.Shortcut(programs + "\\" + kVendor + "\\Notepad Plus.lnk", editorDir + "\\notepadp.exe");
    b.Shortcut(programs + "\\" + kVendor + "\\Read Me.lnk", editorDir + "\\readme.txt");
    b.Shortcut(startup + "\\Sample Reminder.lnk", editorDir + "\\agent.exe", "/remind", "Reminders");

    // Its settings: values of every kind.
    const std::string editorKey = hkcu + kVendor + "\\" + kEditor;
    // An empty name stands for the key's default value. Its data is a single zero byte, unlike
    // "Empty Binary" below, which has no data at all.
    b.Value(editorKey, "", REG_SZ, Str(""));
    b.Value(editorKey, "Font Name", REG_SZ, Str("Courier New"));
    b.Value(editorKey, "Font Size", REG_DWORD, Dword(11));
    b.Value(editorKey, "Flags", REG_DWORD, Dword(0xFFFFFFFF));
    b.Value(editorKey, "Zero", REG_DWORD, Dword(0));
    // The variable stays unexpanded in the data; a program expands it when it reads the value.
    b.Value(editorKey, "Last Folder", REG_EXPAND_SZ, Str("%USERPROFILE%\\Documents\\Work"));
    b.Value(editorKey, "Recent Searches", REG_MULTI_SZ, Multi({"alpha", "beta gamma", "R\xE9sum\xE9"}));
    b.Value(editorKey, "Window Position", REG_BINARY, Bytes(5, 16));
    b.Value(editorKey, "Big Blob", REG_BINARY, Bytes(6, 8192));
    b.Value(editorKey, "Empty Binary", REG_BINARY, "");
    b.Value(editorKey, "Nothing", REG_NONE, "");
    b.Value(editorKey, "Counter", REG_QWORD, Bytes(7, 8));
    b.Value(editorKey, "Gr\xF6\xDF" "e", REG_SZ, Str("gro\xDF"));
    b.Value(editorKey, "Name with spaces", REG_SZ, Str("value with spaces"));
    b.Value(editorKey, "Path", REG_SZ, Str(editorDir + "\\notepadp.exe"));
    b.Value(editorKey + "\\Settings", "", REG_SZ, Str("configured"));
    b.Value(editorKey + "\\Settings\\Colors\\Scheme 1", "Background", REG_DWORD, Dword(0x00FFFFFF));
    for (int i = 1; i <= 4; ++i)
        b.Value(editorKey + "\\Recent File List", "File" + std::to_string(i), REG_SZ,
                Str(docs + "\\Work\\Draft " + std::to_string(i) + ".doc"));
    // No value names this key, so without its own entry the plan would not contain it.
    b.Key(editorKey + "\\Empty Key");
    plan.ownedKeys.push_back(hkcu + kVendor);

    const std::string machineKey = hklm + kVendor + "\\" + kEditor;
    b.Value(machineKey, "InstallDir", REG_SZ, Str(editorDir));
    b.Value(machineKey, "Version", REG_DWORD, Dword(0x00020005));
    b.Value(machineKey, "Components", REG_MULTI_SZ, Multi({"Editor", "Spell checker", "Agent"}));
    plan.ownedKeys.push_back(hklm + kVendor);
    // This key lies outside the vendor's keys and is therefore listed in ownedKeys by itself.
    const std::string uninstall = hklm + "Microsoft\\Windows\\CurrentVersion\\Uninstall\\Notepad Plus";
    b.Value(uninstall, "DisplayName", REG_SZ, Str("Notepad Plus 2.5"));
    b.Value(uninstall, "UninstallString", REG_SZ, Str("\"" + editorDir + "\\notepadp.exe\" /uninstall"));
    plan.ownedKeys.push_back(uninstall);

    // Start-up entries of the user and of the machine.
    b.Value(hkcu + run, "Notepad Plus Agent", REG_SZ, Str("\"" + editorDir + "\\agent.exe\" /tray"));
    // The system test looks for the names of these two entries in the start-up records, so rename
    // them in both places. The Run keys are shared with other programs and are not listed in
    // ownedKeys.
    b.Value(hklm + run, "Tovsample Updater", REG_SZ, Str("\"" + editorDir + "\\update.exe\" /quiet"));
    return plan;
}

// The plan's values all lie below the two Software branches, and its shortcut folders below the
// desktop and the Start menu. From the Windows folder only INI files are taken, which covers
// TOVSAMPL.INI. The excluded keys drop settings that are not part of the profile.
CaptureScope ProfileCaptureScope()
{
    CaptureScope scope;
    for (int csidl : {CSIDL_PERSONAL, CSIDL_DESKTOPDIRECTORY, CSIDL_FAVORITES, CSIDL_APPDATA, CSIDL_STARTMENU,
                      CSIDL_PROGRAM_FILES})
        scope.disk.push_back({ShellFolder(csidl)});
    scope.disk.push_back({ShellFolder(CSIDL_WINDOWS), false, "*.ini"});
    scope.registry = {"HKEY_CURRENT_USER\\Software", "HKEY_LOCAL_MACHINE\\Software"};
    scope.excluded = {"HKEY_CURRENT_USER\\Software\\Wine", "HKEY_LOCAL_MACHINE\\Software\\Wine",
                     "HKEY_CURRENT_USER\\Software\\Bexolt\\Tovanel", "HKEY_LOCAL_MACHINE\\Software\\Bexolt\\Tovanel"};
    return scope;
}

} // namespace systest
