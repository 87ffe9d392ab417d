// Printing a stored voucher on a recording engine: the selection, sort
// field and form per type, the formula list, the destination, the copies
// with their labels, the routes and the accounting path.
#include "fixture.h"
#include "voucher_printing/imprimir_comprobante.h"

#include "data_access/settings_record.h"
#include "platform/report/formula.h"
#include "platform/runtime/operator.h"
#include "support/recording_report_engine.h"
#include "support/scripted_operator.h"

#include <QDir>
#include <QFileInfo>

namespace voucher_printing_test {
namespace {

// Runs ImprimirComprobante against seeded tables, small form files and a recording engine, then
// checks what reached the engine and the operator. The tests first add rows with Fila, Config,
// Tipo or Impresora and form files with Forma, then queue the answers for expected boxes, and then
// call Imprime with a filled Llamada. Results come back by three ways: the returned Llamada, the
// prints and calls kept in reportes, and the boxes kept in operador. Both recorders gather across
// prints of one test, so a test that counts per case clears them in between.
class ImprimirComprobanteTest : public VoucherPrintingTest {
protected:
    // The base fixture comes first, as Config and Fila need what it prepares. The values are
    // chosen to show up in expected texts: the apostrophe in the company name has to come out
    // doubled, and the blanks around the telephone have to go.
    void SetUp() override {
        VoucherPrintingTest::SetUp();
        // Workstation and user in one key, joined by a bar. The selections compare it as text, and
        // its case differs by type: FC and AutOt expect 'PC1|juan', while OPG, PG and CB expect
        // 'PC1|JUAN'.
        ClavePuesto = QStringLiteral("PC1|JUAN");
        CadenaODBC = QStringLiteral("DSN=base");
        Config(QStringLiteral("NOMBRE"), QStringLiteral("D'Angelo SA"));
        Config(QStringLiteral("cuit"), QStringLiteral("30-12345678-9"));
        Config(QStringLiteral("CALLE"), QStringLiteral("Av. Mitre"));
        Config(QStringLiteral("NUMERO"), QStringLiteral("1234"));
        Config(QStringLiteral("PISO"), QStringLiteral("2"));
        Config(QStringLiteral("Departamento"), QStringLiteral("B"));
        Config(QStringLiteral("LOCALIDAD"), QStringLiteral("Quilmes"));
        Config(QStringLiteral("CPOSTAL"), QStringLiteral("1878"));
        Config(QStringLiteral("TELEFONO"), QStringLiteral(" 4253-0000 "));
        Config(QStringLiteral("CONDIVA"), QStringLiteral("1"));
        // The code is stored right-aligned in four places while CONDIVA holds a bare "1"; the
        // formula test expects the two to meet and give "Responsable Inscripto".
        Fila(QStringLiteral("TA_CONDIVA"), {QStringLiteral("Codigo"), QStringLiteral("DESCRIPCION")},
             {QStringLiteral("   1"), QStringLiteral("Responsable Inscripto")});
        // The system of a type steers its print: SA under STOCK is selected on V_MV_STOCK, FCC
        // under COMPRAS on C_MV_CPTE, and AJ under CONTABLE prints accounting entries. FC and the
        // other types used here have no row.
        Tipo(QStringLiteral("SA"), QStringLiteral("STOCK"));
        Tipo(QStringLiteral("AJ"), QStringLiteral("CONTABLE"));
        Tipo(QStringLiteral("FCC"), QStringLiteral("COMPRAS"));
    }
    // Undoes the two values set in SetUp before the base fixture is taken down, so the next test
    // starts without a workstation key or connection string.
    void TearDown() override {
        ClavePuesto.clear();
        CadenaODBC.clear();
        VoucherPrintingTest::TearDown();
    }

    // Pads the code to four places on the left, the way the selections quote it: SA is stored as "
    // SA".
    void Tipo(const QString& codigo, const QString& sistema) {
        Fila(QStringLiteral("V_TA_CPTE"), {QStringLiteral("Codigo"), QStringLiteral("SISTEMA")},
             {quortex2::PadCode(codigo, 4), sistema});
    }
    // A form file of the program folder; returns its path.
    QString Forma(const QString& nombre) { return folder.write(nombre + QStringLiteral(".rpt"), "{}"); }
    // Adds a row and does not replace one, so a test that sets up the same type and letter twice
    // must empty TA_CONFIG_IMP_CPTE first. The printer is a variant so that a null can stand for
    // no printer named; otherwise it is a name and a port parted by a bar.
    void Impresora(const QString& tc, const QString& letra, const QVariant& impresora, int copias,
                   const QString& destino) {
        Fila(QStringLiteral("TA_CONFIG_IMP_CPTE"),
             {QStringLiteral("TC"), QStringLiteral("LETRA"), QStringLiteral("impresora"), QStringLiteral("CantCopias"),
              QStringLiteral("DestinoDefault")},
             {quortex2::PadCode(tc, 4), letra, impresora, copias, destino});
    }

    // Arguments of one print, with defaults for those a test does not care about. The print can
    // change several of them (selection, sort fields, destination, accounting flag), so the struct
    // serves for input and for output.
    struct Llamada {
        QString tc, id, complemento = QStringLiteral("0"), reporte;
        QStringList orden{QStringLiteral("+{X.Y}")};
        QString seleccion;
        QStringList extras{QString()};
        int destino = 0;
        bool soloTC = false;
        QString fecha, formulario;
        bool contable = false, unaCopia = false;
        bool hecho = false;  // what the print answered
    };
    // Takes the call by value: the print writes into the copy, which is returned, and the caller's
    // own struct keeps its input and can be used again. An empty report key falls back to the
    // type, which is why type ZZ without a key is reported as "reporte ZZ".
    Llamada Imprime(Llamada l) {
        l.hecho = ImprimirComprobante(l.tc, l.id, l.complemento, l.reporte.isEmpty() ? l.tc : l.reporte, l.orden,
                            l.seleccion, l.extras, l.destino, l.soloTC, l.fecha, l.formulario, l.contable,
                            l.unaCopia);
        return l;
    }
    // Drops the folder, so a form can be compared by file name wherever the test folder lies.
    static QString Nombre(const QString& path) { return QFileInfo(path).fileName(); }
    // Keeps the order of the calls. The prefix match means "Finalizar" finds the call with
    // whatever argument, while "Finalizar(30)" finds just that one.
    static QStringList Llamadas(const testing_support::RecordingReportEngine& m, const QString& prefijo) {
        QStringList r;
        for (const QString& l : m.llamadas)
            if (l.startsWith(prefijo)) r << l;
        return r;
    }

    // Not handed to Imprime, yet its records are what the tests read, so it has to live as long as
    // the test does. The output path lies in the test folder.
    MotorConArchivo reportes{folder.file(QStringLiteral("salida.pdf"))};
    // Answers must be queued before the print that raises the box; the boxes shown are kept in
    // order in boxes.
    testing_support::ScriptedOperator operador;
};

TEST_F(ImprimirComprobanteTest, SeleccionOrdenYFormularioPorTipo) {
    const QString id = QStringLiteral("000100000012X");
    // The forms are written once for the whole table. A form left out here would make its case end
    // in the missing-form box and not in a print.
    for (const char* f : {"FC-B", "OP-X", "ParteConsumoPE", "IR-OC", "COMANDA", "COMANDA_COCINA", "RP_MV_3ros",
                          "RP_Liq_Com", "OPG-X", "LiqOPG", "CB-X", "AutOT", "FCC-X", "STK5"})
        Forma(QString::fromLatin1(f));
    // One row per type. A null id means the shared number above; seleccionDada is what the caller
    // passes in, seleccion what must come back, and orden0 the first sort field after the print.
    // The rows show three treatments of a given selection: PE keeps it, PECO puts its own text
    // after the given blanks, and T3, LQ, OPG and PG replace "x = 1" altogether.
    struct Caso {
        const char *tc, *id, *reporte, *seleccionDada, *seleccion, *orden0, *forma;
        int ordenes = 1;
    } const casos[] = {
        {"FC", "000100000045B", "", "",
         " {V_MV_CPTE.TC} = '  FC' AND {V_MV_CPTE.IDCOMPROBANTE} = '000100000045B' AND {V_MV_CPTE.IDCOMPLEMENTO} = 0 "
         "AND {Aux_MV_CPte.USUARIO} = 'PC1|juan'",
         "+{X.Y}", "FC-B.rpt"},
        {"OP", nullptr, "", "", " {V_MV_CPTE.TC} = '  OP' AND {V_MV_CPTE.IDCOMPROBANTE} = '000100000012X' ",
         "+{V_Mv_CpteInsumos.Id}", "OP-X.rpt"},
        {"PE", nullptr, "", "{V_MV_CPTE.TC} = '  PE'", "{V_MV_CPTE.TC} = '  PE'", "", "ParteConsumoPE.rpt"},
        {"IR", nullptr, "", "", " {V_MV_STOCK.TC} = '  IR' AND {V_MV_STOCK.IDCOMPROBANTE} = '000100000012X' ", "",
         "IR-OC.rpt"},
        {"PEC", nullptr, "", "", "{V_MV_CPTE.IDCOMPROBANTE} = '000100000012X' AND {V_MV_CPTE.TC} = '  PE'", "+{X.Y}",
         "COMANDA.rpt"},
        {"PECO", nullptr, "", "   ",
         "   {V_MV_CPTE.IDCOMPROBANTE} = '000100000012X' AND {V_MV_CPTE.TC} = '  PE'", "+{X.Y}",
         "COMANDA_COCINA.rpt"},
        {"T3", nullptr, "", "x = 1", "({v_mv_cpte.tc} = '  OT') and ({V_MV_CPTE.IDCOMPROBANTE} = '000100000012X' )",
         "+{X.Y}", "RP_MV_3ros.rpt"},
        {"LQ", nullptr, "", "x = 1", "{V_MV_CPTE.IDCOMPROBANTE} = '000100000012X' AND {V_MV_CPTE.TC} = '  OT'",
         "+{X.Y}", "RP_Liq_Com.rpt"},
        {"OPG", nullptr, "", "x = 1",
         "{V_MV_CPTE.TC} = ' OPG' AND  {V_MV_CPTE.IDCOMPROBANTE} = '000100000012X' and {AUX_MV_CPTE.USUARIO} = "
         "'PC1|JUAN'",
         "+{X.Y}", "OPG-X.rpt"},
        {"PG", nullptr, "", "x = 1",
         "{AUX_MV_CPTE.TC} = '  PG' AND {AUX_MV_CPTE.USUARIO} = 'PC1|JUAN' AND  {AUX_MV_CPTE.IDCOMPROBANTE} = "
         "'000100000012X' AND {AUX_MV_CPTE.IDCOMPLEMENTO} = 0",
         "+{X.Y}", "LiqOPG.rpt"},
        {"CB", "000100000046X", "", "",
         " {AUX_MV_CPTE.TC} = '  CB' AND  {AUX_MV_CPTE.IDCOMPROBANTE} = '000100000046X' AND "
         "{AUX_MV_CPTE.IDCOMPLEMENTO} = 0 AND  {AUX_MV_CPTE.USUARIO} = 'PC1|JUAN'",
         "", "CB-X.rpt"},
        {"AutOt", nullptr, "", "",
         " {V_MV_CPTE.TC} = '  OT' AND {V_MV_CPTE.IDCOMPROBANTE} = '000100000012X' AND {V_MV_CPTE.IDCOMPLEMENTO} = 0 "
         "AND {Aux_MV_CPte.USUARIO} = 'PC1|juan'",
         "+{Aux_Mv_Cpte.ID}", "AutOT.rpt"},
        {"FCC", nullptr, "", "", "{C_MV_CPTE.IDCOMPROBANTE} = '000100000012X' AND {C_MV_CPTE.TC} = ' FCC'", "+{X.Y}",
         "FCC-X.rpt"},
        {"SA", nullptr, "", "", " {V_MV_STOCK.TC} = '  SA' AND {V_MV_STOCK.IDCOMPROBANTE} = '000100000012X' ", "",
         "STK5.rpt"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.tc);
        // Without this the count of one print below would hold for the first case only.
        reportes.impresiones.clear();
        Llamada l;
        l.tc = QString::fromLatin1(c.tc);
        // Four digits of branch, eight of number and a closing letter: 000100000045B is branch
        // 0001, number 00000045, letter B, and the letter picks FC-B.rpt. Types such as PE or LQ
        // have a form name without the letter.
        l.id = c.id ? QString::fromLatin1(c.id) : id;
        l.seleccion = QString::fromLatin1(c.seleccionDada);
        // Two sort fields are given, so a replaced or dropped first field can be told from a kept
        // one.
        l.orden = QStringList{QStringLiteral("+{X.Y}"), QStringLiteral("-{X.Z}")};
        const Llamada r = Imprime(l);
        EXPECT_EQ(r.seleccion, QString::fromLatin1(c.seleccion));
        // value(0) yields an empty string for an empty list, so orden0 "" covers both a cleared
        // list and a blank first field.
        EXPECT_EQ(r.orden.value(0), QString::fromLatin1(c.orden0));
        ASSERT_EQ(reportes.impresiones.size(), 1);
        EXPECT_EQ(Nombre(reportes.impresiones[0].archivo), QString::fromLatin1(c.forma));
        EXPECT_EQ(reportes.impresiones[0].seleccion, r.seleccion);
        // The text is compared literally above; parsing it as well shows that the expected text is
        // itself a well-formed formula, with its quotes and brackets closed.
        if (!runtime::Trim(r.seleccion).isEmpty()) {
            EXPECT_NO_THROW(report::SelectionFormula::Parse(r.seleccion));
        }
    }
    // The forms were all found, so the operator was not told anything.
    EXPECT_TRUE(operador.boxes.isEmpty());
}

// No form file is written in this test, so the look-up has nothing to find.
TEST_F(ImprimirComprobanteTest, ClavesSinFormularioDejanElAvisoYNadaSeImprime) {
    // Withholding keys of OPG, and STK5CLIENTE, keep no form of their own:
    // the copy's form is empty and the operator is told.
    struct Caso {
        // Under the key RETIGAN the OPG selection ends at the voucher number, without the
        // AUX_MV_CPTE.USUARIO condition that a plain OPG print has. The other two rows get their
        // given selection back untouched.
        const char *tc, *reporte, *seleccion;
    } const casos[] = {
        {"OPG", "RETIGAN", "{V_MV_CPTE.TC} = ' OPG' AND  {V_MV_CPTE.IDCOMPROBANTE} = '000100000012X'"},
        {"STK5", "STK5CLIENTE", "x = 1"},
        {"ZZ", "", "x = 1"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.tc);
        // Queued inside the loop because one answer is needed for each print.
        operador.Answer(runtime::vbOK, QStringLiteral("No se encuentra el Formulario "), QStringLiteral("Atención"));
        Llamada l;
        l.tc = QString::fromLatin1(c.tc);
        l.id = QStringLiteral("000100000012X");
        l.reporte = QString::fromLatin1(c.reporte);
        l.seleccion = QStringLiteral("x = 1");
        const Llamada r = Imprime(l);
        EXPECT_EQ(r.seleccion, QString::fromLatin1(c.seleccion));
        // The sort fields stay as given even though nothing is printed.
        EXPECT_EQ(r.orden, (QStringList{QStringLiteral("+{X.Y}")}));
        EXPECT_FALSE(r.hecho);  // a skipped print is no success
    }
    // Checked after the loop, so it covers the three cases together.
    EXPECT_TRUE(reportes.impresiones.isEmpty());
    // One box per print, naming the type and what was looked for.
    ASSERT_EQ(operador.boxes.size(), 3);
    EXPECT_EQ(operador.boxes[0].prompt,
              QStringLiteral("No se encuentra el Formulario del reporte RETIGAN (comprobante OPG)"));
    EXPECT_EQ(operador.boxes[1].prompt,
              QStringLiteral("No se encuentra el Formulario del reporte STK5CLIENTE (comprobante STK5)"));
    EXPECT_EQ(operador.boxes[2].prompt, QStringLiteral("No se encuentra el Formulario del reporte ZZ (comprobante ZZ)"));
    EXPECT_EQ(operador.boxes[0].style, runtime::vbInformation);
}

// Checks the whole list and its order, since the formulas go to the engine as one list.
TEST_F(ImprimirComprobanteTest, FormulasDeUnaFacturaYDeUnComprobanteDeStock) {
    Forma(QStringLiteral("FC-A"));
    Forma(QStringLiteral("STK5"));
    Llamada l;
    l.tc = QStringLiteral("FC");
    l.id = QStringLiteral("000100000045A");
    // The caller's extras, led by a blank one, must land between the company's lines and the
    // footer.
    l.extras = QStringList{QString(), QStringLiteral("Extra = 'uno'")};
    Imprime(l);
    // Worked from the SetUp values: D'Angelo gets its apostrophe doubled to stay inside the
    // quotes, the address joins street and number, two blanks, floor and department, and the
    // telephone is trimmed before its label is put on. No collection is stored for this invoice,
    // so the footer shows a payment of 0.
    const QStringList esperadas = {
        QStringLiteral("NombreEmpresa = 'D''Angelo SA'"),
        QStringLiteral("Direccion = 'Av. Mitre 1234  2 B'"),
        QStringLiteral("Localidad= 'Quilmes'"),
        QStringLiteral("CodigoPostal= '1878'"),
        QStringLiteral("Telefono= 'Telefono:4253-0000'"),
        QStringLiteral("Condicion IVA= 'IVA:Responsable Inscripto'"),
        QStringLiteral("CUIT= 'CUIT:30-12345678-9'"),
        QString(),
        QStringLiteral("Extra = 'uno'"),
        QStringLiteral("PieDePagina = 'Su pago:  0  '"),
        QString(),
    };
    EXPECT_EQ(reportes.Formulas(), esperadas);

    // The same call with a stock type: SA sends one blank formula, with neither company lines nor
    // footer, and the extras still held in l are dropped too. The list replaces the former one and
    // is not added to it.
    l.tc = QStringLiteral("SA");
    Imprime(l);
    EXPECT_EQ(reportes.Formulas(), QStringList{QString()});
}

// Counterpart of the footer of 0 in the test before: here the payment has to be found by way of
// three tables.
TEST_F(ImprimirComprobanteTest, PieDePaginaConUnPagoEnEfectivo) {
    Forma(QStringLiteral("FC-A"));
    // One collection CBCT applied to the invoice, one cash line on "Caja".
    Fila(QStringLiteral("MA_CUENTAS"), {QStringLiteral("Codigo"), QStringLiteral("Descripcion"), QStringLiteral("MedioDePago")},
         {QStringLiteral("1.1.01"), QStringLiteral("Caja"), QStringLiteral("EF")});
    // Ties the two vouchers: the first five values name the collection CBCT 0001-00000046-X, the
    // ORIGEN ones the invoice 0001-00000045-A that it pays. The invoice type is stored padded, as
    // "  FC".
    Fila(QStringLiteral("MV_APLICACION"),
         {QStringLiteral("TC"), QStringLiteral("IDCOMPROBANTE"), QStringLiteral("Sucursal"), QStringLiteral("Numero"),
          QStringLiteral("letra"), QStringLiteral("TCO_ORIGEN"), QStringLiteral("SUCURSAL_ORIGEN"),
          QStringLiteral("NUMERO_ORIGEN"), QStringLiteral("LETRA_ORIGEN")},
         {QStringLiteral("CBCT"), QStringLiteral("000100000046X"), QStringLiteral("0001"), QStringLiteral("00000046"),
          QStringLiteral("X"), QStringLiteral("  FC"), QStringLiteral("0001"), QStringLiteral("00000045"),
          QStringLiteral("A")});
    // Carries the collection's type, branch, number and letter, not the invoice's, and the account
    // 1.1.01, whose description gives the word "Caja" in the footer.
    Fila(QStringLiteral("MV_ASIENTOS"),
         {QStringLiteral("TC"), QStringLiteral("SUCURSAL"), QStringLiteral("NUMERO"), QStringLiteral("LETRA"),
          QStringLiteral("CUENTA"), QStringLiteral("IMPORTE"), QStringLiteral("[DEBE-HABER]")},
         {QStringLiteral("CBCT"), QStringLiteral("0001"), QStringLiteral("00000046"), QStringLiteral("X"),
          QStringLiteral("1.1.01"), 1210.50, QStringLiteral("D")});
    Llamada l;
    l.tc = QStringLiteral("FC");
    l.id = QStringLiteral("000100000045A");
    Imprime(l);
    // 1210.50 prints as 1210,5: decimal comma, and no closing zero. Only this formula matters
    // here, so the rest of the list is left to the test before.
    EXPECT_TRUE(reportes.Formulas().contains(QStringLiteral("PieDePagina = 'Su pago: Caja 1210,5  '")))
        << reportes.Formulas().join(u'\n').toStdString();
}

TEST_F(ImprimirComprobanteTest, CopiasConSusFormulariosYLeyendas) {
    // The row for key FC-A names the files, and no FC-A.rpt is written, so the forms printed can
    // only come from this row.
    Fila(QStringLiteral("TA_REPORTES"),
         {QStringLiteral("NOMBRE"), QStringLiteral("Archivo"), QStringLiteral("Archivo2"), QStringLiteral("Archivo3"),
          QStringLiteral("Archivo4")},
         {QStringLiteral("FC-A"), Forma(QStringLiteral("uno")), Forma(QStringLiteral("dos")), Forma(QStringLiteral("tres")),
          Forma(QStringLiteral("cuatro"))});
    // Five copies against four forms, to reach past the last form. The blanks around the bar and
    // at the end must not get into the printer name or port.
    Impresora(QStringLiteral("FC"), QStringLiteral("A"), QStringLiteral("HP | LPT1 "), 5, QStringLiteral("Impresora"));
    Llamada l;
    l.tc = QStringLiteral("FC");
    l.id = QStringLiteral("000100000045A");
    // With -1 the destination is taken from the set-up row, here "Impresora", and comes back as
    // the engine's constant for the printer.
    l.destino = -1;
    const Llamada r = Imprime(l);
    EXPECT_EQ(r.destino, reportes.ConstanteImpresora());
    ASSERT_EQ(reportes.impresiones.size(), 5);
    // The fifth copy uses the fourth form again, and from the third copy on the label stays
    // TRIPLICADO.
    const char* formas[] = {"uno.rpt", "dos.rpt", "tres.rpt", "cuatro.rpt", "cuatro.rpt"};
    const char* leyendas[] = {"ORIGINAL", "DUPLICADO", "TRIPLICADO", "TRIPLICADO", "TRIPLICADO"};
    for (int k = 0; k < 5; ++k) {
        const auto& i = reportes.impresiones[k];
        EXPECT_EQ(Nombre(i.archivo), QString::fromLatin1(formas[k]));
        EXPECT_EQ(i.formulas[3], QStringLiteral("Encabezado = '%1'").arg(QString::fromLatin1(leyendas[k])));
        // The slots are optional values: no value means the copy leaves that formula alone, which
        // differs from setting it to an empty text. A plain voucher sets the heading in slot 3 and
        // leaves slots 0 and 4.
        EXPECT_FALSE(i.formulas[0].has_value());
        EXPECT_FALSE(i.formulas[4].has_value());
        EXPECT_EQ(i.odbc, QStringLiteral("DSN=base"));
    }
    // The printer before the job and again before every copy; the closing call last.
    EXPECT_EQ(Llamadas(reportes, QStringLiteral("SetImpresoraNombre")).size(), 6);
    // "HP | LPT1 " was split at the bar and both halves were trimmed.
    EXPECT_EQ(reportes.ImpresoraNombre(), QStringLiteral("HP"));
    EXPECT_EQ(reportes.ImpresoraExtra(), QStringLiteral("LPT1"));
    // The order matters as well as the calls: the shared formulas are set before anything else,
    // and the closing comes after the last copy.
    EXPECT_EQ(reportes.llamadas.last(), QStringLiteral("Finalizar(30)"));
    EXPECT_TRUE(reportes.llamadas.first().startsWith(QStringLiteral("FijarFormulas(")));
}

// No copies, or a count below zero typed in the set-up, prints one copy.
TEST_F(ImprimirComprobanteTest, MenosDeUnaCopiaImprimeUna) {
    Forma(QStringLiteral("FC-A"));
    // -32768 is the lowest 16-bit value, there to catch a count that would wrap round if it were
    // negated or reduced.
    for (int copias : {0, -3, -32768}) {
        SCOPED_TRACE(copias);
        reportes.impresiones.clear();
        // Impresora adds rows, so the row of the former count has to go or two would match.
        base.exec(QStringLiteral("DELETE FROM TA_CONFIG_IMP_CPTE"));
        Impresora(QStringLiteral("FC"), QStringLiteral("A"), QVariant(), copias, QStringLiteral("Impresora"));
        Llamada l;
        l.tc = QStringLiteral("FC");
        l.id = QStringLiteral("000100000045A");
        l.destino = -1;
        EXPECT_TRUE(Imprime(l).hecho);
        ASSERT_EQ(reportes.impresiones.size(), 1);
        EXPECT_EQ(reportes.impresiones[0].formulas[3], QStringLiteral("Encabezado = 'ORIGINAL'"));
    }
    EXPECT_TRUE(operador.boxes.isEmpty());
}

// Two reasons for fewer prints than copies: on the screen a repeated form is shown once and the
// print counts as whole, whereas a missing form makes the result false.
TEST_F(ImprimirComprobanteTest, PantallaMuestraCadaFormularioUnaVezYFaltaUnaCopia) {
    const QString forma = Forma(QStringLiteral("FC-A"));
    Impresora(QStringLiteral("FC"), QStringLiteral("A"), QVariant(), 3, QStringLiteral("Pantalla"));
    Llamada l;
    l.tc = QStringLiteral("FC");
    l.id = QStringLiteral("000100000045A");
    l.destino = -1;
    EXPECT_TRUE(Imprime(l).hecho);
    EXPECT_EQ(reportes.impresiones.size(), 1);  // the same form three times on the screen

    // A missing form for copy 2 (its replacement FC-B.rpt missing too): one
    // box, no look-up warning besides it, copies 1 and 3 print, the print is
    // not whole.
    reportes.impresiones.clear();
    // Only the path is built; no file is written there.
    const QString falta = folder.file(QStringLiteral("falta.rpt"));
    Fila(QStringLiteral("TA_REPORTES"),
         {QStringLiteral("NOMBRE"), QStringLiteral("Archivo"), QStringLiteral("Archivo2"), QStringLiteral("Archivo3")},
         {QStringLiteral("FC-B"), Forma(QStringLiteral("uno")), falta, Forma(QStringLiteral("tres"))});
    operador.Answer(runtime::vbOK, QStringLiteral("No se encuentra el Formulario "), QStringLiteral("Atención"));
    // The row for letter A is still stored; the voucher's last letter, now B, selects this one.
    Impresora(QStringLiteral("FC"), QStringLiteral("B"), QVariant(), 3, QStringLiteral("Impresora"));
    l.id = QStringLiteral("000100000045B");
    l.destino = -1;
    EXPECT_FALSE(Imprime(l).hecho);
    ASSERT_EQ(operador.boxes.size(), 1);
    // The form the copy looked for: the key's own, in the missing file's place.
    EXPECT_EQ(operador.boxes[0].prompt, QStringLiteral("No se encuentra el Formulario ") +
                                            folder.file(QStringLiteral("FC-B.rpt")) +
                                            QStringLiteral(" (comprobante FC)"));
    ASSERT_EQ(reportes.impresiones.size(), 2);
    EXPECT_EQ(Nombre(reportes.impresiones[0].archivo), QStringLiteral("uno.rpt"));
    EXPECT_EQ(Nombre(reportes.impresiones[1].archivo), QStringLiteral("tres.rpt"));
    // The label follows the number of the copy and not the count of those printed: the second
    // print is still copy 3, so it reads TRIPLICADO.
    EXPECT_EQ(reportes.impresiones[1].formulas[3], QStringLiteral("Encabezado = 'TRIPLICADO'"));
    (void)forma;
}

// Each case goes through the same opening and closing calls; what differs is whether a form is
// printed in between, and with which subreport.
TEST_F(ImprimirComprobanteTest, RutasYDestinos) {
    Forma(QStringLiteral("FC-A"));
    Forma(QStringLiteral("NCCP-A"));
    const QString unico = Forma(QStringLiteral("unico"));
    // destino is what the caller asks for and destinoDefault what the set-up row says. Selectivo
    // shows how they meet: with 0 nothing prints, while with 2, the file, the form prints once.
    struct Caso {
        const char* nombre;
        const char* tc;
        const char* destinoDefault;
        int destino;
        const char* formulario;
        int impresiones;
        bool finaliza;
        const char* subreporte;
    } const casos[] = {
        {"Selectivo no imprime", "FC", "Selectivo", 0, "", 0, true, ""},
        {"Selectivo con destino archivo imprime", "FC", "Selectivo", 2, "", 1, true, ""},
        {"fiscal no imprime fuera del programa diferido", "FC", "Controlador Fiscal: 1", 0, "", 0, true, ""},
        {"fiscal con el nombre de su impresora tampoco", "FC", "controlador fiscal: EPSON", 0, "", 0, true, ""},
        {"Todos entre blancos es el ciclo de copias", "FC", "", 0, "  todos ", 1, true, ""},
        {"NCCP con subreportes en el ciclo", "NCCP", "", 0, "", 1, true, "RP_CPTESER"},
        {"NCCP sin subreportes en el archivo único", "NCCP", "", 0, "unico", 1, true, ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        reportes.impresiones.clear();
        reportes.llamadas.clear();
        base.exec(QStringLiteral("DELETE FROM TA_CONFIG_IMP_CPTE"));
        Impresora(QString::fromLatin1(c.tc), QStringLiteral("A"), QVariant(), 1, QString::fromLatin1(c.destinoDefault));
        Llamada l;
        l.tc = QString::fromLatin1(c.tc);
        l.id = QStringLiteral("000100000045A");
        l.destino = c.destino;
        l.formulario = QString::fromLatin1(c.formulario) == QLatin1String("unico") ? unico
                                                                                    : QString::fromLatin1(c.formulario);
        Imprime(l);
        EXPECT_EQ(reportes.impresiones.size(), c.impresiones);
        // Holds for the cases that print nothing too: the job is opened and closed whatever the
        // route.
        EXPECT_EQ(reportes.llamadas.last(), QStringLiteral("Finalizar(30)"));
        EXPECT_TRUE(reportes.llamadas.first().startsWith(QStringLiteral("FijarFormulas(")));
        // With no print there is no first element to read.
        if (c.impresiones > 0) {
            EXPECT_EQ(reportes.impresiones[0].subreportes[0], QString::fromLatin1(c.subreporte));
        }
    }
}

TEST_F(ImprimirComprobanteTest, ComandaPECVaALaImpresoraSalvoUnArchivo) {
    Forma(QStringLiteral("COMANDA"));
    // The row is for PE, though the voucher is a PEC: finding the name "Cocina" afterwards shows
    // that PEC uses the set-up of PE, just as its selection asks for type '  PE'.
    Impresora(QStringLiteral("PE"), QStringLiteral("X"), QStringLiteral("Cocina|COM1"), 1, QStringLiteral("Impresora"));
    Llamada l;
    l.tc = QStringLiteral("PEC");
    l.id = QStringLiteral("000100000012X");
    l.destino = -1;
    EXPECT_EQ(Imprime(l).destino, reportes.ConstanteImpresora());
    EXPECT_EQ(reportes.ImpresoraNombre(), QStringLiteral("Cocina"));
    // A file asked for by the caller wins over the printer in the set-up row.
    l.destino = reportes.ConstanteArchivo();
    EXPECT_EQ(Imprime(l).destino, reportes.ConstanteArchivo());
}

// A kitchen order set to a kitchen printer goes to the ticket printer (here no
// station is configured: its box, nothing through the engine); sent to a
// file it prints its form instead.
TEST_F(ImprimirComprobanteTest, ComandaDeCocinaVaALaComanderaSalvoUnArchivo) {
    Forma(QStringLiteral("COMANDA_COCINA"));
    // The blanks round the colon are deliberate: the destination must be recognised with them.
    Impresora(QStringLiteral("PECO"), QStringLiteral("X"), QVariant(), 1, QStringLiteral("Comandera : COCINA"));
    struct Caso {
        const char* nombre;
        int destino;
        int impresiones;
        bool avisoDeComandera;
    } const casos[] = {
        {"pantalla: la comandera", 0, 0, true},
        {"archivo: el formulario", 2, 1, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        reportes.impresiones.clear();
        reportes.llamadas.clear();
        // Boxes are counted per case, so those of the former case have to go.
        operador.boxes.clear();
        // Only the screen case raises the box; an answer queued for the file case would be left
        // over.
        if (c.avisoDeComandera)
            operador.Answer(runtime::vbOK, QStringLiteral("No se ha configurado una comandera"),
                            QStringLiteral("Aviso al operador!!! - 7"));
        Llamada l;
        l.tc = QStringLiteral("PECO");
        l.id = QStringLiteral("000100000012X");
        l.destino = c.destino;
        Imprime(l);
        EXPECT_EQ(reportes.impresiones.size(), c.impresiones);
        // The ticket printer route also closes the engine's job, even though it printed nothing
        // through it.
        EXPECT_EQ(reportes.llamadas.last(), QStringLiteral("Finalizar(30)"));
        ASSERT_EQ(operador.boxes.size(), c.avisoDeComandera ? 1 : 0);
        if (c.avisoDeComandera) {
            EXPECT_EQ(operador.boxes[0].style, runtime::vbCritical);
        }
    }
}

TEST_F(ImprimirComprobanteTest, ComprobanteElectronicoLlevaLasCincoFormulasConLaLeyenda) {
    Forma(QStringLiteral("FC-A"));
    // Stands against the 5 copies of the printer row below: for an electronic voucher this count
    // wins, so two print.
    Config(QStringLiteral("copias_efactura"), QStringLiteral("2"));
    Config(QStringLiteral("NROINGRESOSBRUTOS"), QStringLiteral(" 901-1 "));
    Config(QStringLiteral("INICIOACTIVIDADES"), QStringLiteral("01/01/2000"));
    Config(QStringLiteral("PROVINCIA"), QStringLiteral("Buenos Aires"));
    // Having a row here under the padded type and the full number is what makes the voucher
    // electronic; the same invoice without it prints the plain heading formula.
    Fila(QStringLiteral("V_MV_CPTE_ELECTRONICOS"), {QStringLiteral("TC"), QStringLiteral("IDCOMPROBANTE")},
         {QStringLiteral("  FC"), QStringLiteral("000100000045A")});
    Impresora(QStringLiteral("FC"), QStringLiteral("A"), QVariant(), 5, QStringLiteral("Impresora"));
    Llamada l;
    l.tc = QStringLiteral("FC");
    l.id = QStringLiteral("000100000045A");
    l.destino = reportes.ConstanteImpresora();
    Imprime(l);
    ASSERT_EQ(reportes.impresiones.size(), 2);
    // A reference into the recorded prints, valid only until impresiones is cleared further down.
    const auto& f = reportes.impresiones[1].formulas;
    EXPECT_EQ(f[0], QStringLiteral("NombreEmpresa='D''Angelo SA'"));
    // The formula names do not match their contents here: Localidad carries the gross income
    // number, Direccion the start of activities, Encabezado the address line, without floor and
    // department, and CodigoPostal the copy label. The form's fields are reused, so the pairs must
    // not be put "right".
    EXPECT_EQ(f[1], QStringLiteral("Localidad='Ingresos Brutos: 901-1'"));
    EXPECT_EQ(f[2], QStringLiteral("Direccion='Inicio de Actividades: 01/01/2000'"));
    EXPECT_EQ(f[3], QStringLiteral("Encabezado='Av. Mitre 1234 (1878) Quilmes - Buenos Aires Tel:4253-0000'"));
    EXPECT_EQ(f[4], QStringLiteral("CodigoPostal='DUPLICADO'"));
    EXPECT_EQ(reportes.impresiones[0].formulas[4], QStringLiteral("CodigoPostal='ORIGINAL'"));

    // One copy when the caller asks for one.
    reportes.impresiones.clear();
    // Beats the count of 2 in copias_efactura; the rest of the call is unchanged.
    l.unaCopia = true;
    Imprime(l);
    EXPECT_EQ(reportes.impresiones.size(), 1);
}

// Accounting types take a path of their own: a print per entry number, picked by date, with no
// form file needed and no shared formulas.
TEST_F(ImprimirComprobanteTest, ComprobanteContableImprimeSusAsientos) {
    // Adds one line of an entry; calling it twice with the same number makes an entry of two
    // lines. The column name holds a blank, hence the square brackets.
    const auto asiento = [&](const char* numero, const char* fecha) {
        Fila(QStringLiteral("MV_ASIENTOS"),
             {QStringLiteral("TC"), QStringLiteral("SUCURSAL"), QStringLiteral("NUMERO"), QStringLiteral("LETRA"),
              QStringLiteral("CUENTA"), QStringLiteral("IMPORTE"), QStringLiteral("FECHA"), QStringLiteral("PERIODO"),
              QStringLiteral("MES_OPERATIVO"), QStringLiteral("[NUMERO ASIENTO]")},
             {QStringLiteral("  AJ"), QStringLiteral("0001"), QStringLiteral("00000007"), QStringLiteral("X"),
              QStringLiteral("1.1"), 10, QString::fromLatin1(fecha), QStringLiteral("2024"), 3,
              QString::fromLatin1(numero).toInt()});
    };
    // Entry 12 has two lines and must print once; 13 shares its date and prints as well; 14 is a
    // day later and must be left out. That makes two prints for 15/03/2024.
    asiento("12", "2024-03-15 00:00:00");
    asiento("12", "2024-03-15 00:00:00");
    asiento("13", "2024-03-15 00:00:00");
    asiento("14", "2024-03-16 00:00:00");
    Llamada l;
    l.tc = QStringLiteral("AJ");
    l.id = QStringLiteral("000100000007X");
    l.fecha = QStringLiteral("15/03/2024");
    Imprime(l);
    ASSERT_EQ(reportes.impresiones.size(), 2);
    EXPECT_TRUE(reportes.impresiones[0].seleccion.contains(QStringLiteral("{MV_ASIENTOS.NUMERO ASIENTO} = 12")));
    EXPECT_TRUE(reportes.impresiones[1].seleccion.contains(QStringLiteral("{MV_ASIENTOS.NUMERO ASIENTO} = 13")));
    // The accounting path neither sets the list of formulas nor closes with the call that ends the
    // other routes.
    EXPECT_FALSE(Llamadas(reportes, QStringLiteral("FijarFormulas")).size());
    EXPECT_FALSE(Llamadas(reportes, QStringLiteral("Finalizar(30)")).size());
    EXPECT_EQ(Llamadas(reportes, QStringLiteral("SetDestinoReporte(0)")).size(), 2);  // the screen

    // No date, no entry; RN is an accounting type without a row.
    reportes.impresiones.clear();
    l.fecha.clear();
    // SetUp stores no type row for RN, so the accounting flag that comes back true does not depend
    // on one.
    l.tc = QStringLiteral("RN");
    const Llamada r = Imprime(l);
    EXPECT_TRUE(r.contable);
    EXPECT_TRUE(reportes.impresiones.isEmpty());

    // A date that cannot be read is the routine's box.
    operador.Answer(runtime::vbAbort, QString(), QString());
    // Day first, so 13 is the month and the date does not exist.
    l.fecha = QStringLiteral("15/13/2024");
    Imprime(l);
    ASSERT_EQ(operador.boxes.size(), 1);
    EXPECT_TRUE(operador.boxes[0].title.contains(QStringLiteral("ImprimirComprobante")));
}

TEST_F(ImprimirComprobanteTest, ApostrofosYComplementoNoCambianLaSeleccion) {
    // The last character of the number is the letter, here an apostrophe, so the form has to carry
    // it in its name.
    Forma(QStringLiteral("FC-'"));
    Llamada l;
    l.tc = QStringLiteral("FC");
    l.id = QStringLiteral("0001000000'5'");
    const Llamada r = Imprime(l);
    // Each apostrophe inside the number is doubled, so the text ends in three: two for the last
    // character and one to close.
    EXPECT_TRUE(r.seleccion.contains(QStringLiteral("{V_MV_CPTE.IDCOMPROBANTE} = '0001000000''5'''")));
    EXPECT_NO_THROW(report::SelectionFormula::Parse(r.seleccion));

    // A number holding markers stays as typed.
    Forma(QStringLiteral("FC-A"));
    // Also 13 characters, and its last one, A, leads to FC-A.rpt. The text between the percent
    // signs must not be taken for a placeholder and filled in.
    l.id = QStringLiteral("01%CLAVE%IDXA");
    const Llamada marcas = Imprime(l);
    EXPECT_TRUE(marcas.seleccion.contains(
        QStringLiteral("{V_MV_CPTE.IDCOMPROBANTE} = '01%CLAVE%IDXA' AND {V_MV_CPTE.IDCOMPLEMENTO} = 0 AND")))
        << marcas.seleccion.toStdString();
    EXPECT_NO_THROW(report::SelectionFormula::Parse(marcas.seleccion));

    // A complement that is no whole number stops the print with the routine's box.
    operador.Answer(runtime::vbAbort, QStringLiteral("no es un número entero"));
    l.id = QStringLiteral("000100000045A");
    l.complemento = QStringLiteral("0 OR 1=1");
    // The two prints before have recorded their closing calls; without clearing them the check
    // below would fail.
    reportes.llamadas.clear();
    Imprime(l);
    // The job was stopped before its close, unlike the missing-form and no-print routes that still
    // end in Finalizar.
    EXPECT_TRUE(Llamadas(reportes, QStringLiteral("Finalizar")).isEmpty());
}

}  // namespace
}  // namespace voucher_printing_test
