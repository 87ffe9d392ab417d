// Every shipped form holds the widest values its columns carry: amounts
// from 999.999.999,99 down to -99.999.999,99, 13-character voucher numbers
// and dates, printed whole, at the form's own detail size.
#include "platform/report/page_plan.h"
#include "platform/report/report_engine.h"
#include "platform/report/saved_report.h"
#include "report_fixture.h"

#include <QBuffer>
#include <QFile>
#include <QPdfWriter>

using namespace report_test;

namespace {

// Amounts as the PDF text shows them, dots for thousands and a comma for decimals. Rows that store
// numbers use 999999999.99 and -99999999.99 instead, so the form does the formatting. The negative
// has one digit fewer, the minus sign taking its place, so both are 14 characters long.
const QString kHigh = QStringLiteral("999.999.999,99");
const QString kLow = QStringLiteral("-99.999.999,99");
// 4 + 8 + 1 characters with no separators. Forms may print it in pieces, as in "Nº
// 9999-99999999-M" or "Comp. Nro: 99999999", so a change here must be carried into the expected
// values below.
const char* kId = "999999999999M";  // branch 9999, number 99999999, letter M

// Forms() fills this by position, so the order of the fields matters.
struct Form {
    const char* name;
    QStringList sql;        // the rows the form's query reads
    // Looked for as substrings anywhere in the PDF's text, not tied to a column or a row.
    QStringList values;     // each printed whole
    // At most two are passed on to the engine; a third would be ignored.
    QStringList subreports;
};

// Puts kId at every %1 of a statement: 'NCCP-%1' becomes NCCP-999999999999M. Statements without
// the number stay plain literals, as arg() expects a marker to replace. The text is read as UTF-8
// because some rows hold accented letters.
QString Sql(const char* text) { return QString::fromUtf8(text).arg(QLatin1String(kId)); }

QList<Form> Forms() {
    // Header, printed line and electronic data share TC 'FC' and kId, which ties them together.
    // The line's amounts are stored as text already formatted, so here the form only has to find
    // room for them.
    const QStringList voucher = {
        Sql("INSERT INTO V_MV_CPTE (TC, IDCOMPROBANTE, IDCOMPLEMENTO, Fecha, Importe, CUENTA, CodCpteAfip, "
            "documentonumero, CondicionIva) VALUES ('FC', '%1', 0, '2026-12-31', 999999999.99, 'C001', 1, "
            "'30-71234567-9', '1')"),
        Sql("INSERT INTO Aux_MV_Cpte (TC, USUARIO, Tipo, IDCOMPROBANTE, IDCOMPLEMENTO, COLUMNA1, COLUMNA2, COLUMNA3, "
            "COLUMNA4, COLUMNA5, COLUMNA6, COLUMNA7, COLUMNA8, IMPORTEENLETRAS, IDARTICULO) VALUES ('FC', 'PUESTO', 'IN', "
            "'%1', 0, '7791234567890', 'Yerba mate con palo, paquete de medio kilo', 'UNID', '999.999,99', "
            "'999.999.999,99', '-99.999.999,99', '999.999.999,99', 'L-2026', 'NOVECIENTOS NOVENTA Y NUEVE MILLONES', "
            "'1234567')"),
        Sql("INSERT INTO V_MV_CPTE_ELECTRONICOS (TC, IDCOMPROBANTE, CAE, VencimientoCAE) VALUES ('FC', '%1', "
            "'74123456789012', '2026-12-31')"),
    };
    // A 13-digit article code (EAN-13) at the detail size, the widest code the voucher forms print.
    const QStringList lines = {"7791234567890", "UNID", "999.999,99", kHigh, kLow};
    // Two entries of one voucher, chosen for width and not to balance: one carries the widest
    // positive amount on a 15-digit account, the other the widest negative. The cost centre code
    // is 15 digits as well.
    const QStringList entries = {
        "INSERT INTO MA_CUENTAS (Codigo, Descripcion) VALUES ('123456789012345', 'Deudores por ventas')",
        "INSERT INTO MV_ASIENTOS (TC, SUCURSAL, NUMERO, LETRA, CUENTA, Detalle, IMPORTE, FECHA) VALUES ('FC', '9999', "
        "'99999999', 'M', '123456789012345', 'Venta', 999999999.99, '2026-12-31')",
        "INSERT INTO MV_ASIENTOS (TC, SUCURSAL, NUMERO, LETRA, CUENTA, Detalle, IMPORTE, FECHA) VALUES ('FC', '9999', "
        "'99999999', 'M', '4.1.01', 'Ventas', -99999999.99, '2026-12-31')",
        "INSERT INTO TA_CCOSTO (CODIGO, DESCRIPCION) VALUES ('999999999999999', 'Administración')",
        "INSERT INTO AC_CUENTASDIARIO_CCOSTO (Cuenta, CCosto, Fecha) VALUES ('123456789012345', '999999999999999', "
        "'2026-12-31')",
    };
    // Dates go in as 2026-12-31 and are expected as 31/12/2026; a stored quantity of 999 is
    // expected as 999,00. Entries ending in "$" check the label alone, not the amount after it.
    return {
        {"FC", voucher, lines, {}},
        {"NP", voucher, lines, {}},
        {"eFC-A", voucher,
         lines + QStringList{"Comp. Nro: 99999999", "Fecha de Emisión: 31/12/2026", "Importe Total: $",
                             "Fecha de Vto. de CAE: 31/12/2026"},
         {}},
        {"CB",
         {Sql("INSERT INTO V_MV_CPTE (TC, IDCOMPROBANTE, Fecha, CUENTA) VALUES ('CB', '%1', '2026-12-31', 'C001')"),
          Sql("INSERT INTO Aux_MV_Cpte (TC, USUARIO, Tipo, IDCOMPROBANTE, IDCOMPLEMENTO, COLUMNA1, COLUMNA2, COLUMNA9, "
              "COLUMNA3, COLUMNA11, COLUMNA4, COLUMNA5, COLUMNA6, COLUMNA7, COLUMNA8) VALUES ('CB', 'PUESTO', '1', '%1', "
              "0, '2026-12-31', 'NCCP-%1', '999999999,99', '-99999999,99', '999999999,99', 'Cheque', "
              "'99999999', 'Banco de la Nación', '2026-12-31', '999999999,99')")},
         // The receipt's amounts as its builder writes them: no thousands dots.
         {"NCCP-999999999999M", "31/12/2026", "999999999,99", "-99999999,99", "99999999", "Fecha: 31/12/2026",
          "Total valores: " + kHigh},
         {}},
        {"CpteCompras",
         {Sql("INSERT INTO C_MV_CPTE (TC, IDCOMPROBANTE, CUENTA, FECHA, IMPORTE) VALUES ('FC', '%1', '0001', "
              "'2026-12-31', 999999999.99)"),
          Sql("INSERT INTO C_MV_CPTEINSUMOS (TC, IDCOMPROBANTE, IdArticulo, Descripcion, IdUnidad, Cantidad, Importe, "
              "AlicIVA, Total) VALUES ('FC', '%1', '1234567', 'Harina 000', 'UNID', 999999999.99, -99999999.99, "
              "21, 999999999.99)"),
          Sql("INSERT INTO C_MV_CPTESERIES (TC, IDCOMPROBANTE, IdArticulo, Nro_Serie, Nro_Lote, Vencimiento, Cantidad) "
              "VALUES ('FC', '%1', '1234567', 'S-1', 'L-1', '2026-12-31', -99999999.99)")},
         {"1234567", "UNID", kHigh, kLow, "21,00", "31/12/2026", "Nº 9999-99999999-M", "Fecha: 31/12/2026",
          "Total del comprobante: $", "IVA 21%: $"},
         {"RP_CPTESER", "RP_CpteObs"}},
        {"Asientos", entries, {"31/12/2026", "123456789012345", kHigh, kLow}, {}},
        {"AsientoCCosto", entries, {"31/12/2026", "123456789012345", kHigh, kLow, "999999999999999"}, {"AsientoSueldosCC"}},
        {"Asientos_80mm", entries, {"FC 9999-99999999 M", "Fecha: 31/12/2026", kHigh, kLow}, {}},
        {"COMANDA_COCINA",
         {Sql("INSERT INTO V_MV_CPTE (TC, IDCOMPROBANTE, IDCOMPLEMENTO, Fecha, transporte) VALUES ('PD', '%1', 0, "
              "'2026-12-31 23:59', 'Mesa 12')"),
          "INSERT INTO V_MA_ARTICULOS (IdArticulo, Descripcion, talledefault) VALUES ('1234567', 'Milanesa', 'C')",
          Sql("INSERT INTO V_MV_CPTEINSUMOS (TC, IDCOMPROBANTE, IDCOMPLEMENTO, IdArticulo, DESCRIPCION, CANTIDAD) VALUES "
              "('PD', '%1', 0, '1234567', 'Milanesa con papas', 999)")},
         {"999,00", "Pedido: 999999999999M", "31/12/2026 23:59"},
         {}},
        {"TresquelManual",
         {"INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES ('2026-12-31 23:59:00', "
          "'1234567', 'Harina', 'ADMIN')"},
         {"31/12/2026 23:59"},
         {}},
    };
}

}  // namespace

class ShippedForms : public ReportTest {};

TEST_F(ShippedForms, HoldTheWidestValuesWholeAtTheirOwnSize) {
    // Set once for the whole loop: every print below goes to the file named in "PrintFileName".
    engine.SetDestinoReporte(engine.ConstanteArchivo());
    engine.FijarFormulas({"NombreEmpresa = 'Comercial Sur SA'", "Prm_ImporteMP = '999.999.999,99'", ""});
    for (const Form& f : Forms()) {
        SCOPED_TRACE(f.name);
        testing_support::TempProgramFolder data;
        // A fresh database for each form, since several insert the same voucher and would
        // otherwise see each other's rows. It is declared after its folder so that it is destroyed
        // first.
        testing_support::TestDatabase base{data.file(QStringLiteral("formas.db"))};
        // The engine's query runner keeps a reference to this database, so it has to be replaced
        // in each round before anything is printed.
        RunQueriesOn(base);
        for (const QString& s : f.sql) base.exec(s);
        auto print = [&](int type, const QString& path) {
            engine.Opcion("PrintFileType", type);
            engine.Opcion("PrintFileName", path);
            // The selection formula is empty, so the form prints all the rows its query finds. The
            // five nullopt only fill the places before the subreports; value() gives an empty name
            // where the form has none.
            engine.Imprimir(f.name, {}, "", "", std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt,
                            f.subreports.value(0), f.subreports.value(1));
        };
        const QString pdf = data.file(QStringLiteral("forma.pdf"));
        print(report::kTipoPdf, pdf);
        const QString text = PdfText(pdf);
        for (const QString& v : f.values) EXPECT_TRUE(text.contains(v)) << v.toStdString() << "\n" << text.toStdString();
        // Also covers texts that are not in the expected values, such as the long article
        // description of the voucher forms.
        EXPECT_FALSE(text.contains(QStringLiteral("…"))) << text.toStdString();

        // Every cell at the form's detail size: the columns hold the values
        // without shrinking them.
        const QString saved = data.file(QStringLiteral("forma.rpt"));
        // The same rows again as a saved report, because the extracted PDF text says nothing about
        // font sizes.
        print(report::kTipoReporteGuardado, saved);
        const report::PreparedReport r = report::ReadSavedReport(saved);
        QBuffer scratch;
        // Serves only to measure text for the layout; the test draws nothing on it. The buffer
        // comes first because the writer uses it until destroyed.
        QPdfWriter metrics(&scratch);
        metrics.setResolution(600);
        const report::PagePlan plan = report::LayOut(r, &metrics);
        // Counted so that a plan without detail texts fails instead of passing with nothing
        // compared.
        int cells = 0;
        for (const report::PlanPage& page : plan.pages)
            for (const report::PlanBlock& b : page.blocks)
                if (b.kind == report::PlanBlock::Detail || b.kind == report::PlanBlock::SubDetail)
                    for (const report::PlacedText& t : b.texts) {
                        ++cells;
                        // Each placed text refers to its font by index in the plan. One set
                        // smaller to fit its column would have another size and fail here, even
                        // though the PDF still showed it whole.
                        EXPECT_EQ(plan.fonts[t.font].pointSizeF(), r.definition.cellPoints) << t.text.toStdString();
                    }
        EXPECT_GT(cells, 0);
        // The variable names an existing folder. QFile::copy does not overwrite, so PDFs from an
        // earlier run stay as they were unless removed first.
        if (qEnvironmentVariableIsSet("TRESQUEL_FORMAS_PDF"))  // kept for a look
            QFile::copy(pdf, qEnvironmentVariable("TRESQUEL_FORMAS_PDF") + "/" + f.name + ".pdf");
    }
}
