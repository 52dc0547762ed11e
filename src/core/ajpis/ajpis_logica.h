#pragma once

#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

// The support-allowance lists: the row check, the count and date texts, and the month's rows
// with what the secretary typed over them, kept by the row's id. No widgets: the screen shows
// what this holds, the tests drive it alone.

// "1 copil", "0 copii", "2 copii".
QString ajpisNr(qint64 n, const QString &singular, const QString &plural);
// "2026-11-03" → "03.11.2026"; a text shorter than 10 characters gives an empty text.
QString ajpisDataRo(const QString &text);
// Nothing when the two counts may be saved, else the message to show.
std::optional<QString> ajpisVerifica(const QString &total, const QString &nemotivate);

class AjpisLista
{
public:
    struct Editare
    {
        QString total;
        QString nemotivate;
        QString dataAbandon; // yyyy-MM-dd, empty for none
    };

    // New rows replace every edit (each load of the month does).
    void setRanduri(const QJsonArray &randuri);
    const QList<QJsonObject> &randuri() const { return m_randuri; }

    static int id(const QJsonObject &rand);
    static bool blocat(const QJsonObject &rand);
    // A stored count as a number, 0 when absent or unreadable.
    static int numar(const QJsonObject &rand, const QString &cheie);
    static QString dataStocata(const QJsonObject &rand);

    Editare editare(int id) const { return m_editari.value(id); }
    void setTotal(int id, const QString &text);
    void setNemotivate(int id, const QString &text);
    void setDataAbandon(int id, const QString &data);

    int blocate() const;
    int deschise() const { return int(m_randuri.size()) - blocate(); }
    bool modificat(const QJsonObject &rand) const;
    // The open rows whose texts differ from what is stored, in the server's order.
    QList<QJsonObject> modificate() const;
    // Rows whose name, CNP, formation or class hold the trimmed search, any case.
    QList<QJsonObject> filtrate(const QString &cautare) const;

    // The first modified row that fails the check: "NUME Prenume: message".
    std::optional<QString> primaEroare() const;
    // The "randuri" of a save: one map per modified row.
    QJsonArray corpSalvare() const;
    static QString mesajSalvare(int trimise, int blocateIntreTimp);

    // Fills the open rows that the catalogue knows; gives how many.
    int aplicaCatalog(const QJsonArray &randuriCatalog);
    static QString mesajCatalog(int completate, int deschise, const QString &deLa, const QString &panaLa);

private:
    QList<QJsonObject> m_randuri;
    QHash<int, Editare> m_editari;
};
