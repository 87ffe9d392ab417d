// Printing one accounting entry: the selection, the form, the formulas and
// the order of the engine's calls on a recording engine; the printed page
// on the real engine.
#include "recibo_fixture.h"
#include "receipts_accounting/imprimir_asiento.h"

#include "../platform/report/report_fixture.h"
#include "platform/report/qt_report_engine.h"
#include "platform/runtime/error.h"
#include "support/recording_report_engine.h"
#include "support/temp_program_folder.h"

#include <gtest/gtest.h>

namespace recibo_test {
namespace {

// Shared base of the recording and the real-engine tests. It adds only the cleanup of the
// connection string, on top of the database, workstation key and regional rules that ReciboTest
// sets up.
class ImprimirAsientoTest : public ReciboTest {
protected:
    void TearDown() override {
        // The connection string is global and outlives the test object, so a value assigned by one
        // test would otherwise reach the next one.
        CadenaODBC.clear();
        ReciboTest::TearDown();
    }
};

class ImprimirAsientoGrabado : public ImprimirAsientoTest {
protected:
    // Hides the inherited pointer of the same name: inside these tests motor is the report engine,
    // not the main database object.
    testing_support::RecordingReportEngine motor;
};

// One call and the selection it must produce. The period is a QVariant so that text "0" and the
// number 0 can both be passed; %1 in seleccion marks where the voucher condition goes.
struct CasoSeleccion {
    const char* nombre;
    QVariant periodo;
    const char *tc, *sucursal, *numero, *letra, *mes, *asiento;
    const char* seleccion;
};

// A period of 0, as text or number, selects by voucher alone; any other value adds the period,
// month and entry conditions. The empty text and "00" count as periods, so zero is not decided by
// converting the text to a number.
TEST_F(ImprimirAsientoGrabado, SeleccionPorComprobanteOPorPeriodo) {
    // The type is passed as "FC " but compared as 'FC': the argument is trimmed before quoting and
    // the field is trimmed inside the formula, so padding on either side does not matter.
    const QString voucher = QStringLiteral(
        "Trim({MV_ASIENTOS.TC}) = 'FC' AND {MV_ASIENTOS.SUCURSAL} = '0001' AND {MV_ASIENTOS.NUMERO} = '00000025' "
        "AND {MV_ASIENTOS.LETRA} = 'A'");
    // Text values have each apostrophe doubled, so 20'1 becomes '20''1' and a letter that is a
    // lone apostrophe becomes ''''. The month goes in as it arrives, so " 7" leaves two blanks
    // after the equals sign, while the entry " 12 " is trimmed to 12. With period 0 the month "x"
    // and entry "y" are accepted because they are not used.
    const CasoSeleccion casos[] = {
        {"periodo 0", QStringLiteral("0"), "FC ", "0001", "00000025", "A", "", "", "%1"},
        {"periodo numérico 0", 0, "FC ", "0001", "00000025", "A", "x", "y", "%1"},
        {"periodo 2021", QStringLiteral("2021"), "FC ", "0001", "00000025", "A", "7", " 12 ",
         "{MV_ASIENTOS.PERIODO} = '2021' AND %1 AND {MV_ASIENTOS.MES_OPERATIVO} = 7 AND "
         "{MV_ASIENTOS.NUMERO ASIENTO} = 12"},
        {"periodo vacío", QStringLiteral(""), "FC ", "0001", "00000025", "A", "7", "12",
         "{MV_ASIENTOS.PERIODO} = '' AND %1 AND {MV_ASIENTOS.MES_OPERATIVO} = 7 AND "
         "{MV_ASIENTOS.NUMERO ASIENTO} = 12"},
        {"periodo 00", QStringLiteral("00"), "FC ", "0001", "00000025", "A", "7", "12",
         "{MV_ASIENTOS.PERIODO} = '00' AND %1 AND {MV_ASIENTOS.MES_OPERATIVO} = 7 AND "
         "{MV_ASIENTOS.NUMERO ASIENTO} = 12"},
        {"mes tal como llega", QStringLiteral("2021 "), "FC ", "0001", "00000025", "A", " 7", "12",
         "{MV_ASIENTOS.PERIODO} = '2021 ' AND %1 AND {MV_ASIENTOS.MES_OPERATIVO} =  7 AND "
         "{MV_ASIENTOS.NUMERO ASIENTO} = 12"},
        {"apóstrofos", QStringLiteral("20'1"), " N'C ", "0'01", "0000'025", "'", "7", "12",
         "{MV_ASIENTOS.PERIODO} = '20''1' AND Trim({MV_ASIENTOS.TC}) = 'N''C' AND {MV_ASIENTOS.SUCURSAL} = '0''01' "
         "AND {MV_ASIENTOS.NUMERO} = '0000''025' AND {MV_ASIENTOS.LETRA} = '''' AND "
         "{MV_ASIENTOS.MES_OPERATIVO} = 7 AND {MV_ASIENTOS.NUMERO ASIENTO} = 12"},
    };
    for (const CasoSeleccion& c : casos) {
        SCOPED_TRACE(c.nombre);
        // The recorder accumulates over the loop; clearing it makes index 0 the print of the
        // current case.
        motor.impresiones.clear();
        ImprimirAsiento(c.tc, c.sucursal, c.numero, c.letra, c.mes, c.asiento, c.periodo, false, true, false);
        ASSERT_EQ(motor.impresiones.size(), 1);
        QString esperada = QString::fromUtf8(c.seleccion);
        // The apostrophe case spells out its whole selection and has no placeholder, and
        // QString::arg warns when there is none to replace.
        if (esperada.contains(QStringLiteral("%1"))) esperada = esperada.arg(voucher);
        EXPECT_EQ(motor.impresiones[0].seleccion, esperada);
        // What is built must be a formula the engine reads.
        EXPECT_NO_THROW(report::SelectionFormula::Parse(motor.impresiones[0].seleccion));
    }
}

// The cost centre flag takes precedence: its two rows differ in the narrow flag yet expect the
// same form, and only they have a subreport. Without it, the narrow flag picks between the 80mm
// form and the plain one. The destination follows the screen flag alone, 0 for screen and 1
// otherwise.
TEST_F(ImprimirAsientoGrabado, FormularioSubreporteYDestinoSegunLasBanderas) {
    struct Caso {
        bool centroCosto, pantalla, angosto;
        const char *reporte, *subreporte;
        int destino;
    } const casos[] = {
        {true, true, true, "AsientoCCosto", "AsientoSueldosCC", 0},
        {true, false, false, "AsientoCCosto", "AsientoSueldosCC", 1},
        {false, true, true, "Asientos_80mm", "", 0},
        {false, false, false, "Asientos", "", 1},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.reporte);
        motor.impresiones.clear();
        ImprimirAsiento("FC", "0001", "00000025", "A", "7", "12", QStringLiteral("0"), c.centroCosto, c.pantalla,
                        c.angosto);
        ASSERT_EQ(motor.impresiones.size(), 1);
        EXPECT_EQ(motor.impresiones[0].archivo, QString::fromUtf8(c.reporte));
        EXPECT_EQ(motor.impresiones[0].subreportes[0], QString::fromUtf8(c.subreporte));
        EXPECT_EQ(motor.DestinoReporte(), c.destino);
    }
}

TEST_F(ImprimirAsientoGrabado, FormulasArgumentosYOrdenDeLlamadas) {
    Config(QStringLiteral("NOMBRE"), QStringLiteral("Panadería O'Higgins"));
    CadenaODBC = QStringLiteral("DSN=contable; UID=juan; PWD=x");
    ImprimirAsiento("FC", "0001", "00000025", "A", "7", "12", QStringLiteral("0"), false, false, false);

    // The whole list is compared, so an extra call fails as well as a misplaced one. Destination
    // and entry option must be set before Imprimir, and Finalizar closes the sequence.
    EXPECT_EQ(motor.llamadas, (QStringList{QStringLiteral("SetDestinoReporte(1)"),
                                           QStringLiteral("SetOpcionAsientos(true)"),
                                           QStringLiteral("Imprimir(Asientos)"), QStringLiteral("Finalizar(10)")}));
    ASSERT_EQ(motor.impresiones.size(), 1);
    const auto& i = motor.impresiones[0];
    EXPECT_EQ(i.orden, QStringList{QString()});
    EXPECT_EQ(i.odbc, CadenaODBC);
    // The company comes from the NOMBRE setting and sits inside a quoted literal, so its
    // apostrophe has to be doubled.
    EXPECT_EQ(i.formulas[0], std::optional<QString>(QStringLiteral("EMPRESA = 'Panadería O''Higgins'")));
    EXPECT_EQ(i.formulas[1], std::optional<QString>(QStringLiteral("ENQUEMONEDA = '1'")));
    // These slots must hold no value at all, which differs from holding an empty formula.
    EXPECT_FALSE(i.formulas[2] || i.formulas[3] || i.formulas[4]);
    EXPECT_EQ(i.subreportes[1], QString());
    EXPECT_EQ(i.subreportes[2], QString());
    // The engine reads the company back with its apostrophe.
    report::FormulaValues valores;
    valores.Add(*i.formulas[0]);
    EXPECT_EQ(valores.Value(QStringLiteral("EMPRESA")), QStringLiteral("Panadería O'Higgins"));
}

// Month and entry enter the selection without quotes, so text such as "7 OR 1=1" would change its
// logic. The period is 2021 here because with period 0 neither value is used. "7.5" and "1e3" show
// that being numeric is not enough: the text must be an integer.
TEST_F(ImprimirAsientoGrabado, MesOAsientoQueNoSonEnterosNoImprimenNada) {
    const struct {
        const char *mes, *asiento;
    } casos[] = {{"7 OR 1=1", "12"}, {"", "12"}, {"7.5", "12"}, {"siete", "12"},
                 {"7", "12) OR (1=1"}, {"7", ""}, {"7", "1e3"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.mes) + " / " + c.asiento);
        try {
            ImprimirAsiento("FC", "0001", "00000025", "A", c.mes, c.asiento, QStringLiteral("2021"), false, false,
                            false);
            // Reached only when the call returns normally; an exception of another type leaves the
            // try block and fails the test by itself.
            ADD_FAILURE() << "no error";
        } catch (const runtime::Error& e) {
            EXPECT_EQ(e.Number, runtime::err::TypeMismatch);
            EXPECT_TRUE(e.Description.contains(QStringLiteral("no es un número entero"))) << e.Description.toStdString();
        }
        // The values are checked before the first engine call, so a rejected entry does not even
        // change the destination.
        EXPECT_TRUE(motor.llamadas.isEmpty()) << motor.llamadas.join(u',').toStdString();
    }
}

// The real engine, its printer sent to a PDF, over two entries of one
// voucher and period.
TEST_F(ImprimirAsientoTest, ImprimeSoloLasLineasDelAsientoPedido) {
    Config(QStringLiteral("NOMBRE"), QStringLiteral("Panadería O'Higgins"));
    Cuenta("1.1.01.001.0001", "CAJA", "EF");  // the widest code
    Cuenta("4.1.01", "VENTAS MOSTRADOR", QVariant());
    Cuenta("2.1.05", "IVA DEBITO FISCAL", QVariant());
    // The brackets are needed because this column name contains a space.
    const QString columnas = QStringLiteral("Detalle, FECHA, PERIODO, MES_OPERATIVO, [NUMERO ASIENTO]");
    // The three lines of entry 12 balance: 1815 - 1500 - 315 = 0.
    Asiento("FC", "000100000025A", "1.1.01.001.0001", "1815", columnas, "'Cobro contado', '2021-07-15', '2021', 7, 12");
    Asiento("FC", "000100000025A", "4.1.01", "-1500", columnas, "'Venta de pan', '2021-07-15', '2021', 7, 12");
    Asiento("FC", "000100000025A", "2.1.05", "-315", columnas, "'IVA 21%', '2021-07-15', '2021', 7, 12");
    // Voucher, period and month match entry 12; only the entry number differs, so this line stays
    // off the page only if that condition is applied. Its amount, 999, appears in no expected
    // text.
    Asiento("FC", "000100000025A", "1.1.01.001.0001", "999", columnas, "'Ajuste de cierre', '2021-07-31', '2021', 7, 13");

    report::QtReportEngine engine;
    report::SetEngine(&engine);
    engine.SetCarpetaAplicacion(testing_support::SourceDir() + QStringLiteral("/reports"));
    // The report's queries run on the fixture's database, where the lines above were inserted.
    engine.SetQueryRunner([](const QString& sql) { return DBPrincipal().AbrirRecordset(sql); });
    const QString pdf = folder.file(QStringLiteral("impresora.pdf"));
    // The print below passes false for the screen flag, so it goes to the printer and ends up in
    // this PDF.
    engine.RedirectPrinterToPdf(pdf);
    try {
        ImprimirAsiento("FC ", "0001", "00000025", "A", "7", " 12 ", QStringLiteral("2021"), false, false, false);
    } catch (...) {
        // The engine is a local object registered through a global pointer, so it must be
        // unregistered before unwinding destroys it, or later tests would use a dangling pointer.
        report::SetEngine(nullptr);
        throw;
    }
    report::SetEngine(nullptr);

    EXPECT_EQ(engine.UltimaCadenaODBC(), CadenaODBC);
    const QString texto = report_test::PdfText(pdf);
    EXPECT_TRUE(texto.contains(QStringLiteral("Panadería O'Higgins"))) << texto.toStdString();
    // Stored values must come out in the Argentine format: 1815 as 1.815,00 and 2021-07-15 as
    // 15/07/2021. The long account code also checks that its column does not cut it.
    for (const char* s : {"1.1.01.001.0001", "Cobro contado", "Venta de pan", "VENTAS MOSTRADOR", "IVA DEBITO FISCAL", "15/07/2021",
                          "1.815,00", "-1.500,00", "-315,00"})
        EXPECT_TRUE(texto.contains(QString::fromUtf8(s))) << s << "\n" << texto.toStdString();
    EXPECT_FALSE(texto.contains(QStringLiteral("Ajuste de cierre"))) << texto.toStdString();
    EXPECT_FALSE(texto.contains(QStringLiteral("999"))) << texto.toStdString();
    EXPECT_EQ(report_test::PdfPages(pdf), 1);
}

}  // namespace
}  // namespace recibo_test
