// An order ticket on this workstation's kitchen or bar printer: the station
// record (Comanderas.cfg), the voucher and its items read and the whole
// ticket built before the serial port opens; then one write, drained before
// the port closes. Nothing is sent when a step fails and the operator does
// not go on.
#pragma once

#include <QString>

// DestinoDefault holds "Comandera :" and the printer name (any case). With
// Cocina or Barra the ticket lists what the kitchen or the bar still has to
// prepare; else it is the customer's ticket with amounts.
//   - No station record for the printer: a critical box ("Aviso al
//     operador!!! - 7"), nothing sent, the port never opened.
//   - The port does not open: a critical box ("Aviso al operador!!") naming
//     the port as stored, nothing sent.
//   - Any other error (a port that is not COM1 to COM32767, a voucher that
//     does not exist, a failing query or write) is reported under
//     "ImprimeEnComandera": Retry runs the step again (a write sends the
//     whole ticket again), Ignore goes on, any other answer leaves. When
//     the voucher's row or the lines the ticket lists cannot be read (an
//     amount out of the currency's range or not a number included,
//     reported with its column and value) nothing is printed, whatever the
//     answer but Retry. Only what the ticket prints or counts is read: the
//     voucher's total on the customer's ticket alone; on a kitchen or bar
//     ticket, the quantities of that station's lines and no unit amount.
//   - A kitchen or bar line without a quantity (Null or blank) is left off
//     the ticket and named in a box ("Aviso al operador!!") whose text
//     begins with AvisoSinCantidad(); the rest goes out.
// True when the ticket went out and no step was passed over or left.
bool ImprimeEnComandera(const QString& TC, const QString& IdComprobante, const QString& DestinoDefault,
                        bool Cocina, bool Barra);

// The start of the notice naming the lines left off a kitchen or bar
// ticket that went out: a notice, not a failure of the print.
QString AvisoSinCantidad();

// The port number of a station's Puerto ("COM3 ", "com3"): "COM" removed in
// any case, blanks and NULs around it dropped, a whole number from 1 to
// 32767; anything else raises error 380 with a Spanish description.
int NumeroPuertoComandera(const QString& Puerto);
