// Pending supply rows of a delivery note made from an order: the order's
// lines not yet delivered, with quantity zero and the ordered quantity.
#include "generador.h"

#include "data_access/business.h"
#include "data_access/lookups.h"
#include "data_access/sql_literals.h"
#include "platform/quortex2/quortex2.h"
#include "platform/runtime/vb.h"

namespace voucher_print_table::detail {

namespace {

}  // namespace

// Lists the lines of the originating order that are still pending, as article rows of the voucher
// in hand. It goes on only when the voucher names an origin of type NP, then walks that order's
// lines and checks each against VT_V_MV_Insumos_NPPendiente before inserting it. The rows share
// the 'IN' type with those of Insumos, but take no VAT, look up no dispatch and leave lotesUnidos_
// alone.
void Generador::Pendientes(ado::Recordset& cpte) {
    QVariant origen;
    bool seguir = false;
    pasos_([&] {
        origen = cpte.Fields(QStringLiteral("ComprobanteOrigen")).Value();
        seguir = !origen.isNull() && EsTipo(quortex2::FieldText(cpte, "TcOrigen"), {"NP"});
    });
    // seguir is also false when reading the origin failed, so an unknown origin adds nothing.
    if (!seguir) return;
    std::shared_ptr<ado::Recordset> rs;
    pasos_([&] {
        // Builds its own filter because whereCpte_ selects the voucher in hand, while these lines
        // belong to the order. The type is padded to four characters to match the stored code.
        rs = Abre(QStringLiteral("SELECT * FROM V_MV_CPTEINSUMOS WHERE TC = ") +
                  Texto(quortex2::PadCode(QStringLiteral("NP"), 4)) + QStringLiteral(" AND IDCOMPROBANTE = ") +
                  Texto(origen.toString()) + QStringLiteral("  ORDER BY ID"));
    });
    if (!rs) return;
    if (rs->Eof()) {
        db_.CierraRecordset(rs);
        return;
    }
    // Depends on the order having lines, not on any of them being pending.
    BloqueTitulo(QStringLiteral("Insumos - Materiales Utilizados - Productos (Sin Preparación)"));
    const auto monto = [&](const char* c) { return Texto(FmtMoneda(quortex2::FieldText(*rs, c), -1, false)); };
    while (!rs->Eof()) {
        pasos_([&] {
            // Pending is judged by order and article, not by line: two lines of the same article
            // in one order get the same answer.
            const QString condicion =
                QStringLiteral(" TC = ") + Texto(quortex2::PadCode(QStringLiteral("NP"), 4)) +
                QStringLiteral(" AND IDCOMPROBANTE = ") + Texto(quortex2::FieldText(*rs, "IdComprobante")) +
                QStringLiteral(" AND IDARTICULO = ") + Texto(quortex2::FieldText(*rs, "IdArticulo"));
            // This return ends only the step of this line; MoveNext below still runs.
            if (!ExisteEnTabla(db_, QStringLiteral("VT_V_MV_Insumos_NPPendiente"), QStringLiteral("NP"),
                               QStringLiteral("TC"), nullptr, 8, condicion, true))
                return;
            // The identity is that of the voucher in hand, not of the order read, so the later
            // updates of its rows include these.
            ParesIdentidad(QStringLiteral("IN"));
            Par(QStringLiteral("Columna1"), Texto(runtime::Trim(quortex2::FieldText(*rs, "IdArticulo"))));
            Par(QStringLiteral("IDARTICULO"), Texto(quortex2::FieldText(*rs, "IdArticulo")));
            Par(QStringLiteral("Columna2"),
                Texto(quortex2::Replace(runtime::Trim(quortex2::FieldText(*rs, "Descripcion")), QStringLiteral("'"))));
            Par(QStringLiteral("Columna3"), Texto(quortex2::FieldText(*rs, "IdUnidad")));
            // Nothing of this line was delivered, so the quantity is fixed at 0 and the ordered
            // one goes to CANTIDAD_ORIGEN: an order line of 5 gives 0 here and 5 there.
            Par(QStringLiteral("Columna4"), Texto(QStringLiteral("0")));
            Par(QStringLiteral("Columna5"), monto("Importe"));
            Par(QStringLiteral("Columna6"), monto("Total"));
            Par(QStringLiteral("Columna7"), monto("Importe_S_IVA"));
            // Taken straight from the stored lot field; the counting and the 50-character limit of
            // LoteFila don't apply.
            Par(QStringLiteral("Columna8"),
                Texto(runtime::Trim(quortex2::CleanUp(quortex2::Replace(quortex2::FieldText(*rs, "Nro_Lote"), QStringLiteral("|"))))));
            Par(QStringLiteral("Columna9"),
                Texto(quortex2::CleanUp(quortex2::Replace(quortex2::FieldText(*rs, "Nro_Serie"), QStringLiteral("|")))));
            Par(QStringLiteral("Columna10"), Texto(quortex2::FieldText(*rs, "PorcDto")));
            Par(QStringLiteral("Columna11"), Texto(quortex2::FieldText(*rs, "Impuestos")));
            Par(QStringLiteral("Columna12"),
                Texto(quortex2::NullToText(quortex2::TextToCurrency(quortex2::FieldText(*rs, "ControladoPor")).toDouble())));
            Par(QStringLiteral("Columna13"), Texto(quortex2::FieldText(*rs, "CantidadUd")));
            Par(QStringLiteral("Columna14"), Texto(quortex2::FieldText(*rs, "IdUnidadBase")));
            Par(QStringLiteral("Columna15"), Texto(quortex2::FieldText(*rs, "Equiv_UDBase")));
            Par(QStringLiteral("CANTIDAD_ORIGEN"),
                data_access::LiteralSQL(quortex2::FieldText(*rs, "Cantidad"), QStringLiteral("@"), db_.Dialecto()));
            Ejecuta(InsertPares());
        });
        rs->MoveNext();
    }
    db_.CierraRecordset(rs);
}

}  // namespace voucher_print_table::detail
