// Header amounts and the receipt report's formulas.
#include "estado_recibo.h"

namespace receipts_accounting::detail {

void MontosYFormulasRecibo(EstadoRecibo&, QStringList&) {}

}  // namespace receipts_accounting::detail
