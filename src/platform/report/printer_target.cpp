/*
 * Resolves a printer name to an installed queue, and writes redirected print jobs as numbered PDFs
 * with a text list beside them. NextFile works out a name without using it up; Print writes the
 * PDF, counts the job and then extends the list. A caller can therefore ask NextFile first to
 * check the folder, and Print then writes to that same file.
 */
#include "printer_target.h"

#include "output_file.h"
#include "report_error.h"
#include "saved_report.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPrinterInfo>

namespace report {

QString MatchPrinter(const QString& name, const QList<PrinterQueue>& queues) {
    const QString wanted = name.trimmed();
    if (wanted.isEmpty()) return {};
    for (const PrinterQueue& q : queues)
        if (q.name == wanted) return q.name;
    // Only the comparison with queue names uses the underscores; descriptions are compared with
    // the blanks kept.
    QString underscored = wanted;
    underscored.replace(u' ', u'_');
    for (const PrinterQueue& q : queues)
        if (q.name.compare(underscored, Qt::CaseInsensitive) == 0) return q.name;
    for (const PrinterQueue& q : queues)
        if (q.description.trimmed().compare(wanted, Qt::CaseInsensitive) == 0) return q.name;
    return {};
}

QList<PrinterQueue> InstalledPrinters() {
    QList<PrinterQueue> out;
    for (const QPrinterInfo& p : QPrinterInfo::availablePrinters()) out << PrinterQueue{p.printerName(), p.description()};
    return out;
}

QString PdfRedirect::NextFile(const QString& path) {
    if (path != path_) {
        path_ = path;
        jobs_ = 0;
    }
    if (jobs_ == 0) return path;
    const QFileInfo fi(path);
    const QString suffix = fi.suffix().isEmpty() ? QString() : u'.' + fi.suffix();
    // The suffix is what follows the last dot: after two jobs, "a.b.pdf" splits into "a.b" and
    // ".pdf" and gives "a.b-3.pdf".
    const QString base = fi.fileName().left(fi.fileName().size() - suffix.size());
    return fi.dir().filePath(QStringLiteral("%1-%2%3").arg(base).arg(jobs_ + 1).arg(suffix));
}

QString PdfRedirect::ListFile(const QString& path) {
    const QFileInfo fi(path);
    const QString suffix = fi.suffix().isEmpty() ? QString() : u'.' + fi.suffix();
    return fi.dir().filePath(fi.fileName().left(fi.fileName().size() - suffix.size()) + QStringLiteral(".txt"));
}

void PdfRedirect::Print(const QString& path, const PreparedReport& r, const QString& printer) {
    const QString file = NextFile(path);
    WritePdf(r, file);
    // Counted before the list is written, so a list that fails does not free the number of a PDF
    // already on disk.
    ++jobs_;
    // The list is written again whole with the new line: a failed write
    // leaves the list of the earlier jobs.
    const QString listFile = ListFile(path);
    QByteArray list;
    // The first job starts from an empty list, replacing one left by an earlier series.
    if (jobs_ > 1) {
        QFile old(listFile);
        if (old.exists()) {
            if (!old.open(QIODevice::ReadOnly)) NotWritten(listFile);
            list = old.readAll();
        }
    }
    list += (QFileInfo(file).fileName() + u'\t' + printer + u'\n').toUtf8();
    WriteOutputFile(listFile, list);
}

}  // namespace report
