#include "core/cert_competente/cert_lista.h"

#include "core/cheie_eticheta.h"
#include "foundation/json_util.h"

#include <QJsonValue>

using namespace Qt::StringLiterals;

namespace cert_lista {

namespace {

constexpr CheieEticheta kEtichetePrintCert[] = {
    {u"nume", u"Nume"},
    {u"initiala", u"Inițiala tatălui"},
    {u"prenume", u"Prenume"},
    {u"cnp", u"CNP"},
    {u"data_nasterii", u"Data nașterii (dd/mm/aaaa)"},
    {u"loc_nastere", u"Localitatea nașterii"},
    {u"judet_nastere", u"Județul nașterii"},
    {u"nationalitate", u"Naționalitatea"},
    {u"domiciliu", u"Domiciliul"},
    {u"nivel", u"Nivelul"},
    {u"durata_ani", u"Durata (ani)"},
    {u"an_absolvire", u"Anul absolvirii"},
    {u"scoala", u"Unitatea (unde a studiat)"},
    {u"localitate_studii", u"Localitatea studiilor"},
    {u"judet_studii", u"Județul studiilor"},
    {u"unitate_emitenta", u"Eliberat de (unitate)"},
    {u"sediu_unitate", u"Sediul unității"},
    {u"loc_evaluare", u"Organizat la (unitatea evaluării)"},
    {u"cif", u"CIF"},
    {u"presedinte_comisie", u"Președintele comisiei"},
    {u"proba", u"Proba"},
    {u"limba", u"Limba"},
    {u"rezultat", u"Rezultat (brut)"},
    {u"serie_certificat", u"Seria certificat"},
    {u"numar_certificat", u"Nr. certificat (serie tipizat)"},
    {u"nr_certificat", u"Nr. înreg. (registru acte studii)"},
    {u"nr_inregistrare", u"Nr. înreg. în registrul de acte de studii"},
    {u"data_eliberarii", u"Data eliberării (zz-ll-aaaa)"},
    {u"serie_supliment", u"Seria supliment"},
    {u"numar_supliment", u"Nr. supliment"},
    {u"nr_inreg_supliment", u"Nr. înreg. supliment"},
};

int numarImport(const QJsonObject &data, const QString &cheie)
{
    return json::looseInt(data.value(cheie));
}

} // namespace

QString valoare(const QJsonObject &rec, const QString &cheie)
{
    return json::textForm(rec.value(cheie)).trimmed();
}

int id(const QJsonObject &rec)
{
    return valoare(rec, u"id"_s).toInt();
}

bool cnpValid(const QJsonObject &rec)
{
    const QString cnp = valoare(rec, u"cnp"_s);
    if (cnp.size() != 13)
        return false;
    for (const QChar c : cnp)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

bool eManual(const QJsonObject &rec)
{
    return valoare(rec, u"match_status"_s) == u"manual";
}

QStringList lipsaPrint(const QJsonObject &rec, const QStringList &campuriPrint)
{
    QStringList lipsa;
    for (const QString &camp : campuriPrint)
        if (camp != u"cnp" && valoare(rec, camp).isEmpty())
            lipsa.append(etichetaPrint(camp));
    return lipsa;
}

int statusPrint(const QJsonObject &rec, const QStringList &campuriPrint)
{
    if (!cnpValid(rec))
        return DeRezolvat;
    return lipsaPrint(rec, campuriPrint).isEmpty() ? GataDePrint : Incomplet;
}

QString etichetaPrint(const QString &cheie)
{
    return etichetaDin(kEtichetePrintCert, cheie);
}

QList<QJsonObject> filtrate(const QList<QJsonObject> &certificate, const QStringList &campuriPrint,
                            const Filtru &filtru)
{
    const QString q = filtru.cautare.trimmed().toLower();
    QList<QJsonObject> out;
    for (const QJsonObject &rec : certificate) {
        if (filtru.status && statusPrint(rec, campuriPrint) != *filtru.status)
            continue;
        if (!q.isEmpty() && !valoare(rec, u"nume"_s).toLower().contains(q)
            && !valoare(rec, u"prenume"_s).toLower().contains(q) && !valoare(rec, u"clasa"_s).toLower().contains(q))
            continue;
        out.append(rec);
    }
    return out;
}

int numar(const QList<QJsonObject> &certificate, const QStringList &campuriPrint, int status)
{
    int n = 0;
    for (const QJsonObject &rec : certificate)
        if (statusPrint(rec, campuriPrint) == status)
            ++n;
    return n;
}

QString titluRand(const QJsonObject &rec)
{
    return QString(valoare(rec, u"nume"_s) + u' ' + valoare(rec, u"initiala"_s) + u' ' + valoare(rec, u"prenume"_s))
        .trimmed();
}

QString subtitluRand(const QJsonObject &rec)
{
    QStringList parti;
    if (const QString clasa = valoare(rec, u"clasa"_s); !clasa.isEmpty())
        parti.append(u"clasa "_s + clasa);
    if (const QString nivel = valoare(rec, u"nivel"_s); !nivel.isEmpty())
        parti.append(nivel);
    if (eManual(rec))
        parti.append(u"⚠ fără CNP (leagă elevul)"_s);
    else if (cnpValid(rec))
        parti.append(u"CNP "_s + valoare(rec, u"cnp"_s));
    return parti.join(u" · "_s);
}

QString mesajImport(const QJsonObject &data)
{
    QString text = u"Import: "_s + QString::number(numarImport(data, u"inserati"_s)) + u" adăugate, "_s
        + QString::number(numarImport(data, u"duplicate"_s)) + u" duplicate"_s;
    if (const int nematch = numarImport(data, u"nematch"_s); nematch != 0)
        text += u", "_s + QString::number(nematch) + u" fără potrivire (rezolvă manual mai jos)"_s;
    return text + u'.';
}

QString mesajLegare(const QJsonObject &data)
{
    const QJsonObject ident = data.value(u"ident"_s).toObject();
    QStringList parti{u"CNP "_s + valoare(data, u"cnp"_s)};
    if (const QString nascut = valoare(ident, u"data_nasterii"_s); !nascut.isEmpty())
        parti.append(u"născut "_s + nascut);
    if (const QString loc = valoare(ident, u"loc_nastere"_s); !loc.isEmpty())
        parti.append(loc);
    return u"Elev legat — "_s + parti.join(u" · "_s);
}

} // namespace cert_lista
