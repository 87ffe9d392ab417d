// Where printer output goes: the installed queue a printer name stands for,
// and the PDF files of the printer redirect.
#pragma once

#include "prepared_report.h"

#include <QList>
#include <QString>

namespace report {

struct PrinterQueue {
    QString name;         // the queue's name ("HP_LaserJet_1020")
    QString description;  // what the system shows for it ("HP LaserJet 1020")
};

// The queue a printer name stands for, tried in this order: the exact
// queue name; the name without regard to case, its blanks read as "_"; a
// queue whose description is the name, without regard to case. Empty when
// none matches.
QString MatchPrinter(const QString& name, const QList<PrinterQueue>& queues);
// The queues installed on this machine.
QList<PrinterQueue> InstalledPrinters();

// The printer redirect keeps every job. The first job after the redirect is
// set (or its path changes) goes to the path itself, "x.pdf"; the next ones
// go beside it, "x-2.pdf", "x-3.pdf" ..., in the order of the Imprimir
// calls, until the redirect is set again. "x.txt" beside them lists the
// jobs, one line each: the file's name, a tab and the printer the job was
// for (the queue it resolves to, else the name as the caller gave it).
// Each file, the list included, takes its name only when whole.
class PdfRedirect {
public:
    // Starts the numbering again at the path itself.
    void Restart() { path_.clear(); }
    // The file of the next job sent to `path`.
    QString NextFile(const QString& path);
    // Prints one job: the report as a PDF into NextFile(path), then its line
    // in the list. A file that cannot be written whole keeps its older
    // contents and raises 20509 naming it; a job whose PDF failed takes no
    // number.
    void Print(const QString& path, const PreparedReport& r, const QString& printer);
    // The list of the jobs of `path`.
    static QString ListFile(const QString& path);

private:
    QString path_;
    int jobs_ = 0;
};

}  // namespace report
