#pragma once

#include "core/sesiune/holder.h"

#include <QHash>
#include <QSet>
#include <QString>

#include <memory>

#include <qcoro/qcorotask.h>

namespace net {
class HttpClient;
struct HttpReply;
}

// A tenant's wording: its own texts by wording key (".sg" singular, ".pl" plural,
// ".art" with the article), the menu keys it hides and its profile. Every key has a
// built-in text, so the default wording is complete.
struct Etichete
{
    QString profil = QStringLiteral("scolar");          // "scolar" or "sportiv"
    QString denumireProdus = QStringLiteral("VERIDAN");
    QHash<QString, QString> suprascrieri;
    QSet<QString> ascunse;

    // The tenant's text, else the built-in one, else the key itself.
    QString t(const QString &cheie) const;
    // t() with its first character in capitals.
    QString tc(const QString &cheie) const;
    bool eAscuns(const QString &cheieMeniu) const { return ascunse.contains(cheieMeniu); }
    bool eSportiv() const { return profil == u"sportiv"; }
    QString toString() const;

    static const QHash<QString, QString> &implicite();

    // The wording of a county from the tenant endpoint; any failure gives the default.
    static QCoro::Task<Etichete> incarca(net::HttpClient &client, QString judetCod);
    static QCoro::Task<Etichete> incarca(net::HttpClient &client, QString baseUrl, QString judetCod);
    // The wording in the endpoint's reply; a reply without it gives the default.
    static Etichete dinRaspuns(const net::HttpReply &reply);

    bool operator==(const Etichete &) const = default;
};

// Holds the wording of the county chosen on the sign-in screen. It uses a plain client
// of its own: no session token, 8 s time-outs.
class EticheteNotifier final : public Holder<Etichete>
{
public:
    EticheteNotifier();
    ~EticheteNotifier() override;

    // The wording of a county (trimmed, lower case); an empty code returns to the default.
    // The same county again sends nothing. When counties follow each other quickly the
    // last one chosen wins, whatever order the replies come in.
    QCoro::Task<> pentruJudet(QString judetCod);
    const QString &judetCod() const { return m_judetCod; }

private:
    std::unique_ptr<net::HttpClient> m_client;
    QString m_judetCod;   // the county of the published wording
    QString m_cerut;      // the county last asked for
    int m_generatie = 0;
};

EticheteNotifier &etichetePod();
