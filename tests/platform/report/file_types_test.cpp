// The RTF and spreadsheet file types, read back by outside readers: the RTF
// holds the same texts as the HTML of the same plan (heads, rows, group sums,
// feet), Spanish letters in the code page; the workbook one row per detail
// row, each value with its type and format.
#include "platform/report/html_writer.h"
#include "platform/report/report_engine.h"
#include "platform/report/rtf_writer.h"
#include "platform/report/workbook_check.h"
#include "platform/report/xlsx_writer.h"
#include "report_fixture.h"

#include <QRegularExpression>
#include <QStringDecoder>

using namespace report_test;

namespace {

report::ColumnDef Column(const char* field, const char* caption, int width, const char* format = "") {
    report::ColumnDef c;
    c.field = QString::fromUtf8(field);
    c.caption = QString::fromUtf8(caption);
    c.width = width;
    c.format = QString::fromUtf8(format);
    return c;
}

report::TextLine Text(const char* text) {
    report::TextLine l;
    l.text = QString::fromUtf8(text);
    return l;
}

// Two groups of sales: texts with Spanish letters and a character the code
// page lacks, amounts with a negative section, dates, counts, a yes/no, a
// whole number beyond 2^53 and an empty row.
report::PreparedReport Sales() {
    report::PreparedReport r;
    r.name = "ventas.rpt";
    r.definition.title = "Ventas por rubro";
    r.definition.query = "SELECT 1 AS [T.A]";
    r.definition.landscape = true;
    r.definition.columns = {Column("T.Rubro", "Rubro", 1800), Column("T.Descripcion", "Descripción", 3200),
                            Column("T.Importe", "Importe", 1800, "#,##0.00;(#,##0.00)"),
                            Column("T.Fecha", "Fecha", 1800, "dd/mm/yyyy"), Column("T.Cantidad", "Cantidad", 1800),
                            Column("T.Activo", "Activo", 1800), Column("T.Serie", "Serie", 3200)};
    r.definition.header = {{Text("{@empresa}")}};
    r.formulas.Set("empresa", "Compañía Ñandú & Cía {x}");
    r.definition.footer = {{Text("Página {Pagina} de {Paginas}")}};
    report::GroupDef g;
    g.field = "T.Rubro";
    g.head = {{Text("Rubro: {T.Rubro}")}};
    report::TextLine sum = Text("Total {T.Rubro}: {Suma(T.Importe)}");
    sum.format = "#,##0.00;(#,##0.00)";
    g.foot = {{sum}};
    r.definition.groups = {g};
    r.definition.reportFooter = {{Text("Fin del listado")}};
    for (const report::ColumnDef& c : r.definition.columns) r.fields << c.field;  // the bands name columns only
    const QDateTime june(QDate(2021, 6, 30), QTime(0, 0));
    r.rows = {
        {"Almacén", "Azúcar ñandú €1 😀", 1234.5, june, qint64(3), true, qint64(9223372036854775807LL)},
        {"Almacén", "Yerba mate", -1.5, QDateTime(QDate(2021, 7, 1), QTime(15, 40)), qint64(-2), false, qint64(7)},
        {"Limpieza", "Lavandina", 0.25, QVariant(), QVariant(), QVariant(), QVariant()},
    };
    r.printDate = QDateTime(QDate(2026, 12, 13), QTime(10, 0));
    return r;
}

QString Output(const QString& program, const QStringList& args) {
    QProcess p;
    p.start(program, args);
    p.waitForFinished(120000);
    EXPECT_EQ(p.exitCode(), 0) << QString::fromUtf8(p.readAllStandardError()).toStdString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The texts of the HTML's cells and band shares, in order.
QStringList HtmlTexts(const QString& path) {
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    const QString html = QString::fromUtf8(f.readAll());
    static const QRegularExpression cell(QStringLiteral("<(td|th|div) style=[^>]*>(.*?)</(td|th|div)>"));
    QStringList out;
    for (auto it = cell.globalMatch(html); it.hasNext();) {
        QString t = it.next().captured(2);
        t.replace(QRegularExpression("<img[^>]*>"), QString()).replace("<br>", " ");
        t.replace("&lt;", "<").replace("&gt;", ">").replace("&quot;", "\"").replace("&#39;", "'").replace("&amp;", "&");
        if (!t.isEmpty()) out << t;
    }
    return out;
}

// A reader of the RTF the writer emits: groups, control words, \'hh in
// Windows-1252, \uN with its one fallback character; each \cell and \par
// ends a text. Destination groups (font table, information, pictures) are
// skipped.
QStringList RtfTexts(const QByteArray& rtf) {
    QStringList out;
    QString text;
    QByteArray pendingBytes;
    QStringDecoder cp1252("windows-1252");
    auto flushBytes = [&] {
        if (!pendingBytes.isEmpty()) text += cp1252.decode(pendingBytes);
        pendingBytes.clear();
    };
    auto end = [&] {
        flushBytes();
        if (!text.trimmed().isEmpty()) out << text.trimmed();
        text.clear();
    };
    int depth = 0, skipFrom = -1, skipFallback = 0;
    for (qsizetype i = 0; i < rtf.size(); ++i) {
        const char c = rtf[i];
        if (c == '{') {
            ++depth;
            continue;
        }
        if (c == '}') {
            if (depth == skipFrom) skipFrom = -1;
            --depth;
            continue;
        }
        if (c == '\n' || c == '\r') continue;
        const bool skipping = skipFrom >= 0;
        if (c != '\\') {
            if (skipFallback > 0) {
                --skipFallback;
                continue;
            }
            if (!skipping) {
                flushBytes();
                text += QChar::fromLatin1(c);
            }
            continue;
        }
        const char n = i + 1 < rtf.size() ? rtf[i + 1] : '\0';
        if (n == '\\' || n == '{' || n == '}') {
            if (!skipping) {
                flushBytes();
                text += QChar::fromLatin1(n);
            }
            ++i;
            continue;
        }
        if (n == '\'') {
            if (!skipping) pendingBytes += char(rtf.mid(i + 2, 2).toInt(nullptr, 16));
            i += 3;
            continue;
        }
        qsizetype j = i + 1;
        while (j < rtf.size() && std::isalpha(uchar(rtf[j]))) ++j;
        const QByteArray word = rtf.mid(i + 1, j - i - 1);
        qsizetype k = j;
        if (k < rtf.size() && rtf[k] == '-') ++k;
        while (k < rtf.size() && std::isdigit(uchar(rtf[k]))) ++k;
        const int param = rtf.mid(j, k - j).toInt();
        if (k < rtf.size() && rtf[k] == ' ') ++k;
        i = k - 1;
        if (skipping) continue;
        if (word == "fonttbl" || word == "info" || word == "pict") skipFrom = depth;
        else if (word == "par" || word == "cell") end();
        else if (word == "line" || word == "tab") text += u' ';
        else if (word == "u") {
            flushBytes();
            text += QChar(char16_t(qint16(param)));
            skipFallback = 1;
        }
    }
    end();
    return out;
}

}  // namespace

TEST(FileTypes, RtfHoldsTheTextsOfTheHtmlInTheCodePageAndUnrtfReadsThem) {
    testing_support::TempProgramFolder folder;
    const report::PreparedReport r = Sales();
    const QString rtf = folder.file("ventas.rtf"), html = folder.file("ventas.htm");
    report::WriteRtf(r, rtf);
    report::WriteHtml(r, html);
    const QByteArray bytes = folder.read("ventas.rtf");
    // Only 7-bit bytes; the Spanish letters as code-page escapes.
    EXPECT_FALSE(std::any_of(bytes.begin(), bytes.end(), [](char c) { return uchar(c) >= 0x80; }));
    for (const char* escape : {"Compa\\'f1\\'eda \\'d1and\\'fa", "Descripci\\'f3n", "Az\\'facar \\'f1and\\'fa \\'801 \\u-10179?\\u-8704?",
                               "Almac\\'e9n", "\\{x\\}"})
        EXPECT_TRUE(bytes.contains(escape)) << escape;

    const QStringList texts = RtfTexts(bytes);
    EXPECT_EQ(texts.join(u'|').toStdString(), HtmlTexts(html).join(u'|').toStdString());
    const QStringList expected = {
        "Compañía Ñandú & Cía {x}", "Rubro: Almacén", "Rubro", "Descripción", "Importe", "Fecha", "Cantidad", "Activo",
        "Serie", "Almacén", "Azúcar ñandú €1 😀", "1.234,50", "30/06/2021", "3", "Sí", "9223372036854775807",
        "Almacén", "Yerba mate", "(1,50)", "01/07/2021", "-2", "No", "7", "Total Almacén: 1.233,00",
        "Rubro: Limpieza", "Rubro", "Descripción", "Importe", "Fecha", "Cantidad", "Activo", "Serie", "Limpieza", "Lavandina", "0,25", "Total Limpieza: 0,25", "Fin del listado", "Página 1 de 1"};
    EXPECT_EQ(texts.join(u'|').toStdString(), expected.join(u'|').toStdString());

    // An outside reader finds every value once, in order.
    QProcess unrtf;  // it writes the code page's bytes
    unrtf.start("unrtf", {"--text", rtf});
    unrtf.waitForFinished(120000);
    const QString plain = QStringDecoder("windows-1252").decode(unrtf.readAllStandardOutput());
    qsizetype at = 0;
    for (QString value : expected) {
        value = value.section("€", 0, 0);  // this reader shows "€" and what the code page lacks its own way
        const qsizetype found = plain.indexOf(value, at);
        EXPECT_GE(found, 0) << value.toStdString() << "\n" << plain.toStdString();
        if (found >= 0) at = found + value.size();
    }
}

TEST(FileTypes, WorkbookHasTheCaptionsThenOneRowPerDetailRowWithTypesAndFormats) {
    testing_support::TempProgramFolder folder;
    const QString xlsx = folder.file("ventas.xlsx");
    report::WriteXlsx(Sales(), xlsx);
    const QString script = QStringLiteral(
        "import openpyxl, sys\n"
        "wb = openpyxl.load_workbook(sys.argv[1])\n"
        "print(len(wb.worksheets), wb.worksheets[0].title)\n"
        "for row in wb.worksheets[0].iter_rows():\n"
        "    print('|'.join('' if c.value is None else '%s:%s:%s' % (type(c.value).__name__, c.value, c.number_format)"
        " for c in row))\n");
    const QStringList lines = Output("/usr/bin/python3", {"-c", script, xlsx}).split(u'\n', Qt::SkipEmptyParts);
    const QStringList expected = {
        "1 Ventas por rubro",
        "str:Rubro:General|str:Descripción:General|str:Importe:General|str:Fecha:General|str:Cantidad:General|"
        "str:Activo:General|str:Serie:General",
        "str:Almacén:General|str:Azúcar ñandú €1 😀:General|float:1234.5:#,##0.00;(#,##0.00)|"
        "datetime:2021-06-30 00:00:00:dd/mm/yyyy|int:3:General|bool:True:General|str:9223372036854775807:General",
        "str:Almacén:General|str:Yerba mate:General|float:-1.5:#,##0.00;(#,##0.00)|"
        "datetime:2021-07-01 15:40:00:dd/mm/yyyy|int:-2:General|bool:False:General|int:7:General",
        "str:Limpieza:General|str:Lavandina:General|float:0.25:#,##0.00;(#,##0.00)||||",
    };
    EXPECT_EQ(lines.join(u'\n').toStdString(), expected.join(u'\n').toStdString());
}

// The read-back that lets a workbook take its name: the whole file passes,
// a file cut anywhere or with a byte changed in a part does not.
TEST(FileTypes, AWorkbookCutShortOrChangedIsNotWhole) {
    testing_support::TempProgramFolder folder;
    report::WriteXlsx(Sales(), folder.file("ventas.xlsx"));
    const QByteArray whole = folder.read("ventas.xlsx");
    ASSERT_TRUE(report::WholeWorkbook(whole));
    for (qsizetype cut : {qsizetype(0), qsizetype(30), whole.size() / 2, whole.size() - 23, whole.size() - 1})
        EXPECT_FALSE(report::WholeWorkbook(whole.left(cut))) << cut;
    const qsizetype sheet = whole.indexOf("xl/worksheets/sheet1.xml");
    ASSERT_GT(sheet, 0);
    QByteArray changed = whole;
    changed[sheet + 40] = char(changed[sheet + 40] ^ 0x55);  // inside the part's compressed data
    EXPECT_FALSE(report::WholeWorkbook(changed));
    // A character no XML text may hold does not make the workbook unwritable.
    report::PreparedReport odd = Sales();
    odd.rows[2][1] = QStringLiteral("Lavandina \uFFFF\uFFFE fin");
    EXPECT_NO_THROW(report::WriteXlsx(odd, folder.file("raro.xlsx")));
}

// Through the engine: "PrintFileType" 15 and 25, as a number or its text.
TEST_F(ReportTest, PrintFileTypesRtfAndSpreadsheetWriteTheirFiles) {
    Article("1", "Harina 000", "0001");
    Shortage(QDateTime(QDate(2021, 6, 1), QTime(10, 0)), "1", "Harina 000");
    engine.SetDestinoReporte(engine.ConstanteArchivo());
    for (const QVariant& type : {QVariant("15"), QVariant(25)}) {
        const QString path = folder.file(type.toInt() == 15 ? "faltantes.rtf" : "faltantes.xlsx");
        engine.Opcion("PrintFileName", path);
        engine.Opcion("PrintFileType", type);
        engine.Imprimir("TresquelManual", {}, "", "");
        const QByteArray bytes = folder.read(QFileInfo(path).fileName());
        EXPECT_TRUE(bytes.startsWith(type.toInt() == 15 ? "{\\rtf1" : "PK")) << type.toString().toStdString();
    }
    EXPECT_TRUE(Output("unrtf", {"--text", folder.file("faltantes.rtf")}).contains("Harina 000"));
}
