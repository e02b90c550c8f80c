// The goto dialog: its layout, the keys its number fields take, what Go
// accepts and reports, and what it hands back to the main window.

#include "Application.h"
#include "FocusName.h"
#include "GotoChapterDialog.h"
#include "MessageBoxProbe.h"
#include "TestMain.h"

#include <QClipboard>
#include <QTest>

#include <functional>

using namespace Qt::StringLiterals;

// One key pressed and released. The text is what Qt's test keyboard would
// attach unless a row gives the text a desktop attaches.
struct Keystroke {
    Keystroke(Qt::Key pressed, Qt::KeyboardModifiers held = Qt::NoModifier)
        : key(pressed)
        , modifiers(held)
    {
        if (const char ascii = QTest::keyToAscii(pressed))
            text = QString(QChar::fromLatin1(ascii));
    }
    Keystroke(Qt::Key pressed, Qt::KeyboardModifiers held, const QString &attached)
        : key(pressed)
        , modifiers(held)
        , text(attached)
    {
    }

    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    QString text;
};
using Keystrokes = QList<Keystroke>;
Q_DECLARE_METATYPE(Keystrokes)

namespace {

const QString ChapterMessage = QStringLiteral("Chapter value must be between 1 and 114.");
const QString VerseMessage = QStringLiteral("Verse value must be between 1 and 286.");

// Keys go to whatever has the focus, through the window, as a keyboard's do.
void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QTest::keyClick(static_cast<QWidget *>(nullptr), key, modifiers);
}

void type(const QString &text)
{
    QTest::keyClicks(static_cast<QWidget *>(nullptr), text);
}

QString focusSelection()
{
    const auto *field = qobject_cast<QLineEdit *>(QApplication::focusWidget());
    return field ? field->selectedText() : QString();
}

// A fresh showing, with the fields holding what an earlier use left in them.
bool showWith(const QString &chapter, const QString &verse)
{
    GotoChapterDlg->close();
    GotoChapterDlg->ChapterEdit->setText(chapter);
    GotoChapterDlg->VerseEdit->setText(verse);
    GotoChapterDlg->show();
    return QTest::qWaitForWindowActive(GotoChapterDlg);
}

// The showing selects the chapter field's old number and a Tab the verse
// field's, so typing replaces both; Backspace empties a field.
void typeNumbers(const QString &chapter, const QString &verse)
{
    chapter.isEmpty() ? press(Qt::Key_Backspace) : type(chapter);
    press(Qt::Key_Tab);
    verse.isEmpty() ? press(Qt::Key_Backspace) : type(verse);
}

// As the context menu's Paste does it, over the whole old text.
void paste(QLineEdit *field, const QString &text)
{
    QGuiApplication::clipboard()->setText(text);
    field->selectAll();
    field->paste();
}

// Shows the dialog modally, as the main window does, runs act from inside
// the modal loop once the dialog is active, and closes whatever act left open
// so that a failure cannot hang the run. Returns whether act left it open.
bool runModal(const std::function<void()> &act)
{
    bool leftOpen = false;
    QTimer::singleShot(0, GotoChapterDlg, [&] {
        if (QTest::qWaitForWindowActive(GotoChapterDlg))
            act();
        leftOpen = GotoChapterDlg->isVisible();
        GotoChapterDlg->close();
    });
    GotoChapterDlg->exec();
    return leftOpen;
}

} // namespace

class TestGotoChapterDialog : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { GotoChapterDlg = new TGotoChapterDlg; }
    void cleanupTestCase() { delete GotoChapterDlg; }
    void cleanup() { GotoChapterDlg->close(); }

    void layoutAsStored();
    void typedAndGo_data();
    void typedAndGo();
    void numberFieldKeys_data();
    void numberFieldKeys();
    void pastedAndGo_data();
    void pastedAndGo();
    void cancelAfterUseHandsBackNothing();
};

void TestGotoChapterDialog::layoutAsStored()
{
    TGotoChapterDlg *dialog = GotoChapterDlg;
    QCOMPARE(dialog->windowTitle(), u"Goto"_s);
    QCOMPARE(dialog->size(), QSize(241, 89));
    QCOMPARE(dialog->minimumSize(), dialog->maximumSize());
    QCOMPARE(dialog->font().family(), u"Tahoma"_s);
    QCOMPARE(dialog->font().pointSize(), 8);

    struct Expected {
        QWidget *control;
        QRect geometry;
    };
    const Expected controls[] = {
        {dialog->ChapterEdit, QRect(8, 24, 73, 21)},
        {dialog->VerseEdit, QRect(96, 24, 137, 21)},
        {dialog->GoBtn, QRect(8, 59, 147, 25)},
        {dialog->CancelBtn, QRect(160, 59, 75, 25)},
    };
    for (const Expected &expected : controls)
        QCOMPARE(expected.control->geometry(), expected.geometry);
    QCOMPARE(dialog->Bevel1->pos(), QPoint(8, 51));
    QCOMPARE(dialog->Bevel1->width(), 225);
    QCOMPARE(dialog->Bevel1->frameShape(), QFrame::HLine);
    QCOMPARE(dialog->Bevel1->frameShadow(), QFrame::Sunken);

    struct Label {
        QLabel *label;
        QString text;
        QPoint position;
    };
    const Label labels[] = {
        {dialog->Label1, u"Chapter"_s, QPoint(8, 8)},
        {dialog->Label2, u"Verse"_s, QPoint(96, 8)},
        {dialog->Label3, u":"_s, QPoint(87, 24)},
    };
    for (const Label &expected : labels) {
        QCOMPARE(expected.label->text(), expected.text);
        QCOMPARE(expected.label->pos(), expected.position);
        QCOMPARE(expected.label->size(), expected.label->sizeHint());
    }
    QVERIFY(dialog->Label3->font().bold());
    QCOMPARE(dialog->Label3->font().pointSize(), 11);
    QCOMPARE(dialog->GoBtn->text(), u"Goto Chapter/Verse"_s);
    QCOMPARE(dialog->CancelBtn->text(), u"&Cancel"_s);
    QCOMPARE(dialog->ChapterEdit->maxLength(), 3);
    QCOMPARE(dialog->VerseEdit->maxLength(), 3);

    // QDialog makes a button the default when it is shown unless none may
    // be; none may, whatever holds the focus.
    QVERIFY(showWith(u"12"_s, u"7"_s));
    QStringList visited{focusName()};
    for (int i = 0; i < 4; ++i) {
        QVERIFY(!dialog->GoBtn->isDefault());
        QVERIFY(!dialog->CancelBtn->isDefault());
        press(Qt::Key_Tab);
        visited.append(focusName());
    }
    QCOMPARE(visited, QStringList({u"ChapterEdit"_s, u"VerseEdit"_s, u"CancelBtn"_s, u"GoBtn"_s, u"ChapterEdit"_s}));
}

void TestGotoChapterDialog::typedAndGo_data()
{
    QTest::addColumn<QString>("chapter");
    QTest::addColumn<QString>("verse");
    QTest::addColumn<QString>("chapterText");
    QTest::addColumn<QString>("verseText");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("focus");

    QTest::newRow("7 and 5") << "7"
                             << "5"
                             << "7"
                             << "5"
                             << ""
                             << "";
    QTest::newRow("leading zeros stay") << "007"
                                        << "05"
                                        << "007"
                                        << "05"
                                        << ""
                                        << "";
    QTest::newRow("first chapter, highest verse") << "1"
                                                  << "286"
                                                  << "1"
                                                  << "286"
                                                  << ""
                                                  << "";
    QTest::newRow("last chapter") << "114"
                                  << "1"
                                  << "114"
                                  << "1"
                                  << ""
                                  << "";
    QTest::newRow("chapter 0") << "0"
                               << "5"
                               << ""
                               << "" << ChapterMessage << "ChapterEdit";
    QTest::newRow("chapter 000") << "000"
                                 << "5"
                                 << ""
                                 << "" << ChapterMessage << "ChapterEdit";
    QTest::newRow("chapter 115") << "115"
                                 << "5"
                                 << ""
                                 << "" << ChapterMessage << "ChapterEdit";
    QTest::newRow("chapter 999") << "999"
                                 << "5"
                                 << ""
                                 << "" << ChapterMessage << "ChapterEdit";
    QTest::newRow("chapter judged before verse") << "115"
                                                 << "0"
                                                 << ""
                                                 << "" << ChapterMessage << "ChapterEdit";
    QTest::newRow("verse 0") << "2"
                             << "0"
                             << ""
                             << "" << VerseMessage << "VerseEdit";
    QTest::newRow("verse 287") << "2"
                               << "287"
                               << ""
                               << "" << VerseMessage << "VerseEdit";
    QTest::newRow("no chapter") << ""
                                << "3"
                                << ""
                                << ""
                                << ""
                                << "GoBtn";
    QTest::newRow("no verse") << "3"
                              << ""
                              << ""
                              << ""
                              << ""
                              << "GoBtn";
}

void TestGotoChapterDialog::typedAndGo()
{
    QFETCH(QString, chapter);
    QFETCH(QString, verse);
    QFETCH(QString, chapterText);
    QFETCH(QString, verseText);
    QFETCH(QString, message);
    QFETCH(QString, focus);

    QVERIFY(showWith(u"88"_s, u"88"_s));
    typeNumbers(chapter, verse);
    QCOMPARE(GotoChapterDlg->ChapterEdit->text(), chapter);
    QCOMPARE(GotoChapterDlg->VerseEdit->text(), verse);

    MessageBoxProbe probe;
    QTest::mouseClick(GotoChapterDlg->GoBtn, Qt::LeftButton);

    QCOMPARE(probe.seen, !message.isEmpty());
    if (probe.seen) {
        QCOMPARE(probe.title, u"Velmora"_s);
        QCOMPARE(probe.icon, QMessageBox::Information);
        QCOMPARE(probe.text, message);
        QCOMPARE(probe.buttons, QStringList({u"OK"_s}));
    }
    QCOMPARE(GotoChapterDlg->ChapterText, chapterText);
    QCOMPARE(GotoChapterDlg->VerseText, verseText);
    QCOMPARE(GotoChapterDlg->isVisible(), !focus.isEmpty());
    if (focus.isEmpty())
        return;
    // A desktop hands the activation back when the message box goes; the
    // offscreen platform leaves it to the program.
    GotoChapterDlg->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(GotoChapterDlg));
    QCOMPARE(focusName(), focus);
    // A field the focus returns to has its number selected for retyping.
    if (const auto *field = qobject_cast<QLineEdit *>(QApplication::focusWidget()))
        QCOMPARE(field->selectedText(), field->text());
}

void TestGotoChapterDialog::numberFieldKeys_data()
{
    QTest::addColumn<Keystrokes>("keys");
    QTest::addColumn<QString>("chapterBefore");
    QTest::addColumn<QString>("verseBefore");
    QTest::addColumn<QString>("chapterAfter");
    QTest::addColumn<QString>("verseAfter");
    QTest::addColumn<QString>("focus"); // empty: the dialog has closed
    QTest::addColumn<QString>("selected");
    QTest::addColumn<bool>("accepted");

    // Each showing starts in the chapter field with its number selected;
    // End drops the selection so that a refused key has something to spoil.
    const Keystroke end{Qt::Key_End};
    const Keystroke tab{Qt::Key_Tab};
    const Keystroke enter{Qt::Key_Return};
    QTest::newRow("digit replaces the old number") << Keystrokes{{Qt::Key_9}} << "12"
                                                   << "7"
                                                   << "9"
                                                   << "7"
                                                   << "ChapterEdit"
                                                   << "" << false;
    QTest::newRow("fourth digit") << Keystrokes{end, {Qt::Key_4}} << "123"
                                  << "7"
                                  << "123"
                                  << "7"
                                  << "ChapterEdit"
                                  << "" << false;
    QTest::newRow("minus sign") << Keystrokes{end, {Qt::Key_Minus}} << "12"
                                << "7"
                                << "12"
                                << "7"
                                << "ChapterEdit"
                                << "" << false;
    QTest::newRow("blank") << Keystrokes{end, {Qt::Key_Space}} << "12"
                           << "7"
                           << "12"
                           << "7"
                           << "ChapterEdit"
                           << "" << false;
    QTest::newRow("letter") << Keystrokes{end, {Qt::Key_A}} << "12"
                            << "7"
                            << "12"
                            << "7"
                            << "ChapterEdit"
                            << "" << false;
    QTest::newRow("Esc in a field") << Keystrokes{end, {Qt::Key_Escape}} << "12"
                                    << "7"
                                    << "12"
                                    << "7"
                                    << "ChapterEdit"
                                    << "" << false;
    QTest::newRow("Ctrl+V") << Keystrokes{end, {Qt::Key_V, Qt::ControlModifier}} << "12"
                            << "7"
                            << "12"
                            << "7"
                            << "ChapterEdit"
                            << "" << false;
    QTest::newRow("Ctrl+V typing its control character")
        << Keystrokes{end, {Qt::Key_V, Qt::ControlModifier, QString(QChar(0x16))}} << "12"
        << "7"
        << "12"
        << "7"
        << "ChapterEdit"
        << "" << false;
    QTest::newRow("Backspace") << Keystrokes{end, {Qt::Key_Backspace}} << "12"
                               << "7"
                               << "1"
                               << "7"
                               << "ChapterEdit"
                               << "" << false;
    // The X desktops attach the text DEL to the Delete key.
    QTest::newRow("Home and Delete") << Keystrokes{{Qt::Key_Home},
                                                   {Qt::Key_Delete, Qt::NoModifier, QString(QChar(0x7F))}}
                                     << "12"
                                     << "7"
                                     << "2"
                                     << "7"
                                     << "ChapterEdit"
                                     << "" << false;
    QTest::newRow("Enter in the empty chapter field") << Keystrokes{enter} << ""
                                                      << "7"
                                                      << ""
                                                      << "7"
                                                      << "ChapterEdit"
                                                      << "" << false;
    QTest::newRow("Enter moves to the verse") << Keystrokes{enter} << "12"
                                              << "7"
                                              << "12"
                                              << "7"
                                              << "VerseEdit"
                                              << "7" << false;
    QTest::newRow("keypad Enter moves to the verse") << Keystrokes{{Qt::Key_Enter, Qt::KeypadModifier}} << "12"
                                                     << "7"
                                                     << "12"
                                                     << "7"
                                                     << "VerseEdit"
                                                     << "7" << false;
    QTest::newRow("Enter in the empty verse field") << Keystrokes{tab, enter} << "12"
                                                    << ""
                                                    << "12"
                                                    << ""
                                                    << "VerseEdit"
                                                    << "" << false;
    QTest::newRow("Enter moves from the verse to Go") << Keystrokes{tab, enter} << "12"
                                                      << "7"
                                                      << "12"
                                                      << "7"
                                                      << "GoBtn"
                                                      << "" << false;
    QTest::newRow("keyboard only: number, Enter, number, Enter, Enter")
        << Keystrokes{{Qt::Key_3}, enter, {Qt::Key_9}, enter, enter} << "88"
        << "88"
        << "3"
        << "9"
        << ""
        << "" << true;
    QTest::newRow("Esc on a button") << Keystrokes{tab, tab, {Qt::Key_Escape}} << "12"
                                     << "7"
                                     << "12"
                                     << "7"
                                     << "CancelBtn"
                                     << "" << false;
    QTest::newRow("Enter on the focused Cancel") << Keystrokes{tab, tab, enter} << "12"
                                                 << "7"
                                                 << "12"
                                                 << "7"
                                                 << ""
                                                 << "" << false;
}

void TestGotoChapterDialog::numberFieldKeys()
{
    QFETCH(Keystrokes, keys);
    QFETCH(QString, chapterBefore);
    QFETCH(QString, verseBefore);
    QFETCH(QString, chapterAfter);
    QFETCH(QString, verseAfter);
    QFETCH(QString, focus);
    QFETCH(QString, selected);
    QFETCH(bool, accepted);

    // A digit, so that a paste getting through would show.
    QGuiApplication::clipboard()->setText(u"5"_s);
    QVERIFY(showWith(chapterBefore, verseBefore));
    MessageBoxProbe probe;
    for (const Keystroke &keystroke : keys)
        QTest::sendKeyEvent(QTest::Click, static_cast<QWidget *>(nullptr), keystroke.key, keystroke.text,
                            keystroke.modifiers);

    QCOMPARE(GotoChapterDlg->ChapterEdit->text(), chapterAfter);
    QCOMPARE(GotoChapterDlg->VerseEdit->text(), verseAfter);
    QCOMPARE(GotoChapterDlg->isVisible(), !focus.isEmpty());
    if (!focus.isEmpty()) {
        QCOMPARE(focusName(), focus);
        QCOMPARE(focusSelection(), selected);
    }
    QCOMPARE(GotoChapterDlg->ChapterText, accepted ? chapterAfter : QString());
    QCOMPARE(GotoChapterDlg->VerseText, accepted ? verseAfter : QString());
    QVERIFY(!probe.seen);
}

void TestGotoChapterDialog::pastedAndGo_data()
{
    QTest::addColumn<QString>("chapter");
    QTest::addColumn<QString>("verse");
    QTest::addColumn<QMessageBox::Icon>("icon");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("accepted");

    const auto invalid = [](const char *shown) {
        return QString::fromUtf8(shown) + QStringLiteral(" is not a valid integer value.");
    };
    QTest::newRow("letter after a digit") << "1a"
                                          << "5" << QMessageBox::Critical << invalid("'1a'") << false;
    QTest::newRow("hexadecimal") << "0x1"
                                 << "5" << QMessageBox::Critical << invalid("'0x1'") << false;
    QTest::newRow("sign alone") << "-"
                                << "5" << QMessageBox::Critical << invalid("'-'") << false;
    QTest::newRow("reported trimmed") << " 1a"
                                      << "5" << QMessageBox::Critical << invalid("'1a'") << false;
    QTest::newRow("chapter reported first") << "a"
                                            << "b" << QMessageBox::Critical << invalid("'a'") << false;
    QTest::newRow("bad verse with chapter 0") << "0"
                                              << "x" << QMessageBox::Critical << invalid("'x'") << false;
    QTest::newRow("Windows-1252 letters")
        << QString::fromUtf8("é€") << "5" << QMessageBox::Critical << invalid("'é€'") << false;
    QTest::newRow("outside Windows-1252")
        << QString::fromUtf8("1\u0663") << "5" << QMessageBox::Critical << invalid("'1?'") << false;
    QTest::newRow("minus one") << "-1"
                               << "5" << QMessageBox::Information << ChapterMessage << false;
    QTest::newRow("plus signs kept") << "+5"
                                     << "+7" << QMessageBox::NoIcon << "" << true;
    QTest::newRow("blanks only") << "   "
                                 << "5" << QMessageBox::NoIcon << "" << false;
}

void TestGotoChapterDialog::pastedAndGo()
{
    QFETCH(QString, chapter);
    QFETCH(QString, verse);
    QFETCH(QMessageBox::Icon, icon);
    QFETCH(QString, message);
    QFETCH(bool, accepted);

    QVERIFY(showWith(u""_s, u""_s));
    paste(GotoChapterDlg->ChapterEdit, chapter);
    paste(GotoChapterDlg->VerseEdit, verse);
    QCOMPARE(GotoChapterDlg->ChapterEdit->text(), chapter);

    MessageBoxProbe probe;
    QTest::mouseClick(GotoChapterDlg->GoBtn, Qt::LeftButton);

    QCOMPARE(probe.seen, !message.isEmpty());
    if (probe.seen) {
        QCOMPARE(probe.title, u"Velmora"_s);
        QCOMPARE(probe.icon, icon);
        QCOMPARE(probe.text, message);
        QCOMPARE(probe.buttons, QStringList({u"OK"_s}));
    }
    QCOMPARE(GotoChapterDlg->isVisible(), !accepted);
    QCOMPARE(GotoChapterDlg->ChapterText, accepted ? chapter : QString());
    QCOMPARE(GotoChapterDlg->VerseText, accepted ? verse : QString());
}

void TestGotoChapterDialog::cancelAfterUseHandsBackNothing()
{
    QVERIFY(!runModal([] {
        typeNumbers(u"12"_s, u"7"_s);
        QTest::mouseClick(GotoChapterDlg->GoBtn, Qt::LeftButton);
    }));
    QCOMPARE(GotoChapterDlg->result(), int(QDialog::Rejected));
    QCOMPARE(GotoChapterDlg->ChapterText, u"12"_s);
    QCOMPARE(GotoChapterDlg->VerseText, u"7"_s);

    QString focusAtShow;
    QString selectedAtShow;
    QVERIFY(!runModal([&] {
        focusAtShow = focusName();
        selectedAtShow = focusSelection();
        QTest::mouseClick(GotoChapterDlg->CancelBtn, Qt::LeftButton);
    }));
    QCOMPARE(focusAtShow, u"ChapterEdit"_s);
    QCOMPARE(selectedAtShow, u"12"_s);
    QCOMPARE(GotoChapterDlg->result(), int(QDialog::Rejected));
    QCOMPARE(GotoChapterDlg->ChapterText, QString());
    QCOMPARE(GotoChapterDlg->VerseText, QString());
    QCOMPARE(GotoChapterDlg->ChapterEdit->text(), u"12"_s);
    QCOMPARE(GotoChapterDlg->VerseEdit->text(), u"7"_s);
}

int main(int argc, char *argv[])
{
    return runTests<TApplication, TestGotoChapterDialog>(argc, argv, {.title = QStringLiteral("Velmora")});
}

#include "tst_gotodialog.moc"
