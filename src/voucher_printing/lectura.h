// How this folder reads query rows: through the data layer's read-only
// open (a failure thrown to the routine's own handling), a column as text
// (Null gives "") and an amount written in a column.
#pragma once

#include "platform/ado/recordset.h"
#include "platform/quortex2/quortex2.h"
#include "platform/runtime/currency.h"
#include "platform/runtime/error.h"
#include "receipts_accounting/consultas.h"

#include <QString>
#include <memory>

namespace voucher_printing::detail {

using Rs = std::shared_ptr<ado::Recordset>;
using receipts_accounting::detail::AbreLectura;

inline QString Texto(const Rs& rs, const char* columna) {
    return quortex2::NullToText(rs->Fields(QString::fromLatin1(columna)).Value());
}

// The position of a column, found once for every row; Error 3265 when the
// query has none of that name.
inline int Columna(const Rs& rs, const char* columna) {
    const QString nombre = QString::fromLatin1(columna).toCaseFolded();
    for (int i = 0; i < rs->FieldCount(); ++i)
        if (rs->Info(i).name.trimmed().toCaseFolded() == nombre) return i;
    (void)rs->Fields(QString::fromLatin1(columna));  // throws 3265
    return -1;
}

inline QString Texto(const Rs& rs, int columna) {
    QVariant v = rs->Fields(columna).Value();
    // A text column's value is the text itself.
    if (v.metaType() == QMetaType::fromType<QString>()) return std::move(*static_cast<QString*>(v.data()));
    return quortex2::NullToText(v);
}

// An amount column: a number is taken as the number it is, rounded at the
// fourth decimal with halves to even (no round trip through its text); Null
// and a blank text are 0; any other text must be a number as a whole ("12,5",
// "1.234,5", "12.5", "1,5E+3"). A bad amount is never read as 0: a value
// outside the currency's range raises error 6, a text that is not a number
// error 13, both naming the column and the value.
// The value `v` already read from the column.
inline runtime::Currency Importe(const Rs& rs, int columna, const QVariant& v) {
    if (!v.isValid() || v.isNull()) return {};
    const auto malo = [&](long numero) {
        return runtime::Error(numero, QStringLiteral("El campo %1 no tiene un importe válido: %2")
                                          .arg(rs->Info(columna).name.trimmed(), quortex2::NullToText(v)));
    };
    double numero = 0;
    switch (v.typeId()) {
    case QMetaType::Double:
        numero = *static_cast<const double*>(v.constData());
        break;
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::LongLong:
        numero = v.toDouble();
        break;
    default: {
        if (v.metaType() == QMetaType::fromType<runtime::Currency>()) return v.value<runtime::Currency>();
        const QString texto = quortex2::NullToText(v).trimmed();
        if (texto.isEmpty()) return {};
        bool ok = false;
        const runtime::Currency c = runtime::Currency::Parse(texto, &ok);
        if (ok) return c;
        numero = QString(texto).replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
        if (!ok) throw malo(13);
    }
    }
    try {
        return runtime::Currency::FromDouble(numero);
    } catch (const runtime::Error&) {
        throw malo(6);  // out of the currency's range
    }
}

inline runtime::Currency Importe(const Rs& rs, int columna) { return Importe(rs, columna, rs->Fields(columna).Value()); }
inline runtime::Currency Importe(const Rs& rs, const char* columna) { return Importe(rs, Columna(rs, columna)); }

}  // namespace voucher_printing::detail
