#pragma once

// Opening a document with the program the desktop associates with its type,
// as a user would by double-clicking it. The result follows the convention
// callers of the program expect: above 32 means the opener was started, and
// 32 or below is the reason it was not.

#include <QString>

#include <functional>
#include <string_view>

class QWidget;

namespace Shell {

constexpr int FileNotFound = 2; // no such file
constexpr int AccessDenied = 5; // the file cannot be read
constexpr int NoAssociation = 31; // no program to open it with
constexpr int Started = 42; // the opener was started

// Told once the opener, after it was started, has ended: with an empty
// failure when it opened the file, else why it failed, in words (the desktop
// found no program for the file's type, or that program did not open it).
using OpenerEnded = std::function<void(const QString &failure)>;

// Opens file (relative to directory; the current directory when directory is
// empty) with the desktop's default program, without waiting for it. The
// parameters are meant for the opening program; the desktop's opener takes
// none, so they are not passed on. owner and showCommand are accepted for
// callers that name them and have no effect here. Strings are Windows-1252.
// When the opener, once started, ends, ended is called from the event loop.
int ShellExecute(QWidget *owner, std::string_view file, std::string_view parameters, std::string_view directory,
                 int showCommand, OpenerEnded ended = {});

// Why the opener failed, in words, from how it ended: its exit status, or
// a crash.
QString openerFailure(int exitCode, bool crashed);

// Why a result of 32 or below means the file was not opened, in words.
QString failureOf(int result);

} // namespace Shell
