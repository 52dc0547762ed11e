/*
 * Answers questions about the state of the add-document form: whether it can be saved, which CNP
 * counts, which warning is due and which JSON is sent. The save rule and the CNP follow `sursa`,
 * so a pupil chosen under another source stays in its field without counting for them. The bodies
 * do not repeat the save rule: without a chosen pupil they are still built, with a CNP of 0, so
 * `_potSalva` has to be asked first. Both master bodies start from `masterComun` and add their own
 * keys.
 */
#include "core/foi_matricole/adauga_document_logica.h"

#include "foundation/api_errors.h"
#include "foundation/cnp_validator.h"
#include "core/foi_matricole/fm_documente_model.h"
#include "foundation/json_util.h"

using namespace Qt::StringLiterals;

namespace adauga_document {

QString etichetaClasa(NivelFM nivel, int clasa)
{
    // The inner call gets a plain level, so the recursion is one step deep. Class 4 goes to
    // primar, class 5 to gim.
    if (nivel == NivelFM::combinat)
        return etichetaClasa(clasa <= 4 ? NivelFM::primar : NivelFM::gim, clasa);
    // The base is the class number of the level's first label, and every level other than primar
    // and gim counts from 9. Class 10 at lic gives 10 - 9 = 1, the second label; an index outside
    // the labels gives "?".
    const int baza = nivel == NivelFM::primar ? 0 : nivel == NivelFM::gim ? 5 : 9;
    const QStringList etichete = nivel.coloaneClase();
    const int i = clasa - baza;
    return i >= 0 && i < etichete.size() ? etichete.at(i) : u"?"_s;
}

int anInceputScolar(QDate zi)
{
    // 31 August 2024 gives 2023 and 1 September 2024 gives 2024. An invalid date has month and
    // year 0 and would give -1, so pass a valid day.
    return zi.month() >= 9 ? zi.year() : zi.year() - 1;
}

} // namespace adauga_document

namespace {

QList<int> claseLaNivel(const ElevSearchResult &elev, NivelFM nivel)
{
    const auto it = elev.clasePerNivel.find(nivel);
    return it == elev.clasePerNivel.end() ? QList<int>() : it->second;
}

QString unitTrim(const std::optional<QString> &t)
{
    return t.value_or(QString()).trimmed();
}

// Missing and blank parts are dropped together with their separator: "12", nothing and "3" joined
// by "/" give "12/3". The result therefore does not tell which part was missing.
QString alaturaPrezente(const QList<std::optional<QString>> &parti, const QString &separator)
{
    QStringList out;
    for (const std::optional<QString> &p : parti)
        if (!unitTrim(p).isEmpty())
            out.append(unitTrim(p));
    return out.join(separator);
}

} // namespace

bool AdaugaDocumentStare::_potSalva() const
{
    if (!nivel)
        return false;
    switch (sursa) {
    case SursaElev::veridan:
        return elevCatalog.has_value();
    case SursaElev::bazaProprie:
        return elevBaza.has_value();
    case SursaElev::manual: {
        // Trimmed the same way as in `_cnpFinal`, so the number validated here is the one that is
        // sent.
        const QString cnp = cnpManual.trimmed();
        return cnp.size() == 13 && CnpValidator::esteValid(cnp);
    }
    }
    return false;
}

// Gives 0 when the current source has no pupil or the typed text is not a number. Thirteen digits
// do not fit in 32 bits, hence the 64-bit type.
qint64 AdaugaDocumentStare::_cnpFinal() const
{
    switch (sursa) {
    case SursaElev::veridan:
        return elevCatalog ? elevCatalog->cnp : 0;
    case SursaElev::bazaProprie:
        return elevBaza ? elevBaza->cnp : 0;
    case SursaElev::manual:
        return cnpManual.trimmed().toLongLong();
    }
    return 0;
}

bool AdaugaDocumentStare::estePartial() const
{
    // The order of the tests matters: both optionals are known to be filled before they are read.
    return sursa == SursaElev::veridan && elevCatalog && nivel && elevCatalog->estePartialPentru(*nivel);
}

bool AdaugaDocumentStare::faraPrimar() const
{
    return sursa == SursaElev::veridan && elevCatalog && nivel && *nivel == NivelFM::gim
           && elevCatalog->nuAreLa(NivelFM::primar);
}

bool AdaugaDocumentStare::_trebuieAvertizare() const
{
    // Either condition alone is enough: the chosen level may lack classes, or a gim document may
    // have no primary classes before it.
    return estePartial() || faraPrimar();
}

// Looks neither at `sursa` nor at whether classes are really missing, so ask `estePartial` first.
// With classes 7 and 8 at gim the text counts 2 and lists their two labels.
QString AdaugaDocumentStare::_mesajIstoricPartial() const
{
    if (!elevCatalog || !nivel)
        return {};
    const QList<int> clase = claseLaNivel(*elevCatalog, *nivel);
    QStringList etichete;
    for (int k : clase)
        etichete.append(adauga_document::etichetaClasa(*nivel, k));
    return u"Elev TRANSFERAT — are istoric în catalog doar pentru "_s + QString::number(clase.size()) + u" din "_s
           + QString::number(ElevSearchResult::claseNecesare(*nivel)) + u" clase ("_s + etichete.join(u", "_s)
           + u"). Restul claselor lipsă vor trebui completate MANUAL în editor după salvare."_s;
}

std::optional<QString> AdaugaDocumentStare::notaNivelDetectat() const
{
    // A note needs both levels known and different; each optional is tested before it is read in
    // the comparison.
    if (sursa != SursaElev::veridan || !elevCatalog || !elevCatalog->nivel || !nivel
        || NivelFM::Valoare(*elevCatalog->nivel) == NivelFM::Valoare(*nivel))
        return std::nullopt;
    return u"Nivel detectat din ultima clasă: "_s + fm_lista::eticheta(*elevCatalog->nivel) + u" (ai schimbat manual)"_s;
}

QString AdaugaDocumentStare::amprenta() const
{
    // An absent value leaves its place empty instead of being dropped, so a 7 typed as registry
    // number and a 7 typed as CNP give different texts. The result is for comparing, not for
    // reading back.
    return QStringList{elevCatalog ? QString::number(elevCatalog->cnp) : QString(),
                       elevBaza ? QString::number(elevBaza->idBaza) : QString(),
                       cnpManual,
                       nivel ? nivel->nume() : QString(),
                       tip,
                       dataRegistru ? dataRegistru->toString(Qt::ISODate) : QString(),
                       nrRegistru,
                       creeazaPrimar ? u"1"_s : u"0"_s}
        .join(u'|');
}

QJsonObject AdaugaDocumentStare::masterComun() const
{
    const QString nr = nrRegistru.trimmed();
    // A registry number or date that was left out is sent as null, which keeps it apart from 0 and
    // from an empty text. A 13-digit CNP fits a JSON number without rounding.
    return QJsonObject{
        {u"cnp"_s, _cnpFinal()},
        {u"nr_registru"_s, nr.isEmpty() ? QJsonValue() : QJsonValue(nr.toInt())},
        {u"data_registru"_s, dataRegistru ? QJsonValue(dataRegistru->toString(u"yyyy-MM-dd"_s)) : QJsonValue()},
        {u"adeve_matrico"_s, tip},
    };
}

QJsonObject AdaugaDocumentStare::masterBazaProprie() const
{
    QJsonObject m = masterComun();
    // Without a chosen pupil only the common keys are returned.
    if (!elevBaza)
        return m;
    m.insert(u"numele_prenumele"_s, elevBaza->numeComplet());
    m.insert(u"tata"_s, QString());
    m.insert(u"data_si_locul_nasterii"_s, elevBaza->dataSiLoculNasterii());
    m.insert(u"nationalitatea"_s, elevBaza->nationalitate.value_or(QString()));
    return m;
}

QJsonObject AdaugaDocumentStare::masterPrimarGol() const
{
    // The CNP follows `sursa` while the name is read from the catalogue pupil, so the two belong
    // together only under `veridan`, the one source where `faraPrimar` can be true.
    QJsonObject m = masterComun();
    m.insert(u"numele_prenumele"_s, elevCatalog ? elevCatalog->numeComplet() : QString());
    return m;
}

QJsonArray AdaugaDocumentStare::pag1BazaProprie(const QString &unitate, QDate azi) const
{
    QJsonArray randuri;
    if (!elevBaza || !nivel)
        return randuri;
    const QString unit = unitate.trimmed();
    const QString matricol = alaturaPrezente({elevBaza->numarul, elevBaza->volumul, elevBaza->pagina}, u"/"_s);
    const QString observatii =
        alaturaPrezente({elevBaza->filiera, elevBaza->profil, elevBaza->specializareCalificare}, u"/ "_s);
    const auto sauLiniuta = [](const QString &t) { return t.isEmpty() ? u"-"_s : t; };
    if (*nivel == NivelFM::lic) {
        // The four rows are the years ending with the current one, as for a pupil now in class
        // XII. On 10 October 2024 `an` is 2024, so IX gets 2021-2022 and XII gets 2024-2025. They
        // are written even when school and registry are both empty, with "-" in their place.
        const int an = adauga_document::anInceputScolar(azi);
        const QStringList clase{u"IX"_s, u"X"_s, u"XI"_s, u"XII"_s};
        for (int i = 0; i < 4; ++i)
            randuri.append(QJsonObject{
                {u"ordine"_s, i + 1},
                {u"unitatea"_s, sauLiniuta(unit)},
                {u"matricol"_s, sauLiniuta(matricol)},
                {u"anul_forma"_s, QString(u"a "_s + clase.at(i) + u"-a - ZI"_s)},
                {u"anul_scolar"_s, QString(QString::number(an - 3 + i) + u'-' + QString::number(an - 2 + i))},
                {u"observatii"_s, observatii},
            });
    } else if (!unit.isEmpty() || !matricol.isEmpty()) {
        // At the other levels no class years are worked out: one row carries the school and the
        // registry, "-" standing for whichever is empty. With both empty the array stays empty.
        randuri.append(QJsonObject{
            {u"ordine"_s, 1},
            {u"unitatea"_s, sauLiniuta(unit)},
            {u"matricol"_s, sauLiniuta(matricol)},
            {u"anul_forma"_s, u"-"_s},
            {u"anul_scolar"_s, u"-"_s},
            {u"observatii"_s, QString()},
        });
    }
    return randuri;
}

QString mesajEroareHttp(const std::exception &error)
{
    // The cast needs the original object, so callers must catch by reference; a copy made as
    // `std::exception` would lose the type and the server's message.
    if (const auto *t = dynamic_cast<const net::TransportError *>(&error)) {
        if (t->reply() && t->reply()->isObject()) {
            // An empty message falls through to the general text below, so a bare "HTTP 500: " is
            // never shown.
            const QString mesaj = json::textForm(t->reply()->object().value(u"message"_s));
            if (!mesaj.isEmpty())
                return u"HTTP "_s + QString::number(t->status()) + u": "_s + mesaj;
        }
    }
    return mesajEroare(error);
}
