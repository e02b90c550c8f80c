#include "InformationDialog.h"

#include "Cp1252.h"
#include "ResourceStore.h"
#include "RichText.h"
#include "WindowPlacement.h"

#include <QBuffer>
#include <QShowEvent>

#include <algorithm>

TInformationDlg *InformationDlg = nullptr;

namespace {

// Between the heading and the chapter's name.
constexpr int kLabelGap = 4;

} // namespace

TInformationDlg::TInformationDlg(QWidget *parent)
    : TDialogForm(parent)
{
    setupUi(this);
    setDialogBorder(this);
    connect(CloseBtn, &QPushButton::clicked, this, [this] { CloseBtnClick(CloseBtn); });
    // The chapter's name follows the heading, however wide the stand-in
    // font draws it.
    Label1->adjustSize();
    SurahLabel->move(std::max(SurahLabel->x(), Label1->geometry().right() + 1 + kLabelGap), SurahLabel->y());
}

void TInformationDlg::LoadInformation(const QString &Name, const QString &Number)
{
    SurahLabel->setText(Name);
    SurahLabel->adjustSize();

    // A number that Windows-1252 cannot spell names no resource either.
    const QByteArray introduction =
        ResourceStore::load(ResourceStore::RT_HTML, "i" + Cp1252::fromUnicodeLossy(Number));
    QBuffer stream;
    stream.setData(introduction);
    stream.open(QIODevice::ReadOnly);
    loadRichText(*RichEdit1->document(), stream);
    // Every introduction is read from its start.
    RichEdit1->moveCursor(QTextCursor::Start);
}

void TInformationDlg::CloseBtnClick(QObject *)
{
    reject();
}

void TInformationDlg::showEvent(QShowEvent *event)
{
    TDialogForm::showEvent(event);
    // The focus comes back to Close at every showing, so that Enter closes
    // even when the text had the focus the last time.
    if (!event->spontaneous())
        CloseBtn->setFocus();
}
