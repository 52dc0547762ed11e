/*
 * Adds a search field, a copy button and a list of units to the loading dialog. Typing stores the
 * text and calls _listeaza, which the derived class supplies, while the copy button asks tsv() for
 * its text at the moment of the click. Both callbacks given to the constructor may be empty, in
 * which case the buttons do nothing.
 */
#include "screens/mru/mru_dialog_unitati.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

MruDialogUnitati::MruDialogUnitati(QWidget *fereastra, int latimeMax, Incarca incarca, bool inchidereLaEroare,
                                   Copiaza copiaza, DeschideUnitatea deschideUnitatea)
    : MruDialog(fereastra, latimeMax, std::move(incarca), inchidereLaEroare), m_copiaza(std::move(copiaza)),
      m_deschide(std::move(deschideUnitatea))
{
}

MruDialogUnitati::~MruDialogUnitati() = default;

void MruDialogUnitati::_cautare(QHBoxLayout *control, QWidget *corp, const QString &nume, const QString &indiciu,
                                int latime)
{
    m_cautare = new QLineEdit(corp);
    m_cautare->setObjectName(nume);
    m_cautare->setPlaceholderText(indiciu);
    m_cautare->setFixedWidth(latime);
    m_cautare->addAction(mru_ui::icon(QStringLiteral("search")), QLineEdit::LeadingPosition);
    // Trimmed first, so that "  abc " searches for "abc"; _listeaza then reads the text from
    // m_text.
    connect(m_cautare, &QLineEdit::textChanged, this, [this](const QString &t) {
        m_text = t.trimmed();
        _listeaza();
    });
    control->addWidget(m_cautare);
}

void MruDialogUnitati::_unitati(QVBoxLayout *c, QHBoxLayout *control, QWidget *corp, const QString &textCopiaza,
                                const QList<kit::ColoanaBanda> &coloane)
{
    control->addStretch();
    control->addWidget(mru_ui::butonCopiazaLista(textCopiaza, [this] {
        if (m_copiaza)
            m_copiaza(tsv());
    }, corp));
    c->addLayout(control);

    m_unitati = new mru_ui::UnitatiCuCorp(coloane, [this](int idUnitSc) {
        if (m_deschide)
            m_deschide(idUnitSc);
    }, corp);
    c->addWidget(m_unitati, 1);
    // Comes last because m_unitati is null until the lines above, and the first listing may
    // already fill it.
    _listeaza();
}
