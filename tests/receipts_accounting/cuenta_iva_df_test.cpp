// The withholding and discount accounts of receipts and payments.
#include "recibo_fixture.h"
#include "receipts_accounting/cuenta_iva_df.h"

#include <gtest/gtest.h>

namespace recibo_test {
namespace {

struct Cuentas {
    QString iva = QStringLiteral("antes"), iibb = QStringLiteral("antes"), ganancias = QStringLiteral("antes"),
            descuento = QStringLiteral("antes");
    QStringList lista() const { return {iva, iibb, ganancias, descuento}; }
};

class CuentaIvaDfTest : public ReciboTest {
protected:
    Cuentas Lee(bool cobranza) {
        Cuentas c;
        CuentaIVADF(c.iva, c.iibb, c.ganancias, c.descuento, cobranza);
        return c;
    }
    void Fila(const QString& valores) {
        base.exec(QStringLiteral("INSERT INTO TA_CUENTASIVA (CB_RETIVA, CB_RETIB, CB_RETGAN, CB_DESCUENTO, PG_RETIVA, "
                                 "PG_RETIB, PG_RETGAN, PG_DESCUENTO, CFI_RETPERC, CFI_RETIBTOS, CFI_RETIGAN) VALUES (") +
                  valores + QLatin1Char(')'));
    }
};

TEST_F(CuentaIvaDfTest, EmptyTableGivesTheDiscountSettingOnly) {
    Config(QStringLiteral("CUENTADESCUENTOSOBTENIDOS"), QStringLiteral("5.1.09"));
    for (bool cobranza : {true, false})
        EXPECT_EQ(Lee(cobranza).lista(), (QStringList{"", "", "", "5.1.09"})) << cobranza;
}

TEST_F(CuentaIvaDfTest, FamilyColumnsInTheirPlacesWithTheFallbacksWhenBlank) {
    Fila(QStringLiteral("'   ', ' 2.1.06 ', '2.1.07', '', 'P.IVA', 'P.IB', 'P.GAN', 'P.DTO', "
                        "' 2.1.90 ', '2.1.91', '2.1.92'"));
    Fila(QStringLiteral("'X', 'X', 'X', 'X', 'X', 'X', 'X', 'X', 'X', 'X', 'X'"));  // never read
    // Receipts: blank VAT → CFI_RETPERC; IIBB 2nd, Ganancias 3rd; a blank
    // discount → the setting as Cfg gives it (a blank for a missing key).
    EXPECT_EQ(Lee(true).lista(), (QStringList{"2.1.90", "2.1.06", "2.1.07", " "}));
    EXPECT_EQ(Lee(false).lista(), (QStringList{"P.IVA", "P.IB", "P.GAN", "P.DTO"}));
}

TEST_F(CuentaIvaDfTest, MissingTableIsReportedAndAbortKeepsTheCallersValues) {
    base.exec(QStringLiteral("DROP TABLE TA_CUENTASIVA"));
    op.Answer(runtime::vbIgnore, QStringLiteral("TA_CUENTASIVA"));  // the data layer's own box
    op.Answer(runtime::vbAbort, QStringLiteral("TA_CUENTASIVA"));   // this routine's box
    EXPECT_EQ(Lee(true).lista(), (QStringList{"antes", "antes", "antes", "antes"}));
    ASSERT_EQ(op.boxes.size(), 2);
    EXPECT_TRUE(op.boxes[0].title.contains(QLatin1String("AbrirRecordset")));
    EXPECT_TRUE(op.boxes[1].title.contains(QLatin1String("CuentaIVADF")));
    // Ignore goes on as with no row.
    op.Answer(runtime::vbIgnore).Answer(runtime::vbIgnore);
    EXPECT_EQ(Lee(true).lista(), (QStringList{"", "", "", " "}));
}

}  // namespace
}  // namespace recibo_test
