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

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <sys/stat.h>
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

// What the code page lacks goes as \uN with "?" for old readers, never as
// a "?" or a look-alike alone; an outside reader reads it back.
TEST(FileTypes, RtfWritesWhatTheCodePageLacksAsUnicode) {
    testing_support::TempProgramFolder folder;
    report::PreparedReport r = Sales();
    r.rows[0][1] = QString::fromUtf8("Ω → ≠ Ł ü €");
    const QString rtf = folder.file("letras.rtf");
    report::WriteRtf(r, rtf);
    const QByteArray bytes = folder.read("letras.rtf");
    EXPECT_TRUE(bytes.contains("\\u937? \\u8594? \\u8800? \\u321? \\'fc \\'80")) << bytes.toStdString();
    EXPECT_TRUE(RtfTexts(bytes).contains(QString::fromUtf8("Ω → ≠ Ł ü €")));
    QProcess unrtf;
    unrtf.start("unrtf", {"--html", rtf});
    unrtf.waitForFinished(120000);
    const QString html = QString::fromUtf8(unrtf.readAllStandardOutput());
    for (const char* entity : {"&Omega;", "&rarr;"}) EXPECT_TRUE(html.contains(entity)) << entity;
}

// The sheet of a workbook as openpyxl reads it, one line a row: each cell
// "type:value:number format", empty for none.
QStringList SheetLines(const QString& xlsx, QString* title = nullptr) {
    const QString script = QStringLiteral(
        "import openpyxl, sys\n"
        "wb = openpyxl.load_workbook(sys.argv[1])\n"
        "print(len(wb.worksheets), ascii(wb.worksheets[0].title))\n"
        "for row in wb.worksheets[0].iter_rows():\n"
        "    print('|'.join('' if c.value is None else '%s:%s:%s' % (type(c.value).__name__, c.value, c.number_format)"
        " for c in row).rstrip('|'))\n");
    QStringList lines = Output("/usr/bin/python3", {"-c", script, xlsx}).split(u'\n');
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    const QString first = lines.isEmpty() ? QString() : lines.takeFirst();
    if (title) *title = first;
    return lines;
}

TEST(FileTypes, WorkbookHoldsTheHeadsRowsAndGroupSumsInThePlansOrderWithTypesAndFormats) {
    testing_support::TempProgramFolder folder;
    const QString xlsx = folder.file("ventas.xlsx");
    report::WriteXlsx(Sales(), xlsx);
    QString title;
    const QStringList lines = SheetLines(xlsx, &title);
    EXPECT_EQ(title, "1 'Ventas por rubro'");
    const QString captions = "str:Rubro:General|str:Descripción:General|str:Importe:General|str:Fecha:General|"
                             "str:Cantidad:General|str:Activo:General|str:Serie:General";
    const QStringList expected = {
        "str:Compañía Ñandú & Cía {x}:General",
        "str:Rubro: Almacén:General",
        captions,
        "str:Almacén:General|str:Azúcar ñandú €1 😀:General|float:1234.5:#,##0.00;(#,##0.00)|"
        "datetime:2021-06-30 00:00:00:dd/mm/yyyy|int:3:General|bool:True:General|str:9223372036854775807:General",
        "str:Almacén:General|str:Yerba mate:General|float:-1.5:#,##0.00;(#,##0.00)|"
        "datetime:2021-07-01 15:40:00:dd/mm/yyyy|int:-2:General|bool:False:General|int:7:General",
        "int:1233:\"Total Almacén: \"#,##0.00;\"Total Almacén: \"(#,##0.00)",
        "str:Rubro: Limpieza:General",
        captions,
        "str:Limpieza:General|str:Lavandina:General|float:0.25:#,##0.00;(#,##0.00)",
        "float:0.25:\"Total Limpieza: \"#,##0.00;\"Total Limpieza: \"(#,##0.00)",
        "str:Fin del listado:General",
        "str:Página 1 de 1:General",
    };
    EXPECT_EQ(lines.join(u'\n').toStdString(), expected.join(u'\n').toStdString());
}

namespace {

report::SubreportDef Sub(const char* name, QList<report::ColumnDef> columns, QList<report::SubreportLink> links,
                         bool perGroup = false) {
    report::SubreportDef s;
    s.name = name;
    s.query = "SELECT 1 AS [S.A]";
    s.columns = columns;
    s.links = links;
    s.perGroup = perGroup;
    return s;
}

// Two vouchers of one job, each on its pages: the company's head, the
// voucher's head, the items (amounts and a due date kept as texts in the
// Argentine form, as the print table keeps them), the series and lots of
// each item, the voucher's observations and its total.
report::PreparedReport Vouchers() {
    report::PreparedReport r;
    r.name = "FC.rpt";
    r.definition.title = "Factura A";
    r.definition.query = "SELECT 1 AS [T.A]";
    r.definition.columns = {Column("T.Codigo", "Código", 2000), Column("T.Desc", "Descripción", 3000),
                            Column("T.Importe", "Importe", 1800, "#,##0.00"),
                            Column("T.Vence", "Vence", 1500, "dd/mm/yyyy")};
    r.definition.header = {{Text("Distribuidora Mayorista del Litoral y Cuyo Sociedad Anonima")}};
    r.definition.footer = {{Text("Página {Pagina} de {Paginas}")}};
    report::GroupDef g;
    g.field = "T.Cpte";
    g.newPage = true;
    g.head = {{Text("Comprobante {T.Cpte}")}};
    report::TextLine sum = Text("{Suma(T.Importe)}");
    sum.format = "#,##0.00";
    g.foot = {{Text("Total"), sum}};
    r.definition.groups = {g};
    r.definition.subreports = {
        Sub("Series", {Column("S.Serie", "Serie", 2000), Column("S.Lote", "Lote", 2000)}, {{"T.Codigo", "S.Codigo"}}),
        Sub("Obs", {Column("O.Texto", "", 6000)}, {{"T.Cpte", "O.Cpte"}}, true)};
    r.fields = {"T.Codigo", "T.Desc", "T.Importe", "T.Vence", "T.Cpte"};
    r.rows = {
        {"7791234567890", "Yerba mate", "1.234.567,89", "  2021-06-15", "0001-00000042"},
        {"7790000000017", "Azúcar", "10,5", "15/07/2021", "0001-00000042"},
        {"7791234567890", "Yerba mate", "2", QVariant(), "0001-00000043"},
    };
    report::PreparedSubreport series{"Series", {"S.Serie", "S.Lote", "S.Codigo"}, {}};
    series.rows = {{"A-1", "L20", "7791234567890"}, {"A-2", "L21", "7791234567890"}, {"B-1", "", "7790000000017"}};
    report::PreparedSubreport obs{"Obs", {"O.Texto", "O.Cpte"}, {}};
    obs.rows = {{"Entregar por la mañana", "0001-00000042"}};
    r.subreports = {series, obs};
    r.printDate = QDateTime(QDate(2026, 12, 13), QTime(10, 0));
    return r;
}

}  // namespace

TEST(FileTypes, WorkbookOfAVoucherHoldsItsSubReportRowsAndTotalsTyped) {
    testing_support::TempProgramFolder folder;
    const QString xlsx = folder.file("CUENTA1.XLS");
    report::WriteXlsx(Vouchers(), xlsx);
    const QString head = "str:Distribuidora Mayorista del Litoral y Cuyo Sociedad Anonima:General";
    const QString captions = "str:Código:General|str:Descripción:General|str:Importe:General|str:Vence:General";
    const QString series = "str:Serie:General|str:Lote:General";
    const QStringList expected = {
        head,
        "str:Comprobante 0001-00000042:General",
        captions,
        "str:7791234567890:General|str:Yerba mate:General|float:1234567.89:#,##0.00|"
        "datetime:2021-06-15 00:00:00:dd/mm/yyyy",
        series,
        "str:A-1:General|str:L20:General",
        "str:A-2:General|str:L21:General",
        "str:7790000000017:General|str:Azúcar:General|float:10.5:#,##0.00|datetime:2021-07-15 00:00:00:dd/mm/yyyy",
        series,
        "str:B-1:General",
        "str:Entregar por la mañana:General",
        "str:Total:General|float:1234578.39:#,##0.00",
        "str:Página 1 de 2:General",
        head,
        "str:Comprobante 0001-00000043:General",
        captions,
        "str:7791234567890:General|str:Yerba mate:General|int:2:#,##0.00",
        series,
        "str:A-1:General|str:L20:General",
        "str:A-2:General|str:L21:General",
        "str:Total:General|int:2:#,##0.00",
        "str:Página 2 de 2:General",
    };
    // The reader goes by the name: a copy named as a workbook.
    ASSERT_TRUE(QFile::copy(xlsx, folder.file("leido.xlsx")));
    EXPECT_EQ(SheetLines(folder.file("leido.xlsx")).join(u'\n').toStdString(), expected.join(u'\n').toStdString());
}

// A band share's number beside its words is a number cell whose format
// writes the words: the one sum of the share, else its one field in a
// number format. Anything else stays the text the PDF shows.
TEST(FileTypes, WorkbookSumsBesideTheirWordsAreNumbers) {
    testing_support::TempProgramFolder folder;
    report::PreparedReport r;
    r.name = "sumas.rpt";
    r.definition.title = "Sumas";
    r.definition.query = "SELECT 1 AS [T.A]";
    r.definition.columns = {Column("T.Importe", "Importe", 1800, "#,##0.00")};
    const auto element = [](const char* text, const char* format = "") {
        report::TextLine l = Text(text);
        l.format = QString::fromUtf8(format);
        return l;
    };
    const struct {
        report::TextLine element;
        const char* cell;
    } cases[] = {
        {element("Neto gravado: {Suma(T.Importe)}"), "float:-1234.5:\"Neto gravado: \"#,##0.00"},
        {element("{Suma(T.Importe)} pesos", "#,##0.00;(#,##0.00)"), "float:-1234.5:#,##0.00\" pesos\";(#,##0.00)\" pesos\""},
        {element("Total: $ {T.Total}", "#,##0.00"), "int:1000:\"Total: $ \"#,##0.00"},
        {element("Último: {T.Importe}"), "str:Último: 0,50:General"},             // a field without a number format
        {element("{Suma(T.Importe)} y {Suma(T.Total)}"), "str:-1.234,50 y 2.000,00:General"},  // two sums
        {element("Dice \"{Suma(T.Importe)}\""), "str:Dice \"-1.234,50\":General"},      // a quote the format cannot hold
        {element("Fecha {T.Fecha}", "dd/mm/yyyy"), "str:Fecha 30/06/2021:General"},
    };
    report::GroupDef g;
    g.field = "T.Grupo";
    for (const auto& c : cases) g.foot << report::BandRow{c.element};
    r.definition.groups = {g};
    r.fields = {"T.Importe", "T.Grupo", "T.Total", "T.Fecha"};
    const QDateTime june(QDate(2021, 6, 30), QTime(0, 0));
    r.rows = {{-1235.0, "A", 1000, june}, {0.5, "A", 1000, june}};
    const QString xlsx = folder.file("sumas.xlsx");
    report::WriteXlsx(r, xlsx);
    const QStringList lines = SheetLines(xlsx);
    ASSERT_EQ(lines.size(), 1 + 2 + std::size(cases)) << lines.join(u'\n').toStdString();
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(lines[3 + i].toStdString(), cases[i].cell) << cases[i].element.text.toStdString();
}

// Texts come back as written, whatever they hold; whole numbers beyond what
// a sheet's number holds come back as their digits; a text longer than a
// cell goes on in the cells below; any title names a sheet.
TEST(FileTypes, WorkbookTextsAndWholeNumbersReadBackAsWritten) {
    testing_support::TempProgramFolder folder;
    report::PreparedReport r;
    r.name = "textos.rpt";
    r.definition.title = QString::fromUtf8("Z\x01€a");
    r.definition.query = "SELECT 1 AS [T.A]";
    r.definition.columns = {Column("T.A", "A", 3000), Column("T.N", "N", 3000, "0")};
    r.definition.columns[0].wrap = true;
    r.fields = {"T.A", "T.N"};
    // A long text: an escape and a surrogate pair where its first cell ends.
    QString longText = QString(32760, u'a') + "_x0041_😀" + QString(40000, u'b') + "fin";
    const QList<QVariant> texts = {
        "\r", "_x000D_", QString::fromUtf8("a\0b", 3), "línea 1\r\nlínea 2", "_X00fF_ y _x005F_", "__x0041__",
        "\x01\x1f", longText};
    const QList<QVariant> numbers = {qint64(9007199254740993LL), qint64(-9007199254740993LL),
                                     qint64(9007199254740992LL), QVariant::fromValue(quint64(18446744073709551615ULL)),
                                     "9007199254740993", "  12345  "};
    for (qsizetype i = 0; i < std::max(texts.size(), numbers.size()); ++i)
        r.rows << report::Row{texts.value(i), numbers.value(i)};
    r.printDate = QDateTime(QDate(2026, 12, 13), QTime(10, 0));
    const QString xlsx = folder.file("textos.xlsx");
    ASSERT_NO_THROW(report::WriteXlsx(r, xlsx));

    // openpyxl's values, and the texts (shared, or the sheet's own) decoded
    // by the standard's rule ("_xHHHH_" is that character, read left to
    // right), which openpyxl applies only in part.
    const QString script = QStringLiteral(
        "import openpyxl, sys, json, re, zipfile\n"
        "import xml.etree.ElementTree as ET\n"
        "wb = openpyxl.load_workbook(sys.argv[1])\n"
        "ws = wb.worksheets[0]\n"
        "ns = '{http://schemas.openxmlformats.org/spreadsheetml/2006/main}'\n"
        "z = zipfile.ZipFile(sys.argv[1])\n"
        "def texts(part, tag):\n"
        "    if part not in z.namelist(): return []\n"
        "    return [re.sub('_x([0-9A-Fa-f]{4})_', lambda m: chr(int(m.group(1), 16)), ''.join(si.itertext()))"
        " for si in ET.fromstring(z.read(part)).iter(ns + tag)]\n"
        "strings = texts('xl/sharedStrings.xml', 'si') + texts('xl/worksheets/sheet1.xml', 'is')\n"
        "print(json.dumps({'title': ws.title, 'strings': strings, 'rows': [[None if c.value is None else "
        "[type(c.value).__name__, str(c.value)] for c in row] for row in ws.iter_rows()]}))\n");
    const QJsonObject o = QJsonDocument::fromJson(Output("/usr/bin/python3", {"-c", script, xlsx}).toUtf8()).object();
    EXPECT_EQ(o["title"].toString(), QString::fromUtf8("Z€a"));
    const QJsonArray rows = o["rows"].toArray();
    ASSERT_GE(rows.size(), 1 + texts.size() + 2);
    auto cell = [&](int row, int col) { return rows[row].toArray()[col].toArray(); };
    // openpyxl: "\r", "_x000D_" and "a\0b" are three texts (NUL as the
    // replacement character). The sheet keeps its own texts, where openpyxl
    // decodes no escape: the text that reads as an escape shows its "_"
    // escaped; by the standard's rule (below) it is as written.
    const QStringList three = {"\r", "_x005F_x000D_", QString::fromUtf8("a\uFFFDb")};
    for (int i = 0; i < three.size(); ++i)
        EXPECT_EQ(cell(1 + i, 0)[0].toString() + ":" + cell(1 + i, 0)[1].toString(), "str:" + three[i]) << i;
    // By the standard's rule every text is as written.
    QStringList strings;
    for (const QJsonValue& v : o["strings"].toArray()) strings << v.toString();
    for (int i = 0; i < 7; ++i) {
        const QString written = i == 2 ? three[2] : texts[i].toString();
        EXPECT_TRUE(strings.contains(written)) << i << ": " << written.toStdString();
    }
    // The long text: in cells of at most 32,767 characters, whole when joined.
    QString joined;
    for (int row = 1 + 7; row < rows.size(); ++row) {
        const QString piece = cell(row, 0)[1].toString();
        EXPECT_LE(piece.size(), 32767);
        joined += piece;
    }
    EXPECT_EQ(joined.size(), longText.size());
    EXPECT_TRUE(joined == longText);
    const QStringList expectedNumbers = {"str:9007199254740993", "str:-9007199254740993", "int:9007199254740992",
                                         "str:18446744073709551615", "str:9007199254740993", "int:12345"};
    for (int i = 0; i < expectedNumbers.size(); ++i)
        EXPECT_EQ(cell(1 + i, 1)[0].toString() + ":" + cell(1 + i, 1)[1].toString(), expectedNumbers[i]) << i;
}

// The workbook goes to its name through the safe writer: the mode the umask
// gives, nothing left beside it.
TEST(FileTypes, WorkbookTakesTheUmasksModeAndLeavesNothingBesideIt) {
    testing_support::TempProgramFolder folder;
    const mode_t old = ::umask(027);
    report::WriteXlsx(Sales(), folder.file("ventas.xlsx"));
    ::umask(old);
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(folder.file("ventas.xlsx")).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"ventas.xlsx"});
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
