#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

// The pupil edit form of the scholarships screen as values: filled from a scholar's record,
// checked in order (IBAN, pupil CNP, holder CNP) and turned into the fields the save sends.
struct FormularElevBursier
{
    QString numele;
    QString initiala;
    QString pre1;
    QString pre2;
    QString pre3;
    QString cnp;
    QString cont;
    QString cnpTit;
    QString titular;
    std::optional<int> banca;
    bool faraCnp = false;
    bool verificaCnp = true;
    bool verificaCnpTitular = true;

    static FormularElevBursier dinInregistrare(const QJsonObject &inregistrare);
    // The first failed check's text; nothing when the form may be saved.
    std::optional<QString> verifica() const;
    // The eleven keys the save sends, trimmed; the bank 0 when none is chosen.
    QJsonObject campuri() const;
};

struct BancaBursier
{
    std::optional<int> id;
    QString denumire;
};
// The bank drop-down: "— fără bancă —" first, then the list in its order.
QList<BancaBursier> optiuniBanci(const QList<QJsonObject> &banci);
