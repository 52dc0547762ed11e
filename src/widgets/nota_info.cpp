/*
 * Builds a note as a frame holding an icon and a text side by side. Both public forms pass through
 * one builder and differ only in the function they hand it to paint the background, one from a
 * named surface and one from a plain colour.
 */
#include "widgets/nota_info.h"

#include "widgets/pictograme.h"
#include "widgets/text_simplu.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>

#include <functional>

using namespace Qt::StringLiterals;

namespace kit {

namespace {

QFrame *nota(QWidget *parent, const QString &text, const QColor &culoareSemn, const QString &nume,
             const QString &stilText, const QString &icon, const std::function<void(QFrame *)> &fond)
{
    auto *nota = new QFrame(parent);
    if (!nume.isEmpty())
        nota->setObjectName(nume);
    fond(nota);
    auto *rand = new QHBoxLayout(nota);
    rand->setContentsMargins(8, 6, 8, 6);
    auto *semn = new QLabel(nota);
    semn->setObjectName(u"semnInfo"_s);
    semn->setPixmap(pixmapPictograma(icon.isEmpty() ? u"info_outline"_s : icon, culoareSemn, 16));
    semn->setFixedSize(20, 20);
    // Aligned to the top so that the icon stays by the first line when the text wraps over
    // several.
    rand->addWidget(semn, 0, Qt::AlignTop);
    // The caller's style is appended last, so its own border or background would win over the two
    // set here.
    rand->addWidget(textSimplu(text, nota, u"border:none;background:transparent;"_s + stilText, u"text"_s), 1);
    return nota;
}

} // namespace

QFrame *notaInfo(const QString &text, QWidget *parent, Suprafata fel, const QColor &culoareSemn, const QString &nume,
                 const QString &stilText, const QString &icon)
{
    return nota(parent, text, culoareSemn, nume, stilText, icon, [fel](QFrame *f) { suprafata(f, fel); });
}

QFrame *notaInfo(const QString &text, QWidget *parent, const QColor &fond, const QColor &culoareSemn,
                 const QString &nume, const QString &stilText, const QString &icon)
{
    // Fill and edge get the same colour, so no edge shows.
    return nota(parent, text, culoareSemn, nume, stilText, icon,
                [fond](QFrame *f) { suprafataCuMargine(f, fond, fond, 8); });
}

} // namespace kit
