#include "blocking_job.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QThread>
#include <atomic>
#include <exception>
#include <memory>

namespace runtime {

namespace {

Waiter* installed = nullptr;
// The cancel request of the work the present thread runs (none on the GUI thread).
thread_local const std::atomic_bool* cancelRequest = nullptr;

bool OnGuiThread() {
    const QCoreApplication* app = QCoreApplication::instance();
    return app && QThread::currentThread() == app->thread();
}

}  // namespace

void SetWaiter(Waiter* waiter) { installed = waiter; }

bool WorkCancelled() { return cancelRequest && cancelRequest->load(); }

void RunBlocking(const QString& text, const std::function<void()>& work) {
    if (!installed || !OnGuiThread()) {
        work();
        return;
    }
    std::atomic_bool cancelled{false};
    std::exception_ptr failure;
    std::unique_ptr<QThread> worker(QThread::create([&] {
        cancelRequest = &cancelled;
        try {
            work();
        } catch (...) {
            failure = std::current_exception();
        }
        cancelRequest = nullptr;
    }));
    QEventLoop loop;
    // The worker's end reaches the loop as a queued event, after every
    // event the work posted to this thread: those are all delivered first.
    QObject::connect(worker.get(), &QThread::finished, &loop, &QEventLoop::quit);
    Waiter* waiter = installed;
    waiter->Begin(text, [&cancelled] { cancelled = true; });
    worker->start();
    loop.exec();
    // A loop ended by the program's exit: the work is asked to stop too.
    if (!worker->isFinished()) cancelled = true;
    worker->wait();
    waiter->End();
    if (failure) std::rethrow_exception(failure);
}

bool RunBlockingUntil(const QString& text, const std::function<bool()>& step) {
    bool done = false;
    RunBlocking(text, [&] {
        while (!(done = step()) && !WorkCancelled()) {
        }
    });
    return done;
}

}  // namespace runtime
