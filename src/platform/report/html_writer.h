// The report as one HTML file (file type 22): UTF-8, the pages of the same
// plan the PDF paints, texts escaped, images inline as data: URIs.
#pragma once

#include "prepared_report.h"

#include <QString>

namespace report {

// Lays the report out and writes the file whole or not at all. Throws
// runtime::Error (layout errors, "No se pudo escribir el archivo <path>").
void WriteHtml(const PreparedReport& r, const QString& path);

}  // namespace report
