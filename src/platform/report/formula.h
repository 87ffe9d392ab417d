// The report's formula language: the selection formula parsed into a tree
// and evaluated on fetched rows, the report formulas "name = 'value'" and
// the sort fields "+{T.f}" / "-{T.f}".
//
// Selection grammar (keywords and field names in any case):
//   or      := and { OR and }
//   and     := not { AND not }
//   not     := NOT not | compare
//   compare := operand [ ( = | <> | < | <= | > | >= | LIKE ) operand ]
//   operand := {View.Field} | 'text' ('' is a quote) | "text" | number
//            | Date(y,m,d) | DateTime(y,m,d,h,mi,s)
//            | TrimLeft(x) | TrimRight(x) | Trim(x) | tonumber(x) | ( or )
// Texts compare as the database does (case and trailing blanks ignored,
// accents count); a Date against a date-time compares the date part; a text
// against a date is read as a date. Numbers are written with ASCII digits.
//
// Null: a comparison or LIKE with a Null side is unknown, as in SQL, and so
// is NOT of it; AND is false when any part is false, OR true when any part
// is true, and otherwise either is unknown when a part is. A row is kept
// only when its formula is true, so NOT NOT ({T.i} = 1) keeps what
// {T.i} = 1 keeps.
//
// LIKE: "*" is any run of characters and "?" one character, always (also
// where the value holds a "*" or "?"); letters compare without regard to
// case. Blanks differ from "=": the value is matched without its blanks on
// either side and the pattern without its trailing blanks, so a code stored
// right-aligned ("      10001") matches "1000*" as typed in a report
// filter, and a pattern padded on the right matches the short value.
#pragma once

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <functional>
#include <memory>

namespace report {

struct Node;

// A field reference as a formula writes it, in the form used to find it:
// "{ V_MA_ARTICULOS . IdRubro }" -> "v_ma_articulos.idrubro".
QString FieldKey(const QString& reference);

// Compares two cells as the report does (texts as the database, numbers,
// dates); Null sorts first. Used by the sort.
int CompareCells(const QVariant& a, const QVariant& b);
// Whether a main row's cell and a sub-report row's cell link: equal as
// CompareCells finds them, except that a date or date-time (or a text read as
// one against a date) links by its day, whatever its time.
bool LinkedCells(const QVariant& main, const QVariant& sub);
// A key for looking cells up by equality: two cells of one kind that
// CompareCells finds equal get the same key, led by the kind ('0' Null, 't'
// text, 'n' number, 'd' date: its day only, so equal keys of dates still
// need CompareCells). Cells of two kinds may be equal under other keys (the
// text "5" and the number 5). Empty for a number that equals everything (NaN).
QString CellKey(const QVariant& v);

// A comparison of the formula's top-level AND chain between a field (bare
// or inside TrimLeft/TrimRight/Trim) and a constant text or number: a row
// that fails it fails the whole formula. A constant written on the left is
// turned round ('x' < {V.F} is {V.F} > 'x').
struct FieldComparison {
    QString field;  // as written, "{V.F}"
    bool trimLeft = false, trimRight = false;
    QString op;     // = <> < <= > >=
    QVariant value; // QString or double
};

class SelectionFormula {
public:
    SelectionFormula();
    ~SelectionFormula();
    SelectionFormula(SelectionFormula&&) noexcept;
    SelectionFormula& operator=(SelectionFormula&&) noexcept;

    // Parses the formula. An empty (or blank) formula selects every row.
    // Throws runtime::Error "Error en la fórmula de selección (posición n): ...".
    static SelectionFormula Parse(const QString& text);

    bool IsEmpty() const { return !root_; }
    // The field references the formula names, as written ("{V.F}").
    QStringList Fields() const;
    // The comparisons of the top-level AND chain that FieldComparison
    // describes; the chain's other terms are left out.
    QList<FieldComparison> AndChain() const;
    // Resolves each field to a column index; columnOf gets the field key and
    // answers -1 when there is none, which raises "El campo {X.y} no existe
    // en el reporte <reportName>".
    void Bind(const std::function<int(const QString& key)>& columnOf, const QString& reportName);
    // Whether the row passes. Bind first.
    bool Matches(const QVector<QVariant>& row) const;

private:
    std::unique_ptr<Node> root_;
};

// The report formulas by name: names trimmed and compared without regard to
// case. Add parses "name = 'value'" entries, skipping empty ones anywhere;
// a later entry of the same name replaces the earlier one.
class FormulaValues {
public:
    // Throws runtime::Error when an entry is not "name = 'value'".
    void Add(const QStringList& entries);
    void Add(const QString& entry);
    void Set(const QString& name, const QString& value);
    QString Value(const QString& name) const;
    bool Contains(const QString& name) const;
    // name -> value, names as last written.
    QList<QPair<QString, QString>> Items() const;

private:
    QHash<QString, int> index_;               // folded name -> position
    QList<QPair<QString, QString>> items_;
};

// One sort field.
struct SortField {
    QString reference;  // "{T.f}" as written
    bool descending = false;
};
// Parses "+{T.f}" / "-{T.f}" entries (a bare "{T.f}" sorts ascending);
// empty entries are skipped. Throws runtime::Error on anything else.
QList<SortField> ParseSortFields(const QStringList& entries);

}  // namespace report
