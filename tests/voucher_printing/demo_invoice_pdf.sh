#!/usr/bin/env bash
# The demo invoice printed to PDF by tresquel-comprobante, on a fresh copy of
# the demo folder: the electronic invoice prints with eFC-A.RPT. The text of
# the PDF and its QR code are read back.
# Usage: demo_invoice_pdf.sh TRESQUEL_SQL TRESQUEL_COMPROBANTE SOURCE_DIR
set -euo pipefail
sql=$1 tool=$2 src=$3
. "$(dirname "$0")/demo_folder.sh"

imprime FC 000100000045A "$dir/fc.pdf"
texto=$(pdftotext -layout "$dir/fc.pdf" -)
falta "$texto" "el PDF" "Distribuidora del Plata S.A." "Ingresos Brutos: 901-123456-7" "ORIGINAL" \
    'Llave francesa 10"' "Cinta métrica 5 m" "Su pago: Caja 1210,5" \
    "IVA:Responsable Inscripto" "FACTURA" "Comp. Nro: 00000045" "CAE Nº: 74123456789012" \
    "Fecha de Vto. de CAE: 25/03/2024" "Señor(es): Ferretería San Martín S.R.L."
# The tax block: one rate, its net rounded once from the lines' totals; no
# line for a rate the invoice does not use.
falta "$(tr -s ' ' <<<"$texto")" "el bloque de IVA" "Neto gravado: $ 1.000,41" "IVA 21%: $ 210,09" \
    "Importe Total: $ 1.210,50"
if grep -qE "IVA 27%|Exento" <<<"$texto"; then echo "una línea de IVA sin líneas"; fallas=1; fi
# The section title and a longer description wrap in the description column
# (beside a code column that holds 13 digits): read in order, joined.
falta "$(pdftotext -raw "$dir/fc.pdf" - | tr -s ' \n' '  ')" "el PDF" "Insumos - Materiales Utilizados - Productos" \
    "Destornillador Phillips"
# One copy unless --copias: a single page.
n=$(paginas "$dir/fc.pdf")
if [ "$n" != 1 ]; then echo "páginas: $n"; fallas=1; fi
# The QR image, read back: the tax agency's address with this voucher's data
# (number, amount, authorization code) in its "p" parameter.
pdfimages -all "$dir/fc.pdf" "$dir/img"
imagenes=("$dir"/img-*)
if [ ${#imagenes[@]} != 1 ] || [ ! -e "${imagenes[0]}" ]; then echo "imágenes: ${imagenes[*]}"; fallas=1; fi
url=$(zbarimg --raw -q "${imagenes[0]}" 2>/dev/null || true)
case $url in
https://www.afip.gob.ar/fe/qr/?p=*)
    falta "$(base64 -d <<<"${url#*p=}")" "el QR" '"ptoVta":1' '"nroCmp":45' '"importe":1210.5' \
        '"codAut":74123456789012' ;;
*) echo "QR ilegible: '$url'"; fallas=1 ;;
esac
# --copias: the two copies of an electronic invoice, each in its own file
# with its label; none overwrites the other.
imprime FC 000100000045A "$dir/copias.pdf" --copias
for par in "copias.pdf:ORIGINAL" "copias-2.pdf:DUPLICADO"; do
    archivo=${par%%:*} leyenda=${par#*:}
    if ! pdftotext "$dir/$archivo" - 2>/dev/null | grep -qF "$leyenda"; then
        echo "$archivo sin $leyenda"
        fallas=1
    fi
done
[ ! -e "$dir/copias-3.pdf" ] || { echo "una copia de más"; fallas=1; }
# A relative --db is the shell's path, from a folder other than the program's.
(cd "$(dirname "$dir")" && timeout 60 "$tool" --db "$(basename "$dir")/demo.db" --tc FC --id 000100000045A --pdf "$dir/rel.pdf")
pdftotext "$dir/rel.pdf" - 2>/dev/null | grep -qF "ORIGINAL" || { echo "--db relativa: sin PDF"; fallas=1; }
# With no display at all (a server, a remote shell) a print to a file still runs.
(cd "$dir" && env -u QT_QPA_PLATFORM -u DISPLAY -u WAYLAND_DISPLAY timeout 60 \
    "$tool" --db "$dir/demo.db" --tc FC --id 000100000045A --pdf "$dir/sin_pantalla.pdf") ||
    { echo "sin pantalla: el programa no arrancó"; fallas=1; }
pdftotext "$dir/sin_pantalla.pdf" - 2>/dev/null | grep -qF "ORIGINAL" || { echo "sin pantalla: sin PDF"; fallas=1; }
[ $fallas = 0 ] || { echo "$texto"; exit 1; }
echo "ok"
