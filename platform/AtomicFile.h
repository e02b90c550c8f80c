#pragma once

// Writing a whole file so that it is never left half-written, whatever
// happens during the write.

#include <QByteArray>
#include <QString>

#include <optional>

// Replaces the file's contents with bytes: they go to a temporary file in the
// same folder (created when missing), which is renamed over the old file once
// every byte is written. Nothing when done; otherwise the reason, and the old
// file is as it was.
std::optional<QString> writeFileAtomically(const QString &fileName, const QByteArray &bytes);
