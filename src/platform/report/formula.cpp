/*
 * Turns a selection formula over {View.Field} references into a tree and tests report rows against
 * it, with SQL's three-valued logic. Text goes through Tokenize into a list of tokens, the
 * recursive-descent Parser builds Node objects from that list, and Test and Eval walk them for one
 * row at a time. Parse comes first, then Bind, which writes into the field nodes the column that
 * Eval reads, and then Matches. Cells and constants share one Value type, so the comparison, link
 * and key functions for cells reuse the formula's own comparison rules. The rest reads name =
 * 'value' entries and signed sort fields.
 */
#include "formula.h"

#include "report_error.h"

#include "platform/ado/sqlite_functions.h"
#include "platform/runtime/regional.h"
#include "platform/runtime/vb.h"

#include <QByteArray>
#include <cmath>
#include <limits>
#include <optional>

namespace report {

namespace {

// Deeper nesting than this is refused: no formula the program writes comes
// near it, and it keeps parsing and evaluation off the end of the stack.
// Each "(" (a function's too) and each NOT is one level.
constexpr int kMaxDepth = 200;

// --- values ------------------------------------------------------------------

struct Value {
    // The kind tells which member holds the value: b, n (with i when whole is set), t or dt. A
    // default Value is Null.
    enum Kind { Null, Bool, Number, Text, Date, DateTime } kind = Null;
    bool b = false;
    double n = 0;
    // A Number that is a whole one held exactly: integers past 2^53, which
    // a double cannot tell apart, compare by their digits.
    bool whole = false;
    // Valid only while whole is true; n then holds the nearest double. For 9007199254740993, i
    // keeps every digit and n is 9007199254740992.
    qint64 i = 0;
    QString t;
    QDateTime dt;  // Date: the date at 00:00
};

// Fills n as well as i, so code that looks only at n, such as Truth, works for whole numbers too.
Value WholeNumber(qint64 i) {
    Value r;
    r.kind = Value::Number;
    r.n = double(i);
    r.whole = true;
    r.i = i;
    return r;
}

// Null is tested before the type. Only integer types become exact whole numbers; a double cell
// holding 5.0 is a Number with whole unset, and CompareNumbers copes with the mix.
Value FromCell(const QVariant& v) {
    Value r;
    if (runtime::IsNull(v)) return r;
    switch (v.typeId()) {
    // A text of digits stays Text here; it is read as a number only when CompareValues meets a
    // number on the other side.
    case QMetaType::QString: r.kind = Value::Text; r.t = v.toString(); return r;
    case QMetaType::QDateTime: r.kind = Value::DateTime; r.dt = v.toDateTime(); return r;
    case QMetaType::QDate: r.kind = Value::Date; r.dt = QDateTime(v.toDate(), QTime(0, 0)); return r;
    case QMetaType::Bool: r.kind = Value::Bool; r.b = v.toBool(); return r;
    case QMetaType::LongLong:
    case QMetaType::Int:
    case QMetaType::Long:
    case QMetaType::Short: return WholeNumber(v.toLongLong());
    case QMetaType::ULongLong:
    case QMetaType::UInt:
    case QMetaType::ULong:
        // An unsigned value above the qint64 maximum would turn negative in the cast, so it leaves
        // the switch and is tried as a double below.
        if (v.toULongLong() <= quint64(std::numeric_limits<qint64>::max())) return WholeNumber(qint64(v.toULongLong()));
        break;
    default: break;
    }
    double d = 0;
    if (runtime::NumberOf(v, &d)) {
        r.kind = Value::Number;
        r.n = d;
        return r;
    }
    // Whatever NumberOf does not read as a number ends as the variant's text form.
    r.kind = Value::Text;
    r.t = v.toString();
    return r;
}

// The text form that LIKE, the trims, ToNumber and the fallback of CompareCellValues work on. A
// whole number gives all its digits, any other number up to 15 significant ones, so the double sum
// 0.1 + 0.2 reads "0.3".
QString AsText(const Value& v) {
    switch (v.kind) {
    case Value::Null: return {};
    case Value::Bool: return v.b ? QStringLiteral("True") : QStringLiteral("False");
    case Value::Number: return v.whole ? QString::number(v.i) : QString::number(v.n, 'g', 15);
    case Value::Text: return v.t;
    case Value::Date: return v.dt.date().toString(QStringLiteral("dd/MM/yyyy"));
    case Value::DateTime: return v.dt.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    }
    return {};
}

// A number written with "." as decimal point, blanks around; nullopt else.
// Digits alone (a sign before them) that fit 64 bits come exactly.
std::optional<Value> NumberOfText(const QString& s) {
    // The integer reading goes first to keep all digits: "007" is exactly 7. "1.5" and
    // "9223372036854775808", which is one past the 64-bit range, fall to the double reading; "1,5"
    // and an empty text give nullopt.
    const QString t = s.trimmed();
    bool ok = false;
    const qint64 i = t.toLongLong(&ok);
    if (ok) return WholeNumber(i);
    const double d = t.toDouble(&ok);
    if (!ok) return std::nullopt;
    Value r;
    r.kind = Value::Number;
    r.n = d;
    return r;
}

// The order of a whole number and a double, exactly.
int CompareWhole(qint64 i, double d) {
    // Tested first because NaN would pass both range checks below and reach the cast to qint64,
    // which is undefined for it.
    if (std::isnan(d)) return 0;
    // The bounds are 2^63 and -2^63. Outside them the cast below would be undefined, and the order
    // is already known. -2^63 itself fits a qint64, hence the strict "<" on that side.
    if (d >= 9223372036854775808.0) return -1;
    if (d < -9223372036854775808.0) return 1;
    // Whole parts are compared first, as integers: 9007199254740993 against 9007199254740992.0
    // gives 1, though both are the same double. With equal whole parts the fraction decides: 3
    // against 3.5 gives -1, and -3 against -3.5 gives 1.
    const double whole = std::trunc(d);
    const qint64 w = qint64(whole);
    if (i != w) return i < w ? -1 : 1;
    return d > whole ? -1 : (d < whole ? 1 : 0);
}

// Two doubles are compared as doubles; as soon as one side is whole the exact path is taken.
int CompareNumbers(const Value& a, const Value& b) {
    if (a.whole && b.whole) return a.i < b.i ? -1 : (b.i < a.i ? 1 : 0);
    if (a.whole) return CompareWhole(a.i, b.n);
    // The operands are swapped for the call, so its sign is turned back.
    if (b.whole) return -CompareWhole(b.i, a.n);
    return a.n < b.n ? -1 : (b.n < a.n ? 1 : 0);
}

// The comparison takes UTF-8 with lengths in bytes, not characters. CellKey folds case and drops
// trailing blanks to agree with it, so a change of rule here concerns that key too.
int CompareText(const QString& a, const QString& b) {
    const QByteArray ua = a.toUtf8(), ub = b.toUtf8();
    return ado::CompareSqlServerText(ua.constData(), int(ua.size()), ub.constData(), int(ub.size()));
}

// Needs only operator<, which lets one helper serve both QDate and QDateTime.
template <typename T>
int Sign(const T& a, const T& b) { return a < b ? -1 : (b < a ? 1 : 0); }

// The order of two values; nullopt when they cannot be compared (Null, a text
// that is no date against a date, a text that is no number against a number).
std::optional<int> CompareValues(const Value& a, const Value& b) {
    if (a.kind == Value::Null || b.kind == Value::Null) return std::nullopt;
    const bool aDate = a.kind == Value::Date || a.kind == Value::DateTime;
    const bool bDate = b.kind == Value::Date || b.kind == Value::DateTime;
    if (aDate || bDate) {
        QDateTime x = a.dt, y = b.dt;
        // One side without a time is enough to compare by day: a cell of 03/05/2024 17:00 equals
        // Date(2024, 5, 3). Against DateTime(2024, 5, 3, 0, 0, 0) the time counts and the cell is
        // greater.
        bool datePart = a.kind == Value::Date || b.kind == Value::Date;
        if (!aDate) {
            // Only a text can be read as a date; a number or a Bool against a date has no order.
            if (a.kind != Value::Text) return std::nullopt;
            x = runtime::ParseDateTime(a.t.trimmed());
            if (!x.isValid()) return std::nullopt;
        }
        if (!bDate) {
            if (b.kind != Value::Text) return std::nullopt;
            y = runtime::ParseDateTime(b.t.trimmed());
            if (!y.isValid()) return std::nullopt;
        }
        if (datePart) return Sign(x.date(), y.date());
        return Sign(x, y);
    }
    // Two texts are never read as numbers, even when both are digits: '1.50' and '1.5' differ
    // here, while the text '1.50' equals the number 1.5 below.
    if (a.kind == Value::Text && b.kind == Value::Text) return CompareText(a.t, b.t);
    // Brings both sides to a number, a Bool counting as 1 or 0. A text that is no number makes the
    // pair incomparable.
    auto number = [](const Value& v) -> std::optional<Value> {
        switch (v.kind) {
        case Value::Number: return v;
        case Value::Bool: return WholeNumber(v.b ? 1 : 0);
        case Value::Text: return NumberOfText(v.t);
        default: return std::nullopt;
        }
    };
    const auto x = number(a), y = number(b);
    if (!x || !y) return std::nullopt;
    return CompareNumbers(*x, *y);
}

// LIKE with * (any run) and ? (one character), without regard to case. A
// "*" or "?" of the pattern is always a wildcard, also where the value holds
// the same character.
bool Like(const QString& text, const QString& pattern) {
    // Matches without recursion by remembering the last "*" only. For "abcbd" and "a*bd", the "*"
    // first takes nothing and "b" matches, but "c" is not "d"; the "*" then grows to "bc", and
    // "bd" matches the rest.
    const QString s = text.toCaseFolded(), p = pattern.toCaseFolded();
    qsizetype si = 0, pi = 0, star = -1, mark = 0;
    while (si < s.size()) {
        if (pi < p.size() && p[pi] == u'*') {
            // star keeps the place of the wildcard and mark the first character it does not cover
            // yet, so it starts out covering none.
            star = pi++;
            mark = si;
        } else if (pi < p.size() && (p[pi] == u'?' || p[pi] == s[si])) {
            ++si;
            ++pi;
        } else if (star >= 0) {
            // On a mismatch the last "*" takes one character more and the pattern after it starts
            // again. An earlier "*" need not be retried, since the last one can take up whatever
            // the earlier one would.
            pi = star + 1;
            si = ++mark;
        } else {
            return false;
        }
    }
    while (pi < p.size() && p[pi] == u'*') ++pi;
    // The value is used up here, so what is left of the pattern may only be "*". An empty value
    // therefore matches an empty pattern and "*", but not "?".
    return pi == p.size();
}

// The truth of a bare value used as a condition. A text or a date is false whatever it holds, even
// the text '1'.
bool Truth(const Value& v) {
    switch (v.kind) {
    case Value::Bool: return v.b;
    case Value::Number: return v.n != 0;
    default: return false;
    }
}

// --- tokens ------------------------------------------------------------------

struct Token {
    enum Kind { End, Field, Text, Number, Word, Op, LParen, RParen, Comma } kind = End;
    QString text;  // field reference as written, text without quotes, word, operator
    double number = 0;
    int pos = 0;   // 1-based position in the formula
};

// Parse errors leave through here, so that the message carries the 1-based position. It must not
// return: callers rely on that, for instance ParseOperand, which leaves its node kind unset on the
// error branches.
[[noreturn]] void SyntaxError(int pos, const QString& detail) {
    Fail(err::FormulaSeleccion,
         QStringLiteral("Error en la fórmula de selección (posición %1): %2").arg(pos).arg(detail));
}

// Digits are ASCII: another script's digit is no number here.
bool IsDigit(QChar c) { return c >= u'0' && c <= u'9'; }

// A "-" that starts a number: where a value is expected (at the start, after
// an operator, "(", "," or a keyword) and followed by a digit.
bool NegativeNumber(const QString& s, qsizetype i, const QList<Token>& before) {
    // The tokens read so far decide. In "{V.N} = -5" the "-" follows an operator and belongs to
    // the number; in "5 -3" it follows a number, and Tokenize refuses it as an unexpected
    // character, as there is no subtraction.
    if (s[i] != u'-' || i + 1 >= s.size() || !(IsDigit(s[i + 1]) || s[i + 1] == u'.')) return false;
    if (before.isEmpty()) return true;
    const Token& t = before.back();
    if (t.kind == Token::Op || t.kind == Token::LParen || t.kind == Token::Comma) return true;
    if (t.kind != Token::Word) return false;
    // Only these words leave a value expected after them; any other word before the "-" makes it
    // no sign.
    for (const char* w : {"and", "or", "not", "like"})
        if (t.text.compare(QLatin1String(w), Qt::CaseInsensitive) == 0) return true;
    return false;
}

QList<Token> Tokenize(const QString& s) {
    QList<Token> out;
    qsizetype i = 0;
    const qsizetype n = s.size();
    while (i < n) {
        const QChar c = s[i];
        if (c.isSpace()) { ++i; continue; }
        Token t;
        t.pos = int(i) + 1;
        if (c == u'{') {
            // The field runs to the first "}", so a name may hold blanks and dots but no closing
            // brace.
            const qsizetype close = s.indexOf(u'}', i + 1);
            if (close < 0) SyntaxError(t.pos, QStringLiteral("falta la llave de cierre del campo"));
            t.kind = Token::Field;
            // The braces stay in the text, so messages show the field as written; FieldKey takes
            // them off for the lookup.
            t.text = s.mid(i, close - i + 1);
            if (t.text.mid(1, t.text.size() - 2).trimmed().isEmpty())
                SyntaxError(t.pos, QStringLiteral("campo sin nombre"));
            i = close + 1;
        } else if (c == u'\'' || c == u'"') {
            t.kind = Token::Text;
            qsizetype j = i + 1;
            bool closed = false;
            while (j < n) {
                if (s[j] == c) {
                    // A doubled quote stands for one and does not close the text: 'O''Higgins'
                    // reads O'Higgins. Only the quote that opened the text counts, the other kind
                    // is an ordinary character.
                    if (j + 1 < n && s[j + 1] == c) { t.text += c; j += 2; continue; }
                    closed = true;
                    ++j;
                    break;
                }
                t.text += s[j++];
            }
            if (!closed) SyntaxError(t.pos, QStringLiteral("falta la comilla de cierre del texto"));
            i = j;
        } else if (IsDigit(c) || (c == u'.' && i + 1 < n && IsDigit(s[i + 1])) || NegativeNumber(s, i, out)) {
            // Steps over the sign, which the digit loops would stop at; the token's text still
            // starts at i and includes it.
            qsizetype j = c == u'-' ? i + 1 : i;
            while (j < n && IsDigit(s[j])) ++j;
            if (j < n && s[j] == u'.') {
                // At most one decimal point is taken: "1.2.3" becomes the two numbers 1.2 and .3,
                // which the parser then refuses.
                ++j;
                while (j < n && IsDigit(s[j])) ++j;
            }
            t.kind = Token::Number;
            t.text = s.mid(i, j - i);
            t.number = t.text.toDouble();
            i = j;
        } else if (c.isLetter() || c == u'_') {
            qsizetype j = i;
            while (j < n && (s[j].isLetterOrNumber() || s[j] == u'_')) ++j;
            // Keywords and function names are not told apart here; the parser compares them by
            // IsWord, without regard to case.
            t.kind = Token::Word;
            t.text = s.mid(i, j - i);
            i = j;
        } else if (c == u'(') { t.kind = Token::LParen; ++i; }
        else if (c == u')') { t.kind = Token::RParen; ++i; }
        else if (c == u',') { t.kind = Token::Comma; ++i; }
        else if (c == u'=' ) { t.kind = Token::Op; t.text = QStringLiteral("="); ++i; }
        else if (c == u'<' || c == u'>') {
            t.kind = Token::Op;
            t.text = c;
            // Joins "<=", ">=" and "<>" into one operator; the step after it follows the length of
            // the text, one or two.
            if (i + 1 < n && (s[i + 1] == u'=' || (c == u'<' && s[i + 1] == u'>'))) t.text += s[i + 1];
            i += t.text.size();
        } else {
            SyntaxError(t.pos, QStringLiteral("carácter inesperado «%1»").arg(c));
        }
        out << t;
    }
    // The End token makes the list never empty and gives "ends too early" errors a position, one
    // past the last character.
    Token end;
    end.pos = int(n) + 1;
    out << end;
    return out;
}

}  // namespace

// --- tree ----------------------------------------------------------------------

struct Node {
    // And and Or hold two or more kids, Compare and Like exactly two, Not, the trims and ToNumber
    // one, Field and Constant none. Test and Eval index kids on that basis without checking.
    enum Kind { And, Or, Not, Compare, Like, Field, Constant, TrimL, TrimR, TrimBoth, ToNumber } kind;
    QString op;                              // comparison operator
    std::vector<std::unique_ptr<Node>> kids;
    Value constant;
    QString field;                           // as written
    // Index into the row, set by Bind; -1 until then.
    int column = -1;
};

namespace {

// One method per level of precedence, loosest first: or, and, not, comparison, operand. "{V.A} = 1
// or {V.B} = 2 and not {V.C} = 3" groups as A or (B and (not C)). Tokenizing happens in the
// constructor, so a bad character is reported before any error of grammar.
class Parser {
public:
    explicit Parser(const QString& text) : tokens_(Tokenize(text)) {}

    std::unique_ptr<Node> Run() {
        auto root = ParseOr();
        // The grammar stops at the first token it cannot use, so anything before End is an error,
        // such as the second number of "{V.A} = 1 2".
        if (Peek().kind != Token::End) SyntaxError(Peek().pos, Unexpected(Peek()));
        return root;
    }

private:
    const Token& Peek() const { return tokens_[at_]; }
    // Stays on the End token once there, so Peek is valid however often this is called.
    Token Next() { return tokens_[at_ < tokens_.size() - 1 ? at_++ : at_]; }
    bool IsWord(const Token& t, const char* w) const {
        return t.kind == Token::Word && t.text.compare(QLatin1String(w), Qt::CaseInsensitive) == 0;
    }
    static QString Unexpected(const Token& t) {
        switch (t.kind) {
        // Brackets and commas are spelled out below because their tokens carry no text.
        case Token::End: return QStringLiteral("la fórmula termina antes de tiempo");
        case Token::Text: return QStringLiteral("no se esperaba el texto '%1'").arg(t.text);
        default: return QStringLiteral("no se esperaba «%1»").arg(t.kind == Token::RParen ? QStringLiteral(")")
                                                                    : t.kind == Token::LParen ? QStringLiteral("(")
                                                                    : t.kind == Token::Comma ? QStringLiteral(",")
                                                                                             : t.text);
        }
    }
    void Expect(Token::Kind kind, const QString& what) {
        if (Peek().kind != kind) SyntaxError(Peek().pos, QStringLiteral("se esperaba %1").arg(what));
        Next();
    }

    // Counts a level for as long as the guard lives, so every way out of a parse method gives it
    // back. The 200th open level is accepted, the 201st refused.
    struct Depth {
        explicit Depth(Parser& p) : p(p) {
            if (++p.depth_ > kMaxDepth)
                SyntaxError(p.Peek().pos, QStringLiteral("la fórmula tiene demasiados niveles anidados"));
        }
        ~Depth() { --p.depth_; }
        Parser& p;
    };

    // A lone operand is returned without a wrapper, and "a or b or c" becomes one node with three
    // kids, so a long chain adds no depth to the tree.
    std::unique_ptr<Node> ParseOr() {
        auto first = ParseAnd();
        if (!IsWord(Peek(), "or")) return first;
        auto node = std::make_unique<Node>();
        node->kind = Node::Or;
        node->kids.push_back(std::move(first));
        while (IsWord(Peek(), "or")) {
            Next();
            node->kids.push_back(ParseAnd());
        }
        return node;
    }

    std::unique_ptr<Node> ParseAnd() {
        auto first = ParseNot();
        if (!IsWord(Peek(), "and")) return first;
        auto node = std::make_unique<Node>();
        node->kind = Node::And;
        node->kids.push_back(std::move(first));
        while (IsWord(Peek(), "and")) {
            Next();
            node->kids.push_back(ParseNot());
        }
        return node;
    }

    // NOT takes the whole comparison after it: "not {V.A} = 1" means not ({V.A} = 1). It calls
    // itself for "not not", hence the depth guard.
    std::unique_ptr<Node> ParseNot() {
        if (IsWord(Peek(), "not")) {
            Depth guard(*this);
            Next();
            auto node = std::make_unique<Node>();
            node->kind = Node::Not;
            node->kids.push_back(ParseNot());
            return node;
        }
        return ParseCompare();
    }

    // Takes at most one operator. In "1 < {V.A} < 5" the second "<" is left over and the caller
    // refuses it. Without an operator the bare operand is returned and Test judges its truth.
    std::unique_ptr<Node> ParseCompare() {
        auto left = ParseOperand();
        const Token& t = Peek();
        if (t.kind == Token::Op || IsWord(t, "like")) {
            auto node = std::make_unique<Node>();
            node->kind = t.kind == Token::Op ? Node::Compare : Node::Like;
            node->op = t.text;
            Next();
            node->kids.push_back(std::move(left));
            node->kids.push_back(ParseOperand());
            return node;
        }
        return left;
    }

    int IntegerArgument(const QString& function) {
        const Token t = Peek();
        // The test is on the value, not the spelling: 5.0 passes, 5.5 does not.
        if (t.kind != Token::Number || t.number != std::floor(t.number))
            SyntaxError(t.pos, QStringLiteral("%1 espera números enteros").arg(function));
        // No part of a date lies beyond an int; such a number is no date.
        if (!(std::fabs(t.number) <= std::numeric_limits<int>::max()))
            SyntaxError(t.pos, QStringLiteral("%1 no es una fecha válida").arg(function));
        Next();
        return int(t.number);
    }

    std::unique_ptr<Node> DateLiteral(const Token& name, bool withTime) {
        const QString fn = name.text;
        Expect(Token::LParen, QStringLiteral("«(» después de %1").arg(fn));
        // Date reads three numbers and leaves the time at zero, which gives the 00:00 a Date value
        // holds.
        int v[6] = {0, 0, 0, 0, 0, 0};
        const int count = withTime ? 6 : 3;
        for (int i = 0; i < count; ++i) {
            if (i > 0) Expect(Token::Comma, QStringLiteral("«,» entre los números de %1").arg(fn));
            v[i] = IntegerArgument(fn);
        }
        Expect(Token::RParen, QStringLiteral("«)» al final de %1").arg(fn));
        const QDate d(v[0], v[1], v[2]);
        const QTime tm(v[3], v[4], v[5]);
        // QDate and QTime check the ranges, leap years included, so Date(2023, 2, 29) is refused
        // while parsing. The position is that of the function's name.
        if (!d.isValid() || !tm.isValid()) SyntaxError(name.pos, QStringLiteral("%1 no es una fecha válida").arg(fn));
        auto node = std::make_unique<Node>();
        node->kind = Node::Constant;
        node->constant.kind = withTime ? Value::DateTime : Value::Date;
        node->constant.dt = QDateTime(d, tm);
        return node;
    }

    std::unique_ptr<Node> ParseOperand() {
        // A copy, since its text and position are still needed after Next has moved on.
        const Token t = Peek();
        switch (t.kind) {
        case Token::Field: {
            Next();
            auto node = std::make_unique<Node>();
            node->kind = Node::Field;
            node->field = t.text;
            return node;
        }
        case Token::Text:
        case Token::Number: {
            Next();
            auto node = std::make_unique<Node>();
            node->kind = Node::Constant;
            if (t.kind == Token::Text) {
                node->constant.kind = Value::Text;
                node->constant.t = t.text;
            } else if (const auto whole = NumberOfText(t.text); whole && whole->whole) {
                // The literal is read again from its text to keep whole numbers exact; the token's
                // own number is a double already.
                node->constant = *whole;
            } else {
                // Reached by a literal with a decimal point or one too long for 64 bits.
                node->constant.kind = Value::Number;
                node->constant.n = t.number;
            }
            return node;
        }
        case Token::LParen: {
            Depth guard(*this);
            Next();
            // Parentheses leave no node of their own; they only shape the tree.
            auto inner = ParseOr();
            Expect(Token::RParen, QStringLiteral("«)»"));
            return inner;
        }
        case Token::Word: {
            if (IsWord(t, "date") || IsWord(t, "datetime")) {
                Depth guard(*this);
                Next();
                return DateLiteral(t, IsWord(t, "datetime"));
            }
            Node::Kind kind;
            if (IsWord(t, "trimleft")) kind = Node::TrimL;
            else if (IsWord(t, "trimright")) kind = Node::TrimR;
            else if (IsWord(t, "trim")) kind = Node::TrimBoth;
            else if (IsWord(t, "tonumber")) kind = Node::ToNumber;
            else if (IsWord(t, "and") || IsWord(t, "or") || IsWord(t, "not") || IsWord(t, "like"))
                SyntaxError(t.pos, QStringLiteral("falta un valor antes de «%1»").arg(t.text));
            else
                SyntaxError(t.pos, QStringLiteral("función desconocida «%1»").arg(t.text));
            // Covers the argument as well, which is parsed by ParseOr and may nest further
            // functions.
            Depth guard(*this);
            Next();
            Expect(Token::LParen, QStringLiteral("«(» después de %1").arg(t.text));
            auto node = std::make_unique<Node>();
            node->kind = kind;
            node->kids.push_back(ParseOr());
            Expect(Token::RParen, QStringLiteral("«)» al final de %1").arg(t.text));
            return node;
        }
        default: SyntaxError(t.pos, Unexpected(t));
        }
    }

    QList<Token> tokens_;
    qsizetype at_ = 0;
    int depth_ = 0;
};

// Declared ahead because Test and Eval call each other: Eval hands conditions to Test, and Test
// hands it bare values.
Value Eval(const Node& n, const QVector<QVariant>& row);

// A comparison or LIKE on the row; nothing when a side is Null. Each side
// is evaluated once, so nested NOTs cost no more than the formula's size.
std::optional<bool> Outcome(const Node& n, const QVector<QVariant>& row) {
    const Value a = Eval(*n.kids[0], row), b = Eval(*n.kids[1], row);
    if (a.kind == Value::Null || b.kind == Value::Null) return std::nullopt;
    if (n.kind == Node::Like) return Like(runtime::Trim(AsText(a)), runtime::RTrim(AsText(b)));
    const auto c = CompareValues(a, b);
    // Values that cannot be compared give false, not unknown, for every operator: with a number in
    // the cell, {V.N} <> 'abc' is false and its NOT is true.
    if (!c) return false;
    if (n.op == u"=") return *c == 0;
    if (n.op == u"<>") return *c != 0;
    if (n.op == u"<") return *c < 0;
    if (n.op == u"<=") return *c <= 0;
    if (n.op == u">") return *c > 0;
    // Only ">=" is left, as Tokenize makes no operators but these six.
    return *c >= 0;
}

// The condition's truth as SQL has it: true, false or unknown (nothing).
// A comparison with Null is unknown, NOT of unknown is unknown, AND is false
// when any part is false and OR true when any part is true, else unknown
// when any part is. A row is kept only when its condition is true.
std::optional<bool> Test(const Node& n, const QVector<QVariant>& row) {
    switch (n.kind) {
    case Node::And: {
        bool unknown = false;
        // An unknown part does not end the loop, because a later false still settles the AND:
        // unknown AND false is false, while unknown AND true is unknown.
        for (const auto& k : n.kids) {
            const auto t = Test(*k, row);
            if (!t) unknown = true;
            else if (!*t) return false;
        }
        if (unknown) return std::nullopt;
        return true;
    }
    case Node::Or: {
        bool unknown = false;
        for (const auto& k : n.kids) {
            const auto t = Test(*k, row);
            if (!t) unknown = true;
            else if (*t) return true;
        }
        if (unknown) return std::nullopt;
        return false;
    }
    case Node::Not: {
        const auto t = Test(*n.kids[0], row);
        if (!t) return std::nullopt;
        return !*t;
    }
    case Node::Compare:
    case Node::Like: return Outcome(n, row);
    default: {
        // Only bare values get here, and Eval handles those without calling Test, so the two
        // cannot call each other for ever on one node.
        const Value v = Eval(n, row);
        if (v.kind == Value::Null) return std::nullopt;
        return Truth(v);
    }
    }
}

Value Eval(const Node& n, const QVector<QVariant>& row) {
    switch (n.kind) {
    case Node::Constant: return n.constant;
    // QVector::value returns an empty QVariant for an index outside the row, where operator[]
    // would not check.
    case Node::Field: return FromCell(row.value(n.column));
    case Node::TrimL:
    case Node::TrimR:
    case Node::TrimBoth: {
        // Null stays Null, so comparing it is still unknown. Anything else becomes Text: Trim of
        // the number 15 is the text "15" and compares as text with another text.
        Value v = Eval(*n.kids[0], row);
        if (v.kind == Value::Null) return v;
        const QString t = AsText(v);
        v = Value{};
        v.kind = Value::Text;
        v.t = n.kind == Node::TrimL ? runtime::LTrim(t) : n.kind == Node::TrimR ? runtime::RTrim(t) : runtime::Trim(t);
        return v;
    }
    case Node::ToNumber: {
        Value v = Eval(*n.kids[0], row);
        if (v.kind == Value::Number || v.kind == Value::Null) return v;
        // A text that is no number becomes Null, which makes the comparison unknown: with 'abc' in
        // the cell, neither ToNumber({V.T}) = 5 nor its NOT keeps the row.
        return NumberOfText(AsText(v)).value_or(Value{});
    }
    default: {
        // A condition used as a value, such as a comparison in parentheses, becomes a Bool; an
        // unknown one stays Null.
        Value r;
        if (const auto t = Test(n, row)) {
            r.kind = Value::Bool;
            r.b = *t;
        }
        return r;
    }
    }
}

// Visits a node before its kids and these from left to right, so fields come in the order written,
// repeated ones each time. The node is passed as mutable because Bind writes the column into it.
void CollectFields(Node& n, const std::function<void(Node&)>& visit) {
    if (n.kind == Node::Field) visit(n);
    for (auto& k : n.kids) CollectFields(*k, visit);
}

}  // namespace

// --- public ----------------------------------------------------------------------

QString FieldKey(const QString& reference) {
    // The lookup form of a reference, with or without braces: "{ View . Field }" and "view.field"
    // both give "view.field". Blanks are dropped around the first dot only; those inside a name
    // stay.
    QString s = reference.trimmed();
    if (s.startsWith(u'{')) s.remove(0, 1);
    if (s.endsWith(u'}')) s.chop(1);
    const qsizetype dot = s.indexOf(u'.');
    if (dot >= 0) s = s.left(dot).trimmed() + u'.' + s.mid(dot + 1).trimmed();
    return s.trimmed().toCaseFolded();
}

namespace {

// Unlike CompareValues this gives an answer for any pair: Null comes before every value and equals
// another Null, and a pair with no common kind, such as 5 and "abc", is ordered by its text forms.
int CompareCellValues(const Value& x, const Value& y) {
    if (x.kind == Value::Null || y.kind == Value::Null)
        return (x.kind == Value::Null ? 0 : 1) - (y.kind == Value::Null ? 0 : 1);
    if (const auto c = CompareValues(x, y)) return *c;
    return CompareText(AsText(x), AsText(y));
}

}  // namespace

// Going through FromCell lets cells of different variant types compare by value: an int 5 equals a
// double 5.0.
int CompareCells(const QVariant& a, const QVariant& b) { return CompareCellValues(FromCell(a), FromCell(b)); }

bool LinkedCells(const QVariant& main, const QVariant& sub) {
    // Works on copies, so that relabelling a date-time as Date leaves the cells alone. The label
    // alone makes CompareValues look at the day; dt keeps its time. Two Null cells link, as
    // CompareCellValues finds them equal.
    Value x = FromCell(main), y = FromCell(sub);
    // A date compared with a date is compared on its day.
    if (x.kind == Value::DateTime) x.kind = Value::Date;
    if (y.kind == Value::DateTime) y.kind = Value::Date;
    return CompareCellValues(x, y) == 0;
}

// The leading letter keeps the kinds apart: the text "5" keys as "t5" and the number 5 as "n5".
// Null's key starts with no letter, so it cannot meet another key.
QString CellKey(const QVariant& v) {
    const Value x = FromCell(v);
    switch (x.kind) {
    case Value::Null: return QStringLiteral("0");
    case Value::Text: {
        // The collation's equality: trailing blanks and case ignored.
        qsizetype n = x.t.size();
        while (n > 0 && x.t[n - 1] == u' ') --n;
        return u't' + x.t.left(n).toCaseFolded();
    }
    case Value::Bool:
    case Value::Number: {
        // A whole number past 2^53 keys by its digits: a double stands for several.
        if (x.whole && (x.i >= (qint64(1) << 53) || x.i <= -(qint64(1) << 53))) return u'n' + QString::number(x.i);
        // Numbers equal by value share a key: a Bool true, a whole 1 and a double 1.0 all give
        // "n1". Negative zero is turned into zero, and 17 digits tell any two different doubles
        // apart.
        const double d = x.kind == Value::Bool ? (x.b ? 1.0 : 0.0) : x.n;
        if (std::isnan(d)) return {};
        return u'n' + QString::number(d == 0 ? 0.0 : d, 'g', 17);
    }
    case Value::Date:
    // Dates key by day alone: 09:30 and 17:00 of one day share a key, as they do in LinkedCells.
    case Value::DateTime: return u'd' + QString::number(x.dt.date().toJulianDay());
    }
    return {};
}

// Defaulted below the definition of Node, since deleting the tree through root_ needs the complete
// type.
SelectionFormula::SelectionFormula() = default;
SelectionFormula::~SelectionFormula() = default;
SelectionFormula::SelectionFormula(SelectionFormula&&) noexcept = default;
SelectionFormula& SelectionFormula::operator=(SelectionFormula&&) noexcept = default;

SelectionFormula SelectionFormula::Parse(const QString& text) {
    SelectionFormula f;
    // A blank formula leaves root_ empty, which the other methods read as no condition: Matches
    // accepts every row and Bind has nothing to look up.
    if (text.trimmed().isEmpty()) return f;
    f.root_ = Parser(text).Run();
    return f;
}

QStringList SelectionFormula::Fields() const {
    QStringList out;
    if (root_) CollectFields(*root_, [&](Node& n) { out << n.field; });
    return out;
}

namespace {

// The field under any TrimLeft/TrimRight/Trim, or nullptr.
const Node* TrimmedField(const Node& n, FieldComparison& c) {
    // Descends through nested trims and adds up their flags: Trim(TrimLeft({V.A})) sets both. The
    // flags may be set even when nullptr is returned, so the caller must drop c in that case.
    switch (n.kind) {
    case Node::Field: return &n;
    case Node::TrimL: c.trimLeft = true; break;
    case Node::TrimR: c.trimRight = true; break;
    case Node::TrimBoth: c.trimLeft = c.trimRight = true; break;
    default: return nullptr;
    }
    return TrimmedField(*n.kids[0], c);
}

// Describes a comparison only when one side is a text or number constant and the other a field,
// bare or trimmed. LIKE, date constants and field against field give nullopt.
std::optional<FieldComparison> ChainTerm(const Node& n) {
    if (n.kind != Node::Compare) return std::nullopt;
    for (int side = 0; side < 2; ++side) {
        const Node& constant = *n.kids[1 - side];
        if (constant.kind != Node::Constant) continue;
        // Fresh for each side, so that flags from a side that turned out to hold no field do not
        // carry over.
        FieldComparison c;
        const Node* field = TrimmedField(*n.kids[side], c);
        if (!field) continue;
        if (constant.constant.kind == Value::Text) c.value = constant.constant.t;
        else if (constant.constant.kind == Value::Number) c.value = constant.constant.n;
        else return std::nullopt;
        c.field = field->field;
        c.op = n.op;
        if (side == 1) {  // constant op field: the field's view of it
            static const QHash<QString, QString> turned = {
                {QStringLiteral("<"), QStringLiteral(">")}, {QStringLiteral(">"), QStringLiteral("<")},
                {QStringLiteral("<="), QStringLiteral(">=")}, {QStringLiteral(">="), QStringLiteral("<=")}};
            // "5 < {V.N}" is given as {V.N} > 5. "=" and "<>" read the same from both sides and,
            // not being in the table, stay as they are.
            c.op = turned.value(c.op, c.op);
        }
        return c;
    }
    return std::nullopt;
}

}  // namespace

// Lists comparisons that must all hold for a row to match. Parts that ChainTerm cannot describe,
// an OR or a NOT among them, are left out without notice, so the list may be weaker than the
// formula and does not replace Matches.
QList<FieldComparison> SelectionFormula::AndChain() const {
    QList<FieldComparison> out;
    if (!root_) return out;
    // "(a AND b) AND c" is one chain as well.
    std::function<void(const Node&)> add = [&](const Node& n) {
        if (n.kind == Node::And)
            for (const auto& k : n.kids) add(*k);
        else if (const auto c = ChainTerm(n))
            out << *c;
    };
    add(*root_);
    return out;
}

// columnOf gets the key made by FieldKey and answers with a column index, negative for an unknown
// field. The indexes hold for that column order only; rows laid out otherwise need another Bind.
void SelectionFormula::Bind(const std::function<int(const QString&)>& columnOf, const QString& reportName) {
    if (!root_) return;
    CollectFields(*root_, [&](Node& n) {
        n.column = columnOf(FieldKey(n.field));
        if (n.column < 0)
            Fail(err::CampoInexistente,
                 QStringLiteral("El campo %1 no existe en el reporte %2").arg(n.field.simplified(), reportName));
    });
}

bool SelectionFormula::Matches(const QVector<QVariant>& row) const {
    // An unknown condition drops the row just as a false one does.
    return !root_ || Test(*root_, row).value_or(false);
}

// --- report formulas ---------------------------------------------------------------

void FormulaValues::Add(const QStringList& entries) {
    for (const QString& e : entries) Add(e);
}

void FormulaValues::Add(const QString& entry) {
    const QString e = entry.trimmed();
    // A blank entry is skipped, not refused.
    if (e.isEmpty()) return;
    // Splits at the first "=", so the value may hold more of them: "Titulo = 'a=b'" gives the name
    // Titulo and the value a=b. An entry that starts with "=" has no name and is refused.
    const qsizetype eq = e.indexOf(u'=');
    const QString name = eq > 0 ? e.left(eq).trimmed() : QString();
    const QString rest = eq > 0 ? e.mid(eq + 1).trimmed() : QString();
    // The length check keeps a single quote mark from counting as both the opening and the closing
    // one.
    const bool quoted = rest.size() >= 2 && (rest.front() == u'\'' || rest.front() == u'"') && rest.back() == rest.front();
    if (name.isEmpty() || !quoted)
        Fail(err::FormulaIncorrecta,
             QStringLiteral("La fórmula «%1» no tiene la forma nombre = 'valor'").arg(e));
    const QString q = rest.front();
    // The value lies between the outer quotes; a doubled quote is one quote
    // (a lone one, as some callers write it, is kept as it is).
    Set(name, rest.mid(1, rest.size() - 2).replace(q + q, q));
}

void FormulaValues::Set(const QString& name, const QString& value) {
    const QString key = name.trimmed().toCaseFolded();
    const auto it = index_.constFind(key);
    // The last value set for a name wins but keeps the first one's place, and the name takes its
    // latest spelling. Replacing in place and appending only at the end keeps the positions stored
    // in index_ valid.
    if (it != index_.constEnd()) {
        items_[*it] = {name.trimmed(), value};
        return;
    }
    index_.insert(key, int(items_.size()));
    items_ << QPair<QString, QString>(name.trimmed(), value);
}

QString FormulaValues::Value(const QString& name) const {
    const auto it = index_.constFind(name.trimmed().toCaseFolded());
    // An unknown name gives an empty text, the same as a name set to an empty value; Contains
    // tells the two apart.
    return it == index_.constEnd() ? QString() : items_[*it].second;
}

bool FormulaValues::Contains(const QString& name) const {
    return index_.contains(name.trimmed().toCaseFolded());
}

QList<QPair<QString, QString>> FormulaValues::Items() const { return items_; }

// --- sort fields -------------------------------------------------------------------------

QList<SortField> ParseSortFields(const QStringList& entries) {
    QList<SortField> out;
    for (const QString& entry : entries) {
        QString e = entry.trimmed();
        if (e.isEmpty()) continue;
        SortField f;
        // The sign is optional, and blanks may stand between it and the brace: "- {V.A}" is read
        // as descending.
        if (e.front() == u'+' || e.front() == u'-') {
            f.descending = e.front() == u'-';
            e = e.mid(1).trimmed();
        }
        // Three characters are the two braces and one between them. The first "}" must also be the
        // last character, which refuses two fields in one entry, such as "{V.A}{V.B}".
        if (e.size() < 3 || e.front() != u'{' || e.back() != u'}' || e.indexOf(u'}') != e.size() - 1)
            Fail(err::OrdenIncorrecto,
                 QStringLiteral("El campo de orden «%1» no tiene la forma +{Tabla.Campo} o -{Tabla.Campo}")
                     .arg(entry.trimmed()));
        // Kept with its braces, the form FieldKey accepts.
        f.reference = e;
        out << f;
    }
    return out;
}

}  // namespace report
