// What every print or mail of a stored voucher does before its forms run:
// the voucher is looked up, and its type's builder fills the print table.
// A voucher that is not stored, or whose table did not come out whole, is
// neither printed nor sent.
#pragma once

#include "platform/runtime/error.h"

#include <QString>
#include <QStringList>

// The error of a voucher that is not stored: 3021, "No existe el
// comprobante <TC> <Id>." (the kitchen ticket and the voucher tool say it
// in the same words).
runtime::Error ComprobanteInexistente(const QString& TC, const QString& Id);

// Throws ComprobanteInexistente when voucher TC / Id is not stored where its
// type keeps it: purchases in C_MV_CPTE, stock vouchers in V_MV_STOCK,
// orders (PEC, PECO, PEBA, PEBR) as PE in V_MV_CPTE, every other type in
// V_MV_CPTE. A cash closing (@CJA) and an accounting voucher, which print
// no voucher row, are not looked up. A failing query is thrown as well.
void VerificaComprobante(const QString& TC, const QString& Id);

// Fills the print table of voucher TC / Id (point of sale 4, number 8,
// letter 1) with its type's builder: the receipt builder for collections
// and payments (CuentaPago is the account of a payment), none for a cash
// closing, the sales-voucher builder for every other type (Formulas gets
// the receipt's formulas). True when the rows are whole. A build with a
// failure is told once under Rutina (Abort, Retry, Ignore): Retry builds
// again, any other answer returns false; a failure the builder already
// showed is not shown twice.
bool ArmaTablaImpresion(const QString& TC, const QString& Id, const QString& CuentaPago, QStringList& Formulas,
                        const QString& Rutina);
