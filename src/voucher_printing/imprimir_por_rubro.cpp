// The two routes that send parts of an order to where it is prepared: the
// category printers of an NP copy, and the serial kitchen or bar printer.
#include "comprobante_trabajo.h"
#include "imprime_en_comandera.h"

#include "data_access/db_dll.h"
#include "data_access/settings_record.h"
#include "data_access/sql_literals.h"
#include "platform/quortex2/quortex2.h"
#include "platform/report/report_engine.h"
#include "platform/runtime/vb.h"

#include <QSet>

using data_access::LiteralTexto;
using runtime::Trim;

namespace {

// " (col='a' or col='b') " over the padded codes of a comma-separated list;
// "" when the list holds no code.
QString CondicionDeCodigos(const QString& lista, const QString& columna) {
    // Empty entries are skipped, so "A,,B" gives two conditions joined by one "or". The outer
    // parentheses keep that "or" together when CondicionRubros adds an "and" beside it.
    QString condicion;
    for (const QString& codigo : lista.split(u',')) {
        if (Trim(codigo).isEmpty()) continue;
        if (!condicion.isEmpty()) condicion += QStringLiteral(" or ");
        condicion += u' ' + columna + u'=' + LiteralTexto(quortex2::PadCode(Trim(codigo), 4));
    }
    return Trim(condicion).isEmpty() ? QString() : QStringLiteral(" (") + condicion + QStringLiteral(") ");
}

// Category and business-unit condition of a "categories|units" value.
QString CondicionRubros(const QString& valorAux) {
    // "12,15|3" becomes (category 12 or 15) and (unit 3), while "12|" or "|3" leaves just the side
    // that has codes. The value must hold a bar: without one, left and mid would both return the
    // whole text and the same codes would serve as categories and units. ImprimirPorRubro skips
    // such values before calling.
    const qsizetype barra = valorAux.indexOf(u'|');
    QString condicion = CondicionDeCodigos(valorAux.left(barra), QStringLiteral("idrubro"));
    const QString unidades = CondicionDeCodigos(valorAux.mid(barra + 1), QStringLiteral("unegocio"));
    if (!Trim(unidades).isEmpty())
        condicion = condicion.isEmpty() ? unidades : condicion + QStringLiteral(" and ") + unidades;
    return condicion;
}

}  // namespace

// Each NPS_IMPRESION_ row pairs a printer (VALOR) with categories and units (ValorAux). For each
// usable row the voucher's articles that match are looked up, and the current copy's form is
// printed again on that printer with the selection narrowed to those articles.
void ImprimirPorRubro(TrabajoComprobante& t) {
    report::ReportEngine& motor = t.motor;
    // Only what is seen or printed: under a file or a mail destination the
    // category prints would overwrite the copy's file.
    if (motor.DestinoReporte() != motor.ConstantePantalla() && motor.DestinoReporte() != motor.ConstanteImpresora())
        return;
    DB_Dll& db = DBPrincipal();
    runtime::Steps& pasos = t.pasos;
    std::shared_ptr<ado::Recordset> filas;
    pasos([&] {
        filas = db.AbrirRecordset(
            QStringLiteral("SELECT * FROM TA_CONFIGURACION WHERE CLAVE LIKE 'NPS_IMPRESION_%'"));
    });
    // If the operator ignored a failed query there is no recordset to walk, so the null test must
    // come before State.
    if (!filas || filas->State() == 0) return;
    // IndiceReporte counts from 1 and the list from 0. An index outside the list gives an empty
    // path, not a crash.
    const QString archivo = t.RutasReporte.value(t.IndiceReporte - 1);
    // MoveNext sits in the loop header so that each continue below still advances to the next
    // printer row. Leaving at a failed step ends the loop at its next test.
    for (; !pasos.left() && !filas->Eof(); filas->MoveNext()) {
        const QString valorAux = Trim(quortex2::NullToText(filas->Fields(QStringLiteral("ValorAux")).Value()));
        if (valorAux.isEmpty() || !valorAux.contains(u'|')) continue;
        const QString condicion = CondicionRubros(valorAux);
        if (Trim(condicion).isEmpty()) continue;

        QStringList articulos;
        pasos([&] {
            // Retry runs this whole step again, so the list is emptied first; otherwise the
            // articles gathered before the failure would be added twice. The set of codes already
            // seen is local to the step and starts empty for the same reason.
            articulos.clear();
            auto rs = db.AbrirRecordset(
                QStringLiteral("SELECT a.TC,a.IDCOMPROBANTE,a.unegocio,b.IDARTICULO,b.descripcion, c.idrubro "
                               " from V_MV_Cpte a LEFT JOIN V_MV_CpteInsumos b on a.TC=b.TC and a.IDCOMPROBANTE = "
                               "b.IDCOMPROBANTE and a.IDCOMPLEMENTO = b.IDCOMPLEMENTO  LEFT JOIN V_MA_ARTICULOS c "
                               "ON b.IDARTICULO=c.IDARTICULO WHERE a.TC=") +
                LiteralTexto(t.TC4()) + QStringLiteral(" and a.IDCOMPROBANTE=") + LiteralTexto(t.IdComprobante) +
                QStringLiteral("  and ") + condicion);
            QSet<QString> vistos;
            for (; rs->State() != 0 && !rs->Eof(); rs->MoveNext()) {
                const QVariant id = rs->Fields(QStringLiteral("IDARTICULO")).Value();
                // The left join yields a row with a null article when the voucher has no item
                // lines, and such a row has nothing to select.
                if (runtime::IsNull(id)) continue;
                const QString texto = quortex2::NullToText(id);
                // One condition per article is enough, since it selects every print row with that
                // code. An article ordered on three lines adds one condition, not three.
                if (vistos.contains(texto)) continue;
                vistos.insert(texto);
                // The code as stored: the print rows carry it untrimmed.
                articulos << QStringLiteral("{AUX_MV_CPTE.IDARTICULO}=") + LiteralTexto(texto);
            }
            db.CierraRecordset(rs);
        });
        // With no matching article this printer gets nothing and is not even selected. An empty
        // list would also make the selection below end in "()".
        if (articulos.isEmpty()) continue;

        // Both parts are wrapped because each may hold its own OR. A caller's condition S with
        // articles x and y gives (S) AND (x OR y); with S blank it is just (x OR y).
        const QString seleccion = (Trim(t.Seleccion).isEmpty() ? QString()
                                                                : QStringLiteral("(") + t.Seleccion +
                                                                      QStringLiteral(") AND ")) +
                                  QStringLiteral("(") + articulos.join(QStringLiteral(" OR ")) + QStringLiteral(")");
        const QString impresora = quortex2::NullToText(filas->Fields(QStringLiteral("VALOR")).Value());
        // The printer is set before the form runs, in a step of its own, so that Retry on a failed
        // print does not set it again.
        pasos([&] { FijaImpresora(motor, impresora); });
        pasos([&] {
            motor.Imprimir(archivo, t.CamposOrden, seleccion, CadenaODBC, std::nullopt, std::nullopt, std::nullopt,
                           QStringLiteral("Encabezado = ") + LiteralTexto(t.LeyendaCopia), std::nullopt, QString(),
                           QString(), QString());
        });
    }
    db.CierraRecordset(filas);
}

// Order types starting with PE are read as plain PE, and the original code only picks the station:
// PECO the kitchen, PEBA or PEBR the bar. Another PE type, or any other voucher, leaves both marks
// false and gets the customer's ticket.
void RutaComandera(TrabajoComprobante& t) {
    QString tipo = t.TC;
    bool cocina = false, barra = false;
    if (t.TC.left(2).compare(QLatin1String("PE"), Qt::CaseInsensitive) == 0) {
        tipo = QStringLiteral("PE");
        cocina = t.TCEs({QStringLiteral("PECO")});
        barra = t.TCEs({QStringLiteral("PEBA"), QStringLiteral("PEBR")});
    }
    QString id = t.IdComprobante;
    QString destino = t.DestinoDefault;
    t.pasos([&] {
        // A false answer may come without an error, for instance when the port does not open, so
        // it is kept in the job for ImprimirComprobante to return false.
        if (!ImprimeEnComandera(tipo, id, destino, cocina, barra)) t.Incompleto = true;
    });
}
