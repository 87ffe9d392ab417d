// SQL literals: every value written between quotes into SQL goes through
// here, with its apostrophes doubled. Numbers always use "."; dates take a
// form the engine reads the same whatever its regional settings.
#pragma once

#include <QString>
#include <QVariant>

namespace data_access {

enum class FormaFecha {
    Iso,        // 'yyyy-MM-dd HH:mm:ss': the embedded engine (and the Oracle rewrite)
    SqlServer,  // 'yyyyMMdd HH:mm:ss'
};

// tipo "@": a number with "." and no quotes (Null gives "0"; text is read
// with "," or "." as the decimal mark, rounded to four decimals).
// tipo "'": quoted, apostrophes doubled. Any other tipo: unquoted, as it is.
// Null (or an invalid value) gives NULL, never quoted, for any tipo but "@".
QString LiteralSQL(const QVariant& valor, const QString& tipo, FormaFecha forma);

}  // namespace data_access
