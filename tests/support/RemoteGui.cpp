/*
 * Drives the windows of another process from test code. RemoteProgram holds the process handle
 * from Start until its destructor, and its waits poll the window list and that handle inside
 * PumpUntil. For messages whose structures hold pointers, a RemoteBuffer is allocated in the
 * target, the item is written there with its text pointer aimed just behind itself, SendTo
 * delivers the message, and the answer is copied back. The structures cross as raw bytes, so both
 * processes must lay them out alike.
 */
#include "tests/support/RemoteGui.h"

#include "tests/support/GuiDriver.h"
#include "tests/support/TestSupport.h"

#include <algorithm>

namespace tov {

namespace {

struct WindowSearch {
    DWORD pid;
    std::vector<HWND> found;
};

// EnumWindows visits the top-level windows of other processes too, so the owner is compared by
// process id. Returning TRUE keeps the enumeration going after a match.
BOOL CALLBACK CollectVisible(HWND hWnd, LPARAM lParam)
{
    auto *search = reinterpret_cast<WindowSearch *>(lParam);
    DWORD pid = 0;
    GetWindowThreadProcessId(hWnd, &pid);
    if (pid == search->pid && IsWindowVisible(hWnd))
        search->found.push_back(hWnd);
    return TRUE;
}

struct TextSearch {
    const std::string *text;
    bool found;
};

BOOL CALLBACK FindText(HWND hWnd, LPARAM lParam)
{
    auto *search = reinterpret_cast<TextSearch *>(lParam);
    char text[1024] = "";
    DWORD_PTR got = 0;
    // Windows itself carries the WM_GETTEXT buffer across processes, so a local array is enough
    // here. At most 1023 characters arrive, so a longer text can't match.
    if (SendMessageTimeoutA(hWnd, WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text), SMTO_NORMAL, 5000, &got) &&
        *search->text == text) {
        search->found = true;
        return FALSE;
    }
    return TRUE;
}

const int kTextMax = 512;

} // namespace

RemoteProgram::~RemoteProgram()
{
    if (!m_pi.hProcess)
        return;
    // The zero timeout only polls, so a program that has already ended is not terminated.
    if (WaitForSingleObject(m_pi.hProcess, 0) != WAIT_OBJECT_0)
        TerminateProcess(m_pi.hProcess, 255);
    CloseHandle(m_pi.hProcess);
}

bool RemoteProgram::Start(const std::string &commandLine, int nShow)
{
    STARTUPINFOA si = {};
    si.cb = sizeof si;
    // Zero is SW_HIDE, a real show state, so only negative values mean the default.
    if (nShow >= 0) {
        si.dwFlags = STARTF_USESHOWWINDOW;
        si.wShowWindow = static_cast<WORD>(nShow);
    }
    // CreateProcess takes a writable, null-terminated command line, hence the copy.
    std::vector<char> cmd(commandLine.begin(), commandLine.end());
    cmd.push_back('\0');
    if (!CreateProcessA(nullptr, cmd.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &m_pi))
        return false;
    // Only the process handle is needed later, for waiting, the exit code and access to the
    // program's memory.
    CloseHandle(m_pi.hThread);
    m_pi.hThread = nullptr;
    return true;
}

std::vector<HWND> RemoteProgram::VisibleWindows() const
{
    WindowSearch search = {m_pi.dwProcessId, {}};
    if (m_pi.hProcess)
        EnumWindows(CollectVisible, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

HWND RemoteProgram::WaitForWindow(const std::string &caption, int childId, DWORD timeoutMs)
{
    HWND found = nullptr;
    PumpUntil([&] {
        for (HWND h : VisibleWindows()) {
            if (WindowText(h) == caption && (!childId || GetDlgItem(h, childId))) {
                found = h;
                return true;
            }
        }
        // Once the program has ended no window can come, so the wait stops early and found stays
        // null. The windows are looked at first in each round.
        return WaitForSingleObject(m_pi.hProcess, 0) == WAIT_OBJECT_0;
    }, timeoutMs);
    return found;
}

int RemoteProgram::WaitForExit(DWORD timeoutMs, int *windowsSeen)
{
    if (!m_pi.hProcess)
        return -1;
    std::vector<HWND> seen;
    bool ended = PumpUntil([&] {
        // Windows are counted by distinct handle, so one that stays open over many rounds counts
        // once. One that opens and closes between two rounds goes unseen.
        for (HWND h : VisibleWindows())
            if (std::find(seen.begin(), seen.end(), h) == seen.end())
                seen.push_back(h);
        return WaitForSingleObject(m_pi.hProcess, 0) == WAIT_OBJECT_0;
    }, timeoutMs);
    // The count is stored before the timeout check, so it is also valid when -2 is returned. The
    // -1 return for a program that was not started leaves it untouched.
    if (windowsSeen)
        *windowsSeen = static_cast<int>(seen.size());
    if (!ended)
        return -2;
    DWORD code = 0;
    GetExitCodeProcess(m_pi.hProcess, &code);
    return static_cast<int>(code);
}

LRESULT SendTo(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam, DWORD timeoutMs)
{
    DWORD_PTR result = 0;
    // A timeout gives the same 0 as a window that really answers 0. Count, for example, then
    // reports an empty list.
    if (!SendMessageTimeoutA(hWnd, message, wParam, lParam, SMTO_NORMAL, timeoutMs, &result))
        return 0;
    return static_cast<LRESULT>(result);
}

void ClickRemote(HWND hDlg, int id)
{
    // The low word of wParam holds the id and the high word the notification code, as a real
    // button sends it. The call returns after the dialog's handler has finished, or after SendTo's
    // time limit if the handler stays in a modal loop.
    SendTo(hDlg, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(hDlg, id)));
}

void NudgeIdle(HWND hWnd)
{
    // Posting matters: a sent message would be handled inside GetMessage without making it return
    // to the loop.
    PostMessageA(hWnd, WM_NULL, 0, 0);
}

bool HasChildText(HWND hWnd, const std::string &text)
{
    TextSearch search = {&text, false};
    EnumChildWindows(hWnd, FindText, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// The process handle is borrowed and must stay open for the buffer's lifetime. Fresh pages are
// zeroed, so text that the target never writes reads back as empty.
RemoteBuffer::RemoteBuffer(HANDLE process, size_t size)
    : m_process(process), m_address(VirtualAllocEx(process, nullptr, size, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE))
{
}

RemoteBuffer::~RemoteBuffer()
{
    // MEM_RELEASE requires a size of 0 and frees the whole allocation.
    if (m_address)
        VirtualFreeEx(m_process, m_address, 0, MEM_RELEASE);
}

bool RemoteBuffer::Write(const void *data, size_t size, size_t offset)
{
    SIZE_T done = 0;
    // A failed allocation is caught before Address adds an offset to null. A partial copy counts
    // as failure.
    return m_address && WriteProcessMemory(m_process, Address(offset), data, size, &done) && done == size;
}

bool RemoteBuffer::Read(void *data, size_t size, size_t offset) const
{
    SIZE_T done = 0;
    return m_address && ReadProcessMemory(m_process, Address(offset), data, size, &done) && done == size;
}

int RemoteListView::Count() const
{
    return static_cast<int>(SendTo(m_hList, LVM_GETITEMCOUNT));
}

std::string RemoteListView::Text(int row, int column) const
{
    // One allocation holds the item followed by its text, so the text starts at offset
    // sizeof(LVITEMA).
    RemoteBuffer buffer(m_process, sizeof(LVITEMA) + kTextMax);
    LVITEMA item = {};
    item.iSubItem = column;
    item.pszText = static_cast<LPSTR>(buffer.Address(sizeof item));
    item.cchTextMax = kTextMax;
    char text[kTextMax] = "";
    if (!buffer.Write(&item, sizeof item) ||
        SendTo(m_hList, LVM_GETITEMTEXTA, static_cast<WPARAM>(row), buffer.Param()) < 0 ||
        !buffer.Read(text, sizeof text, sizeof item))
        return "(unreadable)";
    text[kTextMax - 1] = '\0';
    return text;
}

std::vector<std::string> RemoteTreeTexts(HANDLE process, HWND hTree, HTREEITEM hParent)
{
    std::vector<std::string> texts;
    RemoteBuffer buffer(process, sizeof(TVITEMA) + kTextMax);
    // The root request ignores its lParam. From there only siblings are followed, so grandchildren
    // are not listed; pass a row as hParent to go one level down.
    HTREEITEM h = reinterpret_cast<HTREEITEM>(SendTo(
        hTree, TVM_GETNEXTITEM, hParent == TVI_ROOT ? TVGN_ROOT : TVGN_CHILD, reinterpret_cast<LPARAM>(hParent)));
    for (; h; h = reinterpret_cast<HTREEITEM>(SendTo(hTree, TVM_GETNEXTITEM, TVGN_NEXT, reinterpret_cast<LPARAM>(h)))) {
        TVITEMA item = {};
        item.mask = TVIF_TEXT;
        item.hItem = h;
        item.pszText = static_cast<LPSTR>(buffer.Address(sizeof item));
        item.cchTextMax = kTextMax;
        char text[kTextMax] = "";
        // One unreadable row discards the texts gathered so far, so the result can't pass for a
        // complete list.
        if (!buffer.Write(&item, sizeof item) || !SendTo(hTree, TVM_GETITEMA, 0, buffer.Param()) ||
            !buffer.Read(text, sizeof text, sizeof item))
            return {"(unreadable)"};
        text[kTextMax - 1] = '\0';
        texts.push_back(text);
    }
    return texts;
}

int RemoteListView::Image(int row) const
{
    RemoteBuffer buffer(m_process, sizeof(LVITEMA));
    LVITEMA item = {};
    item.mask = LVIF_IMAGE;
    item.iItem = row;
    // A marker set beforehand: if the list leaves iImage alone, or a step fails, the caller gets
    // 0x7777 back.
    item.iImage = 0x7777;
    if (!buffer.Write(&item, sizeof item) || !SendTo(m_hList, LVM_GETITEMA, 0, buffer.Param()) ||
        !buffer.Read(&item, sizeof item))
        return 0x7777;
    return item.iImage;
}

bool RemoteListView::IsSelected(int row) const
{
    return (SendTo(m_hList, LVM_GETITEMSTATE, static_cast<WPARAM>(row), LVIS_SELECTED) & LVIS_SELECTED) != 0;
}

std::vector<std::string> RemoteListView::Names() const
{
    std::vector<std::string> names;
    // Count is asked again for each row, so the loop follows a list that shrinks or grows
    // meanwhile.
    for (int row = 0; row < Count(); ++row)
        names.push_back(Text(row, 0));
    return names;
}

int RemoteListView::Find(const std::string &name) const
{
    for (int row = 0; row < Count(); ++row)
        if (Text(row, 0) == name)
            return row;
    return -1;
}

void RemoteListView::Select(const std::vector<int> &rows) const
{
    RemoteBuffer buffer(m_process, sizeof(LVITEMA));
    LVITEMA item = {};
    // The mask limits both passes to the selection bit, so focus and other states are not written
    // directly. Row -1 addresses all rows, which clears the old selection before the wanted rows
    // are set.
    item.stateMask = LVIS_SELECTED;
    item.state = 0;
    buffer.Write(&item, sizeof item);
    SendTo(m_hList, LVM_SETITEMSTATE, static_cast<WPARAM>(-1), buffer.Param());
    item.state = LVIS_SELECTED;
    buffer.Write(&item, sizeof item);
    for (int row : rows)
        SendTo(m_hList, LVM_SETITEMSTATE, static_cast<WPARAM>(row), buffer.Param());
}

int RemoteListView::ColumnWidth(int column) const
{
    return static_cast<int>(SendTo(m_hList, LVM_GETCOLUMNWIDTH, static_cast<WPARAM>(column)));
}

std::vector<std::string> RemoteTabTexts(HANDLE process, HWND hTab)
{
    std::vector<std::string> texts;
    int count = static_cast<int>(SendTo(hTab, TCM_GETITEMCOUNT));
    RemoteBuffer buffer(process, sizeof(TCITEMA) + kTextMax);
    for (int i = 0; i < count; ++i) {
        TCITEMA item = {};
        item.mask = TCIF_TEXT;
        item.pszText = static_cast<LPSTR>(buffer.Address(sizeof item));
        item.cchTextMax = kTextMax;
        char text[kTextMax] = "";
        buffer.Write(&item, sizeof item);
        // A tab that doesn't answer still adds an empty string, so positions in the result match
        // tab indexes.
        if (SendTo(hTab, TCM_GETITEMA, static_cast<WPARAM>(i), buffer.Param()))
            buffer.Read(text, sizeof text, sizeof item);
        text[kTextMax - 1] = '\0';
        texts.push_back(text);
    }
    return texts;
}

} // namespace tov
