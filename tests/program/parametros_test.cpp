// The parameter string as the suite reads it, and the host of a server text.
#include "program/parametros.h"

#include "data_access/db_dll.h"
#include "data_access/launcher.h"
#include "data_access/settings_record.h"
#include "platform/quortex2/quortex2.h"
#include "platform/runtime/error.h"
#include "support/temp_program_folder.h"

#include <gtest/gtest.h>

namespace {

struct Caso {
    const char* cadena;
    const char* clave;
    // This comes back when the key is not in the string at all. A key that is there with nothing
    // after it reads as empty: with default "1", "@Caja=" gives "", while "@Server=S;" gives "1".
    const char* defecto;
    const char* esperado;
};

class LeeParametroTest : public ::testing::TestWithParam<Caso> {};

TEST_P(LeeParametroTest, ReadsTheValueAsTheSuiteDoes) {
    const Caso& c = GetParam();
    EXPECT_EQ(LeeParametro(QString::fromUtf8(c.cadena), QString::fromUtf8(c.clave), QString::fromUtf8(c.defecto)),
              QString::fromUtf8(c.esperado))
        << c.cadena << " / " << c.clave;
}

// The raw value starts right after the key's name and still holds the "=". For "@Usuario" the raw
// text up to ";" is "Logeado=PEDRO", which becomes "LogeadoPEDRO". With no ";" it is cut to the
// key's length: "@Caja" has 5 characters, so "=12345" is cut to "=1234" and "1234" remains.
INSTANTIATE_TEST_SUITE_P(
    Casos, LeeParametroTest,
    ::testing::Values(
        // "@Usuario" first matches inside an earlier "@UsuarioLogeado".
        Caso{"@UsuarioLogeado=PEDRO; @Usuario=ANA;", "@Usuario", "", "LogeadoPEDRO"},
        Caso{"@UsuarioLogeado=PEDRO; @Usuario=ANA;", "@UsuarioLogeado", "", "PEDRO"},
        // Without a closing ";" the value is as long as the key, "=" included.
        Caso{"@Server=S; @Caja=12345", "@Caja", "1", "1234"},
        Caso{"@Server=S; @Caja=5", "@Caja", "1", "5"},
        Caso{"@Server=S; @Caja=", "@Caja", "1", ""},
        Caso{"@Server=S; @Caja=;", "@Caja", "1", ""},
        Caso{"@Server=S;", "@Caja", "1", "1"},
        // "=" removed, ";" ends the value, blanks dropped, any case.
        Caso{"@Password=a=b=c; @Caja=2;", "@Password", "", "abc"},
        Caso{"@Password=ab;cd; @Caja=2;", "@Password", "", "ab"},
        Caso{"@SERVER =  SRV01  ;", "@server", "", "SRV01"},
        Caso{"@dbname==;;", "@DbName", "x", ""},
        Caso{"sin arrobas ni nada", "@Server", "def", "def"},
        Caso{"@Usuario=ÑANDÚ;", "@Usuario", "", "ÑANDÚ"},
        Caso{"", "@Caja", "1", "1"}));

TEST(ParametrosTest, TheLaunchersStringReadsBackExactly) {
    testing_support::TempProgramFolder carpeta;
    ReemplazaDBGlobal(SlotDB::Principal);
    DB_Dll& db = DBPrincipal();
    db.gServidor = QStringLiteral("SRV01");
    db.gDBName = QStringLiteral("VENTAS");
    db.gUsuario = QStringLiteral("ANA");
    db.gUserPassWord = QStringLiteral("clave 1");
    UsuarioLogeado = QStringLiteral("PEDRO");
    CajaPuesto = QStringLiteral("3");
    // The string must be built while the session still holds the values, because the next two
    // calls reset the session and replace the main DB_Dll before anything is read back.
    const QString cadena = CadenaParametros(QString());
    ReiniciaSesionYConfiguracion();
    ReemplazaDBGlobal(SlotDB::Principal);

    EXPECT_EQ(LeeParametro(cadena, QStringLiteral("@Server")), "SRV01");
    EXPECT_EQ(LeeParametro(cadena, QStringLiteral("@DbName")), "VENTAS");
    // ANA comes back because "@Usuario" stands before "@UsuarioLogeado" in the string. In the
    // other order the first match would give a text beginning with "Logeado".
    EXPECT_EQ(LeeParametro(cadena, QStringLiteral("@Usuario")), "ANA");
    EXPECT_EQ(LeeParametro(cadena, QStringLiteral("@Password")), "clave 1");
    EXPECT_EQ(LeeParametro(cadena, QStringLiteral("@UsuarioLogeado")), "PEDRO");
    EXPECT_EQ(LeeParametro(cadena, QStringLiteral("@Caja"), QStringLiteral("1")), "3");
    EXPECT_EQ(LeeParametro(cadena, QStringLiteral("@ParametroAdicional")), "");
    EXPECT_EQ(LeeParametro(cadena, QStringLiteral("@Menu")), "");
}

TEST(ParametrosTest, ALongStringIsReadWithoutTrouble) {
    QString cadena;
    // Each round adds 7 characters and the digits of i, 9890 in all, full of empty values and
    // stray "=" and ";". "@Caja" must still be found behind a thousand other keys.
    for (int i = 0; i < 1000; ++i) cadena += QStringLiteral("@X%1=;;==").arg(i);
    cadena += QStringLiteral("@Caja=7;");
    EXPECT_EQ(LeeParametro(cadena, QStringLiteral("@Caja"), QStringLiteral("1")), "7");
    EXPECT_EQ(LeeParametro(cadena, QStringLiteral("@Server")), "");
}

// The typed builder: every value reads back as given, or the build is
// refused naming it; a database path with "@" travels, one with ";" not.
TEST(ParametrosTest, ArmaCadenaParametrosOLeeCadaValorOLoRechaza) {
    // The fields are filled by position, in the order in which their keys appear in the string
    // below. The empty one is the additional parameter.
    const ParametrosSesion bueno{QStringLiteral("SQLITE"), QStringLiteral("/tmp/a@b/demo.db"), QStringLiteral("ADMIN"),
                                 QStringLiteral("clave 1"), QString(), QStringLiteral("PEDRO"), QStringLiteral("3")};
    const QString cadena = ArmaCadenaParametros(bueno);
    EXPECT_EQ(cadena, " ; @server=SQLITE; @dbname=/tmp/a@b/demo.db; @usuario=ADMIN; @Password=clave 1; "
                      "@ParametroAdicional=; quor@ ; @UsuarioLogeado = PEDRO; @Caja=3;");
    EXPECT_EQ(LeeParametro(cadena, QStringLiteral("@DbName")), "/tmp/a@b/demo.db");

    struct Caso {
        const char* base;
        const char* password;
    } const rechazados[] = {
        {"/tmp/semi;colon.db", "x"},   // ";" ends the value
        {"/tmp/a=b.db", "x"},          // "=" is dropped
        {"/tmp/@caja/demo.db", "x"},   // another key's name is read first
        {" /tmp/blanco.db", "x"},      // blanks at an end are trimmed
        {"/tmp/@Menu/demo.db", "x"},   // a key nobody gave
        {"/tmp/demo.db", "a;b"},
    };
    // Unrefused, these would read back changed: "/tmp/semi;colon.db" as "/tmp/semi" and
    // "/tmp/a=b.db" as "/tmp/ab.db". With "/tmp/@caja/demo.db" the key "@Caja" would give
    // "/demo.db" instead of 3, as the search ignores case and takes the first match.
    for (const Caso& c : rechazados) {
        // Starting from the good values again for each row means that a refusal can come only from
        // the base or the password set here.
        ParametrosSesion p = bueno;
        p.base = QString::fromUtf8(c.base);
        p.password = QString::fromUtf8(c.password);
        try {
            ArmaCadenaParametros(p);
            ADD_FAILURE() << "aceptado: " << c.base << " / " << c.password;
        } catch (const runtime::Error& e) {
            EXPECT_TRUE(e.Description.startsWith(QStringLiteral("Los valores no se pueden pasar en la cadena de "
                                                                "parámetros: @")))
                << e.Description.toStdString();
        }
    }
}

TEST(ParametrosTest, ExtraeServidorKeepsTheHost) {
    const std::pair<const char*, const char*> casos[] = {
        {"SRV/SQL01:1433", "SQL01"}, {"SQL01:1433", "SQL01"}, {"SQL01", "SQL01"},
        {"", ""}, {"A/B/C:1:2", "B/C"}, {":1433", ""}};
    // The host is what follows the first "/", cut at the first ":" after it. "A/B/C:1:2" becomes
    // "B/C:1:2" and then "B/C", so a second "/" stays in the result.
    for (const auto& [entrada, salida] : casos)
        EXPECT_EQ(ExtraeServidor(QString::fromLatin1(entrada)), QString::fromLatin1(salida)) << entrada;
}

TEST(ParametrosTest, TheSettingsFileBuildsAStringWithDecodedValues) {
    testing_support::TempProgramFolder carpeta;
    const QString ini = carpeta.write(
        QStringLiteral("TV310HK.INI"),
        (QStringLiteral("[PC|YOBaseDeDatos]\r\nServidor=SRV|01\r\nDbName=VENTAS\r\nUsuario=") +
         quortex2::EncodePassword(QStringLiteral("ANA")) + QStringLiteral("\r\n"))
            .toLatin1());
    // The "|" in the server value is dropped and the user is decoded, while DbName is taken as it
    // stands. The file gives no password, so the default one is decoded here too.
    EXPECT_EQ(CadenaParametrosDesdeIni(ini, QStringLiteral("PC|YOBaseDeDatos")),
              "@server=SRV01; @dbname= VENTAS; @usuario= ANA; @Password= brenqol; "
              "@ParametroAdicional=; @Caja=1;quor@");
    // Nothing in the file: the encoded defaults, decoded.
    EXPECT_EQ(CadenaParametrosDesdeIni(ini, QStringLiteral("OTRA")),
              "@server=; @dbname= ; @usuario= Korvane; @Password= brenqol; @ParametroAdicional=; @Caja=1;quor@");
}

}  // namespace
