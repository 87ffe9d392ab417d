#!/usr/bin/env bash
# The demo purchase invoice printed to PDF by tresquel-comprobante with
# CpteCompras.rpt and its two sub-reports: the lots under the line that
# brought them in, the observations after the lines.
# Usage: demo_purchase_pdf.sh TRESQUEL_SQL TRESQUEL_COMPROBANTE SOURCE_DIR
set -euo pipefail
sql=$1 tool=$2 src=$3
. "$(dirname "$0")/demo_folder.sh"

imprime FCC 000100001234A "$dir/fcc.pdf"
texto=$(pdftotext -layout "$dir/fcc.pdf" -)
falta "$texto" "el PDF" "Distribuidora del Plata S.A." "Factura de compra" "Nº 0001-00001234-A" \
    "Fecha: 12/03/2024" "Proveedor: Molinos del Sur S.A." "Yerba mate con palo 1 kg" "Harina leudante 1 kg" \
    "60.984,00" "26.136,00" \
    "Nº de serie" "L2403-17" "30/09/2025" "Observaciones" \
    "Entregado en el depósito central con el remito R 0002-00005678."
# The tax block from the lines' totals with VAT: net and VAT at 21 %, adding
# up to the voucher's total (blanks between label and amount squeezed).
falta "$(tr -s ' ' <<<"$texto")" "el bloque de IVA" "Neto gravado: $ 72.000,00" "IVA 21%: $ 15.120,00" \
    "Total del comprobante: $ 87.120,00"
if grep -qF "Exento" <<<"$texto"; then echo "una línea de exento sin líneas exentas"; fallas=1; fi
# In order: the yerba line, its lot, the flour line, the observation.
anterior=0
for patron in "Yerba mate" "L2403-17" "Harina leudante" "Entregado en"; do
    linea=$(grep -nF -m1 -- "$patron" <<<"$texto" | cut -d: -f1)
    if [ -z "$linea" ] || [ "$linea" -le "$anterior" ]; then echo "fuera de orden: $patron"; fallas=1; fi
    anterior=${linea:-0}
done
# The lot belongs to the yerba line only: printed once, and the flour line is
# followed by the next line or the observations, never by a lot.
veces=$(grep -cF -- "L2403-17" <<<"$texto" || true)
[ "$veces" = 1 ] || { echo "el lote aparece $veces veces"; fallas=1; }
siguiente=$(grep -A1 -F -- "Harina leudante" <<<"$texto" | sed -n 2p)
if grep -qF -- "L2403-17" <<<"$siguiente"; then echo "un lote bajo la harina"; fallas=1; fi
[ $fallas = 0 ] || { echo "$texto"; exit 1; }
echo "ok"
