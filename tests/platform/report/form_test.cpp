// The report as a form: a voucher over the print table with its copies by
// type, a head of aligned lines and fields, a foot with totals, the amount
// in words and the QR image, to PDF, HTML and the saved report.
#include "platform/qr/qr.h"
#include "platform/report/report_engine.h"
#include "platform/report/saved_report.h"
#include "report_fixture.h"

#include <QFile>
#include <QRegularExpression>

using namespace report_test;

namespace {

// Stores one voucher twice, as original and duplicate, prints it through the report engine and
// reads the outputs back with outside tools or byte by byte. The definition below drives it: rows
// sort and group by Tipo with a page break, so the two copies become two pages, and the LEFT JOIN
// puts the same QR bytes on the rows of both. The fixture loads the tables, the definition file
// and the formulas. The tests then pick an output type through PrintTo, after changing the stored
// bytes or the definition where a case needs it.
const char* kVoucher = R"({"formato": "tresquel-reporte", "version": 1, "titulo": "Factura",
  "consulta": "SELECT a.ID AS [Aux_MV_Cpte.ID], a.Tipo AS [Aux_MV_Cpte.Tipo], a.IDCOMPROBANTE AS [Aux_MV_Cpte.IDCOMPROBANTE], a.Encabezado AS [Aux_MV_Cpte.Encabezado], a.COLUMNA1 AS [Aux_MV_Cpte.COLUMNA1], a.COLUMNA2 AS [Aux_MV_Cpte.COLUMNA2], a.COLUMNA3 AS [Aux_MV_Cpte.COLUMNA3], a.IMPORTEENLETRAS AS [Aux_MV_Cpte.IMPORTEENLETRAS], a.USUARIO AS [Aux_MV_Cpte.USUARIO], q.QR_AFIP AS [Aux_MV_CpteQR.QR_AFIP] FROM Aux_MV_Cpte a LEFT JOIN Aux_MV_CpteQR q ON q.Usuario = a.USUARIO AND q.TC = a.TC AND q.IdComprobante = a.IDCOMPROBANTE",
  "columnas": [
    {"campo": "Aux_MV_Cpte.COLUMNA1", "titulo": "Cantidad", "ancho": 1200, "formato": "#,##0.00", "alineacion": "derecha"},
    {"campo": "Aux_MV_Cpte.COLUMNA2", "titulo": "Descripción", "ancho": 5000, "ajustar": true},
    {"campo": "Aux_MV_Cpte.COLUMNA3", "titulo": "Importe", "ancho": 1800, "formato": "#,##0.00", "alineacion": "derecha"}],
  "orden": ["+{Aux_MV_Cpte.Tipo}", "+{Aux_MV_Cpte.ID}"],
  "grupos": [{"campo": "Aux_MV_Cpte.Tipo", "saltoDePagina": true,
    "encabezado": [
      {"texto": "{@NombreEmpresa}", "tamano": 12, "negrita": true},
      {"texto": "{@Direccion}", "alineacion": "izquierda"},
      {"texto": "{@Condicion IVA}", "alineacion": "derecha"},
      {"texto": "{Aux_MV_Cpte.Encabezado}", "negrita": true}],
    "pie": [
      {"texto": "Total: {Suma(Aux_MV_Cpte.COLUMNA3)}", "alineacion": "derecha", "formato": "#,##0.00"},
      {"texto": "Son pesos {Aux_MV_Cpte.IMPORTEENLETRAS}", "alineacion": "izquierda", "ajustar": true},
      {"imagen": "Aux_MV_CpteQR.QR_AFIP", "ancho": 30, "alto": 30, "alineacion": "izquierda"}]}],
  "pie": [[{"texto": "Comprobante {Aux_MV_Cpte.IDCOMPROBANTE}", "alineacion": "izquierda"},
           {"texto": "Página {Pagina} de {Paginas}", "alineacion": "derecha"}]]})";

// Ties the pieces together: the QR row joins on it, the selection formula filters by it and the
// page foot prints it.
const QString kId = QStringLiteral("0001000012340A");

// A file that cannot be opened reads as empty, so a missing output shows up as a failed comparison
// in the caller.
QByteArray ReadAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Returns standard output only. A tool that is not installed gives an empty string, which fails
// the caller's comparison instead of skipping it.
QString Output(const QString& program, const QStringList& args) {
    QProcess p;
    p.start(program, args);
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

}  // namespace

// Keeps what the tests compare against: the text encoded in the QR, its PNG bytes as stored, and
// the path of the definition, which a test may point at another one before printing.
class Voucher : public ReportTest {
protected:
    void SetUp() override {
        qr::ValoresQr v{1, "2024-03-15", "30712345679", 1, 1, 1234, "000000000370350", "PES", 1, 80,
                        "20123456786", "E", "74123456789012"};
        qrText = qr::TextoQr(v);
        auto component = qr::CreateQrComponent();
        // The path is taken first, GenerarImagen then fills that file, and its bytes are read
        // before it is removed.
        const QString png = component->crearArchivo();
        component->GenerarImagen(v);
        qrBytes = ReadAll(png);
        QFile::remove(png);
        // A fatal failure here keeps the test body from running, so no test goes on with a broken
        // image.
        ASSERT_TRUE(qrBytes.startsWith("\x89PNG"));

        // The bytes travel as a hexadecimal literal because a PNG holds zeros and quotes that
        // plain SQL text could not carry. User, type and number must match the voucher rows, or
        // the LEFT JOIN leaves the image Null.
        db.exec(QStringLiteral("INSERT INTO Aux_MV_CpteQR (Usuario, TC, IdComprobante, QR_AFIP) VALUES "
                               "('PUESTO', 'FC', '%1', X'%2')")
                    .arg(kId, QString::fromLatin1(qrBytes.toHex())));
        // Quantities and amounts are text on purpose, to exercise the numeric masks. One copy adds
        // up to 1234.5 + 1000 + 1469 = 3703.5, the 3.703,50 expected below, and the second
        // description is long enough to wrap.
        const QList<QStringList> items = {{"2", "Harina 000 x 1 kg", "1234.5"},
                                          {"1", "Yerba mate con palo, paquete de medio kilo, marca de la casa", "1000"},
                                          {"3", "Azúcar", "1469"}};
        for (const char* copy : {"1", "2"})
            for (const QStringList& it : items)
                db.exec(QStringLiteral("INSERT INTO Aux_MV_Cpte (TC, USUARIO, Tipo, IDCOMPROBANTE, Encabezado, COLUMNA1, "
                                       "COLUMNA2, COLUMNA3, IMPORTEENLETRAS) VALUES ('FC', 'PUESTO', '%1', '%2', '%3', "
                                       "'%4', '%5', '%6', 'TRES MIL SETECIENTOS TRES CON 50/100')")
                            .arg(copy, kId, copy == QStringLiteral("1") ? "ORIGINAL" : "DUPLICADO", it[0], it[1], it[2]));
        definition = folder.write("Factura.rpt", kVoucher);
        // The entries vary in form: one has no blank before the equals sign and the last is empty.
        engine.FijarFormulas({"NombreEmpresa = 'Ñandú & Cía SRL'", "Direccion = 'Av. Siempre Viva 1234  Piso 5 Depto B'",
                              "Condicion IVA= 'IVA:Responsable Inscripto'", ""});
        engine.SetDestinoReporte(engine.ConstanteArchivo());
    }

    // The options are set before Imprimir, which uses the definition current at that moment. The
    // type is a QVariant because callers pass it both as a number (31 for PDF, 7 for the saved
    // report) and as text ("22" for HTML).
    void PrintTo(const QString& path, const QVariant& type) {
        engine.Opcion("PrintFileName", path);
        engine.Opcion("PrintFileType", type);
        engine.Imprimir(definition, {}, QStringLiteral("{Aux_MV_Cpte.IDCOMPROBANTE} = '%1'").arg(kId), "");
    }

    QString qrText;
    QByteArray qrBytes;
    QString definition;
};

TEST_F(Voucher, TwoCopiesAPageEachWithHeadLinesApartTotalsWordsAndTheQr) {
    const QString pdf = folder.file("factura.pdf");
    PrintTo(pdf, 31);
    // Fatal, because the page texts read next need both pages.
    ASSERT_EQ(PdfPages(pdf), 2);
    const QString one = PdfText(pdf, 1, 1), two = PdfText(pdf, 2, 2);
    EXPECT_TRUE(one.contains("ORIGINAL") && !one.contains("DUPLICADO")) << one.toStdString();
    EXPECT_TRUE(two.contains("DUPLICADO") && !two.contains("ORIGINAL")) << two.toStdString();
    for (const QString& page : {one, two}) {
        // Company, address and tax condition each on a line of its own.
        const QStringList company = LinesWith(page, QStringLiteral("Ñandú & Cía SRL"));
        const QStringList address = LinesWith(page, QStringLiteral("Av. Siempre Viva 1234 Piso 5 Depto B"));
        const QStringList tax = LinesWith(page, QStringLiteral("IVA:Responsable Inscripto"));
        // These sizes are asserted, not just expected, since element 0 is read right after.
        ASSERT_EQ(company.size(), 1) << page.toStdString();
        ASSERT_EQ(address.size(), 1) << page.toStdString();
        ASSERT_EQ(tax.size(), 1) << page.toStdString();
        EXPECT_FALSE(company[0].contains("Av.") || company[0].contains("IVA:"));
        EXPECT_FALSE(address[0].contains("IVA:"));
        // Numbers stored as text take the column's mask; the wrapped item is whole.
        EXPECT_TRUE(page.contains(QRegularExpression("2,00 +Harina 000 x 1 kg +1\\.234,50")));
        // The amount stays on the first line of the wrapped item, and the last word stands alone
        // on the next.
        EXPECT_TRUE(page.contains(QRegularExpression("1,00 +Yerba mate con palo, paquete de medio kilo, marca de la +"
                                                     "1\\.000,00\n +casa\n")));
        // The sum restarts with the group: a total carried over from the first copy would show
        // 7.407,00 on the second page.
        EXPECT_TRUE(page.contains("Total: 3.703,50"));
        EXPECT_TRUE(page.contains("Son pesos TRES MIL SETECIENTOS TRES CON 50/100"));
        EXPECT_TRUE(page.contains("Comprobante " + kId));
    }
    EXPECT_TRUE(one.contains("Página 1 de 2") && two.contains("Página 2 de 2"));

    // One image a page, and it is the QR of the voucher.
    const QStringList images = Output("pdfimages", {"-list", pdf}).split(u'\n').mid(2);
    QStringList pages;
    for (const QString& l : images)
        if (!l.trimmed().isEmpty()) pages << l.simplified().section(u' ', 0, 0);
    EXPECT_EQ(pages, QStringList({"1", "2"}));
    const QString prefix = folder.file("pagina");
    // Only the first page is drawn. With fewer than ten pages pdftoppm does not pad the number,
    // hence the "-1.png" suffix.
    QProcess::execute("pdftoppm", {"-png", "-r", "150", "-f", "1", "-l", "1", pdf, prefix});
    const QString png = prefix + "-1.png";
    // Decoding the drawn page shows that the QR is still readable at its printed size, which
    // comparing bytes would not. With --raw, zbarimg leaves out the prefix naming the code type.
    EXPECT_EQ(Output("zbarimg", {"--raw", "-q", png}).trimmed(), qrText);
    if (qEnvironmentVariableIsSet("REPORT_PNG_DIR")) QFile::copy(png, qEnvironmentVariable("REPORT_PNG_DIR") + "/factura-1.png");
}

TEST_F(Voucher, HtmlHoldsTheRowsEscapedAndTheQrInline) {
    const QString html = folder.file("factura.htm");
    PrintTo(html, "22");
    const QString text = QString::fromUtf8(ReadAll(html));
    EXPECT_TRUE(text.startsWith("<!DOCTYPE html>"));
    EXPECT_TRUE(text.contains("<meta charset=\"utf-8\">"));
    EXPECT_TRUE(text.contains("Ñandú &amp; Cía SRL"));
    // The unescaped name must be absent too, as finding the escaped one would not rule out a
    // second, raw occurrence.
    EXPECT_FALSE(text.contains("Ñandú & Cía"));
    // Counts of 2 are one per copy; the page label further down names a single page and so appears
    // once.
    EXPECT_EQ(text.count("Harina 000 x 1 kg"), 2);
    EXPECT_EQ(text.count("1.234,50"), 2);
    EXPECT_EQ(text.count("Total: 3.703,50"), 2);
    EXPECT_EQ(text.count("class=\"pagina\""), 2);
    EXPECT_EQ(text.count("Página 2 de 2"), 1);
    // The stored PNG must be embedded byte for byte, since re-encoding it would change the base64
    // text.
    EXPECT_EQ(text.count("data:image/png;base64," + QString::fromLatin1(qrBytes.toBase64())), 2);
}

TEST_F(Voucher, SavedReportKeepsTheImageBytesAndExportsTheSameTextWithoutTheDatabase) {
    const QString direct = folder.file("directo.pdf");
    PrintTo(direct, 31);
    const QString saved = folder.file("factura.rpt7");
    PrintTo(saved, 7);
    // The direct PDF and the saved report are made first. With the database closed and deleted,
    // the export can only draw on the saved file.
    db.connection().Close();
    ASSERT_TRUE(QFile::remove(db.path()));

    const report::PreparedReport r = report::ReadSavedReport(saved);
    // The name is given in capitals to check that the field lookup ignores case.
    const int qr = r.FieldIndex("AUX_MV_CPTEQR.QR_AFIP");
    ASSERT_GE(qr, 0);
    // Three items in two copies make six rows.
    ASSERT_EQ(r.rows.size(), 6);
    // The type is checked apart from the content because toByteArray would also convert a text
    // cell.
    EXPECT_EQ(r.rows[0][qr].typeId(), QMetaType::QByteArray);
    EXPECT_EQ(r.rows[0][qr].toByteArray(), qrBytes);

    const QString exported = folder.file("exportado.pdf");
    report::ExportSavedReport(saved, exported, 31);
    // This compares text only; the image is covered by the byte comparison above.
    EXPECT_EQ(PdfText(exported), PdfText(direct));
    EXPECT_EQ(PdfPages(exported), 2);
}

TEST_F(Voucher, BytesThatAreNoImageOrBytesInATextColumnAreRefusedBeforeAnythingIsWritten) {
    struct Case {
        QByteArray definition;
        QByteArray bytes;
        QString detail;
    };
    QByteArray textColumn = kVoucher;  // the QR column printed as a text column
    // Puts a QR column ahead of the quantity. The next replacement finds the title just inserted
    // and adds the width to it.
    textColumn.replace(R"({"campo": "Aux_MV_Cpte.COLUMNA1", "titulo": "Cantidad")",
                       R"({"campo": "Aux_MV_CpteQR.QR_AFIP", "titulo": "QR"}, {"campo": "Aux_MV_Cpte.COLUMNA1", "titulo": "Cantidad")");
    textColumn.replace(R"("titulo": "QR"})", R"("titulo": "QR", "ancho": 500})");
    // The image sits in the group foot, and the first copy ends at its third item, which is why
    // the message names row 3. The text column case names no row.
    const QList<Case> cases = {
        {kVoucher, QByteArray("GIF89a no es PNG"),
         "El campo Aux_MV_CpteQR.QR_AFIP del reporte Factura.rpt no tiene una imagen PNG ni JPEG (fila 3)"},
        {kVoucher, QByteArray("\x89PNG\r\n\x1a\n cortado", 17),
         "El campo Aux_MV_CpteQR.QR_AFIP del reporte Factura.rpt no tiene una imagen PNG ni JPEG (fila 3)"},
        {textColumn, qrBytes,
         "El campo Aux_MV_CpteQR.QR_AFIP del reporte Factura.rpt tiene datos binarios: la columna no es una imagen"},
    };
    const QString pdf = folder.file("factura.pdf");
    for (const Case& c : cases) {
        // There is no WHERE because the table holds a single QR row.
        db.exec(QStringLiteral("UPDATE Aux_MV_CpteQR SET QR_AFIP = X'%1'").arg(QString::fromLatin1(c.bytes.toHex())));
        definition = folder.write("Factura.rpt", c.definition);
        try {
            PrintTo(pdf, 31);
            ADD_FAILURE() << "no error: " << c.detail.toStdString();
        } catch (const runtime::Error& e) {
            EXPECT_EQ(e.Number, report::err::DatoBinario);
            EXPECT_EQ(e.Description.toStdString(), c.detail.toStdString());
        }
        // The cases share this path, so a file left by a refused print would be caught here.
        EXPECT_FALSE(QFile::exists(pdf));
    }
    // Null draws nothing and prints the rest.
    db.exec("UPDATE Aux_MV_CpteQR SET QR_AFIP = NULL");
    // The last case left the definition with the extra text column, so the plain voucher is
    // written again before the Null print.
    definition = folder.write("Factura.rpt", kVoucher);
    PrintTo(pdf, 31);
    EXPECT_EQ(PdfPages(pdf), 2);
    EXPECT_TRUE(PdfText(pdf).contains("Total: 3.703,50"));
}
