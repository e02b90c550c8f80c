#include <QTest>

class TestCom : public QObject
{
    Q_OBJECT
};

QTEST_GUILESS_MAIN(TestCom)
#include "tst_com.moc"
