// Files shared with the suite: Windows-1252 text with CRLF line ends, and
// names looked up without regard to case.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace runtime {

// Windows-1252 bytes; a character it cannot hold becomes "?".
QByteArray ToCp1252(const QString& text);
QString FromCp1252(const QByteArray& bytes);
// Fits text to exactly `bytes` Windows-1252 bytes: cut, or padded with blanks.
QByteArray FixedCp1252(const QString& text, int bytes);

// Lines of a Windows-1252 text file: CRLF or LF alone, a last line without
// its end included. A missing or unreadable file gives no lines (ok=false).
QStringList ReadCp1252Lines(const QString& path, bool* ok = nullptr);
// Writes the lines, each ended by CRLF. False when it cannot.
bool WriteCp1252Lines(const QString& path, const QStringList& lines);
bool AppendCp1252Line(const QString& path, const QString& line);

// The path of the entry of `folder` named `name` without regard to case
// (the exact name wins); folder + "/" + name when none exists.
QString ResolveNoCase(const QString& folder, const QString& name);

}  // namespace runtime
