// Driving the rule-set editor's dialogs from the tests: acting in the next
// window of a caption, the controls as a user changes them, the file prompt
// answered, and the tree types whose titles the rule dialog shows.
#pragma once

#include "app/controlcenter/RuleEditorRes.h"
#include "app/controlcenter/RuleSetFilePrompt.h"
#include "engine/snapshot/DiskTreeType.h"
#include "engine/snapshot/IniTreeType.h"
#include "engine/snapshot/RegTreeType.h"
#include "platform/framework/window/FrameworkWnd.h"
#include "tests/support/GuiDriver.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace ruleeditor {

// Runs f on the next window of this thread with the caption, from the
// loop that runs when it comes (the modal loop of the dialog that a click
// opens). f must close the window.
inline void OnWindow(const std::string &caption, std::function<void(HWND)> f)
{
    tov::PostAction([caption, f] {
        HWND h = nullptr;
        tov::PumpUntil([&] { return (h = tov::FindThreadWindow(caption, false)) != nullptr; }, 5000);
        ASSERT_TRUE(h) << "no window \"" << caption << "\"";
        f(h);
    });
}

// The modal dialog has not been ended (it goes when its loop next runs).
inline bool StillOpen(HWND hDlg)
{
    CWnd *pWnd = CWnd::FromHandlePermanent(hDlg);
    return pWnd && (pWnd->m_nFlags & WF_CONTINUEMODAL);
}

// Runs dlg modally, f inside it; what f leaves open is cancelled. Returns
// DoModal's result.
inline INT_PTR RunModal(CDialog &dlg, std::function<void(HWND)> f)
{
    tov::PostAction([&dlg, f] {
        tov::PumpUntil([&] { return dlg.m_hWnd != nullptr; }, 5000);
        ASSERT_TRUE(dlg.m_hWnd);
        f(dlg.m_hWnd);
        if (StillOpen(dlg.m_hWnd))
            tov::ClickButton(dlg.m_hWnd, IDCANCEL);
    });
    return dlg.DoModal();
}

inline bool Enabled(HWND hDlg, int id)
{
    return ::IsWindowEnabled(::GetDlgItem(hDlg, id)) != FALSE;
}

inline bool Visible(HWND hDlg, int id)
{
    return (::GetWindowLongA(::GetDlgItem(hDlg, id), GWL_STYLE) & WS_VISIBLE) != 0;
}

inline std::string Text(HWND hDlg, int id)
{
    return tov::WindowText(::GetDlgItem(hDlg, id));
}

// A click as the user makes it: only on an enabled control.
inline void Press(HWND hDlg, int id)
{
    ASSERT_TRUE(Enabled(hDlg, id)) << "control " << id << " is disabled";
    tov::ClickButton(hDlg, id);
}

// A click on an automatic check box: its check changes, then it reports.
inline void Toggle(HWND hDlg, int id)
{
    ::CheckDlgButton(hDlg, id, ::IsDlgButtonChecked(hDlg, id) ? BST_UNCHECKED : BST_CHECKED);
    tov::ClickButton(hDlg, id);
}

inline void Notify(HWND hDlg, int id, int code)
{
    ::SendMessageA(hDlg, WM_COMMAND, MAKEWPARAM(id, code), reinterpret_cast<LPARAM>(::GetDlgItem(hDlg, id)));
}

// Choosing a combo box's entry.
inline void Choose(HWND hDlg, int id, int index)
{
    ::SendDlgItemMessageA(hDlg, id, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
    Notify(hDlg, id, CBN_SELCHANGE);
}

inline void Choose(HWND hDlg, int id, const std::string &entry)
{
    LRESULT i = ::SendDlgItemMessageA(hDlg, id, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                      reinterpret_cast<LPARAM>(entry.c_str()));
    ASSERT_GE(i, 0) << "no entry \"" << entry << "\"";
    Choose(hDlg, id, static_cast<int>(i));
}

// Typing into a drop-down combo box's edit field.
inline void TypeInCombo(HWND hDlg, int id, const std::string &text)
{
    ::SetDlgItemTextA(hDlg, id, text.c_str());
    Notify(hDlg, id, CBN_EDITCHANGE);
}

inline void SelectListEntry(HWND hDlg, int id, int index)
{
    ::SendDlgItemMessageA(hDlg, id, LB_SETCURSEL, static_cast<WPARAM>(index), 0);
    Notify(hDlg, id, LBN_SELCHANGE);
}

inline std::vector<std::string> ListEntries(HWND hDlg, int id, UINT getCount = LB_GETCOUNT, UINT getText = LB_GETTEXT)
{
    std::vector<std::string> v;
    LRESULT n = ::SendDlgItemMessageA(hDlg, id, getCount, 0, 0);
    for (LRESULT i = 0; i < n; ++i) {
        char text[512] = "";
        ::SendDlgItemMessageA(hDlg, id, getText, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
        v.push_back(text);
    }
    return v;
}

inline std::vector<std::string> ComboEntries(HWND hDlg, int id)
{
    return ListEntries(hDlg, id, CB_GETCOUNT, CB_GETLBTEXT);
}

inline int ComboSelection(HWND hDlg, int id)
{
    return static_cast<int>(::SendDlgItemMessageA(hDlg, id, CB_GETCURSEL, 0, 0));
}

inline int ListSelection(HWND hDlg, int id)
{
    return static_cast<int>(::SendDlgItemMessageA(hDlg, id, LB_GETCURSEL, 0, 0));
}

// Answers the rule-set file prompts for the life of the object: with the
// path, or as a user who cancels when it is empty; records what was asked.
class PromptAnswer {
public:
    struct Asked {
        bool open;
        std::string start;
    };
    explicit PromptAnswer(std::string answer = std::string()) : m_answer(std::move(answer))
    {
        m_prev = SetRuleSetFilePrompt([this](CWnd *, BOOL bOpen, CString &path) {
            m_asked.push_back({bOpen != FALSE, static_cast<LPCSTR>(path)});
            if (m_answer.empty())
                return FALSE;
            path = m_answer.c_str();
            return TRUE;
        });
    }
    ~PromptAnswer() { SetRuleSetFilePrompt(m_prev); }
    PromptAnswer(const PromptAnswer &) = delete;
    PromptAnswer &operator=(const PromptAnswer &) = delete;

    void Set(std::string answer) { m_answer = std::move(answer); }
    const std::vector<Asked> &AskedFor() const { return m_asked; }

private:
    std::string m_answer;
    std::vector<Asked> m_asked;
    CRuleSetFilePrompt m_prev;
};

// The three tree types with their titles, as the program has them.
struct TreeTypes {
    TreeTypes()
    {
        disk.LoadTitles();
        reg.LoadTitles();
        ini.LoadTitles();
    }
    CDiskTreeType disk;
    CRegTreeType reg;
    CIniTreeType ini;
};

// The next rule-set editor with that caption gets a rule for every category
// that leaves text files behind, and its OK.
inline void LeaveTextFilesIn(const std::string &caption)
{
    OnWindow(caption, [](HWND h) {
        TypeInCombo(h, IDC_RULESET_CATEGORY_EDIT, "<All>");
        OnWindow("Add Rule", [](HWND hRule) {
            ::SetDlgItemTextA(hRule, IDC_RULE_DESCRIPTION, "Leave Text Files");
            ::SetDlgItemTextA(hRule, IDC_RULE_NAME, "*.txt");
            tov::ClickButton(hRule, IDOK);
        });
        Press(h, ID_RULESET_ADD);
        tov::ClickButton(h, IDOK);
    });
}

} // namespace ruleeditor
