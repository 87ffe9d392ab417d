// The parameter-string reader on any text. Properties: a value never holds
// "=" or ";" nor blanks at its ends; an absent key gives the default; a
// value is never longer than the text; the host of a server text holds no ":".
// The typed builder on the text cut into seven values: a string it builds
// reads back every value through the reader; values with no ";", "=", "@"
// nor blanks at an end are never refused.
#include "fuzz_support.h"
#include "platform/runtime/error.h"
#include "platform/runtime/vb.h"
#include "program/parametros.h"

namespace {

void Construye(const QString& texto) {
    QStringList v = texto.split(u'\x1f');
    while (v.size() < 7) v << QString();
    const ParametrosSesion p{v[0], v[1], v[2], v[3], v[4], v[5], v[6]};
    const QString* valores[] = {&p.servidor, &p.base, &p.usuario, &p.password, &p.adicional, &p.usuarioLogeado, &p.caja};
    bool sanos = true;
    for (const QString* x : valores)
        sanos = sanos && !x->contains(u';') && !x->contains(u'=') && !x->contains(u'@') && *x == runtime::Trim(*x);
    QString cadena;
    try {
        cadena = ArmaCadenaParametros(p);
    } catch (const runtime::Error&) {
        if (sanos) fuzz::Broken("sound values were refused", texto, QString());
        return;
    }
    const char* claves[] = {"@server", "@dbname", "@usuario", "@Password", "@ParametroAdicional", "@UsuarioLogeado",
                            "@Caja"};
    for (int i = 0; i < 7; ++i) {
        if (LeeParametro(cadena, QString::fromLatin1(claves[i]), QStringLiteral("\u0001def")) != *valores[i])
            fuzz::Broken("a built string does not read back", cadena, *valores[i]);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString cadena = fuzz::Text(data, size);
    for (const char* k : {"@ParametroAdicional", "@Menu", "@Server", "@DbName", "@Usuario", "@Password",
                          "@UsuarioLogeado", "@Caja"}) {
        const QString clave = QString::fromLatin1(k);
        const QString valor = LeeParametro(cadena, clave, QStringLiteral("\u0001def"));
        if (!cadena.contains(clave, Qt::CaseInsensitive)) {
            if (valor != QStringLiteral("\u0001def")) fuzz::Broken("an absent key did not give the default", cadena, valor);
            continue;
        }
        if (valor.contains(u'=') || valor.contains(u';'))
            fuzz::Broken("a value holds '=' or ';'", cadena, valor);
        if (!valor.isEmpty() && (valor.front() == u' ' || valor.back() == u' '))
            fuzz::Broken("a value keeps blanks at its ends", cadena, valor);
        if (valor.size() > cadena.size()) fuzz::Broken("a value outgrew the text", cadena, valor);
    }
    const QString host = ExtraeServidor(cadena);
    if (host.contains(u':')) fuzz::Broken("a host keeps its port", cadena, host);
    Construye(cadena);
    return 0;
}
