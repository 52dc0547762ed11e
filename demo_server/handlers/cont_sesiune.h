#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QString>

namespace demo {

struct Request;

// The signed-in account among the store's accounts of one kind ("cadre", "elevi"), so that a
// changed password is the next sign-in's and a changed e-mail is read back. `i` is -1 when the
// session has no account there.
struct ContSesiune
{
    QString fel;
    QJsonArray conturi;
    qsizetype i = -1;
    QJsonObject cont;

    void salveaza(Request &r);
};

ContSesiune contSesiune(const Request &r, const QString &fel);

} // namespace demo
