/*
 * Offers two parallel groups of asynchronous calls and keeps private the _ov helpers they share. A
 * helper takes the base address as its first argument, so one implementation serves both groups
 * and a change in it affects both. Reads return unpacked data, while writes that return an empty
 * task report failure through an exception. ApiCore is a virtual base, so a class that combines
 * several such API classes holds a single copy of it.
 */
#pragma once

#include "core/api/api_core.h"
#include "core/api/overprint_tipuri.h"
#include "foundation/json_ordonat.h"

#include <QStringList>

#include <optional>

// BAC diplomas and professional certificates: twins over their own area scripts.
class ApiDiplome : public virtual ApiCore
{
public:
    QCoro::Task<ListaOverprint> diplomeLista(int idAnScolar, std::optional<QString> sesiune = std::nullopt);
    // `fisierBase64` must already be encoded; it is put into the body unchanged.
    QCoro::Task<QJsonObject> diplomeImport(QString fisierBase64, int idAnScolar, QString sesiune);
    QCoro::Task<QList<QJsonObject>> diplomeCampuriDiploma(int id);
    // The record is sent as it stands, so it must contain its own identification.
    QCoro::Task<> diplomeUpdate(QJsonObject inregistrare);
    QCoro::Task<> diplomeSterge(int id);
    QCoro::Task<DateComuneOverprint> diplomeTemplateGet(int idAnScolar);
    QCoro::Task<> diplomeTemplateSet(int idAnScolar, QJsonObject date);
    QCoro::Task<LayoutFata> diplomeLayoutGet(int fata);
    // JsonOrdonat, not QJsonObject, so that the keys of each field reach the server in the order
    // they were set.
    QCoro::Task<> diplomeLayoutSave(int fata, QList<JsonOrdonat> campuri);
    QCoro::Task<> diplomeLayoutReset(int fata);
    QCoro::Task<CalibrareOverprint> diplomeCalibrareGet();
    QCoro::Task<> diplomeCalibrareSet(CalibrareOverprint calibrare);
    QCoro::Task<QByteArray> diplomaPdfBytes(CererePdfOverprint cerere);

    QCoro::Task<ListaOverprint> atestatLista(int idAnScolar, std::optional<QString> sesiune = std::nullopt);
    QCoro::Task<QList<QJsonObject>> atestatCampuri(int id);
    QCoro::Task<QList<QJsonObject>> atestatCautaElev(QString text);
    // Fails with ApiAdaugaExista when the pupil is already on the year's list (409).
    QCoro::Task<QJsonObject> atestatAdauga(QString cnp, int idAnScolar, QString sesiune);
    // The result is the row count reported by the server; an empty session counts as none given.
    QCoro::Task<int> atestatTemplateApply(int idAnScolar, std::optional<QString> sesiune = std::nullopt);
    QCoro::Task<> atestatUpdate(QJsonObject inregistrare);
    QCoro::Task<> atestatSterge(int id);
    QCoro::Task<DateComuneOverprint> atestatTemplateGet(int idAnScolar);
    QCoro::Task<> atestatTemplateSet(int idAnScolar, QJsonObject date);
    QCoro::Task<LayoutFata> atestatLayoutGet(int fata);
    QCoro::Task<> atestatLayoutSave(int fata, QList<JsonOrdonat> campuri);
    QCoro::Task<> atestatLayoutReset(int fata);
    QCoro::Task<CalibrareOverprint> atestatCalibrareGet();
    QCoro::Task<> atestatCalibrareSet(CalibrareOverprint calibrare);
    QCoro::Task<QByteArray> atestatPdfBytes(CererePdfOverprint cerere);

    // A millimetre value as the PDF scripts read it: C locale, at least one decimal.
    static QString mmInCerere(double mm);

private:
    // Selects what a failed layout save falls back on: TextFix passes a fixed sentence to the
    // reply check, RaspunsInvalidHttp passes none.
    enum class FallbackLayout { RaspunsInvalidHttp, TextFix };

    QCoro::Task<ListaOverprint> _ovLista(QString base, int idAnScolar, std::optional<QString> sesiune);
    QCoro::Task<QList<QJsonObject>> _ovCampuri(QString base, int id, QString textFix);
    // `textFix` is the error text handed to the reply check; a normal return means that the check
    // passed.
    QCoro::Task<> _ovPostVerificat(QString base, QString action, QJsonObject body, QString textFix);
    QCoro::Task<DateComuneOverprint> _ovTemplateGet(QString base, int idAnScolar);
    QCoro::Task<> _ovTemplateSet(QString base, int idAnScolar, QJsonObject date);
    QCoro::Task<> _ovSterge(QString base, int id);
    QCoro::Task<> _ovLayoutReset(QString base, int fata);
    QCoro::Task<LayoutFata> _ovLayoutGet(QString base, int fata);
    QCoro::Task<> _ovLayoutSave(QString base, int fata, QList<JsonOrdonat> campuri, FallbackLayout fallback);
    QCoro::Task<CalibrareOverprint> _ovCalibrareGet(QString base);
    QCoro::Task<> _ovCalibrareSet(QString base, CalibrareOverprint calibrare);
    QCoro::Task<QByteArray> _ovPdf(QString base, CererePdfOverprint cerere);
};
