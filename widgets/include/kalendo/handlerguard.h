// The one place where exceptions thrown by user handlers (OnChange, OnExit, ...)
// end up. Qt's event loop must never see an exception, so every handler call
// of the controls goes through callHandler(), which hands anything thrown to
// the installed reporter.
#pragma once

#include <exception>
#include <functional>
#include <utility>

namespace kalendo {

using ExceptionReporter = std::function<void(std::exception_ptr)>;

/// Installs the reporter (an empty one restores the default, which writes
/// what() with qWarning). The application installs its error box here.
void setExceptionReporter(ExceptionReporter reporter);

/// Hands the exception to the reporter; a reporter that throws itself is
/// swallowed after a warning.
void reportException(std::exception_ptr error) noexcept;

/// Calls an event handler (if set) and reports what it throws. Returns false
/// when the handler threw.
template<typename Handler, typename... Args>
bool callHandler(const Handler &handler, Args &&...args) noexcept
{
    if (!handler)
        return true;
    try {
        handler(std::forward<Args>(args)...);
        return true;
    } catch (...) {
        reportException(std::current_exception());
        return false;
    }
}

} // namespace kalendo
