// A waiter for runtime::RunBlocking that presses "Cancelar" a while after
// the wait begins, and counts the ticks of a timer of the GUI thread
// meanwhile (the thread must stay free while the work waits on a worker).
// It installs itself while it lives.
#pragma once

#include "platform/runtime/blocking_job.h"

#include <QElapsedTimer>
#include <QStringList>
#include <QTimer>

namespace testing_support {

class CancellingWaiter : public runtime::Waiter {
public:
    explicit CancellingWaiter(int cancelAfterMs);
    ~CancellingWaiter() override;
    void Begin(const QString& text, std::function<void()> cancel) override;
    void End() override;

    QStringList texts;      // the text of every wait
    int ticks = 0;          // ticks of a 20 ms timer during the waits
    qint64 cancelToEnd = -1;  // ms from the cancel to the end of the last wait

private:
    int cancelAfterMs_;
    QTimer tick_;
    QTimer cancelTimer_;  // stopped at the end: a finished wait is never cancelled
    std::function<void()> cancel_;
    QElapsedTimer cancelled_;
};

}  // namespace testing_support
