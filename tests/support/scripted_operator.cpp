/*
 * Takes the place of the program's operator and answers it from queues the test fills beforehand.
 * Message boxes, input boxes, modal forms and modeless forms each have a queue of their own, so
 * order holds within a kind but not between kinds. A call takes the front entry of its queue; an
 * empty queue fails the test, except for message boxes once AnswerAllWith has set a general
 * answer. Entries still queued at destruction fail the test too.
 */
#include "scripted_operator.h"

#include <QDialog>
#include <gtest/gtest.h>

namespace testing_support {

// The previous operator is read before this one replaces it. Nested objects must therefore end in
// the reverse order of their creation.
ScriptedOperator::ScriptedOperator() : previous_(&runtime::op()) { runtime::SetOperator(this); }

ScriptedOperator::~ScriptedOperator() {
    runtime::SetOperator(previous_);
    for (const auto& a : answers_)
        ADD_FAILURE() << "scripted answer " << a.answer << " to a box \""
                      << a.prompt.toStdString() << "\" was never asked for";
    for (const auto& t : texts_)
        ADD_FAILURE() << "scripted input \"" << t.first.toStdString() << "\" was never asked for";
    if (!forms_.empty()) ADD_FAILURE() << forms_.size() << " scripted modal form(s) never shown";
    if (!noModales_.empty()) ADD_FAILURE() << noModales_.size() << " scripted modeless form(s) never shown";
}

ScriptedOperator& ScriptedOperator::Answer(int answer, const QString& promptContains,
                                           const QString& title) {
    answers_.push_back({answer, promptContains, title});
    return *this;
}

ScriptedOperator& ScriptedOperator::Type(const QString& text, bool cancel) {
    texts_.emplace_back(text, cancel);
    return *this;
}

ScriptedOperator& ScriptedOperator::Modal(std::function<int(QDialog&)> act) {
    forms_.push_back(std::move(act));
    return *this;
}

ScriptedOperator& ScriptedOperator::NoModal(std::function<void(QDialog&)> act) {
    noModales_.push_back(std::move(act));
    return *this;
}

void ScriptedOperator::EsperaNoModal(QDialog& form, std::function<bool()> listo) {
    ++noModales;
    if (noModales_.empty()) {
        ADD_FAILURE() << "unexpected modeless form " << form.objectName().toStdString();
        return;
    }
    auto act = std::move(noModales_.front());
    noModales_.pop_front();
    act(form);
    // Nothing waits here: the condition is asked once, right after the script, which must have
    // brought it about by then.
    EXPECT_TRUE(listo()) << "the modeless form " << form.objectName().toStdString()
                         << " was still waited for after its script";
}

int ScriptedOperator::MsgBox(const QString& prompt, int style, const QString& title) {
    Box box{prompt, title, style, 0};
    // Runs with the answer still 0 and before the queue is looked at, so the hook may itself queue
    // the answer to this very box.
    if (onBox) onBox(box);
    if (!answers_.empty()) {
        // A queued answer goes before the general one. When the prompt or title does not match,
        // the test fails but the answer is still used up and given.
        Scripted s = answers_.front();
        answers_.pop_front();
        if (!s.prompt.isEmpty()) {
            EXPECT_TRUE(prompt.contains(s.prompt))
                << "box \"" << prompt.toStdString() << "\" does not hold \""
                << s.prompt.toStdString() << "\"";
        }
        if (!s.title.isEmpty()) {
            EXPECT_EQ(title.toStdString(), s.title.toStdString());
        }
        box.answer = s.answer;
    } else if (answerAll_) {
        // 0 stands for no general answer, so AnswerAllWith(0) switches it off again.
        box.answer = answerAll_;
    } else {
        ADD_FAILURE() << "unexpected box \"" << prompt.toStdString() << "\" titled \""
                      << title.toStdString() << "\" style " << style;
        // After the failure the program still needs an answer that the box could give: Cancel,
        // except for the button sets without one, handled here and below. The mask keeps the
        // button set and drops the other style bits, so 36 becomes 4.
        box.answer = (style & 7) == runtime::vbOKOnly ? runtime::vbOK : runtime::vbCancel;
        if ((style & 7) == runtime::vbAbortRetryIgnore) box.answer = runtime::vbAbort;
        if ((style & 7) == runtime::vbYesNo) box.answer = runtime::vbNo;
    }
    boxes << box;
    return box.answer;
}

QString ScriptedOperator::InputBox(const QString& prompt, const QString& title, const QString& defaultText,
                                   bool* cancelled) {
    // Recorded before the queue is checked, so an unexpected input box is listed as well.
    inputs << prompt;
    inputBoxes << Box{prompt, title, 0, 0};
    inputDefaults << defaultText;
    if (texts_.empty()) {
        ADD_FAILURE() << "unexpected input box \"" << prompt.toStdString() << "\"";
        if (cancelled) *cancelled = true;
        return {};
    }
    auto t = texts_.front();
    texts_.pop_front();
    if (cancelled) *cancelled = t.second;
    // A queued cancel gives an empty string whatever its text; only the flag tells it from an
    // empty entry.
    return t.second ? QString() : t.first;
}

int ScriptedOperator::RunModal(QDialog& form) {
    ++modals;
    if (forms_.empty()) {
        ADD_FAILURE() << "unexpected modal form " << form.objectName().toStdString();
        return QDialog::Rejected;
    }
    auto act = std::move(forms_.front());
    // Removed before it runs, so that a second form opened from inside the script takes the next
    // entry.
    forms_.pop_front();
    return act(form);
}

}  // namespace testing_support
