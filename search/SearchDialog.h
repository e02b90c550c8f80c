#pragma once

// The search dialog: finds the verses that contain a text, in the whole book
// or in one chapter, and lists them.

#include "ui_SearchDialog.h"

#include "DialogForm.h"

#include <string>
#include <string_view>

class TSearchDlg : public TDialogForm, public Ui::TSearchDlg
{
    Q_OBJECT

public:
    explicit TSearchDlg(QWidget *parent = nullptr);
};

// The one instance, created at start-up and shown again on every use.
extern TSearchDlg *SearchDlg;

// Field n, counted from 1, of a line split at the delimiter byte: the bytes
// between the (n-1)-th and the n-th delimiter. A field past the last, or n
// below 1, is empty; a delimiter is never part of a field.
std::string ExtractField(std::string_view line, char delimiter, int n);
