#include "GotoChapterDialog.h"

#include "Cp1252.h"
#include "ErrorReport.h"
#include "IntegerValue.h"
#include "Trim.h"
#include "WindowPlacement.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMessageBox>

#include <algorithm>
#include <stdexcept>
#include <string>

TGotoChapterDlg *GotoChapterDlg = nullptr;

namespace {

// The characters a key press types into a field; none for a key that types
// nothing. Enter is always the carriage return, whatever text the platform
// attaches to it. Tab and Backtab move the focus before any field sees them,
// and the X desktops give Delete the text DEL although it types nothing:
// these stay navigation and editing keys.
QString typedText(const QKeyEvent &event)
{
    switch (event.key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return QStringLiteral("\r");
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Delete:
        return QString();
    default:
        return event.text();
    }
}

void tellUser(QWidget *parent, const QString &text)
{
    QMessageBox::information(parent, QApplication::applicationName(), text);
}

} // namespace

TGotoChapterDlg::TGotoChapterDlg(QWidget *parent)
    : TDialogForm(parent)
{
    setupUi(this);
    setDialogBorder(this);

    fitLabelsToText({Label1, Label2, Label3});

    // Numbers need no input method, and without one every character reaches
    // the fields as a key press, where the key filter sees it.
    for (QLineEdit *field : {ChapterEdit, VerseEdit}) {
        field->setAttribute(Qt::WA_InputMethodEnabled, false);
        field->installEventFilter(this);
    }
    connect(GoBtn, &QPushButton::clicked, this, reportingFailures([this] { GoBtnClick(GoBtn); }));
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::close);
}

void TGotoChapterDlg::FormShow(QObject *)
{
    ChapterText.clear();
    VerseText.clear();
    // The fields keep the last numbers; focusing selects the chapter's, so
    // typing replaces it.
    ChapterEdit->setFocus();
}

void TGotoChapterDlg::ChapterEditKeyPress(QObject *, QChar &Key)
{
    filterNumberKey(ChapterEdit, VerseEdit, Key);
}

void TGotoChapterDlg::VerseEditKeyPress(QObject *, QChar &Key)
{
    filterNumberKey(VerseEdit, GoBtn, Key);
}

void TGotoChapterDlg::filterNumberKey(QLineEdit *field, QWidget *next, QChar &Key)
{
    switch (numberFieldKey(Key, field->text())) {
    case NumberFieldKey::Pass:
        return;
    case NumberFieldKey::MoveFocus:
        next->setFocus();
        break;
    case NumberFieldKey::Swallow:
        break;
    }
    Key = QChar();
}

void TGotoChapterDlg::GoBtnClick(QObject *)
{
    ChapterText.clear();
    VerseText.clear();
    const QString chapterText = Trim(ChapterEdit->text()).toString();
    if (chapterText.isEmpty())
        return;
    const QString verseText = Trim(VerseEdit->text()).toString();
    if (verseText.isEmpty())
        return;

    // Both must be numbers before either is judged: a verse that is no
    // number is reported even when the chapter is out of range.
    const int chapter = integerValue(chapterText);
    const int verse = integerValue(verseText);
    if (chapter <= 0 || chapter > LastChapter) {
        tellUser(this, QStringLiteral("Chapter value must be between 1 and %1.").arg(LastChapter));
        ChapterEdit->setFocus();
        return;
    }
    if (verse <= 0 || verse > LastVerse) {
        tellUser(this, QStringLiteral("Verse value must be between 1 and %1.").arg(LastVerse));
        VerseEdit->setFocus();
        return;
    }

    ChapterText = chapterText;
    VerseText = verseText;
    close();
}

bool TGotoChapterDlg::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != ChapterEdit && watched != VerseEdit)
        return TDialogForm::eventFilter(watched, event);

    auto *field = static_cast<QLineEdit *>(watched);
    if (event->type() == QEvent::KeyPress) {
        // A key that types several characters goes in only if all of them may.
        for (QChar typed : typedText(*static_cast<QKeyEvent *>(event))) {
            QChar Key = typed;
            if (field == ChapterEdit)
                ChapterEditKeyPress(field, Key);
            else
                VerseEditKeyPress(field, Key);
            if (Key.isNull())
                return true;
        }
    } else if (event->type() == QEvent::FocusIn) {
        // However the focus comes, typing replaces the old number; only a
        // click places the caret where it lands. A field regaining the focus
        // from its own context menu keeps its selection for the menu's
        // command.
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        if (reason != Qt::MouseFocusReason && reason != Qt::PopupFocusReason)
            field->selectAll();
    }
    return TDialogForm::eventFilter(watched, event);
}

void TGotoChapterDlg::showEvent(QShowEvent *event)
{
    TDialogForm::showEvent(event);
    // A spontaneous show is the desktop restoring the window, not a new use.
    if (!event->spontaneous())
        FormShow(this);
}

NumberFieldKey numberFieldKey(QChar typed, QStringView fieldText)
{
    if (typed == u'\r' && !Trim(fieldText).isEmpty())
        return NumberFieldKey::MoveFocus;
    if (typed == u'\b' || (typed >= u'0' && typed <= u'9'))
        return NumberFieldKey::Pass;
    return NumberFieldKey::Swallow;
}
