#pragma once

// The chapter information dialog: the introduction of one chapter, under a
// heading that names it.

#include "ui_InformationDialog.h"

#include "DialogForm.h"
#include "ReadingAppearance.h"

class TInformationDlg : public TDialogForm, public Ui::TInformationDlg
{
    Q_OBJECT

public:
    explicit TInformationDlg(QWidget *parent = nullptr);

    // Names the chapter in the heading and shows its introduction, the
    // embedded rich-text resource "i" + Number, in place of what the view
    // held. Throws ResourceStore::ResourceNotFound when there is no such
    // introduction; the heading is already set then, the view untouched.
    // The embedded bytes are in memory and always read whole.
    void LoadInformation(const QString &Name, const QString &Number);

    void CloseBtnClick(QObject *Sender);

    // Shows every introduction loaded from now on in appearance.
    void useReadingAppearance(const ReadingAppearance &appearance) { m_appearance = appearance; }

private:
    ReadingAppearance m_appearance;
};

// The one instance, created at start-up and shown again on every use.
extern TInformationDlg *InformationDlg;
