#include "core/lucrari/structura_lucrare.h"

#include "foundation/api_errors.h"
#include "foundation/json_util.h"
#include "core/lucrari/lucrari_texte.h"

#include <QRegularExpression>
#include <QSet>

#include <atomic>
#include <cmath>

using namespace Qt::StringLiterals;

namespace lucrari {

const QList<TipColoana> &tipuriColoana()
{
    static const QList<TipColoana> tipuri{
        {u"Text"_s, u"Text"_s, u"short_text"_s},
        {u"Numeric"_s, u"Număr"_s, u"pin"_s},
        {u"CNP"_s, u"CNP"_s, u"badge"_s},
        {u"Data_calendaristica"_s, u"Dată calendaristică"_s, u"event"_s},
        {u"Lista"_s, u"Listă de valori"_s, u"list"_s},
        {u"Cont_Bancar"_s, u"Cont bancar (IBAN)"_s, u"account_balance"_s},
    };
    return tipuri;
}

TipColoana tipColoana(const QString &cheie)
{
    for (const TipColoana &t : tipuriColoana())
        if (t.cheie == cheie)
            return t;
    return {cheie, cheie, u"short_text"_s};
}

ColEdit ColEdit::noua()
{
    static std::atomic<quint64> urmatoarea{1};
    ColEdit c;
    c.cheie = urmatoarea++;
    return c;
}

QList<ColEdit> _aplica(const QJsonObject &structura)
{
    const QJsonValue lista = structura.value(u"coloane"_s);
    if (json::isAbsent(lista))
        return {};
    if (!lista.isArray())
        throw ApiRaspunsInvalid(u"Structura lucrării nu are o listă de coloane."_s);
    QList<ColEdit> out;
    for (const QJsonValue &v : lista.toArray()) {
        const QJsonObject r = v.toObject();
        const QJsonValue id = r.value(u"id_baza0"_s);
        if (!id.isDouble())
            throw ApiRaspunsInvalid(u"O coloană a lucrării nu are lista ei de valori (id_baza0)."_s);
        ColEdit c = ColEdit::noua();
        c.idBaza0 = static_cast<int>(std::trunc(id.toDouble()));
        c.descriere = json::textForm(r.value(u"descriere"_s));
        const QString tip = r.value(u"tip"_s).toString();
        c.tip = u"Text"_s;
        for (const TipColoana &t : tipuriColoana())
            if (t.cheie == tip)
                c.tip = tip;
        for (const QJsonValue &val : r.value(u"valori"_s).toArray())
            c.valori.append(json::textForm(val));
        out.append(c);
    }
    return out;
}

bool _editabila(const QJsonObject &structura)
{
    const QJsonValue e = structura.value(u"editabila"_s);
    return e.isBool() && e.toBool();
}

int primaFaraDenumire(const QList<ColEdit> &coloane)
{
    for (qsizetype i = 0; i < coloane.size(); ++i)
        if (coloane.at(i).descriere.trimmed().isEmpty())
            return static_cast<int>(i) + 1;
    return 0;
}

QString mesajFaraDenumire(int pozitie)
{
    return u"Coloana nr. "_s + QString::number(pozitie) + u" nu are denumire."_s;
}

QJsonArray corpColoane(const QList<ColEdit> &coloane)
{
    QJsonArray out;
    for (const ColEdit &c : coloane)
        out.append(QJsonObject{{u"id_baza0"_s, c.idBaza0},
                               {u"descriere"_s, c.descriere},
                               {u"tip"_s, c.tip},
                               {u"valori"_s, c.tip == u"Lista"_s ? QJsonArray::fromStringList(c.valori) : QJsonArray()}});
    return out;
}

QList<ColEdit> muta(QList<ColEdit> coloane, int din, int la)
{
    if (din < 0 || din >= coloane.size())
        return coloane;
    const ColEdit c = coloane.takeAt(din);
    coloane.insert(std::clamp<qsizetype>(la, 0, coloane.size()), c);
    return coloane;
}

QList<ColoanaScoala> vedereScoala(const QJsonObject &structura)
{
    QList<ColoanaScoala> out;
    for (int n = 1; n <= kMaxColoane; ++n) {
        const QString nr = QString::number(n);
        const QString descriere = json::textForm(structura.value(u"D"_s + nr));
        if (descriere.isEmpty() || descriere == u"."_s)
            continue;
        bool ok = false;
        int lista = json::textForm(structura.value(u"G"_s + nr)).toInt(&ok, 10);
        if (!ok)
            lista = 0;
        const QJsonValue tip = structura.value(u"T"_s + nr);
        out.append({n, descriere, lista, json::isAbsent(tip) ? u"Text"_s : json::textForm(tip)});
    }
    return out;
}

QList<int> listeDeIncarcat(const QList<ColoanaScoala> &coloane)
{
    QList<int> out;
    for (const ColoanaScoala &c : coloane)
        if (c.idLista > 0 && !out.contains(c.idLista))
            out.append(c.idLista);
    return out;
}

ValoriNormalizate _valori(const QString &text, const std::optional<QStringList> &existente)
{
    static const QRegularExpression blancuri(u"\\s+"_s);
    QSet<QString> vazute;
    if (existente)
        for (const QString &e : *existente)
            vazute.insert(_fara(e));
    ValoriNormalizate out;
    for (QString linie : text.split(u'\n')) {
        linie.replace(u'\t', u' ').replace(blancuri, u" "_s);
        linie = linie.trimmed();
        if (linie.isEmpty())
            continue;
        const QString forma = _fara(linie);
        if (vazute.contains(forma)) {
            ++out.dublate;
            continue;
        }
        vazute.insert(forma);
        out.valori.append(linie);
    }
    return out;
}

QString mesajAdaugate(int adaugate, int existau)
{
    if (adaugate == 0)
        return u"Toate valorile existau deja în listă."_s;
    QString m = u"Am adăugat "_s + QString::number(adaugate) + u" valori"_s;
    if (existau >= 1)
        m += u" ("_s + QString::number(existau) + u" existau deja)"_s;
    return m + u'.';
}

} // namespace lucrari
