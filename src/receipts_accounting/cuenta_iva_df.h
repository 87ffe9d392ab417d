// The withholding and discount accounts of receipts (EsCobranza) or
// payments, from the first row of TA_CUENTASIVA with its fallbacks.
#pragma once

#include <QString>

// Fills, in this order, the VAT, income-tax (Ganancias), gross-income-tax
// (IIBB) and discount accounts; note the argument order differs. No row
// gives three empty accounts and the setting "CuentaDesCuentosObtenidos".
// Errors go to the data layer's dialog as "CuentaIVADF": Retry repeats the
// step, Ignore goes on, any other answer leaves with what was written.
void CuentaIVADF(QString& CuentaIVA, QString& CuentaIIBB, QString& CuentaGanancias,
                 QString& CuentaDescuento, bool EsCobranza);
