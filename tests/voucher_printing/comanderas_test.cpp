// This workstation's kitchen station in Comanderas.cfg.
#include "platform/quortex2/quortex2.h"
#include "platform/runtime/error.h"
#include "support/comanderas_file.h"
#include "support/temp_program_folder.h"
#include "voucher_printing/comanderas.h"

#include <ostream>

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

using testing_support::ComanderaArchivo;
using testing_support::EscribeComanderas;

// Texts in failure messages as text, not bytes.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

class ComanderasTest : public ::testing::Test {
protected:
    void SetUp() override { quortex2::SetSessionIdentity(QStringLiteral("PC1"), QStringLiteral("juan")); }
    void TearDown() override { quortex2::SetSessionIdentity(std::nullopt, std::nullopt); }

    static ComanderaArchivo Registro(const QString& puesto, const QString& nombre, const QString& puerto) {
        ComanderaArchivo r;
        r.puesto = puesto;
        r.nombre = nombre;
        r.puerto = puerto;
        return r;
    }
    QString Archivo() const { return folder.file(QStringLiteral("Comanderas.cfg")); }

    testing_support::TempProgramFolder folder;
};

TEST_F(ComanderasTest, TheFirstRecordOfThisStationForThePrinterWins) {
    ComanderaArchivo ajena = Registro("PC2|ana", "COCINA", "COM1 ");
    ComanderaArchivo sinNombre = Registro("PC1|juan", "", "COM2 ");
    ComanderaArchivo cocina = Registro("pc1|JUAN", "COCINA", "COM3 ");
    cocina.relleno = '\0';  // key in another case, padded with NULs
    cocina.encabezado1Sw = "s";
    cocina.pie = "Gracias";
    ComanderaArchivo barra = Registro("PC1|juan", "BARRA", "COM4");
    EscribeComanderas(Archivo(), {ajena, sinNombre, cocina, barra}, QByteArray(909, 'S'));

    struct Case { const char* pedido; const char* puerto; };
    const Case cases[] = {
        {"barra", "COM4 "},
        {"", "COM3"},          // the blank-name record is skipped
        {"COCINA", "COM3"},    // another station's COCINA comes first, but is not ours
        {"Cocina", "COM3"},
        {"PARRILLA", nullptr},
        {"COCINA ", nullptr},  // the name asked for is compared as given
    };
    for (const Case& c : cases) {
        const auto r = ComanderaConfigurada(QString::fromLatin1(c.pedido));
        if (!c.puerto) {
            EXPECT_FALSE(r.has_value()) << c.pedido;
            continue;
        }
        ASSERT_TRUE(r.has_value()) << c.pedido;
        EXPECT_EQ(quortex2::FixedTrim(r->Puerto), QString::fromLatin1(c.puerto).trimmed()) << c.pedido;
    }
    // The record found, field by field as stored.
    const auto r = ComanderaConfigurada(QString());
    ASSERT_TRUE(r.has_value());
    EXPECT_EQ(r->PuestoComandera, QStringLiteral("pc1|JUAN") + QString(246, QChar(0)));
    EXPECT_EQ(r->Puerto, "COM3 ");
    EXPECT_EQ(r->Pie.size(), 150);
    EXPECT_EQ(quortex2::FixedTrim(r->Pie), "Gracias");
    EXPECT_TRUE(RegistroComandera::Activo(r->MuestraEncabezado1));
    EXPECT_FALSE(RegistroComandera::Activo(r->MuestraPie));
    EXPECT_EQ(r->Reservado5.size(), 2);
    // Another workstation finds only its own record.
    quortex2::SetSessionIdentity(QStringLiteral("PC2"), QStringLiteral("ana"));
    ASSERT_TRUE(ComanderaConfigurada("cocina").has_value());
    EXPECT_EQ(quortex2::FixedTrim(ComanderaConfigurada("cocina")->Puerto), "COM1");
    EXPECT_FALSE(ComanderaConfigurada("barra").has_value());
}

TEST_F(ComanderasTest, OnlyWholeRecordsAreRead) {
    // 1819 bytes: one record and 909 stray bytes that would match if read.
    const QByteArray una = testing_support::BytesComandera(Registro("PC1|juan", "COCINA", "COM1"));
    EscribeComanderas(Archivo(), {Registro("PC9|otro", "COCINA", "COM1")}, una.left(909));
    EXPECT_FALSE(ComanderaConfigurada("COCINA").has_value());
    EscribeComanderas(Archivo(), {}, una + QByteArray(1, ' '));
    EXPECT_TRUE(ComanderaConfigurada("COCINA").has_value());
    EscribeComanderas(Archivo(), {}, QByteArray(910 * 3, char(0xFF)));
    EXPECT_FALSE(ComanderaConfigurada(QString()).has_value());
}

TEST_F(ComanderasTest, AMissingFileIsCreatedEmptyAndFindsNothing) {
    ASSERT_FALSE(QFile::exists(Archivo()));
    EXPECT_FALSE(ComanderaConfigurada("COCINA").has_value());
    ASSERT_TRUE(QFile::exists(Archivo()));
    EXPECT_EQ(QFile(Archivo()).size(), 0);
    EXPECT_FALSE(ComanderaConfigurada(QString()).has_value());
}

// The file is found whatever the case of its name, and the fields decode
// from Windows-1252.
TEST_F(ComanderasTest, TheFileNameIsFoundInAnyCaseAndTextsAreWindows1252) {
    ComanderaArchivo r = Registro("PC1|juan", "Cocina Ñandú", "COM2");
    r.encabezado1 = "Señor €";
    EscribeComanderas(folder.file(QStringLiteral("COMANDERAS.CFG")), {r});
    const auto hallado = ComanderaConfigurada("cocina ñandú");
    ASSERT_TRUE(hallado.has_value());
    EXPECT_EQ(quortex2::FixedTrim(hallado->Encabezado1), "Señor €");
    EXPECT_FALSE(QFile::exists(Archivo()));
}

TEST_F(ComanderasTest, GrabaComanderaReemplazaLaDelPuestoYConservaLasDemas) {
    ComanderaArchivo ajena = Registro("PC2|ana", "COCINA", "COM1 ");
    ComanderaArchivo vieja = Registro("pc1|JUAN", "cocina", "COM9 ");
    vieja.pie = "Viejo";
    EscribeComanderas(Archivo(), {ajena, vieja}, QByteArray("cola"));

    GrabaComandera(QStringLiteral("COCINA"), QStringLiteral(" COM3 "));  // replaces this station's cocina
    GrabaComandera(QStringLiteral("Barra"), QStringLiteral("COM4"));     // added before the partial tail
    QFile f(Archivo());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    ASSERT_EQ(bytes.size(), 3 * 910 + 4);
    EXPECT_EQ(bytes.left(910), testing_support::BytesComandera(ajena));
    EXPECT_TRUE(bytes.endsWith("cola"));
    const QByteArray cocina = bytes.mid(910, 910);
    EXPECT_EQ(cocina.left(8), QByteArray("PC1|juan"));
    EXPECT_EQ(cocina.mid(404, 5), QByteArray("COM3 "));
    EXPECT_EQ(cocina.mid(411, 2), QByteArray("S "));   // header 1 on, blank
    EXPECT_EQ(cocina.mid(562, 1), QByteArray("N"));
    EXPECT_EQ(cocina.mid(713, 3), QByteArray("SNN"));
    EXPECT_EQ(cocina.mid(716, 150), QByteArray(150, ' '));  // the old footer is gone
    for (int desde : {409, 866, 908})
        EXPECT_EQ(cocina.mid(desde, 2).trimmed(), QByteArray()) << desde;

    // What was written is what the ticket reads.
    const auto r = ComanderaConfigurada(QStringLiteral("barra"));
    ASSERT_TRUE(r.has_value());
    EXPECT_EQ(r->Puerto, QStringLiteral("COM4 "));
    EXPECT_TRUE(RegistroComandera::Activo(r->MuestraComprobante));
    EXPECT_FALSE(RegistroComandera::Activo(r->MuestraPie));
    EXPECT_EQ(ComanderaConfigurada(QStringLiteral("cocina"))->Puerto, QStringLiteral("COM3 "));

    // A missing file is made with the one record; a blank name is refused.
    QFile::remove(Archivo());
    GrabaComandera(QStringLiteral("COCINA"), QStringLiteral("COM3"));
    EXPECT_EQ(QFileInfo(Archivo()).size(), 910);
    EXPECT_THROW(GrabaComandera(QStringLiteral("  "), QStringLiteral("COM3")), runtime::Error);
}

// What is written must be found again: a station key, printer name or port
// that would not read back as itself (too long for its field, characters
// Windows-1252 lacks, a NUL the read trims) is refused and the file left as
// it was; texts at the fields' full widths and in Windows-1252 are found,
// and a rewrite keeps their one record.
TEST_F(ComanderasTest, GrabaComanderaWritesOnlyWhatItCanFindAgain) {
    EscribeComanderas(Archivo(), {Registro("PC2|ana", "COCINA", "COM1 ")});
    const auto contenido = [&] {
        QFile f(Archivo());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    const QByteArray antes = contenido();
    struct Malo { QString puesto, nombre, puerto, texto; };
    const Malo malos[] = {
        {"PC1", "COCINA日本", "COM3", "el nombre de la impresora (COCINA日本) tiene caracteres que el archivo no guarda"},
        {"PC1", QString(151, u'N'), "COM3", "pasa de 150 caracteres"},
        {"PC-日本", "COCINA", "COM3", "la clave de este equipo (PC-日本|juan) tiene caracteres"},
        {QString(250, u'P'), "COCINA", "COM3", "la clave de este equipo (" + QString(250, u'P') + "|juan) pasa de 254"},
        {"PC1", "COCINA", "COM123", "el puerto (COM123) pasa de 5 caracteres"},
        {"PC1", QStringLiteral("COCINA") + QChar(0), "COM3", "tiene caracteres que el archivo no guarda"},
    };
    for (const Malo& m : malos) {
        SCOPED_TRACE(m.texto.toStdString());
        quortex2::SetSessionIdentity(m.puesto, QStringLiteral("juan"));
        try {
            GrabaComandera(m.nombre, m.puerto);
            ADD_FAILURE() << "written";
        } catch (const runtime::Error& e) {
            EXPECT_EQ(e.Number, 5);
            EXPECT_TRUE(e.Description.startsWith("No se puede grabar la comandera en Comanderas.cfg: ")) << e.Description.toStdString();
            EXPECT_TRUE(e.Description.contains(m.texto)) << e.Description.toStdString();
        }
        EXPECT_EQ(contenido(), antes);
    }

    struct Bueno { QString puesto, nombre; };
    const Bueno buenos[] = {
        {QString(249, u'P'), QString(150, u'N')},        // both fields full
        {QStringLiteral("PC-Ñandú"), QStringLiteral("Cocina € ñ")},
    };
    qint64 largo = antes.size();
    for (const Bueno& b : buenos) {
        quortex2::SetSessionIdentity(b.puesto, QStringLiteral("juan"));
        GrabaComandera(b.nombre, QStringLiteral("COM3"));
        largo += 910;
        GrabaComandera(b.nombre.toLower(), QStringLiteral("COM4"));
        EXPECT_EQ(contenido().size(), largo) << "one record for one key";
        const auto r = ComanderaConfigurada(b.nombre);
        ASSERT_TRUE(r.has_value()) << b.nombre.toStdString();
        EXPECT_EQ(r->Puerto, QStringLiteral("COM4 "));
    }
}

}  // namespace
