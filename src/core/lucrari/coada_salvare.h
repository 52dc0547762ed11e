#pragma once

#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

namespace lucrari {

// The grid's sends of the whole table, one at a time: while one is in flight only the latest
// table waits, so the table sent last is the one the server keeps. A failure is kept (for the
// status bar) until a later send succeeds.
class CoadaSalvare final : public QObject
{
    Q_OBJECT
public:
    using Trimitere = std::function<QCoro::Task<>(QList<QJsonObject>)>;
    explicit CoadaSalvare(Trimitere trimite, QObject *parent = nullptr);

    // An edit the server has not seen yet.
    void marcheazaModificare() { ++m_versiune; }
    // Sends the table now, or after the send in flight (replacing any table already waiting).
    void trimite(QList<QJsonObject> randuri);
    bool activa() const { return m_inZbor; }
    bool areInAsteptare() const { return m_asteptare.has_value(); }
    const std::optional<QString> &eroare() const { return m_eroare; }
    // Some edit has not been acknowledged by a successful send.
    bool nesalvate() const { return m_confirmata < m_versiune; }
    // An explicit save acknowledged everything up to now.
    void confirmaTot() { m_confirmata = m_versiune; }

Q_SIGNALS:
    void schimbat();

private:
    QCoro::Task<> _ruleaza();

    Trimitere m_trimite;
    std::optional<QList<QJsonObject>> m_asteptare;
    std::optional<int> m_versiuneAsteptare;
    std::optional<QString> m_eroare;
    bool m_inZbor = false;
    int m_versiune = 0;
    int m_confirmata = 0;
};

} // namespace lucrari
