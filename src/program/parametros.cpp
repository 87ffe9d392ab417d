/*
 * Reads values out of the parameter string, builds that string from session values or a settings
 * file, and cuts the host out of a server text. ArmaCadenaParametros takes its layout from
 * CadenaParametros and then reads each value back with LeeParametro, so the reader's own rules
 * decide what is accepted. CadenaParametrosDesdeIni makes no such read-back.
 */
#include "parametros.h"

#include "platform/quortex2/quortex2.h"
#include "platform/runtime/error.h"
#include "platform/runtime/vb.h"

QString LeeParametro(const QString& cadena, const QString& clave, const QString& defecto) {
    if (clave.isEmpty()) return defecto;
    const qsizetype pos = cadena.indexOf(clave, 0, Qt::CaseInsensitive);
    if (pos < 0) return defecto;
    const qsizetype inicio = pos + clave.size();
    const qsizetype fin = cadena.indexOf(u';', pos);
    // Without a closing ";" the suite takes as many characters as the key has.
    const qsizetype largo = fin < 0 ? clave.size() : fin - inicio;
    // In "@server=S; @dbname= D;" the key "@dbname" starts at 11, so the value runs from 18 to the
    // ";" at 21: "= D" becomes " D" and then "D".
    QString valor = cadena.mid(inicio, largo);
    valor.remove(u'=');
    return runtime::Trim(valor);
}

namespace {

runtime::Error NoViaja(const QString& clave) {
    return runtime::Error(runtime::err::InvalidProcedureCall,
                          QStringLiteral("Los valores no se pueden pasar en la cadena de parámetros: %1 no se leería "
                                         "como se dio. Un valor no puede llevar \";\" ni \"=\", el nombre de un "
                                         "parámetro (\"@Caja\", \"@Menu\"...) ni blancos en un extremo.")
                              .arg(clave));
}

}  // namespace

QString ArmaCadenaParametros(const ParametrosSesion& p) {
    const std::pair<const char*, const QString&> campos[] = {
        {"@server", p.servidor},   {"@dbname", p.base},
        {"@usuario", p.usuario},   {"@Password", p.password},
        {"@ParametroAdicional", p.adicional}, {"@UsuarioLogeado", p.usuarioLogeado},
        {"@Caja", p.caja},
    };
    // Built first and checked afterwards: a server "a=b" would read back as "ab" and is refused.
    const QString cadena = CadenaParametros(p);
    // The reader decides what travels: every value must come back as given.
    for (const auto& [clave, valor] : campos)
        if (LeeParametro(cadena, QString::fromLatin1(clave)) != valor) throw NoViaja(QString::fromLatin1(clave));
    // "@Menu" is not one of the fields above, so text found under it must have come from inside
    // another value.
    if (!LeeParametro(cadena, QStringLiteral("@Menu")).isEmpty()) throw NoViaja(QStringLiteral("@Menu"));
    return cadena;
}

QString CadenaParametrosDesdeIni(const QString& archivoIni, const QString& seccion) {
    auto lee = [&](const char* clave, const QString& defecto) {
        return quortex2::ReadIni(archivoIni, seccion, QString::fromLatin1(clave), defecto);
    };
    QString servidor = lee("Servidor", QString());
    QString base = lee("DbName", QString());
    // The default is encoded first because whatever ReadIni returns goes through DecodePassword.
    QString usuario = quortex2::DecodePassword(lee("Usuario", quortex2::EncodePassword(QStringLiteral("Korvane"))));
    QString password =
        quortex2::DecodePassword(lee("UserPassWord", quortex2::EncodePassword(QStringLiteral("brenqol"))));
    for (QString* v : {&servidor, &base, &usuario, &password}) v->remove(u'|');
    return QStringLiteral("@server=") + servidor + QStringLiteral("; @dbname= ") + base +
           QStringLiteral("; @usuario= ") + usuario + QStringLiteral("; @Password= ") + password +
           QStringLiteral("; @ParametroAdicional=; @Caja=1;quor@");
}

QString ExtraeServidor(const QString& servidor) {
    QString s = servidor;
    const qsizetype barra = s.indexOf(u'/');
    if (barra >= 0) s = s.mid(barra + 1);
    // Searched after the part up to "/" is gone, so a ":" before the slash does not cut the host.
    const qsizetype dos = s.indexOf(u':');
    if (dos >= 0) s = s.left(dos);
    return s;
}
