// Article rows ('IN') with VAT for proformas, their lot, serial and
// customs-dispatch texts, the joined lot row ('ZZ') and the dispatch-origin
// rows ('XX').
#include "generador.h"

#include "data_access/business.h"
#include "data_access/lookups.h"
#include "data_access/settings_record.h"
#include "data_access/settings_store.h"
#include "data_access/sql_literals.h"
#include "platform/quortex2/quortex2.h"
#include "platform/runtime/operator.h"
#include "platform/runtime/vb.h"
#include "series_lotes.h"

#include <cmath>

namespace voucher_print_table::detail {

namespace {

// Turns each supply line of the voucher into a row of the print table and gathers the lots met on
// the way. Insumos drives it: for a line it collects column pairs, lets LoteFila fill the lot and
// serial columns, inserts the row, then hands the lot key to OrigenDespacho. That key, llave, is
// set in LoteFila, may be extended by DescripcionDespacho and outlives the row's step.
// lotesUnidos_ grows line by line and becomes one closing row after the loop, so it must be
// cleared for each voucher.
QString Trim(const QString& s) { return runtime::Trim(s); }

}  // namespace

// Does nothing when a single task was asked for. MoveNext stays outside the steps, so a line that
// fails is left behind and the loop still advances.
void Generador::Insumos(ado::Recordset& cpte) {
    if (!args_.idTarea.isEmpty()) return;
    lotesUnidos_.clear();
    std::shared_ptr<ado::Recordset> rs;
    pasos_([&] {
        rs = Abre(QStringLiteral("SELECT * FROM V_MV_CPTEINSUMOS ") + whereCpte_ + QStringLiteral(" ORDER BY ID"));
    });
    if (!rs) return;
    if (!rs->Eof()) {
        BloqueTitulo(EsTipo(tc_, {"PR", "OT"}) ? QStringLiteral("Insumos - Materiales a Utilizar - Productos")
                                               : QStringLiteral("Insumos - Materiales Utilizados - Productos"));
    }
    const auto literal = [&](const QVariant& v, const char* tipo) {
        return data_access::LiteralSQL(v, QString::fromLatin1(tipo), db_.Dialecto());
    };
    while (!rs->Eof()) {
        // Declared outside the step because OrigenDespacho needs it afterwards; if the step fails
        // before LoteFila it is still empty and OrigenDespacho returns at once.
        QString llave;
        pasos_([&] {
            ParesIdentidad(QStringLiteral("IN"));
            const QString descripcion = quortex2::Replace(Trim(quortex2::FieldText(*rs, "Descripcion")), QStringLiteral("'"));
            Par(QStringLiteral("Columna1"), Texto(Trim(quortex2::FieldText(*rs, "IdArticulo"))));
            // The code as stored, for selections that pick rows by article.
            Par(QStringLiteral("IDARTICULO"), Texto(quortex2::FieldText(*rs, "IdArticulo")));
            Par(QStringLiteral("Columna2"), Texto(descripcion));
            Par(QStringLiteral("Columna3"), Texto(quortex2::FieldText(*rs, "IdUnidad")));
            Par(QStringLiteral("Columna4"), Texto(quortex2::FieldText(*rs, "Cantidad")));
            // VAT on proforma lines stored without it.
            const QVariant importe = rs->Fields(QStringLiteral("Importe")).Value();
            const QVariant sinIva = rs->Fields(QStringLiteral("Importe_S_IVA")).Value();
            const double alic = rs->Fields(QStringLiteral("AlicIVA")).Value().toDouble();
            // All the conditions must hold. Equal amounts with and without VAT mark a line whose
            // price does not include it yet; without that test VAT would be added twice. A null
            // rate reads as 0 and fails the last one.
            const bool conIva = SwitchActivo(Cfg(QStringLiteral("RobaIvaProforma"))) &&
                                EsTipo(quortex2::FieldText(*rs, "TC"), {"FP", "NCFP"}) &&
                                Trim(quortex2::FieldText(cpte, "CondicionIva")) == QLatin1String("1") &&
                                importe.toDouble() == sinIva.toDouble() && alic > 0;
            // With Importe and Importe_S_IVA both 100 and AlicIVA 21, Columna5 gets 100 + 100 * 21
            // / 100 = 121 and a Total of 200 becomes 242 in Columna6; Columna7 bypasses this
            // lambda and stays at 100.
            const auto monto = [&](const char* campo) {
                if (!conIva) return Texto(FmtMoneda(quortex2::FieldText(*rs, campo), -1, false));
                const double x = rs->Fields(QString::fromLatin1(campo)).Value().toDouble();
                const double conAlic = runtime::Currency::FromDouble(x + x * alic / 100).toDouble();
                return Texto(FmtMoneda(quortex2::NullToText(conAlic), -1, false));
            };
            Par(QStringLiteral("Columna5"), monto("Importe"));
            Par(QStringLiteral("Columna6"), monto("Total"));
            Par(QStringLiteral("Columna7"), Texto(FmtMoneda(quortex2::FieldText(*rs, "Importe_S_IVA"), -1, false)));
            LoteFila(*rs, llave);
            Par(QStringLiteral("Columna10"), Texto(quortex2::FieldText(*rs, "PorcDto")));
            Par(QStringLiteral("Columna11"), Texto(quortex2::FieldText(*rs, "Impuestos")));
            Par(QStringLiteral("Columna12"),
                Texto(quortex2::NullToText(quortex2::TextToCurrency(quortex2::FieldText(*rs, "ControladoPor")).toDouble())));
            Par(QStringLiteral("Columna13"), Texto(quortex2::FieldText(*rs, "CantidadUd")));
            Par(QStringLiteral("Columna14"), Texto(quortex2::FieldText(*rs, "IdUnidadBase")));
            Par(QStringLiteral("Columna15"), Texto(quortex2::FieldText(*rs, "Equiv_UDBase")));
            Par(QStringLiteral("CANTIDAD_ORIGEN"), literal(quortex2::FieldText(*rs, "CANTIDAD_ORIGEN"), "@"));
            // The two modes give Columna16 and Columna17 different contents: unit fields here, the
            // shortened description and the VAT rate otherwise. A reader of these columns has to
            // know the mode.
            if (Configuracion.MADERERA) {
                Par(QStringLiteral("COLUMNA16"), literal(quortex2::FieldText(*rs, "Ud_Pr"), "'"));
                Par(QStringLiteral("COLUMNA17"), literal(quortex2::FieldText(*rs, "Importe_Ud"), "@"));
            } else {
                Par(QStringLiteral("COLUMNA17"), literal(quortex2::FieldText(*rs, "AlicIVA"), "@"));
                Par(QStringLiteral("Columna16"), Texto(quortex2::FixedWidth(descripcion, 50)));
                // On article rows this column carries the supplier's article code, at the price of
                // one lookup per line; PieDePagina() puts the footer text in the same column of
                // its own row.
                Par(QStringLiteral("PiedePagina"),
                    Texto(Trim(DatosTabla(db_, QStringLiteral("V_MA_ARTICULOS"), quortex2::FieldText(*rs, "IdArticulo"),
                                          QStringLiteral("CodigoArtProveedor"), QStringLiteral("idarticulo"), 8,
                                          QString(), true, false)
                                   .toString())));
            }
            // Built before the try, so the message box can only come from a refusal of the
            // statement itself.
            const QString sql = InsertPares();
            try {
                Ejecuta(sql);
            } catch (const runtime::Error& e) {
                // A refused article row is shown to the operator.
                if (args_.avisaFilaRechazada) runtime::MsgBox(e.Description, runtime::vbOKOnly);
                // Passed on so that the step still sees the failure; swallowing it here would
                // leave it uncounted.
                throw;
            }
        });
        pasos_([&] { OrigenDespacho(llave); });
        rs->MoveNext();
    }
    db_.CierraRecordset(rs);
    // LoteFila adds a blank even for a line without a lot, so only the trimmed text tells whether
    // there were any. Lines with A1, nothing and B2 give " A1  B2", stored as "A1  B2"; three
    // lines without lots give blanks only and no row.
    lotesUnidos_ = Trim(lotesUnidos_);
    if (!lotesUnidos_.isEmpty()) {
        pasos_([&] {
            ParesIdentidad(QStringLiteral("ZZ"));
            Par(QStringLiteral("SECCION"), Texto(lotesUnidos_));
            Ejecuta(InsertPares());
        });
    }
}

void Generador::LoteFila(ado::Recordset& rs, QString& llave) {
    const QString loteCampo = quortex2::FieldText(rs, "Nro_Lote");
    const QString serie = quortex2::FieldText(rs, "Nro_Serie");
    QString lotes = loteCampo;
    QString loteFila = Cuenta_Series_Lotes(lotes, serie);
    // Two texts part ways here: llave goes on to Columna8 and the dispatch lookups, loteFila only
    // to the joined lot row.
    llave = loteFila;
    // Credit notes list the stored lots instead of the counted text: A1 and B2 separated by
    // character 0xFF read "A1|B2". llave is already taken and keeps the counted form.
    if (EsTipo(tc_, {"NC"})) loteFila = quortex2::Replace(loteCampo, QString(QChar(0xFF)), QStringLiteral("|"));
    if (Trim(loteFila).size() > 50) loteFila = quortex2::FixedWidth(Trim(loteFila), 50);
    // With no counted text the stored field serves as the key and the dispatch description is not
    // looked up.
    if (Trim(llave).isEmpty())
        llave = loteCampo;
    else
        DescripcionDespacho(llave);
    // Only the column is held to 50 characters; llave itself goes back to the caller whole.
    Par(QStringLiteral("Columna8"), Texto(quortex2::FixedWidth(Trim(llave), 50)));
    lotesUnidos_ += QLatin1Char(' ') + Trim(loteFila);
    Par(QStringLiteral("Columna9"), Texto(quortex2::CleanUp(quortex2::Replace(serie, QStringLiteral("|")))));
}

// Extends llave in place from the first dispatch found and leaves it untouched when there is none.
// Lot L7 with ControladoPor AB and Descripcion CD becomes "L7 /AB/Orig.CD". It has no step of its
// own, so a failed query abandons the whole article row before its insert.
void Generador::DescripcionDespacho(QString& llave) {
    auto rs = Abre(QStringLiteral("SELECT * FROM stk_despachos WHERE NroLote = ") + Texto(Trim(llave)));
    if (!rs->Eof()) {
        llave = Trim(llave);
        const QString controlado = Trim(quortex2::FieldText(*rs, "ControladoPor"));
        const QString origen = Trim(quortex2::FieldText(*rs, "Descripcion"));
        if (!controlado.isEmpty()) llave = Trim(llave) + QStringLiteral(" /") + controlado;
        if (!origen.isEmpty())
            llave = Trim(llave) + QStringLiteral("/Orig.") +
                    Trim(quortex2::NullToText(rs->Fields(QStringLiteral("Descripcion")).Value()));
        llave = quortex2::CleanUp(llave);
    }
    db_.CierraRecordset(rs);
}

// Takes the key by value, so clearing it does not reach the caller. A lone separator counts as no
// lot.
void Generador::OrigenDespacho(QString llave) {
    if (Trim(llave) == QLatin1String("|")) llave.clear();
    if (Trim(llave).isEmpty()) return;
    auto rs = Abre(QStringLiteral("SELECT * FROM stk_despachos WHERE NroLote = ") + Texto(Trim(llave)));
    if (!rs->Eof()) {
        const QString seccion = quortex2::CleanUp(
            llave + QStringLiteral(" - ") +
            Trim(quortex2::NullToText(rs->Fields(QStringLiteral("ControladoPor")).Value())) +
            QStringLiteral(" Orig.") + Trim(quortex2::FieldText(*rs, "Descripcion")));
        db_.CierraRecordset(rs);
        // Read once because Usuario() fetches it anew at each call; the inserted row and the NOT
        // EXISTS test must use the same user.
        const QString usuario = Texto(Usuario());
        // A lot repeated on several lines gives the same SECCION text, and the NOT EXISTS test
        // keeps it to one row per user and voucher.
        Ejecuta(QStringLiteral("INSERT INTO Aux_MV_Cpte (Usuario,TC,IdComprobante,IdComplemento,Tipo,SECCION) SELECT ") +
                usuario + QLatin1Char(',') + Texto(tc_) + QLatin1Char(',') + Texto(idComprobante_) +
                QLatin1Char(',') + Numero(idComplemento_) + QStringLiteral(",'XX',") + Texto(seccion) +
                QStringLiteral(" WHERE NOT EXISTS (SELECT 1 FROM Aux_MV_Cpte WHERE Usuario = ") + usuario +
                QStringLiteral(" AND TC = ") + Texto(tc_) + QStringLiteral(" AND IdComprobante = ") +
                Texto(idComprobante_) + QStringLiteral(" AND IdComplemento = ") + Numero(idComplemento_) +
                QStringLiteral(" AND Tipo = 'XX' AND SECCION = ") + Texto(seccion) + QLatin1Char(')'));
        return;
    }
    db_.CierraRecordset(rs);
}

}  // namespace voucher_print_table::detail
