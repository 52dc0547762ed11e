#pragma once

#include <QHash>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QStringList>

// The county's disciplines in the staff allocation's three levels: primary classification
// ("tip"), secondary classification ("clasificari", under a "parinte" tip) and discipline
// ("discipline", under a "parinte" classification). Built once from the server's reply.
class ArboreDiscipline
{
public:
    ArboreDiscipline() = default;
    // Throws `ApiRaspunsInvalid` when a list is not a list or holds an item that is not a map.
    explicit ArboreDiscipline(const QJsonObject &raspuns);

    // A map's own "id", a number's integer part, else its text as an integer; 0 otherwise.
    static int _id(const QJsonValue &valoare);

    const QList<QJsonObject> &tipuri() const { return m_tip; }
    const QList<QJsonObject> &clasificari() const { return m_clasificari; }
    const QList<QJsonObject> &discipline() const { return m_discipline; }

    bool exista(int id) const { return m_disciplinaDupaId.contains(id); }
    QString nume(int id) const;
    // Distinct names of the ids that exist, in plain code order.
    QStringList numeAlese(const QList<int> &ids) const;
    // "Tip › Clasificare", each part only when found.
    QString cale(int id) const;
    QList<QJsonObject> clasificariDin(int idTip) const { return m_clasificariDupaParinte.value(idTip); }
    QList<QJsonObject> disciplineDin(int idClasificare) const { return m_disciplineDupaParinte.value(idClasificare); }
    QList<int> idDinClasificare(int idClasificare) const;
    QList<int> idDinTip(int idTip) const;
    // The disciplines, in the server's order, whose folded name holds every word.
    QList<QJsonObject> cauta(const QString &text) const;

private:
    QList<QJsonObject> m_tip;
    QList<QJsonObject> m_clasificari;
    QList<QJsonObject> m_discipline;
    QHash<int, QJsonObject> m_clasificareDupaId;
    QHash<int, QJsonObject> m_disciplinaDupaId;
    QHash<int, QList<QJsonObject>> m_clasificariDupaParinte;
    QHash<int, QList<QJsonObject>> m_disciplineDupaParinte;
};

// The three-state tick of a level over its ids.
enum class StareBifa { Nebifat, Partial, Bifat };
StareBifa stareBifa(const QList<int> &ids, const QList<int> &selectie);
// Pressing a level's box: a ticked level empties, any other fills (in the level's order).
void comutaBifa(const QList<int> &ids, QList<int> &selectie);
// "Nicio disciplină bifată", "1 disciplină bifată", "n discipline bifate".
QString textNumarBifate(qsizetype n);
