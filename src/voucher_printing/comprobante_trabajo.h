// The working values of one ImprimirComprobante call, shared by its halves:
// the formulas and selection (comprobante_formulas.cpp,
// comprobante_seleccion.cpp), the copies and routes (comprobante_copias.cpp)
// and the category printing (imprimir_por_rubro.cpp). Private to this folder.
#pragma once

#include "platform/runtime/steps.h"

#include <QString>
#include <QStringList>

namespace report {
class ReportEngine;
}

struct TrabajoComprobante {
    // The call's parameters.
    const QString& TC;
    const QString& IdComprobante;
    const QString& IdComplemento;
    const QString& Reporte;
    QStringList& CamposOrden;
    QString& Seleccion;
    const QStringList& FormulasExtra;
    int& Destino;
    bool SoloFiltroTC;
    const QString& FechaAsientos;
    const QString& Formulario;
    bool& EsContable;
    bool UnaCopia;

    report::ReportEngine& motor;
    runtime::Steps& pasos;

    // Prepared by the first half (each member initialized here: the call
    // makes the struct from its parameters only).
    bool EsStock = false;
    QString UnidadNegocio{}, RazonSocial{}, CuitEmpresa{};
    QStringList Formulas{};  // handed to the engine with one empty entry after them
    QString FormulaDireccion{}, FormulaLocalidad{}, FormulaCodigoPostal{}, FormulaTelefono{};
    QString Letra{};
    QString Impresora{};
    int CantCopias = 0;
    QString DestinoDefault{};
    bool CopiasElectronicas = false;
    QStringList RutasReporte{QString(), QString(), QString(), QString()};  // copies 1..4
    QString ReporteResuelto{};

    // The copy being printed.
    int IndiceReporte = 0;  // 1..4
    QString LeyendaCopia{};

    // A copy skipped for a missing form, or a kitchen ticket not sent: the
    // print is not whole.
    bool Incompleto = false;
    // The operator left a routine of the print (its own box): nothing more prints.
    bool Anulado = false;

    // TC with its blanks and case as the database stores type codes ("  FC").
    QString TC4() const;
    // Adds a condition to Seleccion: " AND " first unless it is blank.
    void AgregaCondicion(const QString& condicion);
    // Whether TC (as passed, any case) is one of the codes.
    bool TCEs(const QStringList& codigos) const;
};

// First half: voucher class, company, formulas, printer set-up, electronic
// copies, the form and selection per type, the payment footer.
void ClaseDeComprobante(TrabajoComprobante& t);
void FormulasYSeleccion(TrabajoComprobante& t);
// Step 9 alone: the selection, sort field and report form of the type.
void SeleccionPorTipo(TrabajoComprobante& t);
// Second half: destination, printer, copies, route, the closing call.
void DestinoCopiasYRuta(TrabajoComprobante& t);

// The printer set-up "name|second" written on the engine.
void FijaImpresora(report::ReportEngine& motor, const QString& impresora);

// Category printing of one NP copy (only for the screen and the printer),
// and the kitchen route of an order.
void ImprimirPorRubro(TrabajoComprobante& t);
void RutaComandera(TrabajoComprobante& t);
