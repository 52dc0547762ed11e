#pragma once

#include "core/api/api_core.h"

#include <QList>

#include <optional>

// The school library's operations on the school endpoint. All of them but the file upload go
// through `_bibGet`/`_bibPost`; optional texts are sent only when not empty, optional numbers
// only when given (the id filters only above 0). Records pass as the server's maps.
class ApiBiblioteca : public virtual ApiCore
{
public:
    // Catalogue of titles and copies.
    QCoro::Task<QList<QJsonObject>> biblioTitluri(QString q, QString tip = {});
    QCoro::Task<QJsonObject> biblioTitluGet(int idTitlu);
    QCoro::Task<QJsonObject> biblioTitluSaveCheck(QJsonObject titlu);
    QCoro::Task<QList<QJsonObject>> biblioCzu(QString q);
    QCoro::Task<int> biblioNextInventar();
    QCoro::Task<int> biblioExemplarSave(QJsonObject exemplar);
    QCoro::Task<> biblioExemplarDel(int idExemplar);
    QCoro::Task<QList<QJsonObject>> biblioExemplarCauta(QString q);
    QCoro::Task<QList<QJsonObject>> biblioExemplareEtichete(std::optional<int> idTitlu = std::nullopt,
                                                            std::optional<int> dela = std::nullopt,
                                                            std::optional<int> panaLa = std::nullopt);

    // Readers.
    QCoro::Task<QList<QJsonObject>> biblioClienti(QString q, QString tip = {});
    QCoro::Task<int> biblioClientSave(QJsonObject client);
    QCoro::Task<QList<QJsonObject>> biblioRosterCauta(QString tip, QString q, int idAnScolar);
    QCoro::Task<> biblioClientInroleaza(QString tip, QString cnp, int idAnScolar);

    // Circulation.
    QCoro::Task<QList<QJsonObject>> biblioImprumuturi(QString stare, std::optional<int> idClient = std::nullopt,
                                                      QString q = {});
    QCoro::Task<QJsonObject> biblioImprumutNou(int idClient, int inventar);
    QCoro::Task<QJsonObject> biblioRetur(std::optional<int> idImprumut = std::nullopt,
                                         std::optional<int> inventar = std::nullopt);
    QCoro::Task<> biblioPrelungire(int idImprumut);
    QCoro::Task<> biblioImprumutSterge(int idImprumut);
    QCoro::Task<QList<QJsonObject>> biblioSeturi();
    QCoro::Task<QJsonObject> biblioSetGet(int idSet);
    QCoro::Task<int> biblioSetSave(QJsonObject set);
    QCoro::Task<> biblioSetDel(int idSet);
    QCoro::Task<QJsonObject> biblioImprumutSet(int idSet, int idClient);
    QCoro::Task<QList<QJsonObject>> biblioRezervari(QString stare);
    QCoro::Task<int> biblioRezervareNou(int idClient, int idTitlu);
    QCoro::Task<QJsonObject> biblioRezervareOnoreaza(int idRezervare);
    QCoro::Task<> biblioRezervareAnuleaza(int idRezervare);

    // Funds, locations, reports and settings.
    QCoro::Task<QList<QJsonObject>> biblioGestiuni();
    QCoro::Task<int> biblioGestiuneSave(QJsonObject gestiune);
    QCoro::Task<> biblioGestiuneDel(int idGestiune);
    QCoro::Task<QList<QJsonObject>> biblioLocatii();
    QCoro::Task<int> biblioLocatieSave(QJsonObject locatie);
    QCoro::Task<> biblioLocatieDel(int idLocatie);
    QCoro::Task<QJsonObject> biblioRaport(net::Query parametri);
    QCoro::Task<QJsonObject> biblioSetari();
    QCoro::Task<> biblioSetariSet(QJsonObject setari);

    // Digital files and access codes.
    QCoro::Task<QJsonObject> biblioFisiere(int idTitlu);
    // Multipart, 200–299 only (any other status is the transport error); "success" must be true.
    QCoro::Task<QJsonObject> biblioFisierUpload(QByteArray continut, QString denumire, QString numeFisier,
                                                int idTitlu);
    QCoro::Task<> biblioFisierDel(int idFisier);
    QCoro::Task<QList<QJsonObject>> biblioCoduriAcces(int idFisier);
    QCoro::Task<QString> biblioCodAccesNou(int idFisier, int zileValabil, std::optional<int> durataMin = std::nullopt,
                                           std::optional<int> maxAccesari = std::nullopt);
    QCoro::Task<> biblioCodAccesRevoke(int idCod);
};
