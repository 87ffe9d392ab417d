#include "sqlite_dialect.h"

#include "platform/runtime/error.h"
#include "sql_tokens.h"
#include "sqlite_functions.h"

#include <QDate>

#include <algorithm>
#include <vector>

namespace ado::dialect {

using namespace Qt::StringLiterals;
using sql::Token;
using sql::TokenKind;

namespace {

const QString& Source() {
    static const QString s = QStringLiteral("Motor SQLite");
    return s;
}

[[noreturn]] void Fail(const QString& what) {
    throw runtime::Error(runtime::err::DB_E_ERRORSINCOMMAND,
                         QStringLiteral("La sentencia SQL no se puede leer: %1.").arg(what), Source());
}

// A fixed set of upper-case words, searched without regard to case and
// without allocating (the rewrite asks it for nearly every token).
class WordSet {
public:
    WordSet(std::initializer_list<QString> words) : words_(words) {
        std::sort(words_.begin(), words_.end(), Less);
    }
    bool Contains(QStringView w) const {
        const auto it = std::lower_bound(words_.begin(), words_.end(), w, Less);
        return it != words_.end() && QStringView(*it).compare(w, Qt::CaseInsensitive) == 0;
    }

private:
    static bool Less(QStringView a, QStringView b) {
        return a.compare(b, Qt::CaseInsensitive) < 0;
    }
    std::vector<QString> words_;
};

bool InSet(const Token& t, const WordSet& set) {
    return t.kind == TokenKind::Word && set.Contains(t.text);
}

// Words that begin a statement: a script without separators is cut there.
const WordSet& Starters() {
    static const WordSet s = {
        u"SELECT"_s, u"INSERT"_s,  u"UPDATE"_s,   u"DELETE"_s,  u"CREATE"_s,
        u"DROP"_s,   u"ALTER"_s,   u"TRUNCATE"_s, u"EXEC"_s,    u"EXECUTE"_s,
        u"DECLARE"_s, u"SET"_s,    u"IF"_s,       u"BEGIN"_s,   u"COMMIT"_s,
        u"ROLLBACK"_s, u"PRAGMA"_s, u"PRINT"_s,   u"GRANT"_s,   u"USE"_s,
    };
    return s;
}

// Keywords that are never an operand of an expression (so never one side of
// a "+"), nor a table name in front of an old-style "(NOLOCK)".
const WordSet& Keywords() {
    static const WordSet s = {
        u"SELECT"_s, u"FROM"_s,     u"WHERE"_s,   u"AND"_s,     u"OR"_s,
        u"NOT"_s,    u"AS"_s,       u"ON"_s,      u"JOIN"_s,    u"IS"_s,
        u"IN"_s,     u"LIKE"_s,     u"BETWEEN"_s, u"THEN"_s,    u"WHEN"_s,
        u"ELSE"_s,   u"END"_s,      u"CASE"_s,    u"BY"_s,      u"ORDER"_s,
        u"GROUP"_s,  u"HAVING"_s,   u"UNION"_s,   u"ALL"_s,     u"ANY"_s,
        u"SOME"_s,   u"EXISTS"_s,   u"DISTINCT"_s, u"TOP"_s,    u"SET"_s,
        u"VALUES"_s, u"INTO"_s,     u"ESCAPE"_s,  u"COLLATE"_s, u"DESC"_s,
        u"ASC"_s,    u"LIMIT"_s,    u"OFFSET"_s,  u"RETURN"_s,  u"IF"_s,
        u"PRINT"_s,  u"EXCEPT"_s,   u"INTERSECT"_s, u"INSERT"_s, u"UPDATE"_s,
        u"DELETE"_s, u"WHILE"_s,    u"DEFAULT"_s, u"OUTER"_s,   u"INNER"_s,
        u"CROSS"_s,  u"FULL"_s,     u"USING"_s,   u"WITH"_s,    u"PERCENT"_s,
        u"TABLE"_s,  u"VIEW"_s,     u"INDEX"_s,   u"EXEC"_s,    u"EXECUTE"_s,
    };
    return s;
}

// Functions whose result is a number: a comparison of theirs needs no collation.
const WordSet& NumberFunctions() {
    static const WordSet s = {
        u"LEN"_s,   u"DATALENGTH"_s, u"CHARINDEX"_s, u"PATINDEX"_s, u"YEAR"_s,  u"MONTH"_s,
        u"DAY"_s,   u"DATEDIFF"_s,   u"DATEPART"_s,  u"COUNT"_s,    u"SUM"_s,   u"AVG"_s,
        u"ABS"_s,   u"ROUND"_s,      u"FLOOR"_s,     u"CEILING"_s,  u"SIGN"_s,  u"ASCII"_s,
        u"LAST_INSERT_ROWID"_s,
    };
    return s;
}

const WordSet& LockHints() {
    static const WordSet s = {
        u"NOLOCK"_s,          u"READPAST"_s,        u"ROWLOCK"_s,       u"PAGLOCK"_s,
        u"TABLOCK"_s,         u"TABLOCKX"_s,        u"UPDLOCK"_s,       u"XLOCK"_s,
        u"HOLDLOCK"_s,        u"READUNCOMMITTED"_s, u"READCOMMITTED"_s, u"READCOMMITTEDLOCK"_s,
        u"REPEATABLEREAD"_s,  u"SERIALIZABLE"_s,    u"NOWAIT"_s,        u"NOEXPAND"_s,
        u"FASTFIRSTROW"_s,    u"SNAPSHOT"_s,        u"FORCESEEK"_s,
    };
    return s;
}

// ---------------------------------------------------------------------------
// The tree of one statement: parentheses and CASE ... END are groups, so each
// rule works at its own level (a TOP inside a subquery gets its LIMIT there).
// The tree is built, rewritten and rendered with explicit stacks; its depth
// is bounded so that no input can exhaust the stack.

constexpr int kMaxDepth = 1000;

struct Node {
    enum Type { Tok, Paren, Case, Raw } type = Tok;
    Token tok;           // Tok: the token; Paren/Case: the opening token
    QStringView close;   // Paren/Case: the closing token's text
    QList<Node> kids;    // Paren/Case: the content
    QString own;         // Tok: replacement text that tok.text views; Raw: text made
                         // by the rewrite (never an operand)

    void Replace(QString text) {
        own = std::move(text);
        tok.text = own;
    }

    bool IsSignificant() const { return type != Tok || tok.IsSignificant(); }
    template <qsizetype N>
    bool IsWord(const char16_t (&w)[N]) const {
        return type == Tok && tok.IsWord(w);
    }
    bool IsWord(QStringView w) const { return type == Tok && tok.IsWord(w); }
    bool IsOp(char16_t op) const { return type == Tok && tok.IsOp(op); }
    bool IsWs() const { return type == Tok && tok.kind == TokenKind::Whitespace; }
    bool IsGroup() const { return type == Paren || type == Case; }

    // The first and last character the node renders (QChar() when none).
    QChar First() const {
        const QStringView t = type == Raw ? QStringView(own) : tok.text;
        return t.isEmpty() ? QChar() : t.front();
    }
    QChar Last() const {
        const QStringView t = type == Raw ? QStringView(own) : IsGroup() ? close : tok.text;
        return t.isEmpty() ? QChar() : t.back();
    }
};

Node RawNode(QString text) {
    Node n;
    n.type = Node::Raw;
    n.own = std::move(text);
    return n;
}

Node BlankNode() {
    Node n;
    n.tok.kind = TokenKind::Whitespace;
    n.Replace(u" "_s);
    return n;
}

qsizetype FirstSig(const QList<Node>& v) { return sql::NextSignificant(v, -1); }

// Two characters that, written side by side, would read as one token (two
// names, two literals, a "--" comment, "<>", ...).
bool WouldJoin(QChar a, QChar b) {
    const auto namePart = [](QChar c) {
        return c.isLetterOrNumber() || QStringView(u"_@#$'\"[]`.").contains(c);
    };
    const auto opPart = [](QChar c) { return QStringView(u"-+*/%<>=!|:~&^").contains(c); };
    if (a.isNull() || b.isNull()) return false;
    return (namePart(a) && namePart(b)) || (opPart(a) && opPart(b));
}

QList<Node> BuildTree(const QList<Token>& t) {
    struct Open {
        QList<Node> level;  // the enclosing level, so far
        Node group;         // the group being read
    };
    std::vector<Open> stack;
    QList<Node> level;
    level.reserve(t.size());
    for (const Token& tok : t) {
        if (tok.IsOp(u'(') || tok.IsWord(u"CASE")) {
            if (stack.size() >= kMaxDepth) {
                Fail(QStringLiteral("anida más de %1 niveles de paréntesis o CASE").arg(kMaxDepth));
            }
            Node g;
            g.type = tok.kind == TokenKind::Word ? Node::Case : Node::Paren;
            g.tok = tok;
            stack.push_back({std::move(level), std::move(g)});
            level = {};
            continue;
        }
        if (tok.IsOp(u')') || tok.IsWord(u"END")) {
            const Node* opener = stack.empty() ? nullptr : &stack.back().group;
            const bool wantsParen = opener && opener->type == Node::Paren;
            const bool wantsCase = opener && opener->type == Node::Case;
            if ((tok.IsOp(u')') && wantsParen) || (tok.IsWord(u"END") && wantsCase)) {
                Open o = std::move(stack.back());
                stack.pop_back();
                o.group.kids = std::move(level);
                o.group.close = tok.text;
                level = std::move(o.level);
                level.append(std::move(o.group));
                continue;
            }
            if (tok.IsOp(u')')) Fail(QStringLiteral("hay un paréntesis de cierre de más"));
            if (opener) Fail(QStringLiteral("hay un END donde falta cerrar un paréntesis"));
            // An END of a trigger body at the top level stays a plain word.
        }
        Node n;
        n.tok = tok;
        level.append(std::move(n));
    }
    if (!stack.empty()) {
        Fail(stack.back().group.type == Node::Case ? QStringLiteral("falta el END de un CASE")
                                                   : QStringLiteral("falta cerrar un paréntesis"));
    }
    return level;
}

// Walks nodes [from, to) of v and everything inside their groups, in text
// order: tok(node) for each token or made text, open(group) and close(group)
// around each group's content.
template <class OnNode, class OnOpen, class OnClose>
void Walk(const QList<Node>& v, qsizetype from, qsizetype to, OnNode onNode, OnOpen open,
          OnClose close) {
    struct Frame {
        const QList<Node>* v;
        qsizetype i, to;
        const Node* group;
    };
    std::vector<Frame> stack{{&v, from, to, nullptr}};
    while (!stack.empty()) {
        Frame& f = stack.back();
        if (f.i >= f.to) {
            if (f.group) close(*f.group);
            stack.pop_back();
            continue;
        }
        const QList<Node>& list = *f.v;
        const qsizetype i = f.i++;
        const Node& n = list[i];
        if (n.IsGroup()) {
            open(n);
            stack.push_back({&n.kids, 0, n.kids.size(), &n});
        } else {
            onNode(list, i);
        }
    }
}

// A comment that SQLite reads just as it was read here: a /* */ with no
// nested /*, a -- that a line feed or the statement's end ends. Others are
// written as a blank.
bool CommentReadsAlike(const QList<Node>& v, qsizetype i) {
    const QStringView t = v[i].tok.text;
    if (t.startsWith(u"/*")) return !t.mid(2, t.size() - 4).contains(u"/*");
    if (i + 1 >= v.size()) return true;
    if (!v[i + 1].IsWs()) return false;
    const QStringView next = v[i + 1].tok.text;
    return next.startsWith(u'\n') || next.startsWith(u"\r\n");
}

// [a]]b] is no name to SQLite: the same name goes out as `a]b`.
QString NameForSqlite(const Token& t) {
    if (!t.text.startsWith(u'[') || !t.text.contains(u"]]")) return t.text.toString();
    return u'`' + sql::LiteralValue(t).replace(u"`"_s, u"``"_s) + u'`';
}

void RenderTo(const QList<Node>& v, qsizetype from, qsizetype to, QString& out,
              bool dropComments) {
    Walk(
        v, from, to,
        [&](const QList<Node>& list, qsizetype i) {
            const Node& n = list[i];
            if (n.type == Node::Raw) {
                out += n.own;
            } else if (n.tok.kind == TokenKind::Comment) {
                if (!dropComments && CommentReadsAlike(list, i)) {
                    out += n.tok.text;
                } else {
                    out += u' ';
                }
            } else if (n.tok.kind == TokenKind::QuotedIdentifier) {
                out += NameForSqlite(n.tok);
            } else {
                out += n.tok.text;
            }
        },
        [&](const Node& g) { out += g.tok.text; }, [&](const Node& g) { out += g.close; });
}

QString Render(const QList<Node>& v, qsizetype from = 0, qsizetype to = -1,
               bool dropComments = false) {
    if (to < 0) to = v.size();
    QString out;
    RenderTo(v, from, to, out, dropComments);
    return out;
}

// A word that can be part of a type name: varchar, decimal, MAX, double.
bool IsTypeWord(QStringView w) {
    if (w.isEmpty() || !(w.front().isLetter() || w.front() == u'_')) return false;
    for (QChar c : w)
        if (c.unicode() > 0x7F || !(c.isLetterOrNumber() || c == u'_')) return false;
    return true;
}

bool IsDigits(QStringView w) {
    for (QChar c : w)
        if (c < u'0' || c > u'9') return false;
    return !w.isEmpty();
}

// The type of CONVERT/CAST as the engine's SQLCONVERT reads it: names in
// lower case, blanks only where two names would join ('decimal(18,2)',
// 'double precision'). A type is names, whole numbers, parentheses and
// commas: anything else (a literal, an operator, a CASE) is refused, since
// it would end up inside the quoted type and mean something else there.
QString TypeText(const QList<Node>& v, qsizetype from, qsizetype to, QStringView function) {
    const auto refuse = [&] {
        Fail(QStringLiteral("el tipo de dato de %1 solo admite nombres, números, paréntesis y comas")
                 .arg(function));
    };
    QString out;
    bool blank = false;
    const auto add = [&](QStringView text) {
        if (blank && !out.isEmpty() && WouldJoin(out.back(), text.front())) out += u' ';
        blank = false;
        out += text;
    };
    Walk(
        v, from, to,
        [&](const QList<Node>& list, qsizetype i) {
            const Node& n = list[i];
            if (n.type != Node::Tok) refuse();
            if (!n.tok.IsSignificant()) {
                blank = true;
                return;
            }
            if (n.tok.kind == TokenKind::Word && IsTypeWord(n.tok.text))
                return add(n.tok.text.toString().toLower());
            if ((n.tok.kind == TokenKind::Number && IsDigits(n.tok.text)) || n.tok.IsOp(u','))
                return add(n.tok.text);
            refuse();
        },
        [&](const Node& g) {
            if (g.type != Node::Paren) refuse();
            add(g.tok.text);
        },
        [&](const Node& g) { add(g.close); });
    return out;
}

QString Quoted(const QString& text) { return u'\'' + QString(text).replace(u"'"_s, u"''"_s) + u'\''; }

// "(NOLOCK)", "(NOLOCK, READPAST)", "(INDEX(ix), NOLOCK)": only hints.
bool IsHintGroup(const Node& g) {
    if (g.type != Node::Paren) return false;
    bool any = false, nested = false;
    const QList<Node>& k = g.kids;
    for (qsizetype i = FirstSig(k); i >= 0; i = sql::NextSignificant(k, i)) {
        const Node& n = k[i];
        if (n.IsOp(u',')) continue;
        // "(NOLOCK WITH (NOLOCK))": the inner hint goes when this level's
        // content is rewritten, and only then would the outer one be a hint.
        if (n.IsWord(u"WITH")) {
            const qsizetype j = sql::NextSignificant(k, i);
            if (j >= 0 && IsHintGroup(k[j])) {
                nested = true;
                i = j;
                continue;
            }
        }
        if (n.type == Node::Tok && InSet(n.tok, LockHints())) {
            any = true;
            continue;
        }
        if (n.IsWord(u"INDEX")) {
            const qsizetype j = sql::NextSignificant(k, i);
            if (j >= 0 && k[j].type == Node::Paren) {
                i = j;
                continue;
            }
            if (j >= 0 && k[j].IsOp(u'=')) {
                const qsizetype v = sql::NextSignificant(k, j);
                if (v < 0) return false;
                i = v;
                continue;
            }
        }
        return false;
    }
    if (nested) Fail(QStringLiteral("hay una indicación WITH (...) dentro de otra"));
    return any;
}

// #d/m/yyyy[ h:mm[:ss] [AM|PM]]# (day first) as SQLite's date text.
QString JetDate(const Token& t) {
    const QString body = t.text.mid(1, t.text.size() - 2).trimmed().toString();
    const auto bad = [&]() -> QString {
        Fail(QStringLiteral("la fecha %1 no es válida").arg(t.text));
    };
    const qsizetype space = body.indexOf(u' ');
    const QString datePart = space < 0 ? body : body.left(space);
    QString timePart = space < 0 ? QString() : body.mid(space + 1).trimmed();
    const QStringList d = QString(datePart).replace(u'-', u'/').replace(u'.', u'/').split(u'/');
    if (d.size() != 3) return bad();
    bool okD = false, okM = false, okY = false;
    const int day = d[0].toInt(&okD), month = d[1].toInt(&okM);
    int year = d[2].toInt(&okY);
    if (!okD || !okM || !okY) return bad();
    if (d[2].size() <= 2) year += year < 30 ? 2000 : 1900;
    const QDate date(year, month, day);
    if (!date.isValid()) return bad();
    int h = 0, mi = 0, s = 0;
    if (!timePart.isEmpty()) {
        int pm = -1;
        const QString up = timePart.toUpper();
        if (up.endsWith(u"PM"_s) || up.endsWith(u"AM"_s)) {
            pm = up.endsWith(u"PM"_s) ? 1 : 0;
            timePart = timePart.left(timePart.size() - 2).trimmed();
        }
        const QStringList p = timePart.split(u':');
        if (p.size() < 2 || p.size() > 3) return bad();
        bool ok1 = false, ok2 = false, ok3 = true;
        h = p[0].toInt(&ok1);
        mi = p[1].toInt(&ok2);
        if (p.size() == 3) s = p[2].toInt(&ok3);
        if (!ok1 || !ok2 || !ok3 || mi > 59 || s > 59) return bad();
        if (pm >= 0) {
            if (h < 1 || h > 12) return bad();
            h = h % 12 + (pm ? 12 : 0);
        }
        if (h > 23) return bad();
    }
    return QStringLiteral("'%1 %2:%3:%4'")
        .arg(date.toString(u"yyyy-MM-dd"_s))
        .arg(h, 2, 10, QChar(u'0'))
        .arg(mi, 2, 10, QChar(u'0'))
        .arg(s, 2, 10, QChar(u'0'));
}

// CAST to these stays a CAST: SQLite reads them as SQL Server does.
bool NativeCastType(const QString& type) {
    static const WordSet s = {u"int"_s,     u"integer"_s, u"bigint"_s, u"smallint"_s,
                                    u"tinyint"_s, u"real"_s,    u"text"_s};
    return s.Contains(type);
}

// ---------------------------------------------------------------------------
// Rules that look at a token and its neighbours: hints, owner prefixes,
// N'..', ISNULL(, @@IDENTITY, Jet dates, CONVERT/CAST, date parts.

bool IsName(const Node& n) {
    return n.type == Node::Tok &&
           (n.tok.kind == TokenKind::Word || n.tok.kind == TokenKind::QuotedIdentifier);
}

// A comparison operator (LIKE goes through a function and needs none).
bool IsComparison(const Node& n) {
    if (n.type != Node::Tok || n.tok.kind != TokenKind::Operator) return false;
    const QStringView t = n.tok.text;
    return t == u"=" || t == u"<>" || t == u"!=" || t == u"<" || t == u">" || t == u"<=" || t == u">=";
}

// A literal made by the rewrite, with a blank on each side where it would
// otherwise join the token before or after it ('a' 'b', never 'a''b').
QString Separated(const QString& literal, const Node* before, const Node* after) {
    QString s = literal;
    if (before && WouldJoin(before->Last(), s.front())) s.prepend(u' ');
    if (after && WouldJoin(s.back(), after->First())) s.append(u' ');
    return s;
}

// One pass over the level, compacting in place: nodes [0, w) are done,
// node i is being read, nodes after i are still as built. `closeFirst` is
// the first character of what closes the level (")" or the E of END).
void LocalRules(QList<Node>& v, QChar closeFirst = QChar()) {
    qsizetype w = 0;
    // A blank that ends a line stays: it may be what closes a -- comment.
    const auto dropTrailingBlank = [&] {
        if (w > 0 && v[w - 1].IsWs() && !v[w - 1].tok.HasLineEnd()) --w;
    };
    const auto keep = [&](qsizetype i) {
        if (w != i) v[w] = std::move(v[i]);
        ++w;
    };
    // Nodes up to `last` were dropped: a blank goes in their place where the
    // text on either side would otherwise join (FROM[dbo].T is FROM T).
    const auto leaveBlank = [&](qsizetype last) {
        const QChar next = last + 1 < v.size() ? v[last + 1].First() : closeFirst;
        if (w > 0 && WouldJoin(v[w - 1].Last(), next)) {
            v[w++] = BlankNode();
        }
    };
    const auto before = [&]() -> const Node* { return w > 0 ? &v[w - 1] : nullptr; };
    const auto after = [&](qsizetype i) -> const Node* { return i + 1 < v.size() ? &v[i + 1] : nullptr; };
    // A function call whose result is compared: its name a word that is no
    // keyword and not SQLPLUS (whose "+" stays as the server compares it).
    const auto callName = [&](qsizetype k) {
        return k >= 0 && v[k].type == Node::Tok && v[k].tok.kind == TokenKind::Word &&
               !InSet(v[k].tok, Keywords()) && !v[k].IsWord(u"SQLPLUS");
    };
    // ... ending with the group at p (done nodes), or starting at p (nodes to come).
    // (@@IDENTITY is a call once rewritten: last_insert_rowid().)
    const auto callEndsAt = [&](qsizetype p) {
        if (p >= 0 && v[p].type == Node::Tok && v[p].tok.text == u"last_insert_rowid()") return true;
        return p >= 0 && v[p].type == Node::Paren && callName(sql::PrevSignificant(v, p));
    };
    // ... of a function that may give a text (LEN(a) < LEN(b) needs nothing).
    const auto textCallEndsAt = [&](qsizetype p) {
        if (!callEndsAt(p) || v[p].type != Node::Paren) return false;
        return !InSet(v[sql::PrevSignificant(v, p)].tok, NumberFunctions());
    };
    const auto callStartsAt = [&](qsizetype p) {
        if (p >= 0 && v[p].IsWord(u"@@IDENTITY")) return true;
        const qsizetype g = p >= 0 ? sql::NextSignificant(v, p) : -1;
        return callName(p) && g >= 0 && v[g].type == Node::Paren;
    };
    // "f(col) = 'v'": a function's result carries no collation, so the
    // literal brings the server's (case and trailing blanks ignored), as
    // LTRIM(RTRIM(NroLote)) = 'A ' compares there; the same for every
    // comparison operator, and for "'v' = f(col)". (Not after SQLPLUS: a "+"
    // stays as the server compares it, and a second rewrite gives the text
    // back unchanged.)
    const auto collateLiteral = [&](qsizetype i) {
        Node& n = v[i];
        const qsizetype op = sql::PrevSignificant(v, w);
        const qsizetype nx = sql::NextSignificant(v, i);
        const qsizetype nx2 = nx >= 0 ? sql::NextSignificant(v, nx) : -1;
        if ((nx >= 0 && v[nx].IsWord(u"COLLATE")) ||
            // ('v'(x) is no comparison; the collation must not become a call.)
            (nx >= 0 && v[nx].type == Node::Paren) ||
            !((op >= 0 && IsComparison(v[op]) && callEndsAt(sql::PrevSignificant(v, op))) ||
              (nx >= 0 && IsComparison(v[nx]) && callStartsAt(nx2))))
            return;
        QString text = n.tok.text.toString();
        while (text.endsWith(u' ')) text.chop(1);  // a blank Separated put there goes after
        text += u" COLLATE SQLSERVER_CI"_s;
        if (const Node* a = after(i); a && WouldJoin(text.back(), a->First())) text += u' ';
        n.Replace(text);
    };
    // Whether dropping what lies between the done nodes before `leftEnd` and
    // the node `next` would make a Jet date of a "#" before and a "#" after
    // (a date holds no parenthesis and is short). Such a drop is left undone.
    const auto joinsDate = [&](qsizetype leftEnd, qsizetype next) {
        const auto text = [&](qsizetype k) { return v[k].type == Node::Raw ? v[k].own : v[k].tok.text.toString(); };
        QString left, right;
        for (qsizetype k = leftEnd - 1; k >= 0 && left.size() < 48 && !v[k].IsGroup(); --k) left.prepend(text(k));
        for (qsizetype k = next; k >= 0 && k < v.size() && right.size() < 48 && !v[k].IsGroup(); ++k)
            right += text(k);
        const QString joined = left + u' ' + right;
        for (qsizetype k = 0; k < left.size(); ++k)
            if (left[k] == u'#' && k + sql::DateLiteralLength(joined, k) > left.size()) return true;
        return false;
    };
    for (qsizetype i = 0; i < v.size(); ++i) {
        Node& n = v[i];
        if (n.type == Node::Paren) {
            // Old-style hint after a table: "FROM T (NOLOCK)".
            const qsizetype p = sql::PrevSignificant(v, w);
            // (Not after SQLPLUS, this rewrite's own call, nor SCOPE_IDENTITY,
            // nor after the name of a collation: "x COLLATE c (NOLOCK)" is no
            // table, and the rewrite's own COLLATE must not make it one.)
            const qsizetype pp = p >= 0 ? sql::PrevSignificant(v, p) : -1;
            if (p >= 0 && IsHintGroup(n) && IsName(v[p]) && !InSet(v[p].tok, Keywords()) && !joinsDate(w, i + 1) &&
                !v[p].IsWord(u"SQLPLUS") && !v[p].IsWord(u"SCOPE_IDENTITY") &&
                !(pp >= 0 && v[pp].IsWord(u"COLLATE"))) {
                dropTrailingBlank();
                leaveBlank(i);
                continue;
            }
            keep(i);
            continue;
        }
        if (n.type != Node::Tok) {
            keep(i);
            continue;
        }
        Token& t = n.tok;
        switch (t.kind) {
        case TokenKind::String: {
            if (t.text.startsWith(u'N') || t.text.startsWith(u'n')) {
                n.Replace(Separated(t.text.mid(1).toString(), before(), nullptr));
            }
            collateLiteral(i);
            break;
        }
        case TokenKind::Operator: {
            // "f(a) <= g(b)": the left side takes the collation (a literal
            // on the right takes it as above; a "+" of SQLPLUS stays as it
            // was: its first term took it, if a literal).
            const qsizetype nx = sql::NextSignificant(v, i);
            const bool literal = nx >= 0 && v[nx].type == Node::Tok &&
                                 (v[nx].tok.kind == TokenKind::String || v[nx].tok.kind == TokenKind::DateLiteral ||
                                  v[nx].IsWord(u"SQLPLUS"));
            if (IsComparison(n) && textCallEndsAt(sql::PrevSignificant(v, w)) && !literal)
                n.Replace(u"COLLATE SQLSERVER_CI "_s + t.text.toString());
            break;
        }
        case TokenKind::DateLiteral:
            n.Replace(Separated(JetDate(t), before(), after(i)));
            t.kind = TokenKind::String;
            collateLiteral(i);
            break;
        case TokenKind::QuotedIdentifier:
        case TokenKind::Word: {
            const bool dot = i + 1 < v.size() && v[i + 1].IsOp(u'.');
            // Owner prefix: dbo.T, [dbo].T, Base.dbo.T, Base..T.
            const bool isDbo = t.kind == TokenKind::Word
                                   ? t.IsWord(u"DBO")
                                   : sql::LiteralValue(t).compare(u"dbo"_s, Qt::CaseInsensitive) == 0;
            // The name after the owner: a "#" there could close a Jet date
            // opened before the prefix, once the prefix is gone.
            const bool nameFollows = i + 2 < v.size() && IsName(v[i + 2]) &&
                                     !v[i + 2].tok.text.startsWith(u'#');
            const bool baseBefore = w >= 2 && v[w - 1].IsOp(u'.') && IsName(v[w - 2]);
            if (dot && isDbo && nameFollows && !joinsDate(baseBefore ? w - 2 : w, i + 2)) {
                if (baseBefore) w -= 2;
                ++i;  // the dot
                leaveBlank(i);
                continue;
            }
            if (dot && i + 3 < v.size() && v[i + 2].IsOp(u'.') && IsName(v[i + 3]) &&
                !v[i + 3].tok.text.startsWith(u'#') && !(w > 0 && v[w - 1].IsOp(u'.')) && !joinsDate(w, i + 3)) {
                i += 2;  // "Base..": the name and both dots
                leaveBlank(i);
                continue;
            }
            if (t.kind != TokenKind::Word) break;
            auto is = [&](QStringView w) { return sql::SameWord(t.text, w); };
            const qsizetype nx = sql::NextSignificant(v, i);
            const bool callsGroup = nx >= 0 && v[nx].type == Node::Paren;
            const bool setTest = is(u"IN") || is(u"BETWEEN");
            if ((setTest || (is(u"NOT") && nx >= 0 && (v[nx].IsWord(u"IN") || v[nx].IsWord(u"BETWEEN")))) &&
                textCallEndsAt(sql::PrevSignificant(v, w))) {
                // "f(a) IN (...)", "f(a) BETWEEN 'x' AND 'y'": both take the
                // collation of their left side.
                n.Replace(u"COLLATE SQLSERVER_CI "_s + t.text.toString());
            } else if (is(u"DELETE") && sql::PrevSignificant(v, w) < 0) {
                // "DELETE T WHERE ...": SQLite needs its FROM (a later FROM
                // means the joined form, which is left as it is).
                const qsizetype nx = sql::NextSignificant(v, i);
                bool from = false;
                for (qsizetype j = i + 1; j < v.size() && !from; ++j) from = v[j].IsWord(u"FROM");
                // (SQLPLUS( is this rewrite's own call, never a table.)
                const qsizetype nx2 = nx >= 0 ? sql::NextSignificant(v, nx) : -1;
                const bool plusCall = nx >= 0 && v[nx].IsWord(u"SQLPLUS") && nx2 >= 0 && v[nx2].type == Node::Paren;
                if (nx >= 0 && IsName(v[nx]) && !from && !v[nx].IsWord(u"TOP") && !plusCall)
                    n.Replace(t.text.toString() + u" FROM"_s);
            } else if (is(u"@@IDENTITY")) {
                n.Replace(QStringLiteral("last_insert_rowid()"));
            } else if (is(u"ISNULL") && callsGroup) {
                n.Replace(QStringLiteral("COALESCE"));
            } else if ((is(u"LEFT") || is(u"RIGHT")) && callsGroup) {
                // Keywords of SQLite (LEFT JOIN): the call goes to the registered
                // function through a quoted name.
                n.Replace(is(u"LEFT") ? QStringLiteral("[LEFT]") : QStringLiteral("[RIGHT]"));
            } else if (is(u"EXIST") && callsGroup) {
                n.Replace(QStringLiteral("EXISTS"));
            } else if (is(u"SCOPE_IDENTITY") && callsGroup && FirstSig(v[nx].kids) < 0) {
                n.Replace(QStringLiteral("last_insert_rowid()"));
                keep(i);
                i = nx;  // the empty parentheses go
                leaveBlank(i);
                continue;
            } else if (is(u"WITH") && callsGroup && IsHintGroup(v[nx]) && !joinsDate(w, nx + 1)) {
                dropTrailingBlank();
                i = nx;
                leaveBlank(i);
                continue;
            } else if ((is(u"DATEADD") || is(u"DATEDIFF") || is(u"DATEPART")) &&
                       callsGroup) {
                QList<Node>& k = v[nx].kids;
                const qsizetype a = FirstSig(k);
                if (a >= 0 && k[a].type == Node::Tok && k[a].tok.kind == TokenKind::Word) {
                    const QString part = DatePartName(DatePartOf(k[a].tok.text));
                    // "DATEADD(d + d, ...)": a date part is a word of its own,
                    // never one side of an expression.
                    const qsizetype b = sql::NextSignificant(k, a);
                    if (!part.isEmpty() && b >= 0 && k[b].type == Node::Tok &&
                        k[b].tok.kind == TokenKind::Operator && !k[b].IsOp(u',')) {
                        Fail(QStringLiteral("la parte de fecha de %1 no puede ser una expresión")
                                 .arg(t.text.toString().toUpper()));
                    }
                    if (!part.isEmpty()) {
                        k[a] = RawNode(Separated(Quoted(part), a > 0 ? &k[a - 1] : nullptr,
                                                 a + 1 < k.size() ? &k[a + 1] : nullptr));
                    }
                }
            } else if (is(u"CONVERT") && callsGroup) {
                QList<Node>& k = v[nx].kids;
                qsizetype comma = -1;
                for (qsizetype j = 0; j < k.size() && comma < 0; ++j)
                    if (k[j].IsOp(u',')) comma = j;
                if (comma < 0) Fail(QStringLiteral("CONVERT necesita un tipo y un valor"));
                const QString type = TypeText(k, 0, comma, u"CONVERT");
                if (type.isEmpty()) Fail(QStringLiteral("CONVERT sin tipo de dato"));
                k.remove(0, comma);
                k.prepend(RawNode(Quoted(type)));
                n.Replace(QStringLiteral("SQLCONVERT"));
            } else if (is(u"CAST") && callsGroup) {
                QList<Node>& k = v[nx].kids;
                qsizetype as = -1;
                for (qsizetype j = 0; j < k.size(); ++j)
                    if (k[j].IsWord(u"AS")) as = j;
                if (as < 0) Fail(QStringLiteral("CAST sin AS"));
                if (sql::PrevSignificant(k, as) < 0) Fail(QStringLiteral("CAST sin valor"));
                const QString type = TypeText(k, as + 1, k.size(), u"CAST");
                if (type.isEmpty()) Fail(QStringLiteral("CAST sin tipo de dato"));
                if (!NativeCastType(type)) {
                    k.remove(as, k.size() - as);
                    while (!k.isEmpty() && k.last().IsWs()) k.removeLast();
                    k.prepend(RawNode(Quoted(type) + u", "_s));
                    n.Replace(QStringLiteral("SQLCONVERT"));
                }
            }
            break;
        }
        default: break;
        }
        keep(i);
    }
    v.resize(w);
}

// ---------------------------------------------------------------------------
// TOP n -> LIMIT n at the end of its own SELECT. One pass notes what goes
// and what comes in; the level is then changed in place, the removals going
// forwards and the insertions backwards, so a UNION of many members costs in
// proportion to its length.

bool IsCompoundWord(const Node& n) {
    return n.IsWord(u"UNION") || n.IsWord(u"EXCEPT") || n.IsWord(u"INTERSECT");
}

void TopRule(QList<Node>& v) {
    const qsizetype n = v.size();
    bool anyTop = false, compound = false;
    for (const Node& x : v) {
        anyTop = anyTop || x.IsWord(u"TOP");
        compound = compound || IsCompoundWord(x);
    }
    if (!anyTop && !compound) return;

    // From each position: the next compound word, and the next ORDER BY.
    std::vector<qsizetype> nextCompound(n + 1, n), nextOrderBy(n + 1, n);
    for (qsizetype e = n - 1; e >= 0; --e) {
        nextCompound[e] = IsCompoundWord(v[e]) ? e : nextCompound[e + 1];
        const qsizetype by = sql::NextSignificant(v, e);
        nextOrderBy[e] = v[e].IsWord(u"ORDER") && by >= 0 && v[by].IsWord(u"BY") ? e
                                                                                 : nextOrderBy[e + 1];
    }
    struct Insert {
        qsizetype at;     // the node it goes next to
        bool afterNode;   // after it (else before it)
        qsizetype order;  // insertions after one node keep the order they were noted in
        QList<Node> nodes;
    };
    std::vector<Insert> inserts;
    std::vector<char> gone(n, 0);

    for (qsizetype s = 0; s < n; ++s) {
        if (!v[s].IsWord(u"SELECT")) continue;
        qsizetype j = sql::NextSignificant(v, s);
        if (j >= 0 && (v[j].IsWord(u"DISTINCT") || v[j].IsWord(u"ALL"))) j = sql::NextSignificant(v, j);
        if (j < 0 || !v[j].IsWord(u"TOP")) continue;
        const qsizetype k = sql::NextSignificant(v, j);
        const bool countOk =
            k >= 0 && (v[k].type == Node::Paren ||
                       (v[k].type == Node::Tok && (v[k].tok.kind == TokenKind::Number ||
                                                   (v[k].tok.kind == TokenKind::Word &&
                                                    v[k].tok.text.startsWith(u'@')))));
        if (!countOk) Fail(QStringLiteral("TOP sin la cantidad de filas"));
        // "TOP 1TOP 0": the count runs into the next word.
        if (k + 1 < n && WouldJoin(v[k].Last(), v[k + 1].First()))
            Fail(QStringLiteral("TOP sin la cantidad de filas"));
        // The count moves behind the rest of the SELECT: a text there (TOP
        // ('5'), a subquery comparing with 'x') would change places with the
        // statement's other texts. A row count holds none: it is refused.
        bool text = false;
        Walk(
            v, k, k + 1,
            [&](const QList<Node>& list, qsizetype i) {
                const Node& x = list[i];
                text = text || x.type == Node::Raw || x.tok.kind == TokenKind::String ||
                       x.tok.kind == TokenKind::DateLiteral;
            },
            [](const Node&) {}, [](const Node&) {});
        if (text) Fail(QStringLiteral("la cantidad de filas de TOP no puede llevar textos ni fechas"));
        qsizetype last = k;
        const qsizetype m = sql::NextSignificant(v, k);
        const bool percent = m >= 0 && v[m].IsWord(u"PERCENT");
        if (percent) last = m;
        const qsizetype w = sql::NextSignificant(v, last);
        if (w >= 0 && v[w].IsWord(u"TOP")) Fail(QStringLiteral("hay un TOP de más"));
        if (w >= 0 && v[w].IsWord(u"WITH")) {
            const qsizetype ties = sql::NextSignificant(v, w);
            if (ties >= 0 && v[ties].IsWord(u"TIES"))
                Fail(QStringLiteral("TOP ... WITH TIES no se admite en el motor SQLite"));
        }
        const QString count = Render(v, k, k + 1, true).trimmed();
        qsizetype eraseTo = last + 1;
        if (eraseTo < n && v[eraseTo].IsWs()) ++eraseTo;
        for (qsizetype e = j; e < eraseTo; ++e) gone[e] = 1;
        if (percent) {
            bool ok = false;
            const double value = QString(count).remove(u'(').remove(u')').toDouble(&ok);
            if (ok && value == 100) continue;
            Fail(QStringLiteral("TOP %1 PERCENT no se admite en el motor SQLite").arg(count));
        }
        // The end of this SELECT: the next UNION/EXCEPT/INTERSECT, or the level's
        // end; the last member of a compound leaves its ORDER BY to the whole.
        qsizetype end = nextCompound[s + 1];
        if (compound && end == n) end = nextOrderBy[s + 1];
        qsizetype a = end - 1;
        while (a > s && (!v[a].IsSignificant() || gone[a])) --a;
        // The count itself moves behind LIMIT, so a group there is still rewritten.
        const qsizetype order = qsizetype(inserts.size());
        QList<Node> limit{RawNode(u" LIMIT "_s), std::move(v[k])};
        if (compound) {
            limit.append(RawNode(u")"_s));
            inserts.push_back({a, true, order, std::move(limit)});
            inserts.push_back({s, false, order + 1, {RawNode(u"SELECT * FROM ("_s)}});
        } else {
            inserts.push_back({a, true, order, std::move(limit)});
        }
    }

    // SQLite takes no parenthesised member of a compound: read it as a subquery.
    if (compound) {
        for (qsizetype i = 0; i < n; ++i) {
            if (v[i].type != Node::Paren || gone[i]) continue;
            const qsizetype first = FirstSig(v[i].kids);
            if (first < 0 || !v[i].kids[first].IsWord(u"SELECT")) continue;
            const qsizetype p = sql::PrevSignificant(v, i), nx = sql::NextSignificant(v, i);
            const bool afterOk = p < 0 || IsCompoundWord(v[p]) || v[p].IsWord(u"ALL");
            const bool beforeOk = nx < 0 || IsCompoundWord(v[nx]) || v[nx].IsWord(u"ORDER");
            if (afterOk && beforeOk) {
                inserts.push_back({i, false, qsizetype(inserts.size()), {RawNode(u"SELECT * FROM "_s)}});
            }
        }
    }
    std::sort(inserts.begin(), inserts.end(), [](const Insert& x, const Insert& y) {
        if (x.at != y.at) return x.at < y.at;
        if (x.afterNode != y.afterNode) return !x.afterNode;
        return x.order < y.order;
    });

    // Removals, forwards; insertion points follow their nodes.
    qsizetype w = 0;
    std::size_t k = 0;
    for (qsizetype i = 0; i < n; ++i) {
        while (k < inserts.size() && inserts[k].at == i) inserts[k++].at = w;
        if (gone[i]) continue;
        if (w != i) v[w] = std::move(v[i]);
        ++w;
    }
    v.resize(w);
    if (inserts.empty()) return;
    // Insertions, backwards: every node moves to the same place or further.
    const qsizetype kept = w;
    qsizetype added = 0;
    for (const Insert& x : inserts) added += x.nodes.size();
    v.resize(kept + added);
    qsizetype dst = v.size() - 1;
    qsizetype next = qsizetype(inserts.size()) - 1;
    const auto place = [&](Insert& x) {
        for (qsizetype j = x.nodes.size() - 1; j >= 0; --j) v[dst--] = std::move(x.nodes[j]);
    };
    for (qsizetype i = kept - 1; i >= 0; --i) {
        while (next >= 0 && inserts[next].at == i && inserts[next].afterNode) place(inserts[next--]);
        if (dst != i) v[dst] = std::move(v[i]);
        --dst;
        while (next >= 0 && inserts[next].at == i && !inserts[next].afterNode) place(inserts[next--]);
    }
}

// ---------------------------------------------------------------------------
// Binary "+" -> SQLPLUS(a, b, ...), with SQL Server's precedence: * / % bind
// tighter, + and - are left-associative at one level. A run of "+" becomes
// one call (SQLite nests calls only so deep), of at most kPlusArgs values
// (SQLite's limit on a function's arguments is 127).

constexpr int kPlusArgs = 100;

qsizetype ParsePrimary(const QList<Node>& v, qsizetype i) {
    qsizetype j = i;
    while (j >= 0 && (v[j].IsOp(u'-') || v[j].IsOp(u'+') || v[j].IsOp(u'~'))) j = sql::NextSignificant(v, j);
    if (j < 0) return -1;
    const Node& n = v[j];
    if (n.IsGroup()) return j + 1;
    if (n.type != Node::Tok) return -1;
    switch (n.tok.kind) {
    case TokenKind::String:
    case TokenKind::Number:
    case TokenKind::DateLiteral: return j + 1;
    case TokenKind::Word:
        if (InSet(n.tok, Keywords()) && !n.IsWord(u"NULL")) return -1;
        [[fallthrough]];
    case TokenKind::QuotedIdentifier: {
        qsizetype end = j + 1;
        // Qualified names: a.b, [a].[b], t.*
        // (An END after the dot closes a CASE: it stays out of the operand.)
        while (end + 1 < v.size() && v[end].IsOp(u'.') && v[end + 1].type == Node::Tok &&
               !v[end + 1].IsWord(u"END") &&
               (v[end + 1].tok.kind == TokenKind::Word ||
                v[end + 1].tok.kind == TokenKind::QuotedIdentifier || v[end + 1].IsOp(u'*'))) {
            end += 2;
        }
        const qsizetype call = sql::NextSignificant(v, end - 1);
        if (call >= 0 && v[call].type == Node::Paren && v[end - 1].type == Node::Tok &&
            v[end - 1].tok.kind == TokenKind::Word) {
            end = call + 1;
        }
        return end;
    }
    default: return -1;
    }
}

qsizetype ParseTerm(const QList<Node>& v, qsizetype i) {
    qsizetype end = ParsePrimary(v, i);
    while (end > 0) {
        const qsizetype op = sql::NextSignificant(v, end - 1);
        if (op < 0 || !(v[op].IsOp(u'*') || v[op].IsOp(u'/') || v[op].IsOp(u'%'))) break;
        const qsizetype rhs = sql::NextSignificant(v, op);
        const qsizetype e = rhs < 0 ? -1 : ParsePrimary(v, rhs);
        if (e < 0) break;
        end = e;
    }
    return end;
}

bool IsPlainNumber(const QList<Node>& v, qsizetype from, qsizetype to) {
    qsizetype f = from;
    while (f < to && (!v[f].IsSignificant() || v[f].IsOp(u'-') || v[f].IsOp(u'+'))) ++f;
    return f == to - 1 && v[f].type == Node::Tok && v[f].tok.kind == TokenKind::Number;
}

void PlusRule(QList<Node>& v) {
    bool anyPlusSign = false;
    for (const Node& n : v) anyPlusSign = anyPlusSign || n.IsOp(u'+');
    if (!anyPlusSign) return;
    QList<Node> out;
    out.reserve(v.size());
    qsizetype i = 0;
    while (i < v.size()) {
        const qsizetype termEnd = v[i].IsSignificant() ? ParseTerm(v, i) : -1;
        if (termEnd < 0) {
            out.append(std::move(v[i]));
            ++i;
            continue;
        }
        struct Term {
            qsizetype from, to;
            bool plus;
        };
        QList<Term> terms{{i, termEnd, false}};
        bool anyPlus = false;
        qsizetype end = termEnd;
        for (;;) {
            const qsizetype op = sql::NextSignificant(v, end - 1);
            if (op < 0 || !(v[op].IsOp(u'+') || v[op].IsOp(u'-'))) break;
            const qsizetype rhs = sql::NextSignificant(v, op);
            const qsizetype e = rhs < 0 ? -1 : ParseTerm(v, rhs);
            if (e < 0) break;
            const bool plus = v[op].IsOp(u'+');
            anyPlus = anyPlus || plus;
            terms.append({rhs, e, plus});
            end = e;
        }
        bool allNumbers = true;
        for (const Term& t : terms) allNumbers = allNumbers && IsPlainNumber(v, t.from, t.to);
        if (!anyPlus || allNumbers) {
            for (qsizetype j = i; j < end; ++j) out.append(std::move(v[j]));
            i = end;
            continue;
        }
        QString acc = Render(v, terms[0].from, terms[0].to, true).trimmed();
        QStringList run;  // values still to add to acc
        const auto addRun = [&] {
            if (run.isEmpty()) return;
            acc = u"SQLPLUS("_s + acc + u", "_s + run.join(u", "_s) + u')';
            run.clear();
        };
        for (qsizetype t = 1; t < terms.size(); ++t) {
            const QString rhs = Render(v, terms[t].from, terms[t].to, true).trimmed();
            if (terms[t].plus) {
                run.append(rhs);
                if (run.size() == kPlusArgs - 1) addRun();
            } else {
                addRun();
                acc += u" - "_s + rhs;
            }
        }
        addRun();
        // The call never joins the text on either side.
        if (!out.isEmpty() && WouldJoin(out.last().Last(), acc.front())) acc.prepend(u' ');
        if (end < v.size() && WouldJoin(acc.back(), v[end].First())) acc.append(u' ');
        out.append(RawNode(acc));
        i = end;
    }
    v = std::move(out);
}

// The rules on every level: a level's own rules, then its groups', then
// "+" (which reads the groups' rewritten text).
void RewriteTree(QList<Node>& root) {
    struct Frame {
        QList<Node>* level;
        qsizetype next;  // the next node whose group is still to do
    };
    LocalRules(root);
    TopRule(root);
    std::vector<Frame> stack{{&root, 0}};
    while (!stack.empty()) {
        Frame& f = stack.back();
        QList<Node>& level = *f.level;
        while (f.next < level.size() && !level[f.next].IsGroup()) ++f.next;
        if (f.next < level.size()) {
            Node& group = level[f.next++];
            QList<Node>* kids = &group.kids;
            LocalRules(*kids, group.close.isEmpty() ? QChar() : group.close.front());
            TopRule(*kids);
            stack.push_back({kids, 0});
        } else {
            PlusRule(level);
            stack.pop_back();
        }
    }
}

// Rewrites the tokens of one statement.
QString RewriteTokens(const QList<Token>& tokens) {
    QList<Node> tree = BuildTree(tokens);
    RewriteTree(tree);
    return Render(tree).trimmed();
}

// ---------------------------------------------------------------------------
// Splitting a script into statements.

struct Segment {
    QList<Token> tokens;     // significant tokens and the blanks between them
    qsizetype bodyStart = -1;  // IF: index of the first token of the guarded statement
};

class Splitter {
public:
    explicit Splitter(const QList<Token>& t) : t_(t) {}

    QList<Segment> Run() {
        QList<char> stack;  // '(' , 'C' (CASE), 'T' (trigger body)
        for (qsizetype i = 0; i < t_.size(); ++i) {
            const Token& tok = t_[i];
            if (!tok.IsSignificant()) {
                if (!cur_.tokens.isEmpty()) cur_.tokens.append(tok);
                continue;
            }
            if (!stack.isEmpty()) {
                if (tok.IsOp(u'(')) {
                    stack.append('(');
                } else if (tok.IsWord(u"CASE")) {
                    stack.append('C');
                } else if (tok.IsOp(u')')) {
                    if (stack.last() != '(') Fail(QStringLiteral("falta el END de un CASE"));
                    stack.removeLast();
                } else if (tok.IsWord(u"END")) {
                    if (stack.last() == '(') Fail(QStringLiteral("falta cerrar un paréntesis"));
                    stack.removeLast();
                }
                Append(tok);
                continue;
            }
            if (tok.IsOp(u';')) {
                Flush();
                continue;
            }
            if (sql::IsGoLine(t_, i)) {
                Flush();
                continue;
            }
            if (tok.IsOp(u')')) Fail(QStringLiteral("hay un paréntesis de cierre de más"));
            if (tok.IsOp(u'(')) {
                stack.append('(');
                Append(tok);
                continue;
            }
            if (tok.kind != TokenKind::Word) {
                Append(tok);
                continue;
            }
            const QString k = tok.text.toString().toUpper();
            if (k == u"END"_s) {
                if (blocks_ == 0) Fail(QStringLiteral("hay un END sin BEGIN ni CASE"));
                Flush();
                --blocks_;
                continue;
            }
            if (k == u"ELSE"_s) {
                Fail(QStringLiteral("IF ... ELSE no se admite en el motor SQLite"));
            }
            if (k == u"CASE"_s) {
                stack.append('C');
                Append(tok);
                continue;
            }
            if (Starters().Contains(k) && HasStatement() && StartsNew(k)) Flush();
            if (k == u"BEGIN"_s) {
                if (first_ == u"CREATE"_s) {
                    stack.append('T');
                    Append(tok);
                    continue;
                }
                if (!BeginsTransaction(i)) {
                    // A BEGIN ... END block: its statements run one after another.
                    if (ifState_ == 1) {
                        Fail(QStringLiteral(
                            "IF con un bloque BEGIN ... END no se admite en el motor SQLite"));
                    }
                    Flush();
                    ++blocks_;
                    continue;
                }
            }
            Note(k);
            Append(tok);
        }
        if (!stack.isEmpty()) {
            Fail(stack.last() == '(' ? QStringLiteral("falta cerrar un paréntesis")
                                     : QStringLiteral("falta el END de un CASE o de un bloque"));
        }
        if (blocks_ > 0) Fail(QStringLiteral("falta el END de un bloque BEGIN"));
        Flush();
        return out_;
    }

private:
    bool HasStatement() const { return !first_.isEmpty(); }

    bool BeginsTransaction(qsizetype i) const {
        qsizetype j = i + 1;
        while (j < t_.size() && !t_[j].IsSignificant()) ++j;
        if (j >= t_.size() || t_[j].IsOp(u';')) return true;
        static const WordSet words = {u"TRAN"_s, u"TRANSACTION"_s, u"DEFERRED"_s,
                                            u"IMMEDIATE"_s, u"EXCLUSIVE"_s, u"DISTRIBUTED"_s};
        return InSet(t_[j], words);
    }

    bool StartsNew(const QString& k) const {
        if (ifState_ == 1) return false;  // the statement that the IF guards
        static const WordSet joining = {u"UNION"_s, u"ALL"_s, u"EXCEPT"_s,
                                              u"INTERSECT"_s, u"AS"_s, u"OR"_s};
        // Trigger events and foreign key actions: AFTER INSERT, ON DELETE ...
        static const WordSet ddlJoining = {u"ON"_s, u"FOR"_s, u"AFTER"_s, u"BEFORE"_s,
                                                 u"OF"_s, u"INSTEAD"_s};
        if (InSet(prev_, joining)) return false;
        if ((first_ == u"CREATE"_s || first_ == u"ALTER"_s) &&
            (prev_.IsOp(u',') || InSet(prev_, ddlJoining))) {
            return false;
        }
        const bool withOpen = first_ == u"WITH"_s && !withMain_;
        if (k == u"SELECT"_s) return !(insertWaiting_ || withOpen);
        if (k == u"INSERT"_s || k == u"UPDATE"_s || k == u"DELETE"_s) return !withOpen;
        if (k == u"SET"_s) return !(updateWaiting_ || prev_.IsWord(u"DELETE") || prev_.IsWord(u"UPDATE"));
        if (k == u"DROP"_s) return first_ != u"ALTER"_s;
        if (k == u"EXEC"_s || k == u"EXECUTE"_s) return !insertWaiting_;
        if (k == u"IF"_s) return !(first_ == u"CREATE"_s || first_ == u"DROP"_s);
        if (k == u"BEGIN"_s) return first_ != u"CREATE"_s;
        return true;
    }

    // Keeps the state that tells where the statement ends.
    void Note(const QString& k) {
        if (!HasStatement() || (ifState_ == 1 && Starters().Contains(k))) {
            if (ifState_ == 1) {
                cur_.bodyStart = cur_.tokens.size();
                ifState_ = 2;
            } else if (k == u"IF"_s) {
                ifState_ = 1;
            }
            first_ = k;
            insertWaiting_ = k == u"INSERT"_s;
            updateWaiting_ = k == u"UPDATE"_s;
            withMain_ = false;
            if (k == u"IF"_s && cur_.bodyStart >= 0) {
                Fail(QStringLiteral("un IF dentro de otro IF no se admite en el motor SQLite"));
            }
            return;
        }
        if (first_ == u"WITH"_s &&
            (k == u"SELECT"_s || k == u"INSERT"_s || k == u"UPDATE"_s || k == u"DELETE"_s)) {
            withMain_ = true;
        }
        if (k == u"SELECT"_s || k == u"VALUES"_s || k == u"DEFAULT"_s || k == u"EXEC"_s ||
            k == u"EXECUTE"_s) {
            insertWaiting_ = false;
        }
        if (k == u"SET"_s) updateWaiting_ = false;
    }

    void Append(const Token& tok) {
        if (!HasStatement() && tok.kind != TokenKind::Word) {
            // A statement that begins with something other than a word:
            // "(SELECT ...) UNION ...".
            first_ = u"("_s;
        }
        cur_.tokens.append(tok);
        prev_ = tok;
    }

    void Flush() {
        while (!cur_.tokens.isEmpty() && !cur_.tokens.last().IsSignificant())
            cur_.tokens.removeLast();
        if (!cur_.tokens.isEmpty()) {
            if (ifState_ == 1) Fail(QStringLiteral("falta la sentencia que sigue al IF"));
            out_.append(cur_);
        }
        cur_ = Segment{};
        first_.clear();
        prev_ = Token{};
        insertWaiting_ = updateWaiting_ = withMain_ = false;
        ifState_ = 0;
    }

    const QList<Token>& t_;
    QList<Segment> out_;
    Segment cur_;
    QString first_;
    Token prev_;
    bool insertWaiting_ = false;
    bool updateWaiting_ = false;
    bool withMain_ = false;
    int ifState_ = 0;  // 1: reading the condition, 2: reading the guarded statement
    int blocks_ = 0;
};

// BEGIN/COMMIT/ROLLBACK [TRAN|TRANSACTION|WORK] [name]; false when the
// segment is something else.
bool TransactionPiece(const QList<Token>& sig, Kind* kind) {
    if (sig.isEmpty()) return false;
    static const WordSet tranWords = {u"TRAN"_s, u"TRANSACTION"_s, u"WORK"_s};
    static const WordSet beginModes = {u"DEFERRED"_s, u"IMMEDIATE"_s, u"EXCLUSIVE"_s,
                                             u"DISTRIBUTED"_s};
    qsizetype i = 1;
    if (sig[0].IsWord(u"BEGIN")) {
        *kind = Kind::BeginTran;
        if (i < sig.size() && InSet(sig[i], beginModes)) ++i;
    } else if (sig[0].IsWord(u"COMMIT")) {
        *kind = Kind::CommitTran;
    } else if (sig[0].IsWord(u"ROLLBACK")) {
        *kind = Kind::RollbackTran;
    } else {
        return false;
    }
    if (i < sig.size() && InSet(sig[i], tranWords)) ++i;
    // A transaction name or variable.
    if (i < sig.size() &&
        (sig[i].kind == TokenKind::Word || sig[i].kind == TokenKind::QuotedIdentifier)) {
        ++i;
    }
    if (i < sig.size()) {
        Fail(QStringLiteral("no se entiende \"%1\" después de %2").arg(sig[i].text.toString(), sig[0].text.toString().toUpper()));
    }
    return true;
}

Piece MakePiece(const Segment& seg) {
    Piece p;
    // Enough to read "BEGIN DEFERRED TRANSACTION name" and one word too many.
    const QList<Token> sig = sql::SignificantTokens(seg.tokens, 5);
    if (TransactionPiece(sig, &p.kind)) return p;
    if (!sig[0].IsWord(u"IF")) {
        p.sql = RewriteTokens(seg.tokens);
        return p;
    }
    // IF [NOT] EXISTS (query) statement, or IF condition statement.
    if (seg.bodyStart < 0) Fail(QStringLiteral("falta la sentencia que sigue al IF"));
    const QList<Token> body = seg.tokens.mid(seg.bodyStart);
    const QList<Token> bodySig = sql::SignificantTokens(body, 5);
    Kind bodyKind;
    if (TransactionPiece(bodySig, &bodyKind) ||
        (bodySig[0].IsWord(u"SET") && bodySig.size() > 1 && bodySig[1].IsWord(u"NOCOUNT"))) {
        Fail(QStringLiteral("IF delante de %1 no se admite en el motor SQLite")
                 .arg(bodySig[0].text.toString().toUpper()));
    }
    qsizetype condFrom = 0;
    while (!seg.tokens[condFrom].IsWord(u"IF")) ++condFrom;
    QList<Token> cond = seg.tokens.mid(condFrom + 1, seg.bodyStart - condFrom - 1);
    // The guard's text goes on after the condition: a comment closing it would hide that.
    while (!cond.isEmpty() && !cond.last().IsSignificant()) cond.removeLast();
    const QList<Token> condSig = sql::SignificantTokens(cond);
    qsizetype c = 0;
    bool negated = false;
    if (c < condSig.size() && condSig[c].IsWord(u"NOT")) {
        negated = true;
        ++c;
    }
    const bool existsForm =
        c < condSig.size() && (condSig[c].IsWord(u"EXISTS") || condSig[c].IsWord(u"EXIST")) &&
        c + 1 < condSig.size() && condSig[c + 1].IsOp(u'(') && condSig.last().IsOp(u')');
    bool simple = false;
    if (existsForm) {
        // The group after EXISTS must close at the condition's end.
        int depth = 0;
        simple = true;
        for (qsizetype j = c + 1; j < condSig.size(); ++j) {
            if (condSig[j].IsOp(u'(')) ++depth;
            if (condSig[j].IsOp(u')') && --depth == 0 && j != condSig.size() - 1) simple = false;
        }
    }
    if (simple) {
        qsizetype from = 0;
        while (!(cond[from].IsWord(u"EXISTS") || cond[from].IsWord(u"EXIST"))) ++from;
        p.guard = u"SELECT EXISTS"_s + RewriteTokens(cond.mid(from + 1));
        p.guardWants = !negated;
    } else {
        p.guard = u"SELECT CASE WHEN "_s + RewriteTokens(cond) + u" THEN 1 ELSE 0 END"_s;
        p.guardWants = true;
    }
    p.sql = RewriteTokens(body);
    return p;
}

}  // namespace

QList<Piece> ToSqlite(const QString& sqlServerText) {
    const QList<Token> tokens = sql::Tokenize(sqlServerText, Source());
    QList<Piece> pieces;
    for (const Segment& seg : Splitter(tokens).Run()) {
        const QList<Token> sig = sql::SignificantTokens(seg.tokens, 2);
        if (sig.size() >= 2 && sig[0].IsWord(u"SET") && sig[1].IsWord(u"NOCOUNT")) continue;
        pieces.append(MakePiece(seg));
    }
    return pieces;
}

namespace {

// What stands for a string literal in the masked text. The mark is never
// in a text that is masked, and the rewrite makes none.
constexpr char16_t kMark = u'\x01';
constexpr QStringView kMasked = u"'\x01'";

// Where the next masked literal at or after `from` begins; -1 when none.
// The mark is in masked literals only, one each.
qsizetype NextMasked(QStringView text, qsizetype from) {
    const qsizetype mark = text.indexOf(QChar(kMark), from + 1);
    return mark < 0 ? -1 : mark - 1;
}

// The pieces with each masked literal given its own text again, in order;
// false when they hold another number of them than `literals`. `firsts`
// gets the index of the first literal of each piece's statement.
bool PutBack(QList<Piece>& pieces, const QList<QStringView>& literals, QList<qsizetype>* firsts = nullptr) {
    qsizetype k = 0;
    for (Piece& p : pieces) {
        // The guard's condition comes before the guarded statement in the text.
        for (QString* text : {&p.guard, &p.sql}) {
            if (firsts && text == &p.sql) firsts->append(k);
            qsizetype at = NextMasked(*text, 0);
            if (at < 0) continue;
            QString out;
            out.reserve(text->size() + 64);
            qsizetype last = 0;
            for (; at >= 0; at = NextMasked(*text, last)) {
                if (k >= literals.size()) return false;
                out += QStringView(*text).mid(last, at - last);
                out += literals[k++];
                last = at + kMasked.size();
            }
            out += QStringView(*text).mid(last);
            *text = std::move(out);
        }
    }
    return k == literals.size();
}

}  // namespace

bool RewriteCache::IsMaskedValue(const QString& value) { return value.size() == 1 && value.front() == kMark; }

QList<Piece> RewriteCache::Rewrite(const QString& text, QList<Shared>* shared) {
    if (shared) shared->clear();
    if (text.size() > longest_ || text.contains(QChar(kMark))) return ToSqlite(text);
    QList<Token>& tokens = tokens_;
    try {
        sql::Tokenize(text, Source(), tokens);
    } catch (const runtime::Error&) {
        return ToSqlite(text);  // its own error
    }
    QString shape;
    shape.reserve(text.size());
    QList<QStringView> literals;
    // The text between literals goes over in one piece each.
    qsizetype copied = 0;
    for (const Token& t : tokens) {
        if (t.kind != TokenKind::String) continue;
        shape += QStringView(text).mid(copied, t.pos - copied);
        copied = t.pos + t.text.size();
        QStringView literal = t.text;
        if (literal.front() != u'\'') {
            shape += literal.front();  // N
            literal = literal.mid(1);
        }
        // A "#" may make a Jet date of the text around a dropped hint or owner.
        if (literal.contains(u'#')) return ToSqlite(text);
        literals << literal;
        shape += kMasked;
    }
    shape += QStringView(text).mid(copied);
    auto it = byShape_.constFind(shape);
    if (it == byShape_.constEnd()) {
        QList<Piece> pieces;
        try {
            pieces = ToSqlite(shape);
        } catch (const runtime::Error&) {
            return ToSqlite(text);  // the error names the text's own literals
        }
        // A literal dropped with what held it (a hint's INDEX('x'), a SET
        // NOCOUNT statement): such texts are rewritten one by one.
        QList<Piece> check = pieces;
        if (!PutBack(check, literals)) return ToSqlite(text);
        if (byShape_.size() >= kept_) byShape_.clear();
        it = byShape_.insert(shape, pieces);
    }
    QList<Piece> out = *it;
    QList<qsizetype> firsts;
    if (!literals.isEmpty() && !PutBack(out, literals, &firsts)) return ToSqlite(text);
    if (shared) {
        for (qsizetype i = 0; i < out.size(); ++i) {
            const QString& masked = it->at(i).sql;
            shared->append({masked, literals.isEmpty() ? QList<QStringView>()
                                                       : literals.mid(firsts[i], masked.count(QChar(kMark)))});
        }
    }
    return out;
}

QString RewriteStatement(const QString& statement) {
    return RewriteTokens(sql::Tokenize(statement, Source()));
}

}  // namespace ado::dialect
