#pragma once

// The goto dialog: asks for a chapter and a verse number. The main window
// shows it modally and, once it has closed, reads ChapterText and VerseText:
// both empty unless the user asked for a chapter and verse that exist.

#include "ui_GotoChapterDialog.h"

#include "BookShape.h"
#include "DialogForm.h"

#include <QString>
#include <QStringView>

class TGotoChapterDlg : public TDialogForm, public Ui::TGotoChapterDlg
{
    Q_OBJECT

public:
    explicit TGotoChapterDlg(QWidget *parent = nullptr);

    // The accepted numbers as typed (trimmed, leading zeros kept), or both
    // empty when the dialog closed without an accepted pair.
    QString ChapterText;
    QString VerseText;

    void FormShow(QObject *Sender);
    // Key is a character typed into the field; setting it to the null
    // character keeps it out of the field.
    void ChapterEditKeyPress(QObject *Sender, QChar &Key);
    void VerseEditKeyPress(QObject *Sender, QChar &Key);
    void GoBtnClick(QObject *Sender);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void filterNumberKey(QLineEdit *field, QWidget *next, QChar &Key);
};

// The one instance, created at start-up and shown again on every use.
extern TGotoChapterDlg *GotoChapterDlg;

// What becomes of a character typed into one of the dialog's number fields.
enum class NumberFieldKey {
    Pass, // goes into the field
    Swallow, // is dropped
    MoveFocus, // is dropped, and the focus moves on to the next control
};

// The rule both number fields share: digits and Backspace go in; Enter
// ('\r') moves on once the field holds something besides blanks; every other
// character is dropped, Enter in an empty field too.
NumberFieldKey numberFieldKey(QChar typed, QStringView fieldText);
