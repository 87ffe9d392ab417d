#!/usr/bin/env bash
# The demo invoice printed to PDF by tresquel-comprobante, on a fresh copy of
# the demo database and a program folder holding the report forms; the text
# of the PDF read back.
# Usage: demo_invoice_pdf.sh TRESQUEL_SQL TRESQUEL_COMPROBANTE SOURCE_DIR
set -euo pipefail
sql=$1 tool=$2 src=$3
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
cp "$src"/reports/*.rpt "$dir"/
"$sql" --db "$dir/demo.db" --create --load "$src/db/schema.sql" --load "$src/db/demo.sql" >/dev/null
export TRESQUEL_HOME=$dir QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR=$dir
(cd "$dir" && "$tool" --db "$dir/demo.db" --tc FC --id 000100000045A --pdf "$dir/fc.pdf")
texto=$(pdftotext -layout "$dir/fc.pdf" -)
fallas=0
for esperado in "Distribuidora del Plata S.A." "Ingresos Brutos: 901-123456-7" "ORIGINAL" \
    'Llave francesa 10"' "Destornillador Phillips" "Cinta métrica 5 m" "Su pago: Caja 1210,5" \
    "IVA:Responsable Inscripto"; do
    if ! grep -qF -- "$esperado" <<<"$texto"; then
        echo "falta en el PDF: $esperado"
        fallas=1
    fi
done
# One copy unless --copias: a single page.
paginas=$(pdfinfo "$dir/fc.pdf" | awk '/^Pages:/ {print $2}')
if [ "$paginas" != 1 ]; then echo "páginas: $paginas"; fallas=1; fi
# --copias: the two copies of an electronic invoice, each in its own file
# with its label; none overwrites the other.
(cd "$dir" && "$tool" --db "$dir/demo.db" --tc FC --id 000100000045A --copias --pdf "$dir/copias.pdf")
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
[ $fallas = 0 ] || { echo "$texto"; exit 1; }
echo "ok"
