// Driving the windows of a program that a test started: its top-level
// windows are found by caption, messages go there with a time limit, and
// the messages that carry pointers (list views, headers, tab controls) use
// memory in that process. Waits pump the test's own messages until a
// condition holds, with a time limit.
#pragma once

#include <windows.h>
#include <commctrl.h>

#include <string>
#include <vector>

namespace tov {

class RemoteProgram {
public:
    RemoteProgram() = default;
    // Ends the program when it still runs.
    ~RemoteProgram();
    RemoteProgram(const RemoteProgram &) = delete;
    RemoteProgram &operator=(const RemoteProgram &) = delete;

    // nShow: the show state the program is started with (-1: the default).
    bool Start(const std::string &commandLine, int nShow = -1);
    HANDLE Process() const { return m_pi.hProcess; }
    DWORD Id() const { return m_pi.dwProcessId; }

    // The program's visible top-level windows.
    std::vector<HWND> VisibleWindows() const;
    // A visible top-level window with this caption (and, when given, one
    // that has a child control of this id); null when none came in time.
    HWND WaitForWindow(const std::string &caption, int childId = 0, DWORD timeoutMs = 20000);
    // The exit code once the program ended, -2 when it did not in time. Any
    // window it shows meanwhile is counted in *windowsSeen.
    int WaitForExit(DWORD timeoutMs = 30000, int *windowsSeen = nullptr);

private:
    PROCESS_INFORMATION m_pi = {};
};

// Sends and waits for the answer; 0 when the window did not answer in time.
LRESULT SendTo(HWND hWnd, UINT message, WPARAM wParam = 0, LPARAM lParam = 0, DWORD timeoutMs = 10000);
// A click on a dialog's button as the dialog manager reports it (sent).
void ClickRemote(HWND hDlg, int id);
// A posted message that makes a modal loop go idle once it has taken it.
void NudgeIdle(HWND hWnd);
// A child window (at any depth) whose text is exactly this.
bool HasChildText(HWND hWnd, const std::string &text);

// Memory in another process.
class RemoteBuffer {
public:
    RemoteBuffer(HANDLE process, size_t size);
    ~RemoteBuffer();
    RemoteBuffer(const RemoteBuffer &) = delete;
    RemoteBuffer &operator=(const RemoteBuffer &) = delete;

    void *Address(size_t offset = 0) const { return static_cast<char *>(m_address) + offset; }
    LPARAM Param(size_t offset = 0) const { return reinterpret_cast<LPARAM>(Address(offset)); }
    bool Write(const void *data, size_t size, size_t offset = 0);
    bool Read(void *data, size_t size, size_t offset = 0) const;

private:
    HANDLE m_process;
    void *m_address;
};

// A list view of another process.
class RemoteListView {
public:
    RemoteListView(HANDLE process, HWND hList) : m_process(process), m_hList(hList) {}

    HWND Handle() const { return m_hList; }
    int Count() const;
    std::string Text(int row, int column) const;
    // The row's icon index as the list answers it.
    int Image(int row) const;
    bool IsSelected(int row) const;
    // The row whose first column reads name, or -1.
    int Find(const std::string &name) const;
    // The first column of every row, in row order.
    std::vector<std::string> Names() const;
    // Exactly these rows selected.
    void Select(const std::vector<int> &rows) const;
    int ColumnWidth(int column) const;

private:
    HANDLE m_process;
    HWND m_hList;
};

// The texts of a tree view's rows of another process below hParent (the
// top rows by default), in row order.
std::vector<std::string> RemoteTreeTexts(HANDLE process, HWND hTree, HTREEITEM hParent = TVI_ROOT);

// The texts of a tab control of another process.
std::vector<std::string> RemoteTabTexts(HANDLE process, HWND hTab);

} // namespace tov
