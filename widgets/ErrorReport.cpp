#include "ErrorReport.h"

#include "Cp1252.h"

#include <QApplication>
#include <QMessageBox>

#include <exception>

QString errorReportText(const QString &message)
{
    if (message.isEmpty() || message.endsWith(u'.'))
        return message;
    return message + u'.';
}

void showErrorReport(const QString &message)
{
    QMessageBox box(QMessageBox::Critical, QApplication::applicationName(), errorReportText(message), QMessageBox::Ok,
                    QApplication::activeWindow());
    box.exec();
}

void reportCurrentException()
{
    try {
        throw;
    } catch (const std::exception &failure) {
        showErrorReport(Cp1252::toUnicode(failure.what()));
    } catch (...) {
        showErrorReport(QCoreApplication::translate("ErrorReport", "An unknown failure occurred"));
    }
}
