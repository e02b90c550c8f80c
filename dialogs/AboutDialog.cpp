#include "AboutDialog.h"

#include "JpegImage.h"
#include "WindowPlacement.h"

#include <QFile>
#include <QShowEvent>

#include <algorithm>

TAboutDlg *AboutDlg = nullptr;

namespace {

// The title's two lines and "English Translation" share this centre, in the
// room right of the emblem.
constexpr int kTitleCentreX = 201;

// Between a caption and the text that follows it on its line.
constexpr int kLabelGap = 3;

} // namespace

bool showJpeg(QLabel &image, QByteArrayView jpeg)
{
    const QImage picture = decodeJpeg(jpeg);
    if (picture.isNull()) {
        image.clear();
        return false;
    }
    image.setPixmap(QPixmap::fromImage(picture));
    image.resize(picture.size());
    return true;
}

TAboutDlg::TAboutDlg(QWidget *parent)
    : TDialogForm(parent)
{
    setupUi(this);
    setDialogBorder(this);
    connect(OKBtn, &QPushButton::clicked, this, &QDialog::reject);

    // Every label takes the size of its text, in whatever fonts stand in
    // for the layout's own; the title lines are centred again after that.
    for (QLabel *label : {Label1, Label2, Label6, Label4, Label3, Label5})
        label->adjustSize();
    for (QLabel *line : {Label1, Label2, Label6})
        line->move(kTitleCentreX - line->width() / 2, line->y());
    // The version ends where the line under it ends, and the team's names
    // follow their caption, however wide the stand-in font draws them.
    Label4->move(Bevel1->geometry().right() + 1 - Label4->width(), Label4->y());
    Label5->move(std::max(Label5->x(), Label3->geometry().right() + 1 + kLabelGap), Label5->y());

    QFile emblem(QStringLiteral(":/forms/AboutDialog/Image1.jpg"));
    if (emblem.open(QIODevice::ReadOnly))
        showJpeg(*Image1, emblem.readAll());
}

void TAboutDlg::showEvent(QShowEvent *event)
{
    TDialogForm::showEvent(event);
    if (!event->spontaneous())
        OKBtn->setFocus();
}
