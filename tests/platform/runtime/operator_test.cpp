// The operator a program has before it installs one: it shows no window,
// so a box is a clear error instead of a Qt box without an application.
#include "platform/runtime/error.h"
#include "platform/runtime/evento.h"
#include "platform/runtime/operator.h"

#include <QDialog>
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
