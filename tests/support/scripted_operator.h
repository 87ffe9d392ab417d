// An operator for tests: answers boxes from a queue, records every box, and
// fails the running test on a box that no script expected.
#pragma once

#include "platform/runtime/operator.h"

#include <QList>
#include <QString>
#include <deque>
#include <functional>

namespace testing_support {

class ScriptedOperator : public runtime::Operator {
public:
    struct Box {
        QString prompt;
        QString title;
        int style = 0;
        int answer = 0;
    };

    // Installs itself as the operator; the destructor puts the previous one
    // back and fails the test if a scripted answer was never used.
    ScriptedOperator();
    ~ScriptedOperator() override;

    // Queues the answer to the next message box. When promptContains or
    // title are given, the box must match them.
    ScriptedOperator& Answer(int answer, const QString& promptContains = {},
                             const QString& title = {});
    // Queues the text typed into the next input box (or a cancel).
    ScriptedOperator& Type(const QString& text, bool cancel = false);
    // Queues what is done to the next modal form; returns its result.
    ScriptedOperator& Modal(std::function<int(QDialog&)> act);

    // Queues what is done to the next form shown without blocking; after it
    // the wait's condition must hold, or the test fails.
    ScriptedOperator& NoModal(std::function<void(QDialog&)> act);

    // Answers every box with the same answer from now on (no failure).
    void AnswerAllWith(int answer) { answerAll_ = answer; }
    // Runs before each message box is answered (a test may change the
    // world the retried statement meets).
    std::function<void(const Box&)> onBox;

    QList<Box> boxes;     // every message box shown, in order
    QList<QString> inputs;  // the prompt of every input box
    QList<Box> inputBoxes;  // every input box: its prompt and title
    QList<QString> inputDefaults;  // the proposed text of every input box
    int modals = 0;
    int noModales = 0;    // forms shown without blocking
    int ended = 0;        // times End() was called

    int MsgBox(const QString& prompt, int style, const QString& title) override;
    QString InputBox(const QString& prompt, const QString& title, const QString& defaultText,
                     bool* cancelled) override;
    int RunModal(QDialog& form) override;
    void EsperaNoModal(QDialog& form, std::function<bool()> listo) override;
    void End() override { ++ended; }

private:
    struct Scripted {
        int answer;
        QString prompt;
        QString title;
    };
    std::deque<Scripted> answers_;
    std::deque<std::pair<QString, bool>> texts_;
    std::deque<std::function<int(QDialog&)>> forms_;
    std::deque<std::function<void(QDialog&)>> noModales_;
    int answerAll_ = 0;
    runtime::Operator* previous_;
};

}  // namespace testing_support
