// The help text of a command-line tool, in Spanish: Qt's parser writes its
// own headings ("Usage:", "Options:") in English.
#pragma once

#include <QCommandLineOption>
#include <QList>
#include <QString>
#include <QStringList>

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
