// Account checks by payment medium (MA_CUENTAS.MedioDePago): five checks that
// answer whether an account is of a kind and return its description, and
// four withholding lookups that return the code when the account is a
// withholding of that kind. They read only; none traps errors (a failing
// lookup reaches the caller).
//
// Payment-medium codes: EF cash, TJ card, CH cheque, DB debit, RI VAT
// withholding, RG income-tax withholding, RB gross-income-tax withholding,
// RO other withholding. TipoVista "BC" marks bank accounts.
#pragma once

#include <QString>

// Three-argument checks: by Codigo (trimmed) when given, else by the
// optional code. The description receives Descripcion (trimmed) whenever
// a row is found, whatever the answer.
// EF, RI, RG, RB or RO. Empties the description first.
bool ValidaCuentaEfectivoRetencion(QString& CodigoOpcional, QString& Descripcion, QString& Codigo);
// CH.
bool ValidaCuentaCheque(QString& CodigoOpcional, QString& Descripcion, QString& Codigo);
// TJ.
bool ValidaCuentaTarjeta(QString& CodigoOpcional, QString& Descripcion, QString& Codigo);

// Four-argument checks: by the optional code (trimmed) when given, else by
// Codigo (trimmed). A found row writes its Codigo (trimmed) back into
// Codigo. The third argument is not read.
// TipoVista "BC" and CH.
bool ValidaCuentaBancoCheque(QString& CodigoOpcional, QString& Codigo, QString& Ignorado,
                             QString& Descripcion);
// DB.
bool ValidaCuentaDebito(QString& CodigoOpcional, QString& Codigo, QString& Ignorado,
                        QString& Descripcion);

// The code exactly as passed when MA_CUENTAS holds it with that kind
// (RI, RG, RB, RO), else "". An empty code gives "" without a query.
QString BuscaCuentaRetIVA(QString& Codigo);
QString BuscaCuentaRetGanancias(QString& Codigo);
QString BuscaCuentaRetIIBB(QString& Codigo);
QString BuscaCuentaRetOtra(QString& Codigo);
