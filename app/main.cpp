#include "Main.h"
#include "PageEngine.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    preparePageEngine();
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Velmora"));

    TMainForm mainForm;
    MainForm = &mainForm;
    mainForm.show();
    return application.exec();
}
