#pragma once

#include "core/api/api_core.h"

#include <optional>

// Catalogue administration: the classes and pupils of a school year, locks, movements and
// mentions, pupils' personal data and accounts, and the unit's rule for entering absences.
// Every body goes out with its keys in the documented order; yes/no values travel as 1 or 0.
class ApiAdmin : public virtual ApiCore
{
public:
    // Plain reads: the list or value under "data"; a reply whose "success" is exactly false
    // fails with its message instead of passing for an empty list or a restricted rule.
    QCoro::Task<QList<QJsonObject>> adminClase(int idAnScolar);
    QCoro::Task<QList<QJsonObject>> adminElevi(int idAnScolar, int idClasa);
    QCoro::Task<QList<QJsonObject>> adminMotiveIesire();
    QCoro::Task<int> adminGetSetari();

    // The rows the server changed ("randuri").
    QCoro::Task<int> adminBlocatSet(int idEleviSiiir, bool blocat, int idAnScolar);
    QCoro::Task<int> adminBlocatClasa(int idAnScolar, int idClasa, bool blocat);

    QCoro::Task<QJsonObject> adminElevGet(int idEleviSiiir);
    // The address and the switch travel only when given. Every status below 600 is read.
    QCoro::Task<void> adminElevDateSet(int idEleviSiiir, QString cnp, QString nume, QString initialaTatalui,
                                       QString prenume1, QString prenume2, QString prenume3,
                                       std::optional<QString> emailCorespondenta = std::nullopt,
                                       std::optional<bool> primescEmail = std::nullopt);
    QCoro::Task<void> adminContEmailSet(int idEleviSiiir, QString email);
    QCoro::Task<void> adminContResetParola(int idEleviSiiir);
    QCoro::Task<void> adminSetAbsentOricand(bool oricand);

    // The new pupil's id (0 when the reply has none). Every status below 600 is read.
    QCoro::Task<int> adminElevIntrare(int idAnScolar, int idClasa, QString cnp, QString nume, QString initialaTatalui,
                                      QString prenume1, QString prenume2, QString prenume3, QString dataIntrarii,
                                      QString mentiuni);
    QCoro::Task<void> adminElevIesire(int idEleviSiiir, int motivulIesirii, QString dataIesirii, QString mentiuni);
    QCoro::Task<void> adminElevSterge(int idEleviSiiir);
    // Dates as yyyy-MM-dd or empty; the reason 0 for none; the state 1 active, 0 exited.
    QCoro::Task<void> adminElevMentiuni(int idEleviSiiir, QString mentiuni, QString dataIesirii, QString dataIntrarii,
                                        int motivulIesirii, int statusElev);

    // The e-mail log and the pupil-app use: the caller's keys travel as the query; the
    // reply's "data". Their workbooks: only bytes that begin as a ZIP ("PK") pass, so that
    // an envelope or a page answered with 200 is never saved as the workbook.
    QCoro::Task<QJsonObject> adminMailuri(net::Query filtre);
    QCoro::Task<QByteArray> adminMailuriXlsx(net::Query filtre);
    QCoro::Task<QJsonObject> adminAplicatie(net::Query filtre);
    QCoro::Task<QByteArray> adminAplicatieXlsx(net::Query filtre);
    static QByteArray _verificaXlsx(QByteArray octeti);

private:
    QCoro::Task<net::HttpReply> _adminPost(QString action, QList<std::pair<QString, QJsonValue>> corp,
                                           net::StatusRule regula = {});
    static QJsonObject _adminSimplu(const net::HttpReply &reply);
    static int _randuri(const QJsonObject &body);
};
