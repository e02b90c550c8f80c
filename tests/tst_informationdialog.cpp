// The chapter information dialog: its layout and keys, and the embedded
// introductions it shows, whole, from their start and in place of the last.

#include "Application.h"
#include "FocusName.h"
#include "InformationDialog.h"
#include "IntroductionText.h"
#include "ResourceStore.h"
#include "TestMain.h"

#include <QAbstractTextDocumentLayout>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>

using namespace Qt::StringLiterals;

namespace {

// Whether the view, scrolled as it is, shows the block from top to bottom.
bool showsWhole(const QTextEdit *view, const QTextBlock &block)
{
    const QRectF bounds = view->document()->documentLayout()->blockBoundingRect(block);
    const int top = view->verticalScrollBar()->value();
    return bounds.top() >= top && bounds.bottom() <= top + view->viewport()->height();
}

// The number of the largest introduction, the one most in need of scrolling.
QString largestIntroduction()
{
    int largest = 0;
    qsizetype largestSize = 0;
    for (int number = 0; number <= 114; ++number) {
        const qsizetype size = ResourceStore::load(ResourceStore::RT_HTML, "I" + std::to_string(number)).size();
        if (size > largestSize) {
            largest = number;
            largestSize = size;
        }
    }
    return QString::number(largest);
}

} // namespace

class TestInformationDialog : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { InformationDlg = new TInformationDlg; }
    void cleanupTestCase() { delete InformationDlg; }

    void layoutAsStored();
    void keys();
    void showsIntroductionWhole_data();
    void showsIntroductionWhole();
    void replacesEarlierIntroduction();
    void missingIntroduction_data();
    void missingIntroduction();
};

void TestInformationDialog::layoutAsStored()
{
    TInformationDlg *dialog = InformationDlg;
    QCOMPARE(dialog->windowTitle(), u"Information"_s);
    QCOMPARE(dialog->size(), QSize(625, 416));
    QCOMPARE(dialog->minimumSize(), dialog->maximumSize());

    QCOMPARE(dialog->Label1->text(), u"Information for surah :"_s);
    QCOMPARE(dialog->Label1->pos(), QPoint(8, 8));
    QCOMPARE(dialog->Label1->size(), dialog->Label1->sizeHint());
    QVERIFY(dialog->Label1->font().bold());
    QVERIFY(dialog->SurahLabel->font().bold());
    QCOMPARE(dialog->SurahLabel->y(), 8);
    // The name follows the heading, at its stored place or, when the
    // heading draws wider than it was laid out for, just after it.
    QVERIFY(dialog->SurahLabel->x() >= 140);
    QVERIFY(dialog->SurahLabel->x() > dialog->Label1->geometry().right());
    QVERIFY(dialog->SurahLabel->x() <= std::max(140, dialog->Label1->geometry().right() + 8));

    QCOMPARE(dialog->Bevel1->geometry(), QRect(8, 24, 609, 2));
    QCOMPARE(dialog->Bevel->geometry(), QRect(8, 376, 609, 2));
    QCOMPARE(dialog->CloseBtn->geometry(), QRect(542, 384, 75, 25));
    QCOMPARE(dialog->CloseBtn->text(), u"&Close"_s);

    QTextEdit *view = dialog->RichEdit1;
    QCOMPARE(view->geometry(), QRect(8, 32, 609, 337));
    QVERIFY(view->isReadOnly());
    QCOMPARE(view->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    QCOMPARE(view->verticalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
    QCOMPARE(view->lineWrapMode(), QTextEdit::WidgetWidth);
    QVERIFY(view->textInteractionFlags() & Qt::TextSelectableByMouse);
    QVERIFY(!(view->textInteractionFlags() & Qt::TextEditable));
    QCOMPARE(view->font().family(), u"Verdana"_s);
    QCOMPARE(QFontInfo(view->font()).pixelSize(), 11);
}

void TestInformationDialog::keys()
{
    TInformationDlg *dialog = InformationDlg;
    dialog->LoadInformation(QStringLiteral("Al-Baqarah"), QStringLiteral("2"));
    for (int showing = 0; showing < 2; ++showing) {
        dialog->show();
        QVERIFY(QTest::qWaitForWindowActive(dialog));
        // Close comes first, at every showing, whatever had the focus last.
        QCOMPARE(focusName(), u"CloseBtn"_s);
        QTest::keyClick(dialog, Qt::Key_Tab);
        QCOMPARE(focusName(), u"RichEdit1"_s);
        QTest::keyClick(dialog, Qt::Key_Escape);
        QVERIFY(dialog->isVisible());
        // The text takes no typing.
        const QString text = dialog->RichEdit1->toPlainText();
        QTest::keyClicks(dialog->RichEdit1, QStringLiteral("xy"));
        QTest::keyClick(dialog->RichEdit1, Qt::Key_Delete);
        QCOMPARE(dialog->RichEdit1->toPlainText(), text);
        dialog->RichEdit1->setFocus();
        dialog->close();
    }
    dialog->show();
    QVERIFY(QTest::qWaitForWindowActive(dialog));
    QTest::keyClick(dialog, Qt::Key_Return);
    QVERIFY(!dialog->isVisible());
    QCOMPARE(dialog->result(), int(QDialog::Rejected));
}

void TestInformationDialog::showsIntroductionWhole_data()
{
    QTest::addColumn<QString>("number");
    QTest::addColumn<bool>("scrolls"); // the introduction is taller than the view

    // The book's credits of every translation and its sources' terms make
    // it taller than the view.
    QTest::newRow("the whole book") << "0" << true;
    QTest::newRow("chapter 7") << "7" << false;
    QTest::newRow("chapter 113") << "113" << false;
    QTest::newRow("chapter 114") << "114" << false;
    QTest::newRow("the largest") << largestIntroduction() << true;
}

void TestInformationDialog::showsIntroductionWhole()
{
    QFETCH(QString, number);
    QFETCH(bool, scrolls);

    TInformationDlg *dialog = InformationDlg;
    const QString name = QStringLiteral("Al-Fâtihah ");
    dialog->LoadInformation(name, number);
    QCOMPARE(dialog->SurahLabel->text(), name);
    QCOMPARE(dialog->SurahLabel->size(), dialog->SurahLabel->sizeHint());

    QTextEdit *view = dialog->RichEdit1;
    QCOMPARE(view->toPlainText(), introductionText(number));
    // The first paragraph is the introduction's first heading.
    const QTextBlock first = view->document()->firstBlock();
    QVERIFY(!first.text().isEmpty());
    const QTextCharFormat heading = first.begin().fragment().charFormat();
    QCOMPARE(heading.fontWeight(), int(QFont::Bold));
    QVERIFY(heading.fontUnderline());
    QCOMPARE(heading.foreground().color(), QColor(128, 128, 0));

    dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(dialog));
    QScrollBar *scrollBar = view->verticalScrollBar();
    QCOMPARE(scrollBar->value(), 0);
    QCOMPARE(view->textCursor().position(), 0);
    QVERIFY(showsWhole(view, first));
    QCOMPARE(scrollBar->maximum() > 0, scrolls);

    // Scrolled to its end, the view shows the last paragraph of text whole.
    QTextBlock lastText = view->document()->lastBlock();
    while (lastText.text().isEmpty())
        lastText = lastText.previous();
    scrollBar->setValue(scrollBar->maximum());
    QVERIFY(showsWhole(view, lastText));
    dialog->close();
}

void TestInformationDialog::replacesEarlierIntroduction()
{
    TInformationDlg *dialog = InformationDlg;
    const QString largest = largestIntroduction();
    dialog->LoadInformation(QStringLiteral("First"), largest);
    dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(dialog));
    QScrollBar *scrollBar = dialog->RichEdit1->verticalScrollBar();
    scrollBar->setValue(scrollBar->maximum());
    QVERIFY(scrollBar->value() > 0);
    dialog->close();

    for (const QString &number : {QStringLiteral("2"), QStringLiteral("3")}) {
        dialog->LoadInformation(QStringLiteral("Next"), number);
        QCOMPARE(dialog->SurahLabel->text(), u"Next"_s);
        QCOMPARE(dialog->RichEdit1->toPlainText(), introductionText(number));
        dialog->show();
        QVERIFY(QTest::qWaitForWindowExposed(dialog));
        QCOMPARE(scrollBar->value(), 0);
        dialog->close();
    }
}

void TestInformationDialog::missingIntroduction_data()
{
    QTest::addColumn<QString>("number");
    QTest::newRow("beyond the last") << "115";
    QTest::newRow("empty") << "";
    QTest::newRow("negative") << "-1";
    QTest::newRow("with a blank") << "7 ";
    QTest::newRow("a path") << "7/../I8";
    QTest::newRow("outside Windows-1252") << QStringLiteral("7\u0663");
}

void TestInformationDialog::missingIntroduction()
{
    QFETCH(QString, number);

    TInformationDlg *dialog = InformationDlg;
    dialog->LoadInformation(QStringLiteral("Al-A'râf "), QStringLiteral("7"));
    const QString shown = dialog->RichEdit1->toPlainText();
    QVERIFY_THROWS_EXCEPTION(ResourceStore::ResourceNotFound,
                             dialog->LoadInformation(QStringLiteral("Missing"), number));
    QCOMPARE(dialog->RichEdit1->toPlainText(), shown);
}

int main(int argc, char *argv[])
{
    return runTests<TApplication, TestInformationDialog>(argc, argv);
}

#include "tst_informationdialog.moc"
