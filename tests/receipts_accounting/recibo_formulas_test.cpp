// The receipt's last two stages: the header's withholdings and discount
// when the entry gave none, and the eleven report formulas.
#include "recibo_fixture.h"
#include "receipts_accounting/genera_auxiliar_recibo.h"

#include <gtest/gtest.h>

namespace recibo_test {
namespace {


class FormulasReciboTest : public ReciboTest {
protected:
    void Genera(QStringList& formulas) {
        GeneraAuxiliarRecibo_PagoCobranza(QStringLiteral("CB"), kRecibo.mid(0, 4), kRecibo.mid(4, 8),
                                          kRecibo.mid(12, 1), QString(), formulas, 1, -1);
    }
    // The receipt's header row with the five amounts (literals, "NULL").
    void Cabecera(const char* ganancias, const char* iva, const char* ibrutos, const char* descuento,
                  const char* suss) {
        base.exec(QStringLiteral("INSERT INTO V_MV_CPTE (TC, IDCOMPROBANTE, RetGan_Importe, RetIVA_importe, "
                                 "RETIBR_Importe, ImpDescuento1, retsuss_importe) VALUES ('  CB', '%1', %2, %3, "
                                 "%4, %5, %6)")
                      .arg(kRecibo, QLatin1String(ganancias), QLatin1String(iva), QLatin1String(ibrutos),
                           QLatin1String(descuento), QLatin1String(suss)));
    }
};

// Formulas 6 to 10 (the withholdings and the discount) by where the amounts
// come from: the header gives all five when the entry has no lines, and
// only SUSS otherwise.
TEST_F(FormulasReciboTest, HeaderAmountsFillWhatTheEntryDidNotGive) {
    struct Caso {
        const char* nombre;
        bool lineaRI;  // a VAT withholding line of 100 in the entry
        bool lineaRO;  // an "other" withholding line of 7 (counted with VAT's)
        bool cabecera;
        QStringList retenciones;  // Prm_RetGanancias, Prm_RetIBrtos, Prm_RetSUSS, Prm_DescuentosOtorgados
        const char* retIVA;       // nullptr: not checked
    };
    const Caso casos[] = {
        {"no entry lines", false, false, true, {"150,00", "40,00", "20,00", "5,50"}, "30,00"},
        {"an entry line", true, false, true, {"0,00", "0,00", "20,00", "0,00"}, "100,00"},
        {"VAT and other withholdings", true, true, true, {"0,00", "0,00", "20,00", "0,00"}, "107,00"},
        {"other withholdings alone", false, true, true, {"0,00", "0,00", "20,00", "0,00"}, "7,00"},
        {"no header row", false, false, false, {"0,00", "0,00", "0,00", "0,00"}, "0,00"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        for (const char* t : {"MV_APLICACION", "MV_ASIENTOS", "V_MV_CPTE", "MA_CUENTAS"})
            base.exec(QStringLiteral("DELETE FROM ") + QLatin1String(t));
        Aplicacion("CB", kRecibo, "CB", kRecibo, "FC", "000100001234A", "C001", "10");
        if (c.cabecera) Cabecera("150", "30", "40", "5.5", "20");
        if (c.lineaRI) {
            Cuenta(QStringLiteral("2.1.05"), QStringLiteral("RETENCION IVA"), QStringLiteral("RI"));
            Asiento("CB", kRecibo, QStringLiteral("2.1.05"), QStringLiteral("100"));
        }
        if (c.lineaRO) {
            Cuenta(QStringLiteral("2.1.08"), QStringLiteral("OTRAS RETENCIONES"), QStringLiteral("RO"));
            Asiento("CB", kRecibo, QStringLiteral("2.1.08"), QStringLiteral("7"));
        }
        QStringList formulas;
        Genera(formulas);
        ASSERT_EQ(formulas.size(), 12);
        EXPECT_EQ((QStringList{formulas[6], formulas[8], formulas[9], formulas[10]}),
                  (QStringList{"Prm_RetGanancias = '" + c.retenciones[0] + "'",
                               "Prm_RetIBrtos = '" + c.retenciones[1] + "'",
                               "Prm_RetSUSS = '" + c.retenciones[2] + "'",
                               "Prm_DescuentosOtorgados = '" + c.retenciones[3] + "'"}));
        if (c.retIVA) {
            EXPECT_EQ(formulas[7], QStringLiteral("Prm_RetIVA = '%1'").arg(QLatin1String(c.retIVA)));
        }
        EXPECT_TRUE(op.boxes.isEmpty());
    }
}

// The eleven formulas in order, whatever the caller's list held, entry 0
// kept; only formula 2 turns the regional decimal mark into a point.
TEST_F(FormulasReciboTest, ElevenFormulasAfterTheCallersEntryZero) {
    // One applied invoice of 1234.50 (0.50 by this receipt, 1234 by a
    // credit note it applies as payment), with 0.50 still open.
    Aplicacion("CB", kRecibo, "CB", kRecibo, "FC", "000100001234A", "C001", "0.5");
    Aplicacion("CB", kRecibo, "NC", "000100000007B", "FC", "000100001234A", "C001", "1234");
    base.exec(QStringLiteral("INSERT INTO V_MV_CPTE (TC, IDCOMPROBANTE, CUENTA, Fecha, Importe) VALUES "
                             "('  FC', '000100001234A', 'C001', '2024-02-10', 1234.5)"));
    base.exec(QStringLiteral("INSERT INTO VE_SALDOAPLICACION VALUES ('  FC', '0001', '00001234', 'A', 'C001', 0.5)"));

    QStringList veinte;
    for (int i = 0; i < 20; ++i) veinte << QStringLiteral("x%1").arg(i);
    struct Caso {
        QLocale regional;
        QStringList antes;
        QString cero, coma;
    };
    for (const Caso& c : {Caso{QLocale(QLocale::Spanish, QLocale::Argentina), veinte, "x0", ","},
                          Caso{ReglasRegionales::ConPunto(), {}, "", "."},
                          Caso{QLocale(QLocale::Spanish, QLocale::Argentina), {"solo"}, "solo", ","}}) {
        SCOPED_TRACE(c.antes.size());
        ReglasRegionales regional(c.regional);
        QStringList formulas = c.antes;
        Genera(formulas);
        const auto d = [&](const char* texto) { return QString::fromUtf8(texto).replace(QLatin1Char('|'), c.coma); };
        EXPECT_EQ(formulas, (QStringList{c.cero,
                                         d("Prm_ImporteCpte = '1234|50'"),
                                         "Prm_ImporteAplicado = '1234.50'",
                                         d("Prm_ImporteSaldo = '0|50'"),
                                         "Prm_ImporteEnLetras = 'Un Mil Doscientos Treinta Y Cuatro Pesos Con 00/100'",
                                         d("Prm_ImporteMP = '1234|00'"),
                                         d("Prm_RetGanancias = '0|00'"),
                                         d("Prm_RetIVA = '0|00'"),
                                         d("Prm_RetIBrtos = '0|00'"),
                                         d("Prm_RetSUSS = '0|00'"),
                                         d("Prm_DescuentosOtorgados = '0|00'"),
                                         "Prm_Concepto = ''"}));
    }
}

// The amount in words follows the payment total's cents.
TEST_F(FormulasReciboTest, AmountInWordsInProperCase) {
    Aplicacion("CB", kRecibo, "CB", kRecibo, "FC", "000100001234A", "C001", "1");
    struct Caso { const char* pago; const char* letras; };
    for (const Caso c : {Caso{"1234.5", "Un Mil Doscientos Treinta Y Cuatro Pesos Con 50/100"},
                         Caso{"0.07", "Cero Pesos Con 07/100"}}) {
        SCOPED_TRACE(c.pago);
        base.exec(QStringLiteral("DELETE FROM MV_APLICACION WHERE TC = '  NC'"));
        Aplicacion("CB", kRecibo, "NC", "000100000007B", "FC", "000100001234A", "C001", QLatin1String(c.pago));
        QStringList formulas;
        Genera(formulas);
        ASSERT_EQ(formulas.size(), 12);
        EXPECT_EQ(formulas[4], QStringLiteral("Prm_ImporteEnLetras = '%1'").arg(QString::fromUtf8(c.letras)));
    }
}

}  // namespace
}  // namespace recibo_test
