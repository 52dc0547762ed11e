#pragma once

#include "core/api/api_core.h"

#include <QList>

// The inspectorate's curriculum service: the county's discipline nomenclature, the reports
// by discipline (the framework-plan one from the staff-allocation script) and the PDF or
// workbook the server makes of what a report shows.
class ApiCurriculum : public virtual ApiCore
{
public:
    // "tip", "clasificari" and "discipline", as the server sent them.
    QCoro::Task<QJsonObject> curriculumDiscipline();
    QCoro::Task<QList<QJsonObject>> curriculumRapoarte();
    // The ids travel joined with ","; with `dinPlanCadru` the county's framework-plan
    // comparison answers, with no report key.
    QCoro::Task<QJsonObject> curriculumRaport(int idAnScolar, QString cheie, QList<int> discipline, bool dinPlanCadru);
    // `tip` is "pdf" or "xlsx"; a 200 reply is the file, unless it is the server's refusal.
    QCoro::Task<QByteArray> curriculumRaportFisier(QJsonObject continut, QString tip);
};
