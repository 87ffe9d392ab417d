#!/usr/bin/env bash
# The demo receipt printed to PDF by tresquel-comprobante with CB.rpt: the
# receipt builder writes two copies, and each prints on a page of its own
# with its label, the receipt's rows and the eleven amounts and texts the
# builder hands over as formulas; each copy counts its own pages. The
# counter receipt shares the form.
# Usage: demo_receipt_pdf.sh TRESQUEL_SQL TRESQUEL_COMPROBANTE SOURCE_DIR
set -euo pipefail
sql=$1 tool=$2 src=$3
. "$(dirname "$0")/demo_folder.sh"

imprime CB 000100000047X "$dir/cb.pdf"
n=$(paginas "$dir/cb.pdf")
if [ "$n" != 2 ]; then echo "páginas: $n"; fallas=1; fi
for par in "1:ORIGINAL:DUPLICADO" "2:DUPLICADO:ORIGINAL"; do
    IFS=: read -r pagina leyenda otra <<<"$par"
    texto=$(pdftotext -layout -f "$pagina" -l "$pagina" "$dir/cb.pdf" -)
    if grep -qF "$otra" <<<"$texto"; then echo "la página $pagina dice $otra"; fallas=1; fi
    falta "$texto" "la página $pagina" "$leyenda" "Distribuidora del Plata S.A." "RECIBO" "Nº 0001-00000047" \
        "Fecha: 20/03/2024" "Recibimos de: Ferretería San Martín S.R.L." \
        "la suma de Dos Mil Trescientos Setenta Pesos Con 00/100" \
        "en concepto de: Cobranza FC 0001-00000044-A" "Total comprobantes: 2420,00" \
        "Total aplicado: 2420.00" "Saldo: 0,00" "Ret. Ganancias: 0,00" "Ret. IVA: 0,00" \
        "Ret. Ingresos Brutos: 50,00" "Ret. SUSS: 0,00" "Descuentos otorgados: 0,00" \
        "Total valores: 2370,00" "FC-000100000044A" "01/03/2024" "Caja" "1000,00" "12345678" \
        "20/04/2024" "1370,00" "Página 1 de 1"
done
imprime CBCT 000100000046X "$dir/cbct.pdf"
texto=$(pdftotext -layout "$dir/cbct.pdf" -)
falta "$texto" "el recibo de mostrador" "RECIBO" "Nº 0001-00000046" "FC-000100000045A" "Total valores: 1210,50"
[ $fallas = 0 ] || { pdftotext -layout "$dir/cb.pdf" -; exit 1; }
echo "ok"
