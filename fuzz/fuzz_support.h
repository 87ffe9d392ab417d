// What the harnesses share: the input as text, the string-literal values
// of a statement as the project's tokenizer and as SQLite read them, and
// the report of a broken property (an abort, so libFuzzer keeps the input).
#pragma once

#include "platform/ado/sql_tokens.h"
#include "platform/runtime/error.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>

namespace fuzz {

inline QString Text(const uint8_t* data, size_t size) {
    return QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
}

inline QByteArray Bytes(const uint8_t* data, size_t size) {
    return QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
}

// The input split at the first `sep` (the second part empty when none).
inline std::pair<QString, QString> Split(const QString& text, QChar sep) {
    const qsizetype i = text.indexOf(sep);
    if (i < 0) return {text, QString()};
    return {text.left(i), text.mid(i + 1)};
}

// Control characters shown as \xNN, so that the text prints whole.
inline QByteArray Printable(const QString& text) {
    QByteArray out;
    for (QChar c : text) {
        if (c.unicode() < 0x20 && c != u'\n')
            out += QByteArray("\\x") + QByteArray::number(c.unicode(), 16).rightJustified(2, '0');
        else
            out += QString(c).toUtf8();
    }
    return out;
}

// The input read as a stream of choices, for harnesses that build their
// cases from it; past its end every choice is the first.
class Choices {
public:
    Choices(const uint8_t* data, size_t size) : p_(data), n_(size) {}
    // A number in [0, k).
    int Pick(int k) {
        if (k <= 1) return 0;
        unsigned v = 0;
        if (n_ > 0) {
            v = *p_++;
            --n_;
        }
        return int(v % unsigned(k));
    }
    template <typename T, size_t N>
    const T& From(const T (&items)[N]) { return items[Pick(int(N))]; }
    bool Left() const { return n_ > 0; }

private:
    const uint8_t* p_;
    size_t n_;
};

[[noreturn]] inline void Broken(const char* property, const QString& input, const QString& detail = {}) {
    std::fprintf(stderr, "\n*** property broken: %s\ninput:  %s\ndetail: %s\n", property,
                 Printable(input).constData(), Printable(detail).constData());
    std::abort();
}

// The string-literal values in order, as the project's tokenizer reads
// them; nothing when the text cannot be read.
inline std::optional<QStringList> Literals(const QString& sql) {
    try {
        const QString copy = sql;  // the tokens point into it
        QStringList values;
        for (const auto& t : ado::sql::Tokenize(copy, QString()))
            if (t.kind == ado::sql::TokenKind::String) values << ado::sql::LiteralValue(t);
        return values;
    } catch (const runtime::Error&) {
        return std::nullopt;
    }
}

// The string-literal values in order, as SQLite's lexer reads them: '' in
// '..', comments -- to LF and /* */ (not nested), names "..", `..` and
// [..] (no escape inside brackets); X'..' counts as its text. Nothing when
// a literal, name or bracket is not closed.
inline std::optional<QStringList> SqliteLiterals(const QString& sql) {
    QStringList values;
    const qsizetype n = sql.size();
    for (qsizetype i = 0; i < n;) {
        const QChar c = sql[i];
        if (c == u'-' && i + 1 < n && sql[i + 1] == u'-') {
            while (i < n && sql[i] != u'\n') ++i;
        } else if (c == u'/' && i + 1 < n && sql[i + 1] == u'*') {
            const qsizetype e = sql.indexOf(QLatin1String("*/"), i + 2);
            i = e < 0 ? n : e + 2;
        } else if (c == u'\'' || c == u'"' || c == u'`') {
            QString value;
            qsizetype j = i + 1;
            for (;;) {
                if (j >= n) return std::nullopt;
                if (sql[j] == c) {
                    if (j + 1 < n && sql[j + 1] == c) {
                        value += c;
                        j += 2;
                        continue;
                    }
                    break;
                }
                value += sql[j++];
            }
            if (c == u'\'') values << value;
            i = j + 1;
        } else if (c == u'[') {
            const qsizetype e = sql.indexOf(u']', i + 1);
            if (e < 0) return std::nullopt;
            i = e + 1;
        } else {
            ++i;
        }
    }
    return values;
}

// True when `part` appears within `all` in the same order (others may stand between).
inline bool InOrder(const QStringList& part, const QStringList& all) {
    qsizetype j = 0;
    for (const QString& v : part) {
        while (j < all.size() && all[j] != v) ++j;
        if (j == all.size()) return false;
        ++j;
    }
    return true;
}

// True when every value of `part` is in `all`, as many times (in any order).
inline bool Within(const QStringList& part, QStringList all) {
    for (const QString& v : part)
        if (!all.removeOne(v)) return false;
    return true;
}

}  // namespace fuzz
