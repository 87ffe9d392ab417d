#!/usr/bin/env bash
# The demo receipt printed to PDF by tresquel-comprobante with CB.rpt: the
# receipt builder writes two copies, and each prints on a page of its own
# with its label, the receipt's rows and the eleven amounts and texts the
# builder hands over as formulas; each copy counts its own pages. The
# counter receipt shares the form. Long bank numbers and a drawer's CUIT
# print whole.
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
# A transfer's 22-digit bank number, then with the cheque drawer's CUIT that
# the builder joins to it, then a 30-digit one: the receipt prints, each
# number whole on one line, the CUIT whole on the line below.
cheque="CUENTA = '1.1.02' AND NUMERO = '00000047'"
for caso in "0110599520000001234567::" "0110599520000001234567:30-71234567-9:SI" "011059952000000123456789012345::"; do
    IFS=: read -r numero cuit incluir <<<"$caso"
    "$sql" --db "$dir/demo.db" --run "UPDATE MV_ASIENTOS SET NROCOMPROBANTEBANCARIO = '$numero', tj_observaciones = '$cuit' WHERE $cheque; DELETE FROM TA_CONFIGURACION WHERE CLAVE = 'IncluirCuitLibrador'; INSERT INTO TA_CONFIGURACION (CLAVE, VALOR, Grupo) VALUES ('IncluirCuitLibrador', '$incluir', 'VENTAS')" >/dev/null
    rm -f "$dir/cbu.pdf"
    imprime CB 000100000047X "$dir/cbu.pdf" || { echo "no imprime con $caso"; fallas=1; continue; }
    texto=$(pdftotext -layout -f 1 -l 1 "$dir/cbu.pdf" -)
    falta "$texto" "el recibo con $caso" "$numero" "1370,00" "Total valores: 2370,00"
    [ -z "$cuit" ] || falta "$texto" "el recibo con $caso" "(${cuit//-//})"
    if grep -qF "…" <<<"$texto"; then echo "cortado con $caso"; fallas=1; fi
done
[ $fallas = 0 ] || { pdftotext -layout "$dir/cb.pdf" -; exit 1; }
echo "ok"
