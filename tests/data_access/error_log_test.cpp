/*
 * Errors are reported along two routes, DB_Dll::TratamientoErrores and the free function
 * ReportaError, and the tests compare box, log line and returned answer for both. Each shows a
 * box, appends a line with the operator's answer to a log and returns that answer. The routes
 * differ in the number that ends the title, 5 or 2, and in where they log: the first to the file
 * DB_Dll names, the second to KVERR.LOG in the temporary folder. Answers are queued on op before
 * each report that opens a box.
 */
#include "data_access/reporta_error.h"
#include "fixture.h"
#include "platform/ado/error_map.h"
#include "platform/runtime/text_files.h"
#include "platform/runtime/evento.h"
#include "platform/runtime/operator.h"

#include <QFileInfo>
#include <QPushButton>

using namespace data_access_test;
using runtime::Error;

namespace {

// Date and time can be written out because the tests run on a fixed clock; every log line starts
// with them.
const QString kPrefijo = QStringLiteral("01-02-2024 10:11:12 Rutina: ");

class ErrorLogTest : public DataAccessTest {};

TEST_F(ErrorLogTest, TratamientoErroresShowsAndLogsTheLineByteForByte) {
    DB_Dll db;
    op.Answer(runtime::vbRetry).Answer(runtime::vbIgnore);
    // The spaces around the description are trimmed: "  X " reaches box and log as "X".
    EXPECT_EQ(db.TratamientoErrores(Error(runtime::err::E_FAIL, QStringLiteral("  X "), QStringLiteral("Src")),
                                    QStringLiteral("AbrirRecordset")),
              runtime::vbRetry);
    EXPECT_EQ(db.TratamientoErrores(Error(3021, QString(), QStringLiteral("Src"))), runtime::vbIgnore);

    ASSERT_EQ(op.boxes.size(), 2);
    EXPECT_EQ(op.boxes[0].prompt, QStringLiteral("Ha ocurrido el Siguiente Error (-2147467259) X"));
    EXPECT_EQ(op.boxes[0].title, QStringLiteral("Src - AbrirRecordset Aviso al operador!!! - 5 "));
    // 18 is 16 + 2, the critical icon with Abort, Retry and Ignore, used when the caller gives no
    // style.
    EXPECT_EQ(op.boxes[0].style, 18);
    // Without a description the box text ends in ") "; without a routine
    // the title has no routine part.
    EXPECT_EQ(op.boxes[1].prompt, QStringLiteral("Ha ocurrido el Siguiente Error (3021) "));
    EXPECT_EQ(op.boxes[1].title, QStringLiteral("Src Aviso al operador!!! - 5 "));

    // Written as bytes because the log is in code page 1252, where ó is the single byte F3; UTF-8
    // would take two. The second line keeps two spaces after "Rutina:", since the routine is
    // missing between them.
    const QByteArray esperado =
        "01-02-2024 10:11:12 Rutina: - AbrirRecordset Mensaje Ha ocurrido el Siguiente Error "
        "(-2147467259) X Respondi\xF3 : Reintentar\r\n"
        "01-02-2024 10:11:12 Rutina:  Mensaje Ha ocurrido el Siguiente Error (3021) "
        "Respondi\xF3 : Ignorar\r\n";
    EXPECT_EQ(folder.read(QStringLiteral("KVERR.LOG")), esperado);
}

TEST_F(ErrorLogTest, AnswerWordsOfTheLogLine) {
    // The word in the log depends on the answer alone, and OK has none, so its line ends right
    // after the colon and space.
    const struct {
        int style;
        int answer;
        const char* word;
    } casos[] = {
        {18, runtime::vbRetry, "Reintentar"}, {18, runtime::vbIgnore, "Ignorar"},
        {18, runtime::vbAbort, "Abortar"},    {1, runtime::vbCancel, "Cancelar"},
        {4, runtime::vbYes, "Sí"},            {4, runtime::vbNo, "No"},
        {0, runtime::vbOK, ""},
    };
    DB_Dll db;
    QString esperado;
    for (const auto& c : casos) {
        op.Answer(c.answer);
        // Each case is reported along both routes with the same error, style and routine, so one
        // expected text serves for both logs.
        EXPECT_EQ(ReportaError(Error(5, QStringLiteral("d"), QStringLiteral("S")), c.style,
                               QStringLiteral("R")),
                  c.answer);
        op.Answer(c.answer);
        EXPECT_EQ(db.TratamientoErrores(Error(5, QStringLiteral("d"), QStringLiteral("S")), c.style,
                                        QStringLiteral("R")),
                  c.answer);
        EXPECT_EQ(op.boxes.last().style, c.style);
        esperado += kPrefijo + QStringLiteral("- R Mensaje Ha ocurrido el Siguiente Error (5) d Respondió : ") +
                    QString::fromUtf8(c.word) + QStringLiteral("\r\n");
    }
    // The titles differ between the routes but do not enter the log, which is why the two files
    // must match exactly.
    EXPECT_EQ(Archivo(folder.tempPath() + QStringLiteral("/KVERR.LOG")), esperado);
    EXPECT_EQ(Archivo(folder.file(QStringLiteral("KVERR.LOG"))), esperado);
}

TEST_F(ErrorLogTest, ReportaErrorTitlesAndItsLogInTheTemporaryFolder) {
    op.Answer(runtime::vbAbort).Answer(runtime::vbIgnore).Answer(runtime::vbRetry);
    EXPECT_EQ(ReportaError(Error(91, QStringLiteral("Variable de objeto no establecida"), QStringLiteral("Src")),
                           QStringLiteral("Cfg")),
              runtime::vbAbort);
    // Without a routine the title drops the " - Cfg" part, and the log line shows a gap of two
    // spaces.
    EXPECT_EQ(ReportaError(Error(91, QStringLiteral("Sin bloque"), QStringLiteral("Src"))), runtime::vbIgnore);
    // An error without a source takes the program's name.
    EXPECT_EQ(ReportaError(Error(7, QStringLiteral("Memoria"))), runtime::vbRetry);

    ASSERT_EQ(op.boxes.size(), 3);
    EXPECT_EQ(op.boxes[0].title, QStringLiteral("Src - Cfg Aviso al operador!!! - 2 "));
    EXPECT_EQ(op.boxes[0].prompt, QStringLiteral("Ha ocurrido el Siguiente Error (91) Variable de objeto no establecida"));
    EXPECT_EQ(op.boxes[0].style, 18);
    EXPECT_EQ(op.boxes[1].title, QStringLiteral("Src Aviso al operador!!! - 2 "));
    EXPECT_EQ(op.boxes[2].title, QStringLiteral("tresquel Aviso al operador!!! - 2 "));

    EXPECT_EQ(Archivo(folder.tempPath() + QStringLiteral("/KVERR.LOG")),
              kPrefijo + QStringLiteral("- Cfg Mensaje Ha ocurrido el Siguiente Error (91) Variable de objeto no establecida Respondió : Abortar\r\n") +
                  kPrefijo + QStringLiteral(" Mensaje Ha ocurrido el Siguiente Error (91) Sin bloque Respondió : Ignorar\r\n") +
                  kPrefijo + QStringLiteral(" Mensaje Ha ocurrido el Siguiente Error (7) Memoria Respondió : Reintentar\r\n"));
    // The engine's own log stays untouched: this route writes to the temporary folder only.
    EXPECT_FALSE(QFileInfo::exists(folder.file(QStringLiteral("KVERR.LOG"))));
}

TEST_F(ErrorLogTest, AnErrorEscapingAHandlerIsTheCentralReport) {
    // From here on, an exception leaving a handler wrapped in runtime::Evento is passed to
    // ReportaError. Without the wrapper it would escape into Qt's signal delivery.
    data_access::InstalaReporteDeEventos();
    QPushButton buscar(QStringLiteral("Buscar"));
    int pulsado = 0;
    QObject::connect(&buscar, &QPushButton::clicked, &buscar,
                     runtime::Evento(QStringLiteral("cmdBuscar_Click"), [&] {
                         // Only the first click throws. The second has to reach the handler too,
                         // which shows that the error ended neither the connection nor the
                         // program.
                         if (++pulsado == 1) throw Error(3021, QStringLiteral("No hay registro actual"));
                     }));
    op.Answer(runtime::vbOK);
    buscar.click();
    buscar.click();  // the program goes on
    // The reporter is global, so it is removed before the test ends; otherwise it would stay in
    // place for later tests.
    runtime::SetReporteDeEvento(nullptr);

    EXPECT_EQ(pulsado, 2);
    ASSERT_EQ(op.boxes.size(), 1);
    EXPECT_EQ(op.boxes[0].title, QStringLiteral("tresquel - cmdBuscar_Click Aviso al operador!!! - 2 "));
    EXPECT_EQ(op.boxes[0].prompt, QStringLiteral("Ha ocurrido el Siguiente Error (3021) No hay registro actual"));
    // Only OK is offered, as the handler has already been left and there is nothing to retry or
    // ignore.
    EXPECT_EQ(op.boxes[0].style, runtime::vbCritical + runtime::vbOKOnly);
    EXPECT_EQ(Archivo(folder.tempPath() + QStringLiteral("/KVERR.LOG")),
              kPrefijo + QStringLiteral("- cmdBuscar_Click Mensaje Ha ocurrido el Siguiente Error (3021) "
                                        "No hay registro actual Respondió : \r\n"));
}

TEST_F(ErrorLogTest, ErrorNumberZeroShowsNothingAndLogsNothing) {
    DB_Dll db;
    // Number 0 means that there is no error: the call returns 0, which is no button's value, and
    // needs no answer queued.
    EXPECT_EQ(db.TratamientoErrores(Error(0, QStringLiteral("nada"))), 0);
    EXPECT_FALSE(QFileInfo::exists(folder.file(QStringLiteral("KVERR.LOG"))));

    // The central report creates its log even then, and leaves it empty.
    EXPECT_EQ(ReportaError(Error(0, QStringLiteral("nada")), QStringLiteral("Cfg")), 0);
    const QString log = folder.tempPath() + QStringLiteral("/KVERR.LOG");
    EXPECT_TRUE(QFileInfo::exists(log));
    EXPECT_EQ(QFileInfo(log).size(), 0);
    EXPECT_TRUE(op.boxes.isEmpty());
}

// A database the operator already gave up waiting for: no second box; the
// routine is left (Cancelar), and the log says so. The same error before
// the operator chose is shown as any other.
TEST_F(ErrorLogTest, AWaitTheOperatorGaveUpShowsNoSecondBox) {
    DB_Dll db;
    const Error enUso(runtime::err::DB_E_ABORTLIMITREACHED,
                      QStringLiteral("Tiempo de espera agotado: la base de datos está en uso por otro programa"),
                      QStringLiteral("Motor SQLite"), ado::kNativoBaseEnUso, QStringLiteral("HYT00"));
    // No answer is queued, so the Cancelar returned is not the operator's reply to a box. Wrapping
    // in WaitGivenUp is what marks the error; the number and text are those of enUso.
    EXPECT_EQ(db.TratamientoErrores(ado::WaitGivenUp(enUso), QStringLiteral("AbrirRecordset")), runtime::vbCancel);
    EXPECT_EQ(ReportaError(ado::WaitGivenUp(enUso), QStringLiteral("Cfg")), runtime::vbCancel);
    EXPECT_TRUE(op.boxes.isEmpty());
    // The log is decoded from code page 1252 first, or its accented letters would not match. The
    // ending shows that the wrapper adds its own sentence before the answer.
    EXPECT_TRUE(runtime::FromCp1252(folder.read(QStringLiteral("KVERR.LOG")))
                    .endsWith(QStringLiteral("Se canceló la operación. Respondió : Cancelar\r\n")));
    op.Answer(runtime::vbIgnore);
    EXPECT_EQ(db.TratamientoErrores(enUso, QStringLiteral("AbrirRecordset")), runtime::vbIgnore);
    EXPECT_EQ(op.boxes.size(), 1);
}

TEST_F(ErrorLogTest, ArchivoErroresNamesTheLogExactly) {
    DB_Dll db;
    const QString path = folder.file(QStringLiteral("errores.txt"));
    // The whole path is taken as given, file name included; KVERR.LOG is only the name used
    // otherwise.
    db.SetArchivoErrores(path);
    EXPECT_EQ(db.ArchivoErrores(), path);
    op.Answer(runtime::vbAbort);
    db.TratamientoErrores(Error(3709, QStringLiteral("Conexión cerrada"), QStringLiteral("S")), QStringLiteral("X"));
    EXPECT_EQ(Archivo(path), kPrefijo + QStringLiteral("- X Mensaje Ha ocurrido el Siguiente Error (3709) Conexión cerrada Respondió : Abortar\r\n"));
    EXPECT_FALSE(QFileInfo::exists(folder.file(QStringLiteral("KVERR.LOG"))));
}

TEST_F(ErrorLogTest, AnUnwritableLogLosesTheLineButTheAnswerComesBack) {
    // A folder below a plain file cannot exist, whoever runs the test.
    const QString archivo = folder.write(QStringLiteral("archivo"), "x");
    DB_Dll db;
    // Opening this log must fail, because "archivo" is a file and cannot hold a folder. The
    // failure must not hide the operator's answer, on which the caller decides how to go on.
    db.SetArchivoErrores(archivo + QStringLiteral("/sub/KVERR.LOG"));
    op.Answer(runtime::vbIgnore).Answer(runtime::vbRetry);
    EXPECT_EQ(db.TratamientoErrores(Error(5, QStringLiteral("d"), QStringLiteral("S"))), runtime::vbIgnore);

    // ReportaError finds its folder through TEMP, so pointing the variable below the same plain
    // file makes its log unwritable as well.
    qputenv("TEMP", (archivo + QStringLiteral("/sub")).toLocal8Bit());
    EXPECT_EQ(ReportaError(Error(5, QStringLiteral("d"), QStringLiteral("S"))), runtime::vbRetry);
    EXPECT_EQ(op.boxes.size(), 2);
    // The plain file is still as it was: the lost line was not written there instead.
    EXPECT_EQ(folder.read(QStringLiteral("archivo")), QByteArray("x"));
}

}  // namespace
