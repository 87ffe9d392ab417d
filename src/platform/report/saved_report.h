// The saved report (file type 7): definition, formulas, selection, sort,
// print date and the selected rows, typed, in one JSON file, so that a later
// export needs no database.
#pragma once

#include "prepared_report.h"

#include <QString>

namespace report {

// Lays the report out first, so that a report its export could not print is
// refused now, then writes it whole or not at all. Throws runtime::Error
// (layout errors, "No se pudo escribir el archivo <path>").
void WriteSavedReport(const PreparedReport& r, const QString& path);
// Reads a saved report. Throws "No se encuentra el reporte <path>" or
// "El archivo <path> no es un reporte válido: <detalle>".
PreparedReport ReadSavedReport(const QString& path);
// Paints the report into a PDF file, written whole or not at all.
void WritePdf(const PreparedReport& r, const QString& path);

}  // namespace report
