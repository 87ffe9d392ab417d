// A voucher exported as a workbook, read back by a spreadsheet reader
// (openpyxl): its quantities and amounts, which the print table holds as
// texts ("121,00"), and the figures of its tax block are numbers; a title of
// any length still names a sheet.
#include "platform/report/report_engine.h"
#include "platform/report/xlsx_writer.h"
#include "report_fixture.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

using namespace report_test;

namespace {

// The first sheet's rows: each cell [type, value] or null; and its title.
QJsonObject ReadBack(const QString& xlsx) {
    const QString script = QStringLiteral(
        "import openpyxl, sys, json\n"
        "wb = openpyxl.load_workbook(open(sys.argv[1], 'rb'))  # any name: an .xls too\n"
        "ws = wb.worksheets[0]\n"
        "print(json.dumps({'title': ws.title, 'rows': [[None if c.value is None else "
        "[type(c.value).__name__, c.value if isinstance(c.value, (int, float)) else str(c.value)] for c in row] "
        "for row in ws.iter_rows()]}))\n");
    QProcess p;
    p.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), script, xlsx});
    p.waitForFinished(120000);
    return QJsonDocument::fromJson(p.readAllStandardOutput()).object();
}

// The row that holds `text` in some cell.
QJsonArray RowWith(const QJsonObject& sheet, const QString& text) {
    for (const QJsonValue& row : sheet["rows"].toArray())
        for (const QJsonValue& cell : row.toArray())
            if (cell.isArray() && cell.toArray()[1].toString().trimmed() == text) return row.toArray();
    return {};
}

}  // namespace

TEST_F(ReportTest, AVoucherWorkbookHoldsItsQuantitiesAmountsAndTaxFiguresAsNumbers) {
    // The print table's rows as the builder writes them: a section title, two
    // article lines with their amounts as texts.
    db.exec("INSERT INTO V_MV_CPTE (TC, IDCOMPROBANTE, IDCOMPLEMENTO, Fecha, Importe, CUENTA) VALUES "
            "('FC', '000100000045A', 0, '2024-03-15', 1089.75, 'C001')");
    db.exec("INSERT INTO V_MV_CPTEINSUMOS (TC, IDCOMPROBANTE, IDCOMPLEMENTO, IdArticulo, Cantidad, Importe, "
            "Importe_S_IVA, Total, AlicIVA) VALUES ('FC', '000100000045A', 0, 'A1', 5, 121, 100, 605, 21), "
            "('FC', '000100000045A', 0, 'A2', 2.5, 193.9, 193.9, 484.75, 0)");
    db.exec("INSERT INTO Aux_MV_Cpte (TC, USUARIO, Tipo, Seccion, IDCOMPROBANTE, IDCOMPLEMENTO) VALUES "
            "('FC', 'PUESTO', 'M', 'Insumos - Materiales Utilizados - Productos', '000100000045A', 0)");
    db.exec("INSERT INTO Aux_MV_Cpte (TC, USUARIO, Tipo, IDCOMPROBANTE, IDCOMPLEMENTO, COLUMNA1, COLUMNA2, COLUMNA3, "
            "COLUMNA4, COLUMNA5, COLUMNA6, COLUMNA7) VALUES "
            "('FC', 'PUESTO', 'IN', '000100000045A', 0, 'A1', 'Llave francesa', 'UN', '5', '121,00', '605,00', '100,00'), "
            "('FC', 'PUESTO', 'IN', '000100000045A', 0, 'A2', 'Libro', 'UN', '2,5', '193,9', '484,75', '193,9')");
    for (const char* form : {"FC", "eFC-A", "NP"}) {
        SCOPED_TRACE(form);
        engine.SetDestinoReporte(engine.ConstanteArchivo());
        engine.FijarFormulas({"NombreEmpresa = 'Comercial Sur SA'", ""});
        const QString xlsx = folder.file(QStringLiteral("C0011-%1.xls").arg(form));
        engine.Opcion("PrintFileType", report::kTipoHojaDeCalculo);
        engine.Opcion("PrintFileName", xlsx);
        engine.Imprimir(form, {}, "", "");
        const QJsonObject sheet = ReadBack(xlsx);
        struct Expect {
            const char* key;
            QList<double> numbers;  // quantity, price, subtotal, price without VAT
        };
        for (const Expect& e : {Expect{"Llave francesa", {5, 121, 605, 100}}, Expect{"Libro", {2.5, 193.9, 484.75, 193.9}}}) {
            const QJsonArray row = RowWith(sheet, e.key);
            ASSERT_FALSE(row.isEmpty()) << e.key << QJsonDocument(sheet).toJson(QJsonDocument::Compact).toStdString();
            QList<double> numbers;
            for (const QJsonValue& cell : row)
                if (cell.isArray() && cell.toArray()[0].toString() != "str") numbers << cell.toArray()[1].toDouble();
            EXPECT_EQ(numbers, e.numbers) << QJsonDocument(row).toJson(QJsonDocument::Compact).toStdString();
        }
        if (QByteArray(form) == "NP") continue;  // an order prints no tax block
        // The block: each figure beside its label, a number.
        struct Figure {
            const char* label;
            double amount;
        };
        for (const Figure& f : {Figure{"Neto gravado: $", 500}, Figure{"IVA 21%: $", 105},
                                Figure{"Exento / No gravado: $", 484.75}, Figure{"Importe Total: $", 1089.75}}) {
            const QJsonArray row = RowWith(sheet, f.label);
            ASSERT_FALSE(row.isEmpty()) << f.label;
            bool found = false;
            for (const QJsonValue& cell : row)
                if (cell.isArray() && cell.toArray()[0].toString() != "str") {
                    EXPECT_DOUBLE_EQ(cell.toArray()[1].toDouble(), f.amount) << f.label;
                    found = true;
                }
            EXPECT_TRUE(found) << f.label << " " << QJsonDocument(row).toJson(QJsonDocument::Compact).toStdString();
        }
    }
}

// The receipt: the applied vouchers' amounts and the payment means'
// amounts, which its builder writes as texts ("1000,00"), are numbers.
TEST_F(ReportTest, AReceiptWorkbookHoldsItsAmountsAsNumbers) {
    db.exec("INSERT INTO V_MV_CPTE (TC, IDCOMPROBANTE, Fecha, CUENTA) VALUES ('CB', '000100000047X', '2024-03-20', "
            "'C001')");
    db.exec("INSERT INTO Aux_MV_Cpte (TC, USUARIO, Tipo, IDCOMPROBANTE, IDCOMPLEMENTO, COLUMNA1, COLUMNA2, COLUMNA9, "
            "COLUMNA3, COLUMNA11, COLUMNA4, COLUMNA5, COLUMNA6, COLUMNA7, COLUMNA8) VALUES ('CB', 'PUESTO', '1', "
            "'000100000047X', 0, '2024-03-01', 'FC-000100000044A', '2420,00', '2419,5', '0,50', 'Cheque', "
            "'12345678', 'Banco de la Nación', '2024-04-20', '1370,25')");
    engine.SetDestinoReporte(engine.ConstanteArchivo());
    engine.FijarFormulas({"NombreEmpresa = 'Comercial Sur SA'", ""});
    const QString xlsx = folder.file(QStringLiteral("C0011-CB.xls"));
    engine.Opcion("PrintFileType", report::kTipoHojaDeCalculo);
    engine.Opcion("PrintFileName", xlsx);
    engine.Imprimir("CB", {}, "", "");
    const QJsonObject sheet = ReadBack(xlsx);
    const QJsonArray row = RowWith(sheet, "FC-000100000044A");
    ASSERT_FALSE(row.isEmpty()) << QJsonDocument(sheet).toJson(QJsonDocument::Compact).toStdString();
    QList<double> numbers;
    for (const QJsonValue& cell : row)
        if (cell.isArray() && cell.toArray()[0].toString() != "str" && cell.toArray()[0].toString() != "datetime")
            numbers << cell.toArray()[1].toDouble();
    EXPECT_EQ(numbers, (QList<double>{2420, 2419.5, 0.5, 1370.25}))
        << QJsonDocument(row).toJson(QJsonDocument::Compact).toStdString();
}

// A sheet's name holds at most 31 characters: a longer title is cut to 31,
// and the workbook is written whole.
TEST(VoucherWorkbook, AnyTitleLengthNamesItsSheet) {
    testing_support::TempProgramFolder folder;
    const QString base = QStringLiteral("Comprobantes de venta por sucursal y fecha");
    for (int length : {30, 31, 32, 33, 42}) {
        SCOPED_TRACE(length);
        report::PreparedReport r;
        r.name = QStringLiteral("titulo.rpt");
        r.definition.title = base.left(length);
        r.definition.query = QStringLiteral("SELECT 1 AS [T.A]");
        report::ColumnDef c;
        c.field = QStringLiteral("T.A");
        c.caption = QStringLiteral("A");
        r.definition.columns = {c};
        r.fields = {QStringLiteral("T.A")};
        r.rows << report::Row{QVariant(7)};
        const QString xlsx = folder.file(QStringLiteral("titulo-%1.xlsx").arg(length));
        ASSERT_NO_THROW(report::WriteXlsx(r, xlsx));
        const QJsonObject sheet = ReadBack(xlsx);
        EXPECT_EQ(sheet["title"].toString(), base.left(std::min(length, 31)).trimmed());
        EXPECT_FALSE(RowWith(sheet, "A").isEmpty());
    }
}
