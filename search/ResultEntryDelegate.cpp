#include "ResultEntryDelegate.h"

#include "SearchDialog.h"

#include <QPainter>

ResultEntryDelegate::ResultEntryDelegate(TSearchDlg *dialog)
    : QStyledItemDelegate(dialog->ResultListBox)
    , m_dialog(dialog)
{
}

QSize ResultEntryDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    int height = option.fontMetrics.height();
    m_dialog->ResultListBoxMeasureItem(m_dialog->ResultListBox, index.row(), height);
    return {option.rect.width(), height};
}

void ResultEntryDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const bool selected = option.state & QStyle::State_Selected;
    QPalette::ColorGroup group = QPalette::Disabled;
    if (option.state & QStyle::State_Enabled)
        group = (option.state & QStyle::State_Active) ? QPalette::Active : QPalette::Inactive;

    painter->save();
    painter->setBrush(option.palette.brush(group, selected ? QPalette::Highlight : QPalette::Base));
    painter->setPen(option.palette.color(group, selected ? QPalette::HighlightedText : QPalette::Text));
    painter->setFont(option.font);
    m_dialog->ResultListBoxDrawItem(m_dialog->ResultListBox, index.row(), *painter, option.rect);
    painter->restore();

    if (option.state & QStyle::State_HasFocus) {
        QStyleOptionFocusRect focus;
        focus.QStyleOption::operator=(option);
        focus.backgroundColor = option.palette.color(group, selected ? QPalette::Highlight : QPalette::Base);
        m_dialog->ResultListBox->style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, painter,
                                                        m_dialog->ResultListBox);
    }
}

QImage withWhiteTransparent(const QImage &picture)
{
    QImage glyph = picture.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < glyph.height(); ++y) {
        auto *row = reinterpret_cast<QRgb *>(glyph.scanLine(y));
        for (int x = 0; x < glyph.width(); ++x) {
            if ((row[x] & 0x00FFFFFF) == 0x00FFFFFF)
                row[x] = 0;
        }
    }
    return glyph;
}
