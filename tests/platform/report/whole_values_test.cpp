// Values that do not fit: numbers, dates and texts that may not be cut
// shrink down to the definition's floor or fail before anything is written;
// texts are cut only where the column asks; a very long word is measured
// right; the roll's length; page numbers counted per voucher.
#include "platform/report/page_plan.h"
#include "platform/report/saved_report.h"
#include "report_fixture.h"
#include "support/error_number.h"

#include <QBuffer>
#include <QFile>
#include <QFontMetricsF>
#include <QJsonDocument>
#include <QPdfWriter>
#include <QRegularExpression>

using namespace report_test;

namespace {

// A one-column report over a value, laid out as the PDF lays it out.
struct OneCell {
    report::PreparedReport report;
    QBuffer scratch;
    QPdfWriter metrics{&scratch};

    OneCell(const QByteArray& column, const QVariant& value, const QByteArray& extra = {}) {
        const QByteArray json = R"({"formato": "tresquel-reporte", "version": 1, "titulo": "Prueba",
            "consulta": "SELECT 1 AS [X.Valor]", "columnas": [)" + column + "]" + extra + "}";
        report.name = QStringLiteral("celda.rpt");
        report.definition = report::DefinitionFromJson(QJsonDocument::fromJson(json).object(), report.name);
        report.rows << report::Row{value};
        metrics.setResolution(600);
    }
    report::PagePlan Plan() { return report::LayOut(report, &metrics); }
};

// The detail texts of a plan's first page.
QVector<report::PlacedText> DetailTexts(const report::PagePlan& plan) {
    QVector<report::PlacedText> out;
    for (const report::PlanBlock& b : plan.pages.value(0).blocks)
        if (b.kind == report::PlanBlock::Detail) out += b.texts;
    return out;
}

}  // namespace

TEST(WholeValues, NumbersDatesAndTextsShrinkToTheFloorAndOnlyAskingTextsAreCut) {
    const QVariant amount(1234567.89), date(QDateTime(QDate(9999, 12, 31), QTime(0, 0)));
    const QVariant amountText(QStringLiteral("-12.345.678,90"));
    enum Expect { Same, Smaller, Cut, Fails };
    struct Case {
        const char* column;
        QVariant value;
        QString shown;  // the whole value as printed ("" for a cut text)
        Expect expect;
        const char* extra = "";
    };
    const QList<Case> cases = {
        {R"({"campo": "X.Valor", "titulo": "Importe", "ancho": 2000, "formato": "#,##0.00"})", amount, "1.234.567,89", Same},
        {R"({"campo": "X.Valor", "titulo": "Importe", "ancho": 1000, "formato": "#,##0.00"})", amount, "1.234.567,89", Smaller},
        // The number stays one whole line where the column wraps or cuts texts.
        {R"({"campo": "X.Valor", "titulo": "Importe", "ancho": 1000, "formato": "#,##0.00", "ajustar": true})", amount,
         "1.234.567,89", Smaller},
        {R"({"campo": "X.Valor", "titulo": "Importe", "ancho": 1000, "formato": "#,##0.00", "recortar": true})", amount,
         "1.234.567,89", Smaller},
        {R"({"campo": "X.Valor", "titulo": "Fecha", "ancho": 850})", date, "31/12/9999", Smaller},
        {R"({"campo": "X.Valor", "titulo": "Fecha", "ancho": 850, "formato": "dd/mm/yyyy"})", QVariant("9999-12-31"),
         "31/12/9999", Smaller},
        // An amount stored as text is a text: whole unless the column cuts.
        {R"({"campo": "X.Valor", "titulo": "", "ancho": 1100})", amountText, "-12.345.678,90", Smaller},
        {R"({"campo": "X.Valor", "titulo": "", "ancho": 1100, "recortar": true})", amountText, "", Cut},
        {R"({"campo": "X.Valor", "titulo": "Importe", "ancho": 500, "formato": "#,##0.00"})", amount, "", Fails},
        {R"({"campo": "X.Valor", "titulo": "", "ancho": 700})", amountText, "", Fails},
        // A floor at the detail size: no shrinking at all.
        {R"({"campo": "X.Valor", "titulo": "Importe", "ancho": 1000, "formato": "#,##0.00"})", amount, "", Fails,
         R"(, "fuentes": {"detalle": 8.5, "detalleMinimo": 8.5})"},
        // A lower floor holds what the default one cannot.
        {R"({"campo": "X.Valor", "titulo": "Importe", "ancho": 700, "formato": "#,##0.00"})", amount, "", Fails},
        {R"({"campo": "X.Valor", "titulo": "Importe", "ancho": 700, "formato": "#,##0.00"})", amount, "1.234.567,89",
         Smaller, R"(, "fuentes": {"detalleMinimo": 4})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.column) + c.extra);
        OneCell cell(c.column, c.value, c.extra);
        if (c.expect == Fails) {
            try {
                cell.Plan();
                ADD_FAILURE() << "no error";
            } catch (const runtime::Error& e) {
                EXPECT_EQ(e.Number, report::err::NoEntraEnColumna);
                // The report, the column and the value are named.
                EXPECT_TRUE(e.Description.contains("celda.rpt") && e.Description.contains("X.Valor") &&
                            e.Description.contains(report::CellText(c.value, cell.report.definition.columns[0])))
                    << e.Description.toStdString();
            }
            continue;
        }
        const report::PagePlan plan = cell.Plan();
        const QVector<report::PlacedText> texts = DetailTexts(plan);
        ASSERT_EQ(texts.size(), 1);
        const report::PlacedText& t = texts[0];
        const double points = plan.fonts[t.font].pointSizeF();
        const double floor = std::min(cell.report.definition.cellFloorPoints, cell.report.definition.cellPoints);
        QFontMetricsF fm(plan.fonts[t.font], &cell.metrics);
        EXPECT_LE(fm.horizontalAdvance(t.text), t.box.width() + 0.5);
        switch (c.expect) {
        case Same: EXPECT_EQ(points, cell.report.definition.cellPoints); break;
        case Smaller:
            EXPECT_LT(points, cell.report.definition.cellPoints);
            EXPECT_GE(points, floor);
            break;
        case Cut: EXPECT_TRUE(t.text.endsWith(QStringLiteral("…"))) << t.text.toStdString(); break;
        case Fails: break;
        }
        if (c.expect != Cut) {
            EXPECT_EQ(t.text, c.shown);
        }
    }
}

TEST(WholeValues, AValueThatCannotFitFailsBeforeThePdfIsWritten) {
    testing_support::TempProgramFolder folder;
    OneCell cell(R"({"campo": "X.Valor", "titulo": "Importe", "ancho": 500, "formato": "#,##0.00"})", QVariant(999999999.99));
    const QString pdf = folder.file("nada.pdf");
    EXPECT_EQ(testing_support::ErrorNumber([&] { report::WritePdf(cell.report, pdf); }), report::err::NoEntraEnColumna);
    EXPECT_FALSE(QFile::exists(pdf));
    // A shrunk value reads back whole.
    OneCell fits(R"({"campo": "X.Valor", "titulo": "Importe", "ancho": 1100, "formato": "#,##0.00"})",
                 QVariant(999999999.99));
    report::WritePdf(fits.report, pdf);
    EXPECT_TRUE(PdfText(pdf).contains("999.999.999,99")) << PdfText(pdf).toStdString();
}

TEST(LongWord, AWordWiderThanQtCanMeasureWrapsWholeOrFailsClearly) {
    QBuffer scratch;
    QPdfWriter metrics(&scratch);
    metrics.setResolution(600);
    const QFontMetricsF fm(report::ReportFont(72, true), &metrics);
    const QString word = QString(200000, u'W');
    const double width = 186 / 25.4 * 600;  // an A4 body
    const QStringList lines = report::TextLines(word + " fin", fm, width, true);
    EXPECT_GT(lines.size(), 20000);
    EXPECT_EQ(lines.join(QString()).remove(u' '), word + "fin");
    for (const QString& l : lines) ASSERT_LE(fm.horizontalAdvance(l), width);
    // Not wrapped: cut to the width with "…", never one clipped line.
    const QStringList cut = report::TextLines(word, fm, width, false);
    ASSERT_EQ(cut.size(), 1);
    EXPECT_TRUE(cut[0].endsWith(QStringLiteral("…")));
    EXPECT_LE(fm.horizontalAdvance(cut[0]), width);
    EXPECT_GT(cut[0].size(), 3);

    // In a report head the wrapped word is taller than a page: a numbered
    // error and no file.
    testing_support::TempProgramFolder folder;
    OneCell cell(R"({"campo": "X.Valor", "titulo": "Valor", "ancho": 2000})", QVariant("uno"),
                 (R"(, "encabezadoReporte": [{"texto": ")" + word + R"( fin", "tamano": 72, "ajustar": true}])").toUtf8());
    const QString pdf = folder.file("largo.pdf");
    EXPECT_EQ(testing_support::ErrorNumber([&] { report::WritePdf(cell.report, pdf); }), report::err::NoEntraEnPagina);
    EXPECT_FALSE(QFile::exists(pdf));
}

TEST(Roll, ItsLengthEndsWithTheBottomMargin) {
    // Top and bottom margins far apart: the page ends the bottom margin
    // below the last line, whatever the top one is.
    for (const char* margins : {R"({"superior": 2, "inferior": 30})", R"({"superior": 30, "inferior": 2})"}) {
        SCOPED_TRACE(margins);
        OneCell cell(R"({"campo": "X.Valor", "titulo": "Valor", "ancho": 2000})", QVariant("uno"),
                     QByteArray(R"(, "papel": {"ancho": 80}, "pie": ["Impreso"], "margenes": )") + margins);
        for (int i = 0; i < 30; ++i) cell.report.rows << report::Row{QVariant(QStringLiteral("fila %1").arg(i))};
        const report::PagePlan plan = cell.Plan();
        ASSERT_EQ(plan.PageCount(), 1);
        double bottom = 0;
        for (const report::PlanBlock& b : plan.pages[0].blocks) bottom = std::max(bottom, b.top + b.height);
        const double expected = bottom * 25.4 / plan.dpi + cell.report.definition.marginBottom;
        EXPECT_NEAR(plan.pageLayout.fullRect(QPageLayout::Millimeter).height(), expected, 0.01);

        testing_support::TempProgramFolder folder;
        const QString pdf = folder.file("rollo.pdf");
        report::WritePdf(cell.report, pdf);
        QProcess p;
        p.start("pdfinfo", {pdf});
        p.waitForFinished(60000);
        const QRegularExpressionMatch m =
            QRegularExpression("Page size: *([0-9.]+) x ([0-9.]+) pts").match(QString::fromUtf8(p.readAllStandardOutput()));
        ASSERT_TRUE(m.hasMatch());
        EXPECT_NEAR(m.captured(2).toDouble(), expected / 25.4 * 72, 1);
    }
}

class VoucherPages : public ReportTest {};

TEST_F(VoucherPages, EachVoucherCountsItsOwnPages) {
    // Three vouchers of lines in the purchase voucher form, one page each
    // of 4 pages (each page's lines name their voucher).
    const QStringList vouchers = {"000100000001A", "000100000002A", "000100000003A"};
    for (int v = 0; v < vouchers.size(); ++v) {
        db.exec(QStringLiteral("INSERT INTO C_MV_CPTE (TC, IDCOMPROBANTE, CUENTA, FECHA, IMPORTE) VALUES "
                               "('FC', '%1', '0001', '2026-03-0%2', 100)")
                    .arg(vouchers[v])
                    .arg(v + 1));
        for (int i = 0; i < 180; ++i)
            db.exec(QStringLiteral("INSERT INTO C_MV_CPTEINSUMOS (TC, IDCOMPROBANTE, IdArticulo, Descripcion, IdUnidad, "
                                   "Cantidad, Importe, AlicIVA, Total) VALUES ('FC', '%1', '%2', 'V%3 línea %4', 'UN', 1, "
                                   "2, 21, 2)")
                        .arg(vouchers[v], Pad(QString::number(i), 25))
                        .arg(v + 1)
                        .arg(i + 1));
    }
    engine.SetDestinoReporte(engine.ConstanteArchivo());
    engine.Opcion("PrintFileType", 31);
    const QString pdf = folder.file("compras.pdf");
    engine.Opcion("PrintFileName", pdf);
    engine.FijarFormulas({"NombreEmpresa = 'Comercial Sur'", ""});
    engine.Imprimir("CpteCompras", {}, "", "");
    const int pages = PdfPages(pdf);
    ASSERT_EQ(pages, 12);
    // Which voucher each page shows, and its number within that voucher.
    QList<int> owner;
    for (int p = 1; p <= pages; ++p) {
        const QRegularExpressionMatch m = QRegularExpression("V([123]) línea").match(PdfText(pdf, p, p));
        ASSERT_TRUE(m.hasMatch()) << p;
        owner << m.captured(1).toInt();
    }
    for (int p = 1; p <= pages; ++p) {
        const int first = int(owner.indexOf(owner[p - 1])) + 1;
        const int count = int(owner.count(owner[p - 1]));
        EXPECT_EQ(count, 4);
        const QStringList foot = LinesWith(PdfText(pdf, p, p), "Página");
        ASSERT_EQ(foot.size(), 1) << p;
        EXPECT_EQ(foot[0].trimmed(), QStringLiteral("Página %1 de %2").arg(p - first + 1).arg(count)) << p;
    }
}
