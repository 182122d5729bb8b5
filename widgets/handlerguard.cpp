/*
 * Passes a caught exception to the installed reporter, or writes a warning while none is
 * installed; when the reporter throws as well, both exceptions end as warnings.
 */
#include "kalendo/handlerguard.h"

#include <QtGlobal>
#include <stdexcept>

namespace kalendo {
namespace {

// Built on the first call, so a reporter can be installed even during static initialisation.
ExceptionReporter &installedReporter()
{
    static ExceptionReporter reporter;
    return reporter;
}

void warnAbout(const std::exception_ptr &error) noexcept
{
    try {
        std::rethrow_exception(error);
    } catch (const std::exception &e) {
        qWarning("Kalendo: unhandled exception in an event handler: %s", e.what());
    } catch (...) {
        qWarning("Kalendo: unhandled non-standard exception in an event handler");
    }
}

} // namespace

void setExceptionReporter(ExceptionReporter reporter)
{
    installedReporter() = std::move(reporter);
}

void reportException(std::exception_ptr error) noexcept
{
    // std::rethrow_exception() must not be given a null pointer.
    if (!error)
        return;
    const ExceptionReporter &reporter = installedReporter();
    if (!reporter) {
        warnAbout(error);
        return;
    }
    try {
        reporter(error);
    } catch (...) {
        // The reporter is user code too; what it throws must not reach the event loop.
        warnAbout(error);
        warnAbout(std::current_exception());
    }
}

} // namespace kalendo
