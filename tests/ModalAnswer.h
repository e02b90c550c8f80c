#pragma once

// Answers a dialog that the program shows with exec(): such a dialog blocks
// the test until it closes, so the answer comes from a timer that waits for
// the dialog to be the active modal window.

#include <QApplication>
#include <QTimer>

#include <functional>

// Runs open, which shows dialog modally, and answer once the dialog is up;
// returns when open has returned.
inline void answerModal(QWidget *dialog, const std::function<void()> &open, const std::function<void()> &answer)
{
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &poll, [&] {
        if (QApplication::activeModalWidget() != dialog)
            return;
        poll.stop();
        answer();
    });
    poll.start(10);
    open();
}
