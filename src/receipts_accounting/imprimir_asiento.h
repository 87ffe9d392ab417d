// Prints one accounting entry of MV_ASIENTOS through the report engine.
#pragma once

#include <QString>
#include <QVariant>

// Selects the entry by voucher (period "0") or by period, voucher, month
// and entry number; prints "AsientoCCosto" (with its sub-report
// "AsientoSueldosCC") when CentroCosto, else "Asientos_80mm" when Angosto,
// else "Asientos"; to the screen when Pantalla, else to the printer.
// No handler of its own: errors reach the caller. A month or entry number
// that is no whole number is an error before anything is printed.
void ImprimirAsiento(const QString& TC, const QString& Sucursal, const QString& Numero,
                     const QString& Letra, const QString& MesOperativo, const QString& NumeroAsiento,
                     const QVariant& Periodo, bool CentroCosto, bool Pantalla, bool Angosto);
