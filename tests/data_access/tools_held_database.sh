#!/usr/bin/env bash
# tresquel-comprobante and tresquel-sql, run with no display, on a database
# another program holds (BEGIN IMMEDIATE, BEGIN EXCLUSIVE, the exclusive
# locking mode), and on files that are no database. A hold let go within
# the wait is waited out and the voucher prints; a hold kept ends the run
# with 1 within seconds, naming the cause, with nothing printed and the
# database as it was (a dump by Python's sqlite3 compared). A damaged or
# text file is named as such, never as a server, and left byte for byte.
# Usage: tools_held_database.sh TRESQUEL_SQL TRESQUEL_COMPROBANTE SOURCE_DIR
set -euo pipefail
sql=$1 tool=$2 src=$3
. "$src/tests/voucher_printing/demo_folder.sh"
unset QT_QPA_PLATFORM DISPLAY WAYLAND_DISPLAY
limite=${TRESQUEL_LIMITE_HERRAMIENTA:-60}
tenedor=""
trap '[ -n "$tenedor" ] && kill "$tenedor" 2>/dev/null; rm -rf "$dir"' EXIT

volcado() { /usr/bin/python3 -c 'import sqlite3, sys
c = sqlite3.connect(sys.argv[1])
print("\n".join(c.iterdump()))' "$1"; }

# toma CLASE ARCHIVO SEGUNDOS: another program holds the file for that long
# (in the background; $tenedor is its process), once it said it holds it.
toma() {
    rm -f "$dir/toma.out"
    /usr/bin/python3 -c 'import sqlite3, sys, time
clase, ruta, segundos = sys.argv[1], sys.argv[2], float(sys.argv[3])
c = sqlite3.connect(ruta, isolation_level=None)
if clase == "immediate":
    c.execute("BEGIN IMMEDIATE")
elif clase == "exclusive":
    c.execute("BEGIN EXCLUSIVE")
else:
    c.execute("PRAGMA locking_mode=EXCLUSIVE")
    c.execute("BEGIN IMMEDIATE")
    c.execute("COMMIT")
print("ok", flush=True)
time.sleep(segundos)
c.close()' "$1" "$2" "$3" >"$dir/toma.out" &
    tenedor=$!
    for _ in $(seq 150); do grep -q ok "$dir/toma.out" 2>/dev/null && return 0; sleep 0.1; done
    echo "la toma $1 no empezó"
    exit 1
}
suelta() { [ -n "$tenedor" ] && { kill "$tenedor" 2>/dev/null || true; wait "$tenedor" 2>/dev/null || true; }; tenedor=""; }

# corre NOMBRE ARCHIVO_BD: the tool prints the demo invoice to out.pdf;
# $estado, $segundos and $dir/stderr tell how it went.
corre() {
    rm -f "$dir/out.pdf"
    estado=0
    local inicio=$(date +%s)
    (cd "$dir" && timeout "$limite" "$tool" --db "$2" --tc FC --id 000100000045A --pdf out.pdf \
        >"$dir/stdout" 2>"$dir/stderr" </dev/null) || estado=$?
    segundos=$(($(date +%s) - inicio))
    echo "$1: $estado en $segundos s"
}
falla() { echo "FALLA: $*"; sed 's/^/  stderr: /' "$dir/stderr"; fallas=1; }

for clase in immediate exclusive modo_exclusivo; do
    cp "$dir/demo.db" "$dir/$clase.db"
    antes=$(volcado "$dir/$clase.db")

    # Let go within the wait: the voucher prints.
    toma "$clase" "$dir/$clase.db" 1.5
    corre "$clase suelta a tiempo" "$clase.db"
    suelta
    [ "$estado" = 0 ] && [ -s "$dir/out.pdf" ] || falla "$clase suelta a tiempo: terminó con $estado"

    # Kept: nobody at the console answers Reintentar; the run ends with the cause.
    cp "$dir/demo.db" "$dir/$clase.db"
    toma "$clase" "$dir/$clase.db" 120
    corre "$clase tomada" "$clase.db"
    suelta
    [ "$estado" = 1 ] || falla "$clase tomada: terminó con $estado"
    [ "$segundos" -le 25 ] || falla "$clase tomada: tardó $segundos s"
    grep -qF "la base de datos está en uso por otro programa" "$dir/stderr" || falla "$clase tomada: no dice la causa"
    ! grep -qiE "servidor|puerto" "$dir/stderr" || falla "$clase tomada: habla de un servidor"
    [ ! -e "$dir/out.pdf" ] || falla "$clase tomada: imprimió"
    [ "$(volcado "$dir/$clase.db")" = "$antes" ] || falla "$clase tomada: la base cambió"

    # The SQL tool asks nobody: the statement fails as the database in use.
    toma "$clase" "$dir/$clase.db" 120
    estado=0
    "$sql" --db "$dir/$clase.db" --run "DELETE FROM Control_Acceso" >/dev/null 2>"$dir/stderr" || estado=$?
    suelta
    [ "$estado" = 1 ] && grep -qF "en uso por otro programa" "$dir/stderr" || falla "tresquel-sql en $clase: $estado"
    [ "$(volcado "$dir/$clase.db")" = "$antes" ] || falla "tresquel-sql en $clase: la base cambió"
done

# Files that are no database, refused and left as they are.
head -c 3000 "$dir/demo.db" >"$dir/cortada.db"
printf 'CLAVE,VALOR\r\nNOMBRE,Mi Empresa\r\n' >"$dir/texto.db"
for par in "cortada.db:está dañada" "texto.db:no es una base de datos"; do
    archivo=${par%%:*} causa=${par#*:}
    cp "$dir/$archivo" "$dir/copia"
    corre "$archivo" "$archivo"
    [ "$estado" = 1 ] || falla "$archivo: terminó con $estado"
    grep -qF "$causa" "$dir/stderr" || falla "$archivo: no dice $causa"
    ! grep -qiE "servidor|puerto" "$dir/stderr" || falla "$archivo: habla de un servidor"
    cmp -s "$dir/$archivo" "$dir/copia" || falla "$archivo: lo cambió"
    [ ! -e "$dir/$archivo-wal" ] && [ ! -e "$dir/$archivo-shm" ] || falla "$archivo: dejó archivos al lado"
    estado=0
    "$sql" --db "$dir/$archivo" --run "SELECT 1" >/dev/null 2>"$dir/stderr" || estado=$?
    [ "$estado" = 1 ] && grep -qF "$causa" "$dir/stderr" || falla "tresquel-sql con $archivo: $estado"
    cmp -s "$dir/$archivo" "$dir/copia" || falla "tresquel-sql con $archivo: lo cambió"
done

[ $fallas = 0 ] || exit 1
echo "ok"
