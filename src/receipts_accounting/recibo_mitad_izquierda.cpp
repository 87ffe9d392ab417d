// The left half of a receipt row: the applied voucher (its type and
// number, date, total and open balance), the amount applied, and the
// three running totals of the left half.
#include "estado_recibo.h"

#include "data_access/lookups.h"
#include "platform/quortex2/quortex2.h"
#include "platform/runtime/vb.h"

namespace receipts_accounting::detail {

namespace {

using Rs = std::shared_ptr<ado::Recordset>;

bool TieneFila(const Rs& rs) { return rs && rs->State() == ado::adStateOpen && !rs->Bof() && !rs->Eof(); }

// The applied voucher of the current application: its type padded to four
// and its number, the three parts joined as stored.
struct Origen {
    QString tipo, sucursal, numero, letra;
    QString Id() const { return sucursal + numero + letra; }
};

// The type and number as the row shows them ("  FC-000100001234A"); a Null
// part leaves the whole cell Null.
QVariant Identificacion(ado::Recordset& ap) {
    QVariantList partes;
    for (const char* campo : {"TCO_ORIGEN", "SUCURSAL_ORIGEN", "NUMERO_ORIGEN", "LETRA_ORIGEN"}) {
        partes << ap.Fields(QLatin1String(campo)).Value();
        if (runtime::IsNull(partes.last())) return QVariant();
    }
    return quortex2::NullToText(partes[0]) + QLatin1Char('-') + quortex2::NullToText(partes[1]) +
           quortex2::NullToText(partes[2]) + quortex2::NullToText(partes[3]);
}

// The open balance: the money text of SALDO; "0" when the voucher has no
// row (or a Null balance). A failed query leaves the cell unset.
void Saldo(EstadoRecibo& e, const Origen& o, const QString& tras) {
    Rs saldo;
    const QString sql = QStringLiteral("SELECT SALDO FROM VE_SALDOAPLICACION WHERE TCO_ORIGEN = ") + e.Texto(o.tipo) +
                        QStringLiteral(" AND SUCURSAL_ORIGEN = ") + e.Texto(o.sucursal) +
                        QStringLiteral(" AND NUMERO_ORIGEN = ") + e.Texto(o.numero) +
                        QStringLiteral(" AND LETRA_ORIGEN = ") + e.Texto(o.letra) + tras + e.FiltroCuenta;
    if (!e.pasos([&] { saldo = e.Ejecuta(sql); })) return;
    e.Celda(QStringLiteral("COLUMNA11"), [&]() -> QVariant {
        if (!TieneFila(saldo)) return QStringLiteral("0");
        const QVariant v = saldo->Fields(QStringLiteral("SALDO")).Value();
        if (runtime::IsNull(v)) return QStringLiteral("0");
        return EstadoRecibo::Dinero(quortex2::NullToText(v));
    });
}

// Entry lines drive: the sales header first, then the voucher's own entry,
// matched on point of sale, number and letter one by one; that entry gives
// its subsidiary-journal date when it has one, and its header amount.
void OrigenConducenAsientos(EstadoRecibo& e, const Origen& o) {
    Rs rs;
    const QString clave = QStringLiteral(" WHERE TC = ") + e.Texto(o.tipo);
    const QString cabecera = QStringLiteral("SELECT FECHA,IMPORTE FROM V_MV_CPTE") + clave +
                             QStringLiteral(" AND IDCOMPROBANTE = ") + e.Texto(o.Id()) + QLatin1Char(' ') +
                             e.FiltroCuenta;
    if (!e.pasos([&] { rs = e.Ejecuta(cabecera); })) return;
    if (TieneFila(rs)) {
        e.Celda(QStringLiteral("COLUMNA1"), [&]() -> QVariant { return quortex2::FieldText(*rs, "FECHA"); });
        e.Celda(QStringLiteral("COLUMNA9"), [&]() -> QVariant { return EstadoRecibo::Dinero(quortex2::FieldText(*rs, "IMPORTE")); });
        return;
    }
    const QString asiento = QStringLiteral("SELECT FECHA,CABIMPORTE, FECHASUBDIARIO FROM MV_ASIENTOS") + clave +
                            QStringLiteral(" AND SUCURSAL = ") + e.Texto(o.sucursal) +
                            QStringLiteral(" AND NUMERO = ") + e.Texto(o.numero) +
                            QStringLiteral(" AND LETRA = ") + e.Texto(o.letra) + QLatin1Char(' ') + e.FiltroCuenta;
    if (!e.pasos([&] { rs = e.Ejecuta(asiento); })) return;
    if (!TieneFila(rs)) return;  // found nowhere: the cells stay empty
    e.Celda(QStringLiteral("COLUMNA1"), [&]() -> QVariant {
        if (!runtime::IsNull(rs->Fields(QStringLiteral("FECHASUBDIARIO")).Value())) return quortex2::FieldText(*rs, "FECHASUBDIARIO");
        return quortex2::FieldText(*rs, "FECHA");
    });
    e.Celda(QStringLiteral("COLUMNA9"), [&]() -> QVariant { return EstadoRecibo::Dinero(quortex2::FieldText(*rs, "CABIMPORTE")); });
}

// Applications drive: purchase vouchers (their type's system "COMPRAS") in
// the purchases header, others in the sales header; either way, when
// missing, the voucher's entry by its joined number, with its FECHA and
// IMPORTE.
void OrigenConducenAplicaciones(EstadoRecibo& e, const Origen& o, const QString& tipoGuardado) {
    QString sistema;
    e.pasos([&] {
        sistema = runtime::Trim(quortex2::NullToText(DatosTabla(e.db, QStringLiteral("V_TA_CPTE"), tipoGuardado,
                                                                QStringLiteral("SISTEMA"), QStringLiteral("Codigo"),
                                                                8, QString(), true, false)));
    });
    const QString tabla = sistema.compare(QLatin1String("COMPRAS"), Qt::CaseInsensitive) == 0
                              ? QStringLiteral("C_MV_CPTE")
                              : QStringLiteral("V_MV_CPTE");
    const QString clave = QStringLiteral(" WHERE TC = ") + e.Texto(o.tipo);
    const QString resto = QLatin1Char(' ') + e.FiltroCuenta;
    Rs rs;
    if (!e.pasos([&] {
            rs = e.Ejecuta(QStringLiteral("SELECT FECHA,IMPORTE FROM ") + tabla + clave +
                           QStringLiteral(" AND IDCOMPROBANTE = ") + e.Texto(o.Id()) + resto);
        }))
        return;
    if (!TieneFila(rs)) {
        if (!e.pasos([&] {
                rs = e.Ejecuta(QStringLiteral("SELECT FECHA,IMPORTE FROM MV_ASIENTOS") + clave +
                               QStringLiteral(" AND SUCURSAL + NUMERO + LETRA = ") + e.Texto(o.Id()) + resto);
            }))
            return;
        if (!TieneFila(rs)) return;  // found nowhere: the cells stay empty
    }
    e.Celda(QStringLiteral("COLUMNA1"), [&]() -> QVariant { return quortex2::FieldText(*rs, "FECHA"); });
    e.Celda(QStringLiteral("COLUMNA9"), [&]() -> QVariant { return EstadoRecibo::Dinero(quortex2::FieldText(*rs, "IMPORTE")); });
}

// Adds the money text of a cell of the row being written ("" adds 0).
void Suma(EstadoRecibo& e, runtime::Currency& total, const char* columna) {
    e.pasos([&] { total += quortex2::TextToCurrency(e.TextoCelda(QLatin1String(columna))); });
}

}  // namespace

void LlenaMitadIzquierda(EstadoRecibo& e) {
    if (!e.FinAplicaciones()) {
        ado::Recordset& ap = *e.Aplicaciones;
        e.Celda(QStringLiteral("COLUMNA2"), [&] { return Identificacion(ap); });

        Origen o;
        QString tipoGuardado;
        if (e.pasos([&] {
                tipoGuardado = quortex2::FieldText(ap, "TCO_ORIGEN");
                o.tipo = quortex2::PadCode(tipoGuardado, 4);
                o.sucursal = quortex2::FieldText(ap, "SUCURSAL_ORIGEN");
                o.numero = quortex2::FieldText(ap, "NUMERO_ORIGEN");
                o.letra = quortex2::FieldText(ap, "LETRA_ORIGEN");
            })) {
            if (e.ConducenAplicaciones) {
                OrigenConducenAplicaciones(e, o, tipoGuardado);
                Saldo(e, o, QStringLiteral(" "));
            } else {
                OrigenConducenAsientos(e, o);
                Saldo(e, o, QString());
            }
        }
        e.Celda(QStringLiteral("COLUMNA3"), [&]() -> QVariant { return EstadoRecibo::Dinero(quortex2::FieldText(ap, "IMPORTE")); });
    }
    Suma(e, e.TotalComprobantes, "COLUMNA9");
    Suma(e, e.TotalAplicado, "COLUMNA3");
    Suma(e, e.TotalSaldos, "COLUMNA11");
}

// When the entry lines drive and the payment-line step passes lines over,
// the entry recordset may end while applications remain: each of them gets
// a row of its own with the left half and is counted in the totals. The
// companion is not advanced on the loop's last pass, so its current row
// (when not at its end) was printed then.
void FilasAplicacionesRestantes(EstadoRecibo& e) {
    if (e.ConducenAplicaciones || e.FinAplicaciones()) return;
    e.Aplicaciones->MoveNext();
    while (!e.pasos.left() && !e.FinAplicaciones()) {
        e.pasos([&] { e.Fila->AddNew(); });
        e.Claves();
        LlenaMitadIzquierda(e);
        if (!e.pasos([&] { e.Fila->Update(); }) && e.Fila && e.Fila->State() == ado::adStateOpen)
            e.Fila->CancelUpdate();
        e.Aplicaciones->MoveNext();
    }
}

}  // namespace receipts_accounting::detail
