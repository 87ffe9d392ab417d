// A waiter for runtime::RunBlocking that presses "Cancelar" a while after
// the wait begins, and counts the ticks of a timer of the GUI thread
// meanwhile (the thread must stay free while the work waits on a worker).
// It installs itself while it lives.
#pragma once

#include "platform/runtime/blocking_job.h"

#include <QElapsedTimer>
#include <QStringList>
#include <QTimer>

#include <functional>

namespace testing_support {

class CancellingWaiter : public runtime::Waiter {
public:
    // Cancels cancelAfterMs after a wait begins; with `ready`, not before it
    // holds too (asked every 20 ms), so a loaded machine cancels no earlier
    // in the work than an idle one.
    explicit CancellingWaiter(int cancelAfterMs, std::function<bool()> ready = {});
    ~CancellingWaiter() override;
    void Begin(const QString& text, std::function<void()> cancel) override;
    void End() override;

    QStringList texts;      // the text of every wait
    int ticks = 0;          // ticks of a 20 ms timer during the waits
    qint64 cancelToEnd = -1;  // ms from the cancel to the end of the last wait

private:
    int cancelAfterMs_;
    std::function<bool()> ready_;
    QTimer tick_;
    QTimer cancelTimer_;  // stopped at the end: a finished wait is never cancelled
    std::function<void()> cancel_;
    QElapsedTimer cancelled_;
};

}  // namespace testing_support
