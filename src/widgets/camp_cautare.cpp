/*
 * Feeds typed text to `m_sursa`, shows the returned list in a completer popup and reports the pick
 * by its position.
 */
#include "widgets/camp_cautare.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QStringListModel>

namespace kit {

CampCautare::CampCautare(QWidget *parent) : QLineEdit(parent)
{
    m_model = new QStringListModel(this);
    m_completer = new QCompleter(m_model, this);
    // The list is already filtered by our own rules.
    m_completer->setCompletionMode(QCompleter::UnfilteredPopupCompletion);
    // Attached by `setWidget`, not `setCompleter`, so the line edit does not run the completer
    // itself.
    m_completer->setWidget(this);
    connect(this, &QLineEdit::textEdited, this, &CampCautare::_actualizeaza);
    connect(m_completer, qOverload<const QModelIndex &>(&QCompleter::activated), this,
            [this](const QModelIndex &index) { alege(index.row()); });
}

void CampCautare::_actualizeaza(const QString &text)
{
    // Without a source the list is empty and the popup hides.
    m_sugestii = m_sursa ? m_sursa(text) : QStringList();
    m_model->setStringList(m_sugestii);
    if (m_sugestii.isEmpty())
        m_completer->popup()->hide();
    else
        m_completer->complete();
}

void CampCautare::alege(int pozitie)
{
    if (pozitie < 0 || pozitie >= m_sugestii.size())
        return;
    const QString text = m_sugestii.at(pozitie);
    // `setText` does not emit `textEdited`, so no new search starts.
    setText(text);
    Q_EMIT ales(pozitie, text);
}

} // namespace kit
