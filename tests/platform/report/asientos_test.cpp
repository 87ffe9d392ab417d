// The shipped entry forms: the 80-mm roll and the form with cost centres
// and its sub-report.
#include "platform/report/report_engine.h"
#include "report_fixture.h"

#include <QRegularExpression>

using namespace report_test;

namespace {

// Entry stores TC as 'FC  ' with two padding blanks, so the selection trims the field before
// comparing it. NUMERO is what separates voucher 00000025 from any other voucher a test adds.
const QString kSelection = QStringLiteral(
    "Trim({MV_ASIENTOS.TC}) = 'FC' AND {MV_ASIENTOS.SUCURSAL} = '0001' AND {MV_ASIENTOS.NUMERO} = '00000025' AND "
    "{MV_ASIENTOS.LETRA} = 'A'");

}  // namespace

// The output settings are made once in SetUp and stay in the engine, so the tests call Imprimir
// straight away and then read the same asiento.pdf. No entry lines exist until a test calls Entry.
class Entries : public ReportTest {
protected:
    void SetUp() override {
        db.exec("INSERT INTO MA_CUENTAS (Codigo, Descripcion) VALUES ('1.1.01', 'Caja en pesos de la casa central')");
        db.exec("INSERT INTO MA_CUENTAS (Codigo, Descripcion) VALUES ('5.2.10', 'Sueldos y jornales')");
        db.exec("INSERT INTO TA_CCOSTO VALUES ('ADM', 'Administración')");
        db.exec("INSERT INTO TA_CCOSTO VALUES ('VTA', 'Ventas')");
        db.exec("INSERT INTO AC_CUENTASDIARIO_CCOSTO VALUES ('5.2.10', 'ADM', '2021-07-01 00:00:00')");
        db.exec("INSERT INTO AC_CUENTASDIARIO_CCOSTO VALUES ('5.2.10', 'VTA', '2021-07-01 00:00:00')");
        // A second ADM row for the salaries account, dated a month after the entries. It must stay
        // off the form: if the sub-report matched by account alone, ADM would appear twice under
        // the line.
        db.exec("INSERT INTO AC_CUENTASDIARIO_CCOSTO VALUES ('5.2.10', 'ADM', '2021-08-01 00:00:00')");
        pdf = folder.file("asiento.pdf");
        engine.SetDestinoReporte(engine.ConstanteArchivo());
        engine.Opcion("PrintFileName", pdf);
        engine.Opcion("PrintFileType", 31);
    }
    // Lines alternate between the two accounts, starting with salaries at 1000.5 and followed by
    // cash at -1000.5. An even count therefore balances to zero: 40 lines give 20 of each account.
    // The date is the same on every line, the day of the July cost centres.
    void Entry(int lines, const QString& numero = "00000025") {
        db.exec("BEGIN");
        for (int i = 0; i < lines; ++i)
            db.exec(QStringLiteral("INSERT INTO MV_ASIENTOS (TC, SUCURSAL, NUMERO, LETRA, CUENTA, Detalle, IMPORTE, FECHA) "
                                   "VALUES ('FC  ', '0001', '%1', 'A', '%2', 'Línea %3', %4, '2021-07-01 00:00:00')")
                        .arg(numero, i % 2 ? "1.1.01" : "5.2.10")
                        .arg(i + 1)
                        .arg(i % 2 ? -1000.5 : 1000.5));
        db.exec("COMMIT");
    }
    QString pdf;
};

TEST_F(Entries, CostCentresOfEachLineUnderItWhenTheSubReportIsAsked) {
    Entry(2);
    // It shares account and date with the first voucher, so only the number in kSelection keeps it
    // out.
    Entry(2, "00000026");  // another voucher
    engine.Imprimir("AsientoCCosto", {""}, kSelection, "", "EMPRESA = 'Mi Empresa'", "ENQUEMONEDA = '1'", std::nullopt,
                    std::nullopt, std::nullopt, "AsientoSueldosCC", "", "");
    const QString text = PdfText(pdf);
    EXPECT_TRUE(text.contains("Asiento contable con centros de costo"));
    // The salaries line, then its two cost centres of that day; the cash line has none.
    EXPECT_TRUE(text.contains(QRegularExpression("5\\.2\\.10 +Sueldos y jornales +Línea 1 +1\\.000,50\\n"
                                                 " +Centro de costo +Descripción del centro\\n"
                                                 " +ADM +Administración\\n +VTA +Ventas\\n"
                                                 " *01/07/2021 +1\\.1\\.01 +Caja en pesos")))
        << text.toStdString();
    // One occurrence rules out both mistakes at once: the August row leaking in, and the salaries
    // line of voucher 00000026 bringing its own cost centres.
    EXPECT_EQ(text.count("Administración"), 1);

    // Without the sub-report's name the same form prints no cost centre.
    engine.Imprimir("AsientoCCosto", {""}, kSelection, "", "EMPRESA = 'Mi Empresa'");
    // The second run writes to the same path, so this reads the new output and not the first form.
    EXPECT_FALSE(PdfText(pdf).contains("Centro de costo"));
}

TEST_F(Entries, NarrowFormIsOneRollPageEightyMillimetresWide) {
    Entry(40);
    engine.Imprimir("Asientos_80mm", {""}, kSelection, "", "EMPRESA = 'Mi Empresa'", "ENQUEMONEDA = '1'");
    EXPECT_EQ(PdfPages(pdf), 1);
    QProcess p;
    p.start("pdfinfo", {pdf});
    p.waitForFinished();
    const QString info = QString::fromUtf8(p.readAllStandardOutput());
    const QRegularExpressionMatch m = QRegularExpression("Page size: +([0-9.]+) x ([0-9.]+) pts").match(info);
    ASSERT_TRUE(m.hasMatch()) << info.toStdString();
    // 80 mm is 80 / 25.4 * 72 = 226.77 points, and half a point is allowed for rounding.
    EXPECT_NEAR(m.captured(1).toDouble(), 80 / 25.4 * 72, 0.5);
    const QString text = PdfText(pdf, 0, 0, false);
    EXPECT_TRUE(text.contains("FC 0001-00000025 A"));
    EXPECT_TRUE(text.contains("Fecha: 01/07/2021"));
    // Both signs count here, since the digits of -1000.5 also contain this text: 20 salaries lines
    // plus 20 cash lines.
    EXPECT_EQ(text.count("1.000,50"), 40);
    // The account's name wraps in its narrow column instead of being cut.
    EXPECT_FALSE(text.contains(QStringLiteral("…")));
    // Its lines joined give the whole name once per entry line.
    EXPECT_EQ(QString(text).remove(QRegularExpression("\\s")).count("Cajaenpesosdelacasacentral"), 20);
    // Counted on the text with its line breaks kept, so the wrap must fall between words and not
    // inside this one.
    EXPECT_EQ(text.count("central"), 20);
    if (qEnvironmentVariableIsSet("REPORT_PNG_DIR")) PdfToPng(pdf, qEnvironmentVariable("REPORT_PNG_DIR") + "/rollo", 1, 1);
}
