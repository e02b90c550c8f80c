#include "AboutDialog.h"

#include "JpegImage.h"
#include "WindowPlacement.h"

#include <QFile>

TAboutDlg *AboutDlg = nullptr;

namespace {

// The title's two lines and "English Translation" share this centre, in the
// room right of the emblem.
constexpr int TitleCentreX = 201;

} // namespace

bool showJpeg(QLabel &image, QByteArrayView jpeg, int density)
{
    QImage picture = decodeJpeg(jpeg, EmblemSize * density);
    if (picture.isNull()) {
        image.clear();
        return false;
    }
    picture.setDevicePixelRatio(density);
    image.setPixmap(QPixmap::fromImage(picture));
    image.resize(picture.deviceIndependentSize().toSize());
    return true;
}

TAboutDlg::TAboutDlg(QWidget *parent)
    : TDialogForm(parent)
{
    setupUi(this);
    setDialogBorder(this);
    connect(OKBtn, &QPushButton::clicked, this, &QDialog::reject);
    setActiveControl(OKBtn);

    // The title lines are centred again once they fit their text, and the
    // version ends where the line under it ends.
    fitLabelsToText({Label1, Label2, Label6, Label4, Label3, Label5});
    for (QLabel *line : {Label1, Label2, Label6})
        line->move(TitleCentreX - line->width() / 2, line->y());
    Label4->move(Bevel1->geometry().right() + 1 - Label4->width(), Label4->y());
    keepAfterCaption(Label5, Label3);
    // The credits name every text's translator and source and the sources'
    // terms, far more lines than the memo's height: it scrolls, by its scroll
    // bar and the wheel, but takes neither the focus nor a selection (the
    // form sets both), so OK keeps the keys. With a slightly narrower inner
    // margin each line fits beside the scroll bar without wrapping.
    InfoMemo->document()->setDocumentMargin(3);

    // A screen of more than the usual density shows the drawing made at twice
    // the size, rather than the small one enlarged.
    const int density = devicePixelRatioF() > 1 ? 2 : 1;
    QFile emblem(density == 2 ? QStringLiteral(":/forms/AboutDialog/Image1@2x.jpg")
                              : QStringLiteral(":/forms/AboutDialog/Image1.jpg"));
    if (emblem.open(QIODevice::ReadOnly))
        showJpeg(*Image1, emblem.readAll(), density);
}
