#include "oracle_dialect.h"

#include "db_dll.h"
#include "secured_views.h"
#include "platform/ado/sql_tokens.h"
#include "platform/quortex2/quortex2.h"
#include "platform/runtime/error.h"
#include "platform/runtime/regional.h"

#include <QHash>
#include <QList>
#include <QSet>

using ado::sql::Join;
using ado::sql::Token;
using ado::sql::TokenKind;
using Tokens = QList<Token>;

namespace {

Tokens Tokeniza(const QString& texto) { return ado::sql::Tokenize(texto, QStringLiteral("ORACLE_Dicc")); }

// The significant token before / after i; -1 when none.
qsizetype Anterior(const Tokens& t, qsizetype i) {
    for (--i; i >= 0; --i)
        if (t[i].IsSignificant()) return i;
    return -1;
}

qsizetype Siguiente(const Tokens& t, qsizetype i) {
    for (++i; i < t.size(); ++i)
        if (t[i].IsSignificant()) return i;
    return -1;
}

// The ")" that closes the "(" at i; -1 when it is not closed.
qsizetype Cierre(const Tokens& t, qsizetype i) {
    int nivel = 0;
    for (qsizetype j = i; j < t.size(); ++j) {
        if (t[j].IsOp(u'(')) ++nivel;
        else if (t[j].IsOp(u')') && --nivel == 0) return j;
    }
    return -1;
}

// A function name directly followed (blanks allowed) by "(": the index of the "(".
qsizetype LlamadaA(const Tokens& t, qsizetype i) {
    qsizetype j = i + 1;
    if (j < t.size() && t[j].kind == TokenKind::Whitespace) ++j;
    return j < t.size() && t[j].IsOp(u'(') ? j : -1;
}

bool EsEntero(const Token& t) {
    if (t.kind != TokenKind::Number || t.text.isEmpty()) return false;
    for (QChar c : t.text)
        if (c < u'0' || c > u'9') return false;
    return true;
}

// ---- The steps ---------------------------------------------------------------------

// The n of "TOP n" at i; -1 when i is no such TOP (TOP n PERCENT stays).
qsizetype NumeroDeTop(const Tokens& t, qsizetype i) {
    if (i < 0 || !t[i].IsWord(u"TOP")) return -1;
    const qsizetype n = Siguiente(t, i);
    if (n < 0 || !EsEntero(t[n])) return -1;
    const qsizetype p = Siguiente(t, n);
    return p >= 0 && t[p].IsWord(u"PERCENT") ? -1 : n;
}

bool EsOperacionDeConjunto(const Token& k) {
    return k.IsWord(u"UNION") || k.IsWord(u"EXCEPT") || k.IsWord(u"INTERSECT") || k.IsWord(u"MINUS");
}

// A query limited by TOP: its SELECT, its TOP n (more than one when TOP
// follows TOP: each limits the query inside the one before) and where the
// query ends.
struct ConsultaTop {
    qsizetype sel = 0;
    QList<std::pair<qsizetype, qsizetype>> limites;  // the tokens of TOP and of n
    qsizetype fin = 0;
};

// TOP n: the query of that SELECT, without TOP n, wrapped so that the limit
// applies after its WHERE and ORDER BY. One pass over the tokens.
QString PasoTop(const QString& texto) {
    const Tokens t = Tokeniza(texto);
    QList<ConsultaTop> consultas;  // in the order of their SELECT
    for (qsizetype i = 0; i < t.size(); ++i) {
        const qsizetype n = NumeroDeTop(t, i);
        if (n < 0) continue;
        qsizetype s = Anterior(t, i);
        bool calificada = false;  // DISTINCT or ALL
        if (s >= 0 && (t[s].IsWord(u"DISTINCT") || t[s].IsWord(u"ALL"))) {
            calificada = true;
            s = Anterior(t, s);
        }
        if (s < 0 || !t[s].IsWord(u"SELECT")) continue;
        ConsultaTop c;
        c.sel = s;
        c.limites.append({i, n});
        for (qsizetype j = Siguiente(t, n); j >= 0;) {
            if (!calificada && (t[j].IsWord(u"DISTINCT") || t[j].IsWord(u"ALL"))) {
                calificada = true;
                j = Siguiente(t, j);
                continue;
            }
            const qsizetype m = NumeroDeTop(t, j);
            if (m < 0) break;
            c.limites.append({j, m});
            j = Siguiente(t, m);
        }
        i = c.limites.back().second;
        consultas.append(c);
    }
    if (consultas.isEmpty()) return texto;

    // A query ends where its level ends, or at a set operator or ";" of its level.
    QList<QList<qsizetype>> abiertas(1);  // per open parenthesis, the queries begun there
    qsizetype siguiente = 0;
    for (auto& c : consultas) c.fin = t.size();
    for (qsizetype j = 0; j < t.size(); ++j) {
        while (siguiente < consultas.size() && consultas[siguiente].sel == j) abiertas.back().append(siguiente++);
        const bool cierra = t[j].IsOp(u')');
        if (cierra || t[j].IsOp(u';') || EsOperacionDeConjunto(t[j])) {
            for (qsizetype k : abiertas.back()) consultas[k].fin = j;
            abiertas.back().clear();
            if (cierra && abiertas.size() > 1) abiertas.removeLast();
        } else if (t[j].IsOp(u'(')) {
            abiertas.append(QList<qsizetype>());
        }
    }

    // The text inserted before each token, and the tokens that go.
    QHash<qsizetype, QString> antes;
    QList<bool> fuera(t.size(), false);
    for (auto& c : consultas) {
        const qsizetype ultimo = c.limites.back().second;
        while (c.fin > ultimo + 1 && t[c.fin - 1].kind == TokenKind::Whitespace) --c.fin;
        for (const auto& [top, num] : c.limites) {
            qsizetype resto = num + 1;
            if (resto < c.fin && t[resto].kind == TokenKind::Whitespace) ++resto;
            for (qsizetype j = top; j < resto; ++j) fuera[j] = true;
        }
        antes[c.sel] += QStringLiteral("SELECT * FROM (").repeated(c.limites.size());
    }
    // Queries that end together close the later one first.
    for (qsizetype k = consultas.size() - 1; k >= 0; --k) {
        const ConsultaTop& c = consultas[k];
        for (qsizetype l = c.limites.size() - 1; l >= 0; --l)
            antes[c.fin] += QStringLiteral(") WHERE ROWNUM <= ") + t[c.limites[l].second].text.toString();
    }
    QString out;
    out.reserve(texto.size() + 32 * consultas.size());
    for (qsizetype j = 0; j <= t.size(); ++j) {
        const auto a = antes.constFind(j);
        if (a != antes.constEnd()) {
            out += *a;
            // The limit is never glued to a word after it.
            if (j < t.size() && a->back().isDigit() &&
                (t[j].kind == TokenKind::Word || t[j].kind == TokenKind::Number))
                out += QLatin1Char(' ');
        }
        if (j < t.size() && !fuera[j]) out += t[j].text;
    }
    return out;
}

// A function renamed where it is called: LEN( -> LENGTH(.
QString RenombraFuncion(const QString& texto, QStringView de, const QString& a) {
    const Tokens t = Tokeniza(texto);
    QString out;
    for (qsizetype i = 0; i < t.size(); ++i) {
        const qsizetype p = t[i].IsWord(de) ? LlamadaA(t, i) : -1;
        if (p < 0) {
            out += t[i].text;
            continue;
        }
        out += a;
        i = p - 1;  // the blanks before "(" go
    }
    return out;
}

QString PasoCorchetes(const QString& texto) {
    const Tokens t = Tokeniza(texto);
    QString out;
    for (const Token& k : t) {
        if (k.kind == TokenKind::QuotedIdentifier && k.text.startsWith(u'[')) {
            QString nombre = ado::sql::LiteralValue(k);
            out += QLatin1Char('"') + nombre.replace(QLatin1String("\""), QLatin1String("\"\"")) +
                   QLatin1Char('"');
        } else {
            out += k.text;
        }
    }
    return out;
}

// A literal that holds a date becomes TO_DATE, with its time when it has
// one; a literal that already is TO_DATE's first argument stays.
QString PasoFechas(const QString& texto) {
    const Tokens t = Tokeniza(texto);
    QString out;
    for (qsizetype i = 0; i < t.size(); ++i) {
        const Token& k = t[i];
        if (k.kind != TokenKind::String) {
            out += k.text;
            continue;
        }
        const qsizetype p = Anterior(t, i);
        const qsizetype f = p >= 0 ? Anterior(t, p) : -1;
        const bool yaConvertida = p >= 0 && t[p].IsOp(u'(') && f >= 0 && t[f].IsWord(u"TO_DATE");
        const QString valor = ado::sql::LiteralValue(k).trimmed();
        const QDateTime fecha = yaConvertida ? QDateTime() : runtime::ParseDateTime(valor);
        if (!fecha.isValid()) {
            out += k.text;
            continue;
        }
        // Never glued to the word before it.
        if (!out.isEmpty() && (out.back().isLetterOrNumber() || QStringView(u"_@#$").contains(out.back())))
            out += QLatin1Char(' ');
        if (valor.contains(QLatin1Char(':')))
            out += QStringLiteral("TO_DATE('") + fecha.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")) +
                   QStringLiteral("','DD/MM/YYYY HH24:MI:SS')");
        else
            out += QStringLiteral("TO_DATE('") + fecha.toString(QStringLiteral("dd/MM/yyyy")) +
                   QStringLiteral("','DD/MM/YYYY')");
    }
    return out;
}

// An argument without the blanks around it. The blanks after a "--"
// comment that ends it stay: they hold the line end that closes it.
QString SinBlancos(const QString& argumento) {
    const Tokens t = Tokeniza(argumento);
    qsizetype a = 0, b = t.size();
    while (a < b && t[a].kind == TokenKind::Whitespace) ++a;
    while (b > a && t[b - 1].kind == TokenKind::Whitespace) --b;
    if (b > a && b < t.size() && t[b - 1].kind == TokenKind::Comment && t[b - 1].text.startsWith(u"--"))
        ++b;
    return Join(t, a, b);
}

// CHARINDEX(buscado, texto[, desde]) -> InStr(texto, buscado[, desde]).
// One pass: each open call collects its arguments, calls inside them
// already rewritten; a call with fewer than two arguments, or not closed,
// stays as written.
QString PasoCharindex(const QString& texto) {
    const Tokens t = Tokeniza(texto);
    struct Llamada {
        QString inicio;      // "CHARINDEX (" as written
        QStringList args;    // the arguments before the current one
        QString actual;      // the current argument so far
        int parentesis = 0;  // other parentheses open inside it
    };
    QList<Llamada> pila;
    QString out;
    auto destino = [&]() -> QString& { return pila.isEmpty() ? out : pila.back().actual; };
    for (qsizetype i = 0; i < t.size(); ++i) {
        const Token& k = t[i];
        if (k.IsWord(u"CHARINDEX")) {
            const qsizetype p = LlamadaA(t, i);
            if (p >= 0) {
                pila.append({Join(t, i, p + 1), {}, {}, 0});
                i = p;
                continue;
            }
        }
        if (!pila.isEmpty()) {
            Llamada& l = pila.back();
            if (k.IsOp(u'(')) {
                ++l.parentesis;
            } else if (k.IsOp(u')') && l.parentesis > 0) {
                --l.parentesis;
            } else if (k.IsOp(u',') && l.parentesis == 0) {
                l.args << l.actual;
                l.actual.clear();
                continue;
            } else if (k.IsOp(u')')) {
                Llamada hecha = pila.takeLast();
                hecha.args << hecha.actual;
                QString llamada;
                if (hecha.args.size() >= 2) {
                    for (QString& a : hecha.args) a = SinBlancos(a);
                    hecha.args.swapItemsAt(0, 1);
                    llamada = QStringLiteral("InStr(") + hecha.args.join(QStringLiteral(", ")) + QLatin1Char(')');
                } else {
                    llamada = hecha.inicio + hecha.args.join(QLatin1Char(',')) + k.text.toString();
                }
                destino() += llamada;
                continue;
            }
        }
        destino() += k.text;
    }
    while (!pila.isEmpty()) {
        Llamada abierta = pila.takeLast();
        abierta.args << abierta.actual;
        destino() += abierta.inicio + abierta.args.join(QLatin1Char(','));
    }
    return out;
}

// CONVERT(NVARCHAR, x -> TO_CHAR(x ; CONVERT(INT, x -> TO_NUMBER(x.
QString PasoConvert(const QString& texto) {
    const Tokens t = Tokeniza(texto);
    QString out;
    for (qsizetype i = 0; i < t.size(); ++i) {
        if (t[i].IsWord(u"CONVERT")) {
            const qsizetype p = LlamadaA(t, i);
            const qsizetype tipo = p >= 0 ? Siguiente(t, p) : -1;
            const qsizetype coma = tipo >= 0 ? Siguiente(t, tipo) : -1;
            if (coma >= 0 && t[coma].IsOp(u',') &&
                (t[tipo].IsWord(u"NVARCHAR") || t[tipo].IsWord(u"INT"))) {
                out += t[tipo].IsWord(u"INT") ? QStringLiteral("TO_NUMBER(") : QStringLiteral("TO_CHAR(");
                i = coma;
                if (i + 1 < t.size() && t[i + 1].kind == TokenKind::Whitespace) ++i;
                continue;
            }
        }
        out += t[i].text;
    }
    return out;
}

// "= ''" after the first WHERE -> IS NULL (Oracle keeps no empty texts).
QString PasoVacios(const QString& texto) {
    const Tokens t = Tokeniza(texto);
    QString out;
    bool trasWhere = false;
    for (qsizetype i = 0; i < t.size(); ++i) {
        if (t[i].IsWord(u"WHERE")) trasWhere = true;
        if (trasWhere && t[i].IsOp(u'=')) {
            qsizetype j = i + 1;
            if (j < t.size() && t[j].kind == TokenKind::Whitespace) ++j;
            if (j < t.size() && t[j].kind == TokenKind::String && t[j].text == u"''") {
                if (!out.isEmpty() && !out.back().isSpace()) out += QLatin1Char(' ');
                out += QStringLiteral("IS NULL");
                if (j + 1 < t.size() && t[j + 1].kind != TokenKind::Whitespace) out += QLatin1Char(' ');
                i = j;
                continue;
            }
        }
        out += t[i].text;
    }
    return out;
}

// Style 103 as an argument of TO_CHAR -> 'DD/MM/YYYY'.
QString PasoEstilo103(const QString& texto) {
    const Tokens t = Tokeniza(texto);
    QString out;
    QList<qsizetype> aperturas;  // the "(" still open
    for (qsizetype i = 0; i < t.size(); ++i) {
        if (t[i].IsOp(u'(')) aperturas.append(i);
        else if (t[i].IsOp(u')') && !aperturas.isEmpty()) aperturas.removeLast();
        if (t[i].kind == TokenKind::Number && t[i].text == u"103") {
            const qsizetype a = Anterior(t, i);
            const qsizetype p = aperturas.isEmpty() ? -1 : aperturas.back();
            const qsizetype f = p >= 0 ? Anterior(t, p) : -1;
            if (a >= 0 && t[a].IsOp(u',') && f >= 0 && t[f].IsWord(u"TO_CHAR")) {
                out += QStringLiteral("'DD/MM/YYYY'");
                if (i + 1 < t.size() && t[i + 1].kind == TokenKind::String) out += QLatin1Char(' ');
                continue;
            }
        }
        out += t[i].text;
    }
    return out;
}

// Lock hints: WITH (NOLOCK) has no meaning on Oracle.
QString PasoSugerencias(const QString& texto) {
    const Tokens t = Tokeniza(texto);
    QString out;
    for (qsizetype i = 0; i < t.size(); ++i) {
        if (t[i].IsWord(u"WITH")) {
            const qsizetype p = LlamadaA(t, i);
            const qsizetype h = p >= 0 ? Siguiente(t, p) : -1;
            const qsizetype c = h >= 0 ? Siguiente(t, h) : -1;
            if (c >= 0 && t[h].IsWord(u"NOLOCK") && t[c].IsOp(u')')) {
                // Its neighbours never merge ('a'WITH(NOLOCK)'b' is not 'a''b').
                if (!out.isEmpty() && !out.back().isSpace() && c + 1 < t.size() &&
                    t[c + 1].kind != TokenKind::Whitespace)
                    out += QLatin1Char(' ');
                i = c;
                continue;
            }
        }
        out += t[i].text;
    }
    return out;
}

// ---- Scripts --------------------------------------------------------------------------

enum class Clase { Sentencia, Inicio, Confirma, Deshace, SiNoExiste };

struct Tramo {
    Clase clase = Clase::Sentencia;
    qsizetype desde = 0;  // token range [desde, hasta)
    qsizetype hasta = 0;
};

bool EsTrans(const Token& k) { return k.IsWord(u"TRANSACTION") || k.IsWord(u"TRANS") || k.IsWord(u"TRAN"); }

bool EsExist(const Token& k) { return k.IsWord(u"EXIST") || k.IsWord(u"EXISTS"); }

// The keyword that begins a statement at token i (a significant token at
// the outer level): its class, and in n the tokens it spans. False when none.
bool Palabra(const Tokens& t, qsizetype i, Clase& clase, qsizetype& n, bool clasifica = true) {
    const Token& k = t[i];
    if (k.kind != TokenKind::Word) return false;
    const qsizetype s1 = Siguiente(t, i);
    const qsizetype s2 = s1 >= 0 ? Siguiente(t, s1) : -1;
    n = i + 1;
    clase = Clase::Sentencia;
    if (k.IsWord(u"INSERT") || k.IsWord(u"DELETE") || k.IsWord(u"UPDATE") || k.IsWord(u"CREATE") ||
        k.IsWord(u"DROP") || k.IsWord(u"ALTER") || k.IsWord(u"GRANT")) {
        // "ON DELETE CASCADE", "FOR UPDATE" and the privileges of
        // "GRANT SELECT, INSERT, UPDATE ON ..." belong to the statement.
        const qsizetype a = Anterior(t, i);
        return !(a >= 0 && (t[a].IsWord(u"ON") || t[a].IsWord(u"FOR") || t[a].IsOp(u',') ||
                            t[a].IsWord(u"GRANT") || t[a].IsWord(u"REVOKE") || t[a].IsWord(u"DENY")));
    }
    if (k.IsWord(u"BEGIN") && s1 >= 0 && EsTrans(t[s1])) {
        clase = Clase::Inicio;
        n = s1 + 1;
        return true;
    }
    if (k.IsWord(u"SET") && s1 >= 0 && t[s1].IsWord(u"TRANSACTION")) {
        // A bare SET TRANSACTION begins one; with more words it is a statement.
        // Only whether the next word begins a statement counts, not its class:
        // the look goes one statement ahead, never further.
        Clase siguiente;
        qsizetype tras;
        const bool sola = !clasifica || s2 < 0 || Palabra(t, s2, siguiente, tras, false);
        clase = sola ? Clase::Inicio : Clase::Sentencia;
        n = s1 + 1;
        return true;
    }
    if (k.IsWord(u"COMMIT") || k.IsWord(u"ROLLBACK")) {
        clase = k.IsWord(u"COMMIT") ? Clase::Confirma : Clase::Deshace;
        if (s1 >= 0 && EsTrans(t[s1])) n = s1 + 1;
        return true;
    }
    if (k.IsWord(u"IF") && s1 >= 0 && t[s1].IsWord(u"NOT") && s2 >= 0 && EsExist(t[s2])) {
        clase = Clase::SiNoExiste;
        n = s2 + 1;
        return true;
    }
    if (k.IsWord(u"IF") && s1 >= 0 && EsExist(t[s1])) {
        n = s1 + 1;
        return true;
    }
    return false;
}

// A guarded INSERT: the guard's query q and the INSERT's tokens become
// INSERT ... SELECT <values> FROM DUAL WHERE NOT EXISTS (q), or
// INSERT ... SELECT * FROM (<query>) WHERE NOT EXISTS (q). "" when either
// is not of that form.
QString InsertaSiNoExiste(const Tokens& t, const std::function<QString(qsizetype, qsizetype)>& texto,
                          const Tramo& guarda, const Tramo& insert) {
    qsizetype p = guarda.desde;
    while (p < guarda.hasta && !t[p].IsOp(u'(')) ++p;
    if (p >= guarda.hasta) return {};
    const qsizetype c = Cierre(t, p);
    const qsizetype tras = c >= 0 ? Siguiente(t, c) : -1;
    if (c < 0 || c >= guarda.hasta || (tras >= 0 && tras < guarda.hasta)) return {};
    const QString consulta = texto(p + 1, c).trimmed();
    int nivel = 0;
    for (qsizetype j = insert.desde; j < insert.hasta; ++j) {
        if (t[j].IsOp(u'(')) ++nivel;
        else if (t[j].IsOp(u')')) --nivel;
        if (nivel != 0) continue;
        if (t[j].IsWord(u"VALUES")) {
            const qsizetype vp = Siguiente(t, j);
            if (vp < 0 || vp >= insert.hasta || !t[vp].IsOp(u'(')) return {};
            const qsizetype vc = Cierre(t, vp);
            if (vc < 0 || vc >= insert.hasta) return {};
            const qsizetype tras = Siguiente(t, vc);
            if (tras >= 0 && tras < insert.hasta) return {};
            return texto(insert.desde, j).trimmed() + QStringLiteral(" SELECT ") +
                   texto(vp + 1, vc).trimmed() + QStringLiteral(" FROM DUAL WHERE NOT EXISTS (") +
                   consulta + QLatin1Char(')');
        }
        if (t[j].IsWord(u"SELECT")) {
            return texto(insert.desde, j).trimmed() + QStringLiteral(" SELECT * FROM (") +
                   texto(j, insert.hasta).trimmed() + QStringLiteral(") WHERE NOT EXISTS (") + consulta +
                   QLatin1Char(')');
        }
    }
    return {};
}

// DescartaSentenciaNoOracle: a statement that Oracle would refuse and
// that means nothing there (SET NOCOUNT, an IF NOT EXISTS guard).
bool DescartaSentenciaNoOracle(const QString& sentencia) {
    Tokens t;
    try {
        t = Tokeniza(sentencia);
    } catch (const runtime::Error&) {
        return false;
    }
    for (qsizetype i = 0; i < t.size(); ++i) {
        const qsizetype s1 = Siguiente(t, i);
        const qsizetype s2 = s1 >= 0 ? Siguiente(t, s1) : -1;
        if (t[i].IsWord(u"SET") && s1 >= 0 && t[s1].IsWord(u"NOCOUNT")) return true;
        if (t[i].IsWord(u"IF") && s1 >= 0 && t[s1].IsWord(u"NOT") && s2 >= 0 && EsExist(t[s2]))
            return true;
    }
    return false;
}

}  // namespace

QString ReescribeOracle(const QString& valor) {
    if (quortex2::WordCount(valor) < 2)
        return valor.compare(QLatin1String("LEN"), Qt::CaseInsensitive) == 0 ? QStringLiteral("LENGTH")
                                                                             : valor;
    try {
        QString s = PasoTop(valor);
        s = RenombraFuncion(s, u"LEN", QStringLiteral("LENGTH"));
        s = PasoCorchetes(s);
        s = PasoFechas(s);
        s = PasoCharindex(s);
        s = PasoConvert(s);
        s = PasoVacios(s);
        s = PasoEstilo103(s);
        s = RenombraFuncion(s, u"SUBSTRING", QStringLiteral("SUBSTR"));
        s = RenombraFuncion(s, u"ISNULL", QStringLiteral("NVL"));
        return PasoSugerencias(s);
    } catch (const runtime::Error&) {
        // An unclosed literal: nothing can be told apart safely.
        return valor;
    }
}

QString DialectoOracle(const DB_Dll& db, const QString& valor) {
    if (db.Dialecto() != ado::Dialect::Oracle) return valor;
    return ReescribeOracle(valor);
}

void EjecutaScriptOracle(QString& script, long& recordsAffected, const OperacionesScript& ops) {
    const QString fuente = script;  // the tokens point into it
    const Tokens t = Tokeniza(fuente);

    // Tokens left out of every statement: SET NOCOUNT ON|OFF and GO separators.
    QSet<qsizetype> fuera;
    for (qsizetype i = 0; i < t.size(); ++i) {
        const qsizetype s1 = Siguiente(t, i);
        const qsizetype s2 = s1 >= 0 ? Siguiente(t, s1) : -1;
        if (t[i].IsWord(u"SET") && s1 >= 0 && t[s1].IsWord(u"NOCOUNT") && s2 >= 0 &&
            (t[s2].IsWord(u"ON") || t[s2].IsWord(u"OFF"))) {
            for (qsizetype j = i; j <= s2; ++j) fuera.insert(j);
        } else if (t[i].IsWord(u"GO") && (i == 0 || t[i - 1].kind == TokenKind::Whitespace) &&
                   (i + 1 == t.size() || t[i + 1].kind == TokenKind::Whitespace)) {
            fuera.insert(i);
        }
    }
    auto texto = [&](qsizetype desde, qsizetype hasta) {
        QString s;
        for (qsizetype j = desde; j < hasta; ++j) s += fuera.contains(j) ? QStringLiteral(" ") : t[j].text.toString();
        return s;
    };

    // The statements: each begins at a keyword of the outer level.
    QList<Tramo> tramos;
    int nivel = 0;
    for (qsizetype i = 0; i < t.size(); ++i) {
        if (t[i].IsOp(u'(')) ++nivel;
        else if (t[i].IsOp(u')')) --nivel;
        Clase clase;
        qsizetype n;
        if (nivel != 0 || fuera.contains(i) || !t[i].IsSignificant() || !Palabra(t, i, clase, n)) continue;
        if (!tramos.isEmpty()) tramos.back().hasta = i;
        tramos.append({clase, i, t.size()});
        i = n - 1;
    }
    if (tramos.isEmpty()) return;

    bool abierta = false;  // a transaction this script began
    for (qsizetype k = 0; k < tramos.size(); ++k) {
        const Tramo& tr = tramos[k];
        try {
            switch (tr.clase) {
            case Clase::Inicio:
                ops.Inicia();
                abierta = true;
                break;
            case Clase::Confirma:
                ops.Confirma();
                abierta = false;
                break;
            case Clase::Deshace:
                ops.Deshace();
                abierta = false;
                break;
            case Clase::SiNoExiste:
            case Clase::Sentencia: {
                QString sentencia;
                if (tr.clase == Clase::SiNoExiste) {
                    // The guard with the INSERT it protects, as one statement.
                    if (k + 1 < tramos.size() && t[tramos[k + 1].desde].IsWord(u"INSERT"))
                        sentencia = InsertaSiNoExiste(t, texto, tr, tramos[k + 1]);
                    if (sentencia.isEmpty()) break;  // other guards are dropped
                    ++k;
                } else {
                    sentencia = texto(tr.desde, tr.hasta).trimmed();
                }
                sentencia = ReescribeOracle(sentencia);
                if (DescartaSentenciaNoOracle(sentencia) || sentencia.trimmed().isEmpty()) break;
                recordsAffected += ops.Ejecuta(sentencia);
                break;
            }
            }
        } catch (...) {
            // The rest of the script, from the failing statement on, stays.
            script = texto(tr.desde, t.size()).trimmed();
            bool confirmaLuego = false;
            for (qsizetype j = k + 1; j < tramos.size(); ++j)
                if (tramos[j].clase == Clase::Confirma) confirmaLuego = true;
            if (abierta && confirmaLuego) {
                try {
                    ops.Deshace();
                } catch (...) {
                }
            }
            throw;
        }
    }
    script.clear();
}

void ScriptOracle(DB_Dll& db, QString& script, long& recordsAffected) {
    OperacionesScript ops;
    ops.Inicia = [&db] { db.gCnn->BeginTrans(); };
    ops.Confirma = [&db] { db.gCnn->CommitTrans(); };
    ops.Deshace = [&db] { db.gCnn->RollbackTrans(); };
    ops.Ejecuta = [&db](const QString& sql) {
        long filas = 0;
        db.EjecutaEnConexion(sql, &filas);
        return filas;
    };
    try {
        EjecutaScriptOracle(script, recordsAffected, ops);
    } catch (const runtime::Error& e) {
        // A script that cannot be read is a failure the caller can see.
        if (e.Source == QLatin1String("ORACLE_Dicc") && db.gCnn->errors().Count() == 0)
            db.gCnn->errors().Add({e.Number, e.Description, e.Source, e.SQLState, e.NativeError});
        throw;
    }
    ado::Errors& errores = db.gCnn->errors();
    if (errores.Count() == 1 && errores.Item(0).Number == 265929) errores.Clear();
}

void InstalaReescrituras() {
    DB_Dll::SinonimosSeguros = &SinonimosSeguros;
    DB_Dll::DialectoOracle = &DialectoOracle;
    DB_Dll::ScriptOracle = &ScriptOracle;
}
