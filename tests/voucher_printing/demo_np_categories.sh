#!/usr/bin/env bash
# The demo's order note NP 0001-00000013-X (a kitchen and a bar article)
# printed to PDF by tresquel-comprobante with the real report engine: the
# note itself, then one copy per NPS_IMPRESION_ category row (the demo's
# kitchen row and a bar row added here) holding only that category's
# articles, each in its own file.
# Usage: demo_np_categories.sh TRESQUEL_SQL TRESQUEL_COMPROBANTE SOURCE_DIR
set -euo pipefail
sql=$1 tool=$2 src=$3
. "$(dirname "$0")/demo_folder.sh"
"$sql" --db "$dir/demo.db" \
    --run "INSERT INTO TA_CONFIGURACION (CLAVE, VALOR, ValorAux, Grupo) VALUES ('NPS_IMPRESION_BARRA', 'Barra|', '8|', 'VENTAS')" >/dev/null
imprime NP 000100000013X "$dir/np.pdf"

milanesa="Milanesa napolitana con papas fritas" cerveza="Cerveza tirada 500 cc"
articulos() {  # the demo articles a PDF lists: "M", "C", "MC" or ""
    local texto  # in reading order, a description that wraps joined again
    texto=$(pdftotext -raw "$1" - | tr -s ' \n' '  ')
    grep -qF "$milanesa" <<<"$texto" && printf M
    grep -qF "$cerveza" <<<"$texto" && printf C
    return 0
}
[ "$(articulos "$dir/np.pdf")" = MC ] || { echo "la nota no lista sus dos artículos"; fallas=1; }
# The category copies, in whichever order the rows come: one each.
copias="$(articulos "$dir/np-2.pdf" 2>/dev/null || true) $(articulos "$dir/np-3.pdf" 2>/dev/null || true)"
case $copias in
    "M C" | "C M") ;;
    *) echo "copias por rubro: «$copias» (se esperaba M y C, una cada una)"; fallas=1 ;;
esac
[ ! -e "$dir/np-4.pdf" ] || { echo "una copia de más"; fallas=1; }
for f in np-2.pdf np-3.pdf; do
    pdftotext "$dir/$f" - 2>/dev/null | grep -qF ORIGINAL || { echo "$f sin la leyenda de la copia"; fallas=1; }
done
[ $fallas = 0 ] || { for f in "$dir"/np*.pdf; do echo "== $f"; pdftotext -layout "$f" -; done; exit 1; }
echo "ok"
