#pragma once

// The application's default error report: what the user sees of a failure
// that no handler caught. A message box captioned with the application's
// title, with an error icon and the failure's message; the program then
// carries on with the next event.

#include <QString>

#include <type_traits>
#include <utility>

class QWidget;

// The message as the report shows it: a full stop is added when the message
// does not already end with one.
QString errorReportText(const QString &message);

// Shows the report for message, modally, over the active window.
void showErrorReport(const QString &message);

// Shows the report for the exception being handled; call it only inside a
// catch block. A std::exception's message is Windows-1252 text, as every
// string of the program's core.
void reportCurrentException();

// handler, made fit to connect to a signal: a failure it throws is shown by
// the default error report right there, where the signal called it, instead
// of unwinding through Qt's signal machinery (which Qt does not allow) to
// the application's last-resort report. The signal's arguments are passed
// on when handler takes them, and dropped when it takes none.
template <typename Handler, typename... Arguments>
void callTakingWhatItTakes(Handler &handler, Arguments &&...arguments)
{
    if constexpr (std::is_invocable_v<Handler &, Arguments...>)
        handler(std::forward<Arguments>(arguments)...);
    else
        handler();
}

template <typename Handler>
auto reportingFailures(Handler handler)
{
    return [handler = std::move(handler)](auto &&...arguments) mutable {
        try {
            callTakingWhatItTakes(handler, std::forward<decltype(arguments)>(arguments)...);
        } catch (...) {
            reportCurrentException();
        }
    };
}
