// Files shared with the suite: Windows-1252 text with CRLF line ends, and
// names looked up without regard to case.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>

class QFile;
class QIODevice;

namespace runtime {

// Windows-1252 bytes; a character it cannot hold becomes "?".
QByteArray ToCp1252(const QString& text);
QString FromCp1252(const QByteArray& bytes);
// Fits text to exactly `bytes` Windows-1252 bytes: cut, or padded with blanks.
QByteArray FixedCp1252(const QString& text, int bytes);
// Widths as they go out in Windows-1252: one byte per character (a code
// point; a pair of surrogates is one "?", a lone one too). CountCp1252 is
// the bytes of ToCp1252(text); MidCp1252 the characters from `from`
// (counted from 0), `count` of them at most (all when count < 0), never
// splitting a pair.
qsizetype CountCp1252(QStringView text);
QString MidCp1252(const QString& text, qsizetype from, qsizetype count = -1);

// Lines of a Windows-1252 text file: CRLF or LF alone, a last line without
// its end included. A missing or unreadable file gives no lines (ok=false).
QStringList ReadCp1252Lines(const QString& path, bool* ok = nullptr);
// Writes the lines, each ended by CRLF, replacing the file as
// WriteFileSafely does. False when it cannot.
bool WriteCp1252Lines(const QString& path, const QStringList& lines);
// Adds one line at the end (opened as OpenForAppend opens it).
bool AppendCp1252Line(const QString& path, const QString& line);

// Writes the whole file to a temporary file of a unique name beside it and
// renames that over the file only once it is complete, so a crash, a kill or
// a full disk leaves the old file whole and two writers never share a
// temporary name. False when it cannot (the old file then stays as it was).
bool WriteFileSafely(const QString& path, const QByteArray& bytes);
// The same, the contents written by `write` into the device as they come
// (nothing held whole in memory). False from `write`, or any failed write,
// leaves the old file as it was.
bool WriteFileSafely(const QString& path, const std::function<bool(QIODevice& out)>& write);
// For tests: runs inside WriteFileSafely after the new contents are written
// and before they replace the file (nullptr removes it).
void SetBeforeReplaceHook(std::function<void(const QString& path)> hook);

// Opens the file to add at its end, creating it when missing. A link at the
// file's name is not followed (the open fails), so a link planted in a shared
// folder cannot send the writes to another file.
bool OpenForAppend(QFile& file);

// The path of the entry of `folder` named `name` without regard to case
// (the exact name wins); folder + "/" + name when none exists.
QString ResolveNoCase(const QString& folder, const QString& name);

}  // namespace runtime
