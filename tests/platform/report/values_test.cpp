// What no output can show is refused the same way by every file type, the
// saved report included, before anything is written: bytes in a band text,
// an infinite number or a sum that overflows, a head taller than the page;
// a band text with a placeholder the engine does not know is refused when
// the definition is read. A mask's negative section is shown.
#include "platform/report/report_engine.h"
#include "report_fixture.h"

#include <QFile>

using namespace report_test;

namespace {

// Builds small report definitions as JSON text and prints them through the fixture's engine,
// checking either the error raised or the text of the resulting PDF. Definition joins a query, a
// column list and optional bands; the fixture writes the result to valores.rpt in a temporary
// folder, and Imprimir reads it from there. The output name and type are engine options, so they
// have to be set before Imprimir is called. The pieces are joined without escaping: a query must
// hold no double quote or backslash, and extra must begin with its own comma.
QByteArray Definition(const char* query, const char* columns, const QByteArray& extra = {}) {
    return QByteArray(R"({"formato": "tresquel-reporte", "version": 1, "titulo": "Valores", "consulta": ")") + query +
           R"x(", "columnas": )x" + columns + extra + "}";
}

// The mask has a positive and a negative section, the latter in parentheses. It ends in a
// parenthesis followed by a quote, which would close a plain raw string, hence the x delimiter.
const char* kAmount = R"x([{"campo": "T.I", "titulo": "Importe", "ancho": 2000, "formato": "#,##0.00;(#,##0.00)"}])x";

}  // namespace

class Values : public ReportTest {
protected:
    // Sends the output to a file for each test; the tests then only choose the name and type.
    void SetUp() override { engine.SetDestinoReporte(engine.ConstanteArchivo()); }

    // The error every file type raises for the definition, nothing written.
    void RefusedEverywhere(const QByteArray& definition, long number, const QString& description) {
        // The definition is written once and read again for each type. Its file name matters, as
        // the expected messages quote valores.rpt.
        const QString path = folder.write("valores.rpt", definition);
        for (int type : {report::kTipoPdf, report::kTipoHtml, report::kTipoReporteGuardado, report::kTipoRtf,
                         report::kTipoHojaDeCalculo}) {
            // One name per type, so a file left by one type cannot make the check of the next one
            // fail.
            const QString out = folder.file(QStringLiteral("salida.%1").arg(type));
            engine.Opcion("PrintFileName", out);
            engine.Opcion("PrintFileType", type);
            try {
                engine.Imprimir(path, {}, "", "");
                // Records the failure without leaving the loop, so the remaining types are still
                // tried.
                ADD_FAILURE() << "no error for type " << type;
            } catch (const runtime::Error& e) {
                EXPECT_EQ(e.Number, number) << type;
                EXPECT_EQ(e.Description.toStdString(), description.toStdString()) << type;
            }
            EXPECT_FALSE(QFile::exists(out)) << type;
        }
    }
    // An error from Imprimir is not caught here, so it fails the calling test.
    QString Pdf(const QByteArray& definition) {
        const QString out = folder.file("salida.pdf");
        engine.Opcion("PrintFileName", out);
        engine.Opcion("PrintFileType", report::kTipoPdf);
        engine.Imprimir(folder.write("valores.rpt", definition), {}, "", "");
        return PdfText(out);
    }
};

TEST_F(Values, WhatNoOutputCanShowIsRefusedByEveryFileType) {
    db.exec("INSERT INTO Aux_MV_CpteQR (Usuario, QR_AFIP) VALUES ('U', X'89504E470D0A1A0A0001FFFE')");
    // The binary field is in the query but is no column: only the head's placeholder uses it, so
    // the refusal comes from the band text.
    RefusedEverywhere(Definition("SELECT Usuario AS [Q.Usuario], QR_AFIP AS [Q.QR_AFIP] FROM Aux_MV_CpteQR",
                                 R"([{"campo": "Q.Usuario", "titulo": "Usuario", "ancho": 1000}])",
                                 R"(, "encabezado": ["Código {Q.QR_AFIP}"])"),
                      report::err::DatoBinario,
                      "El campo Q.QR_AFIP del reporte valores.rpt tiene datos binarios: un texto no puede mostrarlos");
    // Both literals lie beyond the range of a double. The valid 1.5 comes first, so the message
    // must name row 2, counting from 1.
    for (const char* value : {"9e999", "-9e999"})
        RefusedEverywhere(Definition(QByteArray("SELECT 1.5 AS [T.I] UNION ALL SELECT ") + value, kAmount),
                          report::err::ValorNoFinito,
                          "El campo T.I del reporte valores.rpt tiene un valor infinito (fila 2)");
    // Each amount is finite, below the double's limit of about 1.8e308, but their sum of 3.4e308
    // is not. The error therefore names the sum and no row.
    RefusedEverywhere(Definition("SELECT 1.7e308 AS [T.I] UNION ALL SELECT 1.7e308", kAmount,
                                 R"(, "pieReporte": ["Total {Suma(T.I)}"])"),
                      report::err::ValorNoFinito, "La suma del campo T.I del reporte valores.rpt no es un número finito");
    // A head taller than the page: the saved report is refused as its export would be.
    QString head;
    // Builds 70 quoted JSON strings; the comma goes before each one except the first.
    for (int i = 0; i < 70; ++i) head += QStringLiteral("%1\"Línea %2\"").arg(i ? ", " : "").arg(i + 1);
    RefusedEverywhere(Definition("SELECT 1.5 AS [T.I]", kAmount, (", \"encabezado\": [" + head + "]").toUtf8()),
                      report::err::NoEntraEnPagina,
                      "El reporte valores.rpt no entra en la página: el encabezado y el pie de página no dejan lugar "
                      "para ninguna fila");
}

TEST_F(Values, LargeFiniteAmountsAndTheNegativeSectionOfAMaskPrint) {
    // The total is 1e12 - 1234.5 + 0.25 = 999999998765.75. The masks are written with a comma for
    // thousands and a point for decimals, while the printed text has them the other way round.
    const QString text = Pdf(Definition("SELECT -1234.5 AS [T.I] UNION ALL SELECT 1e12 UNION ALL SELECT 0.25", kAmount,
                                        R"x(, "pieReporte": [{"texto": "Total {Suma(T.I)}", "formato": "#,##0.00;(#,##0.00)"},
                                           {"texto": "Negativos {Suma(T.I)}", "formato": "0.00;(0.00)"}])x"));
    EXPECT_TRUE(text.contains("(1.234,50)")) << text.toStdString();
    EXPECT_TRUE(text.contains("0,25"));
    EXPECT_TRUE(text.contains("1.000.000.000.000,00")) << text.toStdString();
    EXPECT_TRUE(text.contains("Total 999.999.998.765,75")) << text.toStdString();
    // The parentheses replace the minus sign rather than being added to it.
    EXPECT_FALSE(text.contains("-1.234")) << text.toStdString();
}

TEST_F(Values, APlaceholderTheEngineDoesNotKnowIsRefusedWhenTheDefinitionIsRead) {
    struct Case {
        const char* text;
        const char* detail;  // empty: accepted
    };
    // The number closing each message is the text's place in the band, from 1. {Importe} is
    // refused because it is the column's title, not its field. An unclosed brace is quoted up to
    // the end of the text. The last case shows that spaces inside the braces and the case of a
    // field name do not matter.
    const Case cases[] = {
        {"Promedio {Promedio(T.I)}", "marcador desconocido «{Promedio(T.I)}» en «pie» 1"},
        {"Vacío { }", "marcador desconocido «{ }» en «pie» 1"},
        {"Sin campo {Importe}", "marcador desconocido «{Importe}» en «pie» 1"},
        {"Página {Pagina fin", "falta la llave de cierre de «{Pagina fin» en «pie» 1"},
        {"Total {Suma(T.I)} de {T.I} el {FechaImpresion}, {@empresa}: {Pagina} de {Paginas}", ""},
        {"{ Suma( T.I ) } {  t.i  }", ""},
    };
    const QString out = folder.file("salida.pdf");
    engine.Opcion("PrintFileName", out);
    engine.Opcion("PrintFileType", report::kTipoPdf);
    for (const Case& c : cases) {
        const QByteArray definition =
            Definition("SELECT 1.5 AS [T.I]", kAmount, QByteArray(R"x(, "pie": [{"texto": ")x") + c.text + "\"}]");
        const QString path = folder.write("valores.rpt", definition);
        try {
            engine.Imprimir(path, {}, "", "");
            // Reached only when nothing was thrown, so a case that expects a message fails here.
            EXPECT_EQ(*c.detail, '\0') << c.text;
        } catch (const runtime::Error& e) {
            // An accepted case that throws fails in this branch, since its empty detail cannot
            // match a real message.
            EXPECT_EQ(e.Number, report::err::ReporteInvalido) << c.text;
            // This message carries the full path, unlike the errors in the first test, which give
            // only the file name.
            EXPECT_EQ(e.Description.toStdString(),
                      ("El archivo " + path + " no es un reporte válido: " + QString::fromUtf8(c.detail)).toStdString());
        }
    }
}
