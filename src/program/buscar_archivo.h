// Report files found without regard to case, as the system names them.
#pragma once

#include <QString>

namespace shortage_report {

// The path of the readable file that the path names ("\" separators and
// double quotes allowed), each part found without regard to case; "" when
// there is none.
QString BuscaArchivo(const QString& ruta);

}  // namespace shortage_report
