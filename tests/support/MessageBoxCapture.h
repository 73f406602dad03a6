// Takes over the framework's message boxes for the life of the object:
// records each text and type and answers from a queue, then by the answer
// function when one is set, then with the default. Boxes may come from a
// test's second thread (the far end of a cable) as well. Header-only: only
// tests that link the framework include it.
#pragma once

#include "platform/framework/AfxMsgBox.h"

#include <deque>
#include <functional>
#include <mutex>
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

    std::vector<Box> Boxes() const
    {
        std::lock_guard<std::mutex> hold(m_lock);
        return m_boxes;
    }
    size_t Count() const { return Boxes().size(); }
    // The boxes whose text holds the part.
    size_t Count(const std::string &part) const
    {
        size_t n = 0;
        for (const Box &box : Boxes())
            n += box.text.find(part) != std::string::npos;
        return n;
    }
    std::string LastText() const
    {
        std::vector<Box> boxes = Boxes();
        return boxes.empty() ? std::string() : boxes.back().text;
    }
    std::string Text(size_t i) const
    {
        std::vector<Box> boxes = Boxes();
        return i < boxes.size() ? boxes[i].text : std::string();
    }
    void Clear()
    {
        std::lock_guard<std::mutex> hold(m_lock);
        m_boxes.clear();
    }

private:
    static int Hook(LPCSTR text, UINT type, UINT helpId, void *context)
    {
        auto *self = static_cast<MessageBoxCapture *>(context);
        std::lock_guard<std::mutex> hold(self->m_lock);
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
    mutable std::mutex m_lock;
    AFX_MSGBOX_HOOK m_prev = nullptr;
    void *m_prevContext = nullptr;
};

} // namespace tov
