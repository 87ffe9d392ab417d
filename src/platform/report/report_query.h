// The definition's query: checked when the file is read (one SELECT, nothing
// else), and the queries a print runs: the main query with those comparisons
// of the selection formula in its WHERE that the server answers as the report
// does, and a sub-report's query narrowed to the link values of the main rows.
// The report still tests every row it gets back; a WHERE written here may
// keep more rows than the report does, never fewer.
#pragma once

#include "formula.h"

#include "platform/ado/recordset.h"

#include <QList>
#include <QString>
#include <functional>

namespace report {

// Refuses a query that is not one SELECT statement (or WITH ... SELECT):
// another statement, a second one after it, SELECT ... INTO. Literals and
// comments are read as the server reads them; a "GO" line counts as the
// end of a statement. Throws the reader's error "El archivo <path> no es un
// reporte válido: <detalle>"; `where` (" en el subreporte «S»") goes after
// "la consulta" in it.
void RequireOneSelect(const QString& query, const QString& path, const QString& where = {});

// Runs a query and gives its columns; it is handed queries that return no row.
using ColumnsOf = std::function<QList<ado::FieldInfo>(const QString& sql)>;

// The query to run for `selection`:
//   SELECT * FROM (
//   <query>
//   ) q WHERE q.[V.F] = 'x' AND ...
// (after the query's WITH list, when it has one), holding each comparison of
// the selection's AND chain that the server answers as the report does. A
// column qualifies only as a plain column of a base table (the engine names
// its table and column) in a query without UNION, EXCEPT or INTERSECT:
// expressions (CASE, COALESCE, ||) and the parts of a UNION may give values
// the server compares otherwise. Then:
//   {V.F} = 'text' and <> 'text' on a text column whose collation is
//     SQLSERVER_CI (case and trailing blanks ignored, as in the report); a
//     column without it, or whose collation the engine does not tell, stays
//     with the report. TrimRight is left out (the collation ignores those
//     blanks) and the column stays bare, so its index serves; under
//     TrimLeft or Trim the rows with leading blanks also go to the report:
//     (q.[V.F] = 'x' OR (q.[V.F] > '' AND q.[V.F] < '!'));
//   {V.F} op number, any of = <> < <= > >=, on a numeric column, when the
//     number is below 2^53 in size (beyond it a double literal stands for
//     several integers, which the server tells apart and the report does not).
// Dates, LIKE, ranges of texts and the rest stay with the report alone.
// `query` comes back as it is when no comparison qualifies, or when it
// cannot stand as a subquery (a column without a name or named twice, "*",
// ORDER BY, FOR, OPTION). `columnsOf` learns the columns from the wrapped
// query with "WHERE 1 = 0".
QString QueryForSelection(const QString& query, const SelectionFormula& selection, const ColumnsOf& columnsOf);

// A link of a sub-report: its field in the sub-report's query and the main
// rows' values of the field it is linked to, one per main row, in the same
// order for every link.
struct LinkValues {
    QString field;
    QList<QVariant> values;
};

// The queries that fetch the rows of `query` that may be linked to the main
// rows: the query wrapped as above with "q.[F] IN (...)" for each link the
// server compares as the report links cells, joined by AND, at most 500
// values to a list; no query fetches a row another one fetched. A link
// qualifies when its column does as above and every value is of the
// column's kind: a text, a number below 2^53 in size, or, on a date
// column, a date, looked up by its day as the report links dates: a range
// on the stored value per run of days ("q.[F] >= CONVERT(datetime,
// 'yyyymmdd', 112) AND q.[F] < CONVERT(date, ...)"), which an index serves; the
// rows whose stored value is not in the server's form 'yyyy-mm-dd hh:mm:ss'
// come apart, by their day ("CONVERT(varchar(10), q.[F], 23) IN (...)") in
// the list of that day, and those of no readable day ("... NOT LIKE
// '____-__-__'") in the link's first list only; the report may still read
// them as dates. One date link at most, looked up last. Empty (fetch the
// whole query) when no link qualifies. No main rows: one query that fetches
// no row (its columns still checked).
QStringList QueriesForLinks(const QString& query, const QList<LinkValues>& links, const ColumnsOf& columnsOf);

}  // namespace report
