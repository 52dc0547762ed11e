/*
 * Lists the legal holidays of one school year and lets the user add or delete them through
 * ApiService. The constructor stacks three pages (loading, message, list) and starts _load, which
 * stores either rows or an error text; _deseneaza then picks the page from m_incarcare, m_eroare
 * and m_sarbatori. Adding and deleting never edit the rows held here: after a success each runs
 * _load again, so the list shows what the server returns. The add dialog does its own saving and
 * reports only whether it was accepted.
 */
#include "screens/condica/condica_sarbatori_screen.h"

#include "core/api_service.h"
#include "core/condica/condica_logica.h"
#include "foundation/json_util.h"
#include "platform/system/app_error.h"
#include "screens/condica/condica_ui.h"
#include "widgets/bara_ecran.h"
#include "widgets/veridan_app_bar.h"
#include "widgets/buton_data.h"
#include "widgets/dialog_salvare.h"
#include "widgets/garda_modificari.h"
#include "widgets/lista_carduri.h"
#include "widgets/pagini_stare.h"
#include "widgets/pictograme.h"
#include "widgets/raspuns_dialog.h"
#include "widgets/ruleaza_fundal.h"
#include "widgets/snack_bar.h"
#include "widgets/subsol_dialog.h"
#include "widgets/tema.h"

#include <QDialog>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// The new holiday: a name and a range of days; "Adaugă" saves it once both days are set, with
// the dialog open: a refusal stays in it under what was typed, a success closes it.
class DialogSarbatoare final : public QDialog
{
public:
    DialogSarbatoare(int idAn, QWidget *parent) : QDialog(parent)
    {
        setObjectName(u"dialogSarbatoare"_s);
        setWindowTitle(u"Adaugă sărbătoare legală"_s);
        setFixedWidth(420);
        auto *l = new QVBoxLayout(this);
        denumire = new QLineEdit(this);
        denumire->setObjectName(u"denumire"_s);
        denumire->setPlaceholderText(u"Denumire (ex: Ziua Națională)"_s);
        l->addWidget(denumire);
        perioada = new kit::ButonInterval(condica_ui::limite(), std::nullopt,
                                          {.gol = u"Alege perioada"_s,
                                           .titlu = u"Perioada"_s,
                                           .forma = condica_admin::fmtRo,
                                           .pictograma = u"date_range"_s},
                                          this);
        perioada->setObjectName(u"alegePerioada"_s);
        // garda is still null when this is connected. The lambda reads it only once a period is
        // chosen, by which time the constructor has set it.
        connect(perioada, &kit::ButonInterval::ales, this, [this](QDate de, QDate pana) {
            zile = std::pair(de, pana);
            garda->marcheazaModificat();
        });
        l->addWidget(perioada);
        QLabel *eroare = kit::eroareSalvare(this);
        l->addWidget(eroare);
        QDialogButtonBox *b = kit::subsolDialog(this);
        QPushButton *renunta = kit::butonSubsol(b, u"Renunță"_s, QDialogButtonBox::RejectRole, u"renunta"_s);
        connect(renunta, &QPushButton::clicked, this, &QDialog::reject);
        QPushButton *adauga = kit::butonSubsol(b, u"Adaugă"_s, QDialogButtonBox::AcceptRole, u"adauga"_s);
        adauga->setDefault(true);
        connect(adauga, &QPushButton::clicked, this, [this, adauga, eroare, idAn] {
            // zile stays empty until a period has been picked, and until then the button sends
            // nothing.
            if (!zile)
                return;
            const std::pair<QDate, QDate> z = *zile;
            QString nume = denumire->text().trimmed();
            // A name of only spaces is trimmed to empty and saved under the general title, the
            // same one the list shows for a row without a name.
            if (nume.isEmpty())
                nume = u"Sărbătoare legală"_s;
            // The request works from copies of the days, the name and the year, so it does not
            // read the dialog's fields while it runs.
            kit::ruleazaFundal(kit::salveazaDeschis(this, adauga, eroare, [z, nume, idAn]() -> QCoro::Task<> {
                co_await ApiService::instance().condicaSecSarbatoareSalveaza(
                    condica_admin::fmtApi(z.first), condica_admin::fmtApi(z.second), nume, idAn);
            }));
        });
        l->addWidget(b);
        garda = kit::GardaModificari::dupaCampuri(this);
        garda->setButonSalvare(adauga);
    }

    kit::GardaModificari *garda = nullptr;
    QLineEdit *denumire;
    kit::ButonInterval *perioada;
    std::optional<std::pair<QDate, QDate>> zile;
};

} // namespace

SarbatoriScreen::SarbatoriScreen(int idAnScolar, QWidget *parent) : QWidget(parent), m_idAn(idAnScolar)
{
    setObjectName(u"sarbatoriScreen"_s);
    auto bara = kit::baraComuna(u"Sărbători legale"_s, this);
    auto *root = kit::coloanaCuBara(this, bara.bara);
    m_pagini = new QStackedWidget(this);
    // The order of the addWidget calls fixes the indexes used in _deseneaza: 0 loading, 1 message,
    // 2 list. A page inserted between them shifts those numbers.
    m_pagini->addWidget(kit::paginaIncarcare(m_pagini));
    m_mesaj = condica_ui::eticheta(QString(), m_pagini, u"mesaj"_s);
    m_mesaj->setAlignment(Qt::AlignCenter);
    m_pagini->addWidget(m_mesaj);
    m_lista = new kit::ListaCarduri(m_pagini);
    m_lista->setObjectName(u"listaSarbatori"_s);
    m_lista->setAccessibleName(u"Sărbători"_s);
    connect(m_lista, &kit::ListaCarduri::actiune, this, [this](int rand, const QString &) {
        // The row number indexes m_sarbatori directly, which works because _deseneaza builds one
        // card per holiday in the same order. The action's name is ignored since a card offers
        // only deletion.
        if (rand >= 0 && rand < m_sarbatori.size())
            kit::ruleazaFundal(_sterge(json::looseInt(m_sarbatori.at(rand).value(u"id"_s))));
    });
    m_pagini->addWidget(m_lista);
    root->addWidget(m_pagini, 1);
    auto *jos = new QHBoxLayout;
    jos->setContentsMargins(16, 8, 16, 16);
    jos->addStretch(1);
    auto *adauga = new QPushButton(kit::pictograma(u"add"_s, Qt::white, 18), u"Adaugă"_s, this);
    adauga->setObjectName(u"adaugaSarbatoare"_s);
    kit::varianta(adauga, kit::Varianta::plin);
    connect(adauga, &QPushButton::clicked, this, [this] { kit::ruleazaFundal(_adauga()); });
    jos->addWidget(adauga);
    root->addLayout(jos);
    // Comes last because _load draws before its first wait and so needs the pages, the message and
    // the list to exist.
    kit::ruleazaFundal(_load());
}

SarbatoriScreen::~SarbatoriScreen() = default;

QCoro::Task<> SarbatoriScreen::_load()
{
    m_incarcare = true;
    _deseneaza();
    // A refusal is shown in red, never as an empty year.
    auto sarcina = m_cereri.asteapta(
        this, ApiService::instance().condicaSecSarbatoriLista(m_idAn),
        [this](QList<QJsonObject> rows) {
            m_sarbatori = std::move(rows);
            // An error left from an earlier load must go, since _deseneaza tests it before the
            // rows and would keep showing it over fresh data.
            m_eroare.reset();
        },
        [this](const QString &text) { m_eroare = text; });
    // On false the method leaves without touching the screen's members; the loading flag is
    // cleared only after a true result.
    if (!co_await std::move(sarcina))
        co_return;
    m_incarcare = false;
    _deseneaza();
}

void SarbatoriScreen::_deseneaza()
{
    if (m_incarcare) {
        m_pagini->setCurrentIndex(0);
        return;
    }
    // The error wins over the rows: after a failed reload m_sarbatori still holds the earlier
    // holidays, but the message page is shown in their place. With no error and no rows the same
    // page carries the neutral text.
    if (m_eroare || m_sarbatori.isEmpty()) {
        m_mesaj->setText(m_eroare.value_or(u"Nicio sărbătoare adăugată pentru acest an."_s));
        kit::ton(m_mesaj, m_eroare ? kit::Ton::eroare : kit::Ton::secundar);
        m_pagini->setCurrentIndex(1);
        return;
    }
    QList<kit::RandCard> randuri;
    // Card i must stand for m_sarbatori[i], because the delete action finds its holiday by
    // position. Skipping or sorting rows here would delete the wrong one.
    for (const QJsonObject &s : std::as_const(m_sarbatori)) {
        kit::RandCard r;
        r.id = json::looseInt(s.value(u"id"_s));
        r.icon = u"flag"_s;
        r.culoareIcon = QColor(0xEF, 0x6C, 0x00);
        const QString nume = json::text(s, u"motivare");
        r.titlu = nume.isEmpty() ? u"Sărbătoare legală"_s : nume;
        r.titluBold = true;
        r.subtitlu = condica_admin::fmtData(s.value(u"data_start"_s)) + u" → "_s + condica_admin::fmtData(s.value(u"data_stop"_s));
        r.culoareSubtitlu = QColor(0xFF212121);
        r.actiuni = {{u"stergeSarbatoare"_s, u"delete"_s, u"Șterge"_s, QColor(0xC6, 0x28, 0x28)}};
        randuri.append(r);
    }
    m_lista->setRanduri(std::move(randuri));
    m_lista->arataRanduri();
    m_pagini->setCurrentIndex(2);
}

QCoro::Task<> SarbatoriScreen::_sterge(int id)
{
    // The screen can be closed while the server answers, so self is tested before any member is
    // used, on success and on failure alike.
    QPointer<SarbatoriScreen> self(this);
    try {
        co_await ApiService::instance().condicaSecSarbatoareSterge(id);
        if (self)
            co_await _load();
    } catch (...) {
        if (self)
            kit::snack(this, mesajEroare(std::current_exception()), condica_ui::kRosuCd);
    }
}

QCoro::Task<> SarbatoriScreen::_adauga()
{
    QPointer<SarbatoriScreen> self(this);
    // The dialog is a child of the screen and is destroyed with it. The pointer turns null in that
    // case, so deleteLater is called only on a dialog that still exists.
    QPointer<DialogSarbatoare> dialog = new DialogSarbatoare(m_idAn, this);
    const int raspuns = co_await kit::raspunsDialog(dialog);
    if (dialog)
        dialog->deleteLater();
    // The holiday is already saved when the dialog is accepted, so all that remains is to read the
    // list again. A cancelled dialog causes no request.
    if (self && raspuns == QDialog::Accepted)
        co_await _load();
}
