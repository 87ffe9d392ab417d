// Blocking work (a network call, a transfer) run off the GUI thread while
// the user waits. The program installs a Waiter (the "Procesando Datos"
// banner with its Cancelar); without one, or on any thread but the GUI one,
// the work runs where it is called. Either way RunBlocking returns only when
// the work has ended, so its caller reads the result on the next line.
#pragma once

#include <QString>
#include <functional>

namespace runtime {

// What the user sees while blocking work runs. Begin shows it and keeps the
// other windows from taking input (cancel is called, on the GUI thread, when
// the user asks to stop); End takes it away. Calls may nest.
class Waiter {
public:
    virtual ~Waiter() = default;
    virtual void Begin(const QString& text, std::function<void()> cancel) = 0;
    virtual void End() = 0;
};

// Installs the waiter; nullptr: blocking work runs in place. Not owned.
void SetWaiter(Waiter* waiter);

// Runs work to its end. On the GUI thread with a waiter installed the work
// runs on a worker thread while the GUI thread waits in a local event loop
// (windows repaint, timers fire, no input but the waiter's). What the work
// throws is thrown again here.
void RunBlocking(const QString& text, const std::function<void()>& work);

// Blocking work made of steps: runs `step` again and again until it returns
// true, stopping between two steps when the user cancels (false then). A
// step may wait on the network, but no longer than 100 ms.
bool RunBlockingUntil(const QString& text, const std::function<bool()>& step);

// True once the user asked to stop the blocking work this thread runs.
// Loops that wait on the network poll it at least every 100 ms.
bool WorkCancelled();

}  // namespace runtime
