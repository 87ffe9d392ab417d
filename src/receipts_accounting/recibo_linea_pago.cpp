// The payment-line step: withholdings, discounts and payment means.
//
// The step classifies the current entry line. A withholding or discount
// line only feeds its total; a payment means fills the row's right half and
// the payment total; a line no case fits is passed over and the next line
// is tried, never reading past the last one.
#include "estado_recibo.h"

#include "cuentas_medio_pago.h"
#include "data_access/lookups.h"
#include "data_access/settings_store.h"
#include "platform/quortex2/quortex2.h"
#include "platform/runtime/vb.h"

#include <utility>

namespace receipts_accounting::detail {

namespace {

using runtime::Trim;

// Text compare: without regard to case.
bool Igual(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

// A test made in one step: a failing lookup counts as not holding.
bool Prueba(EstadoRecibo& e, const std::function<bool()>& test) {
    bool holds = false;
    e.pasos([&] { holds = test(); });
    return holds;
}

QVariant Campo(EstadoRecibo& e, const char* campo) {
    return e.Asientos->Fields(QString::fromLatin1(campo)).Value();
}

QString TextoLinea(EstadoRecibo& e, const char* campo) { return quortex2::NullToText(Campo(e, campo)); }

// The line's amount as stored, sign kept; Null is 0.
runtime::Currency Importe(EstadoRecibo& e) { return quortex2::TextToCurrency(TextoLinea(e, "Importe")); }

void Suma(EstadoRecibo& e, runtime::Currency& total) {
    e.pasos([&] { total += Importe(e); });
}

// The account of the current application; "" once they are exhausted.
QString CuentaAplicacion(EstadoRecibo& e) {
    if (e.FinAplicaciones()) return QString();
    return quortex2::FieldText(*e.Aplicaciones, QStringLiteral("CUENTA"));
}

// Withholding and discount lines: the first case that holds feeds its
// total and ends the step. A line with no account is none of them.
bool RetencionODescuento(EstadoRecibo& e, const QString& cuentaLinea) {
    if (Trim(cuentaLinea).isEmpty()) return false;
    using Busca = QString (*)(QString&);
    auto es = [&](Busca busca) {
        return Prueba(e, [&] {
            QString codigo = cuentaLinea;
            return Igual(busca(codigo), cuentaLinea);
        });
    };
    if (es(BuscaCuentaRetOtra)) {
        bool suss = false;
        e.pasos([&] { suss = Igual(Cfg(QStringLiteral("CTA_RET_OTRA_") + cuentaLinea), QStringLiteral("SU")); });
        Suma(e, suss ? e.TotalRetSUSS : e.TotalRetOtras);
        return true;
    }
    const std::pair<Busca, runtime::Currency*> retenciones[] = {
        {BuscaCuentaRetIVA, &e.TotalRetIVA},
        {BuscaCuentaRetIIBB, &e.TotalRetIBrutos},
        {BuscaCuentaRetGanancias, &e.TotalRetGanancias},
    };
    for (const auto& [busca, total] : retenciones)
        if (es(busca)) {
            Suma(e, *total);
            return true;
        }
    // The line's account is not blank, so neither is a discount account equal to it.
    if (Igual(cuentaLinea, e.CuentaDescuento)) {
        Suma(e, e.TotalDescuentos);
        return true;
    }
    return false;
}

// COLUMNA8, the payment total and the marker of every payment-means row.
void ColaImporte(EstadoRecibo& e) {
    e.Celda(QStringLiteral("COLUMNA8"), [&]() -> QVariant {
        return runtime::Format(QVariant::fromValue(Importe(e)), QStringLiteral("########0.00"));
    });
    Suma(e, e.TotalMediosPago);
    e.Celda(QStringLiteral("COLUMNA10"), QStringLiteral("   1"));
}

void FilaEfectivo(EstadoRecibo& e, const QString& descripcion) {
    e.Celda(QStringLiteral("COLUMNA4"), descripcion);
    ColaImporte(e);
}

// Own cheque: a true ChPropio; Null counts as a third party's.
bool ChequePropio(const QVariant& valor) { return !runtime::IsNull(valor) && valor.toBool(); }

// Cheque, bank and debit lines: the cheque data the line holds.
void FilaCheque(EstadoRecibo& e, const QString& descripcion) {
    e.Celda(QStringLiteral("COLUMNA4"), [&]() -> QVariant {
        return ChequePropio(Campo(e, "ChPropio")) ? descripcion + QStringLiteral("(Propio)") : descripcion;
    });
    e.Celda(QStringLiteral("COLUMNA5"), [&]() -> QVariant {
        const QString numero = TextoLinea(e, "NROCOMPROBANTEBANCARIO").toUpper();
        const QString observaciones = Trim(TextoLinea(e, "tj_observaciones"));
        if (!e.IncluirCuitLibrador || observaciones.isEmpty()) return numero;
        return numero + QStringLiteral(" (") + QString(observaciones).replace(QLatin1Char('-'), QLatin1Char('/')) +
               QLatin1Char(')');
    });
    e.Celda(QStringLiteral("COLUMNA6"), [&]() -> QVariant {
        const QString banco = TextoLinea(e, "IdBanco");
        const QVariant nombre = DatosTabla(e.db, QStringLiteral("V_TA_BANCOS"), banco, QStringLiteral("DESCRIPCION"),
                                           QStringLiteral("IDBANCO"), 8, QString(), true, false);
        return banco + QLatin1Char('-') + quortex2::NullToText(nombre);
    });
    e.Celda(QStringLiteral("COLUMNA7"), [&]() -> QVariant { return TextoLinea(e, "Vencimiento"); });
    ColaImporte(e);
}

// Card lines: always marked own; the member number joined as text.
void FilaTarjeta(EstadoRecibo& e, const QString& descripcion) {
    e.Celda(QStringLiteral("COLUMNA4"), descripcion + QStringLiteral("(Propio)"));
    e.Celda(QStringLiteral("COLUMNA5"), [&]() -> QVariant { return TextoLinea(e, "TJ_NroCupon").toUpper(); });
    e.Celda(QStringLiteral("COLUMNA6"), [&]() -> QVariant {
        const QVariant socio = Campo(e, "TJ_NroSocio");
        if (runtime::IsNull(socio)) return QVariant();
        return QStringLiteral("Socio: ") + quortex2::NullToText(socio);
    });
    e.Celda(QStringLiteral("COLUMNA7"),
            [&]() -> QVariant { return QStringLiteral(" Nº Cuotas ") + TextoLinea(e, "TJ_cuotas"); });
    ColaImporte(e);
}

// Payment means: cash, cheque/bank/debit, card. The skip mark holds back
// cash, debit and card; a cheque or bank-cheque line is printed anyway.
bool MedioDePago(EstadoRecibo& e, QString& cuentaLinea, bool omitir) {
    QString vacio, ignorado, descripcion;
    if (Prueba(e, [&] { return ValidaCuentaEfectivoRetencion(vacio, descripcion, cuentaLinea); }) && !omitir) {
        FilaEfectivo(e, descripcion);
        return true;
    }
    // All three checks are asked, whatever the first ones answer.
    const bool cheque = Prueba(e, [&] { return ValidaCuentaCheque(vacio, descripcion, cuentaLinea); });
    const bool bancoCheque =
        Prueba(e, [&] { return ValidaCuentaBancoCheque(vacio, cuentaLinea, ignorado, descripcion); });
    const bool debito = Prueba(e, [&] { return ValidaCuentaDebito(vacio, cuentaLinea, ignorado, descripcion); });
    if (cheque || bancoCheque || (debito && !omitir)) {
        FilaCheque(e, descripcion);
        return true;
    }
    if (Prueba(e, [&] { return ValidaCuentaTarjeta(vacio, descripcion, cuentaLinea); }) && !omitir) {
        FilaTarjeta(e, descripcion);
        return true;
    }
    return false;
}

}  // namespace

void PasoLineaDePago(EstadoRecibo& e) {
    while (!e.pasos.left() && !e.FinAsientos()) {
        QString cuentaLinea;
        e.pasos([&] { cuentaLinea = TextoLinea(e, "Cuenta"); });

        // The customer's or supplier's own line, when the receipt is for one account.
        bool omitir = false;
        e.pasos([&] {
            omitir = Igual(cuentaLinea, CuentaAplicacion(e)) && Igual(cuentaLinea, e.Cuenta) && !e.Cuenta.isEmpty();
        });
        if (!omitir) {
            QString vacio, descripcion, codigo = cuentaLinea;
            omitir = Prueba(e, [&] { return ValidaCuentaEfectivoRetencion(vacio, descripcion, codigo); }) &&
                     Igual(e.Cuenta, cuentaLinea);
        }
        if (!omitir && Igual(e.CuentaDescuento, e.Cuenta)) e.CuentaDescuento.clear();

        // The first non-blank detail of the lines tried, skipped ones too.
        if (Trim(e.Concepto).isEmpty()) e.pasos([&] { e.Concepto = Trim(TextoLinea(e, "Detalle")); });

        if (RetencionODescuento(e, cuentaLinea)) return;
        if (MedioDePago(e, cuentaLinea, omitir)) return;

        // No case fits: the next line, if there is one.
        if (e.pasos.left()) return;
        e.Asientos->MoveNext();
    }
}

}  // namespace receipts_accounting::detail
