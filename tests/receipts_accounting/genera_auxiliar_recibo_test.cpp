// The receipt builder's frame: rows per pass, keys, vouchers used as
// payment, padding, copies and the user's rows.
#include "recibo_fixture.h"
#include "receipts_accounting/genera_auxiliar_recibo.h"

#include <gtest/gtest.h>

namespace recibo_test {
namespace {


class MarcoTest : public ReciboTest {
protected:
    void SetUp() override {
        ReciboTest::SetUp();
        Cuenta(QStringLiteral("1.1.01"), QStringLiteral("CAJA"), QStringLiteral("EF"));
    }
    // n applications of the receipt CB 0001-00000045-X to FC 0001-0000100i-A.
    void Aplicaciones(int n, const QString& tc = QStringLiteral("CB")) {
        for (int i = 1; i <= n; ++i)
            Aplicacion(tc, kRecibo, tc, kRecibo, QStringLiteral("FC"),
                       QStringLiteral("00010000100%1A").arg(i), QStringLiteral("C001"), QStringLiteral("100"));
    }
    // n cash lines in the receipt's entry.
    void Lineas(int n, const QString& tc = QStringLiteral("CB")) {
        for (int i = 1; i <= n; ++i) Asiento(tc, kRecibo, QStringLiteral("1.1.01"), QString::number(10 * i));
    }
    void Genera(const QString& tc = QStringLiteral("CB"), long copias = 1, long items = -1,
                const QString& cuenta = QString()) {
        GeneraAuxiliarRecibo_PagoCobranza(tc, kRecibo.mid(0, 4), kRecibo.mid(4, 8), kRecibo.mid(12, 1), cuenta,
                                          formulas, copias, items);
    }
    QStringList formulas{QStringLiteral("cero")};
};

TEST_F(MarcoTest, NothingToPrintDeletesTheUsersRowsAndLeavesTheFormulas) {
    base.exec(QStringLiteral("INSERT INTO AUX_MV_CPTE (USUARIO, TC, IDCOMPROBANTE, TIPO) VALUES "
                             "('PC1|JUAN', '  FC', 'viejo', '1'), ('PC2|ANA', '  FC', 'ajeno', '1')"));
    Genera();
    EXPECT_TRUE(Filas().isEmpty());
    EXPECT_EQ(Filas(QStringLiteral("PC2|ANA")).size(), 1);
    EXPECT_EQ(formulas, QStringList{QStringLiteral("cero")});
}

TEST_F(MarcoTest, TheLongerListDrivesOneRowPerPassApplicationsOnATie) {
    struct Caso { int aplicaciones, lineas, filas; };
    for (const Caso c : {Caso{3, 5, 5}, Caso{3, 3, 3}, Caso{5, 3, 5}, Caso{0, 2, 2}, Caso{2, 0, 2}}) {
        SCOPED_TRACE(QStringLiteral("%1/%2").arg(c.aplicaciones).arg(c.lineas).toStdString());
        base.exec(QStringLiteral("DELETE FROM MV_APLICACION"));
        base.exec(QStringLiteral("DELETE FROM MV_ASIENTOS"));
        Aplicaciones(c.aplicaciones, QStringLiteral("IVA"));
        Lineas(c.lineas, QStringLiteral("IVA"));
        Genera(QStringLiteral("IVA"));
        const QList<Fila> filas = Filas();
        ASSERT_EQ(filas.size(), c.filas);
        for (const Fila& f : filas) {
            EXPECT_EQ(f.value("USUARIO").toString(), QStringLiteral("PC1|JUAN"));
            EXPECT_EQ(f.value("TC").toString(), QStringLiteral(" IVA"));
            EXPECT_EQ(f.value("IDCOMPROBANTE").toString(), kRecibo);
            EXPECT_EQ(f.value("IDCOMPLEMENTO").toInt(), 0);
            EXPECT_EQ(f.value("TIPO").toString(), QStringLiteral("1"));
        }
    }
}

TEST_F(MarcoTest, VouchersUsedAsPaymentFollowTheLoopRows) {
    Lineas(1);
    // A credit note and another receipt applied as payment, one on another
    // account, one of a type outside the collection list, and the receipt's own.
    Aplicacion("CB", kRecibo, "NC", "000100000007B", "FC", "000100001001A", "C001", "50");
    Aplicacion("CB", kRecibo, "CB", "000100000003X", "FC", "000100001001A", "C002", "25.5");
    Aplicacion("CB", kRecibo, "FC", "000100000009A", "FC", "000100001001A", "C001", "7");
    Aplicacion("CB", kRecibo, "CB", kRecibo, "FC", "000100001001A", "C001", "100");
    Genera(QStringLiteral("cb"));
    QList<Fila> filas = Filas();
    // Two loop rows (applications grouped by origin and account), then the
    // credit note and the other receipt.
    ASSERT_EQ(filas.size(), 4) << Columna(filas, "COLUMNA6").join(QLatin1Char('|')).toStdString();
    // Rows 3 and 4 are the credit note and the other receipt, in ID order.
    EXPECT_EQ(Columna(filas.mid(filas.size() - 2), "COLUMNA4"), (QStringList{"  NC", "  CB"}));
    EXPECT_EQ(Columna(filas.mid(filas.size() - 2), "COLUMNA6"),
              (QStringList{"  NC 000100000007B", "  CB 000100000003X"}));
    EXPECT_EQ(Columna(filas.mid(filas.size() - 2), "COLUMNA8"), (QStringList{"50,00", "25,50"}));
    EXPECT_EQ(Columna(filas.mid(filas.size() - 2), "COLUMNA10"), (QStringList{"   1", "   1"}));
    EXPECT_EQ(Columna(filas, "TC"), (QStringList{"  cb", "  cb", "  cb", "  cb"}));  // as passed, padded

    // A payment's account filters; types outside both lists write nothing.
    base.exec(QStringLiteral("DELETE FROM MV_APLICACION"));
    Aplicacion("PG", kRecibo, "NCC", "000100000011B", "FC", "000100001001A", "P001", "10");
    Aplicacion("PG", kRecibo, "NCC", "000100000012B", "FC", "000100001001A", "P002", "20");
    Lineas(1, QStringLiteral("PG"));
    Genera(QStringLiteral("PG"), 1, -1, QStringLiteral(" P001 "));
    filas = Filas();
    EXPECT_EQ(Columna(filas, "COLUMNA6").filter(QStringLiteral("NCC")),
              QStringList{QStringLiteral(" NCC 000100000011B")});
}

TEST_F(MarcoTest, PaddingFillsOnePageOnly) {
    struct Caso { long items; int lineas, filas; };
    for (const Caso c : {Caso{15, 6, 15}, Caso{15, 15, 15}, Caso{15, 20, 20}, Caso{-1, 6, 6}}) {
        SCOPED_TRACE(c.items);
        base.exec(QStringLiteral("DELETE FROM MV_ASIENTOS"));
        Lineas(c.lineas, QStringLiteral("IVA"));
        Genera(QStringLiteral("IVA"), 1, c.items);
        const QList<Fila> filas = Filas();
        EXPECT_EQ(filas.size(), c.filas);
        for (const Fila& f : filas.mid(c.lineas)) {
            EXPECT_EQ(f.value("COLUMNA4").toString(), QStringLiteral("  "));
            EXPECT_EQ(f.value("TIPO").toString(), QStringLiteral("1"));
            EXPECT_EQ(f.value("IDCOMPLEMENTO"), QVariant(0));
        }
    }
    // -1 runs no count.
    const auto antes = motor->ejecutadas.size();
    Genera(QStringLiteral("IVA"), 1, -1);
    for (const QString& s : motor->ejecutadas.mid(antes)) EXPECT_FALSE(s.contains(QLatin1String("COUNT(*)"))) << s.toStdString();
}

TEST_F(MarcoTest, CopiesRepeatTheFirstCopyInItsOrderWithTheCopyNumberInTipo) {
    Lineas(6, QStringLiteral("IVA"));
    // Another user's rows of the same voucher are not copied.
    base.exec(QStringLiteral("INSERT INTO AUX_MV_CPTE (USUARIO, TC, IDCOMPROBANTE, TIPO) VALUES "
                             "('PC2|ANA', ' IVA', '000100000045X', '1')"));
    Genera(QStringLiteral("IVA"), 3, 15);
    const QList<Fila> filas = Filas();
    ASSERT_EQ(filas.size(), 45);
    for (int copia = 0; copia < 3; ++copia)
        for (int i = 0; i < 15; ++i) {
            const Fila& f = filas[copia * 15 + i];
            EXPECT_EQ(f.value("TIPO").toString(), QString::number(copia + 1));
            EXPECT_EQ(f.value("COLUMNA4"), filas[i].value("COLUMNA4"));
        }
    EXPECT_EQ(Filas(QStringLiteral("PC2|ANA")).size(), 1);
    // A second build leaves one set; 0 and negative copies make none.
    for (long copias : {1L, 0L, -2L}) {
        Genera(QStringLiteral("IVA"), copias, 15);
        EXPECT_EQ(Filas().size(), 15) << copias;
    }
}

TEST_F(MarcoTest, ApostrophesInKeysAndAccountAreValuesNotSql) {
    const QString id = QStringLiteral("0001000'0045X");
    Asiento(QStringLiteral("PG"), id, QStringLiteral("1.1.01"), QStringLiteral("10"));
    Aplicacion("PG", id, "NCC", "000100000011B", "FC", "000100001001A", "O'BRIEN", "10");
    ClavePuesto = QStringLiteral("PC'1|JUAN");
    GeneraAuxiliarRecibo_PagoCobranza(QStringLiteral("PG"), id.mid(0, 4), id.mid(4, 8), id.mid(12, 1),
                                      QStringLiteral("O'BRIEN"), formulas, 2, 3);
    const QList<Fila> filas = Filas(QStringLiteral("PC''1|JUAN"));
    // One loop row, one credit note, one padding row; then the copy.
    ASSERT_EQ(filas.size(), 6);
    EXPECT_EQ(Columna(filas, "IDCOMPROBANTE"), QStringList(6, id));
    EXPECT_EQ(filas[1].value("COLUMNA6").toString(), QStringLiteral(" NCC 000100000011B"));
    EXPECT_TRUE(op.boxes.isEmpty());
}

}  // namespace
}  // namespace recibo_test
