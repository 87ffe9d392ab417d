// The bytes of an order ticket for a serial ESC/POS printer: the customer
// ticket (quantities, unit amounts, line totals, voucher total) or, for the
// kitchen or the bar, the preparation ticket (what is still to prepare,
// without amounts). Built whole from values already read, before any port
// is opened. Texts go out in Windows-1252 ("?" for what it cannot hold),
// a control character of the data (below 0x20, or 0x7F) as a blank: the
// mode switches, line ends and the one cut at the end are the only control
// bytes. Widths count printed characters. Numbers and the date follow the
// regional settings in force.
#pragma once

#include "comanderas.h"
#include "platform/runtime/currency.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

// One article line of the order, as read.
struct ItemComanda {
    QString descripcion;
    runtime::Currency importe;            // unit amount
    runtime::Currency cantidad;           // ordered
    runtime::Currency cantidadPreparada;  // already prepared (the kitchen's part)
    runtime::Currency cantidadAFacturar;  // the bar's part
    QString talleDefault;                 // holds "C" for kitchen, "B" for bar articles
};

// The order voucher and what its ticket names.
struct ComprobanteComanda {
    QString tc;
    QString idComprobante;
    QString transporte;  // the table, printed after "MESA:"
    QString mozo;        // the waiter's name
    QString cliente;     // the voucher's Nombre
    runtime::Currency importe;
    QList<ItemComanda> items;
    // Company settings: NOMBRE, CALLE, NUMERO, LOCALIDAD.
    QString empresa, calle, numero, localidad;
};

// Whether a line whose article has this talledefault belongs on the kitchen
// ("C") or bar ("B") ticket, in any case; with both flags it must hold both.
// A customer ticket (neither flag) takes every line.
bool EsDeLaEstacion(const QString& talleDefault, bool Cocina, bool Barra);

// The whole ticket, from the first mode switch to the cut. With Cocina or
// Barra it is a preparation ticket; `ahora` is the date and time printed.
QByteArray ArmaTicketComanda(const ComprobanteComanda& comprobante, const RegistroComandera& registro,
                             bool Cocina, bool Barra, const QDateTime& ahora);

// One amount line: the first (ancho - 9) printed characters of the text, left-fitted,
// then "$ " and the amount ("###0.00") right-fitted to 7 characters; a longer
// amount is never cut.
QString ArmaLineaImporte(const QString& texto, runtime::Currency importe, int ancho);
