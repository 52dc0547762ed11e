#pragma once

#include <QString>

#include <functional>

// The tenant wording the menus read: a word for a key and whether a menu key is hidden.
// Empty functions give the default wording and hide nothing.
struct MeniuEtichete
{
    std::function<QString(const QString &cheie)> t;
    std::function<bool(const QString &cheieMeniu)> ascuns;

    QString text(const QString &cheie) const;
    QString textMajuscula(const QString &cheie) const;
    bool eAscuns(const QString &cheieMeniu) const { return ascuns && !cheieMeniu.isEmpty() && ascuns(cheieMeniu); }
};
