#pragma once

// How the search dialog's result list draws its entries: the dialog draws
// and measures each one (ResultListBoxDrawItem, ResultListBoxMeasureItem);
// the list only says which state an entry is in, through the painter's brush
// and pen.

#include <QImage>
#include <QStyledItemDelegate>

class TSearchDlg;

class ResultEntryDelegate : public QStyledItemDelegate
{
public:
    // Draws the entries of dialog's ResultListBox, and is owned by it.
    explicit ResultEntryDelegate(TSearchDlg *dialog);

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    TSearchDlg *m_dialog;
};

// The glyph an entry is drawn with, from picture: its pure white pixels
// see-through, so that they show the entry's background.
QImage withWhiteTransparent(const QImage &picture);
