// The recording engine that other tests put in the engine's place keeps the
// real engine's contract where callers can see it: option names in any
// case, a file at "PrintFileName" for the file and mail destinations, and
// 20509 when that file cannot be written.
#include "report_fixture.h"
#include "support/recording_report_engine.h"

using namespace report_test;

TEST_F(ReportTest, RecordingEngineLeavesTheFileAndReadsOptionsAsTheRealOne) {
    Article("1", "Harina", "0001");
    testing_support::RecordingReportEngine fake;
    for (report::ReportEngine* e : {static_cast<report::ReportEngine*>(&engine), static_cast<report::ReportEngine*>(&fake)}) {
        const QString who = e == &engine ? "real" : "grabador";
        e->Opcion(" PRINTFILETYPE ", 7);
        EXPECT_EQ(e->Opcion("printfiletype").toInt(), 7) << who.toStdString();
        for (int destino : {e->ConstanteArchivo(), e->ConstanteMail()}) {
            const QString out = folder.file(QStringLiteral("%1-%2.rpt").arg(who).arg(destino));
            e->SetDestinoReporte(destino);
            e->Opcion("printfilename", out);
            e->Imprimir("TresquelManual", {}, "", "");
            EXPECT_TRUE(QFileInfo(out).size() > 0) << who.toStdString() << destino;
        }
        e->Opcion("PrintFileName", folder.file("no/existe/salida.rpt"));
        try {
            e->Imprimir("TresquelManual", {}, "", "");
            ADD_FAILURE() << who.toStdString();
        } catch (const runtime::Error& error) {
            EXPECT_EQ(error.Number, report::err::ArchivoNoEscrito) << who.toStdString();
            EXPECT_EQ(error.Description, "No se pudo escribir el archivo " + folder.file("no/existe/salida.rpt"));
        }
        // The screen and the printer leave no file.
        e->Opcion("PrintFileName", folder.file(who + "-pantalla.rpt"));
        e->SetDestinoReporte(e->ConstanteImpresora());
        engine.RedirectPrinterToPdf(folder.file("impresora.pdf"));
        e->Imprimir("TresquelManual", {}, "", "");
        EXPECT_FALSE(QFile::exists(folder.file(who + "-pantalla.rpt"))) << who.toStdString();
    }
    EXPECT_EQ(fake.impresiones.size(), 4);
}
