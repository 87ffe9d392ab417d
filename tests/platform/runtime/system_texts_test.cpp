// The system's English causes in Spanish.
#include "platform/runtime/system_texts.h"

#include <cerrno>
#include <cstring>
#include <gtest/gtest.h>

using runtime::CausaEnCastellano;
using runtime::TextoDeErrno;

TEST(TextosDelSistema, StrerrorsTextBecomesItsSpanishCauseAndOtherTextsStay) {
    struct Caso {
        QString entra, sale;
    };
    const Caso casos[] = {
        {QString::fromLocal8Bit(std::strerror(EIO)), "Error de entrada/salida"},
        {QString::fromLocal8Bit(std::strerror(ENOENT)), "No existe el archivo o la carpeta"},
        {QString::fromLocal8Bit(std::strerror(EACCES)) + "  ", "Permiso denegado"},
        {QString::fromLocal8Bit(std::strerror(ENOSPC)), "No queda espacio en el dispositivo"},
        {QString::fromLocal8Bit(std::strerror(EBUSY)), "Dispositivo o recurso ocupado"},
        // Not strerror's: as it came.
        {"550 No such file or directory.", "550 No such file or directory."},
        {"", ""},
        {"Permiso denegado", "Permiso denegado"},
    };
    for (const Caso& c : casos) EXPECT_EQ(CausaEnCastellano(c.entra), c.sale) << c.entra.toStdString();
    EXPECT_EQ(TextoDeErrno(9999), "Error del sistema número 9999");
    // Every number Linux uses has a text that names no English word of strerror's.
    for (int n = 1; n < 134; ++n)
        EXPECT_NE(TextoDeErrno(n), QString::fromLocal8Bit(std::strerror(n))) << n;
}
