// The number of the runtime::Error that a call throws (0 when none).
#pragma once

#include "platform/runtime/error.h"

#include <functional>

namespace testing_support {

inline long ErrorNumber(const std::function<void()>& f) {
    try {
        f();
    } catch (const runtime::Error& e) {
        return e.Number;
    }
    return 0;
}

}  // namespace testing_support
