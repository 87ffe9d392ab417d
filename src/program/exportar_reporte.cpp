/*
 * Exports a saved report after finding its file without regard to case. Both functions share the
 * lookup and the engine call and differ in the handler given to Steps: one logs and gives up, the
 * other lets the operator choose. A missing report ends either of them before the engine is
 * reached.
 */
#include "exportar_reporte.h"

#include "buscar_archivo.h"
#include "data_access/error_log.h"
#include "data_access/reporta_error.h"
#include "platform/report/report_engine.h"
#include "platform/runtime/folders.h"
#include "platform/runtime/operator.h"
#include "platform/runtime/steps.h"

namespace {

// The report file as found without regard to case; "" after telling the
// operator that there is none.
QString ReporteExistente(const QString& archivo) {
    const QString hallado = shortage_report::BuscaArchivo(archivo);
    if (hallado.isEmpty())
        runtime::MsgBox(QStringLiteral("No se encontró el Reporte: ") + QStringLiteral("\r\n") + archivo,
                        runtime::vbInformation + runtime::vbOKOnly, QStringLiteral("Aviso al Operador!!!"));
    return hallado;
}

}  // namespace

bool ExportarReporte(const QString& Archivo, const QString& Destino, int Formato) {
    const QString reporte = ReporteExistente(Archivo);
    if (reporte.isEmpty()) return false;
    runtime::Steps steps([](const runtime::Error& e) {
        // No box here: the caller learns it from the result, the log keeps why.
        data_access::AnotaError(QStringLiteral("ExportarReporte"), data_access::MensajeError(e), 0);
        // The handler's answer steers Steps: vbAbort ends the attempt, and the caller receives
        // false.
        return int(runtime::vbAbort);
    });
    // The target gets only LocalPath, since BuscaArchivo returns a path only for a file that can
    // already be read.
    return steps([&] { report::ExportSavedReport(reporte, runtime::LocalPath(Destino), Formato); });
}

bool ExportarArchivo(const QString& Archivo, const QString& Destino, int Formato) {
    const QString reporte = ReporteExistente(Archivo);
    if (reporte.isEmpty()) return false;
    runtime::Steps steps([](const runtime::Error& e) {
        // The button pressed is passed straight back to Steps, so Retry runs the export lambda
        // again with the same paths.
        return runtime::MsgBox(QStringLiteral("Ha ocurrido el siguiente error al intentar exportar el Archivo ") +
                                   QString::number(e.Number) + u' ' + e.Description,
                               runtime::vbAbortRetryIgnore + runtime::vbQuestion, QStringLiteral("ExportarArchivo"));
    });
    return steps([&] { report::ExportSavedReport(reporte, runtime::LocalPath(Destino), Formato); });
}
