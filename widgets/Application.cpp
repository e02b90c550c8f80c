#include "Application.h"

#include "AccessibleFactory.h"
#include "ErrorReport.h"

TApplication::TApplication(int &argc, char **argv)
    : QApplication(argc, argv)
{
    installAccessibleFactory();
}

void TApplication::setTitle(const QString &title)
{
    // Not the display name: Qt would append that to every window's caption.
    setApplicationName(title);
}

bool TApplication::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        reportCurrentException();
        return false;
    }
}
