// The report as a spreadsheet (file type 25, an .xlsx workbook): one sheet,
// the columns' captions as its first row, then one row per detail row in the
// report's order. Numbers are numbers in the column's format, dates are
// dates (before 1900, which a sheet cannot hold, the date as the report shows
// it), yes/no values are booleans, texts are texts as the report shows them;
// whole numbers beyond 2^53, which a sheet would round, are texts of all their
// digits; an image column holds its image.
#pragma once

#include "prepared_report.h"

#include <QString>

namespace report {

// Lays the report out first (a report its PDF could not print is refused),
// then writes the file whole or not at all: built under a temporary name
// beside it, renamed over it only when complete. Throws runtime::Error
// (layout errors, "No se pudo escribir el archivo <path>").
void WriteXlsx(const PreparedReport& r, const QString& path);

}  // namespace report
