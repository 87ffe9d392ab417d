// The embedded engine: a SQLite file on its own sqlite3 handle (extended
// error codes, declared column types, the registered functions and
// collation), in write-ahead-log mode with a sync at checkpoints only.
// A transaction takes the write lock when it begins (BEGIN IMMEDIATE), so
// that a database another program holds is met, waited for and offered to
// Reintentar before anything is done. Every statement goes through the
// SQL Server dialect rewrite first; the
// rewritten statements are kept prepared, with the literal values of an
// INSERT's VALUES list and of a SELECT's conditions bound as parameters, so
// that statements of one shape are prepared once.
#pragma once

#include "engine.h"

#include "sqlite_dialect.h"

#include <QHash>
#include <QList>

#include <functional>
#include <memory>

struct sqlite3;
struct sqlite3_stmt;

namespace ado {


class SqliteEngine : public Engine {
public:
    SqliteEngine();
    ~SqliteEngine() override;

    QString Source() const override;
    bool IsEmbedded() const override { return true; }
    void Open(const ConnectionTarget& target, int connectionTimeout) override;
    void Close() override;
    bool IsOpen() const override { return handle_ != nullptr; }
    void SetCommandTimeout(int seconds) override;

    bool Run(const QString& sql, Recordset* rows, long* affected, bool keyed,
             QList<runtime::Error>& errors) override;

    void BeginTrans() override;
    void CommitTrans() override;
    void RollbackTrans() override;
    int TransactionLevel() const override { return tranCount_; }

    QStringList PrimaryKey(const QString& table) override;
    long Write(const QString& sql, const QVariantList& params) override;
    QVariant LastInsertKey() override;
    QList<QVariantList> Read(const QString& sql, const QVariantList& params,
                             QStringList* columnNames) override;
    QString Quote(const QString& identifier) const override;
    QVariant Bindable(const QVariant& value, int adoType) const override;

    QList<QPair<QString, QString>> Tables() override;
    QList<ColumnDescription> Columns(const QString& table) override;

    // Creates a new empty database file; throws when it exists or cannot be made.
    static void CreateFile(const QString& path);

private:
    // The error of the last call; reading it ends the present busy wait.
    runtime::Error lastError();
    // A prepared statement of the cache (or a new one when the cached one
    // is still running in an outer call); nullptr for a text of comments
    // only. `uncached` tells whether the caller must finalize it.
    sqlite3_stmt* cached(const QString& sql, bool& uncached);
    // Like cached(), but a text SQLite refuses gives nullptr and no error.
    sqlite3_stmt* tryCached(const QString& sql, bool& uncached);
    void clearCache();
    void bind(sqlite3_stmt* st, const QVariantList& params);
    void exec(const char* sql);
    // Runs one rewritten piece; rows of a row-giving statement go to `rows`
    // when it is not null (and `filled` is still false).
    void runPiece(const dialect::Piece& piece, const dialect::RewriteCache::Shared& shared, Recordset* rows,
                  bool keyed, bool& filled, long& affected, bool& changed);
    void runStatement(const QString& sql, const dialect::RewriteCache::Shared& shared, Recordset* rows,
                      bool keyed, bool& filled, long& affected, bool& changed);
    // The kept statement of a statement whose literals were masked, its
    // values bound; false when there is none (the text is prepared then).
    bool prepareMasked(const dialect::RewriteCache::Shared& shared, sqlite3_stmt*& st, bool& uncached);
    // `sql` is the statement as run: plain column references take their
    // names from it, as written. `kept`: st is a statement of the cache,
    // whose columns, once read, are kept with it.
    void fill(sqlite3_stmt* st, const QString& sql, Recordset& rows, bool hiddenRowid,
              const QString& table, bool kept);
    void dropStatement(sqlite3_stmt* st);
    long writeOnce(const QString& sql, const QVariantList& params);
    void syncTransactionState();
    // The first read of a file just opened, waited for like a statement.
    void firstRead(const QString& path);
    // Whether the operator is asked to wait again for a database another
    // program holds: only when waiting can mend it (the error came after the
    // wait, and the transaction, if any, is still there). A Cancelar turns
    // `e` into the given-up error.
    bool waitAgain(runtime::Error& e);
    // Runs `step` (a statement, BEGIN, COMMIT), asking to wait again while
    // another program holds the database.
    template <typename F>
    auto withWait(F step) -> decltype(step());
    // SQLite's busy handler: waits up to busyLimitMs_, then gives up and
    // notes that it waited.
    static int busyWait(void* self, int count);

    sqlite3* handle_ = nullptr;
    int tranCount_ = 0;
    // How long a lock another program holds is waited for, and whether the
    // last busy error came after that wait (SQLite refuses at once, without
    // waiting, what no wait can mend).
    int busyLimitMs_ = 5000;
    bool waitedOut_ = false;
    qint64 busySinceMs_ = 0;
    // Prepared statements by their SQLite text, each with the tick of its
    // last use; when the cache is full the least recently used goes. A
    // statement is reset after every use, so a cached one holds no lock and
    // no read snapshot.
    struct Kept {
        sqlite3_stmt* st = nullptr;
        quint64 used = 0;
    };
    QHash<QString, Kept> cache_;
    quint64 tick_ = 0;
    // The columns of cached statements as fill() made them (names, types,
    // how cells are read), checked against the statement on every use.
    struct StatementColumns;
    QHash<sqlite3_stmt*, std::shared_ptr<const StatementColumns>> columns_;
    // The prepared shapes of masked statements (see prepareMasked).
    struct ShapeOfMasked;
    QHash<QString, std::shared_ptr<const ShapeOfMasked>> shapes_;
    // The dialect rewrite of the texts run lately.
    dialect::RewriteCache rewritten_;
};

}  // namespace ado
