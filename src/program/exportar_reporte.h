// Export of a saved report (the report engine's file type 7) to a disk file
// in a numbered format (31 = PDF) through the report runtime, which needs no
// database.
#pragma once

#include <QString>

// A missing report file: "No se encontró el Reporte: " CR LF <Archivo>
// ("Aviso al Operador!!!", information icon) and nothing written. Any other
// failure shows nothing and leaves a line in KVERR.LOG of the temporary
// folder. True when the file was written.
bool ExportarReporte(const QString& Archivo, const QString& Destino, int Formato);

// The same export; a failure asks "Ha ocurrido el siguiente error al
// intentar exportar el Archivo <number> <description>" ("ExportarArchivo",
// Abort, Retry, Ignore): Retry exports again, Ignore and Abort give up.
// True when the file was written.
bool ExportarArchivo(const QString& Archivo, const QString& Destino, int Formato);
