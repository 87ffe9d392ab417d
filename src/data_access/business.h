// Business unit data, the account lookup of the chart of accounts and the
// money text printed on vouchers.
#pragma once

#include "platform/ado/recordset.h"

#include <QString>
#include <QVariant>
#include <memory>

// Company name and tax number (CUIT) of a business unit (V_TA_UNIDADNEGOCIO,
// code padded to four characters). A unit without a CUIT, a missing unit or
// an empty code give the settings "NOMBRE" and "cuit" for what is empty.
void DatosUnidadNegocio(const QString& Codigo, QString& RazonSocial, QString& Cuit);

// Finds the account of MA_CUENTAS by Codigo (or by CodigoOpcional when
// PorCodigoOpcional), trying the other column when the first finds nothing.
// Found through CodigoOpcional, Codigo becomes the account's main code
// (and PorCodigoOpcional is set when the fallback found it). Rs, when
// given, receives the recordset on the found row: read-only, or dynamic and
// updatable when SoloLectura is False. Errors go to the caller.
bool BuscaCuenta(QString& Codigo, std::shared_ptr<ado::Recordset>* Rs, bool SoloLectura,
                 bool& PorCodigoOpcional);

// The amount as voucher text. Decimales: -3 the text unchanged; -1 the
// setting "CantidadDecimales" (0 when it holds none); 0 the regional
// currency digits; -2 no decimals; otherwise that many. Rounded halves to
// even, with the regional separators ("1.234,50"); grouped when
// SeparadorMiles. Another negative count throws runtime::Error 5.
QString FmtMoneda(const QString& Importe, const QVariant& Decimales, bool SeparadorMiles);
