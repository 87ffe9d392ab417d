#!/usr/bin/env bash
# The program installed into a temporary prefix (cmake --install), run by a
# normal user (nobody, when this runs as root) with HOME in a temporary
# folder and the prefix read-only: "Registrar" saves its entry in the user's
# copy of BASES.TXT, which keeps the installed entries, and the next start
# lists it; a voucher printed by the installed tool works too; and nothing
# under the prefix changes (a listing of names, sizes, times and a checksum
# of every file compared).
# Usage: installed_layout.sh CMAKE BUILD_DIR TEST_DATA_ACCESS TRESQUEL_SQL SOURCE_DIR
set -euo pipefail
cmake=$1 build=$2 prueba=$3 sql=$4 src=$5
dir=$(mktemp -d)
trap 'chmod -R u+w "$dir" 2>/dev/null; rm -rf "$dir"' EXIT
chmod 755 "$dir"
fallas=0
falla() { echo "FALLA: $*"; fallas=1; }

prefix=$dir/prefijo
"$cmake" --install "$build" --prefix "$prefix" >"$dir/install.log" 2>&1 || { cat "$dir/install.log"; exit 1; }
carpeta=$prefix/share/tresquel
# The test program stands where the installed programs are, so that it sees
# the installed layout; the suite's set-up registered one connection.
cp "$prueba" "$prefix/bin/"
printf 'DEMO / SQLITE,demo,demo,x,SQLITE\r\n' >"$carpeta/BASES.TXT"
home=$dir/home
mkdir -p "$home" "$dir/tmp" "$dir/trabajo"
chmod 700 "$dir/tmp"
"$sql" --db "$dir/trabajo/demo.db" --create --load "$carpeta/schema.sql" --load "$src/db/demo.sql" >/dev/null
como=()
if [ "$(id -u)" = 0 ]; then
    chown -R 65534:65534 "$home" "$dir/tmp" "$dir/trabajo"
    como=(setpriv --reuid=65534 --regid=65534 --clear-groups)
fi
chmod -R a-w "$prefix"
foto() { (cd "$prefix" && find . -printf '%p %s %T@ %m\n' | sort && find . -type f -exec md5sum {} + | sort); }
antes=$(foto)

# usuario PROGRAMA ARGS...: a program of the prefix as the user runs it.
usuario() {
    (cd "$dir/trabajo" && env -u TRESQUEL_HOME -u TRESQUEL_SETTINGS -u XDG_CONFIG_HOME -u DISPLAY \
        -u WAYLAND_DISPLAY HOME="$home" TEMP="$dir/tmp" TMPDIR="$dir/tmp" XDG_RUNTIME_DIR="$dir/tmp" \
        QT_QPA_PLATFORM=offscreen "${como[@]}" timeout 120 "$@")
}
paso() {
    local salida
    salida=$(TRESQUEL_PASO_INSTALADO=$1 usuario "$prefix/bin/$(basename "$prueba")" \
        --gtest_filter="ProgramaInstalado.$2" 2>&1) || { echo "$salida"; falla "paso $1"; return; }
    grep -q "\[  PASSED  \] 1 test" <<<"$salida" && ! grep -q SKIPPED <<<"$salida" ||
        { echo "$salida"; falla "paso $1 no corrió"; }
}
paso registra RegistrarSavesInTheUsersFolder
paso lista TheNextStartListsTheEntry

copia=$home/.config/tresquel/BASES.TXT
[ "$(cat "$copia" 2>/dev/null)" = "$(printf 'DEMO / SQLITE,demo,demo,x,SQLITE\r\nVENTAS / SRV01,ventas,ventas,IhRZVwol,srv01:1500\r\n')" ] ||
    { cat -A "$copia" 2>/dev/null; falla "la copia del usuario no tiene las dos conexiones"; }

# The installed tool prints a voucher (its start-up writes the access log
# and may make the lookups' file).
rc=0
usuario "$prefix/bin/tresquel-comprobante" --db demo.db --tc FC --id 000100000045A --pdf out.pdf \
    >"$dir/tool.out" 2>&1 || rc=$?
[ $rc = 0 ] && [ -s "$dir/trabajo/out.pdf" ] || { cat "$dir/tool.out"; falla "la herramienta instalada terminó con $rc"; }

[ "$(foto)" = "$antes" ] || { diff <(echo "$antes") <(foto) | head; falla "algo cambió bajo el prefijo"; }
[ $fallas = 0 ] && echo "ok"
exit $fallas
