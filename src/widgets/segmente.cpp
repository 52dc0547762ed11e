/*
 * Keeps a row of checkable buttons in an exclusive group, where a button's id is its index in the
 * row. A click goes out as alegere through the group's idClicked, which setChecked does not emit.
 * Each added button renews the position property along the whole row.
 */
#include "widgets/segmente.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QPushButton>
#include <QStyle>

using namespace Qt::StringLiterals;

namespace kit {

Segmente::Segmente(QWidget *parent) : QWidget(parent), m_rand(new QHBoxLayout(this)), m_grup(new QButtonGroup(this))
{
    m_rand->setContentsMargins(0, 0, 0, 0);
    m_rand->setSpacing(0);
    m_grup->setExclusive(true);
    connect(m_grup, &QButtonGroup::idClicked, this, &Segmente::alegere);
}

QPushButton *Segmente::adauga(const QString &text, const QString &nume)
{
    auto *b = new QPushButton(text, this);
    b->setObjectName(nume);
    b->setCheckable(true);
    b->setProperty("role", u"segment"_s);
    m_grup->addButton(b, int(m_grup->buttons().size()));
    m_rand->addWidget(b);
    if (!m_grup->checkedButton())
        b->setChecked(true);
    _pozitii();
    return b;
}

// An index with no segment leaves the choice as it is.
void Segmente::alege(int index)
{
    if (QAbstractButton *b = m_grup->button(index))
        b->setChecked(true);
}

int Segmente::ales() const
{
    return m_grup->checkedId();
}

// Adding a third segment turns the second from ultimul to mijloc. A style sheet matches the
// property while polishing, so buttons already polished are polished again; the others pick it up
// at their first polish.
void Segmente::_pozitii()
{
    const QList<QAbstractButton *> butoane = m_grup->buttons();
    for (qsizetype i = 0; i < butoane.size(); ++i) {
        QAbstractButton *b = butoane.at(i);
        const QString pozitie = butoane.size() == 1 ? u"singur"_s
                                : i == 0            ? u"primul"_s
                                : i == butoane.size() - 1 ? u"ultimul"_s
                                                          : u"mijloc"_s;
        b->setProperty("pozitie", pozitie);
        if (b->testAttribute(Qt::WA_WState_Polished)) {
            b->style()->unpolish(b);
            b->style()->polish(b);
        }
    }
}

} // namespace kit
