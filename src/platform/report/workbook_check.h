// Whether a finished workbook file is whole. The library that writes the
// spreadsheet does not check the writes of its scratch files, so on a full
// disk a part cut short would go into the file without a word; this reads
// the file back instead.
#pragma once

#include <QByteArray>
#include <QString>

namespace report {

// True when every entry of the zip directory reads back (stored or deflated)
// to the size and CRC-32 the directory records, and every XML part (".xml",
// ".rels") is well-formed XML. Anything else, ZIP64 included, is false.
bool WholeWorkbook(const QByteArray& zip);

// The workbook with the carriage returns of its texts (shared or a sheet's own) as XML
// character references ("&#13;") instead of the library's "_x000D_", which
// a reader that does not decode escapes would show as it stands; the same
// bytes when there is none. Empty when the workbook is not whole.
QByteArray CarriageReturnsAsReferences(const QByteArray& zip);

// A text as a workbook's XML holds it, so that it reads back as written:
// the "_" that starts a literal "_xHHHH_" becomes "_x005F_" (a reader turns
// "_xHHHH_" into its character, and the library writes control characters
// that way: "\r" and "_x000D_" stay two texts); NUL (which the library's C
// strings cannot carry), U+FFFE, U+FFFF and a lone surrogate, which no XML
// text may hold, become U+FFFD.
QString WorkbookText(const QString& text);

}  // namespace report
