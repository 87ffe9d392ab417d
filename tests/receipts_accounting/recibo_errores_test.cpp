// The receipt builder's error policy on a real database: triggers refuse
// statements; the operator's answer decides.
#include "recibo_fixture.h"
#include "receipts_accounting/genera_auxiliar_recibo.h"

#include <QFile>
#include <gtest/gtest.h>

namespace recibo_test {
namespace {


class ErroresReciboTest : public ReciboTest {
protected:
    void SetUp() override {
        ReciboTest::SetUp();
        // Six cash lines: six rows.
        for (int i = 1; i <= 6; ++i) Cuenta(QStringLiteral("9.9.0%1").arg(i), QStringLiteral("CAJA"), QStringLiteral("EF"));
        for (int i = 1; i <= 6; ++i)
            Asiento(QStringLiteral("IVA"), kRecibo, QStringLiteral("9.9.0%1").arg(i), QStringLiteral("1"));
    }
    // The steps that did not complete; the first one passed over without a
    // box in sinAviso.
    int Genera(long copias = 1, long items = 15) {
        return GeneraAuxiliarRecibo_PagoCobranza(QStringLiteral("IVA"), kRecibo.mid(0, 4), kRecibo.mid(4, 8),
                                                 kRecibo.mid(12, 1), QString(), formulas, copias, items, &sinAviso);
    }
    // Refuses the padding rows (COLUMNA4 of two blanks).
    void RechazaRelleno() {
        base.exec(QStringLiteral("CREATE TRIGGER rechaza BEFORE INSERT ON AUX_MV_CPTE WHEN NEW.COLUMNA4 = '  ' "
                                 "BEGIN SELECT RAISE(ABORT, 'relleno rechazado'); END"));
    }
    // Drops the trigger when the box shows (the operator fixed the cause).
    void QuitaAlPreguntar() {
        op.onBox = [this](const testing_support::ScriptedOperator::Box&) {
            base.exec(QStringLiteral("DROP TRIGGER IF EXISTS rechaza"));
        };
    }
    QString Log() {
        QFile f(folder.tempPath() + QStringLiteral("/KVERR.LOG"));
        return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()) : QString();
    }
    QStringList formulas{QStringLiteral("cero")};
    runtime::Error sinAviso;
};

TEST_F(ErroresReciboTest, RefusedPaddingRowIsReportedAndRetryStoresIt) {
    RechazaRelleno();
    QuitaAlPreguntar();
    op.Answer(runtime::vbRetry, QStringLiteral("relleno rechazado"));
    EXPECT_EQ(Genera(), 0);  // retried to its end: whole
    ASSERT_EQ(op.boxes.size(), 1);
    EXPECT_TRUE(op.boxes[0].title.endsWith(QLatin1String(" - GeneraAuxiliarRecibo_PagoCobranza Aviso al operador!!! - 2 ")))
        << op.boxes[0].title.toStdString();
    EXPECT_EQ(op.boxes[0].style, 18);
    EXPECT_EQ(Filas().size(), 15);
    EXPECT_TRUE(Log().contains(QLatin1String("GeneraAuxiliarRecibo_PagoCobranza")));
}

TEST_F(ErroresReciboTest, IgnoreLosesOnlyTheFailingRow) {
    RechazaRelleno();
    QuitaAlPreguntar();
    op.Answer(runtime::vbIgnore);
    EXPECT_EQ(Genera(), 1);
    EXPECT_EQ(sinAviso.Number, 0);  // the operator saw it
    EXPECT_EQ(Filas().size(), 14);
    // With the write-ahead log: every other row is committed, seen at once
    // by another connection, which may write (no lock is left behind).
    EXPECT_EQ(base.value(QStringLiteral("PRAGMA journal_mode")).toString(), QStringLiteral("wal"));
    EXPECT_EQ(base.value(QStringLiteral("SELECT COUNT(*) FROM AUX_MV_CPTE")).toInt(), 14);
    EXPECT_EQ(base.exec(QStringLiteral("DELETE FROM AUX_MV_CPTE")), 14);
}

TEST_F(ErroresReciboTest, AbortKeepsTheStoredRowsMakesNoCopiesAndLeavesTheFormulas) {
    RechazaRelleno();
    op.Answer(runtime::vbAbort);
    Genera(3);
    const QList<Fila> filas = Filas();
    EXPECT_EQ(filas.size(), 6);
    EXPECT_EQ(Columna(filas, "TIPO"), QStringList(6, QStringLiteral("1")));
    EXPECT_EQ(formulas, QStringList{QStringLiteral("cero")});
}

TEST_F(ErroresReciboTest, InvalidCommandIsPassedOverWithALogLineOnly) {
    // The copy names PieDePagina: without that column it is an invalid command.
    base.exec(QStringLiteral("ALTER TABLE AUX_MV_CPTE DROP COLUMN PieDePagina"));
    EXPECT_GT(Genera(2, -1), 0);
    EXPECT_EQ(sinAviso.Number, runtime::err::DB_E_ERRORSINCOMMAND);  // nobody saw it: the caller tells it
    EXPECT_TRUE(op.boxes.isEmpty());
    EXPECT_EQ(Filas().size(), 6);
    EXPECT_TRUE(Log().contains(QLatin1String("GeneraAuxiliarRecibo_PagoCobranza")));
    EXPECT_TRUE(Log().contains(QLatin1String("Ignorar")));
}

TEST_F(ErroresReciboTest, RefusedDeleteIsReportedEvenAsAnInvalidCommand) {
    base.exec(QStringLiteral("INSERT INTO AUX_MV_CPTE (USUARIO, TC, IDCOMPROBANTE, TIPO) VALUES "
                             "('PC1|JUAN', ' IVA', 'viejo', '1')"));
    base.exec(QStringLiteral("CREATE TRIGGER no_borra BEFORE DELETE ON AUX_MV_CPTE "
                             "BEGIN SELECT RAISE(ABORT, 'borrado rechazado'); END"));
    op.Answer(runtime::vbAbort, QStringLiteral("borrado rechazado"));
    Genera();
    ASSERT_EQ(op.boxes.size(), 1);
    EXPECT_EQ(Filas().size(), 1);  // the old row stays, nothing new was written
}

}  // namespace
}  // namespace recibo_test
