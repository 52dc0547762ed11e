#pragma once

// The client's half of a register refresh: for every unlocked entry the pupil's archive is
// fetched, turned into yearly rows and sent; the counters make the summary. Entries go one
// at a time; a caller that goes away stops the loop before its next entry.

#include "core/registre/registru_nivel.h"

#include <functional>

class RefreshRegistru
{
public:
    struct Contoare
    {
        int scrise = 0;
        int sarite = 0;
        int erori = 0;
    };
    using BruteDataFn = std::function<QCoro::Task<QJsonObject>(qint64)>;
    using NoteAutoFn = std::function<QCoro::Task<bool>(int, QString)>;

    RefreshRegistru(const NivelRegistru &nivel, BruteDataFn bruteData, NoteAutoFn noteAuto);

    // Shown before each entry's fetch: "Se aduc mediile: i/N — nume".
    std::function<void(const QString &)> laProgres;
    // Asked before each entry; false stops the run (the screen closed).
    std::function<bool()> continua;

    QCoro::Task<Contoare> proceseaza(QList<QJsonObject> intrari);

    // "Împrospătare: …" from the server's counts and the client's.
    static QString rezumat(const QJsonObject &server, const Contoare &contoare);

private:
    const NivelRegistru &m_nivel;
    BruteDataFn m_bruteData;
    NoteAutoFn m_noteAuto;
};

// The CNP of a record as an integer: decimal digits only, surrounding blanks ignored.
std::optional<qint64> cnpIntreg(const QJsonValue &valoare);
