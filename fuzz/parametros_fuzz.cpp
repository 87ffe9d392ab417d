// The parameter-string reader on any text. Properties: a value never holds
// "=" or ";" nor blanks at its ends; an absent key gives the default; a
// value is never longer than the text; the host of a server text holds no ":".
#include "fuzz_support.h"
#include "program/parametros.h"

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
    return 0;
}
