/*
 * Checks how VerificaArchivoReporte turns a report name and a key into the path of a report file.
 * The name goes in and the chosen path comes out through the same argument, which the tests
 * compare with the return value. The fixture supplies dummy files in the program folder and
 * voucher types in V_TA_CPTE, and op.boxes gathers the messages shown. When no file is found, one
 * warning appears and the key's own form is taken. EsperaAvisos empties op.boxes after comparing,
 * so a loop can count the warnings of each case afresh.
 */
#include "program/report_files_fixture.h"

#include "program/nombre_reporte.h"

#include <QFile>

namespace program_test {
namespace {

using VerificaArchivoReporteTest = ReportFilesTest;

TEST_F(VerificaArchivoReporteTest, EmptyNamesAndBareNamesOfTheProgramFolder) {
    TipoCpte("FCC", "Compras");
    TipoCpte("STK5", "Compras");
    TipoCpte("FC", "Ventas");
    struct Caso {
        const char* nombre;
        QString archivo;
        QString clave;
        QStringList archivos;  // files of the program folder
        QString resultado;     // relative to the program folder
    };
    // With an empty name the key's own form comes first: FC-A.rpt wins over FC.RPT. Next comes the
    // form of the voucher type, which is the key up to the dash, or CpteCompras.RPT for a
    // "Compras" type. STK5 has no dash, so the whole key is the type, and ST.RPT is passed over.
    const QList<Caso> casos = {
        {"OwnForm", "", "FC-A", {"FC-A.rpt", "FC.RPT"}, "FC-A.rpt"},
        {"VoucherTypeForm", "", "FC-A", {"FC.RPT"}, "FC.RPT"},
        {"ThreeLetterType", "", "NCC-B", {"NCC.RPT"}, "NCC.RPT"},
        {"FourLetterType", "", "FACT-A", {"FACT.RPT"}, "FACT.RPT"},
        {"PurchaseType", "", "FCC-A", {"CpteCompras.RPT"}, "CpteCompras.RPT"},
        {"PurchaseKeyWithoutDash", "", "STK5", {"CpteCompras.RPT", "ST.RPT"}, "CpteCompras.RPT"},
        {"OwnFormInAnotherCase", "", "TresquelManual", {"tresquelmanual.RPT"}, "tresquelmanual.RPT"},
        {"BareName", "Factura", "FC-A", {"Factura.rpt"}, "Factura.rpt"},
        {"BareNameInAnotherCase", "Factura", "FC-A", {"FACTURA.RPT"}, "FACTURA.RPT"},
        {"SubfolderWithBackslashes", "Forms\\FC", "FC-A", {"forms/fc.rpt"}, "forms/fc.rpt"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        QStringList escritos;
        for (const QString& f : c.archivos) escritos << Archivo(f);
        QString archivo = c.archivo;
        EXPECT_EQ(VerificaArchivoReporte(archivo, c.clave), Carpeta() + c.resultado);
        EXPECT_EQ(archivo, Carpeta() + c.resultado);
        EXPECT_TRUE(op.boxes.isEmpty());
        // The files must go before the next case: an FC-A.rpt left from the first row would win
        // over FC.RPT in the second.
        for (const QString& f : escritos) QFile::remove(f);
    }
}

TEST_F(VerificaArchivoReporteTest, FullPathThatExistsComesBackUnchanged) {
    const QString ruta = Archivo("Forms/FC.RPT");
    QString archivo = ruta;
    EXPECT_EQ(VerificaArchivoReporte(archivo, "FC-A"), ruta);
    // The same path as the system writes it, and in another case.
    archivo = QString(ruta).replace(u'/', u'\\');
    // Separators and case are matched loosely, but the answer has the spelling on disk:
    // "forms/fc.rpt" below also gives "Forms/FC.RPT".
    EXPECT_EQ(VerificaArchivoReporte(archivo, "FC-A"), ruta);
    archivo = Carpeta() + "forms/fc.rpt";
    EXPECT_EQ(VerificaArchivoReporte(archivo, "FC-A"), ruta);
    EXPECT_TRUE(op.boxes.isEmpty());
}

TEST_F(VerificaArchivoReporteTest, MissingFileWarnsOnceAndTakesTheKeysOwnForm) {
    op.AnswerAllWith(runtime::vbOK);
    TipoCpte("FCC", "Compras");
    struct Caso {
        const char* nombre;
        QString archivo;
        QString clave;
        QString avisado;  // the file the warning names
    };
    // The warning names the path that was tried, not the text passed in. "Factura" has no
    // extension, so it gets the folder and ".rpt", while "Factura.RPT" is named without a folder.
    // A single blank counts as a name and gives " .rpt".
    const QList<Caso> casos = {
        // No form at all: the empty name becomes "<folder>.rpt", and that is what is named.
        {"NothingForTheMainReport", "", "TresquelManual", Carpeta() + ".rpt"},
        {"NothingForAVoucherKey", "", "FC-A", Carpeta() + ".rpt"},
        {"NothingForAKeyWithoutDash", "", "STK5", Carpeta() + ".rpt"},
        {"PurchaseFormMissing", "", "FCC-A", Carpeta() + "CpteCompras.RPT"},
        {"BareNameMissing", "Factura", "FC-A", Carpeta() + "Factura.rpt"},
        {"DriveLetterPath", "F:\\Forms\\FC.RPT", "FC-A", "F:/Forms/FC.RPT"},
        {"RelativePathNotInTheWorkingFolder", "Factura.RPT", "FC-A", "Factura.RPT"},
        {"Blank", " ", "FC-A", Carpeta() + " .rpt"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        QString archivo = c.archivo;
        // This form was never written to the folder, so a returned path does not prove that the
        // file exists.
        EXPECT_EQ(VerificaArchivoReporte(archivo, c.clave), Carpeta() + c.clave + ".rpt");
        EXPECT_EQ(archivo, Carpeta() + c.clave + ".rpt");
        EsperaAvisos({Aviso(c.avisado, c.clave)});
    }
}

TEST_F(VerificaArchivoReporteTest, WarningTextByteForByte) {
    op.AnswerAllWith(runtime::vbOK);
    QString archivo;
    VerificaArchivoReporte(archivo, "TresquelManual");
    ASSERT_EQ(op.boxes.size(), 1);
    EXPECT_EQ(op.boxes[0].prompt, "No se encuentra el Archivo " + Carpeta() +
                                      ".rpt (TresquelManual) por favor verifique la configuración de Reportes"
                                      "\r\n Se tomara en su lugar el formulario " +
                                      Carpeta() + "TresquelManual.rpt");
    EXPECT_EQ(op.boxes[0].title, "Aviso al Operador");
    EXPECT_EQ(op.boxes[0].style, 16);
}

// A failing voucher-type read is passed over: the check goes on to the
// warning and the key's own form.
TEST_F(VerificaArchivoReporteTest, FailingTypeReadIsPassedOver) {
    base.exec("DROP TABLE V_TA_CPTE");
    op.AnswerAllWith(runtime::vbIgnore);
    QString archivo;
    EXPECT_EQ(VerificaArchivoReporte(archivo, "FCC-A"), Carpeta() + "FCC-A.rpt");
    ASSERT_FALSE(op.boxes.isEmpty());
    // Just the last box is compared, since the failed read may show its own first. With no type
    // known, it names ".rpt" and not CpteCompras.RPT.
    EXPECT_EQ(op.boxes.last().prompt, Aviso(Carpeta() + ".rpt", "FCC-A"));
}

}  // namespace
}  // namespace program_test
