// The settings-file reader: sections and keys without regard to case, names
// kept raw (they hold "|"), Windows-1252 or UTF-8, default when anything is
// missing. The file name is found without regard to case.
#pragma once

#include <QString>

namespace runtime {

QString ReadIni(const QString& file, const QString& section, const QString& key,
                const QString& defaultValue = {});

}  // namespace runtime
