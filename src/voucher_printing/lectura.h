// How this folder reads query rows: through the data layer's read-only
// open (a failure thrown to the routine's own handling), a column as text
// (Null gives "") and an amount written in a column.
#pragma once

#include "platform/ado/recordset.h"
#include "platform/quortex2/quortex2.h"
#include "platform/runtime/currency.h"
#include "receipts_accounting/consultas.h"

#include <QString>
#include <memory>

namespace voucher_printing::detail {

using Rs = std::shared_ptr<ado::Recordset>;
using receipts_accounting::detail::AbreLectura;

inline QString Texto(const Rs& rs, const char* columna) {
    return quortex2::NullToText(rs->Fields(QString::fromLatin1(columna)).Value());
}

inline runtime::Currency Importe(const Rs& rs, const char* columna) {
    return quortex2::TextToCurrency(Texto(rs, columna));
}

}  // namespace voucher_printing::detail
