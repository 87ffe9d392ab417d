// Bad input: every failure raises a clear Spanish error before anything is
// printed or written.
#include "platform/report/definition.h"
#include "platform/report/report_engine.h"
#include "report_fixture.h"

#include <QFile>
#include <QFileInfo>
#include <QPrinterInfo>

using namespace report_test;

namespace {

// The smallest definition these tests take as valid: one query, one column. The tests break it by
// replacing pieces of its text, so the spacing and quoting here must match their search strings
// exactly. A replace that finds nothing leaves the definition good, and the case then fails with
// "no error" instead of testing its fault.
const char* kGoodDefinition = R"({"formato": "tresquel-reporte", "version": 1, "titulo": "Prueba",
  "consulta": "SELECT IdArticulo AS [V_MV_FALTANTES.IdArticulo] FROM V_MV_FALTANTES",
  "columnas": [{"campo": "V_MV_FALTANTES.IdArticulo", "titulo": "Código", "ancho": 1400}]})";

}  // namespace

// Sets up one article with one shortage and aims the engine at a PDF file, so that a test has to
// spoil just one thing: the definition, the selection, an option or the destination. Fails runs
// the job, catches its runtime::Error and checks what the failures share, the source name and the
// absence of the file in out; the test then checks the number and the text. Prints is the short
// way to do that for a call of engine.Imprimir.
class BadInput : public ReportTest {
protected:
    void SetUp() override {
        Article("1", "Harina", "0001");
        Shortage(QDateTime(QDate(2021, 6, 1), QTime(10, 0)), "1", "Harina");
        // Nothing exists at this path yet, which is what lets Fails take a file found there as
        // output of the failed job.
        out = folder.file("salida.pdf");
        engine.SetDestinoReporte(engine.ConstanteArchivo());
        engine.Opcion("PrintFileName", out);
        engine.Opcion("PrintFileType", 31);
    }

    // The error of a print, and that nothing was written.
    runtime::Error Fails(const std::function<void()>& job) {
        // Stays default-built when the job does not throw. The checks below are then made on that
        // empty error, so one missing exception shows up as several failures in the test's output.
        runtime::Error error;
        try {
            job();
            // Records the failure without leaving the function, which still has to return an error
            // to its caller. An exception of another type is not caught here: it ends the test
            // before the file check.
            ADD_FAILURE() << "no error";
        } catch (const runtime::Error& e) {
            error = e;
        }
        // Reads out at the time of the call, so a test that sends its output elsewhere has to
        // change out first if that other file is to be watched.
        EXPECT_FALSE(QFile::exists(out)) << "a file was written";
        EXPECT_EQ(error.Source, "Motor de reportes");
        return error;
    }
    // A report is given either as a full path, as Definition returns it, or as a bare name such as
    // "TresquelManual". No formula is passed unless the test gives one.
    runtime::Error Prints(const QString& report, const QString& selection = {},
                          const std::optional<QString>& formula = std::nullopt) {
        return Fails([&] { engine.Imprimir(report, {}, selection, "", formula); });
    }
    // Writing again under the same name replaces the file and gives the same path, which the loops
    // below use to try many texts through one name.
    QString Definition(const QString& name, const QByteArray& text) { return folder.write(name, text); }

    // The file that must not exist after a failed job. SetUp also gives it to the engine as the
    // output name.
    QString out;
};

TEST_F(BadInput, MissingReport) {
    const auto e = Prints(folder.file("NoExiste.rpt"));
    EXPECT_EQ(e.Number, report::err::ReporteNoEncontrado);
    EXPECT_EQ(e.Description, "No se encuentra el reporte " + folder.file("NoExiste.rpt"));
}

TEST_F(BadInput, FilesThatAreNotReportDefinitionsOfThisProgram) {
    struct Case {
        QByteArray text;
        QString detail;
    };
    // Each variant starts from its own copy, so it has exactly one fault and the message can be
    // tied to that fault.
    QByteArray unknown = kGoodDefinition;
    unknown.replace("\"version\": 1", "\"version\": 1, \"bandas\": []");
    QByteArray missing = kGoodDefinition;
    missing.replace("\"titulo\": \"Prueba\",", "");
    QByteArray badColumn = kGoodDefinition;
    badColumn.replace("\"ancho\": 1400", "\"ancho\": \"ancho\"");
    // The width is a number above zero, so a test for zero or for text alone would let it through;
    // it must give the same error as the column whose width is a word.
    QByteArray narrow = kGoodDefinition;  // would draw no column at all
    narrow.replace("\"ancho\": 1400", "\"ancho\": 0.4");
    // The cases go from text that is not JSON, through JSON that is not an object or has another
    // "formato", to a definition with one wrong member. The last one keeps 60 bytes, which end
    // inside the title, after "Pru, so the string and the object are never closed.
    QList<Case> cases = {
        {"esto no es un reporte", "no es un texto JSON"},
        {"[1, 2]", "no es una definición de reporte de este programa"},
        {R"({"formato": "otro", "version": 1})", "no es una definición de reporte de este programa"},
        {unknown, "miembro desconocido «bandas»"},
        {missing, "falta el miembro «titulo»"},
        {badColumn, "ancho incorrecto en la columna 1"},
        {narrow, "ancho incorrecto en la columna 1"},
        {QByteArray(kGoodDefinition).left(60), "no es un texto JSON"},
    };
    // A mask the runtime would misprint, in a column or a band text, named
    // with where it stands.
    const auto masked = [](const char* mask) {
        QByteArray d = kGoodDefinition;
        // The mask goes into the JSON as it is, so a mask with a quote or a backslash would break
        // the JSON and fail for another reason.
        return d.replace("\"ancho\": 1400", QByteArray("\"ancho\": 1400, \"formato\": \"") + mask + "\"");
    };
    // The message must quote the mask unchanged and name the column by its position, counted from
    // 1, and its field. The masks hold percent signs, which is harmless here: with a single arg()
    // the inserted text is not searched for further place markers.
    for (const char* mask : {"#.##0,00", "0%", "0.0%", "%%%zzz", "#,##0.00 kg", "dd/mm/yyyy zzz", "00.00.00",
                             "0;0;0;0", "Percent"})
        cases.append({masked(mask), QStringLiteral("formato desconocido «%1» en la columna 1 (V_MV_FALTANTES.IdArticulo)")
                                        .arg(QString::fromUtf8(mask))});
    QByteArray bandMask = kGoodDefinition;
    // A band has no column to name, so the expected place is the member and the position in its
    // list: the first text of "pieReporte" gives «pieReporte» 1.
    bandMask.replace("\"columnas\"", "\"pieReporte\": [{\"texto\": \"{V_MV_FALTANTES.IdArticulo}\", \"formato\": \"0%\"}], \"columnas\"");
    cases.append({bandMask, "formato desconocido «0%» en «pieReporte» 1"});
    for (const Case& c : cases) {
        const QString path = Definition("malo.rpt", c.text);
        const auto e = Prints(path);
        EXPECT_EQ(e.Number, report::err::ReporteInvalido) << c.text.constData();
        // Compares the beginning only, since the message may go on after the detail, for instance
        // with what the JSON parser found.
        EXPECT_TRUE(e.Description.startsWith("El archivo " + path + " no es un reporte válido: " + c.detail))
            << e.Description.toStdString();
    }
}

TEST_F(BadInput, AFormEditedBetweenPrintsIsReadAnew) {
    // A form is parsed once while its file stays as it was; any edit, even
    // one that keeps the file's size, is read again, and a form broken by
    // the edit fails as a broken one does.
    const QString path = Definition("editado.rpt", kGoodDefinition);
    EXPECT_EQ(report::LoadDefinition(path).title, "Prueba");
    // The second load is of an untouched file and must give the same form as the first.
    EXPECT_EQ(report::LoadDefinition(path).title, "Prueba");
    QByteArray same = kGoodDefinition;
    // "Prueba" and "Otras!" both have six letters, so the file's size is the same before and
    // after: a check by size alone would still return the old title.
    Definition("editado.rpt", same.replace("\"Prueba\"", "\"Otras!\""));
    EXPECT_EQ(report::LoadDefinition(path).title, "Otras!");
    Definition("editado.rpt", QByteArray(kGoodDefinition).left(60));
    EXPECT_EQ(Prints(path).Number, report::err::ReporteInvalido);
    // Puts back the very first text. The failed read in between must leave neither its error nor
    // an older form in the way.
    Definition("editado.rpt", kGoodDefinition);
    EXPECT_EQ(report::LoadDefinition(path).title, "Prueba");
    // A path that was never written must fail as missing, even though another form was loaded just
    // before.
    EXPECT_EQ(Prints(folder.file("otra.rpt")).Number, report::err::ReporteNoEncontrado);
}

TEST_F(BadInput, UnreadableSelectionNeverGivesAnUnfilteredReport) {
    // The text has 39 characters: 27 for the field, 3 for " = ", 3 for '1', 5 for " AND " and 1
    // for the parenthesis. Position 40, counted from 1, is therefore just past the end, where the
    // operand is missing.
    auto e = Prints("TresquelManual", "{V_MA_ARTICULOS.IdArticulo} = '1' AND (");
    EXPECT_EQ(e.Number, report::err::FormulaSeleccion);
    EXPECT_TRUE(e.Description.startsWith("Error en la fórmula de selección (posición 40): "));
    // This one can be parsed, but the field has one "s" too many. It must fail as an unknown
    // field, and the message adds ".rpt" to the bare name given.
    e = Prints("TresquelManual", "{V_MA_ARTICULOS.IdArticulos} = '1'");
    EXPECT_EQ(e.Number, report::err::CampoInexistente);
    EXPECT_EQ(e.Description, "El campo {V_MA_ARTICULOS.IdArticulos} no existe en el reporte TresquelManual.rpt");
    QByteArray badField = kGoodDefinition;
    // The query still gives IdArticulo while the column now asks for Codigo. The message names the
    // file without its folder, unlike the errors about unreadable files.
    badField.replace("\"campo\": \"V_MV_FALTANTES.IdArticulo\"", "\"campo\": \"V_MV_FALTANTES.Codigo\"");
    e = Prints(Definition("campos.rpt", badField));
    EXPECT_EQ(e.Description, "El campo {V_MV_FALTANTES.Codigo} no existe en el reporte campos.rpt");
}

TEST_F(BadInput, FormulaNotNameEqualsValue) {
    const auto e = Prints("TresquelManual", "", QStringLiteral("empresa: Mi Empresa"));
    EXPECT_EQ(e.Number, report::err::FormulaIncorrecta);
    EXPECT_EQ(e.Description, "La fórmula «empresa: Mi Empresa» no tiene la forma nombre = 'valor'");
    // Here the formulas are set apart from a print, and the setter itself must refuse a text
    // without "=".
    EXPECT_THROW(engine.FijarFormulas({"empresa"}), runtime::Error);
}

TEST_F(BadInput, SubReportsTheDefinitionLacksAndFileTypesNotAvailable) {
    // The arguments go by position: the empty options only fill the places before the subreport's
    // name.
    auto e = Fails([&] { engine.Imprimir("TresquelManual", {}, "", "", std::nullopt, std::nullopt, std::nullopt,
                                         std::nullopt, std::nullopt, "Sub1"); });
    EXPECT_EQ(e.Description, "Subreporte no disponible: Sub1");
    // The type may come as a number or as text, so both are tried, along with a text that is no
    // number at all. The message shows the value as text: 24 gives "24".
    for (const QVariant& type : {QVariant("16"), QVariant(24), QVariant("PDF")}) {
        engine.Opcion("PrintFileType", type);
        e = Prints("TresquelManual");
        EXPECT_EQ(e.Number, report::err::FormatoNoDisponible);
        EXPECT_EQ(e.Description, "Formato de archivo no disponible: " + type.toString());
    }
}

TEST_F(BadInput, OutputFileMissingOrUnwritable) {
    // With no name there is no path to expect, so just the beginning of the message is compared
    // below.
    engine.Opcion("PrintFileName", "");
    auto e = Prints("TresquelManual");
    EXPECT_EQ(e.Number, report::err::ArchivoNoEscrito);
    EXPECT_TRUE(e.Description.startsWith("No se pudo escribir el archivo"));
    // The folders "no/existe" are never created, so the file cannot be opened; the error must
    // carry the full path.
    engine.Opcion("PrintFileName", folder.file("no/existe/salida.pdf"));
    e = Prints("TresquelManual");
    EXPECT_EQ(e.Description, "No se pudo escribir el archivo " + folder.file("no/existe/salida.pdf"));
    // The printer redirected into a missing folder.
    engine.SetDestinoReporte(engine.ConstanteImpresora());
    engine.RedirectPrinterToPdf(folder.file("no/existe/impreso.pdf"));
    e = Prints("TresquelManual");
    EXPECT_EQ(e.Description, "No se pudo escribir el archivo " + folder.file("no/existe/impreso.pdf"));
}

TEST_F(BadInput, UnknownPrinterIsNamedAndNothingPrints) {
    engine.SetDestinoReporte(engine.ConstanteImpresora());
    engine.SetImpresoraNombre("Impresora Que No Existe");
    engine.SetImpresoraDispositivo("Impresora Que No Existe");
    const auto e = Prints("TresquelManual");
    EXPECT_EQ(e.Number, report::err::ImpresoraInexistente);
    EXPECT_EQ(e.Description, "La impresora Impresora Que No Existe no está instalada");
}

TEST_F(BadInput, NoPrinterInstalled) {
    // With a printer present the print would not end in this error and could put paper through a
    // real device, so the test stops before it touches the destination.
    if (!QPrinterInfo::availablePrinterNames().isEmpty()) GTEST_SKIP() << "this machine has printers";
    engine.SetDestinoReporte(engine.ConstanteImpresora());
    const auto e = Prints("TresquelManual");
    EXPECT_EQ(e.Number, report::err::SinImpresora);
    EXPECT_EQ(e.Description,
              "No hay ninguna impresora instalada: el reporte no se imprimió. Para guardarlo en un PDF, "
              "indique el archivo en la variable de entorno TRESQUEL_PRINTER_PDF.");
}

TEST_F(BadInput, UnknownDestination) {
    // The setter takes the number without an error; it is the print that must refuse it.
    engine.SetDestinoReporte(7);
    EXPECT_EQ(Prints("TresquelManual").Number, report::err::DestinoIncorrecto);
}

TEST_F(BadInput, ExportOfSomethingThatIsNotASavedReport) {
    const QString saved = folder.file("guardado.rpt");
    engine.Opcion("PrintFileName", saved);
    engine.Opcion("PrintFileType", 7);
    // Called directly and not through Prints, because this print has to succeed: it makes the
    // saved report the cases below start from. It writes to saved, so out still does not exist.
    engine.Imprimir("TresquelManual", {}, "", "", "empresa = 'E'");
    QFile f(saved);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray whole = f.readAll();
    f.close();

    // Half of a valid file: the beginning is right, but the JSON is never closed.
    const QString truncated = folder.write("cortado.rpt", whole.left(whole.size() / 2));
    auto e = Fails([&] { report::ExportSavedReport(truncated, out, 31); });
    EXPECT_TRUE(e.Description.startsWith("El archivo " + truncated + " no es un reporte válido: no es un texto JSON"));

    // A valid definition, but it holds no rows, so the message must say that it has no data and
    // not that it cannot be read.
    const QString definition = testing_support::SourceDir() + "/reports/TresquelManual.rpt";
    e = Fails([&] { report::ExportSavedReport(definition, out, 31); });
    EXPECT_EQ(e.Description, "El archivo " + definition +
                                 " no es un reporte válido: es una definición de reporte sin datos; no se puede exportar");

    e = Fails([&] { report::ExportSavedReport(folder.file("falta.rpt"), out, 31); });
    EXPECT_EQ(e.Description, "No se encuentra el reporte " + folder.file("falta.rpt"));

    e = Fails([&] { report::ExportSavedReport(saved, out, 22); });
    EXPECT_EQ(e.Description, "Formato de archivo no disponible: 22");

    // The untouched file exports, which shows that the failures above came from what each case
    // changed. It has to come last: it creates out, and any later Fails would report that file.
    report::ExportSavedReport(saved, out, 31);
    EXPECT_TRUE(PdfText(out).contains("Harina"));
}

// A definition that names what the query does not give, or that cannot be
// laid out, fails before anything is written.
TEST_F(BadInput, FormDefinitionsThatCannotPrint) {
    struct Case {
        const char* member;  // added to the good definition
        long number;
        QString detail;
    };
    QString manyHeadLines;
    // Builds "Línea 1", "Línea 2" and so on up to 70, with a comma before each but the first: a
    // heading taller than the page can hold along with a row.
    for (int i = 0; i < 70; ++i) manyHeadLines += QStringLiteral("%1\"Línea %2\"").arg(i ? ", " : "").arg(i + 1);
    // The last case keeps a pointer into these bytes, so head must live unchanged as long as cases
    // is in use.
    const QByteArray head = ("\"encabezado\": [" + manyHeadLines + "]").toUtf8();
    // The number tells two kinds of fault apart. "V_MV_FALTANTES.Rubro" is well formed but the
    // query does not give it, so it is an unknown field; "Rubro" alone has no view before it, so
    // the definition itself is invalid. Likewise an image without "alto" is invalid, while a
    // complete one over IdArticulo fails later, because that field holds no binary data.
    const QList<Case> cases = {
        {R"("encabezado": ["Artículo {V_MV_FALTANTES.NoExiste}"])", report::err::CampoInexistente,
         "El campo {V_MV_FALTANTES.NoExiste} no existe en el reporte forma.rpt"},
        {R"("pie": [{"texto": "Total {Suma(V_MV_FALTANTES.Cantidad)}"}])", report::err::CampoInexistente,
         "El campo {V_MV_FALTANTES.Cantidad} no existe en el reporte forma.rpt"},
        {R"("grupos": [{"campo": "V_MV_FALTANTES.Rubro"}])", report::err::CampoInexistente,
         "El campo {V_MV_FALTANTES.Rubro} no existe en el reporte forma.rpt"},
        {R"("grupos": [{"campo": "Rubro"}])", report::err::ReporteInvalido,
         "no es un reporte válido: «campo» en el grupo 1 debe nombrar un campo Vista.Campo"},
        {R"("pie": [{"imagen": "V_MV_FALTANTES.IdArticulo", "ancho": 20, "alto": 20}])", report::err::DatoBinario,
         "El campo V_MV_FALTANTES.IdArticulo del reporte forma.rpt no es una imagen (no tiene datos binarios)"},
        {R"("pie": [{"imagen": "V_MV_FALTANTES.IdArticulo", "ancho": 20}])", report::err::ReporteInvalido,
         "falta el miembro «alto» en «pie» 1"},
        {R"("subreportes": [{"nombre": "Sub", "consulta": "SELECT 1 AS [X.Y]",
            "columnas": [{"campo": "X.Y", "titulo": "", "ancho": 100}], "enlace": []}])", report::err::ReporteInvalido,
         "«enlace» en el subreporte «Sub» debe ser una lista con al menos un campo"},
        {R"("papel": {"ancho": 0})", report::err::ReporteInvalido, "ancho de rollo incorrecto «0»: entre 20 y 1000 mm"},
        {R"("papel": "A3")", report::err::ReporteInvalido, "papel desconocido «A3»"},
        {R"("margenes": {"izquierdo": -1})", report::err::ReporteInvalido, "«izquierdo» incorrecto en «margenes»"},
        {R"("fuentes": {"detalleMinimo": 2})", report::err::ReporteInvalido, "«detalleMinimo» incorrecto en «fuentes»"},
        {head.constData(), report::err::NoEntraEnPagina,
         "El reporte forma.rpt no entra en la página: el encabezado y el pie de página no dejan lugar para ninguna fila"},
    };
    for (const Case& c : cases) {
        QByteArray text = kGoodDefinition;
        // The member goes in right after the version, so "papel": "A3" gives "version": 1,
        // "papel": "A3", "titulo" and so on. The added comma keeps the JSON valid, and the fault
        // is then the member's own.
        text.replace("\"version\": 1,", QByteArray("\"version\": 1, ") + c.member + ",");
        const auto e = Prints(Definition("forma.rpt", text));
        EXPECT_EQ(e.Number, c.number) << c.member;
        EXPECT_TRUE(e.Description.contains(c.detail)) << e.Description.toStdString();
    }
    // The printer and the preview lay the report out before they start.
    QByteArray tall = kGoodDefinition;
    tall.replace("\"version\": 1,", "\"version\": 1, " + head + ",");
    const QString path = Definition("alto.rpt", tall);
    // The printer now writes to this file, so Fails has to watch it in place of the one from
    // SetUp.
    out = folder.file("impreso.pdf");
    engine.RedirectPrinterToPdf(out);
    for (int destino : {engine.ConstanteImpresora(), engine.ConstantePantalla()}) {
        engine.SetDestinoReporte(destino);
        EXPECT_EQ(Prints(path).Number, report::err::NoEntraEnPagina) << destino;
        // No preview may be left behind either: for the screen there is no file to look for, so
        // this is the sign that nothing was shown.
        EXPECT_EQ(engine.UltimaVistaPrevia(), nullptr);
    }
}
