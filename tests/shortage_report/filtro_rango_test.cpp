/*
 * Checks how ArmaFormulaFiltro turns a list of range rows into one selection formula, or rejects
 * them with a message. Small helpers build text, date and number rows, and Casos pairs such rows
 * with the exact formula or message expected. The table test runs each case with and without the
 * message argument and has the report engine parse the accepted formulas. The second test goes a
 * step further: it evaluates the formula against single values, so quoting is judged by what it
 * selects and not only by its text.
 */
#include "shortage_report/filtro_rango.h"

#include "platform/report/formula.h"
#include "platform/runtime/error.h"

#include <QVector>
#include <gtest/gtest.h>

namespace {

const QString kProveedor = QStringLiteral("{V_MA_ARTICULOS.cuentaproveedor}");
const QString kRubro = QStringLiteral("{V_MA_ARTICULOS.idrubro}");
const QString kFecha = QStringLiteral("{v_mv_faltantes.Fechahora}");
const QString kX = QStringLiteral("{X.c}");
const QString kF = QStringLiteral("{F.n}");

// The defaults give a text row whose field is compared as stored. With sinRecorte at 0 a text
// field is wrapped in TrimLeft(TrimRight(...)) instead. An empty op joins the row to the earlier
// ones with AND.
FiltroRango Fila(const QString& desde, const QString& hasta, const QString& campo, std::int16_t tipo = 129,
                 std::int16_t sinRecorte = -1, const QString& op = {}) {
    return FiltroRango{desde, hasta, campo, tipo, sinRecorte, op};
}
// Type 7 makes the bounds dates: "15/06/2021" becomes Date(2021,06,15) in the formula, and the 0
// adds no trimming here.
FiltroRango Fecha(const QString& desde, const QString& hasta) { return Fila(desde, hasta, kFecha, 7, 0); }
// The type decides which numbers pass. With 2 the value 40000 is refused, with 20 it is accepted;
// 4 and 5 take decimals, with a comma or a point.
FiltroRango Numero(const QString& desde, const QString& hasta, std::int16_t tipo = 2) {
    return Fila(desde, hasta, kF, tipo, 0);
}

// The main form's five rows.
QList<FiltroRango> Formulario(const QString& proveedorDesde, const QString& proveedorHasta, const QString& fechaDesde,
                              const QString& fechaHasta) {
    // Blank rows add nothing to the formula, so the expected texts mention just the supplier and
    // date rows that a case fills in. The supplier row is the one built with trimming.
    return {Fila({}, {}, QStringLiteral("{V_MA_ARTICULOS.IdArticulo}")), Fila({}, {}, kRubro),
            Fila(proveedorDesde, proveedorHasta, kProveedor, 129, 0), Fila({}, {}, QStringLiteral("{V_MA_ARTICULOS.idTipo}")),
            Fecha(fechaDesde, fechaHasta)};
}

// An empty mensaje marks a case that must pass. That is why AllBlank, whose formula is empty too,
// still counts as accepted.
struct Caso {
    const char* nombre;
    QList<FiltroRango> filas;
    QString formula;  // when it passes
    QString mensaje;  // when it fails
};

// The formula variable holds this before each call. An accepted list replaces it, even with an
// empty text, while a rejected one must leave it untouched.
const QString kVieja = QStringLiteral("{Y.z} = 'anterior'");

// The expected texts are compared to the last blank. Each bound ends in a blank and the joiner
// brings its own, hence the two blanks before AND. A pattern in the From value opens a group with
// " (" and the row closes it with ")". Two patterns in a row are joined by OR, any other pair by
// AND.
QList<Caso> Casos() {
    // A row's joiner is written only when an earlier row has produced text. In the lower-case
    // joiner case the blank first row gives nothing, so the second row's " OR " is dropped and the
    // third row's " or " appears as typed. The joiner is still checked on a blank row, which is
    // why XOR fails there. The first failing row ends the work, so its message is the one
    // reported.
    return {
        {"WorkedExample", Formulario("0001", "0099", "01/06/2021", "30/06/2021"),
         "TrimLeft(TrimRight({V_MA_ARTICULOS.cuentaproveedor})) >= '0001'  AND "
         "TrimLeft(TrimRight({V_MA_ARTICULOS.cuentaproveedor})) <= '0099'  AND "
         "{v_mv_faltantes.Fechahora} >= Date(2021,06,01)  AND {v_mv_faltantes.Fechahora} <= Date(2021,06,30) ",
         {}},
        {"AllBlank", Formulario("", "  ", "", ""), "", {}},
        {"CategoryAsStored", {Fila("0003", "0007", kRubro)},
         "{V_MA_ARTICULOS.idrubro} >= '0003'  AND {V_MA_ARTICULOS.idrubro} <= '0007' ", {}},
        {"SupplierPatternAlone", Formulario("12*", "", "", ""),
         " (TrimLeft(TrimRight({V_MA_ARTICULOS.cuentaproveedor})) LIKE '12*' )", {}},
        {"TwoPatterns", {Fila("A*", "B*", kX)}, " ({X.c} LIKE 'A*'  OR {X.c} LIKE 'B*' )", {}},
        {"ValueThenPattern", {Fila("A", "B*", kX)}, "{X.c} >= 'A'  AND {X.c} LIKE 'B*' ", {}},
        {"PatternThenValue", {Fila("A*", "B", kX)}, " ({X.c} LIKE 'A*'  AND {X.c} <= 'B' )", {}},
        {"ToValueOnly", Formulario("", "0099", "", ""),
         "TrimLeft(TrimRight({V_MA_ARTICULOS.cuentaproveedor})) <= '0099' ", {}},
        {"ValuesKeepTheirBlanks", {Fila(" 0001 ", "", kX)}, "{X.c} >= ' 0001 ' ", {}},
        {"LowerCaseJoinerAndFirstOperatorIgnored",
         {Fila("", "", kRubro, 129, -1, "or"), Fila("a", "b", kX, 129, -1, " OR "), Fila("c", "", kF, 129, -1, " or ")},
         "{X.c} >= 'a'  AND {X.c} <= 'b'  or {F.n} >= 'c' ", {}},
        {"XorOnBlankRow", {Fila("a", "b", kX), Fila("", "", kRubro, 129, -1, "XOR")}, {},
         "Operador logico incorrecto"},
        {"TextFromAfterTo", {Fila("b", "A", kX)}, {}, "Desde Mayor que Hasta, Campo : {X.c}"},
        {"TextOrderIgnoresCase", {Fila("a", "A", kX)}, "{X.c} >= 'a'  AND {X.c} <= 'A' ", {}},
        // Texts in order as the database compares them: accents after their
        // letter, leading blanks counted (as the formula compares them).
        {"AccentedFromBeforeLaterLetter", {Fila("É", "oÑ", kX)}, "{X.c} >= 'É'  AND {X.c} <= 'oÑ' ", {}},
        {"AccentedLetterBeforeLaterPlainOne", {Fila("á", "Z", kX)}, "{X.c} >= 'á'  AND {X.c} <= 'Z' ", {}},
        {"AccentedToBeforeFrom", {Fila("B", "Á", kX)}, {}, "Desde Mayor que Hasta, Campo : {X.c}"},
        {"RightAlignedCodesInOrder", {Fila("  9", " 10", kX)}, "{X.c} >= '  9'  AND {X.c} <= ' 10' ", {}},
        // A pattern is no bound: "A*" or "*" selects every value, "a*" with
        // "a" keeps "a" itself.
        {"PatternsInAnyOrder", {Fila("A*", "*", kX)}, " ({X.c} LIKE 'A*'  OR {X.c} LIKE '*' )", {}},
        {"PatternThenItsPrefix", {Fila("a*", "a", kX)}, " ({X.c} LIKE 'a*'  AND {X.c} <= 'a' )", {}},
        {"LaterRowsNotLookedAt", {Fila("b", "A", kX), Fila("", "", kRubro, 129, -1, "XOR")}, {},
         "Desde Mayor que Hasta, Campo : {X.c}"},
        {"EqualDates", {Fecha("15/06/2021", "15/06/2021")},
         "{v_mv_faltantes.Fechahora} >= Date(2021,06,15)  AND {v_mv_faltantes.Fechahora} <= Date(2021,06,15) ", {}},
        {"ToDateBeforeFromDate", {Fecha("15/06/2021", "14/06/2021")}, {},
         "Fecha Desde Mayor que Hasta , Campo : {v_mv_faltantes.Fechahora}"},
        {"FromDateAlone", {Fecha("1/6/21", "")}, "{v_mv_faltantes.Fechahora} >= Date(2021,06,01) ", {}},
        {"ImpossibleToDateAlone", {Fecha("", "31/02/2021")}, {},
         "Fecha Desde Incorrecta , Campo : {v_mv_faltantes.Fechahora}"},
        {"ImpossibleFromDateAlone", {Fecha("31/02/2021", "")}, {},
         "Fecha Desde Incorrecta , Campo : {v_mv_faltantes.Fechahora}"},
        {"ImpossibleToDateInRange", {Fecha("01/02/2021", "31/02/2021")}, {},
         "Fecha Desde Incorrecta , Campo : {v_mv_faltantes.Fechahora}"},
        {"DateThatIsText", {Fecha("ayer", "")}, {}, "Fecha Desde Incorrecta , Campo : {v_mv_faltantes.Fechahora}"},
        {"NumbersInOrder", {Numero("9", "10")}, "{F.n} >= 9  AND {F.n} <= 10 ", {}},
        {"NumbersOutOfOrder", {Numero("10", "9")}, {}, "Desde Mayor que Hasta, Campo : {F.n}"},
        {"NumberToOnly", {Numero("", "10")}, "{F.n} <= 10 ", {}},
        {"NegativeNumbers", {Numero("-5", "-1", 20)}, "{F.n} >= -5  AND {F.n} <= -1 ", {}},
        {"LettersInANumberRow", {Numero("abc", "")}, {}, "Valor Incorrecto , Campo : {F.n}"},
        {"FormulaTextInANumberRow", {Numero("1 OR 1=1", "")}, {}, "Valor Incorrecto , Campo : {F.n}"},
        {"LettersInTheToValue", {Numero("1", "9x")}, {}, "Valor Incorrecto , Campo : {F.n}"},
        {"BeyondSixteenBits", {Numero("40000", "")}, {}, "Valor Incorrecto , Campo : {F.n}"},
        {"ThirtyTwoBits", {Numero("40000", "", 20)}, "{F.n} >= 40000 ", {}},
        {"CurrencyAsSixteenBits", {Numero("1,5", "", 6)}, {}, "Valor Incorrecto , Campo : {F.n}"},
        {"DecimalsWithComma", {Numero("1,5", "2", 5)}, "tonumber({F.n}) >= 1.5  AND tonumber({F.n}) <= 2 ", {}},
        {"DecimalsOutOfOrder", {Numero("2.5", "2,25", 4)}, {}, "Desde Mayor que Hasta, Campo : {F.n}"},
        {"PatternInANumberRow", {Numero("1*", "")}, " ({F.n} LIKE '1*' )", {}},
        {"PatternInADecimalRow", {Numero("1*", "", 5)}, {}, "Valor Incorrecto , Campo : {F.n}"},
        {"ApostropheDoubled", {Fila("D'ALESSIO", "D'ALESSIO", kX)},
         "{X.c} >= 'D''ALESSIO'  AND {X.c} <= 'D''ALESSIO' ", {}},
        {"ApostropheInPattern", {Fila("D'A*", "", kX)}, " ({X.c} LIKE 'D''A*' )", {}},
        {"QuoteBreakingAttempt", {Fila("x' OR 'a'='a", "", kX, 129, 0)},
         "TrimLeft(TrimRight({X.c})) >= 'x'' OR ''a''=''a' ", {}},
    };
}

TEST(ArmaFormulaFiltro, TableOfRows) {
    for (const Caso& c : Casos()) {
        // Names the case in a failure, since all of them share the same expectations.
        SCOPED_TRACE(c.nombre);
        // The starting message shows that a successful call leaves the message argument alone.
        QString formula = kVieja, mensaje = QStringLiteral("sin mensaje");
        ArmaFormulaFiltro(c.filas, formula, &mensaje);
        if (c.mensaje.isEmpty()) {
            EXPECT_EQ(formula, c.formula);
            EXPECT_EQ(mensaje, "sin mensaje");
            // The report engine reads every formula built here.
            EXPECT_NO_THROW(report::SelectionFormula::Parse(formula));
        } else {
            EXPECT_EQ(mensaje, c.mensaje);
            // The rows before the failing one may have been good, yet no part of their formula may
            // reach the caller.
            EXPECT_EQ(formula, kVieja);
        }
        // Without the message argument the outcome for the formula is the same.
        QString sinMensaje = kVieja;
        ArmaFormulaFiltro(c.filas, sinMensaje);
        EXPECT_EQ(sinMensaje, c.mensaje.isEmpty() ? c.formula : kVieja);
    }
}

// A quoted value selects exactly what was typed, apostrophes included,
// and cannot widen the selection.
TEST(ArmaFormulaFiltro, QuotedValuesSelectWhatWasTyped) {
    // Builds the formula, parses it and evaluates it on a row of one column holding valor.
    const auto selecciona = [](const QList<FiltroRango>& filas, const QString& valor) {
        QString formula;
        ArmaFormulaFiltro(filas, formula);
        auto f = report::SelectionFormula::Parse(formula);
        // The resolver gets the field name without braces and in lower case, so {X.c} arrives as
        // x.c and maps to column 0. Any other name gets -1.
        f.Bind([](const QString& key) { return key == QStringLiteral("x.c") ? 0 : -1; }, QStringLiteral("prueba"));
        return f.Matches(QVector<QVariant>{valor});
    };
    const QList<FiltroRango> dalessio = {Fila("D'ALESSIO", "D'ALESSIO", kX)};
    EXPECT_TRUE(selecciona(dalessio, "D'ALESSIO"));
    // The comparison ignores case and trailing blanks, so this value equals both bounds.
    EXPECT_TRUE(selecciona(dalessio, "d'alessio  "));
    EXPECT_FALSE(selecciona(dalessio, "DALESSIO"));

    // With its apostrophes doubled the whole text is one From value. "B" sorts before it and is
    // left out, while "zzz" sorts after it because z follows the apostrophe. Were the text read as
    // formula, 'a'='a' would let "B" in as well.
    const QList<FiltroRango> ataque = {Fila("zz' OR 'a'='a", "", kX)};
    EXPECT_FALSE(selecciona(ataque, "B"));
    EXPECT_TRUE(selecciona(ataque, "zzz"));

    // The doubled apostrophe stands for one in a pattern too, so DALESSIO, which lacks it, does
    // not match.
    const QList<FiltroRango> patron = {Fila("D'A*", "", kX)};
    EXPECT_TRUE(selecciona(patron, "D'ALESSIO"));
    EXPECT_FALSE(selecciona(patron, "DALESSIO"));
}

}  // namespace
