// A full disk (a file-size limit in a process of its own): every output
// raises 20509 naming its file and leaves the older file of that name whole,
// with no piece of the new one beside it.
#include "report_fixture.h"

#include <QDir>
#include <QFile>
#include <QProcess>

using namespace report_test;

namespace {

struct Outcome {
    QString out;
    int exitCode = -1;
};

Outcome FullDisk(const QString& mode, const QString& path, long long limit) {
    QProcess p;
    p.start(QStringLiteral(REPORT_FULL_DISK), {mode, path, QString::number(limit)});
    p.waitForFinished(300000);
    return {QString::fromUtf8(p.readAllStandardOutput()).trimmed(), p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1};
}

QByteArray Read(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(no hay archivo)");
}

QStringList Files(const QString& folder) { return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name); }

}  // namespace

TEST(FullDisk, EveryFileOutputFailsWithItsNameAndKeepsTheOlderFile) {
    constexpr long long kLimit = 16 * 1024;  // every output of the report is larger
    for (const char* mode : {"pdf", "html", "guardado", "rtf", "xlsx"}) {
        SCOPED_TRACE(mode);
        testing_support::TempProgramFolder folder;
        const QString path = folder.file(QStringLiteral("salida.%1").arg(mode));
        folder.write(QStringLiteral("salida.%1").arg(mode), "version anterior");
        const Outcome full = FullDisk(mode, path, kLimit);
        EXPECT_EQ(full.exitCode, 0);
        EXPECT_EQ(full.out, "20509\tNo se pudo escribir el archivo " + path);
        EXPECT_EQ(Read(path), "version anterior");
        EXPECT_EQ(Files(folder.path()), QStringList{QStringLiteral("salida.%1").arg(mode)});
        // With room the same output is written, larger than the limit.
        EXPECT_EQ(FullDisk(mode, path, 0).out, "OK");
        EXPECT_GT(QFile(path).size(), kLimit);
        EXPECT_EQ(Files(folder.path()), QStringList{QStringLiteral("salida.%1").arg(mode)});
    }
}

TEST(FullDisk, ThePrinterRedirectKeepsItsEarlierJobsAndTheirList) {
    testing_support::TempProgramFolder folder;
    const QString pdf = folder.file("impreso.pdf");
    Outcome run = FullDisk("impresora", pdf, 16 * 1024);
    EXPECT_EQ(run.out, "20509\tNo se pudo escribir el archivo " + folder.file("impreso-3.pdf"));
    EXPECT_EQ(Files(folder.path()), QStringList({"impreso-2.pdf", "impreso.pdf", "impreso.txt"}));
    EXPECT_GT(PdfPages(pdf), 1);
    EXPECT_EQ(PdfPages(folder.file("impreso-2.pdf")), PdfPages(pdf));
    EXPECT_EQ(Read(folder.file("impreso.txt")), "impreso.pdf\tImpresora Facturas\nimpreso-2.pdf\tImpresora Facturas\n");

    // The job's PDF fits but its list does not: the list of the twenty
    // earlier jobs stays, and the error names it.
    testing_support::TempProgramFolder other;
    const QString lista = other.file("lista.pdf");
    run = FullDisk("lista", lista, 0);
    EXPECT_EQ(run.out, "20509\tNo se pudo escribir el archivo " + other.file("lista.txt"));
    const QStringList lines = QString::fromUtf8(Read(other.file("lista.txt"))).split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 20);
    EXPECT_TRUE(lines[19].startsWith("lista-20.pdf\tImpresora Facturas"));
    EXPECT_EQ(PdfPages(other.file("lista-21.pdf")), 1);
    EXPECT_EQ(Files(other.path()).size(), 22);  // 21 PDF files and the list
}
