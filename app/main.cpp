#include "Application.h"
#include "Main.h"
#include "PageEngine.h"
#include "ShowCommand.h"
#include "Startup.h"

#include <memory>

int main(int argc, char *argv[])
{
    preparePageEngine();
    TApplication application(argc, argv);
    TApplication::setTitle(QStringLiteral("Velmora"));

    CreateWindows();
    const std::unique_ptr<TMainForm> mainForm(MainForm);
    showWindow(MainForm, startShowCommand(QApplication::arguments()));
    return application.exec();
}
