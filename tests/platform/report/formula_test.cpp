// The formula language on one row of known cells: comparisons with the
// database's text rule, dates, LIKE, precedence, Null; its errors; the
// report formulas and the sort fields.
#include "platform/report/formula.h"
#include "platform/report/report_error.h"

#include <QDateTime>
#include <cmath>
#include <gtest/gtest.h>

using report::SelectionFormula;

namespace {

// The row every case reads: field -> column.
const QStringList kFields = {"t.a", "t.n", "t.d", "mv_asientos.numero asiento", "t.z", "t.s", "t.c", "t.code", "t.big",
                             "t.bigtext", "t.half"};

QVector<QVariant> Row(const QString& a) {
    return {QVariant(a), QVariant(5), QVariant(QDateTime(QDate(2021, 6, 30), QTime(15, 40))), QVariant(12),
            QVariant(), QVariant(QStringLiteral("30/06/2021")), QVariant(QStringLiteral(" 12 ")),
            QVariant(QStringLiteral("                    10001")), QVariant(qint64(9007199254740993LL)),
            QVariant(QStringLiteral("9007199254740993")), QVariant(9007199254740992.0)};
}

bool Eval(const QString& formula, const QString& a = QStringLiteral("abc")) {
    SelectionFormula f = SelectionFormula::Parse(formula);
    f.Bind([](const QString& key) { return int(kFields.indexOf(key)); }, QStringLiteral("Prueba.rpt"));
    return f.Matches(Row(a));
}

runtime::Error ErrorOf(const QString& formula) {
    try {
        Eval(formula);
    } catch (const runtime::Error& e) {
        return e;
    }
    ADD_FAILURE() << "no error for " << formula.toStdString();
    return {};
}

struct Case {
    const char* formula;
    const char* a;  // the text field {T.A}
    bool expected;
};

}  // namespace

class Selection : public ::testing::TestWithParam<Case> {};

TEST_P(Selection, EvaluatesOnTheRow) {
    const Case& c = GetParam();
    EXPECT_EQ(Eval(QString::fromUtf8(c.formula), QString::fromUtf8(c.a)), c.expected) << c.formula;
}

INSTANTIATE_TEST_SUITE_P(
    Table, Selection,
    ::testing::Values(
        // Texts: case and trailing blanks ignored, accents count.
        Case{"{T.A} = 'ABC  '", "abc", true}, Case{"{T.A} = ' abc'", "abc", false},
        Case{"{T.A} <> 'Azúcar'", "Azucar", true}, Case{"{T.A} = 'AZÚCAR'", "azúcar", true},
        Case{"{T.A} < 'abd'", "ABC", true}, Case{"{T.A} >= \"ABC\"", "abc", true},
        Case{"{T.A} = 'D''ALESSIO'", "D'Alessio", true},
        // LIKE: * and ?, the field without its surrounding blanks.
        Case{"{T.A} LIKE 'A*'", "abc", true}, Case{"{T.A} LIKE 'A?C'", "abc", true},
        Case{"{T.A} like 'A?'", "abc", false}, Case{"{T.CODE} LIKE '1*'", "", true},
        Case{"{T.CODE} LIKE '2*'", "", false}, Case{"NOT {T.A} LIKE 'x*'", "abc", true},
        // Precedence: NOT, then AND, then OR; keywords in any case.
        Case{"{T.N} = 5 OR {T.N} = 2 AND {T.A} = 'x'", "abc", true},
        Case{"({T.N} = 5 OR {T.N} = 2) AND {T.A} = 'x'", "abc", false},
        Case{"{T.N} = 5 and {T.A} = 'abc'", "abc", true}, Case{"not {T.N} = 5 Or {T.N} = 5", "", true},
        Case{"NOT ({T.N} = 5 OR {T.N} = 6)", "", false},
        // Numbers, blanks inside a field name, tonumber and trims.
        Case{"{MV_ASIENTOS.NUMERO ASIENTO} = 12", "", true}, Case{"{ mv_asientos . numero asiento } > 11.5", "", true},
        Case{"tonumber({T.C}) = 12", "", true}, Case{"{T.C} = 12", "", true},
        Case{"TrimLeft(TrimRight({T.C})) = '12'", "", true}, Case{"Trim({T.CODE}) = '10001'", "", true},
        Case{"TrimRight({T.C}) = '12'", "", false}, Case{"{T.N} >= -5 AND {T.N} <= 10", "", true},
        Case{"{T.N} > -5.5 and -3 < {T.N}", "", true},
        // Whole numbers past 2^53 compare by their digits: 2^53 + 1 is not
        // 2^53, which is the double it rounds to; a double compares exactly.
        Case{"{T.BIG} = 9007199254740993", "", true}, Case{"{T.BIG} = 9007199254740992", "", false},
        Case{"{T.BIG} > 9007199254740992", "", true}, Case{"{T.BIG} < 9007199254740994", "", true},
        Case{"{T.BIGTEXT} = 9007199254740993", "", true}, Case{"{T.BIGTEXT} = 9007199254740992", "", false},
        Case{"tonumber({T.BIGTEXT}) = 9007199254740993", "", true},
        Case{"{T.HALF} = 9007199254740992", "", true}, Case{"{T.HALF} < 9007199254740993", "", true},
        Case{"{T.BIG} = -9007199254740993", "", false}, Case{"{T.BIG} < 9223372036854775807", "", true},
        // Dates: a Date against a date-time compares the date part.
        Case{"{T.D} <= Date(2021,06,30)", "", true}, Case{"{T.D} >= Date(2021,6,30)", "", true},
        Case{"{T.D} < Date(2021,6,30)", "", false}, Case{"{T.D} > DateTime(2021,6,30,15,39,59)", "", true},
        Case{"{T.S} = Date(2021,6,30)", "", true}, Case{"{T.A} = Date(2021,6,30)", "no es fecha", false},
        // Null compares false, whatever the operator.
        Case{"{T.Z} = 'x'", "", false}, Case{"{T.Z} <> 'x'", "", false}, Case{"NOT ({T.Z} = 'x')", "", false},
        Case{"{T.Z} LIKE '*'", "", false}, Case{"{T.Z} = 'x' OR {T.N} = 5", "", true},
        // ... and unknown, as in SQL: NOT keeps it unknown, AND and OR decide
        // only where the other side does.
        Case{"NOT NOT ({T.Z} = 1)", "", false}, Case{"NOT NOT NOT ({T.Z} = 1)", "", false},
        Case{"NOT ({T.Z} = 'x' OR {T.N} = 999)", "", false}, Case{"NOT ({T.Z} = 'x' OR {T.N} = 5)", "", false},
        Case{"NOT ({T.Z} = 'x' AND {T.N} = 5)", "", false}, Case{"NOT ({T.Z} = 'x' AND {T.N} = 999)", "", true},
        Case{"NOT (NOT ({T.N} = 5) OR {T.Z} LIKE 'x')", "", false},
        Case{"NOT NOT ({T.N} = 5 OR {T.Z} = 1)", "", true},
        // LIKE: the pattern's * and ? are wildcards also where the value holds them.
        Case{"{T.A} LIKE 'a*'", "a*b", true}, Case{"{T.A} LIKE '*'", "*_", true},
        Case{"{T.A} LIKE 'a*c'", "a**c", true}, Case{"{T.A} LIKE '?b'", "?b", true},
        Case{"{T.A} LIKE '*?'", "*", true}, Case{"{T.A} LIKE 'a*'", "*a", false},
        // LIKE's blanks: the value without them on either side, the pattern
        // without those on its right (a right-aligned code matches "1000*").
        Case{"{T.A} LIKE 'ab*  '", "  abc  ", true}, Case{"{T.A} LIKE '* *'", "  ab  ", false},
        Case{"{T.A} LIKE ' a*'", "  ab", false}, Case{"{T.A} LIKE 'a b*'", " a bc", true},
        // An empty or blank selection keeps the row.
        Case{"", "", true}, Case{"   ", "", true}));

struct ErrorCase {
    const char* formula;
    long number;
    const char* message;
};

class SelectionError : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(SelectionError, IsRaisedWithAClearMessage) {
    const ErrorCase& c = GetParam();
    const runtime::Error e = ErrorOf(QString::fromUtf8(c.formula));
    EXPECT_EQ(e.Number, c.number) << c.formula;
    EXPECT_EQ(e.Source, "Motor de reportes");
    EXPECT_EQ(e.Description, QString::fromUtf8(c.message)) << c.formula;
}

INSTANTIATE_TEST_SUITE_P(
    Table, SelectionError,
    ::testing::Values(
        ErrorCase{"{T.A} = 'abc", report::err::FormulaSeleccion,
                  "Error en la fórmula de selección (posición 9): falta la comilla de cierre del texto"},
        ErrorCase{"{T.A} = ", report::err::FormulaSeleccion,
                  "Error en la fórmula de selección (posición 9): la fórmula termina antes de tiempo"},
        ErrorCase{"{T.A} = 'x' AND", report::err::FormulaSeleccion,
                  "Error en la fórmula de selección (posición 16): la fórmula termina antes de tiempo"},
        ErrorCase{"{T.A = 'x'", report::err::FormulaSeleccion,
                  "Error en la fórmula de selección (posición 1): falta la llave de cierre del campo"},
        ErrorCase{"UpperCase({T.A}) = 'X'", report::err::FormulaSeleccion,
                  "Error en la fórmula de selección (posición 1): función desconocida «UpperCase»"},
        ErrorCase{"{T.A} = 'x' {T.N} = 5", report::err::FormulaSeleccion,
                  "Error en la fórmula de selección (posición 13): no se esperaba «{T.N}»"},
        ErrorCase{"({T.N} = 5", report::err::FormulaSeleccion,
                  "Error en la fórmula de selección (posición 11): se esperaba «)»"},
        ErrorCase{"{T.D} = Date(2021,2,31)", report::err::FormulaSeleccion,
                  "Error en la fórmula de selección (posición 9): Date no es una fecha válida"},
        ErrorCase{"{T.D} = Date(2021,6,99999999999)", report::err::FormulaSeleccion,
                  "Error en la fórmula de selección (posición 21): Date no es una fecha válida"},
        ErrorCase{"{T.A} = 'x' AND AND {T.N} = 1", report::err::FormulaSeleccion,
                  "Error en la fórmula de selección (posición 17): falta un valor antes de «AND»"},
        ErrorCase{"{T.N} -5", report::err::FormulaSeleccion,
                  "Error en la fórmula de selección (posición 7): carácter inesperado «-»"},
        ErrorCase{"{T.A} ; 1", report::err::FormulaSeleccion,
                  "Error en la fórmula de selección (posición 7): carácter inesperado «;»"},
        // Digits of another script are no number (they would read as 0).
        ErrorCase{"{T.N} = ٣", report::err::FormulaSeleccion,
                  "Error en la fórmula de selección (posición 9): carácter inesperado «٣»"},
        ErrorCase{"{T.N} = 1٠", report::err::FormulaSeleccion,
                  "Error en la fórmula de selección (posición 10): carácter inesperado «٠»"},
        ErrorCase{"{V_MA_ARTICULOS.Inexistente} = 'x'", report::err::CampoInexistente,
                  "El campo {V_MA_ARTICULOS.Inexistente} no existe en el reporte Prueba.rpt"}));

TEST(SelectionDepth, DeepNestingIsAnErrorNotACrash) {
    for (const QString& open : {QStringLiteral("("), QStringLiteral("NOT "), QStringLiteral("Trim(")}) {
        const QString deep = open.repeated(100000) + "{T.N} = 5";
        const runtime::Error e = ErrorOf(deep);
        EXPECT_EQ(e.Number, report::err::FormulaSeleccion);
        EXPECT_TRUE(e.Description.contains("demasiados niveles")) << e.Description.toStdString();
    }
    // A long flat chain is no nesting at all.
    QStringList terms;
    for (int i = 0; i < 20000; ++i) terms << "{T.N} = 5";
    EXPECT_TRUE(Eval(terms.join(" AND ")));
    // The limit is 200 levels, each "(" and each NOT one level.
    struct Level {
        QString open, close;
        int levels;  // levels each repetition adds
    };
    for (const Level& l : {Level{"(", ")", 1}, Level{"NOT ", "", 1}, Level{"Trim(", ")", 1},
                           Level{"NOT (", ")", 2}}) {
        const int fits = 200 / l.levels;
        auto nested = [&](int n) { return l.open.repeated(n) + "{T.A} = 'x'" + l.close.repeated(n); };
        EXPECT_NO_THROW(Eval(nested(fits))) << l.open.toStdString();
        EXPECT_TRUE(ErrorOf(nested(fits + 1)).Description.contains("demasiados niveles")) << l.open.toStdString();
    }
    // Levels side by side do not add up.
    const QString fifty = QString("(").repeated(150) + "{T.N} = 5" + QString(")").repeated(150);
    EXPECT_TRUE(Eval(fifty + " AND NOT NOT " + fifty + " OR " + fifty));
    // NOT over a comparison of a nested formula evaluates each part once:
    // twenty-five levels finish at once (each level used to double the work).
    QString negated = "{T.N} = 5";
    for (int i = 0; i < 25; ++i) negated = "NOT (Trim(" + negated + ") = 'x')";
    EXPECT_TRUE(Eval(negated));
}

// --- report formulas ----------------------------------------------------------------

TEST(FormulaValues, NamesAnyCaseEmptyEntriesSkippedLaterEntryWins) {
    report::FormulaValues f;
    f.Add({"", "empresa = 'O''Brien'", "", "Condicion IVA='Responsable Inscripto'", "  ", "Vacia = ''", ""});
    EXPECT_EQ(f.Value("EMPRESA"), "O'Brien");
    EXPECT_EQ(f.Value(" condicion iva "), "Responsable Inscripto");
    EXPECT_TRUE(f.Contains("vacia"));
    EXPECT_EQ(f.Value("Vacia"), "");
    f.Add("CodigoPostal = 'ORIGINAL'");
    f.Add("codigopostal='DUPLICADO'");
    EXPECT_EQ(f.Value("CodigoPostal"), "DUPLICADO");
    EXPECT_EQ(f.Items().size(), 4);
    // A value written without doubling its quote keeps it.
    f.Add("empresa = 'D'Alessio'");
    EXPECT_EQ(f.Value("empresa"), "D'Alessio");
}

TEST(FormulaValues, AnEntryNotNameEqualsQuotedValueIsAnError) {
    for (const char* bad : {"empresa", "= 'x'", "empresa = x", "empresa = 'x", "empresa 'x'"}) {
        report::FormulaValues f;
        try {
            f.Add(QString::fromUtf8(bad));
            ADD_FAILURE() << bad;
        } catch (const runtime::Error& e) {
            EXPECT_EQ(e.Number, report::err::FormulaIncorrecta);
            EXPECT_EQ(e.Description, QStringLiteral("La fórmula «%1» no tiene la forma nombre = 'valor'").arg(bad));
        }
    }
}

// --- sort fields -------------------------------------------------------------------------

TEST(SortFields, SignsBracesAndEmptyEntries) {
    const auto s = report::ParseSortFields({"+{V.FechaHora}", "", " -{V.IdArticulo} ", "{V.Usuario}"});
    ASSERT_EQ(s.size(), 3);
    EXPECT_EQ(s[0].reference, "{V.FechaHora}");
    EXPECT_FALSE(s[0].descending);
    EXPECT_TRUE(s[1].descending);
    EXPECT_FALSE(s[2].descending);
    for (const char* bad : {"V.FechaHora", "+V.FechaHora", "+{V.FechaHora}x", "+{}"}) {
        EXPECT_THROW(report::ParseSortFields({QString::fromUtf8(bad)}), runtime::Error) << bad;
    }
}

TEST(SortFields, CellsCompareAsTheDatabaseWithNullFirst) {
    EXPECT_EQ(report::CompareCells(QVariant(QString("abc ")), QVariant(QString("ABC"))), 0);
    EXPECT_LT(report::CompareCells(QVariant(), QVariant(QString("a"))), 0);
    EXPECT_LT(report::CompareCells(QVariant(2), QVariant(10)), 0);
    EXPECT_GT(report::CompareCells(QVariant(QDateTime(QDate(2021, 7, 1), QTime(0, 5))),
                                   QVariant(QDateTime(QDate(2021, 6, 30), QTime(23, 0)))), 0);
}

TEST(SortFields, CellsThatCompareEqualShareTheirKey) {
    // Cells of one kind: equal by CompareCells exactly when their keys are
    // (dates: an equal key is their day, CompareCells still decides).
    const QList<QVariant> cells = {
        QVariant(), QVariant(QString("Harina")), QVariant(QString("harina  ")), QVariant(QString("HARINA")),
        QVariant(QString(" harina")), QVariant(QString("Hárina")), QVariant(QString("hÁrina")),
        QVariant(QString("straße")), QVariant(QString("STRASSE")), QVariant(QString("")), QVariant(QString("   ")),
        QVariant(1), QVariant(1.0), QVariant(qint64(1)), QVariant(true), QVariant(0), QVariant(-0.0),
        QVariant(qint64(9007199254740993LL)), QVariant(qint64(9007199254740992LL)), QVariant(2.5),
        QVariant(QDate(2021, 6, 30)), QVariant(QDateTime(QDate(2021, 6, 30), QTime(0, 0))),
        QVariant(QDateTime(QDate(2021, 6, 30), QTime(15, 40))), QVariant(QDate(2021, 7, 1))};
    for (const QVariant& a : cells)
        for (const QVariant& b : cells) {
            const QString ka = report::CellKey(a), kb = report::CellKey(b);
            ASSERT_FALSE(ka.isEmpty());
            if (ka[0] != kb[0]) continue;  // other kinds: looked up apart
            const bool equal = report::CompareCells(a, b) == 0;
            if (equal) {
                EXPECT_EQ(ka, kb) << a.toString().toStdString() << " / " << b.toString().toStdString();
            } else if (ka[0] != u'd') {
                EXPECT_NE(ka, kb) << a.toString().toStdString() << " / " << b.toString().toStdString();
            }
        }
    EXPECT_TRUE(report::CellKey(QVariant(std::nan(""))).isEmpty());
}
