// Printing one stored voucher through the report engine: the voucher's
// class (accounting, stock or other), the company formulas, the printer
// set-up of its type, the report form and selection per type, the
// destination, the copies with their labels and the route (nothing, the
// kitchen printer, the engine).
#pragma once

#include <QString>
#include <QStringList>

// Prints the voucher TC / IdComprobante (point of sale 4, number 8, letter 1)
// / IdComplemento (a whole number, "0" as a rule).
//   Reporte       the caller's report key (as a rule the TC; also "OT2",
//                 "STK5CLIENTE", "RETIGAN", "RETIBR", "RETIVA", "RETSUSS");
//                 never written back.
//   CamposOrden   the sort fields of every print; entry 0 is set or cleared
//                 for some types.
//   Seleccion     the caller's condition; leaves with the voucher's
//                 conditions added (or, for some types, in its place).
//   FormulasExtra the caller's formulas, added after the company's.
//   Destino       an engine destination, or -1 for the type's default; the
//                 destination used comes back.
//   SoloFiltroTC  only the conditions on the type, not on the number.
//   FechaAsientos the voucher date of an accounting voucher ("" prints no
//                 entry).
//   Formulario    "" or "Todos": every copy its own form; else one report
//                 file; "Asientos con Centro de Costo" on the accounting path.
//   EsContable    in/out: an accounting voucher prints its entries only.
//   UnaCopia      one copy whatever the set-up says.
// Values go into formulas and selections with their apostrophes doubled and
// type codes padded as they are stored. A missing form file is told to the
// operator once per print ("No se encuentra el Formulario ..." with the
// voucher type) and that print skipped.
// Errors go to ReportaError under "ImprimirComprobante": Retry repeats the
// failing step, Ignore goes on, anything else leaves at once.
// True when the print is whole: no step failed without a good retry, no
// copy was skipped for a missing form, the kitchen ticket went. A route
// that prints nothing by design ("Selectivo", a fiscal printer) is whole.
bool ImprimirComprobante(const QString& TC, const QString& IdComprobante, const QString& IdComplemento,
                         const QString& Reporte, QStringList& CamposOrden, QString& Seleccion,
                         const QStringList& FormulasExtra, int& Destino, bool SoloFiltroTC,
                         const QString& FechaAsientos, const QString& Formulario, bool& EsContable,
                         bool UnaCopia);

// The accounting entries that voucher TC / IdComprobante produced on
// FechaAsientos (a date as the user types it), each printed to the screen
// by ImprimirAsiento, with the cost-centre form when CentroCosto. A blank
// date prints nothing; a date that cannot be read is an error. No handler of
// its own: errors reach the caller.
void ImprimirAsientosCpte(const QString& TC, const QString& IdComprobante, const QString& FechaAsientos,
                          bool CentroCosto);
