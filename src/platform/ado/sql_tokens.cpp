/*
 * Cuts SQL text into tokens without losing a character, and reads and writes literals, names and
 * parentheses on top of them. Tokenize walks the text once from left to right; each token is a
 * view into the source string with its offset, so that string must outlive the tokens and stay
 * unchanged. Since whitespace and comments are tokens too, Join over the full list gives back the
 * source. LiteralValue turns a token's text into its value, while TextLiteral, BracketedName and
 * NumberLiteral go the other way.
 */
#include "sql_tokens.h"

#include <cmath>

#include "platform/runtime/error.h"

namespace ado::sql {

namespace {

// With @ and # allowed at the start, @id and #tmp are single words; digits and $ may only follow.
bool IsWordStart(QChar c) {
    return c.isLetter() || c == u'_' || c == u'@' || c == u'#';
}

bool IsWordChar(QChar c) {
    return c.isLetterOrNumber() || c == u'_' || c == u'@' || c == u'#' || c == u'$';
}

bool IsDigit(QChar c) { return c >= u'0' && c <= u'9'; }

bool IsHexDigit(QChar c) {
    return IsDigit(c) || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

// Offsets count from 0, the position in the message from 1.
[[noreturn]] void Fail(const QString& source, const QString& what, qsizetype pos) {
    throw runtime::Error(runtime::err::DB_E_ERRORSINCOMMAND,
                         QStringLiteral("La sentencia SQL no se puede leer: %1 (posición %2).")
                             .arg(what)
                             .arg(pos + 1),
                         source);
}

// End (exclusive) of a literal opened by `quote` at `i`, whose closing
// character is `close`, doubled inside; -1 when it never closes.
qsizetype QuotedEnd(const QString& s, qsizetype i, QChar close) {
    for (qsizetype j = i + 1; j < s.size(); ++j) {
        if (s[j] == close) {
            // A doubled closing character is content, so both are skipped: in 'a''b' the pair at 2
            // and 3 is passed over, the quote at 5 closes, and 6 is returned.
            if (j + 1 < s.size() && s[j + 1] == close) {
                ++j;
                continue;
            }
            return j + 1;
        }
    }
    return -1;
}

}  // namespace

// Length of a #...# date literal at `i`, both marks included, or 0 when the text there is
// something else: #1/2/2024# gives 10.
qsizetype DateLiteralLength(const QString& s, qsizetype i) {
    // A digit must follow the mark, which leaves names such as #tmp to the word branch of
    // Tokenize.
    if (i + 1 >= s.size() || !IsDigit(s[i + 1])) return 0;
    // The closing mark is sought at most 40 characters on, so a stray # does not cause a scan of
    // the whole text.
    for (qsizetype j = i + 1; j < s.size() && j - i <= 40; ++j) {
        const QChar c = s[j];
        if (c == u'#') return j - i + 1;
        const bool allowed = IsDigit(c) || c == u'/' || c == u'-' || c == u':' || c == u'.' ||
                             c == u' ' || c == u'a' || c == u'A' || c == u'p' || c == u'P' ||
                             c == u'm' || c == u'M';
        if (!allowed) return 0;
    }
    return 0;
}


bool SameWord(QStringView text, QStringView upper) {
    return text.size() == upper.size() && text.compare(upper, Qt::CaseInsensitive) == 0;
}

bool Token::IsWord(QStringView upper) const {
    return kind == TokenKind::Word && SameWord(text, upper);
}

// A line break inside a block comment does not count, as that is a Comment token.
bool Token::HasLineEnd() const {
    return kind == TokenKind::Whitespace &&
           (text.contains(u'\n') || text.contains(u'\r'));
}

// True when the word GO stands alone on its line, with at most blanks and a comment after it; "GO
// 5" is not one. It looks at the neighbouring tokens, so the list must still hold its whitespace
// and comments.
bool IsGoLine(const QList<Token>& t, qsizetype i) {
    if (!t[i].IsWord(u"GO")) return false;
    if (i > 0 && !t[i - 1].HasLineEnd()) return false;
    if (i + 1 >= t.size() || t[i + 1].HasLineEnd()) return true;
    if (t[i + 1].kind != TokenKind::Whitespace) return t[i + 1].kind == TokenKind::Comment;
    return i + 2 >= t.size() || t[i + 2].kind == TokenKind::Comment;
}

QList<Token> Tokenize(const QString& s, const QString& errorSource) {
    QList<Token> out;
    Tokenize(s, errorSource, out);
    return out;
}

void Tokenize(const QString& s, const QString& errorSource, QList<Token>& out) {
    out.clear();
    out.reserve(s.size() / 3 + 4);
    const qsizetype n = s.size();
    qsizetype i = 0;
    // The token runs from `i` to `end`, and `i` then moves there; consecutive tokens therefore
    // leave no gap. Each branch below must pass an `end` beyond `i`, or the loop would not
    // advance.
    auto push = [&](TokenKind kind, qsizetype end) {
        out.append(Token{kind, QStringView(s).mid(i, end - i), i});
        i = end;
    };
    while (i < n) {
        const QChar c = s[i];
        const QChar next = i + 1 < n ? s[i + 1] : QChar();
        if (c.isSpace()) {
            qsizetype j = i + 1;
            while (j < n && s[j].isSpace()) ++j;
            push(TokenKind::Whitespace, j);
        } else if (c == u'-' && next == u'-') {
            qsizetype j = i + 2;
            while (j < n && s[j] != u'\n' && s[j] != u'\r') ++j;
            push(TokenKind::Comment, j);
        } else if (c == u'/' && next == u'*') {
            int depth = 1;
            qsizetype j = i + 2;
            while (j < n && depth > 0) {
                if (s[j] == u'/' && j + 1 < n && s[j + 1] == u'*') {
                    ++depth;
                    j += 2;
                } else if (s[j] == u'*' && j + 1 < n && s[j + 1] == u'/') {
                    --depth;
                    j += 2;
                } else {
                    ++j;
                }
            }
            if (depth > 0) Fail(errorSource, QStringLiteral("un comentario /* no se cierra"), i);
            push(TokenKind::Comment, j);
        } else if (c == u'\'' || ((c == u'N' || c == u'n') && next == u'\'')) {
            // The N prefix belongs to the string token, so this branch has to come before the one
            // for words, which would take the N alone.
            const qsizetype open = c == u'\'' ? i : i + 1;
            const qsizetype end = QuotedEnd(s, open, u'\'');
            if (end < 0) Fail(errorSource, QStringLiteral("falta cerrar un texto entre apóstrofos"), i);
            push(TokenKind::String, end);
        } else if (c == u'[') {
            const qsizetype end = QuotedEnd(s, i, u']');
            if (end < 0) Fail(errorSource, QStringLiteral("falta cerrar un nombre entre corchetes"), i);
            push(TokenKind::QuotedIdentifier, end);
        } else if (c == u'"' || c == u'`') {
            const qsizetype end = QuotedEnd(s, i, c);
            if (end < 0) Fail(errorSource, QStringLiteral("falta cerrar un nombre entre comillas"), i);
            push(TokenKind::QuotedIdentifier, end);
        } else if (c == u'#' && DateLiteralLength(s, i) > 0) {
            // Tested before words, since # can also start a name.
            push(TokenKind::DateLiteral, i + DateLiteralLength(s, i));
        } else if (IsDigit(c) || (c == u'.' && IsDigit(next))) {
            qsizetype j = i;
            // A sign is not part of a number: -5 gives an operator and a number.
            if (c == u'0' && (next == u'x' || next == u'X')) {
                j += 2;
                while (j < n && IsHexDigit(s[j])) ++j;
            } else {
                while (j < n && IsDigit(s[j])) ++j;
                if (j < n && s[j] == u'.') {
                    ++j;
                    while (j < n && IsDigit(s[j])) ++j;
                }
                if (j < n && (s[j] == u'e' || s[j] == u'E')) {
                    // The exponent is taken only when a digit follows, after an optional sign. So
                    // 1.5e-3 is one token, while 1e+ gives the number 1, the word e and an
                    // operator.
                    qsizetype k = j + 1;
                    if (k < n && (s[k] == u'+' || s[k] == u'-')) ++k;
                    if (k < n && IsDigit(s[k])) {
                        j = k;
                        while (j < n && IsDigit(s[j])) ++j;
                    }
                }
            }
            push(TokenKind::Number, j);
        } else if (IsWordStart(c)) {
            qsizetype j = i + 1;
            while (j < n && IsWordChar(s[j])) ++j;
            push(TokenKind::Word, j);
        } else {
            // Two-character operators: <= >= <> != !< !> || ::
            const char16_t a = c.unicode(), b = next.unicode();
            // Any character that no earlier branch took becomes an operator of length one, so
            // unknown input is passed on rather than refused.
            const bool two = ((a == u'<' || a == u'>') && b == u'=') || (a == u'<' && b == u'>') ||
                             (a == u'!' && (b == u'=' || b == u'<' || b == u'>')) ||
                             (a == u'|' && b == u'|') || (a == u':' && b == u':');
            push(TokenKind::Operator, i + (two ? 2 : 1));
        }
    }
}

QString Join(const QList<Token>& tokens, qsizetype from, qsizetype to) {
    // A negative or too large `to` means up to the end; `from` is not adjusted.
    if (to < 0 || to > tokens.size()) to = tokens.size();
    QString out;
    qsizetype size = 0;
    for (qsizetype i = from; i < to; ++i) size += tokens[i].text.size();
    out.reserve(size);
    for (qsizetype i = from; i < to; ++i) out += tokens[i].text;
    return out;
}

QString LiteralValue(const Token& token) { return LiteralValue(token.kind, token.text); }

// Expects text as Tokenize cuts it, with its closing quote in place. Strings and quoted names lose
// their quotes and doubled closing characters; other kinds come back as written, a date with its #
// marks.
QString LiteralValue(TokenKind kind, QStringView text) {
    if (kind == TokenKind::String) {
        if (text.startsWith(u'N') || text.startsWith(u'n')) text = text.mid(1);
        // One pass: the text between the quotes, each doubled quote once.
        const QStringView inner = text.mid(1, text.size() - 2);
        // Sized for the case without doubled quotes and cut afterwards: N'it''s' has 5 inner
        // characters and yields the 4 of it's.
        QString out(inner.size(), Qt::Uninitialized);
        QChar* o = out.data();
        for (qsizetype i = 0; i < inner.size(); ++i) {
            *o++ = inner[i];
            if (inner[i] == u'\'' && i + 1 < inner.size() && inner[i + 1] == u'\'') ++i;
        }
        out.truncate(o - out.constData());
        return out;
    }
    QString t = text.toString();
    if (kind == TokenKind::QuotedIdentifier) {
        // A bracketed name ends with another character than it starts with; the other quotes are
        // their own closing character. Thus [a]]b] becomes a]b.
        const QChar close = t.startsWith(u'[') ? QChar(u']') : t.front();
        return t.mid(1, t.size() - 2).replace(QString(2, close), QString(close));
    }
    return t;
}

QString TextLiteral(QStringView value) {
    // The exact final length, since the writes below are unchecked: it's needs 4 characters, 1 for
    // the doubled quote and 2 for the outer ones, 7 in all.
    QString out(value.size() + value.count(u'\'') + 2, Qt::Uninitialized);
    QChar* o = out.data();
    *o++ = u'\'';
    for (const QChar c : value) {
        *o++ = c;
        if (c == u'\'') *o++ = c;
    }
    *o = u'\'';
    return out;
}

// Only the closing bracket needs doubling; an opening one inside the name is plain text.
QString BracketedName(QStringView name) {
    return u'[' + name.toString().replace(u']', QStringLiteral("]]")) + u']';
}

QString NumberLiteral(double value) {
    // Whole values below 1e15 in size are written without point or exponent, 5.0 as 5; they fit a
    // qint64 exactly.
    if (std::fabs(value) < 1e15 && value == std::trunc(value)) return QString::number(qint64(value));
    const QString shortest = QString::number(value, 'g', 15);
    // 15 digits keep 0.1 short, but 0.1 + 0.2 would read back as 0.3, another double. Then 17
    // digits are used, enough to restore any finite double.
    return shortest.toDouble() == value ? shortest : QString::number(value, 'g', 17);
}

// Index of the parenthesis that opens after token `i`, or -1. One whitespace token may lie
// between, a comment may not.
qsizetype CallParen(const QList<Token>& t, qsizetype i) {
    qsizetype j = i + 1;
    if (j < t.size() && t[j].kind == TokenKind::Whitespace) ++j;
    return j < t.size() && t[j].IsOp(u'(') ? j : -1;
}

// Stops after `max` tokens; a negative `max` is never reached and so sets no limit.
QList<Token> SignificantTokens(const QList<Token>& t, qsizetype max) {
    QList<Token> out;
    for (qsizetype i = 0; i < t.size() && out.size() != max; ++i)
        if (t[i].IsSignificant()) out.append(t[i]);
    return out;
}

// One depth per token, with both parentheses of a pair at the depth outside them: a(b)c gives 0,
// 0, 1, 0, 0.
QList<int> ParenDepths(const QList<Token>& t) {
    QList<int> out;
    out.reserve(t.size());
    int depth = 0;
    for (const Token& k : t) {
        // Lowered before the append, whereas an opening parenthesis raises it afterwards. An
        // unmatched closing one leaves the depth at 0.
        if (k.IsOp(u')') && depth > 0) --depth;
        out.append(depth);
        if (k.IsOp(u'(')) ++depth;
    }
    return out;
}

}  // namespace ado::sql
