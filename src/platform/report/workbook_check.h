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

// A text as a workbook's XML can hold it: U+FFFE and U+FFFF, which no XML
// text may hold, become U+FFFD (the library writes control characters in
// its own escapes, and UTF-8 leaves no surrogate alone).
QString WorkbookText(const QString& text);

}  // namespace report
