// The Retry/Ignore convention. A routine with its own error handler runs
// its body as a list of steps under one Steps object: when a step fails the
// handler reports the error and answers; Retry runs the step again, Ignore
// goes on with the next step, any other answer leaves the routine (every
// later step is skipped; the routine checks left() for its clean-up).
//
//   runtime::Steps steps([&](const runtime::Error& e) { return ReportaError(e, "Cfg"); });
//   steps([&] { rs = db.AbrirRecordset(sql); });
//   steps([&] { valor = rs->Fields("VALOR").Value(); });
//   if (steps.left()) return QString();
#pragma once

#include "error.h"

#include <functional>

namespace runtime {

enum class OnError {
    RetryIgnore,   // the convention
    IgnoreOnly,    // only Ignore goes on; Retry leaves like any other answer
    SkipSilently,  // no report: a failing step is skipped
};

class Steps {
public:
    using Handler = std::function<int(const Error&)>;

    explicit Steps(Handler handler, OnError mode = OnError::RetryIgnore);
    explicit Steps(OnError mode);  // for SkipSilently, which needs no handler

    // Runs the step unless the routine was left. True when it completed.
    bool operator()(const std::function<void()>& step);

    bool left() const { return left_; }
    bool failed() const { return failed_; }
    // A step failed and was not run to its end (passed over or left): the
    // routine's work is not whole.
    bool incomplete() const { return incomplete_; }
    const Error& lastError() const { return last_; }
    int lastAnswer() const { return answer_; }

private:
    Handler handler_;
    OnError mode_;
    bool left_ = false;
    bool failed_ = false;
    bool incomplete_ = false;
    int answer_ = 0;
    Error last_;
};

// Turns any exception of a step into the runtime's error object.
// ProgramEnded is never caught: it must unwind the whole routine.
Error ToError(const std::exception& e);

}  // namespace runtime
