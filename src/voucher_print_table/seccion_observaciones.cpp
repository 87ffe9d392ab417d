// Other-concepts rows ('OC'), the footer row and the finishing of a
// voucher: the amount in words and the header text on all its rows.
#include "generador.h"

#include "data_access/business.h"
#include "data_access/settings_store.h"
#include "data_access/sql_literals.h"
#include "platform/quortex2/quortex2.h"
#include "platform/runtime/vb.h"

namespace voucher_print_table::detail {

namespace {

}  // namespace

// Adds the voucher's observations to the print table and then completes the rows already there.
// OtrosConceptos and PieDePagina insert rows from V_MV_CPTE_Observ, told apart by Tipo_Obs, while
// ImporteEnLetrasFilas and EncabezadoFilas run an UPDATE over the voucher's rows. The updates
// reach only rows that exist at that moment, so they belong after all the inserts. When a single
// task was asked for, only the amount in words is still written.
void Generador::OtrosConceptos() {
    if (!args_.idTarea.isEmpty()) return;
    bool sinCeros = false;
    std::shared_ptr<ado::Recordset> rs;
    // A step apart from the query: if the setting can't be read, sinCeros stays false and the rows
    // are still written, zeros included.
    pasos_([&] { sinCeros = SwitchActivo(Cfg(QStringLiteral("IgnoraImportesCeroEnOC"))); });
    pasos_([&] {
        rs = Abre(QStringLiteral("SELECT * FROM V_MV_CPTE_Observ ") + whereCpte_ +
                  QStringLiteral(" AND Tipo_Obs = 'OC' ORDER BY ID"));
    });
    if (!rs) return;
    if (rs->Eof()) {
        db_.CierraRecordset(rs);
        return;
    }
    // Written only once a row is known to exist, so an empty section leaves no title behind.
    BloqueTitulo(QStringLiteral("Otros Conceptos - Observaciones - Comentarios"));
    const auto monto = [&](const char* campo) {
        const QString t = quortex2::FieldText(*rs, campo);
        // Already a finished SQL literal, so it must not go through Texto, which would quote it
        // again.
        if (sinCeros && quortex2::TextToCurrency(t).raw() == 0) return QStringLiteral("''");
        return Texto(FmtMoneda(t, -1, false));
    };
    const QString cero = Texto(data_access::LiteralSQL(QString(), QStringLiteral("@"), db_.Dialecto()));
    while (!rs->Eof()) {
        pasos_([&] {
            ParesIdentidad(QStringLiteral("OC"));
            Par(QStringLiteral("Columna1"), Texto(QString()));
            Par(QStringLiteral("Columna2"),
                Texto(quortex2::Replace(runtime::Trim(quortex2::FieldText(*rs, "Observacion")), QStringLiteral("'"))));
            Par(QStringLiteral("Columna3"), cero);
            Par(QStringLiteral("Columna4"), cero);
            Par(QStringLiteral("Columna5"), cero);
            // The letter is the last character of the voucher number. For letter A, Columna6 shows
            // the amount without VAT, the same as Columna7; for other letters it shows Importe.
            const bool letraA = runtime::Trim(quortex2::FieldText(*rs, "IdComprobante")).endsWith(QLatin1Char('A'), Qt::CaseInsensitive);
            Par(QStringLiteral("Columna6"), monto(letraA ? "Importe_S_IVA" : "Importe"));
            Par(QStringLiteral("Columna7"), monto("Importe_S_IVA"));
            Par(QStringLiteral("Columna8"), cero);
            // A missing date goes in as the bare word NULL; quoted by Texto it would be stored as
            // text.
            const QVariant vence = rs->Fields(QStringLiteral("fechavj")).Value();
            Par(QStringLiteral("Columna12"),
                vence.isNull() ? QStringLiteral("NULL") : Texto(quortex2::NullToText(vence.toDate())));
            Par(QStringLiteral("Columna13"),
                data_access::LiteralSQL(rs->Fields(QStringLiteral("NroViaje")).Value(), QStringLiteral("'"),
                                        db_.Dialecto()));
            Ejecuta(InsertPares());
        });
        rs->MoveNext();
    }
    db_.CierraRecordset(rs);
}

// Uses only the first 'PP' observation by ID; without one no footer row is added. The return
// inside leaves the step alone.
void Generador::PieDePagina() {
    if (!args_.idTarea.isEmpty()) return;
    pasos_([&] {
        auto rs = Abre(QStringLiteral("SELECT * FROM V_MV_CPTE_Observ ") + whereCpte_ +
                       QStringLiteral(" AND (Tipo_Obs = 'PP') ORDER BY ID"));
        if (rs->Eof()) {
            db_.CierraRecordset(rs);
            return;
        }
        const QString texto = quortex2::FieldText(*rs, "Observacion");
        db_.CierraRecordset(rs);
        ParesIdentidad(QString());
        Par(QStringLiteral("PieDePagina"), Texto(texto));
        Ejecuta(InsertPares());
    });
}

// The leading blank means the column gets a single space when there is no amount in words.
void Generador::ImporteEnLetrasFilas() {
    pasos_([&] {
        Ejecuta(QStringLiteral("UPDATE AUX_MV_CPTE SET IMPORTEENLETRAS = ") +
                Texto(QLatin1Char(' ') + importeEnLetras_) + WhereFilas());
    });
}

void Generador::EncabezadoFilas() {
    if (!args_.idTarea.isEmpty()) return;
    pasos_([&] {
        auto rs = Abre(QStringLiteral("SELECT * FROM V_MV_CPTE_Observ ") + whereCpte_ +
                       QStringLiteral(" AND Tipo_Obs = 'EN' ORDER BY ID"));
        // Without an 'EN' observation the rows get a lone period as header.
        const QString texto = rs->Eof() ? QStringLiteral(".") : quortex2::FieldText(*rs, "Observacion");
        db_.CierraRecordset(rs);
        Ejecuta(QStringLiteral("UPDATE Aux_MV_Cpte SET Encabezado = ") + Texto(texto) + WhereFilas());
    });
}

}  // namespace voucher_print_table::detail
