// What the command-line tools share: Qt's warnings kept off their error
// stream, their help text in Spanish (Qt's
// parser writes its own headings, "Usage:" and "Options:", in English), and
// the check of a file given as an embedded database.
#pragma once

#include <QCommandLineOption>
#include <QFile>
#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>

// Qt's own warnings (English texts for developers: a missing runtime
// folder, a font, a file opened without a name) stay off the user's error
// stream; its errors go on to Qt's own handler.
inline void CallaAvisosDeQt() {
    static QtMessageHandler deQt = nullptr;
    deQt = qInstallMessageHandler([](QtMsgType tipo, const QMessageLogContext& contexto, const QString& texto) {
        if ((tipo == QtCriticalMsg || tipo == QtFatalMsg) && deQt) deQt(tipo, contexto, texto);
    });
}

// "Uso: <uso>", the description, and each option with its value name and
// its text, aligned; `argumentos` (already laid out) closes the text.
inline QString AyudaEnCastellano(const QString& uso, const QString& descripcion,
                                 const QList<QCommandLineOption>& opciones, const QString& argumentos = {}) {
    QList<QPair<QString, QString>> filas;
    qsizetype ancho = 0;
    for (const QCommandLineOption& o : opciones) {
        QStringList nombres;
        for (const QString& n : o.names()) nombres << (n.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + n;
        QString izquierda = nombres.join(QStringLiteral(", "));
        if (!o.valueName().isEmpty()) izquierda += u' ' + o.valueName();
        ancho = std::max(ancho, izquierda.size());
        filas.append({izquierda, o.description()});
    }
    QString texto = QStringLiteral("Uso: ") + uso + QStringLiteral("\n\n") + descripcion + QStringLiteral("\n\nOpciones:\n");
    for (const auto& [izquierda, descripcionOpcion] : filas)
        texto += QStringLiteral("  ") + izquierda.leftJustified(ancho) + QStringLiteral("  ") + descripcionOpcion + u'\n';
    if (!argumentos.isEmpty()) texto += u'\n' + argumentos;
    return texto;
}

// Why the file is no embedded database ("" when it may be one): SQLite would
// take an empty file for a new database and write one into it, so a file
// is checked before it is opened and, refused, left as it is.
inline QString NoEsBase(const QString& ruta) {
    QFile f(ruta);
    if (!f.open(QIODevice::ReadOnly)) return QStringLiteral("no se puede leer");
    const QByteArray cabecera = f.read(16);
    if (cabecera.isEmpty()) return QStringLiteral("está vacío");
    if (cabecera != QByteArrayLiteral("SQLite format 3\0")) return QStringLiteral("no es una base de datos");
    return {};
}
