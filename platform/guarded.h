// Not API. Runs a piece of the platform's own code that calls event handlers
// and hands whatever it throws to the application's error report.
#pragma once

#include <exception>
#include <kalendo/handlerguard.h>
#include <utility>

namespace kalendo::platform {

template<typename Code> bool guarded(Code &&code) noexcept
{
    try {
        std::forward<Code>(code)();
        return true;
    } catch (...) {
        reportException(std::current_exception());
        return false;
    }
}

} // namespace kalendo::platform
