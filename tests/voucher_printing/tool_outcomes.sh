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
caso() {
    local nombre=$1 esperado=$2 texto=$3 estado=0 inicio fin
    shift 3
    rm -f "$dir/out.pdf" "$dir/out-2.pdf"
    inicio=$(date +%s)
    (cd "$dir" && timeout "$limite" "$tool" "$@" >"$dir/stdout" 2>"$dir/stderr" </dev/null) || estado=$?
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
    if [ "$esperado" != 0 ] && [ -e "$dir/out.pdf" ]; then
        echo "$nombre: escribió out.pdf"
        fallas=1
    fi
    echo "$nombre: $estado en $((fin - inicio)) s"
}

caso "base que no existe" 1 "no existe la base de datos $dir/nada.db" \
    --db "$dir/nada.db" --tc FC --id 000100000045A --pdf out.pdf
caso "tipo desconocido" 1 "(3021) No existe el comprobante ZZ 000100000045A." \
    --db demo.db --tc ZZ --id 000100000045A --pdf out.pdf
caso "formulario que falta" 1 "No se encuentra el Formulario $dir/ParteConsumoPE.rpt (comprobante PE)" \
    --db demo.db --tc PE --id 000100000012X --pdf out.pdf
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
caso "vista previa sin pantalla" 2 "--pantalla" --db demo.db --tc FC --id 000100000045A --pantalla
caso "correo a un puerto cerrado" 1 "Aviso al operador" --db correo.db --mail --cuenta C001 --tc FC --id 000100000045A
caso "correo que espera el formulario" 1 "sin pantalla" --db demo.db --mail --cuenta C001 --tc FC --id 000100000045A

caso "factura" 0 "" --db demo.db --tc FC --id 000100000045A --pdf out.pdf
[ -s "$dir/out.pdf" ] || { echo "factura: no escribió out.pdf"; fallas=1; }
caso "copias por debajo de una" 0 "" --db menos.db --tc FC --id 000100000045A --copias --pdf out.pdf
[ -s "$dir/out.pdf" ] && [ ! -e "$dir/out-2.pdf" ] || { echo "copias -3: no es una copia"; fallas=1; }
caso "recibo" 0 "" --db demo.db --tc CB --id 000100000047X --pdf out.pdf
caso "ayuda" 0 "" --help
grep -qF "Código de salida" "$dir/stdout" || { echo "la ayuda no dice los códigos de salida"; fallas=1; }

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
