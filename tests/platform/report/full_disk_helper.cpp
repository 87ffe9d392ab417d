// One report output written under a file-size limit, as on a full disk:
//   report_full_disk <pdf|html|guardado|rtf|xlsx|impresora|lista> <path> <limit in bytes, 0 none>
// Prints "OK", or the number and description of the error raised, tab apart.
// "impresora" prints two jobs of the printer redirect before the limit and a
// third under it; "lista" prints twenty small jobs for a printer of a long
// name, so that only the list of jobs outgrows the limit of the next one.
#include "platform/report/html_writer.h"
#include "platform/report/printer_target.h"
#include "platform/report/rtf_writer.h"
#include "platform/report/saved_report.h"
#include "platform/report/xlsx_writer.h"
#include "platform/runtime/error.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <csignal>
#include <cstdio>
#include <sys/resource.h>

namespace {

report::PreparedReport Report(int rows) {
    report::PreparedReport r;
    r.name = QStringLiteral("disco.rpt");
    r.definition.title = QStringLiteral("Disco lleno");
    r.definition.query = QStringLiteral("SELECT 1 AS [T.A]");
    for (const char* field : {"T.Codigo", "T.Descripcion", "T.Importe"}) {
        report::ColumnDef c;
        c.field = QString::fromLatin1(field);
        c.caption = c.field.mid(2);
        c.width = 3000;
        r.definition.columns << c;
    }
    r.definition.columns[2].format = QStringLiteral("#,##0.00");
    report::TextLine head;
    head.text = QStringLiteral("Compañía Ñandú");
    r.definition.header = {{head}};
    for (int i = 0; i < rows; ++i)
        r.rows << report::Row{QStringLiteral("C%1").arg(i, 6, 10, QChar(u'0')),
                              QStringLiteral("Descripción número %1 del artículo").arg(i), QVariant(i * 1.25)};
    r.printDate = QDateTime(QDate(2026, 12, 13), QTime(10, 0));
    return r;
}

void Limit(long long bytes) {
    if (bytes <= 0) return;
    const rlimit limit{rlim_t(bytes), rlim_t(bytes)};
    setrlimit(RLIMIT_FSIZE, &limit);
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc != 4) {
        std::fputs("uso: report_full_disk <tipo> <archivo> <límite>\n", stderr);
        return 2;
    }
    // A write past the limit fails with EFBIG instead of ending the process.
    std::signal(SIGXFSZ, SIG_IGN);
    const QString mode = QString::fromLocal8Bit(argv[1]), path = QString::fromLocal8Bit(argv[2]);
    const long long limit = QByteArray(argv[3]).toLongLong();
    try {
        if (mode == u"impresora" || mode == u"lista") {
            report::PdfRedirect redirect;
            const bool list = mode == u"lista";
            const report::PreparedReport r = Report(list ? 1 : 2000);
            const QString printer = list ? QStringLiteral("Impresora Facturas ").repeated(200) : QStringLiteral("Impresora Facturas");
            for (int job = 0; job < (list ? 20 : 2); ++job) redirect.Print(path, r, printer);
            Limit(list ? QFileInfo(report::PdfRedirect::ListFile(path)).size() + 500 : limit);
            redirect.Print(path, r, printer);
        } else {
            const report::PreparedReport r = Report(2000);
            Limit(limit);
            if (mode == u"pdf") report::WritePdf(r, path);
            else if (mode == u"html") report::WriteHtml(r, path);
            else if (mode == u"guardado") report::WriteSavedReport(r, path);
            else if (mode == u"rtf") report::WriteRtf(r, path);
            else if (mode == u"xlsx") report::WriteXlsx(r, path);
            else return 2;
        }
    } catch (const runtime::Error& e) {
        std::printf("%ld\t%s\n", e.Number, e.Description.toUtf8().constData());
        return 0;
    }
    std::puts("OK");
    return 0;
}
