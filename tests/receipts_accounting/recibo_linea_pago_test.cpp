// The receipt's right half: each entry line shown as its payment means,
// withholding and discount lines counted in their totals, lines no case fits
// passed over.
#include "recibo_fixture.h"
#include "receipts_accounting/cuenta_iva_df.h"
#include "receipts_accounting/estado_recibo.h"
#include "receipts_accounting/genera_auxiliar_recibo.h"

#include <gtest/gtest.h>

namespace recibo_test {
namespace {

using runtime::Currency;

// The order here is the order of the cells in each expected string. COLUMNA9 is missing because it
// belongs to the left half of the row.
const char* const kDerecha[] = {"COLUMNA4", "COLUMNA5", "COLUMNA6", "COLUMNA7", "COLUMNA8", "COLUMNA10"};

Currency Pesos(const char* importe) { return Currency::Parse(QString::fromLatin1(importe)); }

// Checks the payment lines in two ways. Genera runs the whole routine and Derechas reads back the
// stored rows, which shows layout and rounding; Recorre runs only the payment-line step and
// returns its running totals as Currency, before they are formatted. Tests add lines with Linea
// and, where a list of applications matters, Aplicaciones, and empty the tables themselves between
// cases.
class LineaPagoTest : public ReciboTest {
protected:
    void SetUp() override {
        ReciboTest::SetUp();
        Cuenta("1.1.01", "CAJA", "EF");
        Cuenta("1.1.02", "CAJA CHEQUES", "CH", "BC");
        Cuenta("1.1.03", "VALORES A DEPOSITAR", "CH");
        Cuenta("1.1.04", "VISA", "TJ");
        Cuenta("1.1.05", "DEBITO BANCO", "DB");
        // The view says bank but the payment kind is not one the step knows, so a line on this
        // account must print nothing.
        Cuenta("1.1.06", "BANCO CUENTA CORRIENTE", "XX", "BC");
        Cuenta("1.3.01", "DEUDORES POR VENTAS", QVariant());
        Cuenta("2.1.05", "RET IVA", "RI");
        Cuenta("2.1.06", "RET IIBB", "RB");
        Cuenta("2.1.07", "RET GANANCIAS", "RG");
        Cuenta("2.1.08", "OTRAS RET", "RO");
        // Shares the kind RO with the account above; only the setting CTA_RET_OTRA_2.1.09 can turn
        // its lines into SUSS.
        Cuenta("2.1.09", "RET SUSS", "RO");
        // The apostrophe in the code checks that the account still works once it is put into a
        // statement and into a setting key.
        Cuenta("2.1'10", "RET D'ORO", "RO");
        Cuenta("5.1.01", "DESCUENTOS OTORGADOS", QVariant());
        base.exec(QStringLiteral("INSERT INTO V_TA_BANCOS (IDBANCO, DESCRIPCION) VALUES ('011', 'BANCO UNO'), ('0''1', 'BANCO D''ORO')"));
        // The discount account has no payment kind of its own; it is recognised only by being
        // named here.
        base.exec(QStringLiteral("INSERT INTO TA_CUENTASIVA (CB_DESCUENTO) VALUES ('5.1.01')"));
    }

    // An entry line of the receipt.
    void Linea(const QString& cuenta, const QString& importe, const QString& columnas = QString(),
               const QString& valores = QString()) {
        // The amount and the values go in as SQL literals, so a case can pass NULL, and text has
        // to bring its own quotes.
        Asiento(QStringLiteral("CB"), kRecibo, cuenta, importe, columnas, valores);
    }
    // n applications of the receipt on the account.
    void Aplicaciones(int n, const QString& cuenta = QStringLiteral("1.3.01")) {
        // Keep n at 9 or below: i fills the single digit that makes the id 13 characters long, as
        // in 000100001231A, and the number is cut out by position.
        for (int i = 1; i <= n; ++i)
            Aplicacion("CB", kRecibo, "CB", kRecibo, "FC", QStringLiteral("00010000123%1A").arg(i), cuenta, "100");
    }
    void Genera(const QString& cuenta = QString()) {
        // One copy and -1 items, so no padding rows are added and the rows seen are those the
        // lines and applications produce.
        GeneraAuxiliarRecibo_PagoCobranza(QStringLiteral("CB"), kRecibo.mid(0, 4), kRecibo.mid(4, 8),
                                          kRecibo.mid(12, 1), cuenta, formulas, 1, -1);
    }
    // The right half of each row, "\N" for Null, cells joined by "|".
    QStringList Derechas() {
        const QList<Fila> filas = Filas();
        QStringList r;
        for (const Fila& f : filas) {
            QStringList celdas;
            // An empty cell stays empty between the bars while a Null shows as \N, so the expected
            // strings tell the two apart.
            for (const char* c : kDerecha) celdas << Columna({f}, c).first();
            r << celdas.join(QLatin1Char('|'));
        }
        return r;
    }

    // Recorre fills this by position, so the order of the members must match its return statement.
    struct Totales {
        Currency suss, otras, iva, iibb, ganancias, descuentos, medios;
        QString concepto;
    };
    // Runs the payment-line step over the receipt's lines the way the row
    // loop does when the lines drive it, rows discarded, and gives the totals.
    Totales Recorre(const QString& cuenta = QString()) {
        using namespace receipts_accounting::detail;
        EstadoRecibo e(DBPrincipal());
        e.Cuenta = cuenta;
        // Has to run before the first step, which compares each line with the discount account
        // loaded here.
        CuentaIVADF(e.CuentaIVA, e.CuentaIIBB, e.CuentaGanancias, e.CuentaDescuento, true);
        // Neither query filters by receipt, so both tables may hold only this receipt's rows when
        // Recorre is called.
        e.Aplicaciones = e.Abre(QStringLiteral("SELECT CUENTA FROM MV_APLICACION ORDER BY ID"));
        e.Asientos = e.Abre(QStringLiteral("SELECT * FROM MV_ASIENTOS ORDER BY ID"));
        QString sql = QStringLiteral("SELECT TOP 1 * FROM AUX_MV_CPTE");
        // The recordset must be updatable, because the step writes its cells into a row opened
        // with AddNew.
        EXPECT_TRUE(DBPrincipal().AbrirRecordset(sql, e.Fila, nullptr, ado::adOpenDynamic, ado::adLockOptimistic));
        // Stops at the end of the lines, or as soon as the routine has been left through an error
        // answer.
        while (!e.pasos.left() && !e.FinAsientos()) {
            e.Fila->AddNew();
            PasoLineaDePago(e);
            // Drops the pending row, so the totals are gathered without storing anything in
            // AUX_MV_CPTE.
            e.Fila->CancelUpdate();
            // The step may itself have moved past lines that fit no case and reached the end,
            // where another MoveNext would be an error.
            if (!e.FinAsientos()) e.Asientos->MoveNext();
            if (!e.FinAplicaciones()) e.Aplicaciones->MoveNext();
        }
        return {e.TotalRetSUSS, e.TotalRetOtras,   e.TotalRetIVA,     e.TotalRetIBrutos,
                e.TotalRetGanancias, e.TotalDescuentos, e.TotalMediosPago, e.Concepto};
    }

    QStringList formulas;
};

// One receipt line per case: the right half of its single row.
struct CasoFila {
    const char* que;
    const char* cuenta;
    const char* importe;
    // columnas and valores are parallel lists: the nth literal goes into the nth column. Both are
    // empty when account and amount are enough.
    const char* columnas;
    const char* valores;
    const char* derecha;  // COLUMNA4|5|6|7|8|10
};

// Runs one line at a time through the whole routine. Half a cent goes up, so 0.125 prints as 0,13,
// and thousands are not grouped. A card is marked (Propio) whatever its data, a cheque only when
// ChPropio is set. Coupon and cheque numbers come out in capitals.
TEST_F(LineaPagoTest, EachKindOfLineLaysOutItsRightHalf) {
    // A line that is no payment means still leaves a row, with its whole right half Null.
    const char* vacia = "\\N|\\N|\\N|\\N|\\N|\\N";
    const CasoFila casos[] = {
        {"efectivo", "1.1.01", "465.5", "", "", "CAJA|\\N|\\N|\\N|465,50|   1"},
        {"medio centavo hacia arriba", "1.1.01", "0.125", "", "", "CAJA|\\N|\\N|\\N|0,13|   1"},
        {"negativo", "1.1.01", "-50", "", "", "CAJA|\\N|\\N|\\N|-50,00|   1"},
        {"sin agrupar miles", "1.1.01", "1234567.891", "", "", "CAJA|\\N|\\N|\\N|1234567,89|   1"},
        {"importe nulo", "1.1.01", "NULL", "", "", "CAJA|\\N|\\N|\\N|0,00|   1"},
        {"tarjeta", "1.1.04", "700", "TJ_NroCupon, TJ_NroSocio, TJ_cuotas", "'a77', '4540', 3",
         "VISA(Propio)|A77|Socio: 4540| Nº Cuotas 3|700,00|   1"},
        {"tarjeta, socio numérico", "1.1.04", "7", "TJ_NroSocio", "4540",
         "VISA(Propio)||Socio: 4540| Nº Cuotas |7,00|   1"},
        {"tarjeta sin socio", "1.1.04", "7", "TJ_NroCupon, TJ_cuotas", "'b1', 1",
         "VISA(Propio)|B1|\\N| Nº Cuotas 1|7,00|   1"},
        {"cheque propio", "1.1.02", "400",
         "ChPropio, NROCOMPROBANTEBANCARIO, tj_observaciones, IdBanco, Vencimiento",
         "1, 'abc123', ' 20-12345678-9 ', '011', '2024-03-15'",
         "CAJA CHEQUES(Propio)|ABC123|011-BANCO UNO|15/03/2024|400,00|   1"},
        {"cheque de terceros", "1.1.03", "400", "ChPropio, NROCOMPROBANTEBANCARIO, IdBanco", "0, 'x9', '011'",
         "VALORES A DEPOSITAR|X9|011-BANCO UNO||400,00|   1"},
        {"ChPropio nulo", "1.1.02", "400", "NROCOMPROBANTEBANCARIO, IdBanco", "'x9', '011'",
         "CAJA CHEQUES|X9|011-BANCO UNO||400,00|   1"},
        {"banco desconocido", "1.1.03", "1", "IdBanco", "'099'", "VALORES A DEPOSITAR||099-||1,00|   1"},
        {"banco con apóstrofo", "1.1.03", "1", "IdBanco", "'0''1'", "VALORES A DEPOSITAR||0'1-BANCO D'ORO||1,00|   1"},
        {"débito sin datos de cheque", "1.1.05", "30", "", "", "DEBITO BANCO||-||30,00|   1"},
        {"retención de IVA", "2.1.05", "100", "", "", vacia},
        {"retención de IIBB", "2.1.06", "100", "", "", vacia},
        {"retención de ganancias", "2.1.07", "100", "", "", vacia},
        {"otra retención", "2.1.08", "100", "", "", vacia},
        {"descuento", "5.1.01", "100", "", "", vacia},
        {"cuenta del cliente", "1.3.01", "100", "", "", vacia},
        {"banco que no es cheque", "1.1.06", "100", "", "", vacia},
        {"cuenta inexistente", "9.9.99", "100", "", "", vacia},
        {"cuenta vacía", "", "100", "", "", vacia},
    };
    for (const CasoFila& c : casos) {
        SCOPED_TRACE(c.que);
        base.exec(QStringLiteral("DELETE FROM MV_ASIENTOS"));
        Linea(QString::fromUtf8(c.cuenta), QString::fromLatin1(c.importe), QString::fromLatin1(c.columnas),
              QString::fromUtf8(c.valores));
        Genera();
        // Comparing with a one-element list also checks that each run replaced the rows of the one
        // before.
        EXPECT_EQ(Derechas(), QStringList{QString::fromUtf8(c.derecha)});
    }
    EXPECT_TRUE(op.boxes.isEmpty());
}

// The setting is read without regard to case or surrounding blanks. The tax id is trimmed, its
// hyphens become slashes and it goes in parentheses after the cheque number; a blank or Null one
// adds nothing, not even empty parentheses.
TEST_F(LineaPagoTest, DrawersTaxIdFollowsTheChequeNumberWhenTheSettingIsOn) {
    struct Caso { const char* ajuste; const char* observaciones; const char* columna5; };
    const Caso casos[] = {
        {"si", "' 20-12345678-9 '", "ABC123 (20/12345678/9)"},
        {" SI ", "'Cuit 20-1'", "ABC123 (Cuit 20/1)"},
        {"si", "'   '", "ABC123"},
        {"si", "NULL", "ABC123"},
        {"no", "'20-12345678-9'", "ABC123"},
        {nullptr, "'20-12345678-9'", "ABC123"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.ajuste ? c.ajuste : "(sin ajuste)");
        base.exec(QStringLiteral("DELETE FROM MV_ASIENTOS"));
        // Without this the setting of the case before would remain, and the nullptr case, which
        // stands for no setting at all, would not test that.
        base.exec(QStringLiteral("DELETE FROM TA_CONFIGURACION"));
        if (c.ajuste) Config(QStringLiteral("IncluirCuitLibrador"), QString::fromLatin1(c.ajuste));
        // The observation brings its own quotes, so that NULL can be passed as well as text.
        Linea("1.1.02", "1", "NROCOMPROBANTEBANCARIO, tj_observaciones",
              QStringLiteral("'abc123', %1").arg(QLatin1String(c.observaciones)));
        Genera();
        EXPECT_EQ(Columna(Filas(), "COLUMNA5"), QStringList{QString::fromLatin1(c.columna5)});
    }
}

// Amounts are added with their sign: VAT lines of 100 and -40 give 60, and payment means of 10,
// 20, 30 and -5 give 55. Only the mark SU, in either case, sends an other withholding to SUSS; the
// mark SUSS does not. An account that is both an other withholding and the discount account counts
// as the withholding.
TEST_F(LineaPagoTest, WithholdingAndDiscountLinesFeedTheirTotalsSigned) {
    struct Caso {
        const char* que;
        QList<std::pair<const char*, const char*>> lineas;  // account, amount
        const char* ajusteSuss;                             // CTA_RET_OTRA_2.1.09, or none
        const char* descuento;                              // the family's discount account
        // SUSS, other, VAT, gross income, income tax, discounts, payment means
        const char* totales[7];
    };
    const Caso casos[] = {
        {"otra retención marcada SU", {{"2.1.09", "20"}}, "su", "5.1.01", {"20", "0", "0", "0", "0", "0", "0"}},
        {"otra retención sin marca y IVA", {{"2.1.05", "100"}, {"2.1.09", "50"}}, nullptr, "5.1.01",
         {"0", "50", "100", "0", "0", "0", "0"}},
        {"otra marca", {{"2.1.09", "50"}}, "SUSS", "5.1.01", {"0", "50", "0", "0", "0", "0", "0"}},
        {"apóstrofo en la cuenta", {{"2.1'10", "3"}}, nullptr, "5.1.01", {"3", "0", "0", "0", "0", "0", "0"}},
        {"IVA dos veces", {{"2.1.05", "100"}, {"2.1.05", "30.25"}}, nullptr, "5.1.01",
         {"0", "0", "130.25", "0", "0", "0", "0"}},
        {"IIBB, ganancias y descuento", {{"2.1.06", "10"}, {"2.1.07", "15"}, {"5.1.01", "7"}}, nullptr, "5.1.01",
         {"0", "0", "0", "10", "15", "7", "0"}},
        {"negativa", {{"2.1.05", "100"}, {"2.1.05", "-40"}}, nullptr, "5.1.01",
         {"0", "0", "60", "0", "0", "0", "0"}},
        {"otra retención que es la de descuento", {{"2.1.08", "9"}}, nullptr, "2.1.08",
         {"0", "9", "0", "0", "0", "0", "0"}},
        {"importe nulo", {{"2.1.05", "NULL"}, {"1.1.01", "NULL"}}, nullptr, "5.1.01",
         {"0", "0", "0", "0", "0", "0", "0"}},
        // A line with no account is no withholding and no discount, also
        // with the bare setting key present and no discount account.
        {"cuenta vacía", {{"", "99"}, {" ", "98"}, {"1.1.01", "5"}}, nullptr, nullptr,
         {"0", "0", "0", "0", "0", "0", "5"}},
        {"medios de pago", {{"1.1.01", "10"}, {"1.1.02", "20"}, {"1.1.04", "30"}, {"1.1.05", "-5"}}, nullptr,
         "5.1.01", {"0", "0", "0", "0", "0", "0", "55"}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        base.exec(QStringLiteral("DELETE FROM MV_ASIENTOS"));
        base.exec(QStringLiteral("DELETE FROM TA_CONFIGURACION"));
        // A case without a discount account writes Null here, so that a line with an empty account
        // is tried against a missing one.
        base.exec(QStringLiteral("UPDATE TA_CUENTASIVA SET CB_DESCUENTO = %1")
                      .arg(Literal(c.descuento ? QVariant(QString::fromLatin1(c.descuento)) : QVariant())));
        if (c.ajusteSuss) Config(QStringLiteral("CTA_RET_OTRA_2.1.09"), QString::fromLatin1(c.ajusteSuss));
        Config(QStringLiteral("CTA_RET_OTRA_2.1'10"), QStringLiteral("Su"));
        // The bare key is what an empty account would build. It is there to show that such a line
        // is not taken for a SUSS withholding.
        if (!c.descuento) Config(QStringLiteral("CTA_RET_OTRA_"), QStringLiteral("SU"));
        for (const auto& [cuenta, importe] : c.lineas) Linea(QString::fromLatin1(cuenta), QString::fromLatin1(importe));
        const Totales t = Recorre();
        // Must keep the order of the expected totales, which are compared by index.
        const Currency obtenidos[] = {t.suss, t.otras, t.iva, t.iibb, t.ganancias, t.descuentos, t.medios};
        for (int i = 0; i < 7; ++i) EXPECT_EQ(obtenidos[i], Pesos(c.totales[i])) << "total " << i;
    }
    EXPECT_TRUE(op.boxes.isEmpty());
}

// Lines on the receipt's own account (application account = Cuenta) are
// marked: the mark holds back cash, debit and card, not cheque or
// bank-cheque, and never a withholding.
TEST_F(LineaPagoTest, SkipMarkHoldsBackOnlySomePaymentMeans) {
    struct Caso { const char* medio; const char* vista; bool impresa; };
    const Caso casos[] = {
        {"CH", nullptr, true}, {"CH", "BC", true}, {"DB", nullptr, false}, {"TJ", nullptr, false},
        {"EF", nullptr, false},
    };
    // The application carries C001, the account given to Genera below; that match is what marks
    // the line.
    Aplicaciones(1, QStringLiteral("C001"));
    for (const Caso& c : casos) {
        SCOPED_TRACE(QStringLiteral("%1 %2").arg(QLatin1String(c.medio), QLatin1String(c.vista)).toStdString());
        // The same code is created again with another payment kind on each turn, so the old row
        // has to go first.
        base.exec(QStringLiteral("DELETE FROM MA_CUENTAS WHERE Codigo = 'C001'"));
        base.exec(QStringLiteral("DELETE FROM MV_ASIENTOS"));
        Cuenta("C001", "PROPIA", QString::fromLatin1(c.medio),
               c.vista ? QVariant(QString::fromLatin1(c.vista)) : QVariant());
        Linea("C001", "10");
        Genera(QStringLiteral("C001"));
        // A line held back still takes up its row, which stays with a Null amount.
        EXPECT_EQ(Columna(Filas(), "COLUMNA8"), QStringList{c.impresa ? QStringLiteral("10,00") : "\\N"});
        // Without the account parameter the line is printed.
        Genera();
        EXPECT_EQ(Columna(Filas(), "COLUMNA8"), QStringList{QStringLiteral("10,00")});
    }
}

TEST_F(LineaPagoTest, SkipMarkWaysAndTheDiscountAccountReset) {
    // A cash line on the account parameter is marked without being the
    // application's account; on another account it prints.
    Aplicaciones(1);
    Linea("1.1.01", "10");
    // The only application is on 1.3.01, so the mark can come only from the line's account being
    // equal to the parameter.
    Genera(QStringLiteral("1.1.01"));
    EXPECT_EQ(Columna(Filas(), "COLUMNA4"), QStringList{"\\N"});
    Genera(QStringLiteral("1.1.04"));
    EXPECT_EQ(Columna(Filas(), "COLUMNA4"), QStringList{"CAJA"});

    // A withholding line on the receipt's own account is counted anyway.
    base.exec(QStringLiteral("DELETE FROM MV_ASIENTOS"));
    // Clears the application on 1.3.01, so that the one added next, on the withholding account
    // itself, is the only one read.
    base.exec(QStringLiteral("DELETE FROM MV_APLICACION"));
    Aplicacion("CB", kRecibo, "CB", kRecibo, "FC", "000100001231A", "2.1.05", "100");
    Linea("2.1.05", "12");
    EXPECT_EQ(Recorre(QStringLiteral("2.1.05")).iva, Pesos("12"));

    // The discount account equal to the account parameter stops being one
    // on the first unmarked line; a marked line leaves it.
    struct Caso { const char* aplicacion; const char* descuentos; };
    // With the application on 5.1.01 the line is marked, the discount account stays and 7 is
    // counted. With it on 1.3.01 the line is unmarked, the account is dropped before the
    // comparison and the total is 0.
    for (const Caso c : {Caso{"5.1.01", "7"}, Caso{"1.3.01", "0"}}) {
        SCOPED_TRACE(c.aplicacion);
        base.exec(QStringLiteral("DELETE FROM MV_ASIENTOS"));
        // Changes the single application inserted above for the withholding check, so this loop
        // depends on that row.
        base.exec(QStringLiteral("UPDATE MV_APLICACION SET CUENTA = '%1'").arg(QLatin1String(c.aplicacion)));
        Linea("5.1.01", "7");
        // Each call starts from a new EstadoRecibo, so a discount account dropped in one case is
        // loaded again for the next.
        EXPECT_EQ(Recorre(QStringLiteral("5.1.01")).descuentos, Pesos(c.descuentos));
    }
    EXPECT_TRUE(op.boxes.isEmpty());
}

TEST_F(LineaPagoTest, LinesNoCaseFitsArePassedOverWithoutReadingPastTheLast) {
    // The lines drive: the first pass skips two, the second finds none.
    Linea("9.9.99", "1");
    Linea("1.3.01", "2");
    Linea("1.1.01", "10");
    Linea("", "3");
    Linea("9.9.98", "4");
    Genera();
    // Five lines give two rows: the first pass skips 9.9.99 and 1.3.01 and prints the cash, the
    // second tries the last two lines and reaches the end with nothing to print.
    EXPECT_EQ(Columna(Filas(), "COLUMNA8"), (QStringList{"10,00", "\\N"}));
    // The applications drive: the lines run out before them.
    base.exec(QStringLiteral("DELETE FROM MV_ASIENTOS"));
    // Three applications against three lines: on a tie the applications set the number of rows, so
    // there are three although the second pass already uses up the lines.
    Aplicaciones(3);
    Linea("1.1.01", "10");
    Linea("9.9.99", "1");
    Linea("1.3.01", "2");
    Genera();
    EXPECT_EQ(Columna(Filas(), "COLUMNA8"), (QStringList{"10,00", "\\N", "\\N"}));
    // A field read at the end would have been an error shown to the operator.
    EXPECT_TRUE(op.boxes.isEmpty());
}

// The detail is taken from a line before it is known whether the line prints, so a customer line
// that is passed over can supply it. Blank and Null details are skipped and the one found is
// trimmed: '  ret  ' gives ret.
TEST_F(LineaPagoTest, ConceptIsTheFirstNonBlankDetailOfTheLinesTried) {
    struct Caso { const char* que; QList<std::pair<const char*, const char*>> lineas; const char* concepto; };
    const Caso casos[] = {
        {"saltada", {{"1.3.01", "'Cobranza D''Alessio marzo'"}, {"1.1.01", "'caja'"}}, "Cobranza D'Alessio marzo"},
        {"blancos y nulo primero", {{"1.1.01", "'   '"}, {"1.1.02", "NULL"}, {"2.1.05", "'  ret  '"}, {"1.1.01", "'x'"}},
         "ret"},
        {"ninguno", {{"1.1.01", "NULL"}}, ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        // Recorre reads the whole table, so a detail left from the case before would be found
        // first.
        base.exec(QStringLiteral("DELETE FROM MV_ASIENTOS"));
        for (const auto& [cuenta, detalle] : c.lineas)
            Linea(QString::fromLatin1(cuenta), "1", "Detalle", QString::fromLatin1(detalle));
        EXPECT_EQ(Recorre().concepto, QString::fromLatin1(c.concepto));
    }
}

// The lines of a collection in their order: two applications, a customer
// line, cash, an own cheque, a card and two withholdings.
TEST_F(LineaPagoTest, ReceiptLinesInOrder) {
    Config(QStringLiteral("IncluirCuitLibrador"), QStringLiteral("si"));
    Aplicaciones(2);
    Linea("1.3.01", "-2165.5", "Detalle", "'Cobranza D''Alessio marzo'");
    Linea("1.1.01", "465.50");
    Linea("1.1.02", "400.00", "ChPropio, NROCOMPROBANTEBANCARIO, tj_observaciones, IdBanco, Vencimiento",
          "1, 'abc123', ' 20-12345678-9 ', '011', '2024-03-15'");
    Linea("1.1.04", "700.00", "TJ_NroCupon, TJ_NroSocio, TJ_cuotas", "'a77', '4540', 3");
    Linea("2.1.05", "100.00");
    Linea("2.1.08", "69.00");
    Genera();
    // Six lines make five rows. The customer line is passed over in the same pass that prints the
    // cash, whereas each withholding is a line the step accepts, so it ends its pass and leaves a
    // blank right half.
    EXPECT_EQ(Derechas(), (QStringList{
                              "CAJA|\\N|\\N|\\N|465,50|   1",
                              "CAJA CHEQUES(Propio)|ABC123 (20/12345678/9)|011-BANCO UNO|15/03/2024|400,00|   1",
                              "VISA(Propio)|A77|Socio: 4540| Nº Cuotas 3|700,00|   1",
                              "\\N|\\N|\\N|\\N|\\N|\\N",
                              "\\N|\\N|\\N|\\N|\\N|\\N",
                          }));
    // The payment means add up to 465.50 + 400 + 700 = 1565.50. The 69 stays in the other
    // withholdings because 2.1.08 has no SU setting, which is also why SUSS is zero.
    const Totales t = Recorre();
    EXPECT_EQ(t.medios, Pesos("1565.50"));
    EXPECT_EQ(t.iva + t.otras, Pesos("169"));
    EXPECT_EQ(t.suss, Currency());
    EXPECT_EQ(t.concepto, QStringLiteral("Cobranza D'Alessio marzo"));
    EXPECT_TRUE(op.boxes.isEmpty());
}

TEST_F(LineaPagoTest, PointRegionalSettingChangesOnlyTheDecimalMark) {
    // This locale groups thousands with a comma when it formats numbers, so the expected 1234.50
    // also shows that no grouping is applied.
    ReglasRegionales punto{QLocale(QLocale::English, QLocale::UnitedStates)};
    Linea("1.1.01", "1234.5");
    Genera();
    EXPECT_EQ(Columna(Filas(), "COLUMNA8"), QStringList{"1234.50"});
}

// With the chart of accounts missing every check fails; the operator
// ignores each failure and the call ends with no payment row.
TEST_F(LineaPagoTest, ChecksThatFailCountAsNotHolding) {
    base.exec(QStringLiteral("DROP TABLE MA_CUENTAS"));
    // The answer has to be set before the run, since the failing checks ask while Genera is
    // working. It stays in force for Recorre further down.
    op.AnswerAllWith(runtime::vbIgnore);
    Linea("1.1.01", "10");
    Linea("2.1.05", "100");
    Genera();
    // The lines drive: the one pass tries both and prints neither.
    EXPECT_EQ(Derechas(), (QStringList{"\\N|\\N|\\N|\\N|\\N|\\N"}));
    EXPECT_FALSE(op.boxes.isEmpty());
    // The formulas have fixed positions, 5 for the payment means and 7 for VAT, even though this
    // list started out empty.
    EXPECT_EQ(formulas.value(5), QStringLiteral("Prm_ImporteMP = '0,00'"));
    EXPECT_EQ(formulas.value(7), QStringLiteral("Prm_RetIVA = '0,00'"));
    const Totales t = Recorre();
    EXPECT_EQ(t.iva, Currency());
    EXPECT_EQ(t.otras, Currency());
    EXPECT_EQ(t.medios, Currency());
}

// Each of the three lines would raise the error again, so a step that carried on after Abort would
// show up as further boxes.
TEST_F(LineaPagoTest, LeavingTheRoutineStopsTheStep) {
    base.exec(QStringLiteral("DROP TABLE MA_CUENTAS"));
    Linea("1.1.01", "10");
    Linea("1.1.02", "10");
    Linea("1.1.03", "10");
    op.AnswerAllWith(runtime::vbAbort);
    Genera();
    // The routine's own box, answered Abort, is the last one shown: no
    // further line is tried and nothing is stored.
    ASSERT_FALSE(op.boxes.isEmpty());
    const QString rutina = QStringLiteral("GeneraAuxiliarRecibo_PagoCobranza");
    EXPECT_TRUE(op.boxes.last().title.contains(rutina));
    // Counts only boxes titled with the routine's name, as boxes with other titles may come before
    // it. Exactly one means the routine was left at the first Abort.
    int deLaRutina = 0;
    for (const auto& b : op.boxes) deLaRutina += b.title.contains(rutina);
    EXPECT_EQ(deLaRutina, 1);
    EXPECT_TRUE(Filas().isEmpty());
}

}  // namespace
}  // namespace recibo_test
