// One whole receipt: two applied invoices (one known only by its entry),
// customer, cash, own cheque, card and two withholding lines, eight items
// per copy, two copies. The rows must equal recibo_golden.tsv, written by
// hand from the rules; the formulas are pinned here.
#include "recibo_fixture.h"
#include "receipts_accounting/genera_auxiliar_recibo.h"

#include <QFile>
#include <gtest/gtest.h>

namespace recibo_test {
namespace {


// Seeds one balanced receipt in SetUp, runs the routine through Genera and compares what it leaves
// behind: the stored rows and the list of formulas. Both tests share the same data, so a changed
// amount in SetUp has to be followed in recibo_golden.tsv and in the formula lists of both tests.
class ReciboGoldenTest : public ReciboTest {
protected:
    void SetUp() override {
        ReciboTest::SetUp();
        Config(QStringLiteral("INCLUIRCUITLIBRADOR"), QStringLiteral("si"));
        // The Null payment kind makes this the customer's account: its line is passed over as a
        // payment means, yet its detail still supplies Prm_Concepto.
        Cuenta("1.3.01", "DEUDORES POR VENTAS", QVariant());
        Cuenta("1.1.01", "CAJA", "EF");
        Cuenta("1.1.02", "CHEQUES EN CARTERA", "CH");
        Cuenta("1.1.04", "VISA", "TJ");
        Cuenta("2.1.05", "RET IVA SUFRIDAS", "RI");
        Cuenta("2.1.08", "OTRAS RETENCIONES", "RO");
        base.exec(QStringLiteral("INSERT INTO V_TA_BANCOS VALUES ('011', 'BANCO UNO')"));
        // The applied invoices: one voucher row, one known only by its entry.
        Aplicacion("CB", kRecibo, "CB", kRecibo, "FC", "000100001234A", "C001", "1000");
        // No V_MV_CPTE row is inserted for this invoice, so its date and total have to come from
        // its own entry below.
        Aplicacion("CB", kRecibo, "CB", kRecibo, "FC", "000100001240A", "C001", "734.5");
        base.exec(QStringLiteral("INSERT INTO V_MV_CPTE (TC, IDCOMPROBANTE, CUENTA, Fecha, Importe) VALUES "
                                 "('  FC', '000100001234A', 'C001', '2024-02-10 00:00:00', 1000)"));
        // The two dates differ on purpose: the subsidiary-journal date wins, so the row shows
        // 05/03/2024 and not 01/03/2024. The header amount 1500 adds to the other invoice's 1000
        // to give 2500,00 in Prm_ImporteCpte.
        Asiento("FC", "000100001240A", "C001", "1500", "FECHA, FECHASUBDIARIO, CABIMPORTE",
                "'2024-03-01 00:00:00', '2024-03-05 00:00:00', 1500");
        // 1500 less the 734.5 applied leaves 765.5. The other invoice has no balance row and adds
        // nothing, so Prm_ImporteSaldo is this figure alone.
        base.exec(QStringLiteral("INSERT INTO VE_SALDOAPLICACION VALUES ('  FC', '0001', '00001240', 'A', 'C001', 765.5)"));
        // The receipt's header and entry, lines in this order.
        base.exec(QStringLiteral("INSERT INTO V_MV_CPTE (TC, IDCOMPROBANTE, CUENTA, Importe, retsuss_importe, "
                                 "RetGan_Importe) VALUES ('  CB', '000100000045X', 'C001', 1734.5, 20, 150)"));
        // The entry balances: 465.5 + 400 + 700 in payment means and 100 + 69 withheld make
        // 1734.5, the sum applied. Keep that when changing a line.
        Asiento("CB", kRecibo, "1.3.01", "-1734.5", "Detalle", "'Cobranza D''Alessio marzo'");
        Asiento("CB", kRecibo, "1.1.01", "465.5");
        Asiento("CB", kRecibo, "1.1.02", "400",
                "ChPropio, NROCOMPROBANTEBANCARIO, tj_observaciones, IdBanco, Vencimiento",
                "1, 'abc123', ' 20-12345678-9 ', '011', '2024-03-15 00:00:00'");
        Asiento("CB", kRecibo, "1.1.04", "700", "TJ_NroCupon, TJ_NroSocio, TJ_cuotas", "'a77', '4540', 3");
        Asiento("CB", kRecibo, "2.1.05", "100");
        Asiento("CB", kRecibo, "2.1.08", "69");
    }
    QStringList Genera() {
        // Slot 0 belongs to the caller and must come back untouched; the routine fills slots 1 to
        // 11.
        QStringList formulas{QStringLiteral("cero")};
        GeneraAuxiliarRecibo_PagoCobranza(QStringLiteral("CB"), kRecibo.mid(0, 4), kRecibo.mid(4, 8),
                                          kRecibo.mid(12, 1), QString(), formulas, 2, 8);
        return formulas;
    }
    // Writes Null as \N, as the expected file does, so that a Null cell and an empty one do not
    // compare equal.
    static QString Celda(const QVariant& v) { return v.isNull() ? QStringLiteral("\\N") : v.toString(); }
};

TEST_F(ReciboGoldenTest, RowsAndFormulasOfOneReceipt) {
    const QStringList formulas = Genera();
    EXPECT_TRUE(op.boxes.isEmpty());
    // Prm_ImporteAplicado has a point even under the comma setting. Prm_RetIVA joins the VAT line
    // and the other withholding, 100 + 69 = 169, and Prm_RetSUSS is the header's 20, since no line
    // is marked as SUSS.
    EXPECT_EQ(formulas, (QStringList{
                            "cero",
                            "Prm_ImporteCpte = '2500,00'",
                            "Prm_ImporteAplicado = '1734.50'",
                            "Prm_ImporteSaldo = '765,50'",
                            "Prm_ImporteEnLetras = 'Un Mil Quinientos Sesenta Y Cinco Pesos Con 50/100'",
                            "Prm_ImporteMP = '1565,50'",
                            "Prm_RetGanancias = '0,00'",
                            "Prm_RetIVA = '169,00'",
                            "Prm_RetIBrtos = '0,00'",
                            "Prm_RetSUSS = '20,00'",
                            "Prm_DescuentosOtorgados = '0,00'",
                            "Prm_Concepto = 'Cobranza D''Alessio marzo'",
                        }));

    QFile f(testing_support::SourceDir() + QStringLiteral("/tests/receipts_accounting/recibo_golden.tsv"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QStringList lineas = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'));
    while (!lineas.isEmpty() && lineas.last().isEmpty()) lineas.removeLast();
    // Taking the header line out leaves one line per expected row, so the counts can be compared
    // and line r matches row r.
    const QStringList columnas = lineas.takeFirst().split(QLatin1Char('\t'));
    const QList<Fila> filas = Filas();
    // Has to stop the test on a mismatch, because the loop indexes lineas by the row number.
    ASSERT_EQ(filas.size(), lineas.size());
    for (int r = 0; r < filas.size(); ++r) {
        const QStringList esperadas = lineas[r].split(QLatin1Char('\t'));
        ASSERT_EQ(esperadas.size(), columnas.size());
        // ID is the one column the file leaves out. The count also catches a table column the
        // header does not name, which the cell loop would never look at.
        EXPECT_EQ(filas[r].size(), columnas.size() + 1) << "every column but ID";
        for (int c = 0; c < columnas.size(); ++c)
            EXPECT_EQ(Celda(filas[r].value(columnas[c])), esperadas[c])
                << "row " << r + 1 << ", column " << columnas[c].toStdString();
    }
}

TEST_F(ReciboGoldenTest, RegionalPointChangesOnlyTheDecimalMarks) {
    // Has to be a named object: a temporary would be destroyed before Genera runs.
    ReglasRegionales punto(ReglasRegionales::ConPunto());
    const QStringList formulas = Genera();
    // Prm_ImporteAplicado reads the same as in the comma test; its two neighbours change their
    // mark.
    EXPECT_EQ(formulas.mid(1, 3), (QStringList{"Prm_ImporteCpte = '2500.00'", "Prm_ImporteAplicado = '1734.50'",
                                               "Prm_ImporteSaldo = '765.50'"}));
    EXPECT_EQ(formulas[4], QStringLiteral("Prm_ImporteEnLetras = 'Un Mil Quinientos Sesenta Y Cinco Pesos Con 50/100'"));
    EXPECT_EQ(formulas[7], QStringLiteral("Prm_RetIVA = '169.00'"));
    const QList<Fila> filas = Filas();
    // Two copies of eight items each, padded with rows beyond the three payments.
    ASSERT_EQ(filas.size(), 16);
    EXPECT_EQ(Columna(filas.mid(0, 3), "COLUMNA8"), (QStringList{"465.50", "400.00", "700.00"}));
    EXPECT_EQ(Columna(filas.mid(0, 2), "COLUMNA3"), (QStringList{"1000.00", "734.50"}));
    EXPECT_EQ(Columna(filas.mid(0, 2), "COLUMNA1"), (QStringList{"10/02/2024", "05/03/2024"}));
}

}  // namespace
}  // namespace recibo_test
