#include "InformationDialog.h"

#include "Cp1252.h"
#include "DisplayText.h"
#include "ErrorReport.h"
#include "ReadingAppearance.h"
#include "ResourceStore.h"
#include "RichText.h"
#include "WindowPlacement.h"

TInformationDlg *InformationDlg = nullptr;

TInformationDlg::TInformationDlg(QWidget *parent)
    : TDialogForm(parent)
{
    setupUi(this);
    setDialogBorder(this);
    connect(CloseBtn, &QPushButton::clicked, this, reportingFailures([this] { CloseBtnClick(CloseBtn); }));
    setActiveControl(CloseBtn);
    fitLabelsToText({Label1});
    keepAfterCaption(SurahLabel, Label1);
}

void TInformationDlg::LoadInformation(const QString &Name, const QString &Number)
{
    SurahLabel->setText(withVisibleSoftHyphens(Name));
    SurahLabel->adjustSize();

    // A number that Windows-1252 cannot spell names no resource either.
    const QByteArray introduction = ResourceStore::load(ResourceStore::RT_HTML, "i" + Cp1252::fromUnicodeLossy(Number));
    loadRichText(*RichEdit1->document(), std::string_view(introduction.constData(), std::size_t(introduction.size())));
    // Every introduction is read from its start.
    adaptReadingDocument(*RichEdit1->document(), m_appearance);
    RichEdit1->moveCursor(QTextCursor::Start);
}

void TInformationDlg::CloseBtnClick(QObject *)
{
    reject();
}
