#pragma once

#include <string>
#include <string_view>

// Field n, counted from 1, of a line split at the delimiter byte: the bytes
// between the (n-1)-th and the n-th delimiter. A field past the last, or n
// below 1, is empty; a delimiter is never part of a field.
std::string ExtractField(std::string_view line, char delimiter, int n);
