// The main window as stored: the chapter rows exactly as the index shows
// them, and the home page shown at start.

#include "Main.h"
#include "PageEngine.h"
#include "PageProbe.h"

#include <QApplication>
#include <QTest>

class TestMainForm : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        m_form = new TMainForm;
        m_form->show();
    }

    void cleanupTestCase() { delete m_form; }

    void chapterRowsAsStored_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("arabic");
        QTest::addColumn<QString>("english");
        QTest::newRow("home row") << 0 << "Al-Qur'an" << "Velmora";
        QTest::newRow("trailing blanks survive") << 1 << QString::fromUtf8("Al-Fâtihah ") << "The Key ";
        QTest::newRow("capital A circumflex") << 3 << QString::fromUtf8("Âl-'Imrân") << "The Amramites";
        QTest::newRow("soft hyphen after 'or'") << 35 << QString::fromUtf8("Fâtir or Al\u00ADMalâ'ikah") << "Initiator";
        QTest::newRow("blanks at both ends") << 55 << QString::fromUtf8("Ar-Rahmân") << " Most Gracious ";
        QTest::newRow("last row") << 114 << QString::fromUtf8("An-Nâs") << "People";
    }

    void chapterRowsAsStored()
    {
        QFETCH(int, row);
        QFETCH(QString, arabic);
        QFETCH(QString, english);
        QCOMPARE(m_form->ListView1->topLevelItemCount(), 115);
        const QTreeWidgetItem *item = m_form->ListView1->topLevelItem(row);
        QCOMPARE(item->text(0), QString::number(row));
        QCOMPARE(item->text(1), arabic);
        QCOMPARE(item->text(2), english);
        QVERIFY(!item->icon(0).isNull());
    }

    void showsHomePage()
    {
        TWebBrowser *browser = m_form->WebBrowser_V11;
        QTRY_COMPARE_WITH_TIMEOUT(browser->ReadyState(), int(TWebBrowser::READYSTATE_COMPLETE), 20000);
        QCOMPARE(browser->url(), QUrl("res://velmora.exe/s0"));
        QCOMPARE(evaluateInPage(browser->page(), "document.title").toString(), QString("Home"));
        QCOMPARE(m_form->windowTitle(), QString("Velmora - English Translated."));
    }

private:
    TMainForm *m_form = nullptr;
};

int main(int argc, char *argv[])
{
    preparePageEngine();
    QApplication application(argc, argv);
    TestMainForm test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_mainform.moc"
