#!/usr/bin/env bash
# The demo's kitchen order PE 0001-00000012-X sent by tresquel-comprobante to
# this workstation's kitchen printer, a serial port that is one end of a
# socat pty pair; the bytes read at the other end. Then the order's form
# COMANDA_COCINA printed to PDF when its type goes to the printer.
# Usage: demo_kitchen_ticket.sh TRESQUEL_SQL TRESQUEL_COMPROBANTE SOURCE_DIR
set -euo pipefail
sql=$1 tool=$2 src=$3
T=$(mktemp -d)
pids=()
limpia() {
    local p
    for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
    wait 2>/dev/null || true
    rm -rf "$T"
}
trap limpia EXIT
cp "$src"/reports/*.rpt "$T"/
"$sql" --db "$T/demo.db" --create --load "$src/db/schema.sql" --load "$src/db/demo.sql" >/dev/null
export TRESQUEL_HOME=$T QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR=$T
"$tool" --grabar-comandera COCINA COM3

socat pty,raw,echo=0,link="$T/comA" pty,raw,echo=0,link="$T/comB" 2>/dev/null &
pids+=($!)
for _ in $(seq 100); do [ -e "$T/comA" ] && [ -e "$T/comB" ] && break; sleep 0.05; done
cat "$T/comB" >"$T/t.bin" &
pids+=($!)

(cd "$T" && TRESQUEL_COM3=$T/comA timeout 60 "$tool" --db demo.db --tc PECO --id 000100000012X) ||
    { echo "tresquel-comprobante terminó con $? (¿un aviso en pantalla?)"; exit 1; }
# The ticket ends with the cut, GS V 0.
for _ in $(seq 100); do
    [ "$(tail -c 3 "$T/t.bin" | xxd -p)" = 1d5600 ] && break
    sleep 0.05
done
hex=$(xxd -p "$T/t.bin" | tr -d '\n')
texto=$(tr -d '\000-\011\013-\037' <"$T/t.bin" | iconv -f WINDOWS-1252 -t UTF-8)
fallas=0
# revisa QUE TEXTO ESPERADO...: each expected text stands in TEXTO; the
# kitchen gets only what it still has to prepare: not the prepared salad,
# not the bar's beer.
revisa() {
    local que=$1 texto=$2 t
    shift 2
    for t in "$@"; do grep -qF -- "$t" <<<"$texto" || { echo "falta en $que: $t"; fallas=1; }; done
    for t in Ensalada Cerveza; do
        if grep -qF -- "$t" <<<"$texto"; then echo "sobra en $que: $t"; fallas=1; fi
    done
}
case $hex in 1b21200d1b6101*) ;; *) echo "no empieza con 1b21 200d 1b61 01"; fallas=1 ;; esac
case $hex in *1d5600) ;; *) echo "no termina con 1d56 00"; fallas=1 ;; esac
# The company heads it.
revisa "el ticket" "$texto" "Distribuidora del Plata S.A." "MESA:5  Mozo:Juan" "PE 000100000012X" \
    "2,00  Milanesa napolitana con pap" "** COCINA **"
[ $fallas = 0 ] || { xxd "$T/t.bin"; exit 1; }

# The order's form, when the kitchen order goes to the printer (here a PDF).
"$sql" --db "$T/demo.db" --run "UPDATE TA_CONFIG_IMP_CPTE SET DestinoDefault = 'Impresora' WHERE TC = 'PECO'" >/dev/null
(cd "$T" && timeout 60 "$tool" --db demo.db --tc PECO --id 000100000012X --pdf "$T/comanda.pdf")
pdf=$(pdftotext -layout "$T/comanda.pdf" -)
revisa "la comanda" "$pdf" "COMANDA DE COCINA" "Mesa: 5" "Mozo: Juan" "2,00 Milanesa napolitana con papas fritas"
[ $fallas = 0 ] || { echo "$pdf"; exit 1; }
echo "ok"
