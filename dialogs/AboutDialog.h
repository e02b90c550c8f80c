#pragma once

// The about box: the program's title, version, team and credits beside its
// emblem.

#include "ui_AboutDialog.h"

#include "DialogForm.h"

#include <QByteArrayView>

class TAboutDlg : public TDialogForm, public Ui::TAboutDlg
{
    Q_OBJECT

public:
    explicit TAboutDlg(QWidget *parent = nullptr);
};

// The room for the emblem in its panel, and so the largest picture the box
// decodes.
inline constexpr QSize EmblemSize(81, 81);

// Shows the JPEG picture in image, which takes the picture's size. A picture
// that does not decode leaves image empty. Returns whether it decoded.
// `density` is the drawing's pixels per device-independent pixel: a drawing
// for a screen of twice the density is twice as large and takes the same room.
bool showJpeg(QLabel &image, QByteArrayView jpeg, int density = 1);

// The one instance, created at start-up and shown again on every use.
extern TAboutDlg *AboutDlg;
