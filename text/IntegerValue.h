#pragma once

// Numbers typed by the user, read as the program reads them everywhere: the
// goto dialog's checks and the commands that act on its numbers agree on
// what a number is.

#include <QStringView>

// The value of decimal text: an optional sign and at least one digit,
// nothing else. Throws std::invalid_argument, with the message
// "'text' is not a valid integer value" in Windows-1252, for any other text
// and for a value out of int's range.
int integerValue(QStringView text);
