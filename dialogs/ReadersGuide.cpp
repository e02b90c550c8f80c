#include "ReadersGuide.h"

#include "ReadingAppearance.h"

#include <QDialogButtonBox>
#include <QFile>
#include <QPushButton>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace {

const QString GuidePath = QStringLiteral(":/docs/guide.html");

// The guide's page as the program stores it; empty when it is missing.
QString guideHtml()
{
    QFile file(GuidePath);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}

} // namespace

ReadersGuide::ReadersGuide(const ReadingAppearance &appearance, QWidget *parent)
    : QDialog(parent)
    , m_text(new QTextBrowser(this))
{
    setObjectName(QStringLiteral("ReadersGuide"));
    setWindowTitle(tr("Velmora Guide"));
    m_text->setObjectName(QStringLiteral("GuideText"));
    // Its few links lead nowhere outside the guide.
    m_text->setOpenLinks(false);
    m_text->setHtml(guideHtml());
    adaptReadingDocument(*m_text->document(), appearance);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    buttons->button(QDialogButtonBox::Close)->setText(tr("&Close"));
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::close);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_text);
    layout->addWidget(buttons);
    resize(560, 600);
}

QString showReadersGuide(QWidget *parent, const ReadingAppearance &appearance)
{
    if (!QFile::exists(GuidePath))
        return ReadersGuide::tr("Velmora's guide is missing from the program");
    auto *guide = parent ? parent->findChild<ReadersGuide *>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
    if (!guide)
        guide = new ReadersGuide(appearance, parent);
    guide->show();
    guide->raise();
    guide->activateWindow();
    return {};
}
