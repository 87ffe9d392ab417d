// Task rows ('TA') and the section-title block every section starts with.
#include "generador.h"

#include "data_access/business.h"
#include "data_access/file_helpers.h"
#include "platform/quortex2/quortex2.h"
#include "platform/runtime/vb.h"

namespace voucher_print_table::detail {

namespace {

// Writes the task rows of a voucher and supplies the title block that the other sections call too.
// Tareas picks the source, the voucher's tasks or, for one requested task not found there, its
// work diary, and passes that choice to FilaTarea as diario. FilaTarea then reads the field names
// of that source but fills the same columns for both.
QString Monto(ado::Recordset& rs, const char* nombre) {
    return FmtMoneda(quortex2::FieldText(rs, nombre), -1, false);
}

}  // namespace

// The title sits on the middle row: a height of 3 gives types 3, M, 3 and a height of 4 gives 3,
// 3, M, 3. The loop tests at the end, so a height of 0 still writes one row, the title itself.
void Generador::BloqueTitulo(const QString& titulo) {
    const int medio = args_.altoTitulo / 2;
    int i = 0;
    do {
        pasos_([&] {
            ParesIdentidad(i == medio ? QStringLiteral("M") : QStringLiteral("3"));
            if (i == medio) Par(QStringLiteral("Seccion"), Texto(titulo));
            Ejecuta(InsertPares());
        });
        ++i;
    } while (i < args_.altoTitulo);
}

void Generador::Tareas() {
    const QString titulo = EsTipo(tc_, {"PR", "OT"}) ? QStringLiteral("Detalles de Tareas a Realizar")
                                                     : QStringLiteral("Detalles de Tareas Realizadas");
    const QString filtro = args_.idTarea.isEmpty()
                               ? QString()
                               : QStringLiteral(" AND IDTAREA = ") + Texto(args_.idTarea);
    std::shared_ptr<ado::Recordset> rs;
    bool hay = false;
    pasos_([&] {
        rs = Abre(QStringLiteral("SELECT * FROM V_MV_CPTETAREAS ") + whereCpte_ + filtro +
                  QStringLiteral(" ORDER BY ID"));
        hay = !rs->Eof();
    });
    if (!rs) return;
    bool diario = false;
    if (!hay) {
        db_.CierraRecordset(rs);
        // Emptied so that the null test after the second query tells a failed open; otherwise the
        // closed recordset would pass for a good one.
        rs.reset();
        // Without a requested task, a voucher with no tasks gets neither title nor rows.
        if (args_.idTarea.isEmpty()) return;
        // One task asked for and none on the voucher: its work diary.
        diario = true;
        pasos_([&] {
            rs = Abre(QStringLiteral("SELECT * FROM V_MV_DIARIOS ") + whereCpte_ + filtro +
                      QStringLiteral(" ORDER BY ID"));
        });
        if (!rs) return;
    }
    BloqueTitulo(titulo);
    while (!rs->Eof()) {
        FilaTarea(*rs, diario);
        rs->MoveNext();
    }
    db_.CierraRecordset(rs);
}

void Generador::FilaTarea(ado::Recordset& rs, bool diario) {
    pasos_([&] {
        ParesIdentidad(QStringLiteral("TA"));
        Par(QStringLiteral("Columna1"), Texto(runtime::Trim(quortex2::FieldText(rs, "IDTAREA"))));
        const QString descripcion = runtime::Trim(quortex2::FieldText(rs, "Descripcion"));
        const QString adicional = quortex2::FieldText(rs, diario ? "Observaciones" : "descripcionadicional");
        // CleanUp only decides whether the extra text counts as blank; what is stored is the text
        // as read. With extra text the column turns from plain text to RTF, so a reader must
        // handle both.
        Par(QStringLiteral("Columna2"),
            Texto(quortex2::CleanUp(runtime::Trim(adicional)).isEmpty()
                      ? descripcion
                      : QStringLiteral("{\\rtf1\\ansi\\deff0 ") + descripcion + QStringLiteral("\r\n ") +
                            adicional));
        Par(QStringLiteral("Columna3"), Texto(QStringLiteral(" ")));
        long h = 0, m = 0;
        // The flag blanks only this column, and only on type OT; the amounts in Columna5 to
        // Columna7 are written regardless. Both sources pass through MinutosAHoras, the diary with
        // Minutos and the tasks with Horas.
        Par(QStringLiteral("Columna4"),
            Texto(EsTipo(tc_, {"OT"}) && noMostrarImportesOT_
                      ? QStringLiteral("      ")
                      : MinutosAHoras(quortex2::FieldText(rs, diario ? "Minutos" : "Horas"), h, m, false)));
        // Diary rows carry no prices, so the three amount columns are filled with "0" rather than
        // left out of the insert.
        if (diario) {
            for (const char* c : {"Columna5", "Columna6", "Columna7"})
                Par(QString::fromLatin1(c), Texto(QStringLiteral("0")));
        } else {
            Par(QStringLiteral("Columna5"), Texto(Monto(rs, "ValorHora")));
            Par(QStringLiteral("Columna6"), Texto(Monto(rs, "Total")));
            Par(QStringLiteral("Columna7"), Texto(Monto(rs, "valorHora_S_Iva")));
        }
        Ejecuta(InsertPares());
    });
}

}  // namespace voucher_print_table::detail
