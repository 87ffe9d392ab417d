/*
 * Prints an accounting entry by building a selection formula and handing it to the shared report
 * engine. The formula always names the voucher and, unless the period is "0", also the period,
 * month and entry number. It is finished before the engine is touched, so a rejected number leaves
 * the engine's settings as they were. The engine then receives its destination and options, and
 * after them the print call.
 */
#include "imprimir_asiento.h"

#include "data_access/settings_record.h"
#include "data_access/settings_store.h"
#include "data_access/sql_literals.h"
#include "platform/quortex2/quortex2.h"
#include "platform/report/report_engine.h"
#include "platform/runtime/error.h"
#include "platform/runtime/vb.h"

#include <QRegularExpression>

using data_access::LiteralTexto;
using runtime::Trim;

namespace {

// The month and entry number go into the formula without quotes: only a
// whole number may, so that no text can change what the formula selects.
void ExigeEntero(const QString& valor, const QString& que) {
    // The test is made on the trimmed text: " 12 " and "-3" pass, while "", "1.5" and "12a" throw.
    static const QRegularExpression entero(QStringLiteral("^-?[0-9]+$"));
    if (!entero.match(Trim(valor)).hasMatch())
        throw runtime::Error(runtime::err::TypeMismatch,
                             QStringLiteral("%1 \"%2\" no es un número entero.").arg(que, valor),
                             QStringLiteral("ImprimirAsiento"));
}

// Campo("NUMERO") gives "{MV_ASIENTOS.NUMERO} = ", to be followed by the value.
QString Campo(const char* nombre) {
    return QStringLiteral("{MV_ASIENTOS.%1} = ").arg(QLatin1String(nombre));
}

}  // namespace

void ImprimirAsiento(const QString& TC, const QString& Sucursal, const QString& Numero,
                     const QString& Letra, const QString& MesOperativo, const QString& NumeroAsiento,
                     const QVariant& Periodo, bool CentroCosto, bool Pantalla, bool Angosto) {
    // The voucher that produced the entry; the type is compared trimmed on
    // both sides, since stored types are padded to their width.
    const QString comprobante = QStringLiteral("Trim({MV_ASIENTOS.TC}) = ") + LiteralTexto(Trim(TC)) +
                                QStringLiteral(" AND ") + Campo("SUCURSAL") + LiteralTexto(Trim(Sucursal)) +
                                QStringLiteral(" AND ") + Campo("NUMERO") + LiteralTexto(Trim(Numero)) +
                                QStringLiteral(" AND ") + Campo("LETRA") + LiteralTexto(Trim(Letra));
    const QString periodo = quortex2::NullToText(Periodo);
    QString seleccion;
    // Only the exact text "0" selects by voucher alone; "00" would take the other branch.
    if (periodo == QLatin1String("0")) {
        seleccion = comprobante;
    } else {
        // Both checks must come before the formula is joined, because these two values go in
        // unquoted.
        ExigeEntero(MesOperativo, QStringLiteral("El mes operativo"));
        ExigeEntero(NumeroAsiento, QStringLiteral("El número de asiento"));
        seleccion = Campo("PERIODO") + LiteralTexto(periodo) + QStringLiteral(" AND ") + comprobante +
                    QStringLiteral(" AND ") + Campo("MES_OPERATIVO") + MesOperativo + QStringLiteral(" AND ") +
                    Campo("NUMERO ASIENTO") + Trim(NumeroAsiento);
    }

    report::ReportEngine& motor = report::Engine();
    // Set before Imprimir, which is not given the destination as an argument.
    motor.SetDestinoReporte(Pantalla ? motor.ConstantePantalla() : motor.ConstanteImpresora());
    motor.SetOpcionAsientos(true);
    const QString empresa = QStringLiteral("EMPRESA = ") + LiteralTexto(Cfg(QStringLiteral("NOMBRE")));

    QString reporte = QStringLiteral("Asientos");
    QString subreporte;
    // CentroCosto wins when Angosto is set too; only this report has a sub-report, and for the
    // others the name stays empty.
    if (CentroCosto) {
        reporte = QStringLiteral("AsientoCCosto");
        subreporte = QStringLiteral("AsientoSueldosCC");
    } else if (Angosto) {
        reporte = QStringLiteral("Asientos_80mm");
    }

    motor.Imprimir(reporte, QStringList{QString()}, seleccion, CadenaODBC, empresa,
                   QStringLiteral("ENQUEMONEDA = '1'"), std::nullopt, std::nullopt, std::nullopt, subreporte,
                   QString(), QString());
    motor.Finalizar(10);
}
