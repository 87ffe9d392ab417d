// Order tickets through a real pseudo-terminal: the station's port named by
// TRESQUEL_COM<n>, the voucher read from the database, the bytes read back
// from the pty's other end; and every path on which nothing may be sent.
#include "fixture.h"
#include "platform/runtime/clock.h"
#include "support/cancelling_waiter.h"
#include "support/comanderas_file.h"
#include "support/file_bytes.h"
#include "support/pty_pair.h"
#include "voucher_printing/imprime_en_comandera.h"
#include "voucher_printing/ticket_comanda.h"

#include <QFile>
#include <gtest/gtest.h>

#include <optional>

namespace voucher_printing_test {
namespace {

const QString kPedido = QStringLiteral("000100000012X");
const QByteArray kCorte = QByteArrayLiteral("\x1d\x56\x00");

QByteArray Golden() {
    return testing_support::ReadHexFile(testing_support::SourceDir() +
                                        QStringLiteral("/tests/voucher_printing/expected/ticket_cliente.hex"));
}

class ImprimeEnComanderaTest : public VoucherPrintingTest {
protected:
    // drena: the printer takes the bytes as they come; false: it takes none
    // until the test starts its reader.
    explicit ImprimeEnComanderaTest(bool drena = true) : pty(drena) {}
    // A slow printer: it takes `bloque` bytes, then rests `cadaMs`.
    ImprimeEnComanderaTest(int bloque, int cadaMs) : pty(bloque, cadaMs) {}

    void SetUp() override {
        VoucherPrintingTest::SetUp();
        ASSERT_TRUE(pty.ok());
        runtime::SetClock([] { return QDateTime(QDate(2026, 12, 9), QTime(10, 15, 30)); });
        hadCom3 = qEnvironmentVariableIsSet("TRESQUEL_COM3");
        oldCom3 = qgetenv("TRESQUEL_COM3");
        qputenv("TRESQUEL_COM3", pty.slavePath().toLocal8Bit());
        Config(QStringLiteral("NOMBRE"), QStringLiteral("Resto SA"));
        Fila("V_TA_VENDEDORES", {"IDVENDEDOR", "NOMBRE"}, {"   1", "Juan"});
        Fila("V_MV_CPTE", {"TC", "IDCOMPROBANTE", "transporte", "IdVendedor", "Nombre", "Importe"},
             {"  PE", kPedido, "5", "   1", "Pérez", 300});
        Item("  1", "Milanesa", 150, 2);
        Estacion("COM3 ");
    }
    void TearDown() override {
        hadCom3 ? (void)qputenv("TRESQUEL_COM3", oldCom3) : (void)qunsetenv("TRESQUEL_COM3");
        VoucherPrintingTest::TearDown();
    }

    void Item(const QString& articulo, const QString& descripcion, double importe, double cantidad,
              const QVariant& preparada = {}, const QVariant& aFacturar = {}, const QString& id = kPedido) {
        Fila("V_MV_CPTEINSUMOS",
             {"TC", "IDCOMPROBANTE", "IdArticulo", "Descripcion", "Importe", "Cantidad", "Cantidadpreparada",
              "CANTIDADAFACTURAR"},
             {"  PE", id, quortex2::PadCode(articulo, 25), descripcion, importe, cantidad, preparada, aFacturar});
    }
    void Articulo(const QString& codigo, const QVariant& pesable, const QVariant& talle) {
        Fila("V_MA_ARTICULOS", {"IdArticulo", "Descripcion", "Pesable", "talledefault"},
             {quortex2::PadCode(codigo, 25), codigo, pesable, talle});
    }
    // This workstation's COCINA station on the port, with the golden ticket's switches.
    void Estacion(const QString& puerto) {
        testing_support::ComanderaArchivo r;
        r.puesto = QStringLiteral("PC1|juan");
        r.nombre = QStringLiteral("COCINA");
        r.puerto = puerto;
        r.encabezado1Sw = QStringLiteral("S");
        r.comprobanteSw = QStringLiteral("S");
        r.pieSw = QStringLiteral("S");
        r.pie = QStringLiteral("Gracias");
        testing_support::EscribeComanderas(folder.file(QStringLiteral("Comanderas.cfg")), {r});
    }

    testing_support::PtyPair pty;
    bool hadCom3 = false;
    QByteArray oldCom3;
};

TEST_F(ImprimeEnComanderaTest, TheCustomerTicketLeavesThroughTheStationsPortByteForByte) {
    EXPECT_TRUE(ImprimeEnComandera("PE", kPedido, "Comandera : COCINA", false, false));
    EXPECT_EQ(pty.take(kCorte), Golden());
    EXPECT_TRUE(op.boxes.isEmpty());

    // The port written in small letters, and the printer name in any case.
    Estacion("com3");
    ImprimeEnComandera("PE", kPedido, "comandera :   cocina ", false, false);
    EXPECT_EQ(pty.take(kCorte), Golden());
    EXPECT_EQ(motor->consultas[0],
              "SELECT * FROM V_MV_CPTE WITH(NOLOCK) WHERE TC = '  PE' AND IDCOMPROBANTE = '000100000012X'");
}

// A long order arrives whole and in order, well past the pty's buffer, on a
// slow printer that takes 4 KB every 150 ms.
class ComanderaLenta : public ImprimeEnComanderaTest {
protected:
    ComanderaLenta() : ImprimeEnComanderaTest(4096, 150) {}
};

TEST_F(ComanderaLenta, ALongTicketArrivesWhole) {
    ComprobanteComanda esperado;
    esperado.tc = "PE";
    esperado.idComprobante = kPedido;
    esperado.transporte = "5";
    esperado.mozo = "Juan";
    esperado.importe = runtime::Currency::FromRaw(3000000);
    esperado.empresa = "Resto SA";
    esperado.items.append({"Milanesa", runtime::Currency::FromRaw(1500000), runtime::Currency::FromRaw(20000), {}, {}, {}});
    base.exec(QStringLiteral("BEGIN"));
    for (int i = 0; i < 1200; ++i) {
        const QString d = QStringLiteral("Plato número %1").arg(i);
        Item(QString::number(i + 10), d, 10 + i, 1);
        esperado.items.append({d, runtime::Currency::FromRaw((10 + i) * 10000LL), runtime::Currency::FromRaw(10000), {}, {}, {}});
    }
    base.exec(QStringLiteral("COMMIT"));
    RegistroComandera r;
    r.MuestraEncabezado1 = r.MuestraComprobante = r.MuestraPie = QStringLiteral("S");
    r.Pie = QStringLiteral("Gracias");
    const QByteArray bytes = ArmaTicketComanda(esperado, r, false, false, runtime::Now());
    ASSERT_GT(bytes.size(), 40 * 1024);

    ImprimeEnComandera("PE", kPedido, "Comandera : COCINA", false, false);
    const QByteArray llegado = pty.take(kCorte, 20000);
    EXPECT_EQ(llegado.size(), bytes.size());
    EXPECT_TRUE(llegado == bytes);
    EXPECT_TRUE(op.boxes.isEmpty());
}

// The kitchen ticket from the database: the station of each article comes
// from the article's row (none: no station), a weighable article prints its
// quantity.
TEST_F(ImprimeEnComanderaTest, KitchenAndWeighableLinesComeFromTheArticles) {
    Articulo("1", 0, "C");
    Articulo("2", 1, "C");
    Articulo("3", QVariant(), "B");
    Item("2", "Queso", 1000, 0.5);
    Item("3", "Cerveza", 80, 2);
    Item("9", "Sin artículo", 10, 1);
    Item("1", "Milanesa", 150, 3, 3);  // already prepared
    // A float residue for "nothing prepared" is no amount (its text,
    // "5,55111512312578E-17", once read as 5,55).
    Articulo("4", 0, "C");
    Item("4", "Ensalada", 100, 1, 0.1 + 0.2 - 0.3);

    ImprimeEnComandera("PE", kPedido, "Comandera : COCINA", true, false);
    const QByteArray cocina = pty.take(kCorte);
    EXPECT_TRUE(cocina.contains(
        "\n2,00  Milanesa\n0,50  Queso\n1,00  Ensalada\n\n\n\x1b!\x20\r\x1b\x61\x02\n\n** COCINA **\n"))
        << cocina.toStdString();
    EXPECT_FALSE(cocina.contains("Cerveza"));
    EXPECT_FALSE(cocina.contains("Gracias"));

    ImprimeEnComandera("PE", kPedido, "Comandera : COCINA", false, false);
    const QByteArray cliente = pty.take(kCorte);
    EXPECT_TRUE(cliente.contains("[0,50 X $ 1000,00] Queso$  500,00\n")) << cliente.toStdString();
    EXPECT_TRUE(op.boxes.isEmpty());
}

// Nothing goes out, and the port is never opened, when the station, the
// port or the voucher is missing; each with its own box.
TEST_F(ImprimeEnComanderaTest, NothingIsSentWhenTheStationThePortOrTheVoucherIsMissing) {
    op.Answer(runtime::vbOK, QStringLiteral("No se ha configurado una comandera en este equipo, verifiquelo y "
                                            "vuelva a intentarlo!!!"),
              QStringLiteral("Aviso al operador!!! - 7"));
    EXPECT_FALSE(ImprimeEnComandera("PE", kPedido, "Comandera : BARRA", false, false));
    ASSERT_EQ(op.boxes.size(), 1);
    EXPECT_EQ(op.boxes[0].style, runtime::vbCritical);
    EXPECT_TRUE(motor->consultas.isEmpty());

    qputenv("TRESQUEL_COM3", folder.file(QStringLiteral("no-existe/comA")).toLocal8Bit());
    op.Answer(runtime::vbOK,
              QStringLiteral("Error de Comunicacion con el Puerto seleccionado (COM3 ) verifiquelo y vuelva a "
                             "intentarlo. EL COMPROBANTE NO SE HA IMPRESO"),
              QStringLiteral("Aviso al operador!!"));
    EXPECT_FALSE(ImprimeEnComandera("PE", kPedido, "Comandera : COCINA", false, false));
    ASSERT_EQ(op.boxes.size(), 2);
    EXPECT_EQ(op.boxes[1].style, runtime::vbCritical);
    qputenv("TRESQUEL_COM3", pty.slavePath().toLocal8Bit());

    op.Answer(runtime::vbAbort, QStringLiteral("No existe el comprobante PE 000100000099X."),
              QStringLiteral("tresquel - ImprimeEnComandera Aviso al operador!!! - 2 "));
    EXPECT_FALSE(ImprimeEnComandera("PE", "000100000099X", "Comandera : COCINA", false, false));

    struct Case { const char* puerto; const char* texto; };
    const Case puertos[] = {
        {"COMX", "El puerto de la comandera (COMX) no es válido"},
        {"COM0", "El puerto de la comandera (COM0) no es válido"},
        {"", "El puerto de la comandera () no es válido"},
        {"COM-3", "El puerto de la comandera (COM-3) no es válido"},
        {"C3", "El puerto de la comandera (C3) no es válido"},
    };
    for (const Case& c : puertos) {
        Estacion(QString::fromLatin1(c.puerto));
        op.Answer(runtime::vbAbort, QString::fromUtf8(c.texto));
        EXPECT_FALSE(ImprimeEnComandera("PE", kPedido, "Comandera : COCINA", false, false));
    }
    EXPECT_TRUE(pty.settle(200).isEmpty());
}

// An amount that is not one (out of the currency's range, or a text that
// is no number) is reported with its column and value, and nothing is
// printed for the order, also when the operator answers Ignore; but only
// where the ticket prints or counts it. The customer's ticket lists every
// line, its amounts and the voucher's total; the kitchen ticket counts the
// quantities of its own lines (Milanesa) and prints no amount, so a bad
// unit amount, a bad total or any value of the bar's line (Cerveza) leaves
// it whole.
TEST_F(ImprimeEnComanderaTest, ABadAmountRefusesOnlyATicketThatPrintsOrCountsIt) {
    Articulo("1", 0, "C");
    Articulo("5", 0, "B");
    Item("5", "Cerveza", 80, 2);
    const QString cerveza = QStringLiteral(" WHERE IdArticulo = '%1'").arg(quortex2::PadCode("5", 25));
    const QString milanesa = QStringLiteral(" WHERE IdArticulo = '%1'").arg(quortex2::PadCode("1", 25));
    struct Case {
        const char* tabla; const char* columna; const char* valor; const QString donde; const char* texto;
        bool clienteImprime, cocinaImprime;
    };
    const Case cases[] = {
        {"V_MV_CPTEINSUMOS", "Cantidad", "1e16", milanesa, "El campo CANTIDAD no tiene un importe válido: 1E+16", false, false},
        {"V_MV_CPTEINSUMOS", "Cantidad", "-1e16", milanesa, "El campo CANTIDAD no tiene un importe válido: -1E+16", false, false},
        {"V_MV_CPTEINSUMOS", "Cantidad", "'abc'", milanesa, "El campo CANTIDAD no tiene un importe válido: abc", false, false},
        {"V_MV_CPTEINSUMOS", "Cantidadpreparada", "'abc'", milanesa,
         "El campo Cantidadpreparada no tiene un importe válido: abc", true, false},
        {"V_MV_CPTEINSUMOS", "Importe", "1e300", milanesa, "El campo IMPORTE no tiene un importe válido: 1E+300", false, true},
        {"V_MV_CPTEINSUMOS", "Cantidad", "1e16", cerveza, "El campo CANTIDAD no tiene un importe válido: 1E+16", false, true},
        {"V_MV_CPTEINSUMOS", "Importe", "'abc'", cerveza, "El campo IMPORTE no tiene un importe válido: abc", false, true},
        {"V_MV_CPTE", "Importe", "'abc'", QString(), "El campo Importe no tiene un importe válido: abc", false, true},
        {"V_MV_CPTE", "Importe", "'12,5 pesos'", QString(), "El campo Importe no tiene un importe válido: 12,5 pesos",
         false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.texto);
        base.exec(QStringLiteral("UPDATE %1 SET %2 = %3").arg(c.tabla, c.columna, c.valor) + c.donde);
        if (c.clienteImprime) {
            EXPECT_TRUE(ImprimeEnComandera("PE", kPedido, "Comandera : COCINA", false, false));
            EXPECT_TRUE(pty.take(kCorte).contains("TOTAL $   300,00\n"));
        } else {
            op.Answer(runtime::vbIgnore, QString::fromUtf8(c.texto));
            EXPECT_FALSE(ImprimeEnComandera("PE", kPedido, "Comandera : COCINA", false, false));
            EXPECT_TRUE(pty.settle(200).isEmpty());
        }
        if (c.cocinaImprime) {
            EXPECT_TRUE(ImprimeEnComandera("PE", kPedido, "Comandera : COCINA", true, false));
            const QByteArray cocina = pty.take(kCorte);
            EXPECT_TRUE(cocina.contains("\n2,00  Milanesa\n\n\n")) << cocina.toStdString();
            EXPECT_FALSE(cocina.contains("Cerveza"));
        } else {
            op.Answer(runtime::vbIgnore, QString::fromUtf8(c.texto));
            EXPECT_FALSE(ImprimeEnComandera("PE", kPedido, "Comandera : COCINA", true, false));
            EXPECT_TRUE(pty.settle(200).isEmpty());
        }
        base.exec(QStringLiteral("UPDATE V_MV_CPTEINSUMOS SET Cantidad = 2, Importe = 150, Cantidadpreparada = NULL"));
        base.exec(QStringLiteral("UPDATE V_MV_CPTE SET Importe = 300"));
    }
    // Blank and Null amounts are 0; texts that are whole numbers are read.
    base.exec(QStringLiteral("UPDATE V_MV_CPTEINSUMOS SET Cantidad = '1.234,5', Importe = NULL"));
    base.exec(QStringLiteral("UPDATE V_MV_CPTE SET Importe = ' '"));
    ImprimeEnComandera("PE", kPedido, "Comandera : COCINA", false, false);
    const QByteArray llegado = pty.take(kCorte);
    EXPECT_TRUE(llegado.contains("[1234,50 X $ 0,00] Milan$    0,00\n")) << llegado.toStdString();
    EXPECT_TRUE(llegado.contains("TOTAL $     0,00\n")) << llegado.toStdString();
}

// A kitchen or bar line without a quantity cannot be prepared: it stays off
// the ticket (also when part of it shows as prepared, which would print a
// negative quantity), the operator is told which, and the rest goes out.
// The customer's ticket prints such a line with 0, as every line.
TEST_F(ImprimeEnComanderaTest, ALineWithoutQuantityIsNamedAndTheRestPrints) {
    Articulo("1", 0, "CB");
    Articulo("6", 0, "CB");
    Articulo("7", 0, "CB");
    Item("6", "Flan", 90, 1);
    Item("7", "Café", 50, 3, 1, 1);
    base.exec(QStringLiteral("UPDATE V_MV_CPTEINSUMOS SET Cantidad = NULL WHERE IdArticulo = '%1'")
                  .arg(quortex2::PadCode("1", 25)));
    base.exec(QStringLiteral("UPDATE V_MV_CPTEINSUMOS SET Cantidad = ' ', Cantidadpreparada = 2, "
                             "CANTIDADAFACTURAR = 2 WHERE IdArticulo = '%1'")
                  .arg(quortex2::PadCode("6", 25)));
    struct Case { bool cocina, barra; const char* pie; };
    const Case cases[] = {{true, false, "** COCINA **"}, {false, true, "** BARRA **"}, {true, true, "** BARRA **"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pie);
        op.Answer(runtime::vbOK,
                  QStringLiteral("Los artículos sin cantidad no se imprimen en la comanda del comprobante PE "
                                 "000100000012X: Milanesa, Flan."),
                  QStringLiteral("Aviso al operador!!"));
        EXPECT_TRUE(ImprimeEnComandera("PE", kPedido, "Comandera : COCINA", c.cocina, c.barra));
        EXPECT_EQ(op.boxes.last().style, runtime::vbExclamation);
        const QByteArray ticket = pty.take(kCorte);
        EXPECT_TRUE(ticket.contains("\n2,00  Caf\xe9\n\n\n")) << ticket.toStdString();
        EXPECT_TRUE(ticket.contains(c.pie));
        EXPECT_FALSE(ticket.contains("Milanesa"));
        EXPECT_FALSE(ticket.contains("Flan"));
    }
    const qsizetype cajas = op.boxes.size();
    ImprimeEnComandera("PE", kPedido, "Comandera : COCINA", false, false);
    const QByteArray cliente = pty.take(kCorte);
    EXPECT_TRUE(cliente.contains("[0,00 X $ 150,00] Milane$    0,00\n")) << cliente.toStdString();
    EXPECT_TRUE(cliente.contains("[0,00 X $ 90,00] Flan   $    0,00\n")) << cliente.toStdString();
    EXPECT_EQ(op.boxes.size(), cajas);
}

// A printer that takes nothing: the window keeps running while the ticket
// waits (its timers fire), Cancelar ends the wait within a second, and the
// routine's error names the port. Retry, once the printer is back, sends
// the whole ticket once.
class ComanderaTrabada : public ImprimeEnComanderaTest {
protected:
    ComanderaTrabada() : ImprimeEnComanderaTest(false) {}
};

TEST_F(ComanderaTrabada, TheWindowStaysAliveAndCancelarEndsTheSendWithAnErrorNamingThePort) {
    const char relleno = '.';
    ASSERT_GT(pty.fill(relleno), 0);
    std::optional<testing_support::CancellingWaiter> espera(std::in_place, 300);
    const QString titulo = QStringLiteral("Puerto serie - ImprimeEnComandera Aviso al operador!!! - 2 ");
    op.Answer(runtime::vbRetry,
              QStringLiteral("Ha ocurrido el Siguiente Error (18) Se canceló el envío al puerto serie COM3 (") +
                  pty.slavePath() + QStringLiteral(") ("),
              titulo);
    op.onBox = [&](const auto&) {
        EXPECT_EQ(espera->texts, QStringList{"Enviando al puerto serie COM3"});
        EXPECT_GE(espera->ticks, 5) << "the GUI thread was held";
        EXPECT_GE(espera->cancelToEnd, 0);
        EXPECT_LT(espera->cancelToEnd, 1000);
        espera.reset();
        pty.startReading();
    };
    ImprimeEnComandera("PE", kPedido, "Comandera : COCINA", false, false);
    ASSERT_EQ(op.boxes.size(), 1);
    EXPECT_EQ(op.boxes[0].style, 18) << "Abort, Retry, Ignore with the critical icon";
    QByteArray llegado = pty.take(kCorte);
    while (llegado.startsWith(relleno)) llegado.remove(0, 1);
    EXPECT_EQ(llegado, Golden());
    EXPECT_TRUE(pty.settle(200).isEmpty());
}

// Apostrophes in the number and the waiter's code are values, and a waiter
// without a row leaves the MESA line ending in "Mozo:".
TEST_F(ImprimeEnComanderaTest, ApostrophesAreValuesAndAMissingWaiterIsBlank) {
    const QString raro = QStringLiteral("0001'0000012X");
    Fila("V_MV_CPTE", {"TC", "IDCOMPROBANTE", "transporte", "IdVendedor", "Importe"}, {"  PE", raro, "7", "O'B", 10});
    Item("1", "Té", 10, 1, {}, {}, raro);
    ImprimeEnComandera("PE", raro, "Comandera : COCINA", false, false);
    const QByteArray llegado = pty.take(kCorte);
    EXPECT_TRUE(llegado.contains("MESA:7  Mozo:\n")) << llegado.toStdString();
    EXPECT_TRUE(llegado.contains("PE 0001'0000012X\n"));
    EXPECT_TRUE(llegado.contains("] T\xe9")) << "Windows-1252 on the wire";
    EXPECT_TRUE(op.boxes.isEmpty());
}

}  // namespace
}  // namespace voucher_printing_test
