#pragma once

// The verse viewer: one search hit by itself, the search text marked. The
// search dialog fills VerseEdit and the caption before each showing.
//
// The reader may make it larger. Each showing starts at the size the reader
// last gave it in this run, its layout's size until then, and grows from
// there, within the screen, when the verse would not be seen whole.

#include "ui_ViewVerseDialog.h"

#include "DialogForm.h"

#include <QSize>

class TViewVerseDlg : public TDialogForm, public Ui::TViewVerseDlg
{
    Q_OBJECT

public:
    explicit TViewVerseDlg(QWidget *parent = nullptr);

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    // The size the viewer takes to show the verse loaded whole, from m_readerSize.
    QSize sizeForVerse() const;

    // The size the reader last gave the viewer; its layout's until then.
    QSize m_readerSize;
    // The size this showing started at; a size other than it at the end is
    // the reader's.
    QSize m_shownSize;
};

// The one instance, created at start-up and shown again on every use.
extern TViewVerseDlg *ViewVerseDlg;
