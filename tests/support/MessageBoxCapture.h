// Takes over the framework's message boxes for the life of the object:
// records each text and type and answers from a queue, then by the answer
// function when one is set, then with the default. Header-only: only tests
// that link the framework include it.
#pragma once

#include "platform/framework/AfxMsgBox.h"

#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace tov {

class MessageBoxCapture {
public:
    struct Box {
        std::string text;
        UINT type;
        UINT helpId;
    };

    explicit MessageBoxCapture(int defaultAnswer = IDOK) : m_default(defaultAnswer)
    {
        m_prev = AfxSetMessageBoxHook(&MessageBoxCapture::Hook, this, &m_prevContext);
    }
    ~MessageBoxCapture() { AfxSetMessageBoxHook(m_prev, m_prevContext); }
    MessageBoxCapture(const MessageBoxCapture &) = delete;
    MessageBoxCapture &operator=(const MessageBoxCapture &) = delete;

    // Answers for the next boxes, in order.
    void Answer(int answer) { m_answers.push_back(answer); }
    void SetDefault(int answer) { m_default = answer; }
    // Answers by the box's text (a user who reads the question).
    void AnswerBy(std::function<int(const std::string &text)> answer) { m_answerBy = std::move(answer); }

    const std::vector<Box> &Boxes() const { return m_boxes; }
    size_t Count() const { return m_boxes.size(); }
    std::string LastText() const { return m_boxes.empty() ? std::string() : m_boxes.back().text; }
    std::string Text(size_t i) const { return i < m_boxes.size() ? m_boxes[i].text : std::string(); }
    void Clear() { m_boxes.clear(); }

private:
    static int Hook(LPCSTR text, UINT type, UINT helpId, void *context)
    {
        auto *self = static_cast<MessageBoxCapture *>(context);
        self->m_boxes.push_back({text, type, helpId});
        if (self->m_answers.empty())
            return self->m_answerBy ? self->m_answerBy(text) : self->m_default;
        int answer = self->m_answers.front();
        self->m_answers.pop_front();
        return answer;
    }

    int m_default;
    std::deque<int> m_answers;
    std::function<int(const std::string &)> m_answerBy;
    std::vector<Box> m_boxes;
    AFX_MSGBOX_HOOK m_prev = nullptr;
    void *m_prevContext = nullptr;
};

} // namespace tov
