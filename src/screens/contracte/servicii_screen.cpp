/*
 * Lists the services in cards and edits them in a form dialog. _incarca reads them into m_stare
 * and _construiesteLista turns that state into a loading page, an error page or rows. A click on a
 * row, its pencil or the plus button opens _formular, which sends an update for an existing
 * service and an add for a new one. An accepted dialog starts _incarca again, so the list shows
 * what the back office returns and not the form's own values.
 */
#include "screens/contracte/servicii_screen.h"

#include "foundation/api_errors.h"
#include "core/contracte/contracte_service.h"
#include "core/contracte/module_servicii_logic.h"
#include "core/contracte/raspuns_acceptat.h"
#include "screens/contracte/contracte_ui.h"
#include "widgets/campuri_formular.h"
#include "widgets/lista_carduri.h"
#include "widgets/dialog_salvare.h"
#include "widgets/dialog_simplu.h"
#include "widgets/garda_modificari.h"
#include "widgets/ruleaza_fundal.h"
#include "widgets/tema.h"
#include "widgets/text_crescator.h"
#include "widgets/verificare_camp.h"

#include <QHBoxLayout>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// Returns the box that cutieCamp puts around the control. When the caller passes eroare, an error
// label is added under the control and handed back through it; the box is its parent.
QWidget *campServiciu(const QString &eticheta, QWidget *control, QWidget *parent, QLabel **eroare = nullptr)
{
    QVBoxLayout *l = kit::cutieCamp(eticheta, control, parent);
    if (eroare) {
        *eroare = kit::eroareCamp(QString(), l->parentWidget());
        l->addWidget(*eroare);
    }
    // The layout's parent is the box itself, and this is what the caller must place in the form.
    return l->parentWidget();
}

} // namespace

ServiciiScreen::ServiciiScreen(QWidget *parent) : QWidget(parent)
{
    setObjectName(u"serviciiScreen"_s);
    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(12, 12, 12, 0);
    m_pagini = new contracte_ui::PaginiLista(contracte_ui::mesajCentrat(u"Niciun serviciu"_s, u"golServicii"_s, this),
                                             [this] { kit::ruleazaFundal(_incarca()); }, this);
    kit::ListaCarduri *lista = m_pagini->lista();
    lista->setObjectName(u"listaServicii"_s);
    lista->setAccessibleName(u"Servicii"_s);
    // Enter (or a click) on a service edits it, as its pencil does.
    connect(lista, &kit::ListaCarduri::deschide, this, [this](int rand) { _formular(m_stare.servicii.at(rand)); });
    // The row number is used directly as an index into m_stare.servicii. This holds because
    // _construiesteLista adds one row per service in the same order, so filtering or sorting the
    // rows there would open the wrong service.
    connect(lista, &kit::ListaCarduri::actiune, this, [this](int rand, const QString &) {
        _formular(m_stare.servicii.at(rand));
    });
    root->addWidget(m_pagini, 1);
    m_plus = contracte_ui::butonPlus(u"plusServiciu"_s, this);
    // std::nullopt asks for an empty form, whose save adds a service.
    connect(m_plus, &QToolButton::clicked, this, [this] { _formular(std::nullopt); });
    // m_stare.loading starts as true, so this shows the loading page before the first read begins.
    _construiesteLista();
    kit::ruleazaFundal(_incarca());
}

ServiciiScreen::~ServiciiScreen() = default;

QCoro::Task<> ServiciiScreen::_incarca()
{
    // The helper gets the state fields to fill and a callback to redraw with, so m_stare and the
    // visible page are changed through it during the read.
    auto sarcina = contracte_ui::incarcaSectiune(this, m_cereri, &contracte::ContracteService::getServicii,
                                                 m_stare.loading, m_stare.servicii, m_stare.eroare,
                                                 [this] { _construiesteLista(); });
    const contracte_ui::IncarcareSectiune citire = co_await std::move(sarcina);
    // A reading that throws leaves the previous list, without a message.
    if (!citire.curenta)
        co_return;
    _construiesteLista();
}

void ServiciiScreen::_construiesteLista()
{
    // Loading is tested first, so a reload covers an earlier error or list until its result is in.
    if (m_stare.loading)
        return m_pagini->arataIncarcare();
    if (m_stare.eroare)
        return m_pagini->arataEroare(*m_stare.eroare);
    QList<kit::RandCard> randuri;
    randuri.reserve(m_stare.servicii.size());
    // std::as_const keeps the range loop from detaching, and so deep copying, the implicitly
    // shared list.
    for (const Serviciu &s : std::as_const(m_stare.servicii)) {
        // A service without an id gets an invalid QVariant as its row key.
        randuri.append(contracte_ui::randEditabil(s.id ? QVariant(*s.id) : QVariant(), u"build"_s, s.denumire, contracte::subtitluServiciu(s), u"editServiciu"_s));
    }
    m_pagini->arataRanduri(std::move(randuri));
    // The plus button lies over the pages, so it is raised again after the rows are shown to stay
    // on top and clickable.
    m_plus->raise();
}

// Opens the form and returns at once, without waiting for the user. The service is taken by value,
// so a list reload can't change what the form edits. The returned pointer is good only until the
// dialog closes, because WA_DeleteOnClose then destroys it.
kit::DialogSalvare *ServiciiScreen::_formular(std::optional<Serviciu> serviciu)
{
    auto *dialog = new kit::DialogSalvare(serviciu ? u"Editează serviciu"_s : u"Serviciu nou"_s, 400, this);
    dialog->setObjectName(u"formularServiciu"_s);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    QVBoxLayout *l = dialog->continut();
    l->addWidget(kit::titluInDialog(dialog->windowTitle(), dialog));
    l->setSpacing(8);
    auto *denumire = new QLineEdit(serviciu ? serviciu->denumire : QString(), dialog);
    denumire->setObjectName(u"denumireServiciu"_s);
    l->addWidget(campServiciu(u"Denumire *"_s, denumire, dialog));
    auto *descriere = new kit::TextCrescator(dialog, 6);
    descriere->setObjectName(u"descriereServiciu"_s);
    descriere->setText(serviciu ? serviciu->descriere.value_or(QString()) : QString());
    // Room for two lines of text plus 14 pixels: a line spacing of 16 gives 16 * 2 + 14 = 46.
    descriere->setMinimumHeight(descriere->fontMetrics().lineSpacing() * 2 + 14);
    l->addWidget(campServiciu(u"Descriere"_s, descriere, dialog));
    auto *unitate = new QLineEdit(serviciu ? serviciu->unitateMasura.value_or(QString()) : QString(), dialog);
    unitate->setObjectName(u"unitateServiciu"_s);
    // A service without a price opens with a blank field, which stays distinct from a price of
    // zero.
    auto *pret = new QLineEdit(serviciu && serviciu->pretUnitar ? contracte::textPret(*serviciu->pretUnitar) : QString(),
                               dialog);
    pret->setObjectName(u"pretServiciu"_s);
    // This is only a hint for on-screen keyboards and doesn't stop letters from being typed, so
    // the text is still checked below.
    pret->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    // campServiciu fills this in when the price field is built; it must not be used before that.
    QLabel *eroarePret = nullptr;
    auto *rand = new QHBoxLayout;
    rand->addWidget(campServiciu(u"UM (oră, lună, buc)"_s, unitate, dialog), 1, Qt::AlignTop);
    rand->addWidget(campServiciu(u"Preț unitar"_s, pret, dialog, &eroarePret), 1, Qt::AlignTop);
    eroarePret->setObjectName(u"eroarePretServiciu"_s);
    // The field check calls the same corpServiciu as the save, so both apply one price rule. The
    // other arguments are left empty because only eroarePret is read from the result.
    new kit::VerificareCamp(pret, u"Preț unitar"_s, [](const QString &text) {
        return contracte::corpServiciu(std::nullopt, {}, {}, {}, text).eroarePret;
    }, eroarePret);
    l->addLayout(rand);
    l->addStretch(1);
    // Runs at save time and reads the widgets then, so it sees the final text. The service is
    // captured by value; the widget pointers are valid only while the dialog lives.
    dialog->setSalvare([serviciu, denumire, descriere, unitate, pret, eroarePret]() -> QCoro::Task<> {
        const contracte::CorpServiciu corp =
            contracte::corpServiciu(serviciu, denumire->text(), descriere->text(), unitate->text(), pret->text());
        // The label is refreshed on each save attempt, so a corrected price also removes its old
        // message.
        eroarePret->setText(corp.eroarePret);
        eroarePret->setVisible(!corp.eroarePret.isEmpty());
        // No service could be built from the fields, so the throw ends the save before a request
        // is sent.
        if (!corp.serviciu)
            throw ApiMesajError(corp.eroarePret);
        const Serviciu s = *corp.serviciu;
        QJsonObject raspuns;
        // The service the form was opened with decides between update and add, not the contents of
        // the fields.
        if (serviciu)
            raspuns = co_await contracte::ContracteService::updateServiciu(s);
        else
            raspuns = co_await contracte::ContracteService::addServiciu(s);
        contracte::cereAcceptat(raspuns);
    });
    kit::GardaModificari::dupaCampuri(dialog)->setButonSalvare(dialog->butonSalveaza());
    // Only acceptance reloads the list; a cancelled form leaves it untouched.
    connect(dialog, &QDialog::accepted, this, [this] { kit::ruleazaFundal(_incarca()); });
    dialog->open();
    return dialog;
}
