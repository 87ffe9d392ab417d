/*
 * Carries one print through a fixed sequence over a shared job record. The class of the voucher is
 * settled first and picks the path: accounting entries alone, or formulas and selection followed
 * by destination, copies and route. One Steps object takes the errors of the whole run, so leaving
 * at any step ends it with false.
 */
#include "imprimir_comprobante.h"

#include "comprobante_trabajo.h"

#include "data_access/reporta_error.h"
#include "platform/report/report_engine.h"

bool ImprimirComprobante(const QString& TC, const QString& IdComprobante, const QString& IdComplemento,
                         const QString& Reporte, QStringList& CamposOrden, QString& Seleccion,
                         const QStringList& FormulasExtra, int& Destino, bool SoloFiltroTC,
                         const QString& FechaAsientos, const QString& Formulario, bool& EsContable,
                         bool UnaCopia) {
    runtime::Steps pasos(
        [](const runtime::Error& e) { return ReportaError(e, QStringLiteral("ImprimirComprobante")); });
    TrabajoComprobante t{TC,          IdComprobante, IdComplemento, Reporte,    CamposOrden,
                         Seleccion,   FormulasExtra, Destino,       SoloFiltroTC, FechaAsientos,
                         Formulario,  EsContable,    UnaCopia,      report::Engine(), pasos};
    // Evaluated at each return, not here, so it also sees an Incompleto that RutaComandera sets
    // late in the run.
    const auto entero = [&] { return !pasos.incomplete() && !t.Incompleto; };

    ClaseDeComprobante(t);
    if (pasos.left()) return false;
    // An accounting voucher prints its entries, and nothing else.
    if (EsContable) {
        pasos([&] {
            ImprimirAsientosCpte(TC, IdComprobante, FechaAsientos,
                                 Formulario.compare(QLatin1String("Asientos con Centro de Costo"),
                                                    Qt::CaseInsensitive) == 0);
        });
        return entero();
    }
    FormulasYSeleccion(t);
    // Anulado ends the print here, before any destination or route is chosen.
    if (pasos.left() || t.Anulado) return false;
    DestinoCopiasYRuta(t);
    return entero();
}
