#pragma once

// The application object. It adds to Qt's the default error report: a
// failure thrown by any event handler and caught by none is shown to the
// user, and the event loop goes on with the next event. Assistive technology
// reads the program's own controls through their own interfaces.

#include <QApplication>

class TApplication : public QApplication
{
    Q_OBJECT

public:
    TApplication(int &argc, char **argv);

    // The title of the application: the caption of the default error report
    // and the name the desktop shows for the program.
    static void setTitle(const QString &title);

    bool notify(QObject *receiver, QEvent *event) override;
};
