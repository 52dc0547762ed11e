/*
 * Builds the dialog that asks why a register number is cancelled and keeps the answer in m_motiv
 * for the caller. A click on a row, or a call to alege, stores the choice in m_ales and shows or
 * hides the free-text field. On confirmation, confirma puts the choice and the typed text through
 * registru::motivAles. Only when that yields a reason is m_motiv filled and the dialog accepted;
 * otherwise it stays open with a message.
 */
#include "screens/registru/registru_motiv_anulare.h"

#include "core/registru/registru_detaliu.h"
#include "screens/registru/registru_comun.h"
#include "widgets/subsol_dialog.h"
#include "widgets/tema.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

_MotivAnulare::_MotivAnulare(QStringList motive, bool areFisier, QWidget *parent)
    : QDialog(parent), m_motive(std::move(motive))
{
    setObjectName(u"motivAnulare"_s);
    setWindowTitle(u"Motivul anulării"_s);
    setFixedWidth(460);
    auto *l = new QVBoxLayout(this);
    auto *titlu = textRegistru(u"Motivul anulării"_s, this);
    titlu->setStyleSheet(u"font-size:14pt;font-weight:bold;"_s);
    l->addWidget(titlu);
    m_grup = new QButtonGroup(this);
    // Runs one step past the list: with three reasons the buttons get ids 0 to 3, and id 3 is "Alt
    // motiv". alege relies on these ids being the positions in m_motive.
    for (qsizetype i = 0; i <= m_motive.size(); ++i) {
        auto *rand = new QRadioButton(i < m_motive.size() ? m_motive.at(i) : u"Alt motiv"_s, this);
        rand->setObjectName(u"motiv"_s);
        m_grup->addButton(rand, int(i));
        l->addWidget(rand);
    }
    m_alt = new QWidget(this);
    auto *alt = new QVBoxLayout(m_alt);
    alt->setContentsMargins(24, 0, 0, 0);
    m_scris = new QLineEdit(m_alt);
    m_scris->setObjectName(u"scrieMotivul"_s);
    m_scris->setPlaceholderText(u"Scrieți motivul"_s);
    m_scris->setMaxLength(145);
    alt->addWidget(textRegistru(u"Scrieți motivul"_s, m_alt));
    alt->addWidget(m_scris);
    auto *contor = new QLabel(u"0/145"_s, m_alt);
    contor->setObjectName(u"contorMotiv"_s);
    contor->setAlignment(Qt::AlignRight);
    kit::ton(contor, kit::Ton::secundar);
    contor->setStyleSheet(u"font-size:8pt;"_s);
    connect(m_scris, &QLineEdit::textChanged, contor,
            [contor](const QString &t) { contor->setText(QString::number(t.size()) + u"/145"_s); });
    alt->addWidget(contor);
    m_alt->hide();
    l->addWidget(m_alt);
    QString nota = u"Numărul anulat rămâne în registru, cu mențiunea ANULAT; ce era scris se păstrează în istoric."_s;
    if (areFisier)
        nota += u" Documentul atașat se șterge definitiv de pe server."_s;
    auto *notaText = textRegistru(nota, this, {}, u"notaAnulare"_s);
    notaText->setStyleSheet(u"font-size:9pt;"_s);
    l->addWidget(notaText);
    m_eroare = new MesajRegistru(this);
    l->addWidget(m_eroare);
    auto *butoane = kit::subsolDialog(this);
    auto *renunta = butoane->addButton(u"Renunță"_s, QDialogButtonBox::RejectRole);
    renunta->setObjectName(u"renunta"_s);
    auto *anuleaza = butoane->addButton(u"Anulează numărul"_s, QDialogButtonBox::AcceptRole);
    anuleaza->setObjectName(u"anuleazaNumarul"_s);
    kit::butonInCuloare(anuleaza, kRosuRegistru);
    // Cancels the number: a deliberate click, never the button Enter in the reason presses.
    kit::marcheazaDistructiv(anuleaza);
    l->addWidget(butoane);
    connect(m_grup, &QButtonGroup::idClicked, this, [this](int id) { alege(id); });
    connect(renunta, &QPushButton::clicked, this, &QDialog::reject);
    // Goes through confirma and not straight to accept, so a missing reason keeps the dialog open.
    connect(anuleaza, &QPushButton::clicked, this, [this] { confirma(); });
}

void _MotivAnulare::alege(int rand)
{
    if (rand < 0 || rand > m_motive.size())
        return;
    m_ales = rand < m_motive.size() ? m_motive.at(rand) : QString();
    // A click has already checked the button, but a call from code has not. setChecked does not
    // emit idClicked, so this cannot call alege again.
    if (QAbstractButton *b = m_grup->button(rand); b && !b->isChecked())
        b->setChecked(true);
    const bool alt = m_ales->isEmpty();
    m_alt->setVisible(alt);
    adjustSize(); // the field takes its room below the rows
    if (alt)
        m_scris->setFocus();
}

void _MotivAnulare::confirma()
{
    const std::optional<QString> motiv = registru::motivAles(m_ales, m_scris->text());
    if (!motiv) {
        m_eroare->arata(u"Alegeți sau scrieți motivul anulării."_s);
        return;
    }
    // Set before accept, so whoever reacts to the dialog's end already finds the reason in
    // motiv().
    m_motiv = motiv;
    accept();
}
