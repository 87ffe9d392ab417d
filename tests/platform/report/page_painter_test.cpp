// What the page painter writes in a cell, header and footer, and that a cell
// too long for its column is cut instead of running into the next one.
#include "platform/report/page_painter.h"
#include "platform/report/saved_report.h"
#include "report_fixture.h"

#include "platform/runtime/currency.h"

#include <gtest/gtest.h>

using namespace report_test;

// A cell's text depends on the value's type and on the column's mask. `plain` has no mask and
// shows the default for each type.
TEST(CellText, EsArFormatsAndCodesWithoutPadding) {
    report::ColumnDef plain, dated, money;
    dated.format = "dd/mm/yyyy hh:mm";
    money.format = "#,##0.00";
    const QDateTime dt(QDate(2021, 6, 30), QTime(15, 40, 12));
    struct Case {
        QVariant value;
        // A reference, so the three column definitions have to outlive the list of cases.
        const report::ColumnDef& column;
        QString expected;
    };
    // Without a mask, a date at midnight loses its time and other dates show no seconds. The two
    // long integers do not fit a double exactly (the first is -(2^53 + 1)), so they must be
    // written without passing through one. Under a number mask a text is read with either decimal
    // sign, "1234.5" or "1.234,5", and one that is no number stays as it is. A date mask leaves a
    // text that is no date alone.
    const QList<Case> cases = {
        {QVariant(QStringLiteral("                    10001")), plain, "10001"},
        {QVariant(QStringLiteral("  Azúcar  ")), plain, "Azúcar"},
        {QVariant(), plain, ""},
        {QVariant(dt), plain, "30/06/2021 15:40"},
        {QVariant(QDateTime(QDate(2021, 6, 30), QTime(0, 0))), plain, "30/06/2021"},
        {QVariant(dt), dated, "30/06/2021 15:40"},
        {QVariant(QStringLiteral("2021-06-30 15:40:00")), dated, "30/06/2021 15:40"},
        {QVariant(1234567.5), plain, "1.234.567,50"},
        {QVariant(42), plain, "42"},
        {QVariant(qlonglong(-9007199254740993)), plain, "-9007199254740993"},
        {QVariant(qulonglong(18446744073709551615ULL)), plain, "18446744073709551615"},
        {QVariant(1234567.5), money, "1.234.567,50"},
        {QVariant::fromValue(runtime::Currency::FromDouble(12.5)), money, "12,50"},
        {QVariant(true), plain, "Sí"},
        // A number stored as text (the print table's columns) takes the number mask.
        {QVariant(QStringLiteral("1234.5")), money, "1.234,50"},
        {QVariant(QStringLiteral(" 1.234,5 ")), money, "1.234,50"},
        {QVariant(QStringLiteral("-0.5")), money, "-0,50"},
        {QVariant(QStringLiteral("Sin cargo")), money, "Sin cargo"},
        {QVariant(QStringLiteral("1234.5")), dated, "1234.5"},
    };
    for (const Case& c : cases) EXPECT_EQ(report::CellText(c.value, c.column), c.expected) << c.expected.toStdString();
}

// Fills the placeholders of a head or foot for a given page and number of pages, here 2 of 3.
TEST(PageText, FormulasPagesAndPrintDate) {
    report::PreparedReport r;
    // Added in lower case and asked for as {@EMPRESA}: formula names are matched in any case.
    r.formulas.Add("empresa = 'Comercial Sur'");
    r.printDate = QDateTime(QDate(2021, 7, 1), QTime(9, 5, 30));
    EXPECT_EQ(report::PageText("{@EMPRESA} - Página {Pagina} de {Paginas}", r, 2, 3), "Comercial Sur - Página 2 de 3");
    EXPECT_EQ(report::PageText("Impreso el {FechaImpresion}", r, 1, 1), "Impreso el 01/07/2021 09:05");
    // A formula that does not exist leaves nothing, while an unknown name without "@" stays in the
    // text, braces included.
    EXPECT_EQ(report::PageText("{@falta}|{Otro}", r, 1, 1), "|{Otro}");
    // Blanks and case inside the braces do not matter. With no group pages given, the group's page
    // numbers equal the report's, and a field's placeholder is left untouched.
    EXPECT_EQ(report::PageText("{ paginas }/{PaginaGrupo} de {PaginasGrupo} {V.Campo}", r, 2, 3), "3/2 de 3 {V.Campo}");
}

// Builds the prepared report by hand and writes the PDF directly, with no engine or database in
// between.
TEST(PagePainter, LongCellsAreCutToTheirColumn) {
    testing_support::TempProgramFolder folder;
    report::PreparedReport r;
    r.definition = report::LoadDefinition(testing_support::SourceDir() + "/reports/TresquelManual.rpt");
    // Index 2 has to be the same column as the long text's place in the row below.
    r.definition.columns[2].elide = true;  // the description as a column that cuts ("recortar")
    r.printDate = QDateTime(QDate(2021, 7, 1), QTime(9, 5));
    const QString longText = QStringLiteral("Descripción larguísima que no entra en su columna ").repeated(3) + "FIN";
    // The values follow the order of the definition's columns, one for each.
    r.rows << QVector<QVariant>{QVariant(QDateTime(QDate(2021, 6, 1), QTime(10, 0))), QVariant("    7"),
                                QVariant(longText), QVariant("Almacén"), QVariant("Molinos del Sur"),
                                QVariant("Reventa"), QVariant("ADMIN")};
    const QString pdf = folder.file("largo.pdf");
    report::WritePdf(r, pdf);
    const QString text = PdfText(pdf);
    EXPECT_TRUE(text.contains("Descripción larguísima")) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("…")));
    // FIN ends the long text, so finding it would mean the cell was not cut.
    EXPECT_FALSE(text.contains("FIN"));
    // The next columns are still there, whole.
    EXPECT_TRUE(text.contains(QRegularExpression("… +Almacén +Molinos del Sur +Reventa +ADMIN"))) << text.toStdString();
}
