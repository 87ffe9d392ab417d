#!/usr/bin/env bash
# The demo's kitchen order PE 0001-00000012-X sent by tresquel-comprobante to
# this workstation's kitchen printer, a serial port that is one end of a
# socat pty pair; the bytes read at the other end. Then the order's form
# COMANDA_COCINA printed to PDF when its type goes to the printer.
# Usage: demo_kitchen_ticket.sh TRESQUEL_SQL TRESQUEL_COMPROBANTE SOURCE_DIR
set -euo pipefail
sql=$1 tool=$2 src=$3
. "$(dirname "$0")/demo_folder.sh"
pids=()
limpia() {
    local p
    for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
    wait 2>/dev/null || true
    rm -rf "$dir"
}
trap limpia EXIT
"$tool" --grabar-comandera COCINA COM3

socat pty,raw,echo=0,link="$dir/comA" pty,raw,echo=0,link="$dir/comB" 2>/dev/null &
pids+=($!)
for _ in $(seq 100); do [ -e "$dir/comA" ] && [ -e "$dir/comB" ] && break; sleep 0.05; done
cat "$dir/comB" >"$dir/t.bin" &
pids+=($!)

# As the README runs it: a ticket to a port needs no display.
(cd "$dir" && env -u QT_QPA_PLATFORM -u DISPLAY -u WAYLAND_DISPLAY TRESQUEL_COM3=$dir/comA \
    timeout 60 "$tool" --db demo.db --tc PECO --id 000100000012X) ||
    { echo "tresquel-comprobante terminó con $?"; exit 1; }
# The ticket ends with the cut, GS V 0.
for _ in $(seq 100); do
    [ "$(tail -c 3 "$dir/t.bin" | xxd -p)" = 1d5600 ] && break
    sleep 0.05
done
hex=$(xxd -p "$dir/t.bin" | tr -d '\n')
texto=$(tr -d '\000-\011\013-\037' <"$dir/t.bin" | iconv -f WINDOWS-1252 -t UTF-8)
# revisa TEXTO QUE ESPERADO...: each expected text stands in TEXTO; the
# kitchen gets only what it still has to prepare: not the prepared salad,
# not the bar's beer.
revisa() {
    local texto=$1 que=$2 t
    falta "$@"
    for t in Ensalada Cerveza; do
        if grep -qF -- "$t" <<<"$texto"; then echo "sobra en $que: $t"; fallas=1; fi
    done
}
case $hex in 1b21200d1b6101*) ;; *) echo "no empieza con 1b21 200d 1b61 01"; fallas=1 ;; esac
case $hex in *1d5600) ;; *) echo "no termina con 1d56 00"; fallas=1 ;; esac
# The company heads it.
revisa "$texto" "el ticket" "Distribuidora del Plata S.A." "MESA:5  Mozo:Juan" "PE 000100000012X" \
    "2,00  Milanesa napolitana con" "      papas fritas" "** COCINA **"
[ $fallas = 0 ] || { xxd "$dir/t.bin"; exit 1; }

# A kitchen line without a quantity stays off the ticket and is named on
# stderr; the rest goes out once and the run ends 0 (a caller that sends
# again on a non-zero status would send the order twice).
"$sql" --db "$dir/demo.db" --run "INSERT INTO V_MV_CPTEINSUMOS (TC, IDCOMPROBANTE, IDCOMPLEMENTO, IdArticulo, Descripcion, IdUnidad, Cantidad, Importe, Importe_S_IVA, Total, Cantidadpreparada, CANTIDADAFACTURAR) VALUES ('  PE', '000100000012X', 0, '                    90001', 'Flan casero', 'UN', NULL, 900, 743.80, 900, 0, 0)" >/dev/null
antes=$(stat -c %s "$dir/t.bin")
estado=0
(cd "$dir" && env -u QT_QPA_PLATFORM -u DISPLAY -u WAYLAND_DISPLAY TRESQUEL_COM3=$dir/comA \
    timeout 60 "$tool" --db demo.db --tc PECO --id 000100000012X 2>"$dir/err") || estado=$?
[ $estado = 0 ] || { echo "con una línea sin cantidad terminó con $estado"; cat "$dir/err"; exit 1; }
grep -qE "Los artículos sin cantidad no se imprimen en la comanda del comprobante PE(CO)? 000100000012X: Flan casero\." "$dir/err" ||
    { echo "no nombra la línea sin cantidad"; cat "$dir/err"; fallas=1; }
for _ in $(seq 100); do
    [ "$(tail -c 3 "$dir/t.bin" | xxd -p)" = 1d5600 ] && [ "$(stat -c %s "$dir/t.bin")" -gt "$antes" ] && break
    sleep 0.05
done
sleep 0.3
segundo=$(tail -c +$((antes + 1)) "$dir/t.bin" | tr -d '\000-\011\013-\037' | iconv -f WINDOWS-1252 -t UTF-8)
[ "$(grep -c "Distribuidora del Plata" <<<"$segundo")" = 1 ] || { echo "el ticket no salió una vez"; echo "$segundo"; fallas=1; }
revisa "$segundo" "el ticket sin la línea" "2,00  Milanesa napolitana con"
if grep -qF "Flan" <<<"$segundo"; then echo "sobra en el ticket: Flan"; fallas=1; fi
[ $fallas = 0 ] || exit 1

# The order's form, when the kitchen order goes to the printer (here a PDF).
"$sql" --db "$dir/demo.db" --run "UPDATE TA_CONFIG_IMP_CPTE SET DestinoDefault = 'Impresora' WHERE TC = 'PECO'" >/dev/null
imprime PECO 000100000012X "$dir/comanda.pdf"
pdf=$(pdftotext -layout "$dir/comanda.pdf" -)
revisa "$pdf" "la comanda" "COMANDA DE COCINA" "Mesa: 5" "Mozo: Juan" "2,00 Milanesa napolitana con papas fritas"
[ $fallas = 0 ] || { echo "$pdf"; exit 1; }
echo "ok"
