#pragma once

// The verse viewer: one search hit by itself, the search text marked. The
// search dialog fills VerseEdit and the caption before each showing. The
// reader may make it larger.

#include "ui_ViewVerseDialog.h"

#include "DialogForm.h"

class TViewVerseDlg : public TDialogForm, public Ui::TViewVerseDlg
{
    Q_OBJECT

public:
    explicit TViewVerseDlg(QWidget *parent = nullptr);

protected:
    void showEvent(QShowEvent *event) override;
};

// The one instance, created at start-up and shown again on every use.
extern TViewVerseDlg *ViewVerseDlg;
