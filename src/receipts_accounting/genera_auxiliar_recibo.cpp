// The receipt builder's frame: set-up, the two source recordsets, the
// paired row loop, the vouchers used as payment, padding and copies. The
// cells of each row and the formulas come from the step files.
#include "genera_auxiliar_recibo.h"

#include "consultas.h"
#include "cuenta_iva_df.h"
#include "estado_recibo.h"
#include "data_access/settings_record.h"
#include "data_access/settings_store.h"
#include "platform/quortex2/quortex2.h"
#include "platform/runtime/vb.h"

#include <initializer_list>

using namespace receipts_accounting::detail;
using runtime::Trim;

namespace {

using Rs = std::shared_ptr<ado::Recordset>;

// Only tc is trimmed, so the codes must be given without padding: " cb " matches "CB".
bool EsTipo(const QString& tc, std::initializer_list<const char*> codigos) {
    const QString t = Trim(tc);
    for (const char* c : codigos)
        if (t.compare(QLatin1String(c), Qt::CaseInsensitive) == 0) return true;
    return false;
}

// Rows of a client-side result: 0 for an empty (or unopened) one.
long CuentaFilas(const Rs& rs) {
    // Bof on a freshly opened result means it has no rows, so this must run before anything moves
    // the recordset.
    if (!rs || rs->State() != ado::adStateOpen || rs->Bof()) return 0;
    rs->MoveFirst();
    // Going to the last row first makes the count complete; the cursor then returns to the first
    // row for the loops.
    rs->MoveLast();
    const long n = rs->RecordCount();
    rs->MoveFirst();
    return n;
}

void AlPrincipio(const Rs& rs) {
    // MoveFirst on an empty recordset is an error, hence the Bof test.
    if (rs && rs->State() == ado::adStateOpen && !rs->Bof()) rs->MoveFirst();
}

void NuevaFila(EstadoRecibo& e) {
    e.pasos([&] { e.Fila->AddNew(); });
}

// Stores the row being written. A row that could not be stored is dropped,
// so that the next row does not try it again.
void GrabaFila(EstadoRecibo& e) {
    if (e.pasos([&] { e.Fila->Update(); })) return;
    if (e.Fila && e.Fila->State() == ado::adStateOpen) e.Fila->CancelUpdate();
}

QString UsuarioSql(const EstadoRecibo& e) { return e.Texto(ClavePuesto); }

void Preparacion(EstadoRecibo& e) {
    e.pasos([&] {
        e.IncluirCuitLibrador =
            Trim(Cfg(QStringLiteral("IncluirCuitLibrador"))).compare(QLatin1String("SI"), Qt::CaseInsensitive) == 0;
    });
    // Must be set before CuentaIVADF, which receives it, and it later chooses the type list in
    // ComprobantesComoPago.
    e.EsCobranza = EsTipo(e.TC, {"CB", "CBFP", "CBCT"});
    e.pasos([&] { CuentaIVADF(e.CuentaIVA, e.CuentaIIBB, e.CuentaGanancias, e.CuentaDescuento, e.EsCobranza); });
    // Old rows that stayed would mix with the new ones: this failure is
    // always reported.
    e.InformarTodo = true;
    e.pasos([&] {
        QString sql = QStringLiteral("DELETE AUX_MV_CPTE WHERE USUARIO = ") + UsuarioSql(e);
        if (!e.db.EjecutaConsultaSQL(sql)) LanzaErrorConexion(e.db, QStringLiteral("el borrado"));
    });
    // Back to the normal policy, so that a 401 in a later step passes without a box again.
    e.InformarTodo = false;
    e.pasos([&] {
        // The row this query may return is not used: it opens the table with an updatable cursor,
        // on which NuevaFila adds the print rows.
        QString sql = QStringLiteral("SELECT TOP 1 * FROM AUX_MV_CPTE ");
        if (!e.db.AbrirRecordset(sql, e.Fila, nullptr, ado::adOpenDynamic, ado::adLockOptimistic) || !e.Fila)
            LanzaErrorConexion(e.db, QStringLiteral("la tabla de impresión"));
    });
}

void Origenes(EstadoRecibo& e) {
    const QString tc = e.Texto(e.TCRelleno), id = e.Texto(e.IdComprobante);
    e.pasos([&] {
        // One row per account and origin voucher: two applications of 100 and 50 to the same
        // voucher come back as a single row of 150.
        e.Aplicaciones = e.Abre(
            QStringLiteral("SELECT CUENTA,TCO_ORIGEN, IDCOMPROBANTE_ORIGEN, SUM(IMPORTE) AS IMPORTE, TC_PRINT, "
                           "IDCOMPROBANTE_PRINT, SUCURSAL_ORIGEN, NUMERO_ORIGEN, LETRA_ORIGEN From MV_APLICACION "
                           " WHERE TC_PRINT = ") +
            tc + QStringLiteral(" AND IDCOMPROBANTE_PRINT = ") + id +
            QStringLiteral(" GROUP BY CUENTA, TCO_ORIGEN, IDCOMPROBANTE_ORIGEN, TC_PRINT, IDCOMPROBANTE_PRINT, "
                           "SUCURSAL_ORIGEN, NUMERO_ORIGEN, LETRA_ORIGEN ORDER BY TCO_ORIGEN, "
                           "IDCOMPROBANTE_ORIGEN"));
    });
    // Counted in its own step. If the query failed, the recordset is still null and the count is
    // 0, so the other list can still drive the loop.
    e.pasos([&] { e.CantidadAplicaciones = CuentaFilas(e.Aplicaciones); });
    e.pasos([&] {
        // The voucher is matched here by its three separate parts, not by the joined
        // IdComprobante. No order is asked for, so the lines come as the engine gives them.
        e.Asientos = e.Abre(QStringLiteral("SELECT * FROM MV_ASIENTOS WHERE TC = ") + tc +
                            QStringLiteral(" AND SUCURSAL = ") + e.Texto(e.Sucursal) +
                            QStringLiteral(" AND NUMERO = ") + e.Texto(e.Numero) +
                            QStringLiteral(" AND LETRA = ") + e.Texto(e.Letra));
    });
    e.pasos([&] { e.CantidadAsientos = CuentaFilas(e.Asientos); });
}

// One row per pass; the driver is the longer list (the applications on a tie).
void BuclePareado(EstadoRecibo& e) {
    // Both are references to the recordsets in the state, the same ones the step functions read.
    // PasoLineaDePago may move Asientos forward itself when a line fits no case.
    Rs& conductor = e.ConducenAplicaciones ? e.Aplicaciones : e.Asientos;
    Rs& companero = e.ConducenAplicaciones ? e.Asientos : e.Aplicaciones;
    while (!e.pasos.left() && !EstadoRecibo::Fin(conductor)) {
        NuevaFila(e);
        e.Claves();
        LlenaMitadIzquierda(e);
        // Without entry lines left, the row is stored with its left half only.
        if (!e.FinAsientos()) PasoLineaDePago(e);
        GrabaFila(e);
        // PasoLineaDePago can already have run the driver to its end, and moving past EOF is an
        // error. With 3 applications and 2 lines that both fit a case, passes 1 and 2 are paired,
        // the lines then reach EOF, and pass 3 writes the left half alone.
        if (!EstadoRecibo::Fin(conductor)) conductor->MoveNext();
        if (!EstadoRecibo::Fin(conductor) && !EstadoRecibo::Fin(companero)) companero->MoveNext();
    }
}

// Credit notes, other receipts and the like that the receipt applies as payment.
void ComprobantesComoPago(EstadoRecibo& e) {
    // Builds the filter of types that count as payment, one list for collections and another for
    // PG, OPG and PGFP. Any other type returns below without adding rows.
    QString lista;
    if (e.EsCobranza) {
        lista = QStringLiteral(" AND (LTRIM(RTRIM(TC)) = 'NC' OR LTRIM(RTRIM(TC)) = 'CB' OR LTRIM(RTRIM(TC)) = "
                               "'CBCT' OR LTRIM(RTRIM(TC)) = 'CBFP') ");
    } else if (EsTipo(e.TC, {"PG", "OPG", "PGFP"})) {
        QStringList tipos;
        for (const char* t : {"NCC", "NCCP", "ND", "FC", "PG", "OPG", "CJA", "CC", "RC"})
            tipos << QStringLiteral("LTRIM(RTRIM(TC)) = '%1'").arg(QLatin1String(t));
        lista = QStringLiteral(" AND (") + tipos.join(QStringLiteral(" OR ")) + QStringLiteral(") ");
    } else {
        return;
    }
    // The joined text compares exactly on the embedded engine: the type in
    // capitals, as types are stored.
    const QString sql = QStringLiteral("SELECT * FROM MV_APLICACION WHERE TC_PRINT = ") + e.Texto(e.TCRelleno) +
                        QStringLiteral(" AND IDCOMPROBANTE_PRINT = ") + e.Texto(e.IdComprobante) + lista +
                        e.FiltroCuenta + QStringLiteral(" AND (TC + IDCOMPROBANTE <> ") +
                        e.Texto(e.TCRelleno.toUpper() + e.IdComprobante) + QStringLiteral(") ORDER BY IDCOMPROBANTE_PRINT");
    // Reuses e.Aplicaciones, so the loop's applications are gone from here on; whatever needs them
    // must run earlier. If the query fails, the old recordset stays in place and is closed at the
    // end.
    if (!e.pasos([&] { e.Aplicaciones = e.Abre(sql); })) return;
    AlPrincipio(e.Aplicaciones);
    while (!e.pasos.left() && !e.FinAplicaciones()) {
        ado::Recordset& rs = *e.Aplicaciones;
        NuevaFila(e);
        e.Claves();
        e.Celda(QStringLiteral("COLUMNA4"), [&]() -> QVariant { return rs.Fields(QStringLiteral("TC")).Value(); });
        e.Celda(QStringLiteral("COLUMNA6"), [&]() -> QVariant {
            return quortex2::FieldText(rs, QStringLiteral("TC")) + QLatin1Char(' ') +
                   quortex2::FieldText(rs, QStringLiteral("IDCOMPROBANTE"));
        });
        e.Celda(QStringLiteral("COLUMNA8"), [&]() -> QVariant {
            const runtime::Currency importe =
                quortex2::TextToCurrency(quortex2::FieldText(rs, QStringLiteral("IMPORTE")));
            return EstadoRecibo::Dinero(quortex2::NullToText(QVariant::fromValue(importe)));
        });
        // A step apart from the COLUMNA8 cell, so a cell that cannot be written does not keep the
        // amount out of the payment total.
        e.pasos([&] {
            e.TotalMediosPago += quortex2::TextToCurrency(quortex2::FieldText(rs, QStringLiteral("IMPORTE")));
        });
        e.Celda(QStringLiteral("COLUMNA10"), QStringLiteral("   1"));
        GrabaFila(e);
        // Moves on even when the row was dropped, so a failing row cannot hold the loop.
        rs.MoveNext();
    }
    e.db.CierraRecordset(e.Aplicaciones);
}

// Fills one page of a copy with blank rows.
void Relleno(EstadoRecibo& e, long items) {
    if (items == -1) return;
    const QString donde = QStringLiteral(" WHERE TC = ") + e.Texto(e.TCRelleno) +
                          QStringLiteral(" AND IDCOMPROBANTE = ") + e.Texto(e.IdComprobante) +
                          QStringLiteral(" AND USUARIO = ") + UsuarioSql(e);
    long filas = 0;
    if (!e.pasos([&] {
            // Counts what the table really holds, since rows that failed to store were dropped.
            // Copias has not run yet, so these are rows of the first copy and Tipo need not be
            // tested.
            Rs rs = e.Ejecuta(QStringLiteral("SELECT COUNT(*) FROM AUX_MV_CPTE") + donde);
            filas = rs && !rs->Eof() ? rs->Fields(0).Value().toLongLong() : 0;
        }))
        return;
    // Pads only a page that has been started: with items 10, 7 rows get 3 more, while 0, 10 or 25
    // rows get none.
    if (filas == 0 || filas >= items) return;
    // Padding rows carry Tipo '1', so Copias repeats them with the rest.
    const QString insert = QStringLiteral(" INSERT INTO AUX_MV_CPTE (TC,IDCOMPROBANTE,IDCOMPLEMENTO, USUARIO,COLUMNA4,TIPO) "
                                          "VALUES (") +
                           e.Texto(e.TCRelleno) + QLatin1Char(',') + e.Texto(e.IdComprobante) + QStringLiteral(",0,") +
                           UsuarioSql(e) + QStringLiteral(",'  ','1')");
    for (long i = filas; i < items && !e.pasos.left(); ++i) e.pasos([&] { e.Ejecuta(insert); });
}

// Copies 2 to n of every row of the first copy, the copy number in Tipo.
void Copias(EstadoRecibo& e, long copias) {
    // One list serves both the INSERT and the SELECT, which keeps the columns aligned. A column
    // missing here would stay unset in the copies.
    static const QString columnas = QStringLiteral(
        "Seccion, IDCOMPROBANTE, IDCOMPLEMENTO, COLUMNA1, COLUMNA2, COLUMNA3, COLUMNA4, COLUMNA5, COLUMNA6, "
        "COLUMNA7, COLUMNA8, Encabezado, PieDePagina, COLUMNA9, COLUMNA10, COLUMNA11");
    for (long n = 2; n <= copias && !e.pasos.left(); ++n) {
        // Reading only Tipo '1' keeps copy 3 from repeating copy 2: 10 rows with copias 3 end as
        // 30. Copias of 1 or less adds nothing.
        const QString sql = QStringLiteral(" INSERT INTO AUX_MV_CPTE (TC, USUARIO, Tipo, ") + columnas +
                            QStringLiteral(") SELECT TC, USUARIO, '") + QString::number(n) + QStringLiteral("', ") +
                            columnas + QStringLiteral(" FROM AUX_MV_CPTE WHERE IDCOMPROBANTE = ") +
                            e.Texto(e.IdComprobante) + QStringLiteral(" AND TC = ") + e.Texto(e.TCRelleno) +
                            QStringLiteral(" AND USUARIO = ") + UsuarioSql(e) +
                            QStringLiteral(" AND Tipo = '1' ORDER BY ID");
        e.pasos([&] { e.Ejecuta(sql); });
    }
}

}  // namespace

int GeneraAuxiliarRecibo_PagoCobranza(const QString& TC, const QString& Sucursal, const QString& Numero,
                                      const QString& Letra, const QString& Cuenta, QStringList& Formulas,
                                      long CopiasPorPagina, long ItemsPorPagina, runtime::Error* FalloSinAviso) {
    // The totals live in this one state object and build up across the stages, so each call starts
    // them afresh.
    EstadoRecibo e(DBPrincipal());
    e.TC = TC;
    e.TCRelleno = quortex2::PadCode(Trim(TC), 4);
    e.Sucursal = Sucursal;
    e.Numero = Numero;
    e.Letra = Letra;
    e.IdComprobante = Sucursal + Numero + Letra;
    e.Cuenta = Cuenta;
    if (!Trim(Cuenta).isEmpty())
        e.FiltroCuenta = QStringLiteral(" AND CUENTA = ") + e.Texto(Trim(Cuenta)) + QLatin1Char(' ');

    // Each return below goes through here: it closes what is still open, hands over the first
    // silent failure and gives the count of incomplete steps.
    auto cierra = [&] {
        for (Rs* rs : {&e.Aplicaciones, &e.Asientos, &e.Fila})
            if (*rs && (*rs)->State() == ado::adStateOpen) (*rs)->Close();
        if (FalloSinAviso) *FalloSinAviso = e.FalloSinAviso;
        return e.Incompletos;
    };

    Preparacion(e);
    if (!e.pasos.left()) Origenes(e);
    if (e.pasos.left()) return cierra();

    AlPrincipio(e.Aplicaciones);
    AlPrincipio(e.Asientos);
    // With nothing to print, the user's old rows are already deleted and Formulas is left
    // untouched.
    if (e.CantidadAplicaciones == 0 && e.CantidadAsientos == 0) return cierra();
    // 2 applications against 5 lines: the lines drive; 3 against 3: the applications do.
    e.ConducenAplicaciones = !(e.CantidadAplicaciones < e.CantidadAsientos);

    BuclePareado(e);
    // The order of these stages matters. The remaining applications need the loop's recordset,
    // which ComprobantesComoPago replaces; padding counts the rows of both; the copies repeat the
    // padded page; and the formulas need the finished totals.
    if (!e.pasos.left()) FilasAplicacionesRestantes(e);
    if (!e.pasos.left()) ComprobantesComoPago(e);
    if (!e.pasos.left()) Relleno(e, ItemsPorPagina);
    if (!e.pasos.left()) Copias(e, CopiasPorPagina);
    if (!e.pasos.left()) MontosYFormulasRecibo(e, Formulas);
    return cierra();
}
