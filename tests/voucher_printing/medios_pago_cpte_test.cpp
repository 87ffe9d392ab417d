// How a voucher was paid (the collection that settled it) and whom a
// voucher is mailed to.
#include "fixture.h"
#include "voucher_printing/medios_pago_cpte.h"

#include <gtest/gtest.h>

namespace voucher_printing_test {
namespace {

// The voucher most tests ask about: FC 0001-00000077-A.
const QString kFactura = QStringLiteral("000100000077A");

class MediosPagoTest : public VoucherPrintingTest {
protected:
    void Cuenta(const QString& codigo, const QString& descripcion, const QVariant& medio) {
        Fila(QStringLiteral("MA_CUENTAS"), {"Codigo", "Descripcion", "MedioDePago"}, {codigo, descripcion, medio});
    }
    // The collection tc/cobranza (13 characters) applied to the voucher origen.
    void Aplicacion(const QString& tc, const QString& cobranza, const QString& origen) {
        Fila(QStringLiteral("MV_APLICACION"),
             {"TC", "SUCURSAL_ORIGEN", "NUMERO_ORIGEN", "LETRA_ORIGEN", "Sucursal", "Numero", "letra"},
             {quortex2::PadCode(tc, 4), origen.mid(0, 4), origen.mid(4, 8), origen.mid(12, 1), cobranza.mid(0, 4),
              cobranza.mid(4, 8), cobranza.mid(12, 1)});
    }
    void Linea(const QString& tc, const QString& cobranza, const QString& cuenta, const QString& importe,
               const QString& lado) {
        Fila(QStringLiteral("MV_ASIENTOS"), {"TC", "SUCURSAL", "NUMERO", "LETRA", "CUENTA", "IMPORTE", "[DEBE-HABER]"},
             {quortex2::PadCode(tc, 4), cobranza.mid(0, 4), cobranza.mid(4, 8), cobranza.mid(12, 1), cuenta,
              importe, lado});
    }
};

struct Pago {
    QString efectivo;
    QString leyendaEfectivo;
    QString tarjeta;
    QString leyendaTarjeta;
};

Pago Medios(const QString& tc, const QString& id) {
    runtime::Currency ef = runtime::Currency::FromRaw(123), tj = runtime::Currency::FromRaw(456);
    QString lef = QStringLiteral("x"), ltj = QStringLiteral("y");
    ObtieneMediosDePagoCpte(tc, id, ef, tj, lef, ltj);
    return {ef.toString(), lef, tj.toString(), ltj};
}

TEST_F(MediosPagoTest, SumsTheCashAndCardLinesOfTheSettlingCollection) {
    Cuenta("1.1.01", "Caja", "EF");
    Cuenta("1.1.02", "Caja chica", "ef");
    Cuenta("1.1.05", "Visa", "TJ");
    Cuenta("1.1.06", "Cheques", "CH");
    Cuenta("1.1.07", "Sin medio", QVariant());

    struct LineaCase { const char* cuenta; const char* importe; const char* lado; };
    struct Case {
        const char* nombre;
        std::vector<LineaCase> lineas;
        Pago esperado;
    };
    const Case cases[] = {
        {"one account, debit and credit", {{"1.1.01", "100", "D"}, {"1.1.01", "30", "H"}}, {"70", "Caja", "0", ""}},
        {"two accounts", {{"1.1.01", "100", "D"}, {"1.1.02", "50", "D"}}, {"150", "EFECTIVO", "0", ""}},
        // Kept as the rule reads: the last line's description equals the first.
        {"A, B, A", {{"1.1.01", "10", "D"}, {"1.1.02", "20", "D"}, {"1.1.01", "30", "D"}}, {"60", "Caja", "0", ""}},
        {"card on the credit side, cheque and no medium ignored",
         {{"1.1.05", "80.5", "H"}, {"1.1.06", "500", "D"}, {"1.1.07", "9", "D"}, {"1.1.01", "19.5", "d"}},
         {"-19.5", "Caja", "-80.5", "Visa"}},
        {"no lines", {}, {"0", "", "0", ""}},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nombre);
        const QString factura = QStringLiteral("0001%1A").arg(++n, 8, 10, QLatin1Char('0'));
        const QString recibo = QStringLiteral("0002%1X").arg(n, 8, 10, QLatin1Char('0'));
        Aplicacion("CBCT", recibo, factura);
        for (const LineaCase& l : c.lineas)
            Linea("CBCT", recibo, QString::fromLatin1(l.cuenta), QString::fromLatin1(l.importe),
                  QString::fromLatin1(l.lado));
        const Pago p = Medios(QStringLiteral("FC"), factura);
        EXPECT_EQ(p.efectivo, c.esperado.efectivo);
        EXPECT_EQ(p.leyendaEfectivo, c.esperado.leyendaEfectivo);
        EXPECT_EQ(p.tarjeta, c.esperado.tarjeta);
        EXPECT_EQ(p.leyendaTarjeta, c.esperado.leyendaTarjeta);
    }
}

// FP vouchers are settled by CBFP collections, every other type by CBCT;
// of two collections only the first application counts; a voucher nobody
// settled gives zeros and empty labels.
TEST_F(MediosPagoTest, TheCollectionTypeFollowsTheVoucherType) {
    Cuenta("1.1.01", "Caja", "EF");
    Aplicacion("CBCT", "000200000011X", kFactura);
    Aplicacion("CBCT", "000200000012X", kFactura);
    Aplicacion("CBFP", "000300000001X", kFactura);
    Linea("CBCT", "000200000011X", "1.1.01", "100", "D");
    Linea("CBCT", "000200000012X", "1.1.01", "900", "D");
    Linea("CBFP", "000300000001X", "1.1.01", "40", "D");

    EXPECT_EQ(Medios("FC", kFactura).efectivo, "100");
    EXPECT_EQ(Medios("NC", kFactura).efectivo, "100");
    EXPECT_EQ(Medios("fp", kFactura).efectivo, "40");
    const Pago nada = Medios("FC", "000100000078A");
    EXPECT_EQ(nada.efectivo, "0");
    EXPECT_EQ(nada.tarjeta, "0");
    EXPECT_EQ(nada.leyendaEfectivo, "");
    EXPECT_EQ(nada.leyendaTarjeta, "");
    // An apostrophe in the number is a value, not SQL.
    EXPECT_EQ(Medios("FC", "0001'0000077A").efectivo, "0");
    EXPECT_TRUE(op.boxes.isEmpty());
    EXPECT_EQ(motor->consultas[0],
              "select * from mv_aplicacion where (tc = 'CBCT' ) and sucursal_origen = '0001' and numero_origen = "
              "'00000077' and letra_origen = 'A'");
    EXPECT_EQ(motor->consultas[1],
              "Select cuenta,importe, mediodepago, [DEBE-HABER], DESCRIPCION  from mv_asientos INNER JOIN "
              "ma_cuentas on cuenta = codigo where tc = 'CBCT' and sucursal = '0002' and numero = '00000011' and "
              "letra = 'X'  and not MedioDePago is null");
}

// A failing query reaches the caller after the data layer's own box.
TEST_F(MediosPagoTest, AFailingQueryReachesTheCaller) {
    motor->fallosRecordset = 1;
    motor->numeroFalloRecordset = runtime::err::DB_E_ERRORSINCOMMAND;
    op.Answer(runtime::vbAbort, QString(), QStringLiteral("Prueba - AbrirRecordset Aviso al operador!!! - 5 "));
    EXPECT_THROW(Medios("FC", kFactura), runtime::Error);
    motor->fallosRecordset = 1;
    op.Answer(runtime::vbAbort, QString(), QStringLiteral("Prueba - AbrirRecordset Aviso al operador!!! - 5 "));
    EXPECT_THROW(ObtieneMailsCuenta("CB", "C1"), runtime::Error);
}

class MailsCuentaTest : public VoucherPrintingTest {
protected:
    void Contacto(const QString& cuenta, const QVariant& email, const QVariant& pgcb, const QVariant& ot = {},
                  const QVariant& oc = {}) {
        Fila(QStringLiteral("MA_CONTACTOS"), {"cuentarel", "email", "mailPGCB", "MAILOT", "MAILOC"},
             {cuenta, email, pgcb, ot, oc});
    }
    void Adicional(const QString& cuenta, const QVariant& mail) {
        Fila(QStringLiteral("MA_CUENTASADIC"), {"CODIGO", "Mail"}, {cuenta, mail});
    }
};

TEST_F(MailsCuentaTest, JoinsTheMarkedContactsElseTheAccountsMail) {
    // C1: three contacts, two marked for collections and payments.
    Contacto("C1", "a@x", 1);
    Contacto("C1", "z@z", 0, 1, 1);
    Contacto("C1", "b@y", 1);
    Adicional("C1", "cuenta@c1");
    // C2: marked for work orders only, and one for both kinds without an address.
    Contacto("C2", "ot@x", 0, 1);
    Contacto("C2", "", 1, 1);
    Contacto("C2", "  ", 1, 1);
    Adicional("C2", "  adic@c2 ");
    // C3: one marked for collections and work orders, one for collections and purchase orders.
    Contacto("C3", "ot@c3", 1, 1, QVariant());
    Contacto("C3", "oc@c3", 1, QVariant(), 1);
    // O'C: an apostrophe in the account.
    Contacto("O'C", "q@q", 1);

    struct Case { const char* tc; const char* cuenta; const char* esperado; };
    const Case cases[] = {
        {"CB", "C1", "a@x;b@y"},
        {"pgfp", "C1", "a@x;b@y"},
        {"FC", "C1", "a@x;b@y"},
        // An OT voucher needs the work-order mark: none here, so the account's mail.
        {"OT", "C1", "cuenta@c1"},
        // Contacts not marked for collections are never read: the account's mail, untrimmed.
        {"OT", "C2", "  adic@c2 "},
        {"CB", "C2", "  adic@c2 "},
        {"OT", "C3", "ot@c3"},
        {"oc", "C3", "oc@c3"},
        {"FC", "C3", "ot@c3;oc@c3"},
        {"CB", "O'C", "q@q"},
        {"CB", "C9", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ObtieneMailsCuenta(QString::fromLatin1(c.tc), QString::fromLatin1(c.cuenta)),
                  QString::fromLatin1(c.esperado))
            << c.tc << " " << c.cuenta;
    EXPECT_TRUE(op.boxes.isEmpty());
}

}  // namespace
}  // namespace voucher_printing_test
