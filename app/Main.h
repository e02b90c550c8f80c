#pragma once

// The main window: the chapter index beside the page view.

#include "ui_MainForm.h"

#include <QMainWindow>

class TMainForm : public QMainWindow, public Ui::TMainForm
{
    Q_OBJECT

public:
    // The home page's address; the module name in it is fixed text.
    static constexpr const char16_t *HomePageAddress = u"res://Velmora.exe/s0";

    explicit TMainForm(QWidget *parent = nullptr);

    void FormCreate(QObject *Sender);
};

// The one main window, created first at start-up.
extern TMainForm *MainForm;
