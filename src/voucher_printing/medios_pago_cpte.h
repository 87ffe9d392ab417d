// How a voucher was paid and whom it is mailed to: the cash and card parts of
// the collection that settled it, and an account's mail recipients for a
// voucher type. Neither traps errors: a failing query reaches the caller.
#pragma once

#include "platform/runtime/currency.h"

#include <QString>

// The collection of type CBFP (for TC "FP", any case) or CBCT (any other)
// that the first application row names for IdComprobante (point of sale
// 1-4, number 5-12, letter 13): the signed sums of its cash (EF) and card
// (TJ) entry lines ("D" adds, any other side subtracts) and their labels:
// the account's description, or "EFECTIVO" / "TARJETA" when the last line's
// description differs from the first one kept. No application: 0 and "".
void ObtieneMediosDePagoCpte(const QString& TC, const QString& IdComprobante,
                             runtime::Currency& ImporteEfectivo, runtime::Currency& ImporteTarjeta,
                             QString& LeyendaEfectivo, QString& LeyendaTarjeta);

// The mail addresses of the account's contacts marked for collections and
// payments (mailPGCB) with an address, kept per TC: PG, OPG, PGFP, CB, CBFP
// and CBCT by mailPGCB, OT by MAILOT, OC by MAILOC, any other type every such
// contact; joined by ";" without a trailing one. None: the account's mail in
// ma_cuentasadic as stored, or "".
QString ObtieneMailsCuenta(const QString& TC, const QString& Cuenta);
