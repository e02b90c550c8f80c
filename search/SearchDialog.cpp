#include "SearchDialog.h"

#include "WindowPlacement.h"

TSearchDlg *SearchDlg = nullptr;

TSearchDlg::TSearchDlg(QWidget *parent)
    : TDialogForm(parent)
{
    setupUi(this);
    setDialogBorder(this);
}

std::string ExtractField(std::string_view line, char delimiter, int n)
{
    std::string field;
    int counter = 1;
    for (char c : line) {
        if (c == delimiter)
            ++counter;
        else if (counter == n)
            field.push_back(c);
    }
    return field;
}
