/*
 * Builds a dialog over two separate records: the unit's header data, read and written through
 * ContracteAdminService, and the additional data with the two signatories, handled by ApiService.
 * The first show starts _incarca(), which fills the fields and keeps the loaded values as a
 * baseline. _salveaza() compares the fields with that baseline and sends each record only if it
 * differs. Both coroutines change the state flags and then call _redeseneaza(), which derives the
 * visible page, the error text and the buttons from them.
 */
#include "screens/documente_word/dialog_antet_documente.h"

#include "core/api_service.h"
#include "core/contracte/contracte_admin_service.h"
#include "core/documente_word/scim_logic.h"
#include "foundation/json_util.h"
#include "core/sesiune/auth_provider.h"
#include "platform/system/app_error.h"
#include "screens/documente_word/scim_ui.h"
#include "widgets/garda_modificari.h"
#include "widgets/inel_progres.h"
#include "widgets/linie_separare.h"
#include "widgets/pagini_stare.h"
#include "widgets/regula_dialog.h"
#include "widgets/ruleaza_fundal.h"
#include "widgets/tema.h"
#include "widgets/text_simplu.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// Adds a small label and its line edit to the column and returns the edit. The name becomes the
// object name, so a field can also be found among the dialog's children by its key.
QLineEdit *campAntet(const QString &nume, const QString &eticheta, const QString &indiciu, QWidget *parent,
                     QVBoxLayout *col)
{
    col->addWidget(kit::textSimplu(eticheta, parent, u"color:#616161;font-size:11px;margin-top:4px;"_s));
    auto *c = new QLineEdit(parent);
    c->setObjectName(nume);
    c->setPlaceholderText(indiciu);
    col->addWidget(c);
    return c;
}

} // namespace

// Page 0 of the stack is the loading page and page 1 the form; _redeseneaza() selects them by
// index, so the order of the addWidget calls matters. No data is requested here, that waits for
// the first show.
_DialogAntetDocumente::_DialogAntetDocumente(QWidget *parent) : QDialog(parent)
{
    QVBoxLayout *col = scim_ui::cadruDialog(this, u"dialogAntetDocumente"_s, u"badge"_s, u"Antetul documentelor"_s);
    m_pagini = new QStackedWidget(this);
    m_pagini->addWidget(kit::paginaIncarcare(m_pagini));
    auto *scroll = new QScrollArea(m_pagini);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *form = new QWidget(scroll);
    auto *campuri = new QVBoxLayout(form);
    campuri->addWidget(kit::textSimplu(
        u"Se completează automat în antetul documentelor SCIM descărcate. Sunt aceleași date ca în Contracte → „Date "
        u"unitate” și Foi matricole → „Date unitate” — o modificare aici se vede și acolo."_s,
        form, u"color:#757575;"_s));
    // The map key is the record's own key, which _incarca() uses to fill the field and _salveaza()
    // to find what changed. The two signatories stay out of this map because they belong to the
    // other record.
    for (const scim::CampAntet &c : scim::campuriAntet())
        m_campuri.insert(c.cheie, campAntet(c.cheie, c.eticheta, c.indiciu, form, campuri));
    auto *linie = kit::linieSeparare(form);
    linie->setStyleSheet(u"margin-top:8px;"_s);
    campuri->addWidget(linie);
    campuri->addWidget(kit::textSimplu(u"Semnături"_s, form, u"font-weight:bold;"_s));
    campuri->addWidget(kit::textSimplu(u"Se folosesc când în încadrarea unității nu sunt trecuți directorul / secretarul care "
                                 u"semnează."_s,
                                 form, u"color:#757575;font-size:11px;"_s));
    m_director = campAntet(u"director"_s, u"Directorul (nume și prenume)"_s, {}, form, campuri);
    m_secretar = campAntet(u"secretar"_s, u"Secretarul (nume și prenume)"_s, {}, form, campuri);
    m_textEroare = kit::textSimplu({}, form, u"color:#B71C1C;"_s);
    m_textEroare->setObjectName(u"eroareAntet"_s);
    campuri->addWidget(m_textEroare);
    campuri->addStretch();
    scroll->setWidget(form);
    m_pagini->addWidget(scroll);
    col->addWidget(m_pagini, 1);
    const scim_ui::Butoane butoane = scim_ui::butoaneSalvare(this, col);
    m_renunta = butoane.renunta;
    m_salveaza = butoane.salveaza;
    connect(m_salveaza, &QPushButton::clicked, this, [this] { kit::ruleazaFundal(_salveaza()); });
    resize(600, 680);
    m_garda = kit::GardaModificari::dupaCampuri(this);
    m_garda->setButonSalvare(m_salveaza);
    _redeseneaza();
}

void _DialogAntetDocumente::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // A dialog can be shown again after being hidden; the flag keeps a later show from loading
    // again over what the user has typed.
    if (!m_pornit) {
        m_pornit = true;
        kit::ruleazaFundal(_incarca());
    }
}

void _DialogAntetDocumente::_redeseneaza()
{
    m_pagini->setCurrentIndex(m_incarcare ? 0 : 1);
    m_textEroare->setText(m_eroare);
    m_textEroare->setVisible(!m_eroare.isEmpty());
    m_renunta->setEnabled(!m_salvare);
    // m_incarcat differs from !m_incarcare: after a failed load both m_incarcare and m_incarcat
    // are false, so the form page appears with the error but Save stays disabled, and empty fields
    // can't be sent over the real record.
    m_salveaza->setEnabled(!m_incarcare && !m_salvare && m_incarcat);
    kit::inelInButon(m_salveaza, m_salvare, 16, Qt::white);
    Q_EMIT stareSchimbata();
}

QCoro::Task<> _DialogAntetDocumente::_incarca()
{
    // The dialog may be destroyed while a request is pending. The pointer then turns null, so it
    // is checked after each co_await, and first in the catch, before any member is touched.
    QPointer<_DialogAntetDocumente> self(this);
    const std::optional<UserSession> sesiune = authProvider().state().session;
    if (!sesiune)
        co_return;
    try {
        const QJsonObject unitate =
            co_await contracte::ContracteAdminService::_instance().fetchDateUnitateRaw(sesiune->token, sesiune->judetCod);
        if (!self)
            co_return;
        // Both answers are awaited before the first field is set. If either request fails, the
        // form isn't left half filled and m_incarcat stays false.
        const QJsonObject suplimentare = co_await ApiService::instance().fmDateSuplimentareGet();
        if (!self)
            co_return;
        const QMap<QString, QString> valori = contracte::ContracteAdminService::_valoriText(unitate);
        for (const scim::CampAntet &c : scim::campuriAntet()) {
            // The baseline gets the same text as the field. A key absent from the answer gives an
            // empty string in both.
            m_antetIncarcat.insert(c.cheie, valori.value(c.cheie));
            m_campuri.value(c.cheie)->setText(valori.value(c.cheie));
        }
        m_suplimentare = suplimentare;
        m_director->setText(json::text(suplimentare, u"director"));
        m_secretar->setText(json::text(suplimentare, u"secretar"));
        m_incarcat = true;
        m_garda->marcheazaSalvat();
    } catch (...) {
        if (!self)
            co_return;
        m_eroare = u"Datele unității nu au putut fi citite."_s;
    }
    m_incarcare = false;
    _redeseneaza();
}

// Saves in two steps, the header record first and the signatories second, and accepts the dialog
// when both have passed or had nothing to send. An exception in either step keeps the dialog open
// with a message, and a failed first step means the second isn't tried.
QCoro::Task<> _DialogAntetDocumente::_salveaza()
{
    QPointer<_DialogAntetDocumente> self(this);
    if (m_salvare || !m_incarcat)
        co_return;
    // A name made only of spaces counts as empty, because of trimmed(). The key must remain in
    // scim::campuriAntet(), since value() would otherwise return a null pointer that is
    // dereferenced here.
    if (m_campuri.value(u"UNITATEA_PJ"_s)->text().trimmed().isEmpty()) {
        m_eroare = u"Denumirea unității nu poate rămâne goală."_s;
        _redeseneaza();
        co_return;
    }
    const std::optional<UserSession> sesiune = authProvider().state().session;
    m_salvare = true;
    m_eroare.clear();
    _redeseneaza();
    // Esc and the close button wait for the answer, which this dialog then shows.
    const kit::GardaSalvare garda(this);
    try {
        QMap<QString, QString> acum;
        for (auto it = m_campuri.cbegin(); it != m_campuri.cend(); ++it)
            acum.insert(it.key(), it.value()->text());
        const QMap<QString, QString> schimbat = scim::antetSchimbat(m_antetIncarcat, acum);
        if (!schimbat.isEmpty()) {
            // The session is needed just for this record, so its absence matters only when there
            // are header changes. The exception goes to the catch below, which also leads to
            // m_salvare being reset.
            if (!sesiune)
                throw AppError(u"Sesiune încheiată."_s);
            QMap<QString, std::optional<QString>> valori;
            for (auto it = schimbat.cbegin(); it != schimbat.cend(); ++it)
                valori.insert(it.key(), it.value());
            co_await contracte::ContracteAdminService::_instance().updateDateUnitate(valori, sesiune->token,
                                                                                    sesiune->judetCod);
            if (!self)
                co_return;
            // A failure of the signatories' save below leaves these saved: they count as loaded now.
            for (auto it = schimbat.cbegin(); it != schimbat.cend(); ++it)
                m_antetIncarcat.insert(it.key(), it.value());
        }
        const QString director = m_director->text().trimmed();
        const QString secretar = m_secretar->text().trimmed();
        // Both sides are trimmed, so a trailing space added to a name doesn't cause a request.
        if (director != json::text(m_suplimentare, u"director").trimmed()
            || secretar != json::text(m_suplimentare, u"secretar").trimmed()) {
            // The form edits two of these five values. The other three are passed on as they were
            // loaded.
            ApiFoiMatricole::DateUnitate date{director, secretar, json::text(m_suplimentare, u"antet"),
                                              json::text(m_suplimentare, u"minister"), json::text(m_suplimentare, u"cif")};
            co_await ApiService::instance().fmDateSuplimentareSave(date);
            if (!self)
                co_return;
        }
        accept();
        co_return;
    } catch (...) {
        if (!self)
            co_return;
        m_eroare = u"Salvarea nu a reușit. Încercați din nou."_s;
    }
    // Reached only after a failure, since success returns right after accept(). Clearing the flag
    // makes Save available for another try.
    m_salvare = false;
    _redeseneaza();
}
