#pragma once

#include <QColor>
#include <QFont>
#include <QVariant>

#include <type_traits>

// What a cell of the e-mail log's and the pupil-app tabs' tables answers for a role: its text,
// colour and weight, each only for the role that shows it. A paint asks every cell for a dozen
// roles, and the text, read from the record, is wanted by one.
namespace celule_admin {

// `faText` gives a QString: a concatenation returned as it is would outlive its parts.
template<typename FaText>
QVariant text(int rol, FaText faText, const QColor &culoare = {}, const QFont *font = nullptr)
{
    static_assert(std::is_same_v<std::invoke_result_t<FaText>, QString>);
    if (rol == Qt::DisplayRole)
        return faText();
    if (rol == Qt::ForegroundRole && culoare.isValid())
        return culoare;
    if (rol == Qt::FontRole && font)
        return *font;
    return {};
}

// A font that sets its weight alone, made once: the view takes the rest from its own font.
inline QFont greutate(QFont::Weight greutate)
{
    QFont f;
    f.setWeight(greutate);
    return f;
}

} // namespace celule_admin
