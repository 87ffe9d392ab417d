// The left half of the receipt rows: the applied voucher's type and number,
// date, total and open balance from their sources, the amount applied, the
// three left totals, and the rows of applications the loop left over.
#include "recibo_fixture.h"
#include "receipts_accounting/genera_auxiliar_recibo.h"

#include <gtest/gtest.h>

namespace recibo_test {
namespace {

const QString kFactura = QStringLiteral("000100001234A");

class MitadIzquierdaTest : public ReciboTest {
protected:
    void SetUp() override {
        ReciboTest::SetUp();
        Cuenta(QStringLiteral("1.1.01"), QStringLiteral("CAJA"), QStringLiteral("EF"));
    }
    // An application of the receipt to the invoice FC id.
    void AplicaA(const QString& id, const QString& importe, const QString& cuenta = QStringLiteral("C001")) {
        Aplicacion("CB", kRecibo, "CB", kRecibo, "FC", id, cuenta, importe);
    }
    // n cash lines in the receipt's entry.
    void Lineas(int n) {
        for (int i = 1; i <= n; ++i) Asiento("CB", kRecibo, QStringLiteral("1.1.01"), QString::number(10 * i));
    }
    // A line of the invoice's own entry: account, IMPORTE, further columns
    // and their literals.
    void AsientoFactura(const QString& cuenta, const QString& importe, const QString& columnas,
                        const QString& valores, const QString& id = kFactura) {
        Asiento(QStringLiteral("FC"), id, cuenta, importe, columnas, valores);
    }
    // The invoice's header in the sales (V_MV_CPTE) or purchases (C_MV_CPTE) table.
    void Cabecera(const char* tabla, const QString& fecha, const QString& importe,
                  const QString& cuenta = QStringLiteral("C001"), const QString& id = kFactura) {
        base.exec(QStringLiteral("INSERT INTO %1 (TC, IDCOMPROBANTE, CUENTA, FECHA, IMPORTE) VALUES ('  FC', "
                                 "'%2', '%3', '%4', %5)")
                      .arg(QLatin1String(tabla), id, cuenta, fecha, importe));
    }
    void Saldo(const QString& saldo, const QString& cuenta = QStringLiteral("C001"), const QString& id = kFactura) {
        base.exec(QStringLiteral("INSERT INTO VE_SALDOAPLICACION (TCO_ORIGEN, SUCURSAL_ORIGEN, NUMERO_ORIGEN, "
                                 "LETRA_ORIGEN, CUENTA, SALDO) VALUES ('  FC', '%1', '%2', '%3', '%4', %5)")
                      .arg(id.mid(0, 4), id.mid(4, 8), id.mid(12, 1), cuenta, saldo));
    }
    void Genera(const QString& cuenta = QString()) {
        GeneraAuxiliarRecibo_PagoCobranza(QStringLiteral("CB"), kRecibo.mid(0, 4), kRecibo.mid(4, 8),
                                          kRecibo.mid(12, 1), cuenta, formulas, 1, -1);
    }
    // The formula of that name, as built.
    QString Formula(const char* nombre) const {
        for (const QString& f : formulas)
            if (f.startsWith(QLatin1String(nombre) + QLatin1Char(' '))) return f;
        return QString();
    }
    // The left half of a row: COLUMNA1, 2, 3, 9, 11 (Null as \N).
    static QStringList Izquierda(const Fila& f) {
        QStringList r;
        for (const char* c : {"COLUMNA1", "COLUMNA2", "COLUMNA3", "COLUMNA9", "COLUMNA11"})
            r << (f.value(QLatin1String(c)).isNull() ? QStringLiteral("\\N") : f.value(QLatin1String(c)).toString());
        return r;
    }
    void Limpia() {
        for (const char* t : {"MV_APLICACION", "MV_ASIENTOS", "V_MV_CPTE", "C_MV_CPTE", "VE_SALDOAPLICACION",
                              "V_TA_CPTE"})
            base.exec(QStringLiteral("DELETE FROM ") + QLatin1String(t));
    }
    QStringList formulas{QStringLiteral("cero")};
};

// Entry lines drive (one application, two lines): the sales header first;
// else the invoice's own entry with its subsidiary-journal date when it has
// one and its header amount; the balance, "0" without a row.
TEST_F(MitadIzquierdaTest, LinesDriveDateTotalAndBalanceFromTheirSources) {
    struct Caso {
        const char* nombre;
        bool enVentas;          // V_MV_CPTE: 10/02/2024, 1000
        bool enAsiento;         // the invoice's entry: FECHA 01/03/2024, CABIMPORTE 1500, IMPORTE 99
        const char* subdiario;  // its FECHASUBDIARIO ("NULL")
        const char* saldo;      // nullptr: no balance row
        QStringList izquierda, totales;
    };
    const Caso casos[] = {
        {"the sales header wins over the entry", true, true, "'2024-03-05'", nullptr,
         {"10/02/2024", "  FC-000100001234A", "700,00", "1000,00", "0"}, {"1000,00", "700.00", "0,00"}},
        {"the entry's subsidiary-journal date", false, true, "'2024-03-05 00:00:00'", "0",
         {"05/03/2024", "  FC-000100001234A", "700,00", "1500,00", "0,00"}, {"1500,00", "700.00", "0,00"}},
        {"without it the entry's date", false, true, "NULL", "765.5",
         {"01/03/2024", "  FC-000100001234A", "700,00", "1500,00", "765,50"}, {"1500,00", "700.00", "765,50"}},
        {"found nowhere, a Null balance", false, false, "NULL", "NULL",
         {"\\N", "  FC-000100001234A", "700,00", "\\N", "0"}, {"0,00", "700.00", "0,00"}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        Limpia();
        AplicaA(kFactura, QStringLiteral("700"));
        Lineas(2);
        if (c.enVentas) Cabecera("V_MV_CPTE", QStringLiteral("2024-02-10"), QStringLiteral("1000"));
        if (c.enAsiento)
            AsientoFactura(QStringLiteral("C001"), QStringLiteral("99"),
                           QStringLiteral("FECHA, FECHASUBDIARIO, CABIMPORTE"),
                           QStringLiteral("'2024-03-01', %1, 1500").arg(QLatin1String(c.subdiario)));
        if (c.saldo) Saldo(QLatin1String(c.saldo));
        Genera();
        const QList<Fila> filas = Filas();
        ASSERT_EQ(filas.size(), 2);
        EXPECT_EQ(Izquierda(filas[0]), c.izquierda);
        EXPECT_EQ(Izquierda(filas[1]), QStringList(5, QStringLiteral("\\N")));
        EXPECT_EQ((QStringList{Formula("Prm_ImporteCpte"), Formula("Prm_ImporteAplicado"),
                               Formula("Prm_ImporteSaldo")}),
                  (QStringList{"Prm_ImporteCpte = '" + c.totales[0] + "'",
                               "Prm_ImporteAplicado = '" + c.totales[1] + "'",
                               "Prm_ImporteSaldo = '" + c.totales[2] + "'"}));
        EXPECT_TRUE(op.boxes.isEmpty());
    }
}

// The account filter takes Cuenta trimmed in all three statements; blanks
// only add no filter.
TEST_F(MitadIzquierdaTest, TheAccountFilterIsTheTrimmedCuentaInEveryStatement) {
    Cabecera("V_MV_CPTE", QStringLiteral("2024-02-10"), QStringLiteral("1000"), QStringLiteral("Y"));
    AsientoFactura(QStringLiteral("Y"), QStringLiteral("99"), QStringLiteral("FECHA, CABIMPORTE"),
                   QStringLiteral("'2024-03-01', 111"));
    AsientoFactura(QStringLiteral("X"), QStringLiteral("99"), QStringLiteral("FECHA, CABIMPORTE"),
                   QStringLiteral("'2024-03-02', 222"));
    Saldo(QStringLiteral("20"), QStringLiteral("X"));
    AplicaA(kFactura, QStringLiteral("5"), QStringLiteral("X"));
    Lineas(2);

    Genera(QStringLiteral(" X  "));
    EXPECT_EQ(Izquierda(Filas().value(0)),
              (QStringList{"02/03/2024", "  FC-000100001234A", "5,00", "222,00", "20,00"}));

    Genera(QStringLiteral("   "));
    EXPECT_EQ(Izquierda(Filas().value(0)),
              (QStringList{"10/02/2024", "  FC-000100001234A", "5,00", "1000,00", "20,00"}));
}

// Two applications and four lines: rows 3 and 4 carry no left half; a
// Null part of the origin leaves its COLUMNA2 Null.
TEST_F(MitadIzquierdaTest, LeftHalfOnlyWhileApplicationsLast) {
    AplicaA(kFactura, QStringLiteral("100"));
    AplicaA(QStringLiteral("000100001240A"), QStringLiteral("50.25"));
    base.exec(QStringLiteral("UPDATE MV_APLICACION SET LETRA_ORIGEN = NULL WHERE NUMERO_ORIGEN = '00001240'"));
    Cabecera("V_MV_CPTE", QStringLiteral("2024-02-10"), QStringLiteral("1000"));
    Lineas(4);
    Genera();
    const QList<Fila> filas = Filas();
    ASSERT_EQ(filas.size(), 4);
    EXPECT_EQ(Columna(filas, "COLUMNA2"), (QStringList{"  FC-000100001234A", "\\N", "\\N", "\\N"}));
    EXPECT_EQ(Columna(filas, "COLUMNA3"), (QStringList{"100,00", "50,25", "\\N", "\\N"}));
    EXPECT_EQ(Columna(filas, "COLUMNA11"), (QStringList{"0", "0", "\\N", "\\N"}));
    EXPECT_EQ(Izquierda(filas[2]), QStringList(5, QStringLiteral("\\N")));
    EXPECT_EQ(Izquierda(filas[3]), QStringList(5, QStringLiteral("\\N")));
    EXPECT_EQ(Formula("Prm_ImporteAplicado"), QStringLiteral("Prm_ImporteAplicado = '150.25'"));
}

// Applications drive: the type's system picks the purchases or the sales
// header; a voucher missing there is found in its own entry by the joined
// point of sale, number and letter, which gives FECHA and IMPORTE.
TEST_F(MitadIzquierdaTest, ApplicationsDriveTheSystemPicksTheSource) {
    struct Caso {
        const char* sistema;  // nullptr: the type has no row
        bool enCompras, enVentas;
        const char* fecha;
        const char* total;
    };
    for (const Caso c : {Caso{" compras ", true, true, "11/01/2024", "200,00"},
                         Caso{"COMPRAS", false, true, "13/01/2024", "400,00"},
                         Caso{"VENTAS", true, true, "12/01/2024", "300,00"},
                         Caso{nullptr, true, true, "12/01/2024", "300,00"},
                         Caso{"ventas", true, false, "13/01/2024", "400,00"}}) {
        SCOPED_TRACE(c.sistema ? c.sistema : "(no type row)");
        Limpia();
        if (c.sistema)
            base.exec(QStringLiteral("INSERT INTO V_TA_CPTE (Codigo, SISTEMA) VALUES ('FC', '%1')")
                          .arg(QLatin1String(c.sistema)));
        if (c.enCompras) Cabecera("C_MV_CPTE", QStringLiteral("2024-01-11"), QStringLiteral("200"));
        if (c.enVentas) Cabecera("V_MV_CPTE", QStringLiteral("2024-01-12"), QStringLiteral("300"));
        // Another invoice's entry, and this one's with a subsidiary date and
        // a header amount that this case does not read.
        AsientoFactura(QStringLiteral("C001"), QStringLiteral("1"), QStringLiteral("FECHA, CABIMPORTE"),
                       QStringLiteral("'2024-01-01', 1"), QStringLiteral("000100001234B"));
        AsientoFactura(QStringLiteral("C001"), QStringLiteral("400"),
                       QStringLiteral("FECHA, FECHASUBDIARIO, CABIMPORTE"),
                       QStringLiteral("'2024-01-13', '2024-01-20', 999"));
        Saldo(QStringLiteral("12.5"));
        AplicaA(kFactura, QStringLiteral("0.125"));
        AplicaA(QStringLiteral("000100001235A"), QStringLiteral("0.5"));
        AplicaA(QStringLiteral("000100001236A"), QStringLiteral("7"));
        Lineas(1);
        Genera();
        const QList<Fila> filas = Filas();
        ASSERT_EQ(filas.size(), 3);
        EXPECT_EQ(Izquierda(filas[0]),
                  (QStringList{c.fecha, "  FC-000100001234A", "0,12", c.total, "12,50"}));
        // The others are found nowhere: no date or total, no box.
        EXPECT_EQ(Columna(filas, "COLUMNA3"), (QStringList{"0,12", "0,50", "7,00"}));
        EXPECT_EQ(Columna(filas.mid(1), "COLUMNA1"), (QStringList{"\\N", "\\N"}));
        EXPECT_EQ(Columna(filas.mid(1), "COLUMNA11"), (QStringList{"0", "0"}));
        for (const char* derecha : {"COLUMNA4", "COLUMNA5", "COLUMNA6", "COLUMNA7", "COLUMNA8", "COLUMNA10"})
            EXPECT_EQ(Columna(filas.mid(1), derecha), (QStringList{"\\N", "\\N"})) << derecha;
        // The totals add the rounded cells.
        EXPECT_EQ(Formula("Prm_ImporteAplicado"), QStringLiteral("Prm_ImporteAplicado = '7.62'"));
        EXPECT_EQ(Formula("Prm_ImporteCpte"), QStringLiteral("Prm_ImporteCpte = '%1'").arg(QLatin1String(c.total)));
        EXPECT_EQ(Formula("Prm_ImporteSaldo"), QStringLiteral("Prm_ImporteSaldo = '12,50'"));
        EXPECT_TRUE(op.boxes.isEmpty());
    }
}

// Which list drives decides where the left half comes from: applications
// (on a tie too) read the header the type's system names, entry lines the
// sales header first.
TEST_F(MitadIzquierdaTest, OnATieTheApplicationsDrive) {
    struct Caso {
        int aplicaciones, lineas;
        const char* fecha;
        const char* total;
    };
    for (const Caso c : {Caso{1, 1, "11/01/2024", "200,00"}, Caso{2, 2, "11/01/2024", "200,00"},
                         Caso{2, 1, "11/01/2024", "200,00"}, Caso{1, 2, "12/01/2024", "300,00"}}) {
        SCOPED_TRACE(QStringLiteral("%1/%2").arg(c.aplicaciones).arg(c.lineas).toStdString());
        Limpia();
        base.exec(QStringLiteral("INSERT INTO V_TA_CPTE (Codigo, SISTEMA) VALUES ('FC', 'COMPRAS')"));
        Cabecera("C_MV_CPTE", QStringLiteral("2024-01-11"), QStringLiteral("200"));
        Cabecera("V_MV_CPTE", QStringLiteral("2024-01-12"), QStringLiteral("300"));
        AplicaA(kFactura, QStringLiteral("50"));
        if (c.aplicaciones > 1) AplicaA(QStringLiteral("000100001235A"), QStringLiteral("5"));
        Lineas(c.lineas);
        Genera();
        const QList<Fila> filas = Filas();
        ASSERT_EQ(filas.size(), std::max(c.aplicaciones, c.lineas));
        EXPECT_EQ(Izquierda(filas[0]), (QStringList{c.fecha, "  FC-000100001234A", "50,00", c.total, "0"}));
    }
}

// A missing balance table: one box a row; Ignore leaves COLUMNA11 unset
// and the rest of the row as it is; Abort leaves the formulas as passed.
TEST_F(MitadIzquierdaTest, AMissingBalanceTableAsksOnEveryRow) {
    base.exec(QStringLiteral("DROP TABLE VE_SALDOAPLICACION"));
    AplicaA(kFactura, QStringLiteral("100"));
    AplicaA(QStringLiteral("000100001240A"), QStringLiteral("50"));
    Cabecera("V_MV_CPTE", QStringLiteral("2024-02-10"), QStringLiteral("1000"));
    Lineas(3);

    op.AnswerAllWith(runtime::vbIgnore);
    Genera();
    QList<Fila> filas = Filas();
    ASSERT_EQ(filas.size(), 3);
    EXPECT_EQ(op.boxes.size(), 2);
    EXPECT_EQ(Columna(filas, "COLUMNA11"), (QStringList{"\\N", "\\N", "\\N"}));
    EXPECT_EQ(Columna(filas, "COLUMNA3"), (QStringList{"100,00", "50,00", "\\N"}));
    EXPECT_EQ(Izquierda(filas[0]).first(), QStringLiteral("10/02/2024"));
    EXPECT_EQ(Formula("Prm_ImporteSaldo"), QStringLiteral("Prm_ImporteSaldo = '0,00'"));

    op.boxes.clear();
    op.AnswerAllWith(runtime::vbAbort);
    Genera();
    EXPECT_EQ(op.boxes.size(), 1);
    EXPECT_EQ(formulas.size(), 12);  // as the first build left them
    EXPECT_EQ(Formula("Prm_ImporteAplicado"), QStringLiteral("Prm_ImporteAplicado = '150.00'"));
    EXPECT_TRUE(Filas().isEmpty());
}

// Entry lines drive and the payment-line step passes the two customer
// lines over: the loop ends after two rows and the third application gets
// a row of its own, counted in the totals.
TEST_F(MitadIzquierdaTest, ApplicationsLeftOverByTheLoopGetRowsOfTheirOwn) {
    Cuenta(QStringLiteral("C001"), QStringLiteral("DEUDORES"), QVariant());
    Cuenta(QStringLiteral("1.1.02"), QStringLiteral("CAJA CHEQUES"), QStringLiteral("CH"));
    for (const char* id : {"000100001001A", "000100001002A", "000100001003A"})
        AplicaA(QLatin1String(id), QStringLiteral("100.00"));
    Asiento("CB", kRecibo, QStringLiteral("C001"), QStringLiteral("-200"), QStringLiteral("Detalle"),
            QStringLiteral("'Cobranza D''Alessio'"));
    Asiento("CB", kRecibo, QStringLiteral("C001"), QStringLiteral("-100"));
    Asiento("CB", kRecibo, QStringLiteral("1.1.01"), QStringLiteral("150"));
    Asiento("CB", kRecibo, QStringLiteral("1.1.02"), QStringLiteral("150"));
    Genera();
    const QList<Fila> filas = Filas();
    ASSERT_EQ(filas.size(), 3);
    EXPECT_EQ(Columna(filas, "COLUMNA2"),
              (QStringList{"  FC-000100001001A", "  FC-000100001002A", "  FC-000100001003A"}));
    EXPECT_EQ(Columna(filas, "COLUMNA3"), (QStringList{"100,00", "100,00", "100,00"}));
    EXPECT_EQ(Columna(filas, "COLUMNA11"), (QStringList{"0", "0", "0"}));
    EXPECT_EQ(Columna(filas, "COLUMNA8"), (QStringList{"150,00", "150,00", "\\N"}));
    for (const Fila& f : filas) {
        EXPECT_EQ(f.value("USUARIO").toString(), QStringLiteral("PC1|JUAN"));
        EXPECT_EQ(f.value("TC").toString(), QStringLiteral("  CB"));
        EXPECT_EQ(f.value("IDCOMPROBANTE").toString(), kRecibo);
        EXPECT_EQ(f.value("IDCOMPLEMENTO").toInt(), 0);
        EXPECT_EQ(f.value("TIPO").toString(), QStringLiteral("1"));
    }
    EXPECT_EQ(Formula("Prm_ImporteAplicado"), QStringLiteral("Prm_ImporteAplicado = '300.00'"));
    EXPECT_EQ(Formula("Prm_ImporteMP"), QStringLiteral("Prm_ImporteMP = '300,00'"));
    EXPECT_EQ(Formula("Prm_Concepto"), QStringLiteral("Prm_Concepto = 'Cobranza D''Alessio'"));
}

}  // namespace
}  // namespace recibo_test
