/*
 * Checks the helpers that prepare an HTML mail: colour numbers and plain text turned into HTML,
 * and a style sheet written from the rows of ta_clasificaciones. The two conversions run without a
 * database. The style sheet tests share a fixture that opens the global main connection on an
 * embedded database, then compare the written bytes.
 */
#include "program/email_aux.h"

#include "data_access/db_dll.h"
#include "data_access/fixture.h"
#include "platform/runtime/error.h"
#include "support/temp_program_folder.h"
#include "support/test_database.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

QByteArray Leer(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class HojaEstilosTest : public ::testing::Test {
protected:
    HojaEstilosTest() {
        EXPECT_TRUE(data_access_test::AbreBaseEmbebida(DBPrincipal(), base.path()));
    }
    // The connection is global and outlives the test, so it is closed here, before the members,
    // and with them the database, are destroyed.
    ~HojaEstilosTest() override {
        DB_Dll& db = DBPrincipal();
        db.gCnn->Close();
        db.gOpenFlag = false;
    }
    testing_support::TempProgramFolder folder;
    testing_support::TestDatabase base;
};

}  // namespace

// The low byte is red: 1193046 is 0x123456, so red is 56, green 34 and blue 12. Text that is no
// number gives black.
TEST(ColorAHtml, BgrNumbersBecomeRgb) {
    const struct {
        const char* in;
        const char* out;
    } cases[] = {{"255", "#FF0000"},       {"65280", "#00FF00"},  {"16711680", "#0000FF"},
                 {"0", "#000000"},         {"12632256", "#C0C0C0"}, {" 255 ", "#FF0000"},
                 {"abc", "#000000"},       {"", "#000000"},      {"1193046", "#563412"}};
    for (const auto& c : cases) EXPECT_EQ(ColorAHtml(c.in), QString(c.out)) << c.in;
}

TEST(TextoAHtml, CarriageReturnsBecomeBreaksInTheCallersTextToo) {
    QString texto = QStringLiteral("Hola\r\nChau");
    EXPECT_EQ(TextoAHtml(texto), QStringLiteral("<HTML><BODY>Hola<BR>\nChau</BODY></HTML>"));
    EXPECT_EQ(texto, QStringLiteral("Hola<BR>\nChau"));
    // Markup passes as it is.
    QString markup = QStringLiteral("<b>x</b> & y");
    EXPECT_EQ(TextoAHtml(markup), QStringLiteral("<HTML><BODY><b>x</b> & y</BODY></HTML>"));
}

TEST_F(HojaEstilosTest, FileMatchesTheGoldenFileAndASecondRunReplacesIt) {
    base.exec("INSERT INTO ta_clasificaciones (Codigo, Color) VALUES (' 7 ', 255)");
    base.exec("INSERT INTO ta_clasificaciones (Codigo, Color) VALUES ('X', NULL)");
    base.exec("INSERT INTO ta_clasificaciones (Codigo, Color) VALUES ('AB', 12632256)");
    const QByteArray golden =
        Leer(testing_support::SourceDir() + "/tests/program/data/Style_CtrlDIFF.css");
    // Leer returns an empty array for a file it cannot open, so a missing golden file would
    // otherwise equal a missing result.
    ASSERT_FALSE(golden.isEmpty());

    folder.write("Style_CtrlDIFF.css", QByteArray(10000, 'z'));
    CrearHojaEstilos(folder.path());
    EXPECT_EQ(Leer(folder.file("Style_CtrlDIFF.css")), golden);
    CrearHojaEstilos(folder.path() + "/");
    EXPECT_EQ(Leer(folder.file("Style_CtrlDIFF.css")), golden);
}

TEST_F(HojaEstilosTest, EmptyTableWritesTheFixedLinesOnly) {
    CrearHojaEstilos(folder.path());
    const QByteArray css = Leer(folder.file("Style_CtrlDIFF.css"));
    EXPECT_EQ(css.count("\r\n"), 33);
    EXPECT_FALSE(css.contains("TableRowClasificacion"));
    EXPECT_TRUE(css.endsWith(".BotonDisabled {background-color:#CCCCFF; color:#000000;}\r\n"));
    // The accented letter is one Latin-1 byte, E1, not the two of UTF-8.
    EXPECT_TRUE(css.contains("/* Background de p\xE1gina */\r\n"));
}

TEST_F(HojaEstilosTest, UnwritableFolderThrows) {
    EXPECT_THROW(CrearHojaEstilos(folder.file("no/existe")), runtime::Error);
}
