#pragma once

#include "models/contracte_models.h"

#include <QList>
#include <QString>

#include <optional>

namespace contracte {

// The search over the categories of one load: their type, object and description are
// lower-cased once, when the list comes, so that a keystroke only compares. They are kept one
// after another in a single text, lower-cased at once, each found by its place in it.
class CautareCategorii
{
public:
    explicit CautareCategorii(const QList<CategorieContract> &toate = {});

    // The places, in order, of the categories whose type, object or description (an absent
    // one as empty) holds the query trimmed and lower-cased; every place for a blank query.
    QList<qsizetype> pastrate(const QString &cautare) const;

private:
    // Where each of a category's three texts starts in `m_text`; its end is the next start.
    struct Locuri
    {
        qsizetype tip = 0;
        qsizetype obiect = 0;
        qsizetype descriere = 0;
    };
    QString m_text;
    QList<Locuri> m_locuri;
};

// The category the form sends: the three texts trimmed (an empty one as ""), the edited
// category's id and sharing (a new one is not shared).
CategorieContract corpCategorie(const std::optional<CategorieContract> &editata, const QString &tip,
                                const QString &obiect, const QString &descriere);

} // namespace contracte
