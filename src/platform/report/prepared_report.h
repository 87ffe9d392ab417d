// A report ready to paint: its definition, formulas, print date and the
// selected rows. Each row holds one cell per column of the definition, then
// one per field of the bands, groups and links (fields).
#pragma once

#include "definition.h"
#include "formula.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

namespace report {

using Row = QVector<QVariant>;

// A sub-report switched on for the job, with its rows: one cell per column
// of its definition, then one per link field.
struct PreparedSubreport {
    QString name;
    QStringList fields;
    QVector<Row> rows;
};

struct PreparedReport {
    QString name;                 // the report file's name, for messages
    ReportDefinition definition;
    FormulaValues formulas;
    QString selection;
    QStringList sort;
    QDateTime printDate;
    QStringList fields;           // "View.Field" of each cell of a row
    QVector<Row> rows;
    QList<PreparedSubreport> subreports;

    // The cell index of a field (found as FieldKey finds it), -1 when none.
    int FieldIndex(const QString& field) const;
    // The columns' fields followed by the definition's band fields.
    static QStringList RowFields(const ReportDefinition& d);
};

}  // namespace report
