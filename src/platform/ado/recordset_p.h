// How the engines fill a recordset's snapshot. Internal to the ado layer
// (and the tests that build a recordset by hand); callers see Recordset only.
#pragma once

#include "recordset.h"

#include <limits>

namespace ado {

class RecordsetFill {
public:
    explicit RecordsetFill(Recordset& rs) : rs_(rs) {}

    // Starts a new snapshot with these columns (and no rows). With
    // hiddenRowid each row carries one more cell, the table's rowid.
    void SetColumns(const QList<FieldInfo>& columns, bool hiddenRowid = false) {
        rs_.SetColumns(columns, hiddenRowid);
    }
    // The same with the names indexed once (NameIndex of them).
    void SetColumns(const QList<FieldInfo>& columns, bool hiddenRowid, const QHash<QString, int>& byName) {
        rs_.SetColumns(columns, hiddenRowid, byName);
    }
    // Each case-folded column name, and each name as given, to its first
    // column: made once for columns that many snapshots share.
    static QHash<QString, int> NameIndex(const QList<FieldInfo>& columns) { return Recordset::NameIndex(columns); }
    // A whole row (shorter rows are padded with Null).
    void AppendRow(const QVector<QVariant>& row) { rs_.AppendRow(row); }

    // A row cell by cell, in column order: the engine's fast way.
    void AddNull() { add(detail::Cell::Null).i = 0; }
    // An int when it fits, else a long long.
    void AddInt(qint64 v) {
        add(v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max() ? detail::Cell::Int
                                                                                        : detail::Cell::BigInt)
            .i = v;
    }
    void AddBigInt(qint64 v) { add(detail::Cell::BigInt).i = v; }
    void AddBool(bool v) { add(detail::Cell::Bool).i = v ? 1 : 0; }
    void AddDouble(double v) { add(detail::Cell::Double).d = v; }
    void AddText(const char* utf8, qsizetype n) { rs_.appendSlice(detail::Cell::Utf8, utf8, n); }
    void AddBytes(const char* data, qsizetype n) { rs_.appendSlice(detail::Cell::Bytes, data, n); }
    // The table that AddNew/Edit/Delete write to. With hiddenRowid each row
    // carries the table's rowid after its visible columns; otherwise rows
    // are found by keyColumns (the primary key).
    void SetUpdateTarget(const QString& table, bool hiddenRowid, const QStringList& keyColumns) {
        rs_.SetUpdateTarget(table, hiddenRowid, keyColumns);
    }
    // A computed column takes its type and size from its values.
    void InferColumnType(int index) { rs_.InferColumnType(index); }
    // Opens the filled snapshot, as Recordset::Open leaves it.
    void SetOpened(const QString& source, Connection* connection, int cursorType, int lockType) {
        rs_.SetOpened(source, connection, cursorType, lockType);
    }

private:
    detail::Cell& add(detail::Cell::Kind kind) {
        detail::Cell& c = rs_.newCell();
        c.kind = kind;
        c.length = 0;
        return c;
    }
    Recordset& rs_;
};

}  // namespace ado
