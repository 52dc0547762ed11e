/*
 * Shows one text field per key and hands their trimmed values to a save function given by the
 * caller. Both save buttons run _salveaza, which checks the fields, takes the values from date()
 * and awaits the save with the dialog still open. Which button asked is kept in m_aplica until the
 * dialog is accepted, when salvate passes it on. After a refusal the focus returns to a field.
 */
#include "screens/overprint/dialog_date_comune.h"

#include "screens/overprint/dialog_date_overprint.h"
#include "widgets/dialog_salvare.h"
#include "widgets/garda_modificari.h"
#include "widgets/pictograme.h"
#include "widgets/regula_dialog.h"
#include "widgets/ruleaza_fundal.h"
#include "widgets/subsol_dialog.h"
#include "widgets/tema.h"
#include "widgets/verificare_camp.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::StringLiterals;

// Both lists are read only while the dialog is built; no connection keeps a reference to them, so
// the caller may pass temporaries.
DialogDateComuneOverprint::DialogDateComuneOverprint(const Descriere &descriere, const QList<Camp> &campuri,
                                                     Salvare salvare, QWidget *parent)
    : QDialog(parent), m_salvare(std::move(salvare))
{
    setObjectName(descriere.nume);
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(descriere.titlu);
    auto *l = new QVBoxLayout(this);
    auto *scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *corp = new QWidget(scroll);
    corp->setFixedWidth(descriere.latime);
    auto *cl = new QVBoxLayout(corp);
    auto *nota = new QLabel(descriere.nota, corp);
    nota->setWordWrap(true);
    kit::ton(nota, kit::Ton::secundar);
    nota->setStyleSheet(u"font-size: 11pt;"_s);
    cl->addWidget(nota);
    auto *form = new QFormLayout;
    for (const Camp &c : campuri) {
        auto *e = new QLineEdit(c.valoare, corp);
        e->setObjectName(u"comun_"_s + c.cheie);
        // textEdited fires for the user's typing but not for setText, so m_ultimulCamp stays null
        // until something is typed.
        connect(e, &QLineEdit::textEdited, this, [this, e] { m_ultimulCamp = e; });
        // The row may hold a column wrapped around the field, so m_campuri keeps the field itself
        // and not what campRand returns.
        form->addRow(c.eticheta, overprint_ui::campRand(e, c.cheie, c.eticheta));
        m_campuri.append({c.cheie, e});
    }
    cl->addLayout(form);
    cl->addStretch(1);
    scroll->setWidget(corp);
    scroll->setMinimumWidth(descriere.latime + 24);
    // Measured once the rows are in: content 300 high asks for 300, content 700 high asks for 420
    // and scrolls.
    scroll->setMinimumHeight(std::min(420, corp->sizeHint().height()));
    l->addWidget(scroll, 1);

    m_eroare = kit::eroareSalvare(this);
    l->addWidget(m_eroare);

    m_butoane = kit::subsolDialog(this);
    m_butoane->addButton(u"Renunță"_s, QDialogButtonBox::RejectRole);
    QPushButton *salveaza = m_butoane->addButton(u"Salvează"_s, QDialogButtonBox::AcceptRole);
    salveaza->setObjectName(descriere.numeSalveaza);
    connect(m_butoane, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(salveaza, &QPushButton::clicked, this, [this] { kit::ruleazaFundal(_salveaza(false)); });
    if (!descriere.textAplica.isEmpty()) {
        QPushButton *aplica = m_butoane->addButton(descriere.textAplica, QDialogButtonBox::ActionRole);
        aplica->setObjectName(descriere.numeAplica);
        aplica->setIcon(kit::pictograma(u"done_all"_s, Qt::white, 18));
        kit::varianta(aplica, kit::Varianta::plin);
        connect(aplica, &QPushButton::clicked, this, [this] { kit::ruleazaFundal(_salveaza(true)); });
    }
    l->addWidget(m_butoane);
    // m_aplica is read when the dialog is accepted, not when this is connected, so it holds the
    // choice of the save that ran.
    connect(this, &QDialog::accepted, this, [this] { Q_EMIT salvate(m_aplica); });
    // Filled: what the fields hold now is what is stored.
    kit::GardaModificari::dupaCampuri(this)->setButonSalvare(salveaza);
}

QJsonObject DialogDateComuneOverprint::date() const
{
    QJsonObject date;
    for (const auto &[cheie, e] : m_campuri)
        date.insert(cheie, e->text().trimmed());
    return date;
}

QCoro::Task<> DialogDateComuneOverprint::_salveaza(bool aplica)
{
    // Leaving here, before m_aplica is set, keeps a second press from changing what the running
    // save will report.
    if (kit::salvareInCurs(this) || kit::opresteLaGreseala(this))
        co_return;
    // The dialog deletes itself on close, which can happen during the await; after it, self must
    // be tested before any member is used.
    QPointer<DialogDateComuneOverprint> self(this);
    m_aplica = aplica;
    // The values are read now and copied with the function, so the save does not depend on the
    // fields or on the dialog's lifetime.
    std::function<QCoro::Task<>()> salvare = [s = m_salvare, d = date()] { return s(d); };
    // Every button off while it runs: a press of the other save would send a second one.
    co_await kit::salveazaDeschis(this, m_butoane, m_eroare, std::move(salvare));
    if (!self || !isVisible())
        co_return;
    // Refused: back to the field typed in last (the buttons were off and lost the focus).
    QLineEdit *camp = m_ultimulCamp ? m_ultimulCamp.data() : m_campuri.isEmpty() ? nullptr : m_campuri.first().second;
    // With nothing typed yet the first field is taken; a dialog without fields gives null.
    if (camp)
        camp->setFocus(Qt::OtherFocusReason);
}
