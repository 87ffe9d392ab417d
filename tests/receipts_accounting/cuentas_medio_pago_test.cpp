// Account checks by payment medium and the withholding lookups.
#include "recibo_fixture.h"
#include "receipts_accounting/cuentas_medio_pago.h"

#include <gtest/gtest.h>

namespace recibo_test {
namespace {

// Fills the accounts that the tests look up. The third argument is the payment medium on which the
// checks decide, and the fifth is the optional code, an alternative way to find the account.
class CuentasTest : public ReciboTest {
protected:
    void SetUp() override {
        ReciboTest::SetUp();
        Cuenta("1.1.01", "CAJA", " ef ");
        // The bank-cheque check needs both CH and BC. The next account has CH with XX, so it
        // passes the cheque check and fails that one.
        Cuenta("1.1.02", "CAJA CHEQUES", "CH", "BC");
        Cuenta("1.1.03", "VALORES A DEPOSITAR", "CH", "XX");
        Cuenta("1.1.04", "VISA", "TJ");
        Cuenta("1.1.05", "DEBITO BANCO", "DB", QVariant(), "D5");
        Cuenta("2.1.05", "RET IVA", "RI");
        Cuenta("2.1.06", "RET IIBB", "RB");
        Cuenta("2.1.07", "RET GANANCIAS", "RG");
        Cuenta("2.1.08", "OTRAS RET", "RO");
        Cuenta("4.1.01", "VENTAS", QVariant());
    }
};

struct Caso {
    const char* codigo;
    // Answers of: efectivo/retención, cheque, tarjeta, banco-cheque, débito.
    bool ef, ch, tj, bc, db;
    const char* descripcion;  // returned whatever the answer
};

TEST_F(CuentasTest, EachCheckAnswersByThePaymentMediumAndAlwaysGivesTheDescription) {
    const Caso casos[] = {
        {"1.1.01", true, false, false, false, false, "CAJA"},          // " ef ": blanks and case
        {"1.1.02", false, true, false, true, false, "CAJA CHEQUES"},   // CH + BC
        {"1.1.03", false, true, false, false, false, "VALORES A DEPOSITAR"},  // CH, other view
        {"1.1.04", false, false, true, false, false, "VISA"},
        {"1.1.05", false, false, false, false, true, "DEBITO BANCO"},
        {"2.1.05", true, false, false, false, false, "RET IVA"},
        {"2.1.06", true, false, false, false, false, "RET IIBB"},
        {"2.1.07", true, false, false, false, false, "RET GANANCIAS"},
        {"2.1.08", true, false, false, false, false, "OTRAS RET"},
        {"4.1.01", false, false, false, false, false, "VENTAS"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.codigo);
        QString vacio, ignorado;
        // One variable serves all five checks, although the last two write the code back. These
        // codes have no blanks around them, so the write changes nothing for the check that
        // follows.
        QString codigo = QString::fromLatin1(c.codigo);
        QString d;
        EXPECT_EQ(ValidaCuentaEfectivoRetencion(vacio, d, codigo), c.ef);
        EXPECT_EQ(d, QLatin1String(c.descripcion));
        // Emptied before the next check, so that a description left by the previous one cannot
        // pass for its own answer.
        d.clear();
        EXPECT_EQ(ValidaCuentaCheque(vacio, d, codigo), c.ch);
        EXPECT_EQ(d, QLatin1String(c.descripcion));
        d.clear();
        EXPECT_EQ(ValidaCuentaTarjeta(vacio, d, codigo), c.tj);
        EXPECT_EQ(d, QLatin1String(c.descripcion));
        d.clear();
        EXPECT_EQ(ValidaCuentaBancoCheque(vacio, codigo, ignorado, d), c.bc);
        EXPECT_EQ(d, QLatin1String(c.descripcion));
        d.clear();
        EXPECT_EQ(ValidaCuentaDebito(vacio, codigo, ignorado, d), c.db);
        EXPECT_EQ(d, QLatin1String(c.descripcion));
    }
}

TEST_F(CuentasTest, UnknownAccountOrNoCodeAnswersFalseAndOnlyCashCheckEmptiesTheDescription) {
    for (const char* codigo : {"9.9.99", ""}) {
        SCOPED_TRACE(codigo);
        QString vacio, ignorado, c = QString::fromLatin1(codigo);
        QString d = QStringLiteral("antes");
        EXPECT_FALSE(ValidaCuentaEfectivoRetencion(vacio, d, c));
        EXPECT_EQ(d, QString());
        // The cash check has just emptied the description, so it is set again. The four checks
        // that follow must all leave it alone for the comparison after them to hold.
        d = QStringLiteral("antes");
        EXPECT_FALSE(ValidaCuentaCheque(vacio, d, c));
        EXPECT_FALSE(ValidaCuentaTarjeta(vacio, d, c));
        EXPECT_FALSE(ValidaCuentaBancoCheque(vacio, c, ignorado, d));
        EXPECT_FALSE(ValidaCuentaDebito(vacio, c, ignorado, d));
        EXPECT_EQ(d, QStringLiteral("antes"));
        // Even the four-argument checks, which write the code back when they find an account,
        // leave it as it was when they find none.
        EXPECT_EQ(c, QString::fromLatin1(codigo));
    }
}

TEST_F(CuentasTest, FourArgumentChecksWriteTheTrimmedCodeBack) {
    QString vacio, ignorado, d;
    QString codigo = QStringLiteral(" 1.1.05 ");
    EXPECT_TRUE(ValidaCuentaDebito(vacio, codigo, ignorado, d));
    EXPECT_EQ(codigo, QStringLiteral("1.1.05"));
    // Found by the optional code, the main code comes back.
    QString opcional = QStringLiteral(" D5 ");
    // No account has the code "x", so the account can be found only through the optional code, and
    // "x" is overwritten with 1.1.05.
    codigo = QStringLiteral("x");
    EXPECT_TRUE(ValidaCuentaDebito(opcional, codigo, ignorado, d));
    EXPECT_EQ(codigo, QStringLiteral("1.1.05"));
    // The three-argument checks leave the code as it was.
    codigo = QStringLiteral(" 1.1.04 ");
    EXPECT_TRUE(ValidaCuentaTarjeta(vacio, d, codigo));
    EXPECT_EQ(codigo, QStringLiteral(" 1.1.04 "));
}

TEST_F(CuentasTest, LookupOrderOfEachCheck) {
    // An account whose optional code is another account's main code.
    Cuenta("1.1.09", "TARJETA POR OPCIONAL", "TJ", QVariant(), "1.1.04");
    QString ignorado, d;
    // Three-argument checks: the code first.
    QString opcional = QStringLiteral("1.1.04"), codigo = QStringLiteral("1.1.01");
    // Both codes lead to an account, and the main code wins: 1.1.01 is CAJA, which is no card, so
    // the answer is false although the optional code would have found one.
    EXPECT_FALSE(ValidaCuentaTarjeta(opcional, d, codigo));
    EXPECT_EQ(d, QStringLiteral("CAJA"));
    codigo.clear();
    EXPECT_TRUE(ValidaCuentaTarjeta(opcional, d, codigo));
    // With the code empty, "1.1.04" is sought among the optional codes and finds 1.1.09. VISA,
    // whose main code is 1.1.04, is not taken.
    EXPECT_EQ(d, QStringLiteral("TARJETA POR OPCIONAL"));
    // The cash check's optional code: CodigoOpcional, then Codigo.
    opcional = QStringLiteral("1.1.01");
    // No account has 1.1.01 as its optional code, so the search falls back to the main codes and
    // finds CAJA.
    EXPECT_TRUE(ValidaCuentaEfectivoRetencion(opcional, d, codigo));
    EXPECT_EQ(d, QStringLiteral("CAJA"));
    // Four-argument checks: the optional code first.
    opcional = QStringLiteral("D5");
    codigo = QStringLiteral("1.1.04");
    EXPECT_TRUE(ValidaCuentaDebito(opcional, codigo, ignorado, d));
    // The optional code D5 won over 1.1.04, and the caller's code now names the account that was
    // found.
    EXPECT_EQ(codigo, QStringLiteral("1.1.05"));
}

TEST_F(CuentasTest, WithholdingLookupsGiveTheCodeAsPassedOrNothing) {
    struct R { QString (*f)(QString&); const char* codigo; const char* esperado; };
    // A lookup answers only for its own medium, so 2.1.06, a RB account, gives nothing as RetIVA.
    // The answer is the caller's text and not the stored code: "2.1.05 " is found and keeps its
    // trailing blank. A quote inside a code is plain data and matches no account.
    const R casos[] = {
        {BuscaCuentaRetIVA, "2.1.05", "2.1.05"},   {BuscaCuentaRetIVA, "2.1.05 ", "2.1.05 "},
        {BuscaCuentaRetIVA, "2.1.06", ""},         {BuscaCuentaRetIIBB, "2.1.06", "2.1.06"},
        {BuscaCuentaRetGanancias, "2.1.07", "2.1.07"}, {BuscaCuentaRetOtra, "2.1.08", "2.1.08"},
        {BuscaCuentaRetOtra, "2.1.05", ""},        {BuscaCuentaRetIVA, "2.1'05", ""},
        {BuscaCuentaRetIVA, "' OR 1=1 --", ""},
    };
    for (const R& c : casos) {
        QString codigo = QString::fromLatin1(c.codigo);
        EXPECT_EQ(c.f(codigo), QString::fromLatin1(c.esperado)) << c.codigo;
    }
}

TEST_F(CuentasTest, EmptyCodeRunsNoQuery) {
    const auto antes = motor->consultas.size();
    QString vacio;
    EXPECT_EQ(BuscaCuentaRetIVA(vacio), QString());
    EXPECT_EQ(motor->consultas.size(), antes);
    QString codigo = QStringLiteral("2.1.05");
    EXPECT_EQ(BuscaCuentaRetIVA(codigo), codigo);
    // The same lookup with a real code must add to the engine's list of queries. This shows that
    // the list does record them, so the unchanged count above means that no query was run.
    EXPECT_GT(motor->consultas.size(), antes);
}

}  // namespace
}  // namespace recibo_test
