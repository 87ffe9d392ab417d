# Sourced by the demo voucher tests: a temporary program folder holding the
# report forms and a fresh demo database, set up as scripts/demo sets up
# build/demo (the folder is also the electronic forms' folder), and
# `imprime TC NUMERO ARCHIVO [--copias]`, which prints one stored voucher of
# it to a PDF with tresquel-comprobante.
# Needs: sql, tool, src.
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
cp "$src"/reports/*.rpt "$src"/reports/*.RPT "$dir"/
"$sql" --db "$dir/demo.db" --create --load "$src/db/schema.sql" --load "$src/db/demo.sql" >/dev/null
"$sql" --db "$dir/demo.db" --run "UPDATE TA_CONFIGURACION SET VALOR = '${dir//\'/\'\'}' WHERE CLAVE = 'RUTA_FORMULARIOS_EFACTURA'" >/dev/null
export TRESQUEL_HOME=$dir QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR=$dir
chmod 700 "$dir"
fallas=0

imprime() {  # imprime TC NUMERO ARCHIVO [--copias]
    (cd "$dir" && "$tool" --db "$dir/demo.db" --tc "$1" --id "$2" --pdf "$3" "${@:4}")
}

falta() {  # falta TEXTO QUE ESPERADO...: marks the test failed for each text missing
    local texto=$1 donde=$2 esperado
    shift 2
    for esperado in "$@"; do
        if ! grep -qF -- "$esperado" <<<"$texto"; then
            echo "falta en $donde: $esperado"
            fallas=1
        fi
    done
}

paginas() { pdfinfo "$1" | awk '/^Pages:/ {print $2}'; }
