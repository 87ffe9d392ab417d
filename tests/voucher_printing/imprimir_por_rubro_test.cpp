// An order printed by category: after each copy of an NP voucher, one more
// print per category printer, restricted to the articles of its categories
// and business units, with the copy's label; the kitchen route's type and
// flags.
#include "fixture.h"
#include "voucher_printing/imprimir_comprobante.h"

#include "data_access/settings_record.h"
#include "platform/report/formula.h"
#include "support/recording_report_engine.h"
#include "support/scripted_operator.h"

#include <QFileInfo>

namespace voucher_printing_test {
namespace {

// The closing X also appears as the LETRA of the row that Impresora() inserts and in the file name
// NP-X.rpt, so change the three together.
const QString kId = QStringLiteral("000100000012X");

// SetUp stores one order and its articles, a test adds printer and category rows, Imprime() runs
// the real entry point, and the assertions read what the recording engine logged.
class ImprimirPorRubroTest : public VoucherPrintingTest {
protected:
    void SetUp() override {
        VoucherPrintingTest::SetUp();
        ClavePuesto = QStringLiteral("PC1|JUAN");
        // The text comes back in the first test, which expects the category print to carry this
        // same connection string.
        CadenaODBC = QStringLiteral("DSN=base");
        folder.write(QStringLiteral("NP-X.rpt"), "{}");
        // The order: unit 0001; a breaded cutlet (category 0001, its code
        // stored with trailing blanks) twice, a beer (0002), a dessert (0003)
        // and a line without an article.
        Fila(QStringLiteral("V_MV_CPTE"),
             {QStringLiteral("TC"), QStringLiteral("IDCOMPROBANTE"), QStringLiteral("IDCOMPLEMENTO"),
              QStringLiteral("UNEGOCIO")},
             {QStringLiteral("  NP"), kId, 0, QStringLiteral("0001")});
        Articulo(QStringLiteral("MILA"), QStringLiteral("0001"));
        Articulo(QStringLiteral("CERV"), QStringLiteral("0002"));
        Articulo(QStringLiteral("FLAN"), QStringLiteral("0003"));
        // Five lines yield three distinct articles: MILA comes twice and the last line has a null
        // article. The expected filters name MILA once and have no term for the null. The blanks
        // in "MILA   " stay in the filter, although the article table holds "MILA" without them.
        for (const QVariant& a : {QVariant(QStringLiteral("MILA   ")), QVariant(QStringLiteral("CERV")),
                                  QVariant(QStringLiteral("MILA   ")), QVariant(QStringLiteral("FLAN")), QVariant()})
            Fila(QStringLiteral("V_MV_CPTEINSUMOS"),
                 {QStringLiteral("TC"), QStringLiteral("IDCOMPROBANTE"), QStringLiteral("IDCOMPLEMENTO"),
                  QStringLiteral("IdArticulo"), QStringLiteral("Descripcion")},
                 {QStringLiteral("  NP"), kId, 0, a, QStringLiteral("item")});
    }
    // Undoes the two assignments of SetUp before the base fixture is torn down, so the station key
    // and connection string do not reach a later test.
    void TearDown() override {
        ClavePuesto.clear();
        CadenaODBC.clear();
        VoucherPrintingTest::TearDown();
    }

    void Articulo(const QString& id, const QString& rubro) {
        Fila(QStringLiteral("V_MA_ARTICULOS"), {QStringLiteral("IdArticulo"), QStringLiteral("IdRubro")}, {id, rubro});
    }
    // One category printer. valor is "printer|second value" and may be null; valorAux is
    // "categories|business units", with commas between categories. "0002|0001" means category
    // 0002, but only for orders of unit 0001.
    void Rubros(const QString& clave, const QVariant& valor, const QVariant& valorAux) {
        Fila(QStringLiteral("TA_CONFIGURACION"), {QStringLiteral("CLAVE"), QStringLiteral("VALOR"), QStringLiteral("ValorAux")},
             {clave, valor, valorAux});
    }
    // The voucher's own printer is fixed at "Caja|LPT1", distinct from every category printer in
    // these tests, so the log shows which row a print came from.
    void Impresora(int copias, const QString& destino) {
        Fila(QStringLiteral("TA_CONFIG_IMP_CPTE"),
             {QStringLiteral("TC"), QStringLiteral("LETRA"), QStringLiteral("impresora"), QStringLiteral("CantCopias"),
              QStringLiteral("DestinoDefault")},
             {QStringLiteral("  NP"), QStringLiteral("X"), QStringLiteral("Caja|LPT1"), copias, destino});
    }
    // Prints the order to `destino` (-1: the type's own destination).
    void Imprime(int destino = -1) {
        // The arguments are fresh locals on each call, so nothing written to them in one run can
        // affect the next.
        int d = destino;
        QStringList orden{QStringLiteral("+{X.Y}")}, extras{QString()};
        QString seleccion, fecha, formulario;
        bool contable = false;
        ImprimirComprobante(QStringLiteral("NP"), kId, QStringLiteral("0"), QStringLiteral("NP"), orden, seleccion,
                            extras, d, false, fecha, formulario, contable, false);
    }
    // The selection of a copy restricted to these articles.
    static QString Restringida(const QString& seleccion, const QStringList& articulos) {
        QStringList c;
        for (const QString& a : articulos) c << QStringLiteral("{AUX_MV_CPTE.IDARTICULO}='%1'").arg(a);
        // For a selection S and the articles MILA and CERV this gives (S) AND (a OR b). Without
        // the second pair of parentheses, AND would bind tighter and b would match outside S. The
        // list must not be empty, or the result would end in "AND ()".
        return QStringLiteral("(") + seleccion + QStringLiteral(") AND (") + c.join(QStringLiteral(" OR ")) +
               QStringLiteral(")");
    }
    // The printer set on the engine right before each print.
    QStringList ImpresoraDeCadaImpresion() const {
        QStringList r;
        QString nombre, extra;
        // Replays the call log, keeping the last name and second value seen. A print that sets no
        // printer therefore reports the one left by the print before it.
        for (const QString& l : reportes.llamadas) {
            // 19 is the length of "SetImpresoraNombre(" and 18 that of "SetImpresoraExtra(";
            // chopped(1) drops the closing parenthesis.
            if (l.startsWith(QStringLiteral("SetImpresoraNombre("))) nombre = l.mid(19).chopped(1);
            if (l.startsWith(QStringLiteral("SetImpresoraExtra("))) extra = l.mid(18).chopped(1);
            if (l.startsWith(QStringLiteral("Imprimir("))) r << nombre + u'|' + extra;
        }
        return r;
    }

    // impresiones has one entry per print and llamadas the engine calls in order, as text. Both
    // accumulate, so tests clear them before a run whose counts or positions they check.
    MotorConArchivo reportes{folder.file(QStringLiteral("salida.pdf"))};
    testing_support::ScriptedOperator operador;
};

TEST_F(ImprimirPorRubroTest, CadaFilaImprimeSusArticulosEnSuImpresora) {
    struct Caso {
        const char* nombre;
        QVariant valor;
        const char* valorAux;
        QStringList articulos;  // none: only the copy prints
        // Only the last two cases override this: " Barra " is trimmed and gives "Barra|", and a
        // null value gives just "|", yet the print still takes place.
        const char* impresora = "Cocina|COM1";
    } const casos[] = {
        {"dos rubros", QStringLiteral(" Cocina | COM1 "), "0001,0002|", {"MILA   ", "CERV"}},
        {"un rubro con blancos", QStringLiteral("Cocina|COM1"), " 0003 , |", {"FLAN"}},
        {"solo la unidad de negocio", QStringLiteral("Cocina|COM1"), "|0001", {"MILA   ", "CERV", "FLAN"}},
        {"rubro y unidad", QStringLiteral("Cocina|COM1"), "0002|0001", {"CERV"}},
        {"otra unidad", QStringLiteral("Cocina|COM1"), "0001|0009", {}},
        {"rubro sin articulos", QStringLiteral("Cocina|COM1"), "0009|", {}},
        {"solo blancos y comas", QStringLiteral("Cocina|COM1"), " , | , ", {}},
        {"sin barra", QStringLiteral("Cocina|COM1"), "0001,0002", {}},
        {"vacio", QStringLiteral("Cocina|COM1"), "", {}},
        {"impresora sin segundo valor", QStringLiteral(" Barra "), "0002|", {"CERV"}, "Barra|"},
        {"sin impresora", QVariant(), "0002|", {"CERV"}, "|"},
    };
    // With a single copy, print 0 is the voucher and print 1 the category print.
    Impresora(1, QStringLiteral("Impresora"));
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // Removes the row of the previous case; otherwise its category print would be added to
        // this one and the count would exceed 2.
        base.exec(QStringLiteral("DELETE FROM TA_CONFIGURACION WHERE CLAVE LIKE 'NPS%'"));
        Rubros(QStringLiteral("NPS_IMPRESION_COCINA"), c.valor, QString::fromLatin1(c.valorAux));
        reportes.impresiones.clear();
        reportes.llamadas.clear();
        Imprime();
        // Must be an ASSERT, because the code below indexes prints 0 and 1.
        ASSERT_EQ(reportes.impresiones.size(), c.articulos.isEmpty() ? 1 : 2);
        if (c.articulos.isEmpty()) continue;
        const auto& copia = reportes.impresiones[0];
        const auto& rubro = reportes.impresiones[1];
        // The filter wraps the selection the copy really used, and its articles follow the order's
        // lines: "0001,0002|" gives MILA and then CERV.
        EXPECT_EQ(rubro.seleccion, Restringida(copia.seleccion, c.articulos));
        EXPECT_NO_THROW(report::SelectionFormula::Parse(rubro.seleccion));
        EXPECT_EQ(rubro.archivo, copia.archivo);
        EXPECT_EQ(rubro.orden, copia.orden);
        EXPECT_EQ(rubro.odbc, QStringLiteral("DSN=base"));
        // Index 3 holds the label; the other four formulas must be unset, not merely empty.
        for (int k : {0, 1, 2, 4}) EXPECT_FALSE(rubro.formulas[k].has_value()) << k;
        EXPECT_EQ(rubro.formulas[3], QStringLiteral("Encabezado = 'ORIGINAL'"));
        for (const QString& s : rubro.subreportes) EXPECT_TRUE(s.isEmpty());
        EXPECT_EQ(ImpresoraDeCadaImpresion(),
                  (QStringList{QStringLiteral("Caja|LPT1"), QString::fromLatin1(c.impresora)}));
        // The engine is finished once the category print is done, not between it and the copy.
        EXPECT_EQ(reportes.llamadas.last(), QStringLiteral("Finalizar(30)"));
    }
}

TEST_F(ImprimirPorRubroTest, DosCopiasDosFilasYSinFilas) {
    Impresora(2, QStringLiteral("Impresora"));
    // Without category rows only the copies print.
    Imprime();
    ASSERT_EQ(reportes.impresiones.size(), 2);

    // Two rows: after each copy, each row in turn with that copy's label.
    Rubros(QStringLiteral("NPS_IMPRESION_COCINA"), QStringLiteral("Cocina|COM1"), QStringLiteral("0001|"));
    Rubros(QStringLiteral("NPS_IMPRESION_BARRA"), QStringLiteral("Barra|COM2"), QStringLiteral("0002|"));
    // Category 0003 does match an article of the order, so this row would print if its key were
    // accepted.
    Rubros(QStringLiteral("NPS_COCINA"), QStringLiteral("Otra|COM9"), QStringLiteral("0003|"));  // another key
    reportes.impresiones.clear();
    reportes.llamadas.clear();
    Imprime();
    // Two copies, each followed by two category prints: 2 x (1 + 2) = 6. Accepting the third row
    // would make it 8.
    ASSERT_EQ(reportes.impresiones.size(), 6);
    const QStringList leyendas{"ORIGINAL", "ORIGINAL", "ORIGINAL", "DUPLICADO", "DUPLICADO", "DUPLICADO"};
    for (int k = 0; k < 6; ++k)
        EXPECT_EQ(reportes.impresiones[k].formulas[3], QStringLiteral("Encabezado = '%1'").arg(leyendas[k])) << k;
    const QString seleccion = reportes.impresiones[0].seleccion;
    const QStringList impresoras = ImpresoraDeCadaImpresion();
    // Prints 0 and 3 are the copies; the two after each are its category prints.
    for (int copia : {0, 3}) {
        // The second copy must have the full selection again, showing that the category filters do
        // not carry over.
        EXPECT_EQ(reportes.impresiones[copia].seleccion, seleccion);
        EXPECT_EQ(impresoras[copia], QStringLiteral("Caja|LPT1"));  // each copy sets the voucher's printer again
        const QStringList filas{reportes.impresiones[copia + 1].seleccion, reportes.impresiones[copia + 2].seleccion};
        const QStringList en{impresoras[copia + 1], impresoras[copia + 2]};
        // The rows come in the order the table returns them.
        EXPECT_TRUE(filas.contains(Restringida(seleccion, {QStringLiteral("MILA   ")})));
        EXPECT_TRUE(filas.contains(Restringida(seleccion, {QStringLiteral("CERV")})));
        // Finds the print by its filter and checks the printer at the same position, so the test
        // holds for either row order.
        EXPECT_EQ(en[filas.indexOf(Restringida(seleccion, {QStringLiteral("CERV")}))], QStringLiteral("Barra|COM2"));
        EXPECT_EQ(en[filas.indexOf(Restringida(seleccion, {QStringLiteral("MILA   ")}))], QStringLiteral("Cocina|COM1"));
    }
}

// The category row matches two articles of the order, so the destination alone decides whether a
// second print appears: screen and printer give 2, file gives 1.
TEST_F(ImprimirPorRubroTest, SoloEnPantallaEImpresora) {
    Impresora(1, QStringLiteral("Impresora"));
    Rubros(QStringLiteral("NPS_IMPRESION_COCINA"), QStringLiteral("Cocina|COM1"), QStringLiteral("0001,0002|"));
    struct Caso {
        const char* nombre;
        int destino;
        int impresiones;
    } const casos[] = {
        {"pantalla", reportes.ConstantePantalla(), 2},
        {"impresora", reportes.ConstanteImpresora(), 2},
        {"archivo", reportes.ConstanteArchivo(), 1},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        reportes.impresiones.clear();
        reportes.llamadas.clear();
        // The explicit destination takes the place of the "Impresora" default stored for the
        // voucher type.
        Imprime(c.destino);
        EXPECT_EQ(reportes.impresiones.size(), c.impresiones);
        // The category print keeps the destination.
        for (const QString& l : reportes.llamadas) {
            if (l.startsWith(QStringLiteral("SetDestinoReporte("))) {
                EXPECT_EQ(l, QStringLiteral("SetDestinoReporte(%1)").arg(c.destino));
            }
        }
    }
}

}  // namespace
}  // namespace voucher_printing_test
