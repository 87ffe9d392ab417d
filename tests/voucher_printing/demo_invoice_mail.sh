#!/usr/bin/env bash
# The demo invoice mailed by tresquel-comprobante --mail through
# scripts/demo_smtp (STARTTLS and the demo login, here on a free port), on a
# fresh copy of the demo folder with the invoice template set to send at
# once: each contact of C001 gets the PDF of the electronic form, whose text
# is read back from the message as received.
# Usage: demo_invoice_mail.sh TRESQUEL_SQL TRESQUEL_COMPROBANTE SOURCE_DIR
set -euo pipefail
sql=$1 tool=$2 src=$3
. "$(dirname "$0")/demo_folder.sh"
mkdir "$dir/tmp"
"$sql" --db "$dir/demo.db" --run "UPDATE V_MA_EMAIL SET SinConfirmacion = 1 WHERE codigoactivador = 'FC'" >/dev/null
export TEMP=$dir/tmp sql tool dir
# Run by demo_smtp once its server is up: the account gets the server's port.
envia() {
    "$sql" --db "$dir/demo.db" \
        --run "UPDATE TA_CONFIGURACION SET VALOR = '$DEMO_SMTP_PUERTO' WHERE CLAVE = 'email_puerto'" >/dev/null
    (cd "$dir" && timeout 60 "$tool" --db demo.db --mail --cuenta C001 --tc FC --id 000100000045A)
}
export -f envia
"$src/scripts/demo_smtp" --carpeta "$dir/correo" --puerto 0 bash -c envia >/dev/null

n=0
for para in compras@cliente-uno.example pagos@cliente-uno.example; do
    n=$((n + 1))
    # The recipient, and the attachment as the server received it.
    if ! /usr/bin/python3 - "$dir/correo/$n" "$para" "$dir/adjunto$n.pdf" <<'PY'; then
import email, email.policy, json, sys
if json.load(open(sys.argv[1] + ".json"))["rcpt_tos"] != [sys.argv[2]]:
    sys.exit("no es para " + sys.argv[2])
msg = email.message_from_bytes(open(sys.argv[1] + ".eml", "rb").read(), policy=email.policy.default)
for part in msg.iter_attachments():
    if part.get_filename() == "C0011.PDF":
        open(sys.argv[3], "wb").write(part.get_payload(decode=True))
        sys.exit(0)
sys.exit("sin C0011.PDF")
PY
        echo "mensaje $n: falla"
        fallas=1
        continue
    fi
    # In reading order, a description that wraps joined again.
    falta "$(pdftotext -raw "$dir/adjunto$n.pdf" - | tr -s ' \n' '  ')" "el PDF del mensaje $n" \
        "Distribuidora del Plata S.A." "ORIGINAL" 'Llave francesa 10"' "Destornillador Phillips" "Cinta métrica 5 m" \
        "CAE Nº: 74123456789012"
    [ "$(paginas "$dir/adjunto$n.pdf")" = 1 ] || { echo "mensaje $n: más de una página"; fallas=1; }
done
[ ! -e "$dir/correo/3.eml" ] || { echo "un mensaje de más"; fallas=1; }
[ $fallas = 0 ] || exit 1
echo "ok"
