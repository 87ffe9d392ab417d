/*
 * Runs a report job from its settings to its output. Imprimir checks the destination, has Prepare
 * load the definition and collect the rows, and hands the result to a file writer, the printer or
 * the preview. Prepare filters and sorts the main rows in memory, then calls PrepareSubreport,
 * which uses those finished rows to narrow each sub-report's queries. Formulas, options and
 * printer names are kept in members and must be set before Imprimir. A preview stays open after
 * Imprimir returns and calls back into the engine when its print button is pressed.
 */
#include "qt_report_engine.h"

#include "preview_print.h"

#include "html_writer.h"
#include "page_painter.h"
#include "printer_target.h"
#include "report_query.h"
#include "rtf_writer.h"
#include "saved_report.h"
#include "value_checks.h"
#include "xlsx_writer.h"

#include "platform/runtime/evento.h"
#include "platform/runtime/folders.h"
#include "platform/runtime/operator.h"
#include "platform/runtime/text_files.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPrinterInfo>
#include <algorithm>

namespace report {

namespace {

// The columns of a query through the query runner (none when it fails).
ColumnsOf ColumnsThrough(const QueryRunner& runner) {
    // The runner is held by reference, so the returned function must not outlive it; the callers
    // here pass it straight to the query builders.
    return [&runner](const QString& sql) {
        QList<ado::FieldInfo> columns;
        if (const auto probe = runner(sql); probe && probe->State() == ado::adStateOpen)
            for (int i = 0; i < probe->FieldCount(); ++i) columns << probe->Info(i);
        return columns;
    };
}

QtReportEngine& DefaultEngine() {
    // Built on first use, so a program that sets its own engine before asking for one never
    // creates it.
    static QtReportEngine engine;
    return engine;
}

ReportEngine* gEngine = nullptr;

// The folder of an output file must be there before anything is painted.
void RequireWritableFolder(const QString& path) {
    if (path.trimmed().isEmpty())
        Fail(err::ArchivoNoEscrito, QStringLiteral("No se pudo escribir el archivo : falta su nombre"));
    const QFileInfo fi(path);
    const QFileInfo dir(fi.absolutePath());
    // A path that names an existing folder is refused too, not just one whose parent folder is
    // absent or read-only.
    if (!dir.isDir() || !dir.isWritable() || fi.isDir()) NotWritten(path);
}

// The printer a job under the redirect was for: the queue the name stands
// for, else the name as given, else the default printer.
QString RedirectedPrinter(const QString& name) {
    // Under the redirect an unknown printer is no error, since no queue is needed: its name only
    // goes into the list. The result can be empty when no name was given and the system has no
    // default printer.
    const QString queue = MatchPrinter(name, InstalledPrinters());
    if (!queue.isEmpty()) return queue;
    return name.isEmpty() ? QPrinterInfo::defaultPrinterName() : name;
}

[[noreturn]] void FormatNotAvailable(const QString& format) {
    Fail(err::FormatoNoDisponible, QStringLiteral("Formato de archivo no disponible: %1").arg(format));
}

}  // namespace

ReportEngine& Engine() { return gEngine ? *gEngine : DefaultEngine(); }
// The engine is not owned: the caller keeps it alive while it is set. Setting null brings the
// default engine back.
void SetEngine(ReportEngine* engine) { gEngine = engine; }

void ExportSavedReport(const QString& source, const QString& target, int format) {
    // The format is checked before the source is read, and the source is read and checked before
    // the target folder, so a bad source is reported ahead of a bad target.
    if (format != kTipoPdf && format != kTipoReporteGuardado) FormatNotAvailable(QString::number(format));
    const QString src = runtime::LocalPath(source), dst = runtime::LocalPath(target);
    const PreparedReport r = ReadSavedReport(src);
    CheckValues(r);
    RequireWritableFolder(dst);
    if (format == kTipoPdf) WritePdf(r, dst);
    else WriteSavedReport(r, dst);
}

// --- settings ----------------------------------------------------------------------

void QtReportEngine::FijarFormulas(const QStringList& formulas, int) {
    // Checked now, so that a bad entry is reported where it was set.
    FormulaValues check;
    // The parsed values are dropped, as Prepare adds the raw list again for each job. If Add
    // throws, the formulas set earlier stay in force.
    check.Add(formulas);
    formulas_ = formulas;
}

void QtReportEngine::Opcion(const QString& name, const QVariant& value) {
    // Names are trimmed and case-folded here and in the getter, so " printfilename" and
    // "PrintFileName" are one option, and a later value replaces the earlier one.
    opciones_.insert(name.trimmed().toCaseFolded(), value);
}

QVariant QtReportEngine::Opcion(const QString& name) const {
    return opciones_.value(name.trimmed().toCaseFolded());
}

int QtReportEngine::fileType() const {
    const QVariant v = Opcion(QStringLiteral("PrintFileType"));
    bool ok = false;
    // An option that was never set converts with ok false, so a missing file type fails as an
    // unavailable format instead of falling back to a default one.
    const int type = v.typeId() == QMetaType::QString ? v.toString().trimmed().toInt(&ok) : v.toInt(&ok);
    if (!ok) FormatNotAvailable(v.toString());
    if (type != kTipoReporteGuardado && type != kTipoPdf && type != kTipoHtml && type != kTipoRtf &&
        type != kTipoHojaDeCalculo)
        FormatNotAvailable(QString::number(type));
    return type;
}

QString QtReportEngine::printerPdfPath() const {
    // A path set on the engine wins over the environment variable. An empty result means that
    // there is no redirect and jobs go to paper.
    if (!printerPdf_.isEmpty()) return printerPdf_;
    return qEnvironmentVariable("TRESQUEL_PRINTER_PDF");
}

QString QtReportEngine::PrinterName() const {
    const QString name = impresoraNombre_.trimmed();
    return name.isEmpty() ? impresoraDispositivo_.trimmed() : name;
}

QString QtReportEngine::RutaReporte(const QString& archivo) const {
    QString a = runtime::LocalPath(archivo.trimmed());
    if (a.isEmpty()) Fail(err::ReporteNoEncontrado, QStringLiteral("No se encuentra el reporte "));
    // Only a bare name gets the extension: "Ventas" becomes "Ventas.rpt" in the report folder, or
    // in the program folder when none is set. A name with a slash keeps its ending as written.
    if (!a.contains(u'/')) {
        if (!a.endsWith(QStringLiteral(".rpt"), Qt::CaseInsensitive)) a += QStringLiteral(".rpt");
        const QString folder = carpeta_.trimmed().isEmpty() ? runtime::ProgramFolder()
                                                            : runtime::LocalPath(carpeta_.trimmed());
        return runtime::ResolveNoCase(folder, a);
    }
    if (QFileInfo(a).isRelative()) {
        const QString folder = carpeta_.trimmed().isEmpty() ? runtime::ProgramFolder()
                                                            : runtime::LocalPath(carpeta_.trimmed());
        return runtime::ResolveNoCase(folder, a);
    }
    return runtime::ResolveNoCase(QString(), a);
}

// --- the job -------------------------------------------------------------------------

PreparedReport QtReportEngine::Prepare(const QString& path, const QStringList& sortFields,
                                       const QString& seleccion,
                                       const QList<std::optional<QString>>& formulas,
                                       const QStringList& subreports) const {
    PreparedReport r;
    r.name = QFileInfo(path).fileName();
    r.definition = LoadDefinition(path);
    QList<const SubreportDef*> subs;
    // Blank names are unused slots. Two names that find the same definition count once, so its
    // rows are fetched once. The pointers come from r.definition, which must not change until they
    // are used at the end.
    for (const QString& sub : subreports) {
        if (sub.trimmed().isEmpty()) continue;
        const SubreportDef* def = r.definition.Subreport(sub);
        if (!def) Fail(err::SubreporteNoDisponible, QStringLiteral("Subreporte no disponible: %1").arg(sub.trimmed()));
        if (!subs.contains(def)) subs << def;
    }
    // The formulas set on the engine go in first, then those of this call. An absent argument is
    // skipped, while an empty string is still passed to Add.
    r.formulas.Add(formulas_);
    for (const auto& f : formulas)
        if (f) r.formulas.Add(*f);
    r.selection = seleccion;
    SelectionFormula selection = SelectionFormula::Parse(seleccion);
    QStringList sort;
    for (const QString& s : sortFields)
        if (!s.trimmed().isEmpty()) sort << s;
    // The caller's sort fields replace the definition's as a whole; the two are never combined. A
    // list of blanks counts as no list.
    r.sort = sort.isEmpty() ? r.definition.sort : sort;
    const QList<SortField> sortList = ParseSortFields(r.sort);

    if (!runner_)
        Fail(err::SinConexion, QStringLiteral("No hay conexión con la base de datos para el reporte %1").arg(r.name));
    lastQuery_ = r.definition.query;
    // Putting the selection in the SQL only cuts down what the server sends: each row that arrives
    // is still tested against the whole selection below.
    if (selectionInSql_)
        lastQuery_ = QueryForSelection(r.definition.query, selection, ColumnsThrough(runner_));
    std::shared_ptr<ado::Recordset> rs = runner_(lastQuery_);
    if (!rs || rs->State() != ado::adStateOpen)
        Fail(err::SinConexion, QStringLiteral("La consulta del reporte %1 no devolvió datos").arg(r.name));

    // Only the columns the report uses are read, each once.
    QHash<QString, int> byKey;
    // When two columns share a key, the first one is the one that references find.
    for (int i = 0; i < rs->FieldCount(); ++i) {
        const QString key = FieldKey(rs->Info(i).name);
        if (!byKey.contains(key)) byKey.insert(key, i);
    }
    QVector<int> source;                 // compact index -> recordset column
    QHash<int, int> compactOf;
    // Gives a reference its index in the compact row, adding the column on first use, or -1 when
    // the query lacks it. For a recordset A, B, C, D and report columns C, A, C, source becomes
    // [2, 0] and display [0, 1, 0]. The display fields must be asked for first, so that they take
    // the lowest indexes.
    auto use = [&](const QString& reference) {
        const int col = byKey.value(FieldKey(reference), -1);
        if (col < 0) return -1;
        if (!compactOf.contains(col)) {
            compactOf.insert(col, int(source.size()));
            source << col;
        }
        return compactOf.value(col);
    };
    auto missing = [&](const QString& reference) {
        QString shown = reference.trimmed();
        if (!shown.startsWith(u'{')) shown = u'{' + shown + u'}';
        Fail(err::CampoInexistente, QStringLiteral("El campo %1 no existe en el reporte %2").arg(shown, r.name));
    };
    QVector<int> display;
    for (const ColumnDef& c : r.definition.columns) {
        const int k = use(c.field);
        if (k < 0) missing(c.field);
        display << k;
    }
    // Then the fields of the bands, groups and sub-report links.
    const QStringList bandFields = r.definition.BandFields();
    // This order, columns and then band fields, has to match RowFields, because cells are later
    // found by their position in r.fields.
    for (const QString& f : bandFields) {
        const int k = use(f);
        if (k < 0) missing(f);
        display << k;
    }
    r.fields = PreparedReport::RowFields(r.definition);
    // Sort and selection fields that are not displayed get indexes after the display ones; they
    // are read with each row and cut off once the rows are sorted.
    QVector<int> sortKeys;
    for (const SortField& s : sortList) {
        const int k = use(s.reference);
        if (k < 0) missing(s.reference);
        sortKeys << k;
    }
    // Binding can still add columns through use, so it has to come before the row width is taken
    // from source.
    selection.Bind([&](const QString& key) { return use(key); }, r.name);

    QVector<QVector<QVariant>> selected;
    // A negative record count, as ADO gives when the count is unknown, reserves nothing.
    selected.reserve(std::max(0, rs->RecordCount()));
    const int width = int(source.size());
    QVector<QVariant> row(width);
    while (!rs->Eof()) {
        // The same row is filled again each time. A kept row shares its data with it until the
        // next write detaches them, so rows already selected do not change.
        for (int k = 0; k < width; ++k) row[k] = rs->Fields(source[k]).Value();
        if (selection.Matches(row)) selected << row;
        rs->MoveNext();
    }
    if (!sortKeys.isEmpty()) {
        const auto before = [&](const QVector<QVariant>& a, const QVector<QVariant>& b) {
            for (int i = 0; i < sortKeys.size(); ++i) {
                // The first key that differs decides. Rows equal in every key compare as not
                // before each other, which the sort requires, and the stable sort leaves them in
                // the query's order.
                int c = CompareCells(a[sortKeys[i]], b[sortKeys[i]]);
                if (sortList[i].descending) c = -c;
                if (c != 0) return c < 0;
            }
            return false;
        };
        // Rows often come in the report's order already: one pass tells.
        if (!std::is_sorted(selected.begin(), selected.end(), before))
            std::stable_sort(selected.begin(), selected.end(), before);
    }
    // The display columns come first in each row unless a column is shown
    // twice: then the rows themselves become the report's, cut to them.
    bool inPlace = true;
    // With display [0, 1, 2] and five columns read, each row is just cut to three cells. With [0,
    // 1, 0] the first cell is needed twice, so new rows are built.
    for (int c = 0; c < display.size(); ++c) inPlace = inPlace && display[c] == c;
    if (inPlace) {
        for (auto& s : selected) s.resize(display.size());
        r.rows = std::move(selected);
    } else {
        r.rows.reserve(selected.size());
        for (const auto& s : selected) {
            QVector<QVariant> out(display.size());
            for (int c = 0; c < display.size(); ++c) out[c] = s[display[c]];
            r.rows << out;
        }
    }
    // This has to wait until r.fields and r.rows are final, since the links look their values up
    // in them.
    for (const SubreportDef* def : subs) r.subreports << PrepareSubreport(*def, r);
    r.printDate = QDateTime::currentDateTime();
    // The milliseconds are dropped, so the print date holds whole seconds.
    r.printDate.setTime(QTime(r.printDate.time().hour(), r.printDate.time().minute(), r.printDate.time().second()));
    return r;
}

PreparedSubreport QtReportEngine::PrepareSubreport(const SubreportDef& def, const PreparedReport& main) const {
    PreparedSubreport s;
    s.name = def.name;
    const QString& reportName = main.name;
    // Only the rows the main rows can reach, by every link whose values the
    // server can look up as the report compares them.
    QList<LinkValues> links;
    for (const SubreportLink& l : def.links) {
        const int cell = main.FieldIndex(l.main);
        // A link whose main field is not among the row's cells only loses its part in narrowing
        // the query; its sub-report field is still read below.
        if (cell < 0) continue;
        LinkValues link{l.sub, {}};
        link.values.reserve(main.rows.size());
        for (const Row& row : main.rows) link.values << row.value(cell);
        links << link;
    }
    QStringList queries = QueriesForLinks(def.query, links, ColumnsThrough(runner_));
    // With no narrowed query to run, the definition's own query fetches every row of the
    // sub-report.
    if (queries.isEmpty()) queries << def.query;

    for (const ColumnDef& c : def.columns) s.fields << c.field;
    for (const SubreportLink& l : def.links) s.fields << l.sub;
    QVector<int> source;
    for (const QString& query : queries) {
        std::shared_ptr<ado::Recordset> rs = runner_(query);
        if (!rs || rs->State() != ado::adStateOpen)
            Fail(err::SinConexion, QStringLiteral("La consulta del subreporte %1 del reporte %2 no devolvió datos")
                                       .arg(def.name, reportName));
        // Column positions are found in the first recordset and used for the others, so all the
        // queries must return the same columns in the same order.
        if (source.isEmpty()) {
            QHash<QString, int> byKey;
            for (int i = 0; i < rs->FieldCount(); ++i) {
                const QString key = FieldKey(rs->Info(i).name);
                if (!byKey.contains(key)) byKey.insert(key, i);
            }
            for (const QString& f : s.fields) {
                const int col = byKey.value(FieldKey(f), -1);
                if (col < 0)
                    Fail(err::CampoInexistente, QStringLiteral("El campo {%1} no existe en el subreporte %2 del reporte %3")
                                                    .arg(f, def.name, reportName));
                source << col;
            }
        }
        // Rows are appended query after query, neither sorted nor checked for repeats, so the
        // queries must not overlap.
        while (!rs->Eof()) {
            Row row(source.size());
            for (int k = 0; k < source.size(); ++k) row[k] = rs->Fields(source[k]).Value();
            s.rows << row;
            rs->MoveNext();
        }
    }
    return s;
}

void QtReportEngine::Imprimir(const QString& archivo, const QStringList& sortFields, const QString& seleccion,
                              const QString& odbc, const std::optional<QString>& formula1,
                              const std::optional<QString>& formula2, const std::optional<QString>& formula3,
                              const std::optional<QString>& formula4, const std::optional<QString>& formula5,
                              const QString& subreporte1, const QString& subreporte2, const QString& subreporte3) {
    odbc_ = odbc;
    // Cleared first, so that a job that fails does not leave the previous job's PDF as the last
    // one.
    ultimoPdfImpresora_.clear();

    // Everything about the destination is checked before the query runs.
    const int destino = destino_;
    QString outputPath;
    int type = 0;
    QPrinterInfo printerInfo;
    QString printerName;  // under the redirect: the printer the job was for
    if (destino == ConstanteArchivo() || destino == ConstanteMail()) {
        outputPath = runtime::LocalPath(Opcion(QStringLiteral("PrintFileName")).toString().trimmed());
        RequireWritableFolder(outputPath);
        type = fileType();
    } else if (destino == ConstanteImpresora()) {
        const QString name = PrinterName();
        const QString redirect = printerPdfPath();
        if (!redirect.isEmpty()) {
            // Asking for the name takes no number: Print works out the same one later, after the
            // report is prepared.
            outputPath = redirect_.NextFile(redirect);
            RequireWritableFolder(outputPath);
            printerName = RedirectedPrinter(name);
        } else {
            const QString queue = MatchPrinter(name, InstalledPrinters());
            if (!name.isEmpty()) {
                // A printer asked for by name is never replaced by another one. Only a job without
                // a name goes to the default printer, or to the first installed one when there is
                // no default.
                if (queue.isEmpty())
                    Fail(err::ImpresoraInexistente, QStringLiteral("La impresora %1 no está instalada").arg(name));
                printerInfo = QPrinterInfo::printerInfo(queue);
            } else {
                printerInfo = QPrinterInfo::defaultPrinter();
                if (printerInfo.isNull()) {
                    const QList<QPrinterInfo> all = QPrinterInfo::availablePrinters();
                    if (all.isEmpty())
                        Fail(err::SinImpresora,
                             QStringLiteral("No hay ninguna impresora instalada: el reporte no se imprimió. "
                                            "Para guardarlo en un PDF, indique el archivo en la variable "
                                            "de entorno TRESQUEL_PRINTER_PDF."));
                    printerInfo = all.first();
                }
            }
        }
    } else if (destino != ConstantePantalla()) {
        Fail(err::DestinoIncorrecto, QStringLiteral("Destino de reporte desconocido: %1").arg(destino));
    }

    // Shared, because the preview paints and prints from it after this call has returned.
    auto report = std::make_shared<PreparedReport>(
        Prepare(RutaReporte(archivo), sortFields, seleccion, {formula1, formula2, formula3, formula4, formula5},
                {subreporte1, subreporte2, subreporte3}));
    CheckValues(*report);

    if (destino == ConstanteArchivo() || destino == ConstanteMail()) {
        if (type == kTipoPdf) WritePdf(*report, outputPath);
        else if (type == kTipoHtml) WriteHtml(*report, outputPath);
        else if (type == kTipoRtf) WriteRtf(*report, outputPath);
        else if (type == kTipoHojaDeCalculo) WriteXlsx(*report, outputPath);
        else WriteSavedReport(*report, outputPath);
    } else if (destino == ConstanteImpresora() && !outputPath.isEmpty()) {
        // Among printer jobs, only redirected ones have an output path, which is what tells them
        // from paper jobs here.
        redirect_.Print(printerPdfPath(), *report, printerName);
        ImpresoEnPdf(outputPath);
    } else if (destino == ConstanteImpresora()) {
        QPrinter printer(printerInfo, QPrinter::HighResolution);
        // The resolution and full page are set before the painter receives the printer, because
        // page breaks depend on the device's measurements.
        PreparaImpresora(printer, report->definition.title);
        PagePainter painter(*report, &printer);
        if (!painter.PaintAll())
            Fail(err::ImpresionFallida,
                 QStringLiteral("La impresora %1 no aceptó el reporte").arg(printerInfo.printerName()));
    } else {
        // The callback holds the engine by plain pointer, so the engine must outlive the window.
        // The notice function is copied: a preview keeps the one in force when it was opened, even
        // if another is set later.
        QPrintPreviewDialog* dialog =
            CreaVistaPrevia(report, [this, report, aviso = avisoPdf_](QPrintPreviewDialog& d) {
                ImprimeVistaPrevia(d, *report, aviso);
            });
        dialog->resize(900, 700);
        // Shown without waiting: Imprimir returns while the window is open, and the window deletes
        // itself on closing.
        dialog->show();
        preview_ = dialog;
    }
}

void QtReportEngine::ImprimeVistaPrevia(QPrintPreviewDialog& dialog, const PreparedReport& report,
                                        const std::function<void(const QString&)>& aviso) {
    // Under the printer redirect: the redirect's next PDF as F6 writes it,
    // without a dialog. Else Qt's print dialog, then the preview's own
    // pages on the printer chosen, laid out as the preview lays them out.
    if (const QString redirect = printerPdfPath(); !redirect.isEmpty()) {
        // The redirect and the printer name are read when the button is pressed, not when the
        // preview was opened. The file name is taken before Print, which moves the count on; asked
        // afterwards, NextFile would name the following job's file.
        const QString file = redirect_.NextFile(redirect);
        RequireWritableFolder(file);
        redirect_.Print(redirect, report, RedirectedPrinter(PrinterName()));
        ultimoPdfImpresora_ = file;
        // The notice passed in is used instead of ImpresoEnPdf, which would call the engine's
        // current one.
        if (aviso) aviso(file);
        dialog.accept();
        return;
    }
    auto* preview = dialog.findChild<QPrintPreviewWidget*>();
    QPrintDialog ask(dialog.printer(), &dialog);
    // Cancelling the print dialog leaves the preview open, so the user can try again.
    if (!preview || runtime::RunModal(ask) != QDialog::Accepted) return;
    PreparaImpresora(*dialog.printer(), report.definition.title);
    preview->print();
    dialog.accept();
}

void QtReportEngine::ImpresoEnPdf(const QString& file) {
    // Stored before the notice runs, so a callback that asks the engine for the last PDF gets this
    // one.
    ultimoPdfImpresora_ = file;
    if (avisoPdf_) avisoPdf_(file);
}

}  // namespace report
