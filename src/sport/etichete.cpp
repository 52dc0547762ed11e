#include "sport/etichete.h"

#include "foundation/json_util.h"
#include "core/server_config.h"
#include "platform/net/http_client.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QPointer>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

const QHash<QString, QString> &Etichete::implicite()
{
    static const QHash<QString, QString> texts{
        {u"app.titlu"_s, u"VERIDAN III"_s},
        {u"app.subtitlu"_s, u"Sistem informatic inspectorat școlar"_s},
        {u"elev.sg"_s, u"elev"_s},
        {u"elev.pl"_s, u"elevi"_s},
        {u"elev.art"_s, u"elevul"_s},
        {u"clasa.sg"_s, u"clasă"_s},
        {u"clasa.pl"_s, u"clase"_s},
        {u"clasa.art"_s, u"clasa"_s},
        {u"cadru.sg"_s, u"cadru didactic"_s},
        {u"cadru.pl"_s, u"cadre didactice"_s},
        {u"cadru.art"_s, u"cadrul didactic"_s},
        {u"diriginte.sg"_s, u"diriginte"_s},
        {u"disciplina.sg"_s, u"disciplină"_s},
        {u"disciplina.pl"_s, u"discipline"_s},
        {u"nota.sg"_s, u"notă"_s},
        {u"nota.pl"_s, u"note"_s},
        {u"catalog.sg"_s, u"catalog"_s},
        {u"condica.sg"_s, u"condică"_s},
        {u"lectie.sg"_s, u"lecție"_s},
        {u"lectie.pl"_s, u"lecții"_s},
        {u"an_scolar.sg"_s, u"an școlar"_s},
        {u"unitate.sg"_s, u"unitate"_s},
        {u"unitate.pl"_s, u"unități"_s},
        {u"parinte.sg"_s, u"părinte"_s},
        {u"scoala.sg"_s, u"școală"_s},
    };
    return texts;
}

QString Etichete::t(const QString &cheie) const
{
    if (const auto it = suprascrieri.constFind(cheie); it != suprascrieri.cend())
        return *it;
    return implicite().value(cheie, cheie);
}

QString Etichete::tc(const QString &cheie) const
{
    QString text = t(cheie);
    if (!text.isEmpty())
        text[0] = text[0].toUpper();
    return text;
}

QString Etichete::toString() const
{
    return u"Etichete("_s + profil + u", "_s + denumireProdus + u", "_s + QString::number(suprascrieri.size())
        + u" suprascrieri, "_s + QString::number(ascunse.size()) + u" ascunse)"_s;
}

Etichete Etichete::dinRaspuns(const net::HttpReply &reply)
{
    QJsonObject body;
    if (reply.isObject())
        body = reply.object();
    else if (reply.kind == net::HttpReply::BodyKind::Text)
        body = QJsonDocument::fromJson(reply.text.toUtf8()).object();
    const QJsonValue data = body.value(u"data"_s);
    if (!data.isObject())
        return Etichete{};
    const QJsonObject d = data.toObject();

    Etichete etichete;
    const QJsonObject texts = d.value(u"etichete"_s).toObject();
    for (auto it = texts.begin(); it != texts.end(); ++it) {
        if (!json::isAbsent(it.value()))
            etichete.suprascrieri.insert(it.key(), json::textForm(it.value()));
    }
    for (const QJsonValue &cheie : d.value(u"ascunse"_s).toArray()) {
        if (!json::isAbsent(cheie))
            etichete.ascunse.insert(json::textForm(cheie));
    }
    if (!json::isAbsent(d.value(u"profil"_s)))
        etichete.profil = json::textForm(d.value(u"profil"_s));
    if (!json::isAbsent(d.value(u"denumire_produs"_s)))
        etichete.denumireProdus = json::textForm(d.value(u"denumire_produs"_s));
    return etichete;
}

QCoro::Task<Etichete> Etichete::incarca(net::HttpClient &client, QString judetCod)
{
    co_return co_await incarca(client, server_config::baseUrl(), judetCod);
}

QCoro::Task<Etichete> Etichete::incarca(net::HttpClient &client, QString baseUrl, QString judetCod)
{
    try {
        net::HttpRequest request;
        request.url = baseUrl + QString::fromUtf16(server_config::kTenantPath);
        request.query = {{u"judet"_s, judetCod}};
        request.headers = {{"X-Judet", judetCod.toUtf8()}};
        request.responseType = net::ResponseType::Text;
        const net::HttpReply reply = co_await client.send(std::move(request));
        co_return dinRaspuns(reply);
    } catch (...) {
        co_return Etichete{};
    }
}

EticheteNotifier::EticheteNotifier()
{
    net::HttpClient::Options options;
    options.connectTimeout = 8s;
    options.receiveTimeout = 8s;
    m_client = std::make_unique<net::HttpClient>(std::move(options));
}

EticheteNotifier::~EticheteNotifier() = default;

QCoro::Task<> EticheteNotifier::pentruJudet(QString judetCod)
{
    const QString cod = judetCod.trimmed().toLower();
    if (cod.isEmpty()) {
        ++m_generatie;
        m_cerut.clear();
        m_judetCod.clear();
        publish(Etichete{});
        co_return;
    }
    if (cod == m_cerut)
        co_return;
    m_cerut = cod;
    const int generatie = ++m_generatie;
    QPointer<EticheteNotifier> self(this);
    const Etichete etichete = co_await Etichete::incarca(*m_client, cod);
    if (!self || generatie != m_generatie)
        co_return;
    m_judetCod = cod;
    publish(etichete);
}

EticheteNotifier &etichetePod()
{
    return appHolder<EticheteNotifier>();
}
