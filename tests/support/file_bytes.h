// Files of known bytes for transfer tests: made, written and read back whole.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QRandomGenerator>
#include <QString>
#include <gtest/gtest.h>

namespace testing_support {

// n bytes of every value, the same for the same seed.
inline QByteArray Bytes(qsizetype n, quint32 seed = 1) {
    QByteArray b(n, Qt::Uninitialized);
    QRandomGenerator g(seed);
    for (qsizetype i = 0; i < n; ++i) b[i] = char(g.bounded(256));
    return b;
}

inline void WriteFile(const QString& path, const QByteArray& data) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(data);
}

// The file's bytes, or "<missing>" when it cannot be read.
inline QByteArray ReadFile(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return "<missing>";
    return f.readAll();
}

// The bytes a hex file writes down: pairs of hex digits, blanks between
// them, "#" to the line's end a note; "<missing>" when it cannot be read.
inline QByteArray ReadHexFile(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return "<missing>";
    QByteArray hex;
    for (const QByteArray& line : f.readAll().split('\n')) {
        const qsizetype note = line.indexOf('#');
        hex += note < 0 ? line : line.left(note);
    }
    return QByteArray::fromHex(hex.simplified().replace(' ', ""));
}

}  // namespace testing_support
