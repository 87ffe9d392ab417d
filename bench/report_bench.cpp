// The report engine against a baseline that does the same work by hand.
//
// Row 1, the shortage report to PDF at 10,000 and 100,000 rows. The
// baseline runs the same query through the same connection and draws the
// same pages with the same calls: the head lines, captions and rule, each
// cell formatted, cut to its column and drawn at a point, the foot with its
// page number. What the engine does beyond it (the selection tested on
// every row, the sort, the copy of the selected rows) is its overhead.
// Targets: at 10,000 rows the engine takes at most 1.3 times the baseline;
// its time per row at 100,000 is within 1.5 times that at 10,000.
//
// Row 2, one voucher's accounting entry: Asientos.rpt selecting 4 entries
// out of 200,000 MV_ASIENTOS rows (Trim({TC}) = 'FC' AND ...), against the
// same report with the WHERE a person writes (TC = 'FC' AND ...) in its
// query. Target: at most 2 times.
//
// Row 3, the same entry with its cost centres: AsientoCCosto.rpt and its
// sub-report, against the same report whose main and sub-report queries
// carry the WHERE by hand (the sub-report's joined to the entry's lines).
// Target: at most 2 times.
//
// Row 4, a sub-report of 10 rows per main row: AsientoCCosto.rpt printing
// 2,000 entries with 20,000 cost-centre rows and 4,000 with 40,000. Target:
// the time per main row at 4,000 within 2 times that at 2,000.
//
// Both sides warm up first; the sizes and the order of the two sides
// alternate; five pairs of runs (three for row 4), in CPU time, the wall
// clock printed beside. Each target is the median of the pairs' ratios (a
// run of one side over the other side's run of the same pair, a run at the
// larger size over the same round's run at the smaller).
//
// Row 5, peak memory at 100,000 rows: each side prints the PDF once in a
// process of its own (this program run again), which reports its peak
// resident size (VmHWM); a third process does everything but print, which
// both sides pay. The sides alternate; three pairs, the figures printed are
// their least. Target: the median of the pairs' ratios, the engine's peak
// at most 1.3 times the baseline's.
//
// Row 6, HTML and the workbook of the same 100,000 rows: each written once
// in a process of its own, in turn with the PDF, five times. Target: the
// median of the peaks' ratios to the PDF's at most 1.5.
// Run a Release build:
//   cmake -S . -B build-rel -G Ninja -DCMAKE_BUILD_TYPE=Release
//   cmake --build build-rel --target report_bench
//   build-rel/bin/report_bench
#include "bench_sqlite.h"
#include "platform/ado/connection.h"
#include "platform/ado/recordset.h"
#include "platform/ado/schema_loader.h"
#include "platform/report/page_painter.h"
#include "platform/report/qt_report_engine.h"
#include "platform/runtime/allocator.h"
#include "bench_target.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFile>
#include <QFontMetricsF>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <functional>
#include <memory>
#include <vector>

namespace {

const QString kSource = QStringLiteral(TRESQUEL_SOURCE_DIR);
const QString kCompany = QStringLiteral("Empresa de prueba");
// The main form's selection over the whole period: every row passes, and
// every row is tested.
const QString kSelection = QStringLiteral(
    "TrimLeft(TrimRight({V_MA_ARTICULOS.cuentaproveedor})) >= '0000'  AND "
    "TrimLeft(TrimRight({V_MA_ARTICULOS.cuentaproveedor})) <= '9999'  AND "
    "{v_mv_faltantes.Fechahora} >= Date(2000,01,01)  AND {v_mv_faltantes.Fechahora} <= Date(2099,12,31) ");

// A database of the program (its settings) with `script` run in it.
std::unique_ptr<ado::Connection> MakeDatabase(const QString& path, const QString& script) {
    ado::CreateDatabase(path, {kSource + QStringLiteral("/db/schema.sql")});
    sqlite3* h = bench::Abre(path);
    if (!bench::Exec(h, QStringLiteral("BEGIN;") + script + QStringLiteral("COMMIT;"))) std::exit(1);
    sqlite3_close(h);
    auto cn = std::make_unique<ado::Connection>();
    cn->Open(ado::EmbeddedConnectionString(path));
    return cn;
}

QString Shortages(int rows) {
    return QStringLiteral(
               "INSERT INTO V_TA_RUBROS VALUES ('   1', 'Almacén');"
               "INSERT INTO V_TA_TIPOARTICULO VALUES ('   2', 'Reventa');"
               "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 20) "
               "INSERT INTO VT_PROVEEDORES (CODIGO, RAZON_SOCIAL) SELECT printf('%04d', i), 'Proveedor número ' || i FROM n;"
               "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 500) "
               "INSERT INTO V_MA_ARTICULOS (IdArticulo, Descripcion, IdRubro, IdTipo, CuentaProveedor) "
               "SELECT printf('%25d', 10000 + i), 'Artículo de prueba ' || i, '   1', '   2', printf('%04d', i % 20 + 1) "
               "FROM n;"
               "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ROWS) "
               "INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) "
               "SELECT datetime('2021-01-01', '+' || (i / 50) || ' hours', '+' || (i % 60) || ' minutes'), "
               "printf('%25d', 10000 + i % 500 + 1), 'Artículo de prueba ' || (i % 500 + 1), 'ADMIN' FROM n;")
        .replace(QStringLiteral("ROWS"), QString::number(rows));
}

// 200,000 entries of 50,000 vouchers (4 each); the one printed is FC 0001-00012345 A.
QString Entries() {
    return QStringLiteral(
        "INSERT INTO MA_CUENTAS (Codigo, Descripcion) VALUES ('1.1.01', 'Caja'), ('4.1.01', 'Ventas'), "
        "('2.1.05', 'IVA débito fiscal'), ('1.3.01', 'Deudores por ventas');"
        "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 199999) "
        "INSERT INTO MV_ASIENTOS (TC, SUCURSAL, NUMERO, LETRA, CUENTA, Detalle, IMPORTE, FECHA, PERIODO, "
        "MES_OPERATIVO, [NUMERO ASIENTO]) SELECT CASE (i / 4) % 3 WHEN 0 THEN 'FC' WHEN 1 THEN 'NC' ELSE 'RC' END, "
        "'0001', printf('%08d', i / 12), 'A', CASE i % 4 WHEN 0 THEN '1.1.01' WHEN 1 THEN '4.1.01' WHEN 2 THEN "
        "'2.1.05' ELSE '1.3.01' END, 'Comprobante ' || (i / 4), (i % 4 - 1.5) * 100, "
        "datetime('2021-01-01', '+' || (i / 600) || ' days'), '2021', 1 + (i / 20000), i / 4 FROM n;"
        // Three cost centres for each account and day.
        "INSERT INTO TA_CCOSTO (CODIGO, DESCRIPCION) VALUES ('ADM', 'Administración'), ('VTA', 'Ventas'), "
        "('PRD', 'Producción');"
        "INSERT INTO AC_CUENTASDIARIO_CCOSTO (Cuenta, CCosto, Fecha) SELECT DISTINCT a.CUENTA, c.CODIGO, a.FECHA "
        "FROM MV_ASIENTOS a, TA_CCOSTO c;");
}

// `rows` entries, each on an account of its own, with 10 cost-centre rows each.
QString EntriesWithCentres(int rows) {
    return QStringLiteral(
               "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 10) "
               "INSERT INTO TA_CCOSTO (CODIGO, DESCRIPCION) SELECT printf('CC%02d', i), 'Centro ' || i FROM n;"
               "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ROWS) "
               "INSERT INTO MV_ASIENTOS (TC, SUCURSAL, NUMERO, LETRA, CUENTA, Detalle, IMPORTE, FECHA, PERIODO, "
               "MES_OPERATIVO, [NUMERO ASIENTO]) SELECT 'FC', '0001', printf('%08d', i), 'A', printf('C%06d', i), "
               "'Línea ' || i, i * 10.5, '2021-08-01 00:00:00', '2021', 8, i FROM n;"
               "INSERT INTO AC_CUENTASDIARIO_CCOSTO (Cuenta, CCosto, Fecha) SELECT a.CUENTA, c.CODIGO, a.FECHA "
               "FROM MV_ASIENTOS a, TA_CCOSTO c;")
        .replace(QStringLiteral("ROWS"), QString::number(rows));
}

// A run's time: wall clock and the process's CPU time. On a machine that
// others share, the wall clock also counts the time the neighbours take;
// the CPU time does not, so the targets are judged on it.
struct Time {
    double wall = 1e9, cpu = 1e9;
};

// Every run of one side, in CPU time and wall clock: its minimum and median.
struct Runs {
    std::vector<double> cpu, wall;
    void Keep(const Time& t) {
        cpu.push_back(t.cpu);
        wall.push_back(t.wall);
    }
    double Min() const { return *std::min_element(cpu.begin(), cpu.end()); }
    double Median() const { return bench::Mediana(cpu); }
    double Wall() const { return bench::Mediana(wall); }
};

double CpuSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) * 1e-9;
}

Time Seconds(const std::function<void()>& f) {
    const auto t0 = std::chrono::steady_clock::now();
    const double c0 = CpuSeconds();
    f();
    return {bench::Segundos(t0), CpuSeconds() - c0};
}

report::QtReportEngine& Engine(ado::Connection& cn, const QString& folder) {
    static report::QtReportEngine engine;
    engine.SetCarpetaAplicacion(folder);
    engine.SetQueryRunner([&cn](const QString& sql) {
        auto rs = std::make_shared<ado::Recordset>();
        rs->Open(sql, cn, ado::adOpenStatic, ado::adLockReadOnly);
        return rs;
    });
    engine.SetDestinoReporte(engine.ConstanteArchivo());
    engine.Opcion(QStringLiteral("PrintFileType"), 31);
    return engine;
}

// The engine: definition, query, selection, sort, pages, the file (a PDF
// unless another file type is given).
void ThroughEngine(ado::Connection& cn, const QString& pdf, int type = report::kTipoPdf) {
    report::QtReportEngine& engine = Engine(cn, kSource + QStringLiteral("/reports"));
    engine.Opcion(QStringLiteral("PrintFileName"), pdf);
    engine.Opcion(QStringLiteral("PrintFileType"), type);
    engine.Imprimir(QStringLiteral("TresquelManual"), {}, kSelection, QString(),
                    QStringLiteral("empresa = '%1'").arg(kCompany));
}

// The baseline: the report's query and its pages drawn by hand, as the
// painter draws them. A first pass reads the rows, formats each cell and
// wraps the wrapping columns, so that the number of pages is known for the
// foot; the second draws them.
void Baseline(ado::Connection& cn, const report::ReportDefinition& d, const QString& pdf) {
    ado::Recordset rs;
    rs.Open(d.query, cn, ado::adOpenStatic, ado::adLockReadOnly);
    QVector<int> cols;
    for (const auto& c : d.columns)
        for (int i = 0; i < rs.FieldCount(); ++i)
            if (rs.Info(i).name.compare(c.field, Qt::CaseInsensitive) == 0) cols << i;
    const qsizetype rows = rs.RecordCount();

    QFile file(pdf);
    file.open(QIODevice::WriteOnly);
    QPdfWriter writer(&file);
    writer.setResolution(600);
    writer.setPageLayout(report::ReportPageLayout(d));
    const double dpi = writer.logicalDpiY();
    auto mm = [&](double v) { return v * dpi / 25.4; };
    auto lineHeight = [&](const QFont& f) { return f.pointSizeF() * 1.45 * dpi / 72.0; };
    const QFont title = report::ReportFont(d.titlePoints, true), head = report::ReportFont(d.headPoints, true),
                caption = report::ReportFont(d.captionPoints, true), cell = report::ReportFont(d.cellPoints),
                foot = report::ReportFont(d.footPoints);
    const QRectF body(mm(d.marginLeft), mm(d.marginTop), writer.width() - mm(d.marginLeft + d.marginRight),
                      writer.height() - mm(d.marginTop + d.marginBottom));
    report::PreparedReport r;  // the formulas and print date of the texts
    r.definition = d;
    r.formulas.Set(QStringLiteral("empresa"), kCompany);
    r.printDate = QDateTime::currentDateTime();

    double headHeight = 0, footHeight = 0;
    for (int i = 0; i < d.header.size(); ++i) headHeight += lineHeight(i == 0 ? title : head);
    for (int i = 0; i < d.footer.size(); ++i) footHeight += lineHeight(foot);
    const double captionTop = body.top() + headHeight + (headHeight > 0 ? mm(2) : 0);
    const double rowsTop = captionTop + lineHeight(caption) + mm(1);
    const double rowsBottom = body.bottom() - footHeight - (footHeight > 0 ? mm(2) : 0);
    const double cellH = lineHeight(cell);
    double total = 0;
    for (const auto& c : d.columns) total += c.width;
    const double scale = std::min(dpi / 1440.0, body.width() / total), pad = mm(0.8);
    QVector<double> x, w;
    QVector<Qt::Alignment> align;
    double left = body.left();
    for (const auto& c : d.columns) {
        x << left + pad;
        w << c.width * scale - 2 * pad;
        left += c.width * scale;
        align << (c.align == report::Align::Right ? Qt::AlignRight : Qt::AlignLeft);
    }
    const QFontMetricsF cfm(caption, &writer), fm(cell, &writer);
    const report::TextMeasure measure(cell, &writer);  // as the engine measures

    // Pass 1: each cell's lines, one after another; each row's first line
    // and height, and the row that opens each page.
    QStringList lines;
    QVector<qsizetype> cellFirst;  // per row and column, the cell's first line; then one past the end
    QVector<qsizetype> pageFirstRow{0};
    cellFirst.reserve(rows * cols.size() + 1);
    double y = rowsTop;
    for (qsizetype row = 0; row < rows; ++row, rs.MoveNext()) {
        int height = 1;
        for (int c = 0; c < cols.size(); ++c) {
            cellFirst << lines.size();
            const QString t = report::CellText(rs.Fields(cols[c]).Value(), d.columns[c]);
            if (t.isEmpty()) continue;
            const QStringList cellLines = report::TextLines(t, measure, w[c], d.columns[c].wrap);
            height = std::max(height, int(cellLines.size()));
            lines << cellLines;
        }
        if (y + height * cellH > rowsBottom + 1e-6 && y > rowsTop) {
            pageFirstRow << row;
            y = rowsTop;
        }
        y += height * cellH;
    }
    cellFirst << lines.size();
    const int pages = int(pageFirstRow.size());
    pageFirstRow << rows;

    // Pass 2: the pages.
    const QPen thin(Qt::black, std::max(1.0, dpi / 200.0));
    QPainter p(&writer);
    auto band = [&](const report::Band& b, double top, const QFont& first, const QFont& rest, int page) {
        for (int i = 0; i < b.size(); ++i) {
            const QFont& f = i == 0 ? first : rest;
            p.setFont(f);
            const QFontMetricsF bfm(f, &writer);
            const double share = body.width() / b[i].size();
            for (int k = 0; k < b[i].size(); ++k) {
                const report::TextLine& l = b[i][k];
                const QString t = bfm.elidedText(report::PageText(l.text, r, page, pages), Qt::ElideRight, share);
                const Qt::Alignment a = l.align == report::Align::Left    ? Qt::AlignLeft
                                        : l.align == report::Align::Right ? Qt::AlignRight
                                                                          : Qt::AlignHCenter;
                p.drawText(QRectF(body.left() + k * share, top, share, lineHeight(f)), a | Qt::AlignVCenter, t);
            }
            top += lineHeight(f);
        }
    };
    const double ascent = (cellH - fm.height()) / 2 + fm.ascent();
    for (int page = 1; page <= pages; ++page) {
        if (page > 1) writer.newPage();
        p.setPen(Qt::black);
        band(d.header, body.top(), title, head, page);
        p.setFont(caption);
        for (int c = 0; c < x.size(); ++c)
            p.drawText(QRectF(x[c], captionTop, w[c], lineHeight(caption)), align[c] | Qt::AlignVCenter,
                       cfm.elidedText(d.columns[c].caption, Qt::ElideRight, w[c]));
        p.setPen(thin);
        p.drawLine(QPointF(body.left(), rowsTop - mm(1)), QPointF(body.right(), rowsTop - mm(1)));
        p.setPen(Qt::black);
        p.setFont(cell);
        y = rowsTop;
        for (qsizetype row = pageFirstRow[page - 1]; row < pageFirstRow[page]; ++row) {
            int height = 1;
            for (int c = 0; c < cols.size(); ++c) {
                const qsizetype k = row * cols.size() + c;
                double ly = y + ascent;
                for (qsizetype i = cellFirst[k]; i < cellFirst[k + 1]; ++i, ly += cellH) {
                    const QString& t = lines[i];
                    if (t.isEmpty()) continue;
                    p.drawText(QPointF(align[c] & Qt::AlignRight ? x[c] + w[c] - fm.horizontalAdvance(t) : x[c], ly), t);
                }
                height = std::max(height, int(cellFirst[k + 1] - cellFirst[k]));
            }
            y += height * cellH;
        }
        if (!d.footer.isEmpty()) {
            p.setPen(thin);
            p.drawLine(QPointF(body.left(), rowsBottom + mm(1)), QPointF(body.right(), rowsBottom + mm(1)));
            p.setPen(Qt::black);
            band(d.footer, rowsBottom + mm(2), foot, foot, page);
        }
    }
    p.end();
}

// The accounting entry of one voucher: through the engine's selection, or
// with the same conditions written into a copy of the report's query.
const QString kEntrySelection = QStringLiteral(
    "Trim({MV_ASIENTOS.TC}) = 'FC' AND {MV_ASIENTOS.SUCURSAL} = '0001' AND {MV_ASIENTOS.NUMERO} = '00012345' "
    "AND {MV_ASIENTOS.LETRA} = 'A' AND {MV_ASIENTOS.PERIODO} = '2021' AND {MV_ASIENTOS.MES_OPERATIVO} = 8 "
    "AND {MV_ASIENTOS.NUMERO ASIENTO} = 37035");
const QString kEntryWhere = QStringLiteral(
    " WHERE a.TC = 'FC' AND a.SUCURSAL = '0001' AND a.NUMERO = '00012345' AND a.LETRA = 'A' "
    "AND a.PERIODO = '2021' AND a.MES_OPERATIVO = 8 AND a.[NUMERO ASIENTO] = 37035");
// The cost centres of that entry's lines, by hand.
const QString kCentresWhere = QStringLiteral(" JOIN MV_ASIENTOS a ON a.CUENTA = d.Cuenta AND a.FECHA = d.Fecha") +
                              kEntryWhere;

void Entry(ado::Connection& cn, const QString& folder, const QString& selection, const QString& pdf,
           const QString& report = QStringLiteral("Asientos"), const QString& sub = {}) {
    report::QtReportEngine& engine = Engine(cn, folder);
    engine.Opcion(QStringLiteral("PrintFileName"), pdf);
    engine.Imprimir(report, {}, selection, QString(), QStringLiteral("EMPRESA = '%1'").arg(kCompany), std::nullopt,
                    std::nullopt, std::nullopt, std::nullopt, sub);
}

// A copy of a shipped report in `folder`, its query (and its sub-report's)
// with `where` and `subWhere` written in.
void ReportByHand(const QString& name, const QString& folder, const QString& where, const QString& subWhere = {}) {
    QFile in(kSource + QStringLiteral("/reports/") + name + QStringLiteral(".rpt"));
    in.open(QIODevice::ReadOnly);
    QJsonObject o = QJsonDocument::fromJson(in.readAll()).object();
    o[QStringLiteral("consulta")] = o[QStringLiteral("consulta")].toString() + where;
    QJsonArray subs = o.value(QStringLiteral("subreportes")).toArray();
    for (qsizetype i = 0; i < subs.size(); ++i) {
        QJsonObject sub = subs[i].toObject();
        sub[QStringLiteral("consulta")] = sub[QStringLiteral("consulta")].toString() + subWhere;
        subs[i] = sub;
    }
    if (!subs.isEmpty()) o[QStringLiteral("subreportes")] = subs;
    QFile out(folder + u'/' + name + QStringLiteral(".rpt"));
    out.open(QIODevice::WriteOnly);
    out.write(QJsonDocument(o).toJson());
}

struct Sides {
    Runs engine, baseline;
};

// One side printed once in a process of its own (this program with
// "--memoria <side> <database> <pdf>"): its peak resident size in KiB as it
// reports it (VmHWM, of its own memory since it started), -1 when it failed.
long PeakKib(const char* side, const QString& database, const QString& pdf) {
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--memoria"), QString::fromLatin1(side), database, pdf});
    if (!child.waitForFinished(600000) || child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0)
        return -1;
    bool ok = false;
    const long kib = QString::fromLatin1(child.readAllStandardOutput()).trimmed().toLong(&ok);
    return ok ? kib : -1;
}

// This process's peak resident size in KiB.
long OwnPeakKib() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:")) return line.mid(6).trimmed().split(' ').value(0).toLong();
    return -1;
}

// The child of PeakKib: "motor" the engine, "base" the baseline, "html"
// and "libro" the engine writing HTML and a workbook, "nada" everything but
// the print.
int MemoryChild(const QString& side, const QString& database, const QString& pdf) {
    const report::ReportDefinition d = report::LoadDefinition(kSource + QStringLiteral("/reports/TresquelManual.rpt"));
    ado::Connection cn;
    cn.Open(ado::EmbeddedConnectionString(database));
    if (side == u"motor") ThroughEngine(cn, pdf);
    else if (side == u"base") Baseline(cn, d, pdf);
    else if (side == u"html") ThroughEngine(cn, pdf + QStringLiteral(".html"), report::kTipoHtml);
    else if (side == u"libro") ThroughEngine(cn, pdf + QStringLiteral(".xlsx"), report::kTipoHojaDeCalculo);
    else if (side != u"nada") return 2;
    std::printf("%ld\n", OwnPeakKib());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    runtime::TuneAllocator();  // as the program's main() does
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc == 5 && qstrcmp(argv[1], "--memoria") == 0)
        return MemoryChild(QString::fromLocal8Bit(argv[2]), QFile::decodeName(argv[3]), QFile::decodeName(argv[4]));
    const report::ReportDefinition d = report::LoadDefinition(kSource + QStringLiteral("/reports/TresquelManual.rpt"));
    QTemporaryDir dir;
    const QList<int> sizes = {10000, 100000};
    std::vector<std::unique_ptr<ado::Connection>> dbs;
    for (int rows : sizes)
        dbs.push_back(MakeDatabase(dir.filePath(QStringLiteral("faltantes-%1.db").arg(rows)), Shortages(rows)));
    const auto entries = MakeDatabase(dir.filePath(QStringLiteral("asientos.db")), Entries());
    // The entry report with the WHERE written into its query, beside the original.
    const QString handFolder = dir.filePath(QStringLiteral("a-mano"));
    QDir().mkpath(handFolder);
    ReportByHand(QStringLiteral("Asientos"), handFolder, kEntryWhere);
    ReportByHand(QStringLiteral("AsientoCCosto"), handFolder, kEntryWhere, kCentresWhere);
    const QString pdf = dir.filePath(QStringLiteral("salida.pdf"));
    const QString reports = kSource + QStringLiteral("/reports");
    auto engineRun = [&](int k) { return Seconds([&] { ThroughEngine(*dbs[k], pdf); }); };
    auto baselineRun = [&](int k) { return Seconds([&] { Baseline(*dbs[k], d, pdf); }); };
    auto entryRun = [&] { return Seconds([&] { Entry(*entries, reports, kEntrySelection, pdf); }); };
    auto entryByHand = [&] { return Seconds([&] { Entry(*entries, handFolder, QString(), pdf); }); };
    const QString cc = QStringLiteral("AsientoCCosto"), ccSub = QStringLiteral("AsientoSueldosCC");
    auto centresRun = [&] { return Seconds([&] { Entry(*entries, reports, kEntrySelection, pdf, cc, ccSub); }); };
    auto centresByHand = [&] { return Seconds([&] { Entry(*entries, handFolder, QString(), pdf, cc, ccSub); }); };

    // Warm-up: fonts, the PDF writer, the databases' pages. With
    // REPORT_BENCH_PDFS=<folder> both sides' PDFs of 10,000 rows are kept
    // there (engine.pdf, baseline.pdf), to check that they print the same.
    const QString keep = qEnvironmentVariable("REPORT_BENCH_PDFS");
    engineRun(0);
    if (!keep.isEmpty()) QFile::copy(pdf, keep + QStringLiteral("/engine.pdf"));
    baselineRun(0);
    if (!keep.isEmpty()) QFile::copy(pdf, keep + QStringLiteral("/baseline.pdf"));
    entryRun();
    entryByHand();

    centresRun();
    centresByHand();

    QVector<Sides> shortages(sizes.size());
    Runs entryEngine, entryHand, centresEngine, centresHand;
    for (int run = 0; run < 5; ++run) {
        for (int i = 0; i < sizes.size(); ++i) {
            const int k = run % 2 ? int(sizes.size()) - 1 - i : i;  // sizes alternate
            bench::Alterna(run + i + 1, [&] { shortages[k].engine.Keep(engineRun(k)); },
                           [&] { shortages[k].baseline.Keep(baselineRun(k)); });
        }
        bench::Alterna(run + 1, [&] { entryEngine.Keep(entryRun()); }, [&] { entryHand.Keep(entryByHand()); });
        bench::Alterna(run + 1, [&] { centresEngine.Keep(centresRun()); }, [&] { centresHand.Keep(centresByHand()); });
    }

    std::printf("median of 5 runs each, after a warm-up; CPU time (wall clock in brackets)\n");
    for (int k = 0; k < sizes.size(); ++k) {
        const Sides& m = shortages[k];
        std::printf("%7d rows: baseline %8.1f ms (%8.1f), engine %8.1f ms (%8.1f), engine %.1f us/row\n", sizes[k],
                    m.baseline.Median() * 1000, m.baseline.Wall() * 1000, m.engine.Median() * 1000,
                    m.engine.Wall() * 1000, m.engine.Median() / sizes[k] * 1e6);
    }
    bool ok = bench::Objetivo("engine / baseline at 10,000 rows",
                              bench::Razones(shortages[0].engine.cpu, shortages[0].baseline.cpu), 1.3);
    ok = bench::Objetivo("engine time per row 100,000 / 10,000",
                         bench::Razones(shortages[1].engine.cpu, shortages[0].engine.cpu, double(sizes[0]) / sizes[1]),
                         1.5) &&
         ok;
    std::printf("(wall clock, medians of the pairs: ratio %.2f, per row %.2f)\n",
                bench::Mediana(bench::Razones(shortages[0].engine.wall, shortages[0].baseline.wall)),
                bench::Mediana(bench::Razones(shortages[1].engine.wall, shortages[0].engine.wall,
                                              double(sizes[0]) / sizes[1])));
    std::printf("entry of 4 rows out of 200,000, min/median CPU: WHERE by hand %.1f/%.1f ms, engine's selection "
                "%.1f/%.1f ms\n",
                entryHand.Min() * 1000, entryHand.Median() * 1000, entryEngine.Min() * 1000,
                entryEngine.Median() * 1000);
    ok = bench::Objetivo("entry selection / WHERE by hand", bench::Razones(entryEngine.cpu, entryHand.cpu), 2.0) && ok;
    std::printf("entry with cost centres (AsientoCCosto), min/median CPU: by hand %.1f/%.1f ms, engine %.1f/%.1f ms\n",
                centresHand.Min() * 1000, centresHand.Median() * 1000, centresEngine.Min() * 1000,
                centresEngine.Median() * 1000);
    ok = bench::Objetivo("entry with cost centres / by hand", bench::Razones(centresEngine.cpu, centresHand.cpu), 2.0) &&
         ok;

    // The sub-report's scaling: two sizes, alternating.
    const QList<int> mains = {2000, 4000};
    std::vector<std::unique_ptr<ado::Connection>> centreDbs;
    for (int rows : mains)
        centreDbs.push_back(
            MakeDatabase(dir.filePath(QStringLiteral("centros-%1.db").arg(rows)), EntriesWithCentres(rows)));
    auto centresAll = [&](int k) { return Seconds([&] { Entry(*centreDbs[k], reports, QString(), pdf, cc, ccSub); }); };
    centresAll(0);
    QVector<Runs> scaling(mains.size());
    for (int run = 0; run < 3; ++run)
        for (int i = 0; i < mains.size(); ++i) {
            const int k = run % 2 ? int(mains.size()) - 1 - i : i;
            scaling[k].Keep(centresAll(k));
        }
    for (int k = 0; k < mains.size(); ++k)
        std::printf("%d entries x %d cost-centre rows: min/median CPU %.0f/%.0f ms, %.1f/%.1f us per entry\n",
                    mains[k], mains[k] * 10, scaling[k].Min() * 1000, scaling[k].Median() * 1000,
                    scaling[k].Min() / mains[k] * 1e6, scaling[k].Median() / mains[k] * 1e6);
    ok = bench::Objetivo("sub-report time per main row 4,000 x 40,000 / 2,000 x 20,000",
                         bench::Razones(scaling[1].cpu, scaling[0].cpu, double(mains[0]) / mains[1]), 2.0) &&
         ok;

    // Peak memory at 100,000 rows, each side in a process of its own.
    const QString big = dir.filePath(QStringLiteral("faltantes-%1.db").arg(sizes.last()));
    std::vector<double> engineKibs, baselineKibs, idleKibs;
    for (int run = 0; run < 3; ++run) {
        bench::Alterna(run + 1, [&] { engineKibs.push_back(double(PeakKib("motor", big, pdf))); },
                       [&] { baselineKibs.push_back(double(PeakKib("base", big, pdf))); });
        idleKibs.push_back(double(PeakKib("nada", big, pdf)));
    }
    const auto least = [](const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); };
    const double engineKib = least(engineKibs), baselineKib = least(baselineKibs), idleKib = least(idleKibs);
    std::printf("peak memory at %d rows, minimum of 3 runs: baseline %.1f MiB, engine %.1f MiB, a process that "
                "prints nothing %.1f MiB\n",
                sizes.last(), baselineKib / 1024.0, engineKib / 1024.0, idleKib / 1024.0);
    if (engineKib < 0 || baselineKib < 0 || idleKib < 0) {
        std::printf("a memory run failed\n");
        return 2;
    }
    std::printf("(above the process that prints nothing: baseline %.1f MiB, engine %.1f MiB, ratio %.2f)\n",
                (baselineKib - idleKib) / 1024.0, (engineKib - idleKib) / 1024.0,
                (engineKib - idleKib) / std::max(1.0, baselineKib - idleKib));
    ok = bench::Objetivo("peak memory engine / baseline at 100,000 rows", bench::Razones(engineKibs, baselineKibs),
                         1.3) &&
         ok;

    // HTML and the workbook against the PDF, each in a process of its own,
    // the three in turn (the order turning each run): the peaks' ratios run
    // by run, judged on their median.
    std::vector<double> pdfPeaks, htmlPeaks, bookPeaks;
    for (int run = 0; run < 5; ++run) {
        std::vector<std::pair<const char*, std::vector<double>*>> sides = {
            {"motor", &pdfPeaks}, {"html", &htmlPeaks}, {"libro", &bookPeaks}};
        std::rotate(sides.begin(), sides.begin() + run % 3, sides.end());
        for (const auto& [side, peaks] : sides) peaks->push_back(double(PeakKib(side, big, pdf)));
    }
    if (std::any_of(pdfPeaks.begin(), pdfPeaks.end(), [](double k) { return k <= 0; }) ||
        std::any_of(htmlPeaks.begin(), htmlPeaks.end(), [](double k) { return k <= 0; }) ||
        std::any_of(bookPeaks.begin(), bookPeaks.end(), [](double k) { return k <= 0; })) {
        std::printf("a memory run failed\n");
        return 2;
    }
    std::printf("peak memory at %d rows, median of 5 runs: PDF %.1f MiB, HTML %.1f MiB, workbook %.1f MiB\n",
                sizes.last(), bench::Mediana(pdfPeaks) / 1024.0, bench::Mediana(htmlPeaks) / 1024.0,
                bench::Mediana(bookPeaks) / 1024.0);
    ok = bench::Objetivo("peak memory HTML / PDF at 100,000 rows", bench::Razones(htmlPeaks, pdfPeaks), 1.5) && ok;
    ok = bench::Objetivo("peak memory workbook / PDF at 100,000 rows", bench::Razones(bookPeaks, pdfPeaks), 1.5) && ok;
    return ok ? 0 : 2;
}
