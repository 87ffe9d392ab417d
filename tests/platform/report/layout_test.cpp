// The layout pass: lines of a head apart, texts sharing a row each in its
// share, line breaks in cells, wrapped columns, rows cut at the page, paper
// sizes and the roll, groups with their sums.
#include "platform/report/page_plan.h"
#include "platform/report/report_engine.h"
#include "platform/report/saved_report.h"
#include "report_fixture.h"

#include <QFile>
#include <QRegularExpression>

using namespace report_test;

namespace {

// Builds a definition file around `columns`. `extra` is pasted as it is right after the columns
// array, so it must be empty or begin with a comma and hold whole JSON members. The "orden" entry
// is also the exact text that the grouping tests search for and replace, so changing its spelling
// here would leave their rows in date order.
QByteArray Definition(const QByteArray& columns, const QByteArray& extra = {}) {
    return R"({"formato": "tresquel-reporte", "version": 1, "titulo": "Prueba",
      "consulta": "SELECT IdArticulo AS [V_MV_FALTANTES.IdArticulo], Descripcion AS [V_MV_FALTANTES.Descripcion], Usuario AS [V_MV_FALTANTES.Usuario], FechaHora AS [V_MV_FALTANTES.FechaHora] FROM V_MV_FALTANTES",
      "orden": ["+{V_MV_FALTANTES.FechaHora}"],
      "columnas": )" + columns + extra + "}";
}

const QByteArray kTwoColumns = R"([{"campo": "V_MV_FALTANTES.IdArticulo", "titulo": "Código", "ancho": 1400},
    {"campo": "V_MV_FALTANTES.Descripcion", "titulo": "Descripción", "ancho": 4000}])";

}  // namespace

// Prints small definitions over rows of V_MV_FALTANTES and reads back the PDF's text. Each test
// inserts its rows first, then prints one or more times.
class Layout : public ReportTest {
protected:
    // The file name stays the same for the whole test, so each print replaces the last one and its
    // text has to be read before printing again.
    void SetUp() override {
        engine.SetDestinoReporte(engine.ConstanteArchivo());
        engine.Opcion("PrintFileType", 31);
        pdf = folder.file("salida.pdf");
        engine.Opcion("PrintFileName", pdf);
    }
    // `i` is the article code and also the minute of the date, so rows sort in the order of `i`
    // and it has to stay below 60: Row(3, ...) is dated 10:03:00. `descriptionSql` goes in as an
    // SQL expression, not as a value: the caller writes the quotes, or joins pieces with char(10).
    void Row(int i, const QString& descriptionSql, const QString& user = "ADMIN") {
        db.exec(QStringLiteral("INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES "
                               "('2021-06-01 10:%1:00', '%2', %3, '%4')")
                    .arg(i, 2, 10, QChar(u'0'))
                    .arg(Pad(QString::number(i), 25), descriptionSql, user));
    }
    // Writes prueba.rpt anew and prints it with no selection. The list of formulas handed to the
    // engine ends in an empty entry, also when the test gives none.
    void Print(const QByteArray& definition, const QStringList& formulas = {}) {
        engine.FijarFormulas(formulas + QStringList{QString()});
        engine.Imprimir(folder.write("prueba.rpt", definition), {}, "", "");
    }
    QString pdf;
};

// The three head lines differ in alignment (the default, left and right), so they could share one
// row without overlapping; each must still take a row of its own.
TEST_F(Layout, HeadLinesOfDifferentAlignmentStayOnRowsOfTheirOwn) {
    Row(1, "'Harina'");
    Print(Definition(kTwoColumns, R"(, "encabezado": ["{@NombreEmpresa}",
            {"texto": "{@Direccion}", "alineacion": "izquierda"},
            {"texto": "{@Condicion IVA}", "alineacion": "derecha"}])"),
          {"NombreEmpresa = 'Comercial Sur SA'", "Direccion = 'Av. Siempre Viva 1234 Piso 5 Depto B'",
           "Condicion IVA = 'IVA:Responsable Inscripto'"});
    const QString text = PdfText(pdf);
    // One line for each part is asserted, not just expected, because the checks below take element
    // 0 of the same searches.
    for (const char* part : {"Comercial Sur SA", "Av. Siempre Viva 1234 Piso 5 Depto B", "IVA:Responsable Inscripto"})
        ASSERT_EQ(LinesWith(text, part).size(), 1) << part << text.toStdString();
    EXPECT_FALSE(LinesWith(text, "Comercial Sur SA")[0].contains("Av."));
    EXPECT_FALSE(LinesWith(text, "Av. Siempre")[0].contains("IVA:"));
}

// Both texts repeat a word thirty times, about 300 and 240 characters, far more than half a row
// holds. The same foot is printed twice, first cut and then wrapped.
TEST_F(Layout, TextsSharingARowEachKeepToTheirShare) {
    Row(1, "'Harina'");
    const QString left = QStringLiteral("Izquierda ").repeated(30), right = QStringLiteral("Derecha ").repeated(30);
    // The inner array puts both texts on one row. %3 stands twice, so a single argument gives both
    // texts the "recortar" flag or, when empty, neither.
    const QString row = QStringLiteral(R"(, "pie": [[{"texto": "%1FIN", "alineacion": "izquierda"%3},
            {"texto": "DERECHA %2", "alineacion": "derecha"%3}]])");
    Print(Definition(kTwoColumns, row.arg(left, right, R"(, "recortar": true)").toUtf8()));
    const QStringList line = LinesWith(PdfText(pdf), "Izquierda");
    // Cut texts do not wrap, so the word may appear on a single line of the whole page. The
    // pattern below then wants an ellipsis at the end of each half, with the right text starting
    // after the left one's.
    ASSERT_EQ(line.size(), 1);
    // Asked to cut: both start where they belong, each cut in its own half.
    EXPECT_TRUE(line[0].contains(QRegularExpression("^ *Izquierda (Izquierda )+[^ ]*… +DERECHA (Derecha )*[^ ]*…")))
        << line[0].toStdString();
    // FIN is the last word of the left text, so its absence shows that the end was dropped.
    EXPECT_FALSE(line[0].contains("FIN"));

    // Not asked: each wraps in its own half, whole.
    Print(Definition(kTwoColumns, row.arg(left, right, QString()).toUtf8()));
    const QString text = PdfText(pdf);
    const QStringList lines = LinesWith(text, "Izquierda");
    ASSERT_GT(lines.size(), 1);
    for (const QString& l : lines)  // the left half's words before the right half's
        EXPECT_FALSE(l.contains(QRegularExpression("(Derecha|DERECHA).*Izquierda"))) << l.toStdString();
    // The count is case-sensitive: the leading DERECHA is not counted, and exactly the thirty
    // repeated words must be there. Fewer would mean lost text, more would mean text printed
    // twice.
    EXPECT_EQ(text.count("Izquierda"), 30);
    EXPECT_EQ(text.count("Derecha"), 30);
    // FIN may follow the last word or open a wrapped line of its own, depending on where the line
    // breaks. The multiline option lets ^ match at the start of every line.
    EXPECT_TRUE(text.contains(QRegularExpression("Izquierda +FIN|^ *FIN", QRegularExpression::MultilineOption)))
        << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("…")));
}

TEST_F(Layout, LineBreaksInACellAreBlanksOrWrappedLines) {
    // The value holds a CR LF pair and a lone LF. The pair has to count as one break: in the
    // one-line case it gives one blank, in the others one new line and no empty one between.
    Row(1, "'Línea 1' || char(13) || char(10) || 'Línea 2' || char(10) || 'Perfil fino'");
    Print(Definition(R"([{"campo": "V_MV_FALTANTES.Descripcion", "titulo": "Corrido", "ancho": 6000, "recortar": true}])"));
    // Kept on one line: a blank in place of each break; "fi" stays two
    // letters in the PDF's text.
    EXPECT_TRUE(PdfText(pdf).contains("Línea 1 Línea 2 Perfil fino\n")) << PdfText(pdf).toStdString();
    // Any other text keeps its breaks, "ajustar" or not.
    for (const char* flag : {R"(, "ajustar": true)", ""}) {
        // The literal leaves the column object open, so that the flag can be added before the
        // closing "}]".
        Print(Definition(QByteArray(R"([{"campo": "V_MV_FALTANTES.Descripcion", "titulo": "Ajustado", "ancho": 3000)") +
                         flag + "}]"));
        EXPECT_TRUE(PdfText(pdf).contains(QRegularExpression("Línea 1\\n *Línea 2\\n *Perfil fino\\n")))
            << PdfText(pdf).toStdString();
    }
}

TEST_F(Layout, BytesInATextColumnAreRefusedByEveryOutputTheSavedReportToo) {
    // The length is given because the data contains a zero byte, at which a plain C string would
    // end. The bytes reach the database as a hexadecimal literal.
    const QByteArray bytes("\x89PNG\r\n\x1a\n\x00\x01\xff\xfe", 12);
    db.exec(QStringLiteral("INSERT INTO Aux_MV_CpteQR (Usuario, QR_AFIP) VALUES ('U', X'%1')")
                .arg(QString::fromLatin1(bytes.toHex())));
    const QString definition = folder.write("qr.rpt", R"({"formato": "tresquel-reporte", "version": 1, "titulo": "QR",
        "consulta": "SELECT Usuario AS [Q.Usuario], QR_AFIP AS [Q.QR_AFIP] FROM Aux_MV_CpteQR",
        "columnas": [{"campo": "Q.Usuario", "titulo": "Usuario", "ancho": 1000},
                     {"campo": "Q.QR_AFIP", "titulo": "QR", "ancho": 3000}]})");
    // The saved report is refused as its export would be.
    for (int type : {31, 22, 7, 15, 25}) {
        // Each output type gets a file name of its own, so the check that no file exists speaks
        // for this type alone.
        const QString out = folder.file(QStringLiteral("qr.%1").arg(type));
        engine.Opcion("PrintFileName", out);
        engine.Opcion("PrintFileType", type);
        try {
            engine.Imprimir(definition, {}, "", "");
            ADD_FAILURE() << "bytes printed as text: " << type;
        } catch (const runtime::Error& e) {
            // The error names the field by its alias in the query and the report by its file name
            // without the folder, although the full path was passed.
            EXPECT_EQ(e.Number, report::err::DatoBinario);
            EXPECT_EQ(e.Description.toStdString(),
                      "El campo Q.QR_AFIP del reporte qr.rpt tiene datos binarios: la columna no es una imagen");
        }
        EXPECT_FALSE(QFile::exists(out)) << type;
    }
}

// One cell has to run over at least two pages without losing, repeating or reordering a word, and
// with its neighbours in their places.
TEST_F(Layout, AWrappedCellLongerThanAPageGoesOnOnTheNextPagesWhole) {
    QString words;
    // Each word is six characters with its blank, so 1400 of them make 8,400, and their numbers
    // make a lost or misplaced one visible.
    for (int i = 1; i <= 1400; ++i) words += QStringLiteral("p%1 ").arg(i, 4, 10, QChar(u'0'));  // ~8,400 characters
    // Fills the text up to 9,999 characters: 10000 - 8400 - 1 = 1599, that is FIN and 1,596 x's.
    // This tail has no blank to break at, so it also needs breaking inside a word.
    words += QStringLiteral("FIN").leftJustified(10000 - words.size() - 1, u'x');
    ASSERT_GE(words.size(), 9999);
    Row(1, "'Antes'");
    Row(2, "'" + words + "'");
    Row(3, "'Después'");
    Print(Definition(R"([{"campo": "V_MV_FALTANTES.IdArticulo", "titulo": "Código", "ancho": 1400},
        {"campo": "V_MV_FALTANTES.Descripcion", "titulo": "Descripción", "ancho": 6000, "ajustar": true}])",
                     R"(, "pie": ["Página {Pagina} de {Paginas}"])"));
    const int pages = PdfPages(pdf);
    EXPECT_GE(pages, 2);
    const QString text = PdfText(pdf, 0, 0, false).simplified();
    // Every word once, in order, and the rows before and after.
    QString expected;
    for (int i = 1; i <= 1400; ++i) expected += QStringLiteral("p%1 ").arg(i, 4, 10, QChar(u'0'));
    QString seen = text;
    // Takes out what the pages put between the words: the foot, the captions, and the article code
    // standing before a word. The blanks left behind are squeezed by simplified() before the
    // comparison.
    seen.remove(QRegularExpression("Página \\d+ de \\d+|Código|Descripción|\\s+\\d+\\s(?=p)"));
    EXPECT_TRUE(seen.simplified().contains(expected.trimmed())) << seen.left(400).toStdString();
    EXPECT_TRUE(text.contains("FINxxxx"));
    EXPECT_TRUE(text.indexOf("Antes") < text.indexOf("p0001"));
    EXPECT_TRUE(text.indexOf("Después") > text.indexOf("FINxxx"));
    // The captions come again on every page.
    for (int p = 1; p <= pages; ++p) EXPECT_TRUE(PdfText(pdf, p, p).contains("Descripción")) << p;
}

TEST_F(Layout, PaperSizesAndARollAsLongAsItsContent) {
    for (int i = 1; i <= 40; ++i) Row(i, QStringLiteral("'Artículo %1'").arg(i));
    struct Case {
        // A JSON member to add to the definition, or empty for the default paper.
        const char* paper;
        double width, height;  // points
    };
    // At 72 points to the inch, 612 x 792 is 8.5 x 11 inches and 612 x 1008 is 8.5 x 14. Without
    // "papel" the page is A4. The upper-case name must be understood too.
    const QList<Case> cases = {{"", 595.3, 841.9}, {R"(, "papel": "carta")", 612, 792}, {R"(, "papel": "OFICIO")", 612, 1008}};
    // After the label is cut off, the words are W, "x", H, so the numbers are words 0 and 2. When
    // the line is not found the size is invalid, with negative sides, and the comparisons fail.
    auto size = [&] {  // pdfinfo's "Page size: W x H pts"
        QProcess p;
        p.start("pdfinfo", {pdf});
        p.waitForFinished();
        for (const QString& l : QString::fromUtf8(p.readAllStandardOutput()).split(u'\n'))
            if (l.startsWith("Page size:")) {
                const QStringList w = l.mid(10).simplified().split(u' ');
                return QSizeF(w.value(0).toDouble(), w.value(2).toDouble());
            }
        return QSizeF();
    };
    for (const Case& c : cases) {
        Print(Definition(kTwoColumns, c.paper));
        EXPECT_NEAR(size().width(), c.width, 1) << c.paper;
        EXPECT_NEAR(size().height(), c.height, 1) << c.paper;
    }
    // A width without a height makes a roll: one page as long as its content. The width is in
    // millimetres, so 80 / 25.4 * 72 gives about 226.8 points.
    Print(Definition(kTwoColumns, R"(, "papel": {"ancho": 80}, "margenes": 3, "pie": ["Página {Pagina} de {Paginas}"])"));
    EXPECT_EQ(PdfPages(pdf), 1);
    EXPECT_NEAR(size().width(), 80 / 25.4 * 72, 0.5);
    // A lower bound only: 40 * 8.5 * 1.45 = 493 points.
    EXPECT_GT(size().height(), 40 * 8.5 * 1.45);  // forty rows and the captions and foot
    const QString text = PdfText(pdf);
    // The line end after "Artículo 1" keeps "Artículo 10" to "Artículo 19" from passing for the
    // first row.
    EXPECT_TRUE(text.contains("Artículo 1\n") && text.contains("Artículo 40") && text.contains("Página 1 de 1"));
}

TEST_F(Layout, GroupsWithHeadsFeetAndSums) {
    // ANA's rows are not inserted together, and the amounts are stored as text in the description,
    // so the sums have to read numbers out of a text column.
    const QList<QPair<QString, QString>> rows = {{"ANA", "1.5"}, {"ANA", "2"}, {"BETO", "10"}, {"ANA", "4"}};
    for (int i = 0; i < rows.size(); ++i) Row(i + 1, "'" + rows[i].second + "'", rows[i].first);
    QByteArray definition = Definition(kTwoColumns, R"(,
        "grupos": [{"campo": "V_MV_FALTANTES.Usuario",
            "encabezado": [{"texto": "Usuario {V_MV_FALTANTES.Usuario} desde {V_MV_FALTANTES.Descripcion}", "alineacion": "izquierda"}],
            "pie": [{"texto": "Hasta {V_MV_FALTANTES.Descripcion}: total {Suma(V_MV_FALTANTES.Descripcion)}", "alineacion": "izquierda"}]}],
        "pieReporte": [{"texto": "Total general {Suma(V_MV_FALTANTES.Descripcion)}", "alineacion": "izquierda", "formato": "#,##0.0"}])");
    // Ordering by user first brings ANA's rows together, and the date keeps them as 1.5, 2, 4. The
    // head then shows the group's first value and the foot its last.
    Print(definition.replace("\"+{V_MV_FALTANTES.FechaHora}\"", "\"+{V_MV_FALTANTES.Usuario}\", \"+{V_MV_FALTANTES.FechaHora}\""));
    const QString text = PdfText(pdf, 0, 0, false);
    // ANA adds up to 1.5 + 2 + 4 = 7.5, written with two decimals by default; the total of 17.5
    // follows its own mask with one. Plain field values keep the point they are stored with.
    const QStringList expected = {"Usuario ANA desde 1.5", "Hasta 4: total 7,50", "Usuario BETO desde 10",
                                  "Hasta 10: total 10,00", "Total general 17,5"};
    // Each text is looked for from where the previous one was found, which checks the order as
    // well. After a miss the position stays, so the remaining texts are still tested.
    qsizetype at = 0;
    for (const QString& e : expected) {
        const qsizetype found = text.indexOf(e, at);
        EXPECT_GE(found, 0) << e.toStdString() << "\n" << text.toStdString();
        if (found >= 0) at = found;
    }
}

TEST_F(Layout, ASubReportByGroupComesAfterTheGroupsRowsBeforeItsFoot) {
    const QList<QPair<QString, QString>> rows = {{"ANA", "Harina"}, {"BETO", "Yerba"}, {"ANA", "Azúcar"}};
    for (int i = 0; i < rows.size(); ++i) Row(i + 1, "'" + rows[i].second + "'", rows[i].first);
    db.exec("INSERT INTO VT_PROVEEDORES (CODIGO, RAZON_SOCIAL) VALUES ('ANA', 'Nota de Ana')");
    db.exec("INSERT INTO VT_PROVEEDORES (CODIGO, RAZON_SOCIAL) VALUES ('BETO', 'Nota de Beto')");
    QByteArray definition = Definition(kTwoColumns, R"(,
        "grupos": [{"campo": "V_MV_FALTANTES.Usuario",
            "encabezado": [{"texto": "Usuario {V_MV_FALTANTES.Usuario}", "alineacion": "izquierda"}],
            "pie": [{"texto": "Fin de {V_MV_FALTANTES.Usuario}", "alineacion": "izquierda"}]}],
        "subreportes": [{"nombre": "Notas", "posicion": "grupo",
            "consulta": "SELECT CODIGO AS [P.CODIGO], RAZON_SOCIAL AS [P.RAZON_SOCIAL] FROM VT_PROVEEDORES",
            "columnas": [{"campo": "P.RAZON_SOCIAL", "titulo": "", "ancho": 3000}],
            "enlace": [{"principal": "V_MV_FALTANTES.Usuario", "subreporte": "P.CODIGO"}]}])");
    definition.replace("\"+{V_MV_FALTANTES.FechaHora}\"", "\"+{V_MV_FALTANTES.Usuario}\", \"+{V_MV_FALTANTES.FechaHora}\"");
    const QString path = folder.write("notas.rpt", definition);
    // The sub-report prints only when it is named in this last argument, and the name is matched
    // in any case: the definition calls it "Notas".
    engine.Imprimir(path, {}, "", "", std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt, "NOTAS");
    EXPECT_TRUE(PdfText(pdf).simplified().contains(
        "Usuario ANA Código Descripción 1 Harina 3 Azúcar Nota de Ana Fin de ANA "
        "Usuario BETO Código Descripción 2 Yerba Nota de Beto Fin de BETO"))
        << PdfText(pdf).toStdString();
    // The same definition without the name prints no notes.
    engine.Imprimir(path, {}, "", "");
    EXPECT_FALSE(PdfText(pdf).contains("Nota de"));
}

TEST_F(Layout, ASubReportByGroupPrintsWhatIsLinkedToEveryRowOfTheGroupOnceEach) {
    // ANA's rows link to Harina (twice, the second in other case) and
    // Azúcar; BETO's to Yerba; one observation is linked to no row.
    const QList<QPair<QString, QString>> rows = {
        {"ANA", "Harina"}, {"BETO", "Yerba"}, {"ANA", "Azúcar"}, {"ANA", "harina "}};
    for (int i = 0; i < rows.size(); ++i) Row(i + 1, "'" + rows[i].second + "'", rows[i].first);
    // The case-insensitive collation belongs to the key column, so 'Harina' and 'HARINA' are both
    // linked to the same main rows.
    db.exec("CREATE TABLE P_OBS (CLAVE VARCHAR(20) COLLATE SQLSERVER_CI, TEXTO VARCHAR(40) COLLATE SQLSERVER_CI)");
    db.exec("INSERT INTO P_OBS VALUES ('Harina', 'obs H1'), ('Azúcar', 'obs A1'), ('Nada', 'obs huérfana'), "
            "('HARINA', 'obs H2'), ('Yerba', 'obs Y1')");
    QByteArray definition = Definition(kTwoColumns, R"(,
        "grupos": [{"campo": "V_MV_FALTANTES.Usuario",
            "encabezado": [{"texto": "Usuario {V_MV_FALTANTES.Usuario}", "alineacion": "izquierda"}],
            "pie": [{"texto": "Fin de {V_MV_FALTANTES.Usuario}", "alineacion": "izquierda"}]}],
        "subreportes": [{"nombre": "Obs", "posicion": "POSICION",
            "consulta": "SELECT CLAVE AS [P_OBS.CLAVE], TEXTO AS [P_OBS.TEXTO] FROM P_OBS",
            "columnas": [{"campo": "P_OBS.TEXTO", "titulo": "", "ancho": 3000}],
            "enlace": [{"principal": "V_MV_FALTANTES.Descripcion", "subreporte": "P_OBS.CLAVE"}]}])");
    definition.replace("\"+{V_MV_FALTANTES.FechaHora}\"", "\"+{V_MV_FALTANTES.Usuario}\", \"+{V_MV_FALTANTES.FechaHora}\"");
    // By group, H1 and H2 come once although rows 1 and 4 both link to them; by detail, they are
    // repeated under each of those rows. The order within a group follows the main rows: Harina's
    // before Azúcar's.
    const struct {
        const char* position;
        const char* text;
    } cases[] = {
        {"grupo", "Usuario ANA Código Descripción 1 Harina 3 Azúcar 4 harina obs H1 obs H2 obs A1 Fin de ANA "
                  "Usuario BETO Código Descripción 2 Yerba obs Y1 Fin de BETO"},
        {"detalle", "Usuario ANA Código Descripción 1 Harina obs H1 obs H2 3 Azúcar obs A1 4 harina obs H1 obs H2 "
                    "Fin de ANA Usuario BETO Código Descripción 2 Yerba obs Y1 Fin de BETO"},
    };
    for (const auto& c : cases) {
        // Replaces in a copy, so that the placeholder is still there for the next case.
        const QString path = folder.write("obs.rpt", QByteArray(definition).replace("POSICION", c.position));
        engine.Imprimir(path, {}, "", "", std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt, "Obs");
        const QString text = PdfText(pdf).simplified();
        EXPECT_TRUE(text.contains(QString::fromUtf8(c.text))) << c.position << "\n" << text.toStdString();
        EXPECT_FALSE(text.contains("huérfana")) << c.position;
    }
}
