#include "printer_target.h"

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
    const QString base = fi.fileName().left(fi.fileName().size() - suffix.size());
    return fi.dir().filePath(QStringLiteral("%1-%2%3").arg(base).arg(jobs_ + 1).arg(suffix));
}

QString PdfRedirect::ListFile(const QString& path) {
    const QFileInfo fi(path);
    const QString suffix = fi.suffix().isEmpty() ? QString() : u'.' + fi.suffix();
    return fi.dir().filePath(fi.fileName().left(fi.fileName().size() - suffix.size()) + QStringLiteral(".txt"));
}

bool PdfRedirect::Written(const QString& path, const QString& printer) {
    const QString file = NextFile(path);
    ++jobs_;
    QFile list(ListFile(path));
    if (!list.open(jobs_ == 1 ? QIODevice::WriteOnly | QIODevice::Truncate : QIODevice::Append)) return false;
    const QByteArray line = (QFileInfo(file).fileName() + u'\t' + printer + u'\n').toUtf8();
    return list.write(line) == line.size();
}

}  // namespace report
