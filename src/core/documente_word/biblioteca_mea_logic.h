#pragma once

#include "core/documente_word/templates_service.h"

#include <QDate>
#include <QList>
#include <QString>

#include <optional>
#include <utility>

namespace contracte {

// The personal library's own type table: 17 kinds in the properties dialog's order, without
// "alt_document".
const QList<std::pair<QString, QString>> &tipuriBibliotecaMea();
QString labelTipBibliotecaMea(const QString &tip);
// "contract" and "act_aditional" need a client picked when a document is made from them.
bool esteContractLike(const QString &tip);

struct GrupTemplate
{
    QString titlu;
    QList<const TemplatePersonal *> templateuri;   // into the list grouped, which must outlive them
};

// Own templates by type: groups by the lower-cased label (the key without one) and names
// inside, both compared code by code, so "Înștiințare" comes after the plain letters.
QList<GrupTemplate> grupeazaProprii(const QList<TemplatePersonal> &toate);
// Shared templates by the sharing school ("Sursă necunoscută" without one), in the server's
// order: a group takes the place of its first template.
QList<GrupTemplate> grupeazaPartajate(const QList<TemplatePersonal> &toate);

// "Nume.docx · 12.0 KB · din "Global"" under a template's name; empty without a file name.
QString linieFisierTemplate(const TemplatePersonal &t);

// --- My documents

// The list's filters as the request carries them: blanks as none, days as yyyy-MM-dd.
struct FiltreDocumente
{
    std::optional<QString> tip;
    QString cautare;
    std::optional<std::pair<QDate, QDate>> interval;
};
struct CerereDocumente
{
    std::optional<QString> tip;
    std::optional<QString> q;
    std::optional<QString> dataStart;
    std::optional<QString> dataEnd;
};
CerereDocumente cerereDocumente(const FiltreDocumente &filtre);
// dd.MM.yy, one day when both ends are the same.
QString formatInterval(QDate de, QDate pana);
// dd.MM.yyyy for a yyyy-MM-dd text, anything else unchanged.
QString formatDataDocument(const QString &text);
// The kinds to offer as chips: those present among the documents plus the chosen one, in
// the table's order.
QStringList tipuriPrezente(const QList<DocumentMeu> &documente, const std::optional<QString> &ales);
// "finalizat" from "draft", "draft" from anything else.
QString statusComutat(const QString &status);

} // namespace contracte
