// The errors of the report engine: one number per kind, source "Motor de
// reportes". The engine shows no box; the caller reports what it raises.
#pragma once

#include "platform/runtime/error.h"

#include <QString>

namespace report {

namespace err {
constexpr long ReporteNoEncontrado = 20501;   // "No se encuentra el reporte <path>"
constexpr long ReporteInvalido = 20502;       // not a report of this program
constexpr long FormulaSeleccion = 20503;      // the selection formula cannot be read
constexpr long CampoInexistente = 20504;      // a field the query does not give
constexpr long FormulaIncorrecta = 20505;     // a formula entry not "name = 'value'"
constexpr long OrdenIncorrecto = 20506;       // a sort field not "+{T.f}" / "-{T.f}"
constexpr long SinImpresora = 20507;          // no printer installed
constexpr long ImpresoraInexistente = 20508;  // the named printer is not installed
constexpr long ArchivoNoEscrito = 20509;      // the output file cannot be written
constexpr long SubreporteNoDisponible = 20510;
constexpr long FormatoNoDisponible = 20511;
constexpr long SinConexion = 20512;           // no query runner installed
constexpr long DestinoIncorrecto = 20513;
constexpr long ImpresionFallida = 20514;     // the printer refused the job
constexpr long NoEntraEnPagina = 20520;      // a head, foot or image leaves no room on the page
constexpr long DatoBinario = 20521;          // bytes where a text is printed, or no PNG/JPEG image
constexpr long NoEntraEnColumna = 20522;     // a value wider than its column even at the smallest font
constexpr long ValorNoFinito = 20523;        // an infinite number, which no output can show
}  // namespace err

inline const QString& ErrorSource() {
    static const QString s = QStringLiteral("Motor de reportes");
    return s;
}

[[noreturn]] inline void Fail(long number, const QString& description) {
    throw runtime::Error(number, description, ErrorSource());
}

[[noreturn]] inline void NotWritten(const QString& path) {
    Fail(err::ArchivoNoEscrito, QStringLiteral("No se pudo escribir el archivo %1").arg(path));
}

}  // namespace report
