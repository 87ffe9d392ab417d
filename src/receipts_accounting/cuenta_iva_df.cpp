/*
 * Chooses four ledger accounts from the first row of a settings table, taking the receipt or
 * payment column first and a shared column or setting when that is blank. The work runs as
 * separate steps under one error handler, so ignoring a failure in one account still lets the next
 * be filled.
 */
#include "cuenta_iva_df.h"

#include "consultas.h"
#include "data_access/settings_store.h"
#include "platform/quortex2/quortex2.h"
#include "platform/runtime/steps.h"
#include "platform/runtime/vb.h"

using runtime::Trim;

void CuentaIVADF(QString& CuentaIVA, QString& CuentaIIBB, QString& CuentaGanancias,
                 QString& CuentaDescuento, bool EsCobranza) {
    DB_Dll& db = DBPrincipal();
    runtime::Steps pasos([&db](const runtime::Error& e) {
        return db.TratamientoErrores(e, QStringLiteral("CuentaIVADF"));
    });
    std::shared_ptr<ado::Recordset> rs;
    pasos([&] { rs = receipts_accounting::detail::AbreLectura(db, QStringLiteral("SELECT * FROM TA_CUENTASIVA with(nolock)  ")); });
    // Tested here because the row check below runs outside the steps.
    if (pasos.left()) return;

    // A query that could not be opened (and was ignored) reads as no row.
    const bool sinFila = !rs || rs->State() != ado::adStateOpen || (rs->Bof() && rs->Eof());
    // A failed open throws before the assignment, so after Ignore the pointer is still null and
    // must be tested before State.
    if (sinFila) {
        pasos([&] { CuentaIVA.clear(); });
        pasos([&] { CuentaIIBB.clear(); });
        pasos([&] { CuentaGanancias.clear(); });
        pasos([&] { CuentaDescuento = Cfg(QStringLiteral("CuentaDesCuentosObtenidos")); });
        return;
    }
    const QString familia = EsCobranza ? QStringLiteral("CB_") : QStringLiteral("PG_");
    auto columna = [&](const QString& nombre) { return Trim(quortex2::NullToText(rs->Fields(nombre).Value())); };
    // The family's account, or the fallback when it is blank.
    auto cuenta = [&](const char* propia, const std::function<QString()>& alternativa) {
        // For receipts "RETIVA" reads CB_RETIVA, for payments PG_RETIVA. The fallback is a
        // function so that its column or setting is read only when needed.
        const QString valor = columna(familia + QLatin1String(propia));
        return valor.isEmpty() ? alternativa() : valor;
    };
    pasos([&] { CuentaIVA = cuenta("RETIVA", [&] { return columna(QStringLiteral("CFI_RETPERC")); }); });
    pasos([&] { CuentaGanancias = cuenta("RETGAN", [&] { return columna(QStringLiteral("CFI_RETIGAN")); }); });
    pasos([&] { CuentaIIBB = cuenta("RETIB", [&] { return columna(QStringLiteral("CFI_RETIBTOS")); }); });
    pasos([&] {
        CuentaDescuento = cuenta("DESCUENTO", [] { return Cfg(QStringLiteral("CuentaDesCuentosObtenidos")); });
    });
}
