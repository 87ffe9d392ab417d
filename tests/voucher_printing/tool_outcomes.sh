#!/usr/bin/env bash
# tresquel-comprobante and tresquel as a shell runs them with no display at
# all (DISPLAY, WAYLAND_DISPLAY and QT_QPA_PLATFORM unset): each bad input
# ends by itself with its message on the error stream, no output file and
# a non-zero status (1 a failure, 2 a usage error); the good runs end 0.
# Usage: tool_outcomes.sh TRESQUEL_SQL TRESQUEL_COMPROBANTE SOURCE_DIR TRESQUEL
set -euo pipefail
sql=$1 tool=$2 src=$3 programa=$4
. "$(dirname "$0")/demo_folder.sh"
unset QT_QPA_PLATFORM DISPLAY WAYLAND_DISPLAY
# A hang is killed here; a run on a loaded machine takes a few seconds.
limite=${TRESQUEL_LIMITE_HERRAMIENTA:-30}
cp "$dir/demo.db" "$dir/semi;colon.db"
"$sql" --db "$dir/copias.db" --create --load "$src/db/schema.sql" --load "$src/db/demo.sql" >/dev/null
"$sql" --db "$dir/copias.db" --run "UPDATE TA_CONFIGURACION SET VALOR = '${dir//\'/\'\'}' WHERE CLAVE = 'RUTA_FORMULARIOS_EFACTURA'" >/dev/null
"$sql" --db "$dir/copias.db" --run "UPDATE TA_CONFIG_IMP_CPTE SET CantCopias = '40000' WHERE TC = '  FC'" >/dev/null
"$sql" --db "$dir/menos.db" --create --load "$src/db/schema.sql" --load "$src/db/demo.sql" >/dev/null
"$sql" --db "$dir/menos.db" --run "UPDATE TA_CONFIGURACION SET VALOR = '${dir//\'/\'\'}' WHERE CLAVE = 'RUTA_FORMULARIOS_EFACTURA'" >/dev/null
# The electronic invoice's copies come from its own setting.
"$sql" --db "$dir/menos.db" --run "UPDATE TA_CONFIGURACION SET VALOR = '-3' WHERE CLAVE = 'copias_efactura'" >/dev/null
# The mail goes at once, to a port where nothing listens.
"$sql" --db "$dir/correo.db" --create --load "$src/db/schema.sql" --load "$src/db/demo.sql" >/dev/null
"$sql" --db "$dir/correo.db" --run "UPDATE TA_CONFIGURACION SET VALOR = '1' WHERE CLAVE = 'email_puerto'" >/dev/null
"$sql" --db "$dir/correo.db" --run "UPDATE V_MA_EMAIL SET SinConfirmacion = 1" >/dev/null

# caso NOMBRE ESTADO TEXTO_EN_STDERR ARGUMENTOS...: runs the tool in the
# program folder; the status, the text and no file out.pdf are checked.
# TOPE=S before it: the run ends within S seconds. IMPRESO=1: a failing run
# whose print was made (out.pdf is not checked).
# Each run has a temporary folder of its own (TEMP): a refused or failed
# run leaves no file there, a usage error not even a folder.
caso() {
    local nombre=$1 esperado=$2 texto=$3 estado=0 inicio fin tope=${TOPE:-} impreso=${IMPRESO:-}
    shift 3
    rm -f "$dir/out.pdf" "$dir/out-2.pdf"
    rm -rf "$dir/tmp" && mkdir "$dir/tmp"
    inicio=$(date +%s)
    # No runtime folder either: Qt's warning about it is not the user's.
    (cd "$dir" && env -u XDG_RUNTIME_DIR TEMP="$dir/tmp" timeout "$limite" "$tool" "$@" >"$dir/stdout" 2>"$dir/stderr" </dev/null) || estado=$?
    fin=$(date +%s)
    if [ "$estado" != "$esperado" ]; then
        echo "$nombre: terminó con $estado, se esperaba $esperado ($((fin - inicio)) s)"
        sed 's/^/  stderr: /' "$dir/stderr"
        fallas=1
    fi
    if [ -n "$texto" ] && ! grep -qF -- "$texto" "$dir/stderr"; then
        echo "$nombre: falta en stderr: $texto"
        sed 's/^/  stderr: /' "$dir/stderr"
        fallas=1
    fi
    if [ -n "$tope" ] && [ $((fin - inicio)) -gt "$tope" ]; then
        echo "$nombre: tardó $((fin - inicio)) s, más de $tope s"
        fallas=1
    fi
    if [ "$esperado" != 0 ] && [ -z "$impreso" ] && [ -e "$dir/out.pdf" ]; then
        echo "$nombre: escribió out.pdf"
        fallas=1
    fi
    if grep -qE "^(QStandardPaths|QFSFileEngine|qt\.|QObject|QWidget)" "$dir/stderr"; then
        echo "$nombre: un aviso de Qt en la salida de errores:"
        sed 's/^/  stderr: /' "$dir/stderr"
        fallas=1
    fi
    if [ "$esperado" = 2 ] && [ -n "$(ls -A "$dir/tmp")" ]; then
        echo "$nombre: dejó en la carpeta temporal: $(cd "$dir/tmp" && find . | tr '\n' ' ')"
        fallas=1
    fi
    # (KVERR.LOG is the suite's error log, kept on purpose.)
    if [ "$esperado" = 1 ] && [ -z "$impreso" ] && [ -n "$(find "$dir/tmp" -type f ! -name KVERR.LOG)" ]; then
        echo "$nombre: dejó archivos temporales: $(cd "$dir/tmp" && find . -type f ! -name KVERR.LOG | tr '\n' ' ')"
        fallas=1
    fi
    echo "$nombre: $estado en $((fin - inicio)) s"
}

caso "base que no existe" 1 "no existe la base de datos $dir/nada.db" \
    --db "$dir/nada.db" --tc FC --id 000100000045A --pdf out.pdf
for tc in ZZ FX; do
    caso "tipo desconocido $tc" 1 "(3021) No existe el tipo de comprobante $tc." \
        --db demo.db --tc "$tc" --id 000100000045A --pdf out.pdf
done
caso "formulario que falta" 1 "No se encuentra el Formulario $dir/ParteConsumoPE.rpt (comprobante PE)" \
    --db demo.db --tc PE --id 000100000012X --pdf out.pdf
grep -qF "el pedido PE 000100000012X se imprime con --tc PECO (cocina)" "$dir/stderr" ||
    { echo "formulario que falta: no dice --tc PECO"; fallas=1; }
if grep -qF "No se encuentra el Archivo" "$dir/stderr" || [ "$(grep -c "No se encuentra" "$dir/stderr")" != 1 ]; then
    echo "formulario que falta: más de un aviso"
    fallas=1
fi
for tc in FC CB FCC NP; do
    caso "$tc que no existe" 1 "(3021) No existe el comprobante $tc 000100009999A." \
        --db demo.db --tc "$tc" --id 000100009999A --pdf out.pdf
done
caso "pedido de cocina que no existe" 1 "(3021) No existe el comprobante PE 000100009999X." \
    --db demo.db --tc PECO --id 000100009999X
caso "cantidad de copias desbordada" 1 "(6) Desbordamiento" --db copias.db --tc FC --id 000100000045A --pdf out.pdf
caso "ruta con punto y coma" 2 "la base de datos \"$dir/semi;colon.db\" no se puede usar" \
    --db "$dir/semi;colon.db" --tc FC --id 000100000045A --pdf out.pdf
caso "opción desconocida" 2 "opción desconocida: --nada" --nada
# The user's mistakes, each refused before any work with what to type.
caso "número corto" 2 "el número 45 está incompleto: indique sus 13 caracteres, punto de venta, número y letra (000100000045A o 0001-00000045-A)." \
    --db demo.db --tc FC --id 45 --pdf out.pdf
caso "--copias con número" 2 "--copias no lleva número: imprime todas las copias que pide el tipo de comprobante; quite \"3\"." \
    --db demo.db --tc FC --id 000100000045A --copias 3 --pdf out.pdf
caso "argumento de más" 2 "argumento de más: sobra (vea --help)." --db demo.db --tc FC --id 000100000045A sobra
caso "falta --id" 2 "falta --id NUMERO, el número del comprobante (000100000045A o 0001-00000045-A)." --db demo.db --tc FC
caso "falta --tc" 2 "falta --tc TC, el tipo de comprobante" --db demo.db --id 000100000045A
caso "faltan --tc y --id" 2 "faltan --tc TC y --id NUMERO" --db demo.db
caso "--pdf en blanco" 2 "--pdf necesita el nombre del archivo (--pdf ARCHIVO)." \
    --db demo.db --tc FC --id 000100000045A --pdf " "
caso "--pdf en una carpeta que no existe" 2 "no existe la carpeta $dir/no-hay del archivo PDF." \
    --db demo.db --tc FC --id 000100000045A --pdf no-hay/out.pdf
caso "vista previa sin pantalla" 2 "--pantalla" --db demo.db --tc FC --id 000100000045A --pantalla
caso "correo a un puerto cerrado" 1 "Aviso al operador" --db correo.db --mail --cuenta C001 --tc FC --id 000100000045A
caso "correo que espera el formulario" 1 "sin pantalla" --db demo.db --mail --cuenta C001 --tc FC --id 000100000045A

caso "factura" 0 "" --db demo.db --tc FC --id 000100000045A --pdf out.pdf
[ -s "$dir/out.pdf" ] || { echo "factura: no escribió out.pdf"; fallas=1; }
caso "número como se imprime" 0 "" --db demo.db --tc FC --id 0001-00000045-A --pdf out.pdf
[ -s "$dir/out.pdf" ] || { echo "número como se imprime: no escribió out.pdf"; fallas=1; }
# Its letter in either case, its parts without their zeros.
caso "número como se imprime, en minúscula" 0 "" --db demo.db --tc FC --id 1-45-a --pdf out.pdf
[ -s "$dir/out.pdf" ] || { echo "número en minúscula: no escribió out.pdf"; fallas=1; }

# The type's route is the screen and there is no display (or no window is
# wanted): a usage error at once, not a preview that waits for ever.
for par in "FC 000100000045A" "CB 000100000047X" "FCC 000100001234A"; do
    set -- $par
    TOPE=10 caso "$1 a pantalla sin pantalla" 2 "se muestra en pantalla" --db demo.db --tc "$1" --id "$2"
done
TOPE=10 caso "--sin-ventanas con ruta a pantalla" 2 "se muestra en pantalla" \
    --db demo.db --tc FC --id 000100000045A --sin-ventanas

# A fiscal controller prints the type: nothing printed here, and said so.
"$sql" --db "$dir/fiscal.db" --create --load "$src/db/schema.sql" --load "$src/db/demo.sql" >/dev/null
"$sql" --db "$dir/fiscal.db" --run "UPDATE TA_CONFIG_IMP_CPTE SET DestinoDefault = 'Controlador Fiscal: EPSON' WHERE TC = '  FC'" >/dev/null
caso "controlador fiscal" 0 "lo imprime el controlador fiscal (Controlador Fiscal: EPSON)" \
    --db fiscal.db --tc FC --id 000100000045A --pdf out.pdf
[ ! -e "$dir/out.pdf" ] || { echo "controlador fiscal: escribió out.pdf"; fallas=1; }
# The number as printed, its letter in lower case: the voucher is named as
# it is stored, letter in upper case.
caso "controlador fiscal, número en minúscula" 0 "el comprobante FC 000100000045A lo imprime el controlador fiscal" \
    --db fiscal.db --tc FC --id 1-45-a --pdf out.pdf
caso "número en minúscula que no existe" 1 "(3021) No existe el comprobante FC 000100009999A." \
    --db demo.db --tc FC --id 0001-00009999-a --pdf out.pdf

cuenta() { "$sql" --db "$1" --run "SELECT COUNT(*) FROM $2" | tail -n 1; }

# Another program holds the database (BEGIN IMMEDIATE until its input
# closes): the run ends 1 within seconds naming the cause, and writes nothing.
cp "$dir/demo.db" "$dir/tomada.db"
accesos=$(cuenta "$dir/tomada.db" Control_Acceso) tabla=$(cuenta "$dir/tomada.db" Aux_MV_Cpte)
mkfifo "$dir/suelta"
/usr/bin/python3 -c 'import sqlite3, sys
c = sqlite3.connect(sys.argv[1], isolation_level=None)
c.execute("BEGIN IMMEDIATE")
print("ok", flush=True)
sys.stdin.read()' "$dir/tomada.db" <"$dir/suelta" >"$dir/tomada.out" &
exec 3>"$dir/suelta"
for _ in $(seq 150); do grep -q ok "$dir/tomada.out" && break; sleep 0.2; done
TOPE=15 caso "base tomada por otro programa" 1 "la base de datos está en uso por otro programa" \
    --db tomada.db --tc FC --id 000100000045A --pdf out.pdf
exec 3>&-
wait
if [ "$(cuenta "$dir/tomada.db" Control_Acceso)" != "$accesos" ] || [ "$(cuenta "$dir/tomada.db" Aux_MV_Cpte)" != "$tabla" ]; then
    echo "base tomada por otro programa: escribió en la base"
    fallas=1
fi

# The print table cannot be rebuilt (emptying it is refused) while it still
# holds the lines of an earlier print, which would print: nothing prints.
cp "$dir/demo.db" "$dir/trabada.db"
caso "tabla de impresión antes" 0 "" --db trabada.db --tc FC --id 000100000045A --pdf out.pdf
"$sql" --db "$dir/trabada.db" --run "CREATE TRIGGER trabada BEFORE DELETE ON Aux_MV_Cpte BEGIN SELECT RAISE(ABORT, 'tabla trabada'); END" >/dev/null
caso "tabla de impresión que falla" 1 "No se pudo armar la tabla de impresión del comprobante FC 000100000045A" \
    --db trabada.db --tc FC --id 000100000045A --pdf out.pdf

# A message on the way (the access log refuses the row) on a run whose
# print is made: the run still ends 1.
cp "$dir/demo.db" "$dir/aviso.db"
"$sql" --db "$dir/aviso.db" --run "CREATE TRIGGER sin_accesos BEFORE INSERT ON Control_Acceso BEGIN SELECT RAISE(ABORT, 'registro de accesos cerrado'); END" >/dev/null
IMPRESO=1 caso "aviso en una impresión hecha" 1 "registro de accesos cerrado" \
    --db aviso.db --tc FC --id 000100000045A --pdf out.pdf
[ -s "$dir/out.pdf" ] || { echo "aviso en una impresión hecha: la impresión no se hizo"; fallas=1; }

# A file that is no database is refused and left as it is.
: >"$dir/vacio.db"
caso "archivo vacío" 1 "está vacío" --db vacio.db --tc FC --id 000100000045A --pdf out.pdf
estado=0
"$sql" --db "$dir/vacio.db" --run "SELECT 1" >/dev/null 2>"$dir/stderr" || estado=$?
[ $estado = 1 ] && grep -qF "está vacío" "$dir/stderr" || { echo "tresquel-sql con un archivo vacío: terminó con $estado"; fallas=1; }
[ ! -s "$dir/vacio.db" ] && [ ! -e "$dir/vacio.db-wal" ] || { echo "archivo vacío: lo tocó"; fallas=1; }

# --db is relative to the working folder for both tools, never the program folder.
mkdir "$dir/otra"
cp "$dir/demo.db" "$dir/otra/propia.db"
estado=0
(cd "$dir/otra" && timeout "$limite" "$tool" --db propia.db --tc FC --id 000100000045A --pdf out.pdf \
    >"$dir/stdout" 2>"$dir/stderr" </dev/null) || estado=$?
if [ $estado != 0 ] || [ ! -s "$dir/otra/out.pdf" ]; then
    echo "--db relativa: terminó con $estado"
    cat "$dir/stderr"
    fallas=1
fi
[ "$(cd "$dir/otra" && "$sql" --db propia.db --run "SELECT COUNT(*) FROM Control_Acceso" | tail -n 1)" -ge 1 ] ||
    { echo "tresquel-sql --db relativa: no leyó la base"; fallas=1; }
caso "copias por debajo de una" 0 "" --db menos.db --tc FC --id 000100000045A --copias --pdf out.pdf
[ -s "$dir/out.pdf" ] && [ ! -e "$dir/out-2.pdf" ] || { echo "copias -3: no es una copia"; fallas=1; }
caso "recibo" 0 "" --db demo.db --tc CB --id 000100000047X --pdf out.pdf
caso "ayuda" 0 "" --help
grep -qF "Código de salida" "$dir/stdout" || { echo "la ayuda no dice los códigos de salida"; fallas=1; }
# Both tools' help in Spanish, without the parser's English headings.
"$sql" --help >"$dir/ayuda-sql"
for f in "$dir/stdout" "$dir/ayuda-sql"; do
    if grep -qE "^(Usage|Options|Arguments):" "$f" || ! grep -q "^Uso: " "$f" || ! grep -q "^Opciones:" "$f"; then
        echo "ayuda con encabezados en inglés: $f"
        cat "$f"
        fallas=1
    fi
done

# The program's own help opens no window and no connection.
estado=0
timeout "$limite" "$programa" --help >"$dir/stdout" 2>"$dir/stderr" </dev/null || estado=$?
if [ $estado != 0 ] || ! grep -qF "Uso: tresquel" "$dir/stdout"; then
    echo "tresquel --help: terminó con $estado"
    cat "$dir/stdout" "$dir/stderr"
    fallas=1
fi
[ $fallas = 0 ] || exit 1
echo "ok"
