#include "core/lucrari/lucrari_texte.h"

#include "foundation/json_util.h"
#include "core/sortare_ro.h"

#include <QRegularExpression>

#include <cmath>

using namespace Qt::StringLiterals;

namespace lucrari {

bool esteUnu(const QJsonValue &valoare)
{
    return valoare.isDouble() && valoare.toDouble() == 1.0;
}

int intLucrare(const QJsonValue &valoare)
{
    return valoare.isDouble() ? static_cast<int>(std::trunc(valoare.toDouble())) : 0;
}

QString _doi(int n)
{
    return u"%1"_s.arg(n, 2, 10, QLatin1Char('0'));
}

QString _fara(const QString &text)
{
    // Blank runs as one blank, in one pass: a pattern replace over every row's joined cells
    // was most of a 1,000-row grid's load.
    return pliazaRo(text).simplified();
}

QString _fara(const QJsonValue &valoare)
{
    return _fara(json::textForm(valoare));
}

QString _dataOra(const QJsonValue &valoare, bool ora)
{
    QString text = json::textForm(valoare);
    const qsizetype blanc = text.indexOf(u' ');
    if (blanc >= 0)
        text[blanc] = u'T';
    QDateTime d = QDateTime::fromString(text, Qt::ISODate);
    if (!d.isValid()) {
        // A date alone is a valid ISO value too: its midnight.
        const QDate zi = QDate::fromString(text, Qt::ISODate);
        if (!zi.isValid())
            return {};
        d = QDateTime(zi, QTime(0, 0));
    }
    QString out = _doi(d.date().day()) + u'.' + _doi(d.date().month()) + u'.' + QString::number(d.date().year());
    if (ora)
        out += u' ' + _doi(d.time().hour()) + u':' + _doi(d.time().minute());
    return out;
}

QString _numeFisier(const QString &text)
{
    static const QRegularExpression altele(u"[^a-z0-9]+"_s);
    QString out = _fara(text).replace(altele, u"_"_s);
    while (out.startsWith(u'_'))
        out.remove(0, 1);
    while (out.endsWith(u'_'))
        out.chop(1);
    return out.left(60);
}

StareLucrare _stare(const QJsonObject &lucrare)
{
    const QJsonValue arhiva = lucrare.value(u"arhiva"_s);
    if (!json::isAbsent(arhiva))
        return {StareLucrare::Tip::Arhivata, u"Arhivată"_s, kMov, u"inventory_2"_s};
    if (!esteUnu(lucrare.value(u"vizibil"_s)))
        return {StareLucrare::Tip::Ciorna, u"Ciornă"_s, kGriAlbastru, u"edit_note"_s};
    if (esteUnu(lucrare.value(u"blocat"_s)))
        return {StareLucrare::Tip::Blocata, u"Blocată"_s, kPortocaliu, u"lock"_s};
    return {StareLucrare::Tip::Deschisa, u"Deschisă unităților"_s, kVerde, u"lock_open"_s};
}

bool _deArhivat(const QJsonObject &lucrare)
{
    return esteUnu(lucrare.value(u"vizibil"_s)) && esteUnu(lucrare.value(u"blocat"_s))
        && json::isAbsent(lucrare.value(u"arhiva"_s)) && lucrare.value(u"completat"_s).toDouble() > 0;
}

QList<QJsonObject> filtreazaLucrari(const QList<QJsonObject> &lucrari, const QString &cautare)
{
    const QString q = _fara(cautare);
    if (q.isEmpty())
        return lucrari;
    QList<QJsonObject> out;
    for (const QJsonObject &l : lucrari)
        if (_fara(l.value(u"lucrare"_s)).contains(q))
            out.append(l);
    return out;
}

QString mesajLucrare(const QJsonObject &lucrare)
{
    return json::textForm(lucrare.value(u"mesaj"_s)).replace(u"\r\n"_s, u"\n"_s);
}

bool textSchimbat(const QJsonObject &lucrare, const QString &nume, const QString &mesaj)
{
    return nume.trimmed() != json::textForm(lucrare.value(u"lucrare"_s)).trimmed()
        || mesaj.trimmed() != mesajLucrare(lucrare).trimmed();
}

QString numeCopie(const QJsonObject &sursa, bool inAcelasiAn)
{
    const QString nume = json::textForm(sursa.value(u"lucrare"_s)).trimmed();
    return inAcelasiAn ? nume + u" (copie)"_s : nume;
}

qint64 marimeKb(const QJsonObject &arhiva)
{
    const double octeti = arhiva.value(u"marime"_s).toDouble();
    return static_cast<qint64>(std::ceil(octeti / 1024.0));
}

QString mesajArhivata(const QJsonObject &raspuns)
{
    return u"Lucrarea a fost arhivată: "_s + QString::number(intLucrare(raspuns.value(u"randuri"_s)))
        + u" rânduri de la "_s + QString::number(intLucrare(raspuns.value(u"unitati"_s)))
        + u" unități sunt în arhivă."_s;
}

QString numeFisierArhiva(int idLucrare, const QString &titlu)
{
    return u"Arhiva_Lucrare_"_s + QString::number(idLucrare) + u'_' + _numeFisier(titlu) + u".zip"_s;
}

} // namespace lucrari
