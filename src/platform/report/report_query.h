// The definition's query: checked when the file is read (one SELECT, nothing
// else), and the query a print runs, with the plain comparisons of the
// selection formula in its WHERE so that the server returns only the rows
// that can pass. The report still tests every row it gets back: the WHERE
// only ever keeps a row the formula keeps.
#pragma once

#include "formula.h"

#include "platform/ado/recordset.h"

#include <QList>
#include <QString>
#include <functional>

namespace report {

// Refuses a query that is not one SELECT statement (or WITH ... SELECT):
// another statement, a second one after it, SELECT ... INTO. Literals and
// comments are read as the server reads them. Throws the reader's error
// "El archivo <path> no es un reporte válido: <detalle>".
void RequireOneSelect(const QString& query, const QString& path);

// Runs a query and gives its columns; it is handed queries that return no row.
using ColumnsOf = std::function<QList<ado::FieldInfo>(const QString& sql)>;

// The query to run for `selection`:
//   SELECT * FROM (
//   <query>
//   ) q WHERE q.[V.F] = 'x' AND ...
// (after the query's WITH list, when it has one), holding each comparison of
// the selection's AND chain that the server answers as the report does:
//   {V.F} = 'text' and <> 'text' on a text column (also inside Trim,
//     TrimLeft, TrimRight: LTRIM/RTRIM cut the same blanks), under the
//     database's collation (case and trailing blanks ignored);
//   {V.F} op number, any of = <> < <= > >=, on a numeric column.
// Dates, LIKE, ranges of texts and the rest stay with the report alone.
// `query` comes back as it is when no comparison qualifies, or when it
// cannot stand as a subquery (a column without a name or named twice, "*",
// ORDER BY, FOR, OPTION). `columnsOf` learns the column types from the
// wrapped query with "WHERE 1 = 0".
QString QueryForSelection(const QString& query, const SelectionFormula& selection, const ColumnsOf& columnsOf);

}  // namespace report
