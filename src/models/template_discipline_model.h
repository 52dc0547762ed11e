#pragma once

// Discipline templates: a named, ordered list of discipline names for one transcript level,
// copied into a transcript instead of typing the disciplines for every pupil.

#include "foundation/json_ordonat.h"
#include "models/transcript_models.h"

#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

struct TemplateDisciplinaItem
{
    int ordine = 0;
    QString disciplina;

    static TemplateDisciplinaItem fromJson(const QJsonObject &json);
    JsonOrdonat toJson() const;
};

struct TemplateDisciplineSummary
{
    int idTemplate = 0;
    QString denumire;
    NivelFM nivel;
    int nrDiscipline = 0;
    std::optional<QString> dataModificare;

    static TemplateDisciplineSummary fromJson(const QJsonObject &json);
};

struct TemplateDiscipline
{
    int idTemplate = 0; // 0: not on the server yet
    QString denumire;
    NivelFM nivel;
    QList<TemplateDisciplinaItem> discipline; // non-empty names, ascending "ordine"
    std::optional<QString> dataCreare;
    std::optional<QString> dataModificare;

    // Throws AppError when "discipline" is not a list of objects.
    static TemplateDiscipline fromJson(const QJsonObject &json);
    // A new template (id 0) with another name and the same level, items and dates.
    TemplateDiscipline copyWith(const QString &denumireNoua) const;
    // The body of "fm_template_salveaza": the items numbered by their place from 1.
    JsonOrdonat toSavePayload() const;
};
