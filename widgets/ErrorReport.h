#pragma once

// The application's default error report: what the user sees of a failure
// that no handler caught. A message box captioned with the application's
// title, with an error icon and the failure's message; the program then
// carries on with the next event.

#include <QString>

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
