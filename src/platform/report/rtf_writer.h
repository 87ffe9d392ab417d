// The report as one RTF file (file type 15): the pages of the same plan the
// PDF paints, band rows as paragraphs (texts sharing a row as a row of
// cells), captions and rows as table rows, a page break between pages.
// Windows-1252 text (\'f1 for ñ), \u for what the code page lacks; images
// as PNG or JPEG pictures.
#pragma once

#include "prepared_report.h"

#include <QString>

namespace report {

// Lays the report out and writes the file whole or not at all. Throws
// runtime::Error (layout errors, "No se pudo escribir el archivo <path>").
void WriteRtf(const PreparedReport& r, const QString& path);

}  // namespace report
