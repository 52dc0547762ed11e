#pragma once

#include "core/api/api_core.h"

#include <QList>

// The timetable generator's script (gen_orar/gen_orar_api.php). Every operation takes the
// school year's id first; flags travel as 1 and 0.
class ApiGenOrar : public virtual ApiCore
{
public:
    // The school programme and calendar that the bell keeps: "program", "module",
    // "zile_libere" and "interval_zile".
    QCoro::Task<QJsonObject> genOrarClopotelCalendar(int idAnScolar);

    // Loading the builder.
    QCoro::Task<QJsonObject> genOrarWhoami(int idAnScolar);
    QCoro::Task<QList<QJsonObject>> genOrarClase(int idAnScolar);
    QCoro::Task<QList<QJsonObject>> genOrarPropuneriUnitate(int idAnScolar);
    QCoro::Task<QJsonObject> genOrarPropunereGet(int idAnScolar, int codClasa);
    QCoro::Task<QJsonObject> genOrarDisciplineClasa(int idAnScolar, int codClasa);
    QCoro::Task<QJsonObject> genOrarCatalogDiferente(int idAnScolar);
    QCoro::Task<QJsonObject> genOrarCatalogRepara(int idAnScolar, int idClasa);

    // Editing lessons.
    QCoro::Task<QJsonObject> genOrarSlotSalveaza(int idAnScolar, QJsonObject slot);
    QCoro::Task<> genOrarSlotSterge(int idAnScolar, int idSlot);
    QCoro::Task<> genOrarSlotPlataCuOra(int idAnScolar, int idSlot, bool plataCuOra);
    QCoro::Task<QJsonObject> genOrarCadrePentruSlot(int idAnScolar, int idSlot);
    QCoro::Task<QJsonObject> genOrarStergeToate(int idAnScolar, bool siCondica);

    // Generation, validation and the hand-over.
    QCoro::Task<QJsonObject> genOrarChecklist(int idAnScolar);
    QCoro::Task<QList<QJsonObject>> genOrarGenereaza(int idAnScolar, QJsonArray clase, bool completeazaDinPlan);
    QCoro::Task<QJsonObject> genOrarValideaza(int idAnScolar, int idPropunere);
    QCoro::Task<QJsonObject> genOrarIncarcaCondica(int idAnScolar, QJsonArray clase, bool confirmat = false);
    QCoro::Task<QJsonObject> genOrarInformativ(int idAnScolar);

    // First page, programme and activities.
    QCoro::Task<QJsonObject> genOrarHeaderLookups(int idAnScolar);
    QCoro::Task<QJsonObject> genOrarHeaderGet(int idAnScolar, int codClasa);
    QCoro::Task<QJsonObject> genOrarHeaderSalveaza(int idAnScolar, QJsonObject header);
    QCoro::Task<QJsonObject> genOrarProgramLista(int idAnScolar);
    QCoro::Task<QJsonObject> genOrarProgramSalveaza(int idAnScolar, QJsonArray clase, int margineJos, int margineSus,
                                                    int nrProfServiciu, double marimeLitera, QJsonArray program);
    QCoro::Task<QList<QJsonObject>> genOrarActivitatiLista(int idAnScolar);
    QCoro::Task<QJsonObject> genOrarActivitateSalveaza(int idAnScolar, QJsonObject activitate);
    QCoro::Task<QJsonObject> genOrarActivitateSterge(int idAnScolar, int idActivitate);

    // The aSc Timetables import.
    QCoro::Task<QJsonObject> genOrarImportAnalizeaza(int idAnScolar, QJsonObject cerere);
    QCoro::Task<QList<QJsonObject>> genOrarImportExtern(int idAnScolar, QJsonValue clase);

    // E-mail to each teacher.
    QCoro::Task<QList<QJsonObject>> genOrarEmailStatus(int idAnScolar);
    // Reads its own reply: 60 s to send, 600 s to receive, 2xx only.
    QCoro::Task<QJsonObject> genOrarEmailTrimite(int idAnScolar, QString mod);

protected:
    // A list under a key of a reply's data, each element a map (empty when missing).
    static QList<QJsonObject> _genOrarLista(const QJsonObject &data, const QString &cheie);
};
