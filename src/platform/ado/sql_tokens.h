// A literal-aware tokenizer of SQL text. Rewrites of the SQL Server dialect
// work on these tokens, so string literals, quoted names and comments are
// never touched. Joining the tokens of a text gives the text back exactly.
#pragma once

#include <QList>
#include <QString>
#include <QStringView>

namespace ado::sql {

enum class TokenKind {
    Word,              // name or keyword: letters, digits, _, @, #, $ ("@@IDENTITY", "#tmp")
    QuotedIdentifier,  // [name] (]] inside), "name" ("" inside) or `name` (`` inside)
    String,            // 'text' ('' inside), also N'text'
    Number,            // 12, 12.5, .5, 1e3, 0x1F
    DateLiteral,       // #01/02/2024# or #01/02/2024 10:30#
    Operator,          // punctuation and operators: ( ) , . ; + - * / % = < > <= >= <> != || ...
    Whitespace,        // a run of blanks, tabs and line ends
    Comment,           // -- up to the line end (not included), or /* */ (nested)
};
// Comments and names are read as SQL Server reads them (nested /* */, a --
// ended by CR or LF, ]] inside [..]); the SQLite rewrite writes whatever
// SQLite would read differently in a form it reads the same way.

// A token's text is a view into the string given to Tokenize: keep that
// string alive (and unchanged) while the tokens are in use.
struct Token {
    TokenKind kind = TokenKind::Operator;
    QStringView text;  // exactly as in the source
    qsizetype pos = 0; // offset of the first character in the source

    // Not blank and not a comment.
    bool IsSignificant() const {
        return kind != TokenKind::Whitespace && kind != TokenKind::Comment;
    }
    // A word equal to `upper` without regard to case ("select" is "SELECT").
    bool IsWord(QStringView upper) const;
    template <qsizetype N>
    bool IsWord(const char16_t (&upper)[N]) const {
        return kind == TokenKind::Word && text.size() == N - 1 &&
               IsWord(QStringView(upper, N - 1));
    }
    // An operator token equal to `op` ("(", "<>").
    bool IsOp(QStringView op) const { return kind == TokenKind::Operator && text == op; }
    bool IsOp(char16_t op) const {
        return kind == TokenKind::Operator && text.size() == 1 && text.front() == op;
    }
    // A whitespace token that holds a line end (CR or LF).
    bool HasLineEnd() const;
};

// A word equal to `upper` without regard to case.
bool SameWord(QStringView text, QStringView upper);

// Splits `text` into tokens (views into `text`). An unclosed literal, quoted name or /* comment
// throws runtime::Error 0x80040E14 with a Spanish description; `errorSource`
// becomes the error's Source.
QList<Token> Tokenize(const QString& text, const QString& errorSource);
// The same into `out` (emptied first): a caller that tokenizes text after
// text keeps one buffer.
void Tokenize(const QString& text, const QString& errorSource, QList<Token>& out);

// Whether token i (of a whole token list, blanks included) is the batch
// line "GO": the word alone on its line, a comment after it allowed. A
// script is split into statements there.
bool IsGoLine(const QList<Token>& t, qsizetype i);

// The length of the Jet date literal "#d/m/yyyy[ h:mm[:ss] [AM|PM]]#" at
// `i` (both "#" included), or 0 when none starts there.
qsizetype DateLiteralLength(const QString& s, qsizetype i);

// The text of tokens [from, to) joined back (to = -1: up to the end).
QString Join(const QList<Token>& tokens, qsizetype from = 0, qsizetype to = -1);

// The value a string literal stands for: quotes and the N prefix removed,
// '' undoubled. Quoted identifiers give the bare name the same way.
QString LiteralValue(const Token& token);
QString LiteralValue(TokenKind kind, QStringView text);

// The other way round: a text as a string literal (between apostrophes, each
// one doubled), a name as [name] (] doubled), a finite number written with
// "." that reads back as the same double (an integer without a decimal point).
QString TextLiteral(QStringView value);
QString BracketedName(QStringView name);
QString NumberLiteral(double value);

// ---------------------------------------------------------------------------
// Navigation over a list of tokens, or of anything with IsSignificant() and
// IsOp(char16_t) (the dialect's tree nodes). Blanks and comments are skipped.

// The significant element after / before index i; -1 when none. i may be
// -1 (NextSignificant from the start) or size() (PrevSignificant from the end).
template <class List>
qsizetype NextSignificant(const List& t, qsizetype i) {
    for (++i; i < t.size(); ++i)
        if (t[i].IsSignificant()) return i;
    return -1;
}

template <class List>
qsizetype PrevSignificant(const List& t, qsizetype i) {
    for (--i; i >= 0; --i)
        if (t[i].IsSignificant()) return i;
    return -1;
}

// The ")" that closes the "(" at i; -1 when it is not closed.
template <class List>
qsizetype ClosingParen(const List& t, qsizetype i) {
    qsizetype depth = 0;
    for (qsizetype j = i; j < t.size(); ++j) {
        if (t[j].IsOp(u'(')) ++depth;
        else if (t[j].IsOp(u')') && --depth == 0) return j;
    }
    return -1;
}

// A function name at i directly followed (blanks allowed, not comments) by
// "(": the index of the "("; -1 otherwise.
qsizetype CallParen(const QList<Token>& t, qsizetype i);

// The significant tokens of `t`, at most `max` of them (-1: all).
QList<Token> SignificantTokens(const QList<Token>& t, qsizetype max = -1);

// The parenthesis depth before each token (same size as `t`); a ")" without
// its "(" does not go below 0.
QList<int> ParenDepths(const QList<Token>& t);

}  // namespace ado::sql
