/*
 * Checks the cell values of a prepared report before they are used: binary data where no image is
 * shown, numbers that are not finite, and sums that would overflow. CheckValues first gathers from
 * the band texts which cells are printed as text and which are summed, then passes the main rows
 * and those of each known sub-report through the same Checker.
 */
#include "value_checks.h"

#include "report_error.h"

#include "platform/runtime/regional.h"
#include "platform/runtime/vb.h"

#include <QSet>
#include <cmath>

namespace report {

namespace {

// A null byte array counts as an empty cell, not as binary data, so it is accepted in any column.
bool IsBytes(const QVariant& v) { return v.typeId() == QMetaType::QByteArray && !runtime::IsNull(v); }

// A number as {Suma(...)} reads it: a number, or a text that holds one.
bool SummedNumber(const QVariant& v, double& d) {
    if (runtime::NumberOf(v, &d)) return true;
    if (v.typeId() != QMetaType::QString) return false;
    bool ok = false;
    d = runtime::ParseNumber(v.toString().trimmed(), &ok);
    return ok;
}

// Keeps only a reference to the report, for its name in the messages; the totals are local to
// Rows, so each row list starts from zero.
class Checker {
public:
    explicit Checker(const PreparedReport& r) : r_(r) {}

    void Rows(const QStringList& fields, const QVector<Row>& rows, const QList<ColumnDef>& columns,
              const QSet<int>& textCells, const QSet<int>& summed) {
        QVector<double> magnitude(fields.size(), 0.0);
        for (qsizetype i = 0; i < rows.size(); ++i) {
            const Row& row = rows[i];
            for (int c = 0; c < row.size() && c < fields.size(); ++c) {
                const QVariant& v = row[c];
                if (IsBytes(v)) {
                    // The first fields are the columns, position by position; fields after them
                    // have no column and are judged by the band texts alone.
                    if (c < columns.size() && !columns[c].image.IsSet())
                        Fail(err::DatoBinario,
                             QStringLiteral("El campo %1 del reporte %2 tiene datos binarios: la columna no es una imagen")
                                 .arg(fields[c], r_.name));
                    // Applies to image columns too: a picture may be shown in its column but not
                    // named in a band text.
                    if (textCells.contains(c))
                        Fail(err::DatoBinario,
                             QStringLiteral("El campo %1 del reporte %2 tiene datos binarios: un texto no puede "
                                            "mostrarlos")
                                 .arg(fields[c], r_.name));
                    continue;
                }
                double d = 0;
                // Stops NaN as well as both infinities, whether or not the field is summed.
                if (runtime::NumberOf(v, &d) && !std::isfinite(d))
                    Fail(err::ValorNoFinito, QStringLiteral("El campo %1 del reporte %2 tiene un valor infinito (fila %3)")
                                                 .arg(fields[c], r_.name)
                                                 .arg(i + 1));
                if (summed.contains(c) && SummedNumber(v, d)) {
                    // Adding absolute values gives a bound for the sum of any group of rows, in
                    // any order. Two cells of 1e308 exceed the largest double, about 1.8e308, and
                    // are refused; so are 1e308 and -1e308, although their total is 0.
                    magnitude[c] += std::fabs(d);
                    if (!std::isfinite(magnitude[c]))
                        Fail(err::ValorNoFinito,
                             QStringLiteral("La suma del campo %1 del reporte %2 no es un número finito")
                                 .arg(fields[c], r_.name));
                }
            }
        }
    }

private:
    const PreparedReport& r_;
};

// The cells of `fields` that the band texts name, as values and as sums.
void BandCells(const ReportDefinition& d, const PreparedReport& r, QSet<int>& text, QSet<int>& summed) {
    auto band = [&](const Band& b) {
        for (const BandRow& row : b)
            for (const TextLine& l : row) {
                auto it = BandTokens().globalMatch(l.text);
                while (it.hasNext()) {
                    const auto m = it.next();
                    // Group 3 of the match is the field of a sum, group 4 that of a plain value;
                    // other tokens name no cell to check. A field not found gives a negative
                    // index, which matches no cell because Rows counts from 0.
                    if (m.capturedLength(3)) summed.insert(r.FieldIndex(m.captured(3).trimmed()));
                    else if (m.capturedLength(4)) text.insert(r.FieldIndex(m.captured(4).trimmed()));
                }
            }
    };
    for (const Band* b : {&d.header, &d.footer, &d.reportHeader, &d.reportFooter}) band(*b);
    for (const GroupDef& g : d.groups) {
        band(g.head);
        band(g.foot);
    }
}

}  // namespace

void CheckValues(const PreparedReport& r) {
    Checker check(r);
    QSet<int> text, summed;
    BandCells(r.definition, r, text, summed);
    const QStringList fields = r.fields.isEmpty() ? PreparedReport::RowFields(r.definition) : r.fields;
    check.Rows(fields, r.rows, r.definition.columns, text, summed);
    // The sets are empty because the band texts were resolved against the main report's fields,
    // whose positions mean nothing in a sub-report's rows. The column and finite-number tests
    // still apply there.
    for (const PreparedSubreport& s : r.subreports)
        if (const SubreportDef* def = r.definition.Subreport(s.name))
            check.Rows(s.fields, s.rows, def->columns, {}, {});
}

}  // namespace report
