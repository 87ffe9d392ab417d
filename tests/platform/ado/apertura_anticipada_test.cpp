// The embedded database opened ahead on a thread of its own, and taken by
// the open of the same file.
#include "ado_fixture.h"

#include "platform/ado/sqlite_engine.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QThread>

namespace {

using ado_testing::EmbeddedString;
using ado_testing::Scalar;

class AperturaAnticipadaTest : public ::testing::Test {
protected:
    void SetUp() override {
        ado::Connection cn;
        cn.Open(EmbeddedString(QStringLiteral("prueba")));
        cn.Execute(QStringLiteral("CREATE TABLE T (N INTEGER)"));
        cn.Execute(QStringLiteral("INSERT INTO T VALUES (7)"));
    }
    testing_support::TempProgramFolder folder;
    QString path = ado::Connection::CreateDatabase(QStringLiteral("prueba"));
};

TEST_F(AperturaAnticipadaTest, TheOpenOfTheSameFileTakesItAsItsOwnOpenWouldLeaveIt) {
    const ado::AperturaAnticipada apertura(path);
    ado::Connection cn;
    cn.Open(EmbeddedString(QStringLiteral("prueba")));
    EXPECT_TRUE(apertura.Tomada());
    EXPECT_EQ(Scalar(cn, QStringLiteral("SELECT N FROM T")).toInt(), 7);
    EXPECT_EQ(Scalar(cn, QStringLiteral("PRAGMA journal_mode")).toString(), QStringLiteral("wal"));
    EXPECT_EQ(Scalar(cn, QStringLiteral("PRAGMA synchronous")).toInt(), 1);
    EXPECT_EQ(Scalar(cn, QStringLiteral("PRAGMA foreign_keys")).toInt(), 1);
    EXPECT_EQ(Scalar(cn, QStringLiteral("SELECT LEN('abc ')")).toInt(), 3);
    cn.Execute(QStringLiteral("INSERT INTO T VALUES (8)"));
    // Taken once: a second connection opens the file itself.
    ado::Connection otra;
    otra.Open(EmbeddedString(QStringLiteral("prueba")));
    EXPECT_EQ(Scalar(otra, QStringLiteral("SELECT COUNT(*) FROM T")).toInt(), 2);
}

TEST_F(AperturaAnticipadaTest, AnotherFileOpensOnItsOwnAndWhatNobodyTookIsClosed) {
    const QString otraBase = ado::Connection::CreateDatabase(QStringLiteral("otra"));
    {
        const ado::AperturaAnticipada apertura(path);
        // Open ahead: its log file is there while the handle is.
        QDeadlineTimer plazo(10000);
        while (!QFileInfo::exists(path + QStringLiteral("-wal")) && !plazo.hasExpired()) QThread::msleep(5);
        ASSERT_TRUE(QFileInfo::exists(path + QStringLiteral("-wal")));
        ado::Connection cn;
        cn.Open(EmbeddedString(QStringLiteral("otra")));
        EXPECT_EQ(Scalar(cn, QStringLiteral("SELECT COUNT(*) FROM sqlite_master")).toInt(), 0);
        EXPECT_FALSE(apertura.Tomada());
    }
    // The last handle on the file closed: SQLite folds the log back and removes it.
    EXPECT_FALSE(QFileInfo::exists(path + QStringLiteral("-wal")));
    (void)otraBase;
}

// A file that does not open fails as it fails without the opening ahead.
TEST_F(AperturaAnticipadaTest, AFileThatDoesNotOpenGivesItsOwnError) {
    const QString basura = folder.write(QStringLiteral("basura.db"), QByteArray(4096, 'x'));
    for (const QString& nombre : {QStringLiteral("basura"), QStringLiteral("falta")}) {
        SCOPED_TRACE(nombre.toStdString());
        const runtime::Error sola = ado_testing::Thrown([&] {
            ado::Connection cn;
            cn.Open(EmbeddedString(nombre));
        });
        const ado::AperturaAnticipada apertura(folder.file(nombre + QStringLiteral(".db")));
        const runtime::Error adelantada = ado_testing::Thrown([&] {
            ado::Connection cn;
            cn.Open(EmbeddedString(nombre));
        });
        EXPECT_FALSE(sola.Description.isEmpty());
        EXPECT_EQ(adelantada.Description, sola.Description);
        EXPECT_EQ(adelantada.Number, sola.Number);
        EXPECT_FALSE(apertura.Tomada());
    }
    (void)basura;
}

}  // namespace
