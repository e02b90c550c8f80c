#pragma once

// Answers the next message box the program shows, from inside the box's own
// event loop, and keeps what it showed. A box shown with exec() blocks the
// test until it is answered, so the answer has to come from a timer.

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

class MessageBoxProbe : public QObject
{
public:
    explicit MessageBoxProbe(QMessageBox::StandardButton answer = QMessageBox::Ok)
        : m_answer(answer)
    {
        connect(&m_poll, &QTimer::timeout, this, &MessageBoxProbe::poll);
        m_poll.start(20);
    }

    bool seen = false;
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QStringList buttons;
    QString defaultButton;

private:
    void poll()
    {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box)
            return;
        m_poll.stop();
        seen = true;
        title = box->windowTitle();
        text = box->text();
        icon = box->icon();
        for (QAbstractButton *button : box->buttons())
            buttons.append(button->text().remove(u'&'));
        if (QPushButton *preselected = box->defaultButton())
            defaultButton = preselected->text().remove(u'&');
        if (QAbstractButton *answer = box->button(m_answer))
            answer->click();
        else
            box->reject();
    }

    QMessageBox::StandardButton m_answer;
    QTimer m_poll;
};
