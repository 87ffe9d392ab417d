/*
 * Reads from the database how a voucher was paid and where it is mailed. For the payment, the
 * voucher's number finds a row in mv_aplicacion, that row's number finds the collection's entries
 * in mv_asientos, and each entry is added to the cash or card total by its medium code. The mail
 * side is independent: it gathers the account's marked contacts and turns to the account's own
 * mail when they give no address.
 */
#include "medios_pago_cpte.h"

#include "data_access/db_dll.h"
#include "data_access/lookups.h"
#include "lectura.h"
#include "platform/quortex2/quortex2.h"
#include "platform/runtime/vb.h"

using namespace voucher_printing::detail;
using runtime::Trim;

namespace {

// A yes/no mark: Null or 0 is no.
bool Marcado(const Rs& rs, const char* columna) {
    return quortex2::TextToNumber(Texto(rs, columna)) != 0;
}

// One payment medium's running sum and label.
struct Medio {
    const char* codigo;
    const char* generica;  // the label once the descriptions differ
    // These refer to the caller's own variables, so Suma writes the results straight there. They
    // must be cleared before the first sum.
    runtime::Currency& importe;
    QString& leyenda;
    QString primera = {};  // the first description kept

    // A D line of 100 followed by a line of 30 on the other side leaves 70. The label is worked
    // out again on each line against the first description that was not empty: with "Caja" then
    // "Banco" it becomes the generic one, and a third line "Caja" brings "Caja" back.
    void Suma(const Rs& rs) {
        const QString descripcion = Texto(rs, "DESCRIPCION");
        if (primera.isEmpty()) primera = descripcion;
        leyenda = descripcion == primera ? descripcion : QString::fromLatin1(generica);
        const runtime::Currency linea = Importe(rs, "importe");
        if (Trim(Texto(rs, "DEBE-HABER")) == QLatin1String("D"))
            importe = linea + importe;
        else
            importe = importe - linea;
    }
};

}  // namespace

void ObtieneMediosDePagoCpte(const QString& TC, const QString& IdComprobante,
                             runtime::Currency& ImporteEfectivo, runtime::Currency& ImporteTarjeta,
                             QString& LeyendaEfectivo, QString& LeyendaTarjeta) {
    DB_Dll& db = DBPrincipal();
    const QString cobranza = QString::fromLatin1(
        Trim(TC).compare(QLatin1String("FP"), Qt::CaseInsensitive) == 0 ? "CBFP" : "CBCT");
    const QString tipo = db.LiteralTexto(quortex2::PadCode(cobranza, 4));
    // Cleared before the lookup, so a voucher without an application returns zeros and empty
    // labels, and the sums below start from nothing.
    ImporteEfectivo = runtime::Currency();
    ImporteTarjeta = runtime::Currency();
    LeyendaEfectivo.clear();
    LeyendaTarjeta.clear();

    // The id is cut by position, counting from 1: "000100001234A" gives point of sale 0001, number
    // 00001234 and letter A.
    Rs aplicacion = AbreLectura(
        db, QStringLiteral("select * from mv_aplicacion where (tc = ") + tipo +
                QStringLiteral(" ) and sucursal_origen = ") + db.LiteralTexto(runtime::Mid(IdComprobante, 1, 4)) +
                QStringLiteral(" and numero_origen = ") + db.LiteralTexto(runtime::Mid(IdComprobante, 5, 8)) +
                QStringLiteral(" and letra_origen = ") + db.LiteralTexto(runtime::Mid(IdComprobante, 13, 1)));
    if (aplicacion->Bof() && aplicacion->Eof()) return;
    // Built before the application recordset is closed, because it takes the collection's number
    // from its current row. The inner join drops entries whose account is not in ma_cuentas.
    const QString sql =
        QStringLiteral("Select cuenta,importe, mediodepago, [DEBE-HABER], DESCRIPCION  from mv_asientos "
                       "INNER JOIN ma_cuentas on cuenta = codigo where tc = ") +
        tipo + QStringLiteral(" and sucursal = ") + db.LiteralTexto(Texto(aplicacion, "Sucursal")) +
        QStringLiteral(" and numero = ") + db.LiteralTexto(Texto(aplicacion, "Numero")) +
        QStringLiteral(" and letra = ") + db.LiteralTexto(Texto(aplicacion, "letra")) +
        QStringLiteral("  and not MedioDePago is null");
    db.CierraRecordset(aplicacion);

    Medio efectivo{"EF", "EFECTIVO", ImporteEfectivo, LeyendaEfectivo};
    Medio tarjeta{"TJ", "TARJETA", ImporteTarjeta, LeyendaTarjeta};
    Rs lineas = AbreLectura(db, sql);
    for (; !lineas->Eof(); lineas->MoveNext()) {
        const QString medio = Trim(Texto(lineas, "mediodepago"));
        // A line counts for at most one medium, as the two codes differ. Lines with another code
        // are left out of both totals.
        for (Medio* m : {&efectivo, &tarjeta})
            if (medio.compare(QLatin1String(m->codigo), Qt::CaseInsensitive) == 0) m->Suma(lineas);
    }
    db.CierraRecordset(lineas);
}

QString ObtieneMailsCuenta(const QString& TC, const QString& Cuenta) {
    DB_Dll& db = DBPrincipal();
    const QStringList cobranzasPagos = {"PG", "OPG", "PGFP", "CB", "CBFP", "CBCT"};
    QString lista;
    // The query already demands mailPGCB = 1, so for OT and OC a contact needs that mark and its
    // own. Changing this filter changes the recipients of all types.
    Rs contactos = AbreLectura(db, QStringLiteral("Select * from ma_contactos where mailPGCB = 1 and CuentaRel = ") +
                                       db.LiteralTexto(Cuenta) + QStringLiteral(" and email <> ''"));
    for (; !contactos->Eof(); contactos->MoveNext()) {
        bool incluye;
        if (quortex2::InList(TC, cobranzasPagos))
            incluye = Marcado(contactos, "MAILPGCB");
        else if (quortex2::InList(TC, {QStringLiteral("OT")}))
            incluye = Marcado(contactos, "MAILOT");
        else if (quortex2::InList(TC, {QStringLiteral("OC")}))
            incluye = Marcado(contactos, "MAILOC");
        else
            incluye = !Texto(contactos, "EMail").isEmpty();
        if (incluye) lista += Texto(contactos, "EMail") + QLatin1Char(';');
    }
    db.CierraRecordset(contactos);

    // Reached when no contact passed. A missing value becomes an empty text through toString.
    if (Trim(lista).isEmpty())
        lista = DatosTabla(db, QStringLiteral("ma_cuentasadic"), Cuenta, QStringLiteral("mail"),
                           QStringLiteral("Codigo"), 8, QString(), true, false)
                    .toString();
    // "A;B;" returns "A;B". A list that does not end in ";" is returned as read, with its outer
    // blanks, and just one final ";" is removed.
    const QString recortada = Trim(lista);
    if (!recortada.isEmpty() && recortada.endsWith(QLatin1Char(';'))) return recortada.chopped(1);
    return lista;
}
