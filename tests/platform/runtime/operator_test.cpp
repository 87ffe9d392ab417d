// The operator a program has before it installs one: it shows no window,
// so a box is a clear error instead of a Qt box without an application.
#include "platform/runtime/error.h"
#include "platform/runtime/evento.h"
#include "platform/runtime/console_operator.h"
#include "platform/runtime/operator.h"

#include <QDialog>
#include <cstdio>
#include <gtest/gtest.h>

using namespace runtime;

namespace {

TEST(Operator, WithoutAnInstalledOneABoxIsAClearError) {
    SetOperator(nullptr);
    try {
        MsgBox("El archivo no existe", vbCritical, "Aviso al operador");
        ADD_FAILURE() << "a box without an operator did not fail";
    } catch (const Error& e) {
        EXPECT_EQ(e.Number, err::E_FAIL);
        EXPECT_EQ(e.Description, "No se puede mostrar el mensaje: el programa no tiene operador "
                                 "instalado (Aviso al operador: El archivo no existe)");
    }
    bool cancelado = false;
    EXPECT_THROW(InputBox("Usuario", "Acceso", "", &cancelado), Error);
    QDialog form;
    EXPECT_THROW(RunModal(form), Error);
    // An event handler's error is still not lost: it goes to stderr.
    EXPECT_NO_THROW(Evento("cmdX_Click", [] { throw Error(5, "x"); })());
}

}  // namespace

// The operator of a run without a display: every box is a line on the
// error stream with its title, and each question gets the answer that
// changes nothing.
TEST(ConsoleOperator, CadaCajaEsUnaLineaConLaRespuestaSegura) {
    struct Caso {
        int estilo;
        int respuesta;
        const char* dice;
    };
    const Caso casos[] = {
        {vbCritical + vbAbortRetryIgnore, vbAbort, " [respuesta: Abortar]"},
        {vbQuestion + vbYesNo + vbDefaultButton1, vbNo, " [respuesta: No]"},
        {vbYesNoCancel, vbCancel, " [respuesta: Cancelar]"},
        {vbOKCancel, vbCancel, " [respuesta: Cancelar]"},
        {vbRetryCancel, vbCancel, " [respuesta: Cancelar]"},
        {vbInformation, vbOK, ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.estilo);
        std::FILE* salida = std::tmpfile();
        ASSERT_NE(salida, nullptr);
        ConsoleOperator op(QStringLiteral("herramienta"), salida);
        EXPECT_EQ(op.MsgBox(QStringLiteral("Ha ocurrido el Siguiente Error (3021) No existe\r\nel comprobante."),
                            c.estilo, QStringLiteral("main Aviso al operador!!! - 2 ")),
                  c.respuesta);
        EXPECT_EQ(op.Mensajes(), 1);
        std::rewind(salida);
        char linea[512] = {};
        ASSERT_NE(std::fgets(linea, sizeof linea, salida), nullptr);
        EXPECT_EQ(QString::fromLocal8Bit(linea),
                  QStringLiteral("herramienta: main Aviso al operador!!! - 2: Ha ocurrido el Siguiente Error (3021) "
                                 "No existe el comprobante.") +
                      QString::fromLatin1(c.dice) + u'\n');
        std::fclose(salida);
    }
}

TEST(ConsoleOperator, UnFormularioNoSeMuestraNiSeEspera) {
    std::FILE* salida = std::tmpfile();
    ASSERT_NE(salida, nullptr);
    ConsoleOperator op(QStringLiteral("herramienta"), salida);
    QDialog form;
    form.setWindowTitle(QStringLiteral("Enviar"));
    EXPECT_EQ(op.RunModal(form), int(QDialog::Rejected));
    EXPECT_EQ(op.Mensajes(), 0);  // a notice that closes by itself is no failure
    bool llamado = false;
    op.EsperaNoModal(form, [&] { return llamado = true; });
    EXPECT_EQ(op.Mensajes(), 1);  // a form that waits for the user is
    bool cancelado = false;
    EXPECT_TRUE(op.InputBox(QStringLiteral("Usuario"), QStringLiteral("Acceso"), QStringLiteral("x"), &cancelado).isEmpty());
    EXPECT_TRUE(cancelado);
    EXPECT_FALSE(form.isVisible());
    std::fclose(salida);
}
