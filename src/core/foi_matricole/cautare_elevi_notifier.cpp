/*
 * Turns typed text into a delayed pupil search and the server's reply into result records. cauta
 * trims the text and restarts the timer; when it fires, _cauta publishes a fresh state, awaits the
 * reply and publishes the list or the error. m_generatie ties these together: each started search,
 * too short a text and clear raise it, and a reply whose number is no longer current is dropped.
 */
#include "core/foi_matricole/cautare_elevi_notifier.h"

#include "core/api/api_foi_matricole.h"
#include "core/api_service.h"
#include "foundation/json_util.h"

#include <QJsonArray>
#include <QPointer>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace {

// Reading goes through the text form, so a number and a text such as " 12 " take the same path. An
// absent value, other text or a number beyond 64 bits gives none.
std::optional<qint64> intCautare(const QJsonValue &v)
{
    if (json::isAbsent(v))
        return std::nullopt;
    bool ok = false;
    const qint64 n = json::textForm(v).trimmed().toLongLong(&ok);
    return ok ? std::optional<qint64>(n) : std::nullopt;
}

QString textCautare(const QJsonValue &v)
{
    return json::isAbsent(v) ? QString() : json::textForm(v);
}

// Only upper bounds are tested: 0 to 4 give primar, 5 to 8 gim, 9 to 13 lic, and 14 or more none.
// combinat never comes from a class number.
std::optional<NivelFM> nivelDinClasa(std::optional<qint64> clasa)
{
    if (!clasa)
        return std::nullopt;
    if (*clasa <= 4)
        return NivelFM(NivelFM::primar);
    if (*clasa <= 8)
        return NivelFM(NivelFM::gim);
    if (*clasa <= 13)
        return NivelFM(NivelFM::lic);
    return std::nullopt;
}

} // namespace

int ElevSearchResult::claseNecesare(NivelFM nivel)
{
    switch (nivel) {
    case NivelFM::primar:
        return 5;
    case NivelFM::gim:
    case NivelFM::lic:
        return 4;
    case NivelFM::combinat:
        return 9;
    }
    return 0;
}

ElevSearchResult ElevSearchResult::fromJson(const JsonOrdonat &ordonat)
{
    const QJsonObject j = ordonat.toJsonValue().toObject();
    ElevSearchResult e;
    e.cnp = intCautare(j.value(u"cnp"_s)).value_or(0);
    e.nume = textCautare(j.value(u"nume"_s));
    e.prenume1 = textCautare(j.value(u"prenume1"_s));
    e.prenume2 = textCautare(j.value(u"prenume2"_s));
    e.prenume3 = textCautare(j.value(u"prenume3"_s));
    e.initialaTatalui = textCautare(j.value(u"initiala_tatalui"_s));
    e.numeClasa = textCautare(j.value(u"nume_clasa"_s));
    e.anScolar = textCautare(j.value(u"an_scolar"_s));
    e.nivel = nivelDinClasa(intCautare(j.value(u"clasa_fm"_s)));
    const JsonOrdonat *clase = ordonat.value(u"clase_per_nivel"_s);
    if (clase && clase->tip() == JsonOrdonat::Tip::Obiect) {
        // The keys come in the order sent and the assignment below replaces the list, so a
        // repeated level ends with its last one.
        for (const QString &cheie : clase->keys()) {
            const JsonOrdonat *lista = clase->value(cheie);
            if (lista->tip() != JsonOrdonat::Tip::Lista)
                continue;
            QList<int> numere;
            for (const JsonOrdonat &v : lista->elemente()) {
                const std::optional<qint64> n = intCautare(v.toJsonValue());
                // Unreadable and negative entries are dropped one by one; 0 is a class and stays.
                if (n && *n >= 0)
                    numere.append(static_cast<int>(*n));
            }
            e.clasePerNivel[NivelFM::dinText(cheie)] = numere;
        }
    }
    return e;
}

// Empty parts are removed before joining, so a missing name leaves no double space: "Pop", initial
// "I" and "Ana" give "Pop I. Ana".
QString ElevSearchResult::numeComplet() const
{
    QStringList parti{nume};
    if (!initialaTatalui.isEmpty())
        parti.append(initialaTatalui + u'.');
    parti << prenume1 << prenume2 << prenume3;
    parti.removeAll(QString());
    return parti.join(u' ').trimmed();
}

bool ElevSearchResult::nuAreLa(NivelFM nivel) const
{
    const auto it = clasePerNivel.find(nivel);
    return it == clasePerNivel.end() || it->second.isEmpty();
}

// A level with no classes is not partial; nuAreLa answers for it. With three classes, gim is
// partial, as 3 < 4.
bool ElevSearchResult::estePartialPentru(NivelFM nivel) const
{
    if (nuAreLa(nivel))
        return false;
    return clasePerNivel.at(nivel).size() < claseNecesare(nivel);
}

CautareEleviNotifier::CautareEleviNotifier() : CautareEleviNotifier(ApiService::instance()) {}

CautareEleviNotifier::CautareEleviNotifier(ApiFoiMatricole &api)
    : Holder(StareAsync<QList<ElevSearchResult>>::gata({})), m_api(api), m_debounce(new QTimer(this))
{
    m_debounce->setSingleShot(true);
    m_debounce->setInterval(kDebounceMs);
    connect(m_debounce, &QTimer::timeout, this, [this] { _cauta(m_text); });
}

void CautareEleviNotifier::cauta(const QString &text)
{
    // Stopped before the length check, so that an earlier text still waiting is not searched after
    // the field was shortened.
    m_debounce->stop();
    const QString t = text.trimmed();
    if (t.size() < 2) {
        ++m_generatie; // a search under way no longer counts
        publish(StareAsync<QList<ElevSearchResult>>::gata({}));
        return;
    }
    m_text = t;
    m_debounce->start();
}

void CautareEleviNotifier::clear()
{
    m_debounce->stop();
    ++m_generatie;
    publish(StareAsync<QList<ElevSearchResult>>::gata({}));
}

// The text is taken by value: m_text may change while the coroutine waits for the reply.
QCoro::Task<> CautareEleviNotifier::_cauta(QString text)
{
    // The notifier may be destroyed during the await, so self is tested before any member,
    // m_generatie included, is read.
    QPointer<CautareEleviNotifier> self(this);
    const quint64 generatie = ++m_generatie;
    publish({});
    try {
        const QList<JsonOrdonat> gasiti = co_await m_api.fmCautaElev(text);
        if (!self || generatie != m_generatie)
            co_return;
        QList<ElevSearchResult> rezultate;
        for (const JsonOrdonat &v : gasiti) {
            // One row that is not an object fails the whole reply: the throw lands in the catch
            // below, and no partial list is published.
            if (v.tip() != JsonOrdonat::Tip::Obiect)
                throw ApiRaspunsInvalid(u"un elev din rezultate nu este un obiect"_s);
            rezultate.append(ElevSearchResult::fromJson(v));
        }
        publish(StareAsync<QList<ElevSearchResult>>::gata(std::move(rezultate)));
    } catch (const std::exception &e) {
        if (self && generatie == m_generatie)
            publish(StareAsync<QList<ElevSearchResult>>::esuat(mesajEroare(e)));
    }
}
