#include "Main.h"

TMainForm *MainForm = nullptr;

TMainForm::TMainForm(QWidget *parent)
    : QMainWindow(parent)
{
    setupUi(this);
    FormCreate(this);
}

void TMainForm::FormCreate(QObject *)
{
    WebBrowser_V11->Navigate(QString::fromUtf16(HomePageAddress));
}
