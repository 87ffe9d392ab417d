#!/usr/bin/env bash
# The kitchen stations of an installed program (cmake --install into a
# temporary prefix, started from its bin/ without TRESQUEL_HOME, HOME a
# temporary folder). An order before any station exists finds none and
# leaves at most an empty station file in the user's settings folder; once
# the suite's set-up writes a station into the program folder, the next order
# reaches that station's port. A station the installed program then records
# goes to the user's copy, beside the program folder's, which is kept.
# Usage: installed_stations.sh TRESQUEL_SQL CMAKE BUILD_DIR SOURCE_DIR
set -euo pipefail
sql=$1 cmake=$2 build=$3 src=$4
dir=$(mktemp -d)
pids=()
limpia() {
    local p
    for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
    wait 2>/dev/null || true
    rm -rf "$dir"
}
trap limpia EXIT
fallas=0
falla() { echo "FALLA: $*"; fallas=1; }

prefix=$dir/prefijo
"$cmake" --install "$build" --prefix "$prefix" >"$dir/install.log" 2>&1 || { cat "$dir/install.log"; exit 1; }
tool=$prefix/bin/tresquel-comprobante
carpeta=$prefix/share/tresquel
config=$dir/home/.config/tresquel
mkdir -p "$dir/home" "$dir/tmp"
chmod 700 "$dir/tmp"
"$sql" --db "$dir/demo.db" --create --load "$carpeta/schema.sql" --load "$src/db/demo.sql" >/dev/null

# instalado [ARGS...]: the installed tool as a user runs it, no display.
instalado() {
    (cd "$dir" && env -u TRESQUEL_HOME -u TRESQUEL_SETTINGS -u XDG_CONFIG_HOME -u DISPLAY -u WAYLAND_DISPLAY \
        -u QT_QPA_PLATFORM HOME="$dir/home" TEMP="$dir/tmp" XDG_RUNTIME_DIR="$dir/tmp" \
        timeout 60 "$tool" "$@")
}
pedido() { instalado --db "$dir/demo.db" --tc PECO --id 000100000012X "$@"; }

# 1. No station anywhere: the order says so and sends nothing.
if pedido 2>"$dir/err1.log"; then falla "sin comandera terminó bien"; fi
grep -qF "No se ha configurado una comandera en este equipo" "$dir/err1.log" ||
    { cat "$dir/err1.log"; falla "sin comandera no lo dice"; }
[ ! -s "$config/Comanderas.cfg" ] || falla "quedó una comandera en la copia del usuario"
[ ! -e "$carpeta/Comanderas.cfg" ] || falla "escribió en la carpeta instalada"

# 2. The suite's set-up records the station COCINA on COM3 in the program folder.
TRESQUEL_HOME=$carpeta XDG_RUNTIME_DIR=$dir/tmp "$tool" --grabar-comandera COCINA COM3
[ "$(stat -c %s "$carpeta/Comanderas.cfg")" = 910 ] || falla "el registro de la instalación no tiene 910 bytes"
instalada=$(md5sum <"$carpeta/Comanderas.cfg")

socat pty,raw,echo=0,link="$dir/comA" pty,raw,echo=0,link="$dir/comB" 2>/dev/null &
pids+=($!)
for _ in $(seq 100); do [ -e "$dir/comA" ] && [ -e "$dir/comB" ] && break; sleep 0.05; done
cat "$dir/comB" >"$dir/t.bin" &
pids+=($!)

# espera_corte: the ticket ends with the cut, GS V 0.
espera_corte() {
    for _ in $(seq 100); do
        [ "$(tail -c 3 "$dir/t.bin" | xxd -p)" = 1d5600 ] && return 0
        sleep 0.05
    done
    return 1
}

# 3. The next order reaches COM3.
rc=0; TRESQUEL_COM3=$dir/comA pedido 2>"$dir/err2.log" || rc=$?
[ $rc = 0 ] || { cat "$dir/err2.log"; falla "con la comandera instalada terminó con $rc"; }
espera_corte || falla "el ticket no llegó a COM3"
grep -qaF "** COCINA **" "$dir/t.bin" || falla "el ticket no es el de COCINA"

# 4. A station recorded by the installed program keeps the program folder's.
rc=0; instalado --grabar-comandera BARRA COM4 || rc=$?
[ $rc = 0 ] || falla "grabar BARRA terminó con $rc"
[ "$(stat -c %s "$config/Comanderas.cfg")" = 1820 ] ||
    falla "la copia del usuario no tiene COCINA y BARRA: $(stat -c %s "$config/Comanderas.cfg") bytes"
[ "$(md5sum <"$carpeta/Comanderas.cfg")" = "$instalada" ] || falla "cambió la comandera instalada"
: >"$dir/t.bin"
rc=0; TRESQUEL_COM3=$dir/comA pedido 2>"$dir/err3.log" || rc=$?
[ $rc = 0 ] || { cat "$dir/err3.log"; falla "tras grabar BARRA terminó con $rc"; }
espera_corte || falla "tras grabar BARRA el ticket no llegó a COM3"

[ $fallas = 0 ] && echo "ok"
exit $fallas
