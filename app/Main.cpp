#include "Main.h"

TMainForm *MainForm = nullptr;

TMainForm::TMainForm(QWidget *parent)
    : QMainWindow(parent)
{
    setupUi(this);
    // The chapter panel keeps its width as the window grows; the page view
    // takes the rest.
    Splitter1->setStretchFactor(0, 0);
    Splitter1->setStretchFactor(1, 1);
    Splitter1->setSizes({301, width() - 301 - Splitter1->handleWidth()});
    FormCreate(this);
}

void TMainForm::FormCreate(QObject *)
{
    WebBrowser_V11->Navigate(QString::fromUtf16(HomePageAddress));
}
