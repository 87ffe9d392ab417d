// The report's selection formula on any text. Properties: parsing throws
// nothing but runtime::Error; a formula that parses nests at most 200
// levels, and one refused as too deep nests more; a formula that parses
// evaluates on an empty row (every field Null), bound or not.
#include "fuzz_support.h"
#include "platform/report/formula.h"

#include <algorithm>

namespace {

// The deepest nesting outside texts and field references, as the parser
// counts it: each "(" and each NOT one level; a NOT's level ends with the
// comparison it negates (at the next AND, OR or ")" of its own level).
int Nesting(const QString& s) {
    QList<int> nots = {0};  // NOTs open at each parenthesis level
    int deepest = 0;
    auto depth = [&] {
        int d = int(nots.size()) - 1;
        for (int n : nots) d += n;
        return d;
    };
    for (qsizetype i = 0; i < s.size();) {
        const QChar c = s[i];
        if (c == u'\'' || c == u'"') {
            qsizetype j = i + 1;
            while (j < s.size()) {
                if (s[j] == c && !(j + 1 < s.size() && s[j + 1] == c)) break;
                j += s[j] == c ? 2 : 1;
            }
            i = j + 1;  // past the end when the text is not closed
        } else if (c == u'{') {
            const qsizetype e = s.indexOf(u'}', i + 1);
            i = e < 0 ? s.size() : e + 1;
        } else if (c.isDigit() || (c == u'.' && i + 1 < s.size() && s[i + 1].isDigit())) {
            while (i < s.size() && s[i].isDigit()) ++i;
            if (i < s.size() && s[i] == u'.') ++i;
            while (i < s.size() && s[i].isDigit()) ++i;
        } else if (c.isLetter() || c == u'_') {
            qsizetype j = i;
            while (j < s.size() && (s[j].isLetterOrNumber() || s[j] == u'_')) ++j;
            const QStringView word = QStringView(s).mid(i, j - i);
            if (word.compare(u"not", Qt::CaseInsensitive) == 0) {
                ++nots.last();
                deepest = std::max(deepest, depth());
            } else if (word.compare(u"and", Qt::CaseInsensitive) == 0 ||
                       word.compare(u"or", Qt::CaseInsensitive) == 0) {
                nots.last() = 0;
            }
            i = j;
        } else {
            if (c == u'(') {
                nots << 0;
                deepest = std::max(deepest, depth());
            } else if (c == u')' && nots.size() > 1) {
                nots.removeLast();  // the NOTs before the "(" still hold
            }
            ++i;
        }
    }
    return deepest;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString texto = fuzz::Text(data, size);
    report::SelectionFormula f;
    try {
        f = report::SelectionFormula::Parse(texto);
    } catch (const runtime::Error& e) {
        if (e.Description.contains(QStringLiteral("demasiados niveles")) && Nesting(texto) <= 200)
            fuzz::Broken("a formula within 200 levels was refused as too deep", texto, e.Description);
        return 0;
    }
    if (Nesting(texto) > 200) fuzz::Broken("a formula nested too deep was accepted", texto);
    (void)f.Matches({});
    (void)f.Fields();
    try {
        f.Bind([](const QString&) { return 0; }, QStringLiteral("fuzz"));
    } catch (const runtime::Error& e) {
        fuzz::Broken("a field that the query gives was refused", texto, e.Description);
    }
    (void)f.Matches({});
    (void)f.Matches({QVariant()});
    return 0;
}
