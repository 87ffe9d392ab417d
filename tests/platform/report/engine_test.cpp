// The engine end to end on an embedded database: selection, sort, the
// printer redirected to a PDF, files, the saved report and the preview.
#include "platform/report/page_painter.h"
#include "platform/report/preview_print.h"
#include "platform/report/report_engine.h"
#include "platform/report/saved_report.h"
#include "report_fixture.h"
#include "support/env_var.h"
#include "support/scripted_operator.h"

#include <QApplication>
#include <QPdfWriter>
#include <QPointer>
#include <QPrinter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QRegularExpression>
#include <QTemporaryFile>

using namespace report_test;

namespace {

// Expected both in the printed text and as the title of the preview window.
const QString kTitle = QStringLiteral("Faltantes de Stock REGISTRADOS MANUALMENTE");

// Turns each row into a short "code@date" string so that a test can compare content and order in
// one step. It relies on the date being column 0 and the code column 1; the code is trimmed
// because it is stored padded. A row of article 1 at midnight on 1 June gives "1@01/06 00:00".
QStringList Codes(const report::PreparedReport& r) {
    QStringList out;
    for (const auto& row : r.rows) out << row[1].toString().trimmed() + u'@' + row[0].toDateTime().toString("dd/MM HH:mm");
    return out;
}

// The text without the print date, which differs between two prints.
QString WithoutPrintDate(QString text) {
    // The class takes digits, slashes, colons and blanks, so the match runs over date and time and
    // stops at the first other character or line break.
    static const QRegularExpression re(QStringLiteral("Impreso el [0-9/: ]+"));
    return text.replace(re, QString());
}

}  // namespace

// Three articles at four moments give twelve rows. The tests here look at the prepared rows only,
// so nothing is printed.
class Shortages : public ReportTest {
protected:
    void SetUp() override {
        Article("1", "Harina 000", "0001");
        // The trailing blank is deliberate: the supplier code must still fall inside the range of
        // JuneFormula, while 0100 of the next article must fall outside it.
        Article("2", "Azúcar", "0099 ");
        Article("3", "Yerba", "0100");
        // The moments sit around the edges of the month. 31/05 23:59 and 01/07 00:05 must be left
        // out, while 01/06 00:00, the very first minute of June, must be kept.
        const QList<QDateTime> when = {QDateTime(QDate(2021, 5, 31), QTime(23, 59)),
                                       QDateTime(QDate(2021, 6, 1), QTime(0, 0)),
                                       QDateTime(QDate(2021, 6, 30), QTime(15, 40)),
                                       QDateTime(QDate(2021, 7, 1), QTime(0, 5))};
        for (const QDateTime& w : when)
            for (const char* code : {"1", "2", "3"}) Shortage(w, code, code == QStringLiteral("1") ? "Harina 000" : code == QStringLiteral("2") ? "Azúcar" : "Yerba");
    }
};

// Of the twelve rows, two moments and two articles pass, which leaves four. No sort is given, so
// the order comes from the report definition: date first, then code.
TEST_F(Shortages, WorkedExampleKeepsExactlyTheJuneRowsOfTheRightSuppliers) {
    const auto r = engine.Prepare(engine.RutaReporte("TresquelManual"), {}, JuneFormula(), {});
    EXPECT_EQ(Codes(r), QStringList({"1@01/06 00:00", "2@01/06 00:00", "1@30/06 15:40", "2@30/06 15:40"}));
}

// The minus sign asks for descending order, and the blank place between the two fields is skipped.
// Both 30 June rows come first, and within them code 2 precedes code 1, the exact reverse of the
// default order.
TEST_F(Shortages, SortFieldsReplaceTheDefinitionsSort) {
    const auto r = engine.Prepare(engine.RutaReporte("TresquelManual"),
                                  {"-{V_MV_FALTANTES.FechaHora}", "", "-{V_MV_FALTANTES.IdArticulo}"}, JuneFormula(), {});
    EXPECT_EQ(Codes(r), QStringList({"2@30/06 15:40", "1@30/06 15:40", "2@01/06 00:00", "1@01/06 00:00"}));
}

TEST_F(Shortages, EmptySelectionKeepsEveryRowAndCodesMatchWithoutPadding) {
    EXPECT_EQ(engine.Prepare(engine.RutaReporte("TresquelManual"), {}, "", {}).rows.size(), 12);
    // LIKE matches the right-aligned code without its padding blanks.
    const auto r = engine.Prepare(engine.RutaReporte("TresquelManual"), {}, "{V_MA_ARTICULOS.IdArticulo} LIKE '3*'", {});
    // Article 3 has one row at each of the four moments, and no date condition is given, so all
    // four remain.
    EXPECT_EQ(r.rows.size(), 4);
}

// The name may come with or without its extension and in any case; the path returned carries the
// file's real spelling, which matters on a case-sensitive file system.
TEST_F(Shortages, BareReportNameIsFoundInTheProgramFolderInAnyCase) {
    EXPECT_TRUE(engine.RutaReporte("tresquelmanual").endsWith("/reports/TresquelManual.rpt"));
    EXPECT_TRUE(engine.RutaReporte("TRESQUELMANUAL.RPT").endsWith("/reports/TresquelManual.rpt"));
}

// Values fixed beforehand act as defaults. The one given with the call replaces "empresa", while
// "otra" survives because the call doesn't mention it. Names match in any case, unset and blank
// places are skipped, and a doubled quote inside the text becomes a single one.
TEST_F(Shortages, FormulaPlaceBeatsFijarFormulasAndQuotesAreUndone) {
    engine.FijarFormulas({"empresa = 'Fijada SA'", "", "otra='x'", ""});
    const auto r = engine.Prepare(engine.RutaReporte("TresquelManual"), {}, "",
                                  {std::nullopt, QString(), QStringLiteral("EMPRESA = 'O''Brien Hnos'")});
    EXPECT_EQ(r.formulas.Value("empresa"), "O'Brien Hnos");
    EXPECT_EQ(r.formulas.Value("Otra"), "x");
}

// --- the printer, redirected to a PDF -------------------------------------------

class ThreePages : public ReportTest {
protected:
    void SetUp() override {
        // Rows per page of this report on A4, found by laying it out once.
        report::PreparedReport probe;
        // The probe needs no rows: the count follows from the definition and the device it is laid
        // out on.
        probe.definition = report::LoadDefinition(engine.RutaReporte("TresquelManual"));
        QTemporaryFile tmp;
        ASSERT_TRUE(tmp.open());
        QPdfWriter pdf(&tmp);
        // The page layout has to be on the device before the painter is built, or the rows would
        // be counted for the writer's default page.
        pdf.setPageLayout(report::ReportPageLayout(probe.definition));
        perPage = report::PagePainter(probe, &pdf).RowsPerPage();
        ASSERT_GT(perPage, 20);

        Article("1", "Harina 000", "0001");
        Article("2", "Azúcar", "0050");
        Article("3", "Yerba", "0100");
        // 2 * perPage + 5 selected rows (codes 1 and 2 in June) and others.
        const int selected = 2 * perPage + 5;
        // With 30 rows per page, for example, 65 rows are selected: two full pages and five rows
        // on the third. Deriving the number from perPage keeps the tests at three pages if the
        // form's layout changes. One transaction spares a commit per row.
        db.exec("BEGIN");
        // Days run through June and the minute moves on after every 30 rows, so no two selected
        // rows share a moment: row 0 is 01/06 08:00 and row 31 is 02/06 08:01. Even rows are code
        // 2, odd rows code 1.
        for (int i = 0; i < selected; ++i)
            Shortage(QDateTime(QDate(2021, 6, 1 + i % 30), QTime(8, 0).addSecs(60 * (i / 30))), i % 2 ? "1" : "2",
                     i % 2 ? "Harina 000" : "Azúcar");
        // These 80 rows must be filtered out; if either condition failed, the page count and the
        // row count would both grow.
        for (int i = 0; i < 40; ++i) {
            Shortage(QDateTime(QDate(2021, 6, 10), QTime(9, i)), "3", "Yerba");          // other supplier
            Shortage(QDateTime(QDate(2021, 7, 2), QTime(9, i)), "1", "Harina 000");      // other month
        }
        db.exec("COMMIT");
        pdfPath = folder.file("impreso.pdf");
        // The redirect is in force for every test of this fixture, including those that choose
        // another destination.
        engine.RedirectPrinterToPdf(pdfPath);
        engine.SetDestinoReporte(engine.ConstanteImpresora());
    }
    int perPage = 0;
    QString pdfPath;
};

TEST_F(ThreePages, PrinterOutputShowsTheSelectedRowsOnThreeNumberedPages) {
    engine.SetImpresoraNombre("Cualquiera");  // redirected: the name is not looked up
    engine.Imprimir("TresquelManual", {}, JuneFormula(), "DSN=base; UID=U; PWD=", "empresa = 'Comercial D''Alessio SRL'",
                    QString(), std::nullopt);
    // The engine keeps the connection string exactly as passed, although the rows come from the
    // embedded database of the fixture.
    EXPECT_EQ(engine.UltimaCadenaODBC(), "DSN=base; UID=U; PWD=");
    ASSERT_EQ(PdfPages(pdfPath), 3);
    const QString all = PdfText(pdfPath);
    EXPECT_TRUE(all.contains(kTitle));
    EXPECT_TRUE(all.contains("Comercial D'Alessio SRL"));
    EXPECT_TRUE(all.contains("Harina 000"));
    EXPECT_TRUE(all.contains("Azúcar"));
    EXPECT_FALSE(all.contains("Yerba"));
    EXPECT_FALSE(all.contains("02/07/2021"));
    // Each printed row has one such date. The word boundary asks for the day's last digit before
    // the slash, and the closing blank asks for something after the year.
    EXPECT_EQ(all.count(QRegularExpression("\\b/06/2021 ")), 2 * perPage + 5);
    // Page number, captions and print date belong to every page, so each page is read on its own
    // instead of searching the whole text.
    for (int page = 1; page <= 3; ++page) {
        const QString text = PdfText(pdfPath, page, page);
        EXPECT_TRUE(text.contains(QStringLiteral("Página %1 de 3").arg(page))) << page;
        for (const char* caption : {"Fecha/Hora", "Código", "Descripción", "Rubro", "Proveedor", "Tipo", "Usuario"})
            EXPECT_TRUE(text.contains(QString::fromUtf8(caption))) << page << caption;
        EXPECT_TRUE(text.contains("Impreso el " + QDate::currentDate().toString("dd/MM/yyyy"))) << page;
    }
    // The rows come in date order, codes without their padding blanks.
    const QString first = PdfText(pdfPath, 1, 1);
    EXPECT_TRUE(first.contains(QRegularExpression("01/06/2021 08:00 +[12] +")));
    if (qEnvironmentVariableIsSet("REPORT_PNG_DIR")) PdfToPng(pdfPath, qEnvironmentVariable("REPORT_PNG_DIR") + "/page", 1, 3);
}

TEST_F(ThreePages, SavedReportExportsTheSameTextWithoutItsDatabase) {
    // The reference is printed first, while the database still exists, and to a path of its own.
    const QString direct = folder.file("directo.pdf");
    engine.RedirectPrinterToPdf(direct);
    engine.Imprimir("TresquelManual", {}, JuneFormula(), "", "empresa = 'Mi Empresa'");

    engine.SetDestinoReporte(engine.ConstanteMail());
    const QString saved = folder.file("tmp/123456.RPT");
    QDir().mkpath(folder.file("tmp"));
    engine.Opcion("PrintFileName", saved);
    // Type 7 stores the report with its rows instead of a PDF; ExportSavedReport later turns that
    // file into one with type 31.
    engine.Opcion("PrintFileType", 7);
    engine.Imprimir("TresquelManual", {}, JuneFormula(), "", "empresa = 'Mi Empresa'");
    engine.Finalizar(30);

    // The connection is closed before its file is removed. From here on, the export can take its
    // rows from nowhere but the saved report.
    db.connection().Close();
    ASSERT_TRUE(QFile::remove(db.path()));
    const QString exported = folder.file("tmp/123456.PDF");
    report::ExportSavedReport(saved, exported, 31);
    EXPECT_EQ(PdfPages(exported), 3);
    EXPECT_EQ(WithoutPrintDate(PdfText(exported)), WithoutPrintDate(PdfText(direct)));
}

TEST_F(ThreePages, FileDestinationWritesAPdfWhenAskedWithTheTypeAsText) {
    engine.SetDestinoReporte(engine.ConstanteArchivo());
    engine.Opcion("PrintFileName", folder.file("salida.pdf"));
    engine.Opcion("PrintFileType", "31");
    engine.Imprimir("TresquelManual", {}, JuneFormula(), "");
    EXPECT_EQ(PdfPages(folder.file("salida.pdf")), 3);
    // The redirect set in SetUp concerns the printer destination alone, so a print to file must
    // leave its PDF unwritten.
    EXPECT_FALSE(QFile::exists(pdfPath));
}

// --- the screen -----------------------------------------------------------------------

TEST_F(ThreePages, ScreenShowsAPreviewWithoutBlockingWithTheRightPageCount) {
    engine.SetDestinoReporte(engine.ConstantePantalla());
    engine.Imprimir("TresquelManual", {}, JuneFormula(), "", "empresa = 'Mi Empresa'");
    // A guarded pointer, because the window deletes itself: it turns null on destruction, which
    // the last check of the test depends on.
    QPointer<QWidget> window = engine.UltimaVistaPrevia();
    ASSERT_TRUE(window);
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(qobject_cast<QPrintPreviewDialog*>(window.data()));
    EXPECT_EQ(window->windowTitle(), kTitle);
    // Imprimir returns with the window open, so pending events are run to let the preview lay out
    // its pages before they are counted.
    QApplication::processEvents();
    auto* preview = window->findChild<QPrintPreviewWidget*>();
    ASSERT_TRUE(preview);
    EXPECT_EQ(preview->pageCount(), 3);
    if (qEnvironmentVariableIsSet("REPORT_PNG_DIR"))
        window->grab().save(qEnvironmentVariable("REPORT_PNG_DIR") + "/preview.png");
    window->close();
    // Closing only posts the deletion. It is delivered by hand here because no event loop is
    // running that would do it.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(window);  // deleted on close
}

// The preview's print button prints the pages the preview shows, not a new
// run: a row added after the preview opened is not printed. Under the
// printer redirect it goes to the redirect's next PDF without a dialog, as
// F6 writes it; else through the print dialog onto the preview's printer.
TEST_F(ThreePages, ThePreviewsPrintButtonPrintsThePagesItShows) {
    testing_support::ScriptedOperator op;
    // Overrides the variable while the test runs, so that a redirect set in the surrounding
    // environment can't decide the route in the second pass.
    testing_support::EnvVar noEnvironmentRedirect("TRESQUEL_PRINTER_PDF", "");
    const QRegularExpression juneRow("\\b/06/2021 ");
    // Rows in the table that JuneFormula selects. Each pass adds one after its preview has opened,
    // so the second pass starts from one more than the first.
    int rows = 2 * perPage + 5;
    for (bool redirected : {true, false}) {
        SCOPED_TRACE(redirected ? "redirect" : "print dialog");
        const QString shown = folder.file(redirected ? "mostrado1.pdf" : "mostrado2.pdf");
        const QString printed = folder.file(redirected ? "impreso.pdf" : "dialogo.pdf");
        // Prints the current rows to a file first, as the reference for what the preview is about
        // to show.
        engine.SetDestinoReporte(engine.ConstanteArchivo());
        engine.Opcion("PrintFileName", shown);
        engine.Opcion("PrintFileType", 31);
        engine.Imprimir("TresquelManual", {}, JuneFormula(), "", "empresa = 'Mi Empresa'");
        ASSERT_EQ(PdfText(shown).count(juneRow), rows);

        // A null name switches the redirect off, which sends the second pass through the print
        // dialog.
        engine.RedirectPrinterToPdf(redirected ? printed : QString());
        engine.SetDestinoReporte(engine.ConstantePantalla());
        engine.Imprimir("TresquelManual", {}, JuneFormula(), "", "empresa = 'Mi Empresa'");
        QPointer<QWidget> window = engine.UltimaVistaPrevia();
        auto* dialog = qobject_cast<QPrintPreviewDialog*>(window.data());
        ASSERT_TRUE(dialog);
        QApplication::processEvents();
        ASSERT_EQ(dialog->findChild<QPrintPreviewWidget*>()->pageCount(), 3);
        if (!redirected) {
            // The preview's own printer is pointed at a PDF, so accepting the dialog writes a file
            // the test can read and no real printer is needed.
            dialog->printer()->setOutputFormat(QPrinter::PdfFormat);
            dialog->printer()->setOutputFileName(printed);
            // The answer is queued before the button is triggered, since the dialog is modal and
            // would otherwise hold the test.
            op.Modal([](QDialog& d) {
                EXPECT_TRUE(qobject_cast<QPrintDialog*>(&d));
                return int(QDialog::Accepted);
            });
        }
        // A moment of its own in each pass, far from the 08:00 rows of SetUp, so its absence from
        // the printed text can be checked exactly.
        const QDateTime added(QDate(2021, 6, 15), QTime(23, redirected ? 58 : 59));
        Shortage(added, "1", "Harina 000");
        ++rows;

        QAction* print = nullptr;
        // The button is found by its text in Qt's own translation context, so the search works in
        // whatever language is installed.
        for (QAction* a : dialog->findChildren<QAction*>())
            if (a->text() == QCoreApplication::translate("QPrintPreviewDialog", "Print")) print = a;
        ASSERT_TRUE(print);
        print->trigger();
        // The operator counts over both passes, which works because the redirected pass, with no
        // dialog, runs first.
        EXPECT_EQ(op.modals, redirected ? 0 : 1);
        EXPECT_EQ(PdfPages(printed), 3);
        const QString text = PdfText(printed);
        // One less than the table now holds. In the first pass that is 2 * perPage + 5 printed out
        // of 2 * perPage + 6.
        EXPECT_EQ(text.count(juneRow), rows - 1);
        EXPECT_FALSE(text.contains(added.toString("dd/MM/yyyy HH:mm")));
        if (redirected) {
            EXPECT_EQ(WithoutPrintDate(text), WithoutPrintDate(PdfText(shown)));
            EXPECT_EQ(engine.UltimoPdfImpresora(), printed);
        }
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Printing closes the preview; it may already be deleted or merely hidden, and both are
        // accepted.
        EXPECT_TRUE(window.isNull() || !window->isVisible());
    }
    EXPECT_TRUE(op.boxes.isEmpty());
}

// The preview, the PDF, the printer and the preview's print button lay a
// long report out for one resolution: the same pages, text for text. The
// descriptions are of every width, so a text measured at another resolution
// would be cut or wrapped elsewhere and the pages would break elsewhere.
TEST_F(ReportTest, ThePreviewThePdfAndThePrinterShowTheSamePages) {
    testing_support::ScriptedOperator op;
    testing_support::EnvVar noEnvironmentRedirect("TRESQUEL_PRINTER_PDF", "");
    Article("1", "Harina 000", "0001");
    const QStringList words = {"Harina", "000", "leudante", "x", "paquete", "de", "1kg", "Molinos", "WWWW", "iiii"};
    db.exec("BEGIN");
    // Descriptions have 2 to 14 words, and since 7 and 13 share no factor, any 13 rows in a row
    // cover all those lengths. The word index also varies: row 1 has 9 words and begins "000 WWWW
    // de".
    for (int i = 0; i < 4000; ++i) {
        QStringList d;
        for (int w = 0; w < 2 + (i * 7) % 13; ++w) d << words[(i * 31 + w * 17) % words.size()];
        Shortage(QDateTime(QDate(2021, 6, 1 + i % 30), QTime(8, 0).addSecs(i)), "1", d.join(u' '));
    }
    db.exec("COMMIT");
    // Every route uses the same call, so the destination is the one thing that differs between the
    // outputs compared.
    const auto print = [&](int destino) {
        engine.SetDestinoReporte(destino);
        engine.Imprimir("TresquelManual", {}, JuneFormula(), "", "empresa = 'Mi Empresa'");
    };
    const QString shown = folder.file("archivo.pdf");
    engine.Opcion("PrintFileName", shown);
    engine.Opcion("PrintFileType", 31);
    print(engine.ConstanteArchivo());
    const int pages = PdfPages(shown);
    // Over many pages even a small difference in row height adds up and moves a page break, which
    // a short report might hide.
    ASSERT_GT(pages, 50);
    const QString text = WithoutPrintDate(PdfText(shown));
    ASSERT_EQ(text.count(QRegularExpression("\\b/06/2021 ")), 4000);

    // F6 to paper: the printer as the engine readies it.
    const QString paper = folder.file("papel.pdf");
    {
        // The inner block ends the printer's life before the file is read, so the PDF is complete
        // by then. PreparaImpresora comes before the painter is built, because the painter lays
        // the report out for the device as it finds it.
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(paper);
        const auto r = engine.Prepare(engine.RutaReporte("TresquelManual"), {}, JuneFormula(), {QStringLiteral("empresa = 'Mi Empresa'")});
        report::PreparaImpresora(printer, r.definition.title);
        ASSERT_TRUE(report::PagePainter(r, &printer).PaintAll());
    }
    EXPECT_EQ(PdfPages(paper), pages);
    EXPECT_EQ(WithoutPrintDate(PdfText(paper)), text);

    // The preview, and its print button onto a printer (through the print
    // dialog) and onto the redirect (the line names the file).
    for (bool redirected : {false, true}) {
        SCOPED_TRACE(redirected ? "redirect" : "print dialog");
        const QString printed = folder.file(redirected ? "redirigido.pdf" : "dialogo.pdf");
        engine.RedirectPrinterToPdf(redirected ? printed : QString());
        QStringList told;
        engine.AlImprimirEnPdf([&told](const QString& f) { told << f; });
        print(engine.ConstantePantalla());
        // The callback is removed as soon as the preview is open, yet the print button must still
        // report its file below. The preview therefore has to hold on to the callback it was
        // opened with; told outlives the trigger, which happens in the same pass.
        engine.AlImprimirEnPdf({});
        QPointer<QWidget> window = engine.UltimaVistaPrevia();
        auto* dialog = qobject_cast<QPrintPreviewDialog*>(window.data());
        ASSERT_TRUE(dialog);
        QApplication::processEvents();
        EXPECT_EQ(dialog->findChild<QPrintPreviewWidget*>()->pageCount(), pages);
        if (!redirected) {
            dialog->printer()->setOutputFormat(QPrinter::PdfFormat);
            dialog->printer()->setOutputFileName(printed);
            op.Modal([](QDialog&) { return int(QDialog::Accepted); });
        }
        QAction* button = nullptr;
        for (QAction* a : dialog->findChildren<QAction*>())
            if (a->text() == QCoreApplication::translate("QPrintPreviewDialog", "Print")) button = a;
        ASSERT_TRUE(button);
        button->trigger();
        EXPECT_EQ(PdfPages(printed), pages);
        EXPECT_EQ(WithoutPrintDate(PdfText(printed)), text);
        // The redirected print announces its file exactly once, and a print through the dialog
        // announces nothing.
        EXPECT_EQ(told, redirected ? QStringList{printed} : QStringList{});
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(window.isNull() || !window->isVisible());
    }
    EXPECT_TRUE(op.boxes.isEmpty());
}

// A preview whose print button cannot be taken over refuses to open: its
// own button would print without the engine (another layout, no redirect).
TEST(PreviewPrintButton, NotFoundFailsLoudly) {
    QPrintPreviewDialog dialog;
    // Changing every action's text makes the search for the print button fail, whatever the
    // language.
    for (QAction* a : dialog.findChildren<QAction*>()) a->setText(a->text() + QStringLiteral(" (otro)"));
    try {
        report::TomaBotonImprimir(&dialog, [] {});
        // FAIL records the failure and returns without throwing, so the handler below sees only an
        // error raised by TomaBotonImprimir.
        FAIL() << "no error";
    } catch (const runtime::Error& e) {
        EXPECT_EQ(e.Number, report::err::ImpresionFallida);
        EXPECT_TRUE(e.Description.contains("Imprimir"));
    }
}

// --- settings -------------------------------------------------------------------------

TEST_F(ReportTest, SettingsSurviveFinalizarAndTheDestinationConstantsAreFixed) {
    // The numbers themselves are checked, because callers may pass them directly, as this test
    // does with 3 for mail.
    EXPECT_EQ(engine.ConstantePantalla(), 0);
    EXPECT_EQ(engine.ConstanteImpresora(), 1);
    EXPECT_EQ(engine.ConstanteArchivo(), 2);
    EXPECT_EQ(engine.ConstanteMail(), 3);
    engine.SetDestinoReporte(3);
    engine.SetImpresoraNombre("HP");
    engine.SetImpresoraDispositivo("HP");
    engine.SetImpresoraExtra("LPT1:");
    engine.Opcion("PrintFileName", "/tmp/x.rpt");
    engine.Opcion("PrintFileType", "7");
    engine.SetOpcionAsientos(true);
    engine.SetInterruptor1(true);
    engine.SetInterruptor2(true);
    engine.SetValorNumerico(20);
    // Finalizar records its argument and leaves the settings alone, so a following print would
    // still use them.
    engine.Finalizar(30);
    EXPECT_EQ(engine.UltimoFinalizar(), 30);
    EXPECT_EQ(engine.DestinoReporte(), 3);
    EXPECT_EQ(engine.ImpresoraNombre(), "HP");
    EXPECT_EQ(engine.ImpresoraExtra(), "LPT1:");
    // Option names are found in any case: it was set as "PrintFileName".
    EXPECT_EQ(engine.Opcion("printfilename").toString(), "/tmp/x.rpt");
    EXPECT_EQ(engine.Opcion("PrintFileType").toString(), "7");
    EXPECT_TRUE(engine.OpcionAsientos() && engine.Interruptor1() && engine.Interruptor2());
    EXPECT_EQ(engine.ValorNumerico(), 20);
}

TEST_F(ReportTest, EngineGlobalCanBeReplacedForTests) {
    report::ReportEngine& original = report::Engine();
    report::QtReportEngine other;
    report::SetEngine(&other);
    EXPECT_EQ(&report::Engine(), &other);
    // Passing null brings back the default engine. This has to happen before the local engine goes
    // out of scope, or the global would refer to a destroyed object.
    report::SetEngine(nullptr);
    EXPECT_EQ(&report::Engine(), &original);
}

// The fixture's shortage table is left empty, and an empty result must still give a numbered page
// rather than no pages or an error.
TEST_F(ReportTest, NoRowsGivesOnePageWithHeaderAndCaptions) {
    engine.SetDestinoReporte(engine.ConstanteArchivo());
    engine.Opcion("PrintFileName", folder.file("vacio.pdf"));
    engine.Opcion("PrintFileType", 31);
    engine.Imprimir("TresquelManual", {}, "", "", "empresa = 'Mi Empresa'");
    EXPECT_EQ(PdfPages(folder.file("vacio.pdf")), 1);
    const QString text = PdfText(folder.file("vacio.pdf"));
    EXPECT_TRUE(text.contains("Mi Empresa"));
    EXPECT_TRUE(text.contains("Descripción"));
    EXPECT_TRUE(text.contains("Página 1 de 1"));
}

TEST_F(ReportTest, LongCategorySupplierAndTypeArePrintedWholeOnWrappedLines) {
    // Category and type codes are stored padded to four characters, and the article below refers
    // to them with the same padding so that the codes match.
    db.exec(QStringLiteral("INSERT INTO V_TA_RUBROS VALUES ('%1', 'Mercadería general de almacén')").arg(Pad("7", 4)));
    db.exec(QStringLiteral("INSERT INTO V_TA_TIPOARTICULO VALUES ('%1', 'Reventa mayorista')").arg(Pad("8", 4)));
    db.exec("INSERT INTO VT_PROVEEDORES (CODIGO, RAZON_SOCIAL) VALUES ('0200', 'Mercadería y Distribuidora del Litoral SA')");
    db.exec(QStringLiteral("INSERT INTO V_MA_ARTICULOS (IdArticulo, Descripcion, IdRubro, IdTipo, CuentaProveedor) "
                           "VALUES ('%1', 'Fideos', '%2', '%3', '0200')")
                .arg(Pad("9", 25), Pad("7", 4), Pad("8", 4)));
    Shortage(QDateTime(QDate(2021, 6, 2), QTime(9, 0)), "9", "Fideos");
    engine.SetDestinoReporte(engine.ConstanteArchivo());
    engine.Opcion("PrintFileName", folder.file("largo.pdf"));
    engine.Opcion("PrintFileType", 31);
    engine.Imprimir("TresquelManual", {}, "", "", "empresa = 'Mi Empresa'");
    // Line breaks become single blanks, but wrapped pieces of neighbouring columns can still be
    // mixed, so the words are looked up one by one instead of as whole names.
    const QString text = PdfText(folder.file("largo.pdf"), 0, 0, false).simplified();
    // An ellipsis would mean that a text was cut to fit its column.
    EXPECT_FALSE(text.contains(QStringLiteral("…"))) << text.toStdString();
    for (const char* word : {"Mercadería", "general", "de", "almacén", "Distribuidora", "del", "Litoral", "SA", "Reventa",
                             "mayorista"})
        EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("\\b%1\\b").arg(QString::fromUtf8(word)))))
            << word << text.toStdString();
}
