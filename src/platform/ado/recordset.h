// ADO's Recordset as a client-side snapshot: the rows are read when it
// opens. Fields are found by name without regard to case. AddNew, Edit,
// Update and CancelUpdate write through parameterised INSERT and UPDATE
// statements by primary key (or rowid) of the single table of the query.
#pragma once

#include "ado_types.h"
#include "platform/runtime/error.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <memory>
#include <vector>

namespace ado {

class Connection;
class Recordset;
class RecordsetFill;

namespace detail {
// One cell of a snapshot, 16 bytes: a number in place, text (UTF-8) and
// bytes as a slice of the snapshot's byte store, any other value in a side
// list. The values are made when a field is read.
struct Cell {
    enum Kind : quint8 { Null, Int, BigInt, Bool, Double, Utf8, Bytes, Other };
    union {
        qint64 i;
        double d;
        struct {
            quint32 block;
            quint32 offset;
        } at;
    };
    quint32 length;  // of a slice
    Kind kind;
};
}  // namespace detail

// Describes one column of a recordset.
struct FieldInfo {
    QString name;
    int type = adVarChar;      // ADO's type number
    int definedSize = 0;       // characters for text, bytes for numbers
    QString baseTable;         // for updates
    QString baseColumn;
    bool isKey = false;
    QString collation;         // the base column's declared collation, where the engine knows it
};

// A field of the current row; a light handle into its recordset.
class Field {
public:
    Field(Recordset* rs, int index) : rs_(rs), index_(index) {}
    QString Name() const;
    QVariant Value() const;          // a null QVariant for Null
    void SetValue(const QVariant& v);  // only while adding or editing
    int Type() const;
    int DefinedSize() const;
    int ActualSize() const;
    bool IsNull() const { return Value().isNull(); }

private:
    Recordset* rs_;
    int index_;
};

class Recordset {
public:
    Recordset();
    ~Recordset();

    // Opens a query (or a table name with adCmdTable) on an open connection.
    // Throws runtime::Error (recorded in the connection's Errors) on failure.
    void Open(const QString& source, Connection& connection, int cursorType = adOpenForwardOnly,
              int lockType = adLockReadOnly, int options = adCmdText);
    void Close();
    int State() const { return open_ ? adStateOpen : adStateClosed; }
    QString Source() const { return source_; }
    int CursorType() const { return cursorType_; }
    int LockType() const { return lockType_; }

    // EOF and BOF (the C library owns the name EOF).
    bool Eof() const;
    bool Bof() const;
    void MoveFirst();
    void MoveNext();
    void MovePrevious();
    void MoveLast();
    void Move(int rows);
    int RecordCount() const;
    int AbsolutePosition() const;  // 1-based; -1 outside the rows

    int FieldCount() const;
    Field Fields(int index);
    Field Fields(const QString& name);  // throws Error 3265 when absent
    bool HasField(const QString& name) const;
    const FieldInfo& Info(int index) const;

    // Updates. Edit is implied by SetValue on the current row when the lock
    // type allows updates; a read-only recordset throws 3251.
    void AddNew();
    void Edit();
    void Update();
    void CancelUpdate();
    void Delete();
    int EditMode() const { return editMode_; }

private:
    friend class Field;
    friend class RecordsetFill;  // the engines fill the snapshot through it
    void SetColumns(const QList<FieldInfo>& columns, bool hiddenRowid = false);
    // The same with the columns' names already indexed (NameIndex of them).
    void SetColumns(const QList<FieldInfo>& columns, bool hiddenRowid, const QHash<QString, int>& byName);
    // Each case-folded column name, and each name as given, to its first
    // column.
    static QHash<QString, int> NameIndex(const QList<FieldInfo>& columns);
    void AppendRow(const QVector<QVariant>& row);
    void appendCell(const QVariant& v);
    void appendSlice(detail::Cell::Kind kind, const char* data, qsizetype n);
    QVariant cellValue(int row, int column) const;  // typed by its column
    QVariant storedValue(const detail::Cell& c) const;
    int rowCount() const { return int(rows_.size()); }
    detail::Cell& newCell();
    detail::Cell cellFor(const QVariant& v);
    const detail::Cell& cellAt(int row, int column) const;
    void SetOpened(const QString& source, Connection* connection, int cursorType, int lockType);
    void SetUpdateTarget(const QString& table, bool hiddenRowid, const QStringList& keyColumns);
    void InferColumnType(int index);
    int indexOf(const QString& name) const;
    void requireRow() const;
    void requireOpen() const;
    void requireUpdatable() const;
    Connection* liveConnection() const;  // throws 3709 when gone or closed
    [[noreturn]] void failWrite(const runtime::Error& e) const;
    QVariant valueAt(int index) const;
    void setValueAt(int index, const QVariant& v);
    void insertRow();
    void updateRow();
    QStringList keyWhere(int row, QVariantList& params) const;
    QString columnInTable(int index) const;  // "" when the column is not the table's
    void clearRows();

    bool open_ = false;
    QString source_;
    Connection* connection_ = nullptr;
    int cursorType_ = adOpenForwardOnly;
    int lockType_ = adLockReadOnly;
    QList<FieldInfo> columns_;
    // The snapshot. Cells are written row after row, width_ cells a row (the
    // columns, then the hidden rowid when there is one), into blocks that
    // never move once written; text and bytes go to blocks of a byte store
    // likewise. rows_ holds the written rows in their order (a deleted row
    // leaves it; its cells stay unused).
    static constexpr int kCellBlockBits = 14;
    static constexpr qsizetype kCellBlock = qsizetype(1) << kCellBlockBits;
    static constexpr qsizetype kByteBlock = 1 << 20;
    struct ByteBlock {
        std::unique_ptr<char[]> data;
        qsizetype size = 0;
        qsizetype capacity = 0;
    };
    void newCellBlock();
    void releaseBlocks();  // to the pool of blocks kept for the next snapshot
    detail::Cell& cellRef(int row, int column);
    std::vector<std::unique_ptr<detail::Cell[]>> cellBlocks_;
    detail::Cell* nextCell_ = nullptr;   // where the next cell goes
    detail::Cell* cellBlockEnd_ = nullptr;
    int rowLeft_ = 0;                    // cells still to write in the current row
    int physicalRows_ = 0;
    std::vector<ByteBlock> byteBlocks_;
    QVector<QVariant> others_;
    QVector<int> rows_;
    int width_ = 0;
    int pos_ = 0;                 // row index; -1 before the first, rows_.size() after the last
    int editMode_ = adEditNone;
    QVector<QVariant> buffer_;    // the row being added or edited
    QVector<bool> changed_;
    QHash<QString, int> byName_;  // NameIndex of the columns
    std::weak_ptr<bool> connectionAlive_;
    QString updateTable_;
    bool hiddenRowid_ = false;
    QStringList keyColumns_;
    bool deletedCurrent_ = false;  // the current row was deleted; the next move stays
};

inline detail::Cell& Recordset::newCell() {
    if (nextCell_ == cellBlockEnd_) newCellBlock();
    detail::Cell& c = *nextCell_++;
    if (--rowLeft_ == 0) {
        rowLeft_ = width_;
        rows_.append(physicalRows_++);
    }
    return c;
}

}  // namespace ado
