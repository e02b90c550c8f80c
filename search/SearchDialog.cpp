#include "SearchDialog.h"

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
