// The report as a spreadsheet (file type 25, an .xlsx workbook): one sheet
// holding what the PDF shows, in the order of the page plan:
// - the page head at the top, again where a group with a page break (a new
//   voucher) begins, and the page foot at the end of each such part; a band
//   row is one sheet row, each of its shares one cell;
// - the captions, once above the rows that follow them (not again at each
//   page break), the captions of a sub-report above its rows;
// - each detail row once, its group heads and feet (with their sums), and the
//   rows of its sub-reports where the PDF places them.
// Cell types: a number is a number in the column's format, a date is a date
// (before 1900, which a sheet cannot hold, the date as the report shows it),
// yes/no is a boolean, an image column holds its image; a text that the
// column's format reads as a number or a date, and a band share whose whole
// text is its element's format of a number or a date, is that number or
// date. A whole number beyond 2^53, which a sheet's number would round, is
// a text of all its digits. Any other text is the text as written (surrounding
// blanks left out, as the report shows it; NUL as U+FFFD, see WorkbookText);
// one longer than a cell holds (32,767 characters) goes on in the same column
// of the sheet rows below, 32,767 characters a cell.
#pragma once

#include "prepared_report.h"

#include <QString>

namespace report {

// Lays the report out a page at a time as the PDF does, each page written
// as it comes (a report its PDF could not print is refused), and writes the
// file whole or not at all through the one safe writer (the
// umask's mode, synced before it takes its name). Throws runtime::Error
// (layout errors, "No se pudo escribir el archivo <path>").
void WriteXlsx(const PreparedReport& r, const QString& path);

}  // namespace report
