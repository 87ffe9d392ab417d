// The printer: a name as the suite writes it found among the queues, and
// the redirect to PDF keeping every copy of a job with its printer.
#include "platform/report/printer_target.h"
#include "report_fixture.h"

using namespace report_test;

namespace {

// A file that cannot be opened gives a list with one marker line, so a failed comparison shows the
// missing file and does not pass for an empty list.
QStringList Lines(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {"(no hay archivo)"};
    return QString::fromUtf8(f.readAll()).split(u'\n', Qt::SkipEmptyParts);
}

}  // namespace

TEST(PrinterNames, ExactNameThenAnyCaseWithBlanksAsUnderscoresThenDescription) {
    // "Epson" and "epson" differ only in case, which tells an exact match from one in any case.
    const QList<report::PrinterQueue> queues = {
        {"HP_LaserJet_1020", "HP LaserJet 1020 (oficina)"},
        {"hp_laserjet_1020_b", "Depósito"},
        {"Epson", "Comandera cocina"},
        {"epson", "Otra Epson"},
        {"Comandera_Barra", "Barra"},
    };
    struct Case {
        const char* name;
        const char* queue;
    };
    // "epson" takes the second of the two by its exact name, while "EPSON " has no exact match and
    // takes the first in the list. Outer blanks are dropped and inner ones count as underscores.
    // The description is tried last and has to match whole: "HP LaserJet" is only the beginning of
    // a name and finds nothing, as does an empty name.
    for (const Case& c : {Case{"HP_LaserJet_1020", "HP_LaserJet_1020"}, Case{"epson", "epson"},
                          Case{"Epson", "Epson"}, Case{"HP LaserJet 1020", "HP_LaserJet_1020"},
                          Case{" hp laserjet 1020 B ", "hp_laserjet_1020_b"}, Case{"EPSON ", "Epson"},
                          Case{"comandera barra", "Comandera_Barra"}, Case{"Comandera cocina", "Epson"},
                          Case{"DEPÓSITO", "hp_laserjet_1020_b"}, Case{"HP LaserJet 1020 (oficina)", "HP_LaserJet_1020"},
                          Case{"HP LaserJet", ""}, Case{"", ""}, Case{"\\\\servidor\\HP", ""}})
        EXPECT_EQ(report::MatchPrinter(QString::fromUtf8(c.name), queues), QString::fromUtf8(c.queue)) << c.name;
}

// Sends jobs to a printer that is redirected to a PDF file, with one row of data so that each job
// is a single page.
class PrinterRedirect : public ReportTest {
protected:
    void SetUp() override {
        Article("1", "Harina 000", "0001");
        Shortage(QDateTime(QDate(2021, 6, 1), QTime(10, 0)), "1", "Harina 000");
        engine.SetDestinoReporte(engine.ConstanteImpresora());
        engine.SetImpresoraNombre("Impresora de Mostrador");
        pdf = folder.file("copias.pdf");
        engine.RedirectPrinterToPdf(pdf);
    }
    // Prints one job. The label goes in as the formula `empresa`, the only thing that tells one
    // job's PDF from another's.
    void Copy(const char* label) {
        engine.Imprimir("TresquelManual", {}, "", "", std::nullopt, std::nullopt, std::nullopt,
                        QStringLiteral("empresa = '%1'").arg(label));
    }
    QString pdf;
};

TEST_F(PrinterRedirect, EveryCopyIsKeptInCallOrderWithThePrinterItWasFor) {
    Copy("ORIGINAL");
    Copy("DUPLICADO");
    // Changed between jobs, so the list has to keep the printer that was set when each job was
    // printed.
    engine.SetImpresoraNombre("Comandera Barra");
    Copy("TRIPLICADO");
    engine.Finalizar(30);
    const QStringList files = {folder.file("copias.pdf"), folder.file("copias-2.pdf"), folder.file("copias-3.pdf")};
    const QStringList labels = {"ORIGINAL", "DUPLICADO", "TRIPLICADO"};
    for (int i = 0; i < 3; ++i) {
        const QString text = PdfText(files[i]);
        EXPECT_EQ(PdfPages(files[i]), 1) << i;
        // Each label has to be in its own file and in neither of the others, so a job that was
        // overwritten, appended or numbered out of order fails here.
        for (int j = 0; j < 3; ++j) EXPECT_EQ(text.contains(labels[j]), i == j) << files[i].toStdString() << labels[j].toStdString();
        EXPECT_TRUE(text.contains("Harina 000"));
    }
    EXPECT_FALSE(QFile::exists(folder.file("copias-4.pdf")));
    EXPECT_EQ(Lines(folder.file("copias.txt")),
              QStringList({"copias.pdf\tImpresora de Mostrador", "copias-2.pdf\tImpresora de Mostrador",
                           "copias-3.pdf\tComandera Barra"}));

    // Setting the redirect again starts at the path itself and a new list.
    engine.RedirectPrinterToPdf(pdf);
    // The printer's name was not set again, so this job is still listed under "Comandera Barra".
    Copy("CUADRUPLICADO");
    EXPECT_TRUE(PdfText(pdf).contains("CUADRUPLICADO"));
    EXPECT_EQ(Lines(folder.file("copias.txt")), QStringList({"copias.pdf\tComandera Barra"}));
}

TEST_F(PrinterRedirect, TheEnvironmentVariableKeepsEveryCopyAsWellAndAFailedJobTakesNoNumber) {
    // Clears the redirect made in SetUp, so that the environment variable decides the file.
    engine.RedirectPrinterToPdf(QString());
    // A name without an extension: the number goes at its end ("entorno-2"), and the list still
    // gets ".txt".
    const QString env = folder.file("entorno");
    qputenv("TRESQUEL_PRINTER_PDF", env.toUtf8());
    Copy("ORIGINAL");
    // The failure falls between two good jobs, so the next one has to become number 2, not 3.
    EXPECT_THROW(engine.Imprimir("NoExiste", {}, "", ""), runtime::Error);
    Copy("DUPLICADO");
    // The variable belongs to the whole process; left set, it would reach the tests that run after
    // this one.
    qunsetenv("TRESQUEL_PRINTER_PDF");
    EXPECT_TRUE(PdfText(env).contains("ORIGINAL"));
    EXPECT_TRUE(PdfText(folder.file("entorno-2")).contains("DUPLICADO"));
    EXPECT_EQ(Lines(folder.file("entorno.txt")),
              QStringList({"entorno\tImpresora de Mostrador", "entorno-2\tImpresora de Mostrador"}));
}
