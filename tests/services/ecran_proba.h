#pragma once

#include "services/ecran_apelant.h"

#include <QStringList>

// A generator's screen in tests: shown or not, opening a file works or fails ("nicio
// aplicație"), and what it was asked to open and to say is kept.
class EcranProba : public EcranApelant
{
public:
    bool afisat = true;
    bool reuseste = false;
    QStringList deschise;
    QStringList mesaje;

    bool esteAfisat() const override { return afisat; }
    bool deschide(const QString &cale, QString *motiv) override
    {
        deschise.append(cale);
        *motiv = QStringLiteral("nicio aplicație");
        return reuseste;
    }
    void arataMesaj(const QString &text) override { mesaje.append(text); }
};
