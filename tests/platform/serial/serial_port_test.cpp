// The serial port on a pseudo-terminal pair: the device of a port number,
// bytes that arrive whole and unchanged, and the errors of a missing device,
// a closed port and a printer that stops taking bytes.
#include "platform/runtime/error.h"
#include "platform/serial/serial_port.h"
#include "support/cancelling_waiter.h"
#include "support/env_var.h"
#include "support/pty_pair.h"

#include <QByteArray>
#include <gtest/gtest.h>
#include <memory>

using serial::DispositivoCOM;
using serial::Puerto;
using testing_support::PtyPair;

namespace {

long NumeroDeError(const std::function<void()>& paso, QString* descripcion = nullptr) {
    try {
        paso();
    } catch (const runtime::Error& e) {
        if (descripcion) *descripcion = e.Description;
        return e.Number;
    }
    return 0;
}

}  // namespace

TEST(DispositivoCOM, TheOverrideWinsElseTheSystemsSerialDevice) {
    qunsetenv("TRESQUEL_COM3");
    EXPECT_EQ(DispositivoCOM(3), "/dev/ttyS2");
    EXPECT_EQ(DispositivoCOM(1), "/dev/ttyS0");
    {
        testing_support::EnvVar v("TRESQUEL_COM3", "/tmp/x/comA");
        EXPECT_EQ(DispositivoCOM(3), "/tmp/x/comA");
        EXPECT_EQ(DispositivoCOM(4), "/dev/ttyS3");
    }
    testing_support::EnvVar vacia("TRESQUEL_COM3", "");
    EXPECT_EQ(DispositivoCOM(3), "/dev/ttyS2");
}

// Every byte value, line ends and NULs included, arrives as written, in
// order, also well past the pty's buffer.
TEST(Puerto, WritesEveryByteUnchangedAndWholeBeforeClosing) {
    PtyPair pty;
    ASSERT_TRUE(pty.ok());
    QByteArray datos;
    for (int i = 0; i < 40 * 1024; ++i) datos.append(char((i * 7 + i / 256) & 0xFF));
    datos.append(QByteArrayLiteral("\x0d\x0a\x00\x1d\x56\x00"));
    Puerto puerto(pty.slavePath());
    puerto.Abrir();
    EXPECT_TRUE(puerto.Abierto());
    puerto.Escribir(datos);
    puerto.Cerrar();
    EXPECT_FALSE(puerto.Abierto());
    const QByteArray llegado = pty.waitFor(QByteArrayLiteral("\x1d\x56\x00"), 5000, false);
    ASSERT_EQ(llegado.size(), datos.size());
    EXPECT_TRUE(llegado == datos);
}

// A slow printer that takes 4 KB every 150 ms: each pause is short, the
// whole takes far longer than the wait for progress, and every byte
// arrives; the write and the send on the worker alike.
TEST(Puerto, ASlowPrinterGetsALongTextWhole) {
    QByteArray datos;
    for (int i = 0; i < 48 * 1024; ++i) datos.append(char('A' + (i * 13 + i / 4096) % 26));
    datos.append(QByteArrayLiteral("\x1d\x56\x00"));
    for (const bool enviar : {false, true}) {
        SCOPED_TRACE(enviar ? "Enviar" : "Escribir");
        PtyPair pty(4096, 150);
        ASSERT_TRUE(pty.ok());
        if (enviar) {
            serial::Enviar(pty.slavePath(), datos, QStringLiteral("COM3"));
        } else {
            Puerto puerto(pty.slavePath());
            puerto.Abrir();
            puerto.Escribir(datos, 1000);
            puerto.Cerrar();
        }
        const QByteArray llegado = pty.waitFor(QByteArrayLiteral("\x1d\x56\x00"), 10000, false);
        ASSERT_EQ(llegado.size(), datos.size());
        EXPECT_TRUE(llegado == datos);
    }
}

TEST(Puerto, FailuresAreSpanishErrors) {
    QString texto;
    Puerto ausente(QStringLiteral("/nonexistent/comA"));
    EXPECT_EQ(NumeroDeError([&] { ausente.Abrir(); }, &texto), 68);
    EXPECT_EQ(texto, "No se pudo abrir el puerto serie /nonexistent/comA: No existe el archivo o la carpeta");
    EXPECT_FALSE(ausente.Abierto());
    EXPECT_EQ(NumeroDeError([&] { ausente.Escribir("x"); }, &texto), 57);
    EXPECT_EQ(texto, "El puerto serie /nonexistent/comA no está abierto.");
    Puerto sinNombre{QString()};
    EXPECT_EQ(NumeroDeError([&] { sinNombre.Abrir(); }), 68);
}

// The other end gone (a printer unplugged): the write fails with its cause
// in Spanish, not the system's English text.
TEST(Puerto, AWriteToAPortWhoseOtherEndIsGoneSaysWhyInSpanish) {
    auto pty = std::make_unique<PtyPair>(false);
    ASSERT_TRUE(pty->ok());
    Puerto puerto(pty->slavePath());
    puerto.Abrir();
    pty.reset();
    QString texto;
    EXPECT_EQ(NumeroDeError([&] { puerto.Escribir(QByteArrayLiteral("hola"), 2000); }, &texto), 57);
    EXPECT_TRUE(texto.endsWith(": Error de entrada/salida")) << texto.toStdString();
}

// A printer that stops taking bytes: the write gives up after the wait and
// drops what it had not sent, so that a second write goes out alone.
TEST(Puerto, AWriteThatCannotDrainTimesOutAndDropsTheRest) {
    PtyPair pty(false);
    ASSERT_TRUE(pty.ok());
    Puerto puerto(pty.slavePath());
    puerto.Abrir();
    QString texto;
    const QByteArray grande(4 * 1024 * 1024, 'x');
    EXPECT_EQ(NumeroDeError([&] { puerto.Escribir(grande, 300); }, &texto), 57);
    EXPECT_TRUE(texto.contains("no aceptó los datos a tiempo")) << texto.toStdString();

    pty.startReading();
    puerto.Escribir(QByteArrayLiteral("FIN"));
    const QByteArray llegado = pty.waitFor(QByteArrayLiteral("FIN"), 5000, false);
    EXPECT_TRUE(llegado.endsWith("FIN"));
    EXPECT_LT(llegado.size(), grande.size());
    EXPECT_EQ(pty.settle(200).size(), llegado.size());
}

// A send to a printer that takes nothing runs off the GUI thread (its timers
// keep firing), ends soon after Cancelar with an error naming the port, and
// drops its bytes: the next send goes out alone.
TEST(Enviar, AStalledPortLeavesTheWindowAliveAndCancelEndsIt) {
    PtyPair pty(false);
    ASSERT_TRUE(pty.ok());
    const char relleno = '.';
    ASSERT_GT(pty.fill(relleno), 0);
    QString texto;
    {
        testing_support::CancellingWaiter espera(300);
        EXPECT_EQ(NumeroDeError([&] { serial::Enviar(pty.slavePath(), QByteArray(2048, 'x'), "COM3"); }, &texto),
                  serial::kErrorCancelado);
        EXPECT_EQ(espera.texts, QStringList{"Enviando al puerto serie COM3"});
        EXPECT_GE(espera.ticks, 5) << "the GUI thread was held";
        EXPECT_GE(espera.cancelToEnd, 0);
        EXPECT_LT(espera.cancelToEnd, 1000);
    }
    EXPECT_EQ(texto, "Se canceló el envío al puerto serie COM3 (" + pty.slavePath() + ") (2048 bytes sin enviar).");

    pty.startReading();
    serial::Enviar(pty.slavePath(), QByteArrayLiteral("FIN"));
    QByteArray llegado = pty.waitFor(QByteArrayLiteral("FIN"), 5000, false);
    while (llegado.startsWith(relleno)) llegado.remove(0, 1);
    EXPECT_EQ(llegado, QByteArrayLiteral("FIN"));
}
