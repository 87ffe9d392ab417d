/*
 * Tests the choice of a temporary file path and the export of a saved report to PDF. The first
 * fixture fixes the clock and gives each test its own folder; the second builds on it and has the
 * report engine print embedded rows into a saved report, which the export tests then turn into PDF
 * and read back as text. The two export calls treat a failed write differently: ExportarReporte
 * returns false and logs it, ExportarArchivo asks the operator. A missing report brings a box from
 * both.
 */
#include "platform/runtime/clock.h"
#include "program/archivo_temporal.h"
#include "program/exportar_reporte.h"

#include "data_access/error_log.h"
#include "data_access/server_date.h"
#include "platform/report/qt_report_engine.h"
#include "support/pdf_text.h"
#include "support/scripted_operator.h"
#include "support/temp_program_folder.h"
#include "support/test_database.h"

#include <QDir>
#include <unistd.h>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <functional>
#include <gtest/gtest.h>

namespace {

using testing_support::PdfText;

QString Invertida(const QString& ruta) { return QString(ruta).replace(u'/', u'\\'); }

// A scripted operator that also acts when a box shows (before answering).
class OperadorQueActua : public testing_support::ScriptedOperator {
public:
    std::function<void()> alMostrar;
    int MsgBox(const QString& prompt, int style, const QString& title) override {
        if (alMostrar) alMostrar();
        return ScriptedOperator::MsgBox(prompt, style, title);
    }
};

class ArchivoTemporalTest : public ::testing::Test {
protected:
    ArchivoTemporalTest() {
        // The fixed time makes the names predictable: 14:23:05 gives 142305. The clock is shared
        // by the whole process, so the destructor must take this one out again for later tests.
        runtime::SetClock([] { return QDateTime(QDate(2021, 6, 30), QTime(14, 23, 5)); });
    }
    ~ArchivoTemporalTest() override { runtime::SetClock(nullptr); }

    testing_support::TempProgramFolder folder;
    testing_support::ScriptedOperator op;
};

TEST_F(ArchivoTemporalTest, UnnamedFileTakesTheTimeOfDay) {
    QString extension = "PDF";
    EXPECT_EQ(ArchivoTemporal("", extension), folder.userTempPath() + "/142305.PDF");
    // The extension is an in-out argument: a missing dot is added in the caller's variable too,
    // and one already there is not doubled.
    EXPECT_EQ(extension, ".PDF");
    extension = ".RPT";
    EXPECT_EQ(ArchivoTemporal("", extension), folder.userTempPath() + "/142305.RPT");
    EXPECT_EQ(extension, ".RPT");
    EXPECT_TRUE(QDir(folder.userTempPath()).isEmpty());
}

TEST_F(ArchivoTemporalTest, NamedFileDeletesTheOldOne) {
    // folder.write is given names relative to the folder, so its path and the slash after it (the
    // + 1) are cut off.
    const QString privada = folder.userTempPath().mid(folder.path().size() + 1);
    const QString viejo = folder.write(privada + "/FACT0001.RPT", "anterior");
    const QString otro = folder.write(privada + "/FACT0002.RPT", "queda");
    QString extension = ".RPT";
    EXPECT_EQ(ArchivoTemporal("FACT0001", extension), viejo);
    EXPECT_FALSE(QFileInfo::exists(viejo));
    EXPECT_TRUE(QFileInfo::exists(otro));
}

TEST_F(ArchivoTemporalTest, OneFolderRuleAndNoFailureTowardsTheCaller) {
    // TEMP first, else TMP; inside it, the user's own folder.
    const QString tmp = folder.file("otro");
    QDir().mkpath(tmp);
    qunsetenv("TEMP");
    qputenv("TMP", tmp.toLocal8Bit());
    const QString privada = tmp + QStringLiteral("/tresquel-%1").arg(::geteuid());
    QString extension = "PDF";
    EXPECT_EQ(ArchivoTemporal("", extension), privada + "/142305.PDF");
    // A folder that does not exist, or a name that is a folder, still gives the path.
    qputenv("TEMP", folder.file("no/existe").toLocal8Bit());
    // TEMP is set, so it wins over TMP even though its folder does not exist; the path is still
    // returned and no folder is made.
    EXPECT_EQ(ArchivoTemporal("X", extension),
              folder.file(QStringLiteral("no/existe/tresquel-%1/X.PDF").arg(::geteuid())));
    EXPECT_FALSE(QFileInfo::exists(folder.file("no")));
    QDir().mkpath(privada + "/CARPETA.PDF");
    qunsetenv("TEMP");
    EXPECT_EQ(ArchivoTemporal("CARPETA", extension), privada + "/CARPETA.PDF");
    // The deletion of an old file must leave a folder of that name standing.
    EXPECT_TRUE(QFileInfo(privada + "/CARPETA.PDF").isDir());
}

// A saved report of the shortage report, written by the report engine from
// the embedded database into a temporary ".RPT", as the main form's mail
// key makes it.
class ExportarTest : public ArchivoTemporalTest {
protected:
    ExportarTest() {
        db.exec("INSERT INTO V_MA_ARTICULOS (IdArticulo, Descripcion, IdRubro, IdTipo, CuentaProveedor) "
                "VALUES ('                      101', 'Yerba Mate Suave', '   1', '   2', '0001')");
        db.exec("INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) "
                "VALUES ('2021-06-15 10:30:00', '                      101', 'Yerba Mate Suave', 'MARTA')");
        engine.SetCarpetaAplicacion(testing_support::SourceDir() + "/reports");
        engine.SetQueryRunner([this](const QString& sql) {
            auto rs = std::make_shared<ado::Recordset>();
            rs->Open(sql, db.connection(), ado::adOpenStatic, ado::adLockReadOnly);
            return rs;
        });
        QString extension = "RPT";
        guardado = ArchivoTemporal("", extension);
        engine.SetDestinoReporte(engine.ConstanteMail());
        engine.Opcion("PrintFileName", guardado);
        engine.Opcion("PrintFileType", report::kTipoReporteGuardado);
        // The destination and both options are set before printing. The doubled apostrophe is the
        // formula's escape for one, which EsperaPdf looks for as D'Alessio.
        engine.Imprimir("TresquelManual", {}, "", "", "empresa = 'Comercial D''Alessio SRL'");
        engine.Finalizar(30);
    }

    // The three texts cover three sources: the article's description, the user of the shortage
    // row, and the company name passed as a formula.
    static void EsperaPdf(const QString& pdf) {
        const QString texto = PdfText(pdf);
        EXPECT_TRUE(texto.contains("Yerba Mate Suave")) << texto.toStdString();
        EXPECT_TRUE(texto.contains("MARTA"));
        EXPECT_TRUE(texto.contains("Comercial D'Alessio SRL"));
    }

    // Declared before engine, so it is open when the constructor body fills it and is destroyed
    // only after the engine whose query runner uses it.
    testing_support::TestDatabase db{folder.file("base.db")};
    report::QtReportEngine engine;
    QString guardado;
};

TEST_F(ExportarTest, SavedReportBecomesAPdfWithItsRows) {
    QString extension = "PDF";
    const QString pdf = ArchivoTemporal("", extension);
    EXPECT_TRUE(ExportarReporte(guardado, pdf, 31));
    EsperaPdf(pdf);
    // The paths as the system writes them, the report file's name in another case.
    const QString otro = folder.file("tmp/OTRO.PDF");
    // Backslashes and a lower-case file name must still lead to 142305.RPT, also on a file system
    // that tells case apart.
    const QString minusculas = QString(guardado).replace("142305.RPT", "142305.rpt");
    EXPECT_TRUE(ExportarReporte(Invertida(minusculas), Invertida(otro), 31));
    EsperaPdf(otro);
    EXPECT_TRUE(ExportarArchivo(guardado, folder.file("tmp/TERCERO.PDF"), 31));
    EsperaPdf(folder.file("tmp/TERCERO.PDF"));
    EXPECT_TRUE(op.boxes.isEmpty());
}

TEST_F(ExportarTest, MissingReportIsToldAndNothingWritten) {
    const QString falta = folder.file("tmp/NOESTA.RPT"), pdf = folder.file("tmp/NOESTA.PDF");
    op.Answer(runtime::vbOK);
    EXPECT_FALSE(ExportarReporte(falta, pdf, 31));
    op.Answer(runtime::vbOK);
    EXPECT_FALSE(ExportarArchivo(falta, pdf, 31));
    op.Answer(runtime::vbOK);
    EXPECT_FALSE(ExportarReporte("", pdf, 31));
    ASSERT_EQ(op.boxes.size(), 3);
    for (int i = 0; i < 3; ++i) {
        // The third call passed an empty path, so its prompt ends right after the line break.
        EXPECT_EQ(op.boxes[i].prompt, "No se encontró el Reporte: \r\n" + (i < 2 ? falta : QString()));
        EXPECT_EQ(op.boxes[i].title, "Aviso al Operador!!!");
        EXPECT_EQ(op.boxes[i].style, 64);
    }
    EXPECT_FALSE(QFileInfo::exists(pdf));
}

// A failed export shows nothing, says so to the caller and leaves a line in
// the error log of the temporary folder.
TEST_F(ExportarTest, FailedExportIsReportedToTheCallerAndLogged) {
    // One second past the fixture's time, so the expected log stamp, month first, is 06-30-2021
    // 14:23:06.
    runtime::SetClock([] { return QDateTime(QDate(2021, 6, 30), QTime(14, 23, 6)); });
    const QString definicion = testing_support::SourceDir() + "/reports/TresquelManual.rpt";
    const QString pdf = folder.file("tmp/DEF.PDF");
    // Two failures, two log lines: first a report definition given where a saved report is needed,
    // then a good report with a target folder that does not exist.
    EXPECT_FALSE(ExportarReporte(definicion, pdf, 31));
    EXPECT_FALSE(ExportarReporte(guardado, folder.file("no/existe/X.PDF"), 31));
    runtime::SetClock(nullptr);
    EXPECT_TRUE(op.boxes.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(pdf));
    const QString log = QString::fromLatin1(folder.read("tmp/KVERR.LOG"));
    EXPECT_EQ(log.count("\r\n"), 2);
    EXPECT_TRUE(log.startsWith("06-30-2021 14:23:06 Rutina: - ExportarReporte Mensaje Ha ocurrido el Siguiente Error ("))
        << log.toStdString();
    EXPECT_TRUE(log.contains("no es un reporte v"));
    EXPECT_TRUE(log.contains("No se pudo escribir el archivo " + folder.file("no/existe/X.PDF")));
}

TEST_F(ExportarTest, ExportIntoAMissingFolderAsksAbortRetryIgnore) {
    OperadorQueActua actua;  // takes over from the fixture's operator
    const QString carpeta = folder.file("salida"), pdf = carpeta + "/FACT.PDF";
    const QString texto = "Ha ocurrido el siguiente error al intentar exportar el Archivo 20509 "
                          "No se pudo escribir el archivo " + pdf;

    // Ignore and Abort give up: nothing written.
    actua.Answer(runtime::vbIgnore);
    EXPECT_FALSE(ExportarArchivo(guardado, pdf, 31));
    actua.Answer(runtime::vbAbort);
    EXPECT_FALSE(ExportarArchivo(guardado, pdf, 31));
    // One box for each call: neither answer leads to another attempt.
    ASSERT_EQ(actua.boxes.size(), 2);
    for (const auto& b : actua.boxes) {
        EXPECT_EQ(b.prompt, texto);
        EXPECT_EQ(b.title, "ExportarArchivo");
        EXPECT_EQ(b.style, 34);
    }
    EXPECT_FALSE(QFileInfo::exists(pdf));

    // Retry after the folder was made writes the PDF.
    actua.boxes.clear();
    // The folder is made while the box is up, before Retry is returned, so the second attempt can
    // write and no second box follows.
    actua.alMostrar = [&] { QDir().mkpath(carpeta); };
    actua.Answer(runtime::vbRetry);
    EXPECT_TRUE(ExportarArchivo(guardado, pdf, 31));
    // The two earlier boxes were cleared, so this counts the Retry run alone.
    EXPECT_EQ(actua.boxes.size(), 1);
    EsperaPdf(pdf);
}

}  // namespace
