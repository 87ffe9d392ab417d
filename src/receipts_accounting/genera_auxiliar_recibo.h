// The print rows of one receipt (collection) or payment voucher: the
// user's rows of AUX_MV_CPTE and the eleven report formulas of the receipt
// report.
#pragma once

#include "platform/runtime/error.h"

#include <QString>
#include <QStringList>

// Deletes the user's rows (key ClavePuesto), then writes one row per pass
// of a loop that pairs the vouchers the receipt settles (MV_APLICACION) with
// the lines of its own accounting entry (MV_ASIENTOS), the vouchers used as
// payment, padding to ItemsPorPagina rows (-1: none) and the copies 2 to
// CopiasPorPagina (copy number in Tipo). Formulas receives entries 1 to 11
// (entry 0 kept) only when the routine gets to its end.
//
// Errors: 401 and the invalid-command error are passed over without a box
// (one KVERR.LOG line); any other error goes to ReportaError as
// "GeneraAuxiliarRecibo_PagoCobranza": Retry repeats the statement, Ignore
// goes on with the next, any other answer leaves keeping the stored rows.
// Returns the number of steps that did not complete (0: the rows are
// whole); FalloSinAviso, when given, receives the first of them that was
// passed over without a box (an empty error when the operator saw each).
int GeneraAuxiliarRecibo_PagoCobranza(const QString& TC, const QString& Sucursal,
                                      const QString& Numero, const QString& Letra,
                                      const QString& Cuenta, QStringList& Formulas,
                                      long CopiasPorPagina, long ItemsPorPagina,
                                      runtime::Error* FalloSinAviso = nullptr);
