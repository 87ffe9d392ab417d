// Values that do not fit: numbers and dates shrink down to the definition's
// floor or fail before anything is written; codes shrink and are never cut;
// texts wrap, shrinking so that no word is split, and are cut only where the
// column or band asks; a text never refuses the print; a very long word is
// measured right; the roll's length; page numbers counted per voucher, in
// before their texts are fitted.
#include "platform/report/page_plan.h"
#include "platform/report/saved_report.h"
#include "report_fixture.h"
#include "support/error_number.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QImage>
#include <QJsonDocument>
#include <QPdfWriter>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <functional>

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
    enum Expect { Same, Smaller, Cut, Fails, Broken };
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
        // An amount stored as text is a code: whole, even where the column cuts texts.
        {R"({"campo": "X.Valor", "titulo": "", "ancho": 1100})", amountText, "-12.345.678,90", Smaller},
        {R"({"campo": "X.Valor", "titulo": "", "ancho": 1100, "recortar": true})", amountText, "-12.345.678,90", Smaller},
        {R"({"campo": "X.Valor", "titulo": "", "ancho": 1900, "ajustar": true})", QVariant("0110599520000001234567"),
         "0110599520000001234567", Smaller},
        {R"({"campo": "X.Valor", "titulo": "", "ancho": 1300})", QVariant("7 791234 567890"), "7 791234 567890", Smaller},
        {R"({"campo": "X.Valor", "titulo": "Importe", "ancho": 500, "formato": "#,##0.00"})", amount, "", Fails},
        // Not even the floor holds the code: it is broken where the line is
        // full rather than refuse the print.
        {R"({"campo": "X.Valor", "titulo": "", "ancho": 700})", amountText, "-12.345.678,90", Broken},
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
        if (c.expect == Broken) {
            ASSERT_GT(texts.size(), 1);
            QString joined;
            for (const report::PlacedText& t : texts) {
                joined += t.text;
                EXPECT_EQ(plan.fonts[t.font].pointSizeF(), cell.report.definition.cellFloorPoints);
                EXPECT_LE(QFontMetricsF(plan.fonts[t.font], &cell.metrics).horizontalAdvance(t.text), t.box.width() + 0.5);
            }
            EXPECT_EQ(joined, c.shown);
            continue;
        }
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
        case Fails:
        case Broken: break;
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
    // The value on a late page, after pages were painted: the file that was
    // there stays as it was, and nothing is left beside it.
    OneCell late(R"({"campo": "X.Valor", "titulo": "Importe", "ancho": 500, "formato": "#,##0.00"})", QVariant(1.0));
    for (int i = 0; i < 600; ++i) late.report.rows << report::Row{QVariant(i == 550 ? 999999999.99 : 1.0)};
    QFile old(pdf);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("el PDF de antes");
    old.close();
    EXPECT_EQ(testing_support::ErrorNumber([&] { report::WritePdf(late.report, pdf); }), report::err::NoEntraEnColumna);
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), "el PDF de antes");
    old.close();
    EXPECT_EQ(QDir(QFileInfo(pdf).path()).entryList(QDir::Files), QStringList{"nada.pdf"});
    // A shrunk value reads back whole.
    OneCell fits(R"({"campo": "X.Valor", "titulo": "Importe", "ancho": 1100, "formato": "#,##0.00"})",
                 QVariant(999999999.99));
    report::WritePdf(fits.report, pdf);
    EXPECT_TRUE(PdfText(pdf).contains("999.999.999,99")) << PdfText(pdf).toStdString();
}

TEST(TextMeasure, EveryTextIsAsWideAsQtPaintsIt) {
    // The layout sums the characters' advances where they add up; Qt
    // measures (and paints) a text whole. Any difference would let a text
    // run past its column or wrap too early: the two must agree exactly,
    // in every size and weight, for texts of every kind of character.
    QBuffer scratch;
    QPdfWriter device(&scratch);
    device.setResolution(600);
    const QList<QPair<char16_t, char16_t>> ranges = {
        {0x20, 0x7e}, {0xa0, 0x24f}, {0x370, 0x3ff}, {0x400, 0x4ff}, {0x2010, 0x20cf}, {0x2100, 0x22ff}};
    // Characters the sum does not take: Qt shapes the text.
    const QStringList shaped = {QStringLiteral("a\u0301e\u0308"), QStringLiteral("\u0645\u0631\u062d\u0628\u0627"),
                                QStringLiteral("x\tz"), QStringLiteral("soft\u00adhyphen"),
                                QString::fromUtf8("emoji \xF0\x9F\x98\x80 y"), QStringLiteral("\u4e2d\u6587")};
    QRandomGenerator random(20261214);
    for (const double points : {4.5, 6.0, 8.5, 11.0, 13.0})
        for (const bool bold : {false, true}) {
            SCOPED_TRACE(QStringLiteral("%1 pt%2").arg(points).arg(bold ? " negrita" : "").toStdString());
            const report::TextMeasure measure(report::ReportFont(points, bold), &device);
            const QFontMetricsF qt(report::ReportFont(points, bold), &device);
            QStringList texts = shaped;
            texts << QStringLiteral("AVATAR Tomás y Wally's «Ñandú» 1.234.567,89 → Ω") << QStringLiteral("office");
            for (int i = 0; i < 400; ++i) {
                QString t;
                for (int n = 1 + random.bounded(40); n > 0; --n) {
                    const auto& r = ranges[random.bounded(int(ranges.size()))];
                    t += QChar(char16_t(r.first + random.bounded(r.second - r.first + 1)));
                }
                texts << t;
            }
            for (const QString& t : texts) ASSERT_EQ(measure.Width(t), qt.horizontalAdvance(t)) << t.toStdString();
            // A font that Qt kerns and joins (not the report's) is measured as Qt does.
            QFont shapedFont(QStringLiteral("DejaVu Sans"));
            shapedFont.setPointSizeF(points);
            shapedFont.setBold(bold);
            const report::TextMeasure kerned(shapedFont, &device);
            for (const QString& t : texts)
                ASSERT_EQ(kerned.Width(t), QFontMetricsF(shapedFont, &device).horizontalAdvance(t)) << t.toStdString();
        }
}

TEST(LongWord, AWordWiderThanQtCanMeasureWrapsWholeOrFailsClearly) {
    QBuffer scratch;
    QPdfWriter metrics(&scratch);
    metrics.setResolution(600);
    const report::TextMeasure measure(report::ReportFont(72, true), &metrics);
    const QFontMetricsF& fm = measure.Metrics();
    const QString word = QString(200000, u'W');
    const double width = 186 / 25.4 * 600;  // an A4 body
    const QStringList lines = report::TextLines(word + " fin", measure, width, true);
    EXPECT_GT(lines.size(), 20000);
    EXPECT_EQ(lines.join(QString()).remove(u' '), word + "fin");
    for (const QString& l : lines) ASSERT_LE(fm.horizontalAdvance(l), width);
    // Not wrapped: cut to the width with "…", never one clipped line.
    const QStringList cut = report::TextLines(word, measure, width, false);
    ASSERT_EQ(cut.size(), 1);
    EXPECT_TRUE(cut[0].endsWith(QStringLiteral("…")));
    EXPECT_LE(fm.horizontalAdvance(cut[0]), width);
    EXPECT_GT(cut[0].size(), 3);

    // In a report head the wrapped word is taller than a page: it goes on
    // over the pages, every line of it.
    testing_support::TempProgramFolder folder;
    const QString& head = word;
    OneCell cell(R"({"campo": "X.Valor", "titulo": "Valor", "ancho": 2000})", QVariant("uno"),
                 (R"(, "encabezadoReporte": [{"texto": ")" + head + R"( fin", "tamano": 72, "ajustar": true}])").toUtf8());
    const report::PagePlan plan = cell.Plan();
    EXPECT_GT(plan.PageCount(), 10);
    QString shown;
    for (const report::PlanPage& page : plan.pages)
        for (const report::PlanBlock& b : page.blocks)
            if (b.kind == report::PlanBlock::Band)
                for (const report::PlacedText& t : b.texts) shown += t.text;
    EXPECT_EQ(shown.remove(u' '), head + "fin");
}

// A band text taller than the room left goes on as rows do: begun on the
// page where a line of it fits, cut between lines, every line once and in
// order, inside the body of each page. Only a page that cannot hold one of
// its lines refuses the job.
TEST(BandText, ALongTextGoesOnOverThePagesAndOnlyALineTallerThanAPageRefuses) {
    QStringList words;
    for (int i = 0; words.join(u' ').size() < 9000; ++i) words << QStringLiteral("concepto%1").arg(i);
    const QString receipt = words.join(u' ');
    OneCell cell(R"({"campo": "X.Valor", "titulo": "Valor", "ancho": 2000})", QVariant("uno"),
                 (R"(, "pie": ["Pie {Pagina}"], "pieReporte": [[{"texto": "Recibimos por: )" + receipt +
                  R"(", "tamano": 14}, "Firma"]])").toUtf8());
    for (int i = 0; i < 40; ++i) cell.report.rows << report::Row{QVariant(QStringLiteral("fila %1").arg(i))};
    report::PagePlan plan;
    try {
        plan = cell.Plan();
    } catch (const runtime::Error& e) {
        FAIL() << e.Description.toStdString();
    }
    ASSERT_GT(plan.PageCount(), 1);
    QStringList shown;
    bool onTheRowsPage = false;
    for (int p = 0; p < plan.PageCount(); ++p)
        for (const report::PlanBlock& b : plan.pages[p].blocks) {
            EXPECT_LE(b.top + b.height, plan.body.bottom() + 1e-6) << p;
            EXPECT_GE(b.top, plan.body.top() - 1e-6) << p;
            if (b.band != &cell.report.definition.reportFooter[0]) continue;
            if (shown.isEmpty())
                onTheRowsPage = std::any_of(plan.pages[p].blocks.cbegin(), plan.pages[p].blocks.cend(),
                                            [](const report::PlanBlock& x) { return x.kind == report::PlanBlock::Detail; });
            for (const report::PlacedText& t : b.texts)
                if (t.column == 0) shown << t.text;
        }
    EXPECT_TRUE(onTheRowsPage);
    EXPECT_EQ(shown.join(u' '), "Recibimos por: " + receipt);

    testing_support::TempProgramFolder folder;
    const QString pdf = folder.file("recibo.pdf");
    report::WritePdf(cell.report, pdf);
    EXPECT_EQ(report_test::PdfPages(pdf), plan.PageCount());

    // A text that fits a page goes whole to the next page when the room
    // left is too short for it, as a row does: never cut when it need not be.
    const QString note = QStringList(40, QStringLiteral("observación")).join(u' ');
    OneCell whole(R"({"campo": "X.Valor", "titulo": "Valor", "ancho": 2000})", QVariant("fila"),
                  (R"(, "pieReporte": [{"texto": ")" + note + R"("}])").toUtf8());
    const int perPage = whole.Plan().rowsPerPage;
    for (int n = perPage - 8; n <= perPage; ++n) {
        while (whole.report.rows.size() < n) whole.report.rows << report::Row{QVariant(QStringLiteral("fila"))};
        const report::PagePlan notes = whole.Plan();
        int pieces = 0;
        for (const report::PlanPage& page : notes.pages)
            for (const report::PlanBlock& b : page.blocks)
                if (b.band == &whole.report.definition.reportFooter[0]) {
                    ++pieces;
                    EXPECT_GT(b.texts.size(), 3) << n;
                }
        EXPECT_EQ(pieces, 1) << n;
    }

    // A band line of 72 points on a page with room for 16 mm only.
    OneCell tall(R"({"campo": "X.Valor", "titulo": "Valor", "ancho": 2000})", QVariant("uno"),
                 R"(, "papel": "carta", "orientacion": "horizontal", "margenes": {"superior": 100, "inferior": 100},
                    "pieReporte": [{"texto": "Total", "tamano": 72}])");
    EXPECT_EQ(testing_support::ErrorNumber([&] { tall.Plan(); }), report::err::NoEntraEnPagina);
    const QString refused = folder.file("alto.pdf");
    EXPECT_EQ(testing_support::ErrorNumber([&] { report::WritePdf(tall.report, refused); }), report::err::NoEntraEnPagina);
    EXPECT_FALSE(QFile::exists(refused));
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

// A roll longer than a PDF's longest page (200 inches) goes on on a next
// roll page: each page at most that long and as long as its content, every
// row once and in order, and a PDF reader reads every one.
TEST(Roll, LongerThanAPdfPageGoesOnOnANextRollPage) {
    OneCell cell(R"({"campo": "X.Valor", "titulo": "Valor", "ancho": 2000})", QVariant("fila 0"),
                 R"(, "papel": {"ancho": 80}, "pie": ["Rollo {Pagina} de {Paginas}"])");
    const int rows = 15000;
    for (int i = 1; i < rows; ++i) cell.report.rows << report::Row{QVariant(QStringLiteral("fila %1").arg(i))};
    const report::PagePlan plan = cell.Plan();
    ASSERT_GT(plan.PageCount(), 1);
    int next = 0;
    for (const report::PlanPage& page : plan.pages) {
        const double length = page.layout.fullRect(QPageLayout::Millimeter).height();
        EXPECT_LE(length, 14400 / 72.0 * 25.4);
        double bottom = 0;
        for (const report::PlanBlock& b : page.blocks) {
            bottom = std::max(bottom, b.top + b.height);
            if (b.kind == report::PlanBlock::Detail) {
                EXPECT_EQ(b.texts.value(0).text, QStringLiteral("fila %1").arg(next++));
            }
        }
        EXPECT_NEAR(length, bottom * 25.4 / plan.dpi + cell.report.definition.marginBottom, 0.01);
    }
    EXPECT_EQ(next, rows);

    testing_support::TempProgramFolder folder;
    const QString pdf = folder.file("rollo.pdf");
    report::WritePdf(cell.report, pdf);
    EXPECT_EQ(report_test::PdfPages(pdf), plan.PageCount());
    // Each page of the file as long as its page of the plan (the last one shorter).
    QProcess info;
    info.start("pdfinfo", {"-f", "1", "-l", QString::number(plan.PageCount()), pdf});
    info.waitForFinished(60000);
    const QString sizes = QString::fromUtf8(info.readAllStandardOutput());
    int seen = 0;
    for (auto it = QRegularExpression("Page +([0-9]+) size: *[0-9.]+ x ([0-9.]+) pts").globalMatch(sizes); it.hasNext(); ++seen) {
        const auto m = it.next();
        const int page = m.captured(1).toInt() - 1;
        ASSERT_LT(page, plan.PageCount());
        EXPECT_NEAR(m.captured(2).toDouble(), plan.pages[page].layout.fullRect(QPageLayout::Point).height(), 1) << page;
    }
    EXPECT_EQ(seen, plan.PageCount());
    EXPECT_LT(plan.pages.last().layout.fullRect(QPageLayout::Point).height(),
              plan.pages.first().layout.fullRect(QPageLayout::Point).height() - 100);
    const QString text = report_test::PdfText(pdf);
    for (const int i : {0, 5656, 5657, 9999, rows - 1}) EXPECT_TRUE(text.contains(QStringLiteral("fila %1\n").arg(i))) << i;
    EXPECT_TRUE(text.contains(QStringLiteral("Rollo %1 de %1").arg(plan.PageCount())));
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

TEST(Texts, WrapWholeWordsAndNeverRefuseThePrint) {
    // A column with no flag: the receipt's number column with a cheque's
    // drawer, a name, a word too wide for the column, a text with a break.
    struct Case {
        const char* column;
        QString value;
        QStringList lines;  // as laid out; empty: the value is only checked whole
        bool smaller = false;
    };
    const QString word = QStringLiteral("Anticonstitucionalmente");
    const QList<Case> cases = {
        {R"({"campo": "X.Valor", "titulo": "", "ancho": 1700})", "12345678 (30/71234567/9)",
         {"12345678", "(30/71234567/9)"}},
        {R"({"campo": "X.Valor", "titulo": "", "ancho": 2000})", "Supermercados Cooperativos del Noroeste Argentino Limitada", {}},
        // The long word shrinks the cell so that it is not split.
        {R"({"campo": "X.Valor", "titulo": "", "ancho": 2000})", word + " y algo más", {word, "y algo más"}, true},
        {R"({"campo": "X.Valor", "titulo": "", "ancho": 1100, "ajustar": true})", "L-2026-0012345 de 12/2026", {}, true},
        {R"({"campo": "X.Valor", "titulo": "", "ancho": 3000})", "Línea 1\nLínea 2", {"Línea 1", "Línea 2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((QString::fromUtf8(c.column) + u' ' + c.value).toStdString());
        OneCell cell(c.column, QVariant(c.value));
        const report::PagePlan plan = cell.Plan();
        QStringList lines;
        for (const report::PlacedText& t : DetailTexts(plan)) {
            lines << t.text;
            EXPECT_LE(QFontMetricsF(plan.fonts[t.font], &cell.metrics).horizontalAdvance(t.text), t.box.width() + 0.5);
            EXPECT_EQ(plan.fonts[t.font].pointSizeF() < cell.report.definition.cellPoints, c.smaller) << t.text.toStdString();
        }
        if (!c.lines.isEmpty()) {
            EXPECT_EQ(lines.join(u'|').toStdString(), c.lines.join(u'|').toStdString());
        }
        // Every word whole on a line of its own making.
        for (const QString& w : c.value.split(QRegularExpression("\\s+")))
            EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [&](const QString& l) { return l.split(u' ').contains(w); }))
                << w.toStdString();
        EXPECT_FALSE(lines.join(u' ').contains(QStringLiteral("…")));
    }
}

TEST(Bands, NamesWrapCodesShrinkAndOnlyRecortarCuts) {
    const QString name = QStringLiteral("Distribuidora Mayorista del Litoral y Cuyo Sociedad Anonima");
    const QByteArray formulas = R"(, "encabezado": [[{"texto": "{X.Valor}", "alineacion": "izquierda", "tamano": 13},
        {"texto": "FACTURA", "alineacion": "derecha", "tamano": 13}]])";
    struct Case {
        QString value;
        const char* flag;
        int lines;       // of the first share
        bool smaller;
        bool cut;
    };
    const QList<Case> cases = {
        {name, "", 2, false, false},
        {name, R"(, "recortar": true)", 1, false, true},
        // A code of the width of the share: one smaller line, never cut.
        {QStringLiteral("3071234567901234567890123456789012345678"), "", 1, true, false},
        {QStringLiteral("3071234567901234567890123456789012345678"), R"(, "recortar": true)", 1, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value.toStdString() + c.flag);
        QByteArray extra = formulas;
        extra.replace(R"("tamano": 13},)", QByteArray(R"("tamano": 13)") + c.flag + "},");
        OneCell cell(R"({"campo": "X.Valor", "titulo": "Valor", "ancho": 2000})", QVariant(c.value), extra);
        cell.report.rows[0] << QVariant(c.value);  // the band's cell
        const report::PagePlan plan = cell.Plan();
        QStringList share;
        for (const report::PlanBlock& b : plan.pages[0].blocks)
            if (b.kind == report::PlanBlock::Band)
                for (const report::PlacedText& t : b.texts)
                    if (t.column == 0) {
                        share << t.text;
                        EXPECT_EQ(plan.fonts[t.font].pointSizeF() < 13, c.smaller);
                        EXPECT_LE(QFontMetricsF(plan.fonts[t.font], &cell.metrics).horizontalAdvance(t.text),
                                  t.box.width() + 0.5);
                    }
        EXPECT_EQ(share.size(), c.lines) << share.join(u'|').toStdString();
        EXPECT_GT(share.size(), 0);
        EXPECT_EQ(share.join(u'|').contains(QStringLiteral("…")), c.cut);
        if (!c.cut) {
            EXPECT_EQ(share.join(u' ').toStdString(), c.value.toStdString());
        }
    }
}

TEST(PageNumbers, AreInBeforeTheTextIsFittedAndAValueKeepsItsBraces) {
    // A narrow share: "Página 1 de 1" whole, never "Página {PaginaGru…".
    for (const char* tokens : {"{Pagina} de {Paginas}", "{PaginaGrupo} de {PaginasGrupo}"}) {
        SCOPED_TRACE(tokens);
        OneCell cell(R"({"campo": "X.Valor", "titulo": "Valor", "ancho": 2000})", QVariant("Valor {Pagina} literal"),
                     QByteArray(R"(, "pie": [["a", "b", "c", "d", "e", "f", {"texto": "Página )") + tokens +
                         R"("}]], "encabezado": ["{X.Valor}"])");
        cell.report.rows[0] << cell.report.rows[0][0];  // the band's cell
        const report::PagePlan plan = cell.Plan();
        QStringList foot, head;
        for (const report::PlanBlock& b : plan.pages[0].blocks)
            for (const report::PlacedText& t : b.texts) {
                if (b.kind == report::PlanBlock::Band && t.column == 6) foot << t.text;
                if (b.kind == report::PlanBlock::Band && t.text.contains("Valor")) head << t.text;
            }
        EXPECT_EQ(foot.join(u' ').toStdString(), "Página 1 de 1");
        EXPECT_EQ(head.join(u'|').toStdString(), "Valor {Pagina} literal");
    }
}

TEST(StreamedPages, AreThePagesOfTheWholeLayoutAndTheirNumbersRight) {
    // The PDF is laid out a page at a time. A report with page numbers is
    // kept whole up to a bound, past it counted first without keeping its
    // pages (rows of many lines and vouchers of many pages make the guessed
    // counts wrong). Whatever the report and the bound, the pages handed
    // over are those of the layout kept whole, text for text.
    const QString wrapped = QStringLiteral("fila con un texto que ocupa varias líneas en su columna angosta");
    const QByteArray column = R"({"campo": "X.Valor", "titulo": "Valor", "ancho": 2000})";
    struct Case {
        const char* name;
        QByteArray extra;
        std::function<QVariant(int)> value;
        int rows;
    };
    const QList<Case> cases = {
        {"filas de una línea", R"(, "pie": [{"texto": "Página {Pagina} de {Paginas}"}])",
         [](int i) { return QVariant(QStringLiteral("fila %1").arg(i)); }, 400},
        {"filas de varias líneas, el pie angosto",
         R"(, "pie": [["a", "b", "c", "d", "e", "f", "g", {"texto": "Pág. {Pagina} de {Paginas}"}]])",
         [&](int) { return QVariant(wrapped); }, 300},
        {"comprobantes de varias páginas",
         R"j(, "grupos": [{"campo": "X.Valor", "saltoDePagina": true, "encabezado": ["Comprobante {X.Valor}"]}],
            "encabezado": [{"texto": "Hoja {PaginaGrupo} de {PaginasGrupo} ({Pagina}/{Paginas})"}])j",
         [](int i) { return QVariant(QStringLiteral("C%1").arg(i / 130)); }, 400},
        {"sin números de página", R"(, "pie": ["Impreso el {FechaImpresion}"])",
         [&](int) { return QVariant(wrapped); }, 300},
        {"rollo", R"(, "papel": {"ancho": 80}, "pie": ["{Pagina} de {Paginas}"])",
         [](int i) { return QVariant(QStringLiteral("fila %1").arg(i)); }, 200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OneCell cell(column, c.value(0), c.extra);
        // Every field of the bands (the group's included) holds the row's value.
        const qsizetype fields = report::PreparedReport::RowFields(cell.report.definition).size();
        cell.report.rows.clear();
        for (int i = 0; i < c.rows; ++i) cell.report.rows << report::Row(fields, c.value(i));
        const report::PagePlan whole = cell.Plan();

        // Kept whole (0: no bound), counted from the start, dropped part-way.
        for (const qsizetype kept : {report::kKeptTexts, qsizetype(0), qsizetype(150), qsizetype(500)}) {
            SCOPED_TRACE(kept);
            QVector<report::PlanPage> pages;
            QPageLayout paper;
            const auto keep = [&](const report::PagePlan& plan, const report::PlanPage& page) {
                pages << page;
                paper = plan.pageLayout;
            };
            report::LayOutPages(cell.report, &cell.metrics, keep, kept);
            ASSERT_EQ(pages.size(), whole.PageCount());
            ASSERT_GT(pages.size(), c.extra.contains("papel") ? 0 : 2);
            EXPECT_TRUE(paper.isEquivalentTo(whole.pageLayout));
            for (int p = 0; p < pages.size(); ++p) {
                const auto texts = [](const report::PlanPage& page) {
                    QStringList out;
                    for (const report::PlanBlock& b : page.blocks)
                        for (const report::PlacedText& t : b.texts)
                            out << QStringLiteral("%1 %2 %3 %4").arg(t.text).arg(t.x).arg(t.baseline).arg(t.font);
                    return out.join(u'\n').toStdString();
                };
                ASSERT_EQ(texts(pages[p]), texts(whole.pages[p])) << "página " << p + 1;
            }
        }
    }
    // The right counts on every page of the PDF written from the streamed pages.
    testing_support::TempProgramFolder folder;
    OneCell cell(column, QVariant(wrapped), cases[1].extra);
    for (int i = 1; i < cases[1].rows; ++i) cell.report.rows << report::Row{QVariant(wrapped)};
    const QString pdf = folder.file("paginas.pdf");
    report::WritePdf(cell.report, pdf);
    const int count = PdfPages(pdf);
    ASSERT_GT(count, 9);
    for (int p = 1; p <= count; ++p)
        EXPECT_TRUE(PdfText(pdf, p, p).simplified().contains(QStringLiteral("Pág. %1 de %2").arg(p).arg(count))) << p;
}

TEST(StreamedPages, PicturesCountTowardsWhatIsKept) {
    // A report with page numbers and a picture on every row: the pictures'
    // memory counts towards the bound, so a long one is not kept whole.
    OneCell cell(R"({"campo": "X.Valor", "titulo": "Valor", "ancho": 2000},
                    {"campo": "X.Foto", "titulo": "Foto", "ancho": 1000, "imagen": {"ancho": 20, "alto": 20}})",
                 QVariant("fila"), R"(, "pie": ["{Pagina} de {Paginas}"])");
    QImage picture(300, 300, QImage::Format_RGB32);  // 351 KiB decoded
    picture.fill(Qt::darkCyan);
    QBuffer png;
    png.open(QIODevice::WriteOnly);
    ASSERT_TRUE(picture.save(&png, "PNG"));
    cell.report.rows.clear();
    for (int i = 0; i < 150; ++i) cell.report.rows << report::Row{QVariant(QStringLiteral("fila %1").arg(i)), png.data()};
    qsizetype most = 0;
    int pages = 0;
    report::LayOutPages(cell.report, &cell.metrics, [&](const report::PagePlan& plan, const report::PlanPage& page) {
        ++pages;
        qsizetype held = 0;
        for (const report::PlanPage& kept : plan.pages)
            for (const report::PlanBlock& b : kept.blocks)
                for (const report::PlacedImage& im : b.images) held += im.image.sizeInBytes();
        for (const report::PlanBlock& b : page.blocks)
            for (const report::PlacedImage& im : b.images) held += im.image.sizeInBytes();
        most = std::max(most, held);
    });
    EXPECT_GT(pages, 10);
    EXPECT_LT(most, 16 << 20) << "150 pictures of 351 KiB kept at once";
}

TEST(PageNumbers, ACountThatNeedsMoreLinesLaysThePagesOutAgain) {
    // Rows of three lines over many pages: the first guess of the count
    // (single-line rows) is wrong, and its digits may make the foot wrap.
    // Every page says its number and the real count, whole in its share.
    const QString row = QStringLiteral("fila con un texto que ocupa varias líneas en su columna angosta");
    OneCell cell(R"({"campo": "X.Valor", "titulo": "Valor", "ancho": 2000})", QVariant(row),
                 R"(, "pie": [["a", "b", "c", "d", "e", "f", "g", {"texto": "Pág. {Pagina} de {Paginas}"}]])");
    for (int i = 0; i < 299; ++i) cell.report.rows << report::Row{QVariant(row)};
    const report::PagePlan plan = cell.Plan();
    ASSERT_GT(plan.PageCount(), 9);
    for (int p = 0; p < plan.PageCount(); ++p) {
        QStringList foot;
        for (const report::PlanBlock& b : plan.pages[p].blocks)
            for (const report::PlacedText& t : b.texts)
                if (b.kind == report::PlanBlock::Band && t.column == 7) {
                    foot << t.text;
                    EXPECT_LE(QFontMetricsF(plan.fonts[t.font], &cell.metrics).horizontalAdvance(t.text),
                              t.box.width() + 0.5);
                }
        EXPECT_EQ(foot.join(u' ').toStdString(), QStringLiteral("Pág. %1 de %2").arg(p + 1).arg(plan.PageCount()).toStdString())
            << p;
    }
}
