/*
 * Two dialogs and a notice that write to the registry: a form that adds or changes an entry, a
 * notice showing the number an entry received, and a dialog that reserves several numbers at once.
 * Both dialogs hand the session a function that takes the API, wait for it, wait for the session's
 * own refresh, and only then store the result and emit their signal. A busy flag shared by the
 * buttons and the public entry points keeps a second request from starting. The dialog may be
 * destroyed during a wait, so each coroutine checks a guarded pointer before it touches a member
 * again.
 */
#include "screens/registru/registru_document.h"

#include "core/app_theme.h"
#include "core/ceas.h"
#include "core/providers/registru_sesiune.h"
#include "screens/registru/registru_comun.h"
#include "widgets/flow_layout.h"
#include "widgets/pictograme.h"
#include "widgets/raspuns_dialog.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// Cuts the starting text to the limit, so a longer stored value opens shortened and is saved that
// way: an issuer of 120 characters shows its first 100. The object name set here is also what
// cuEticheta() builds the counter's name from.
QLineEdit *campTextRegistru(const QString &nume, const QString &text, int limita, QWidget *parent)
{
    auto *camp = new QLineEdit(text.left(limita), parent);
    camp->setObjectName(nume);
    camp->setMaxLength(limita);
    return camp;
}

// The label, the field and its character counter.
QWidget *cuEticheta(const QString &eticheta, QWidget *camp, int limita, QWidget *parent)
{
    auto *w = new QWidget(parent);
    auto *l = new QVBoxLayout(w);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(2);
    auto *titlu = new QLabel(eticheta, w);
    titlu->setTextFormat(Qt::PlainText);
    titlu->setWordWrap(true);
    titlu->setStyleSheet(u"color:#546E7A;font-size:9pt;"_s);
    l->addWidget(titlu);
    l->addWidget(camp);
    // A limit of 0 or less leaves out the counter.
    if (limita > 0) {
        auto *contor = new QLabel(w);
        // The field must already have its name at this point: "emitent" gives a counter called
        // "emitentContor".
        contor->setObjectName(camp->objectName() + u"Contor"_s);
        contor->setAlignment(Qt::AlignRight);
        contor->setStyleSheet(u"color:#757575;font-size:8pt;"_s);
        // The label and the limit are captured by value because this lambda outlives the function
        // inside the connections below. The label is also their context object, so they end with
        // it.
        auto arata = [contor, limita](qsizetype n) { contor->setText(u"%1/%2"_s.arg(n).arg(limita)); };
        if (auto *linie = qobject_cast<QLineEdit *>(camp)) {
            QObject::connect(linie, &QLineEdit::textChanged, contor, [arata](const QString &t) { arata(t.size()); });
            // textChanged reports later edits only, so the first count is written by hand; a
            // prefilled field would otherwise start with an empty counter.
            arata(linie->text().size());
        } else if (auto *text = qobject_cast<QPlainTextEdit *>(camp)) {
            QObject::connect(text, &QPlainTextEdit::textChanged, contor,
                             [arata, text] { arata(text->toPlainText().size()); });
            arata(text->toPlainText().size());
        }
        l->addWidget(contor);
    }
    return w;
}

// Picks a list by number: 0 for compartments, 1 for ways of resolving, anything else for
// recipients. Gives an empty list while the session has none, so the form can open before they
// arrive and be filled by _reincarcaListe().
QList<ElementLista> listaDinSesiune(const RegistruSesiune &sesiune, int care)
{
    if (!sesiune.liste())
        return {};
    const Liste &l = *sesiune.liste();
    return care == 0 ? l.compartimente : care == 1 ? l.modRezolvare : l.destinatar;
}

} // namespace

// The two optionals choose the mode. With `document` the form edits that entry; with only `sursa`
// it registers a new one prefilled from it; with neither it starts blank.
RegistruFormDialog::RegistruFormDialog(RegistruSesiune &sesiune, int idAnul, std::optional<DocumentRegistru> document,
                                       std::optional<DocumentRegistru> sursa, QWidget *parent)
    : QDialog(parent), m_sesiune(sesiune), m_idAnul(idAnul), m_document(std::move(document))
{
    setObjectName(u"registruFormDialog"_s);
    setWindowTitle(registru::titluFormular(m_document ? &*m_document : nullptr, sursa ? &*sursa : nullptr));
    setModal(true);
    resize(680, 640);
    // The edited document wins over the source if both are given.
    const DocumentRegistru *din = m_document ? &*m_document : sursa ? &*sursa : nullptr;
    const registru::CampuriIntrare start = din ? registru::CampuriIntrare::din(*din) : registru::CampuriIntrare{};
    // Only a new entry gets a date here, starting at today. An edited one shows its date as fixed
    // text, and _salveaza() does not send m_data for it.
    if (!m_document)
        m_data = ceas::azi();
    // The date widgets are local to this constructor, so these members hold the current dates. The
    // change handlers below update them and campuri() reads them.
    m_dataEmitent = start.dataEmitent;
    m_dataExpedierii = start.dataExpedierii;

    auto *exterior = new QVBoxLayout(this);
    auto *titlu = new QLabel(windowTitle(), this);
    titlu->setObjectName(u"titluFormular"_s);
    titlu->setTextFormat(Qt::PlainText);
    titlu->setStyleSheet(u"font-size:14pt;font-weight:bold;"_s);
    exterior->addWidget(titlu);
    auto *derulare = new QScrollArea(this);
    derulare->setWidgetResizable(true);
    derulare->setFrameShape(QFrame::NoFrame);
    auto *continut = new QWidget(derulare);
    auto *l = new QVBoxLayout(continut);
    derulare->setWidget(continut);
    exterior->addWidget(derulare, 1);

    // The copy note appears only for a new entry made from another. Its second sentence is added
    // when the source has a file, since that file is not carried over.
    if (!m_document && sursa) {
        auto *nota = new QLabel(continut);
        nota->setObjectName(u"notaCopie"_s);
        nota->setTextFormat(Qt::PlainText);
        nota->setWordWrap(true);
        nota->setStyleSheet(u"background:#E3F2FD;border-radius:6px;padding:8px;color:#0D47A1;"_s);
        nota->setText(u"Datele sunt copiate de la nr. "_s + QString::number(sursa->numarul)
                      + u". Modificați doar ce diferă."_s + (sursa->areFisier ? u" Documentul atașat nu se copiază."_s : QString()));
        l->addWidget(nota);
    }
    // A session without a profile falls back to default-constructed rights; here they only decide
    // which wording the note about the number gets.
    const DrepturiRegistru drepturi = m_sesiune.profil() ? m_sesiune.profil()->drepturi : DrepturiRegistru{};
    if (!m_document) {
        auto *rand = new QHBoxLayout;
        // The entry date cannot be cleared (false) and today is passed as its last date.
        auto *data = new CampDataRegistru(u"Data de intrare"_s, m_data, false, ceas::azi(), continut);
        data->setObjectName(u"dataIntrare"_s);
        // An empty date is ignored and the last good one is written back to the field, so m_data
        // keeps a value for the new entry.
        connect(data, &CampDataRegistru::laSchimbare, this, [this, data](std::optional<QDate> d) {
            if (d)
                m_data = d;
            data->setValoare(m_data);
        });
        rand->addWidget(data, 1);
        auto *nota = new QLabel(drepturi.modifica ? u"Numărul îl dă registrul la salvare."_s
                                                  : u"Numărul îl dă registrul la salvare. Verificați datele: după "
                                                    u"înregistrare, corecturile le face doar secretarul-șef."_s,
                                continut);
        nota->setObjectName(u"notaNumar"_s);
        nota->setWordWrap(true);
        nota->setStyleSheet(u"font-size:12px;"_s);
        rand->addWidget(nota, 1);
        l->addLayout(rand);
    } else {
        // Number and date are a plain label when editing, so this form offers no way to change
        // them.
        auto *linie = new QLabel(u"Numărul "_s + QString::number(m_document->numarul) + u" din "_s
                                     + registru::dataRo(m_document->data),
                                 continut);
        linie->setObjectName(u"liniaNumar"_s);
        l->addWidget(linie);
    }

    m_emitent = campTextRegistru(u"emitent"_s, start.emitent, 100, continut);
    l->addWidget(cuEticheta(u"Emitent"_s, m_emitent, 100, continut));

    auto *grila = new QGridLayout;
    m_numarEmitent = campTextRegistru(u"numarEmitent"_s, start.numarEmitent, 45, continut);
    grila->addWidget(cuEticheta(u"Nr. document emitent"_s, m_numarEmitent, 45, continut), 0, 0);
    auto *dataEmitent = new CampDataRegistru(u"Data document emitent"_s, m_dataEmitent, true, std::nullopt, continut);
    dataEmitent->setObjectName(u"dataEmitent"_s);
    // Unlike the entry date, this one may be cleared, so an empty value is stored as it comes.
    connect(dataEmitent, &CampDataRegistru::laSchimbare, this, [this, dataEmitent](std::optional<QDate> d) {
        m_dataEmitent = d;
        dataEmitent->setValoare(d);
    });
    grila->addWidget(dataEmitent, 0, 1, Qt::AlignTop);
    l->addLayout(grila);

    m_continut = new QPlainTextEdit(start.continutPeScurt.left(240), continut);
    m_continut->setObjectName(u"continut"_s);
    m_continut->setFixedHeight(m_continut->fontMetrics().lineSpacing() * 3 + 16);
    // QPlainTextEdit has no maximum length, so the text is cut after the change: pasting 300
    // characters keeps the first 240. setPlainText() emits textChanged again, but the nested call
    // finds 240 characters and stops. The cursor is moved to the end because replacing the text
    // sends it to the start.
    connect(m_continut, &QPlainTextEdit::textChanged, this, [this] {
        const QString text = m_continut->toPlainText();
        if (text.size() > 240) {
            m_continut->setPlainText(text.left(240));
            m_continut->moveCursor(QTextCursor::End);
        }
    });
    l->addWidget(cuEticheta(u"Conținut pe scurt"_s, m_continut, 240, continut));

    auto *grila2 = new QGridLayout;
    // The list numbers 0, 1 and 2 used for these three fields must stay the same as in
    // _reincarcaListe().
    m_compartiment = new CampListaRegistru(u"Compartimentul"_s, listaDinSesiune(m_sesiune, 0), start.compartmentul,
                                           u"business"_s, continut);
    m_compartiment->setObjectName(u"compartiment"_s);
    grila2->addWidget(m_compartiment, 0, 0);
    auto *dataExp = new CampDataRegistru(u"Data expedierii"_s, m_dataExpedierii, true, std::nullopt, continut);
    dataExp->setObjectName(u"dataExpedierii"_s);
    connect(dataExp, &CampDataRegistru::laSchimbare, this, [this, dataExp](std::optional<QDate> d) {
        m_dataExpedierii = d;
        dataExp->setValoare(d);
    });
    grila2->addWidget(dataExp, 0, 1);
    m_modRezolvare = new CampListaRegistru(u"Modul de rezolvare"_s, listaDinSesiune(m_sesiune, 1),
                                           start.modulDeRezolvare, u"task_alt"_s, continut);
    m_modRezolvare->setObjectName(u"modRezolvare"_s);
    grila2->addWidget(m_modRezolvare, 1, 0);
    m_destinatar = new CampListaRegistru(u"Destinatar"_s, listaDinSesiune(m_sesiune, 2), start.destinatar,
                                         u"send"_s, continut);
    m_destinatar->setObjectName(u"destinatar"_s);
    grila2->addWidget(m_destinatar, 1, 1);
    l->addLayout(grila2);

    m_conexare = campTextRegistru(u"conexare"_s, start.nrDeConexare, 45, continut);
    l->addWidget(cuEticheta(u"Nr. de înregistrare la care se conexează și indicativul dosarului"_s, m_conexare, 45,
                            continut));
    m_eroare = new MesajRegistru(continut);
    l->addWidget(m_eroare);
    l->addStretch(1);

    auto *butoane = new QDialogButtonBox(this);
    m_renunta = butoane->addButton(u"Renunță"_s, QDialogButtonBox::RejectRole);
    m_renunta->setObjectName(u"renunta"_s);
    // The action role keeps the button box from making this the default button when it is shown,
    // as it does with an accept button. A click only starts the save; the dialog closes later,
    // once the server has answered.
    m_salveaza = butoane->addButton(nou() ? u"Înregistrează"_s : u"Salvează"_s, QDialogButtonBox::ActionRole);
    m_salveaza->setObjectName(u"salveaza"_s);
    m_salveaza->setProperty("role", u"primary"_s);
    // With no default or auto-default button, Enter in a text field neither saves nor cancels a
    // half-filled form.
    m_salveaza->setDefault(false);
    m_salveaza->setAutoDefault(false);
    m_renunta->setAutoDefault(false);
    connect(m_renunta, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_salveaza, &QPushButton::clicked, this, [this] { salveaza(); });
    exterior->addWidget(butoane);
    // Sets the idle state and the save icon; both buttons must exist by now.
    _arataSalvare(false);
    // The lists follow the session (a value list edited meanwhile).
    connect(&m_sesiune, &RegistruSesiune::changed, this, [this] { _reincarcaListe(); });
    m_emitent->setFocus();
}

// Hands the fields new elements only and leaves the typed text and the dates alone, so a session
// change while the form is open does not reset them.
void RegistruFormDialog::_reincarcaListe()
{
    m_compartiment->setElemente(listaDinSesiune(m_sesiune, 0));
    m_modRezolvare->setElemente(listaDinSesiune(m_sesiune, 1));
    m_destinatar->setElemente(listaDinSesiune(m_sesiune, 2));
}

// Collects the form as it stands: the two optional dates from the members, the rest from the
// widgets. The entry date is not part of it; _salveaza() adds that for a new entry.
registru::CampuriIntrare RegistruFormDialog::campuri() const
{
    registru::CampuriIntrare c;
    c.emitent = m_emitent->text();
    c.numarEmitent = m_numarEmitent->text();
    c.dataEmitent = m_dataEmitent;
    c.continutPeScurt = m_continut->toPlainText();
    c.compartmentul = m_compartiment->valoare();
    c.dataExpedierii = m_dataExpedierii;
    c.modulDeRezolvare = m_modRezolvare->valoare();
    c.destinatar = m_destinatar->valoare();
    c.nrDeConexare = m_conexare->text();
    return c;
}

// The one place that changes m_ruleaza, so the flag and the buttons cannot disagree. The flag is
// what salveaza() and reject() test.
void RegistruFormDialog::_arataSalvare(bool ruleaza)
{
    m_ruleaza = ruleaza;
    m_salveaza->setEnabled(!ruleaza);
    m_renunta->setEnabled(!ruleaza);
    m_salveaza->setIcon(kit::pictograma(ruleaza ? u"hourglass_top"_s : u"save"_s, AppTheme::primary, 18));
}

// Disabling the cancel button is not enough, because Escape and the window's close button also
// arrive here. Ignoring them during a save keeps the form open to show an error.
void RegistruFormDialog::reject()
{
    if (!m_ruleaza)
        QDialog::reject();
}

// A coroutine of QCoro runs at once up to its first wait, so m_ruleaza is already set when this
// returns. A second call during the save is dropped and cannot register the entry twice.
void RegistruFormDialog::salveaza()
{
    if (!m_ruleaza)
        _salveaza();
}

QCoro::Task<void> RegistruFormDialog::_salveaza()
{
    const registru::CampuriIntrare c = campuri();
    // An entry that counts as empty is refused before the busy state is set, so there is nothing
    // to undo on this early exit.
    if (c.goale()) {
        m_eroare->arata(u"Completați emitentul sau conținutul pe scurt."_s);
        co_return;
    }
    QJsonObject corp = c.corp();
    _arataSalvare(true);
    m_eroare->arata(std::nullopt);
    // The dialog may be gone after either wait. `self` tells whether it still exists, and the
    // session is taken into a local reference because the second wait needs it before that check,
    // when reading m_sesiune could touch a destroyed dialog.
    const QPointer<RegistruFormDialog> self(this);
    RegistruSesiune &sesiune = m_sesiune;
    try {
        std::function<QCoro::Task<DocumentRegistru>(RegistruApi &)> operatie;
        if (m_document) {
            // The id and the body are captured by value, so the operation does not depend on the
            // dialog while it runs.
            const int id = m_document->idDocument;
            operatie = [id, corp](RegistruApi &api) { return api.modifica(id, corp); };
        } else {
            // The year and the entry date go only into a new entry; a change sends just the form's
            // fields.
            corp.insert(u"id_anul"_s, m_idAnul);
            corp.insert(u"data"_s, registru::isoSauGol(m_data));
            operatie = [corp](RegistruApi &api) { return api.adauga(corp); };
        }
        const DocumentRegistru intrare = co_await sesiune.apel<DocumentRegistru>(operatie);
        co_await sesiune.schimbat();
        if (!self)
            co_return;
        // The result is stored before the signal and accept(), so whoever reacts to either already
        // finds it.
        m_rezultat = intrare;
        _arataSalvare(false);
        Q_EMIT salvat(intrare);
        accept();
    } catch (const RegistruException &error) {
        if (!self)
            co_return;
        // On failure the form stays open with everything typed, and the buttons work again for
        // another try.
        _arataSalvare(false);
        m_eroare->arata(error.message());
    } catch (...) {
        // Without this reset another exception would leave m_ruleaza set, and reject() would then
        // refuse to close the form.
        if (self)
            _arataSalvare(false);
    }
}

// Resolves to true when the user asks for a duplicate and to false for any other way of closing.
// The entry is taken by value because the coroutine may outlive the caller's copy.
QCoro::Task<bool> arataNumarulRegistru(QWidget *context, DocumentRegistru intrare)
{
    auto *dialog = new QDialog(context);
    dialog->setObjectName(u"numarRegistru"_s);
    dialog->setWindowTitle(u"Înregistrat"_s);
    auto *l = new QVBoxLayout(dialog);
    auto *titlu = new QLabel(u"Înregistrat"_s, dialog);
    titlu->setStyleSheet(u"font-size:14pt;font-weight:bold;"_s);
    l->addWidget(titlu);
    l->addWidget(new QLabel(u"Numărul de înregistrare"_s, dialog), 0, Qt::AlignHCenter);
    auto *numar = new QLabel(QString::number(intrare.numarul), dialog);
    numar->setObjectName(u"numarul"_s);
    numar->setStyleSheet(u"font-size:32pt;font-weight:bold;color:%1;"_s.arg(AppTheme::primary.name()));
    l->addWidget(numar, 0, Qt::AlignHCenter);
    auto *data = new QLabel(u"din "_s + registru::dataRo(intrare.data), dialog);
    data->setObjectName(u"dataNumar"_s);
    l->addWidget(data, 0, Qt::AlignHCenter);
    l->addSpacing(12);
    l->addWidget(new QLabel(u"Scrieți numărul și data pe document."_s, dialog), 0, Qt::AlignHCenter);
    auto *butoane = new QDialogButtonBox(dialog);
    // Duplicating is the accepting answer and finishing the rejecting one, so Escape or the close
    // button counts as finished and never starts a new entry.
    QPushButton *duplica = butoane->addButton(u"Duplică"_s, QDialogButtonBox::AcceptRole);
    duplica->setObjectName(u"duplica"_s);
    duplica->setFlat(true);
    duplica->setIcon(kit::pictograma(u"content_copy"_s, AppTheme::primary, 18));
    duplica->setToolTip(u"Înregistrare nouă cu aceleași date, la numărul următor"_s);
    QPushButton *gata = butoane->addButton(u"Gata"_s, QDialogButtonBox::RejectRole);
    gata->setObjectName(u"gata"_s);
    gata->setProperty("role", u"primary"_s);
    // Set explicitly because the button box would otherwise make its accept button, the duplicate
    // one, the default; Enter has to finish.
    gata->setDefault(true);
    QObject::connect(duplica, &QPushButton::clicked, dialog, &QDialog::accept);
    QObject::connect(gata, &QPushButton::clicked, dialog, &QDialog::reject);
    l->addWidget(butoane);
    // The dialog deletes itself on closing, so after the wait only the returned code is used, not
    // the pointer.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    const int raspuns = co_await kit::raspunsDialog(dialog);
    co_return raspuns == QDialog::Accepted;
}

// Builds two pages in a stack, the request first and the result second. _redraw() switches by
// index, so the order in which they are added matters.
RegistruRezervaDialog::RegistruRezervaDialog(RegistruSesiune &sesiune, AnRegistru an, QWidget *parent)
    : QDialog(parent), m_sesiune(sesiune), m_an(an)
{
    setObjectName(u"registruRezervaDialog"_s);
    setMinimumWidth(460);
    auto *exterior = new QVBoxLayout(this);
    m_vederi = new QStackedWidget(this);
    exterior->addWidget(m_vederi);

    auto *cerere = new QWidget(m_vederi);
    auto *l = new QVBoxLayout(cerere);
    auto *titlu = new QLabel(u"Rezervă numere"_s, cerere);
    titlu->setStyleSheet(u"font-size:14pt;font-weight:bold;"_s);
    l->addWidget(titlu);
    auto *explicatie = new QLabel(u"Numerele rezervate primesc data de azi și rămân în registru ca „de completat”. "
                                  u"Le completați mai târziu; pe cele pe care nu le mai folosiți, le anulați."_s,
                                  cerere);
    explicatie->setWordWrap(true);
    l->addWidget(explicatie);
    auto *pas = new QHBoxLayout;
    m_minus = new QPushButton(u"−"_s, cerere);
    m_minus->setObjectName(u"minus"_s);
    m_minus->setAccessibleName(u"Mai puține"_s);
    m_numar = new QLabel(cerere);
    m_numar->setObjectName(u"cate"_s);
    m_numar->setAlignment(Qt::AlignCenter);
    m_numar->setMinimumWidth(60);
    m_numar->setStyleSheet(u"font-size:24pt;font-weight:bold;"_s);
    m_plus = new QPushButton(u"+"_s, cerere);
    m_plus->setObjectName(u"plus"_s);
    m_plus->setAccessibleName(u"Mai multe"_s);
    pas->addStretch(1);
    pas->addWidget(m_minus);
    pas->addWidget(m_numar);
    pas->addWidget(m_plus);
    pas->addStretch(1);
    l->addLayout(pas);
    m_unitate = new QLabel(cerere);
    m_unitate->setObjectName(u"unitate"_s);
    m_unitate->setAlignment(Qt::AlignCenter);
    l->addWidget(m_unitate);
    m_eroare = new MesajRegistru(cerere);
    l->addWidget(m_eroare);
    auto *butoane = new QDialogButtonBox(cerere);
    m_renunta = butoane->addButton(u"Renunță"_s, QDialogButtonBox::RejectRole);
    m_renunta->setObjectName(u"renunta"_s);
    // Created without a label because _redraw() writes it from the current count.
    m_trimite = butoane->addButton(QString(), QDialogButtonBox::ActionRole);
    m_trimite->setObjectName(u"rezerva"_s);
    m_trimite->setProperty("role", u"primary"_s);
    l->addWidget(butoane);
    m_vederi->addWidget(cerere);

    auto *rezultat = new QWidget(m_vederi);
    auto *r = new QVBoxLayout(rezultat);
    auto *titluRezultat = new QLabel(rezultat);
    titluRezultat->setObjectName(u"titluRezultat"_s);
    titluRezultat->setStyleSheet(u"font-size:14pt;font-weight:bold;"_s);
    r->addWidget(titluRezultat);
    m_chips = new QWidget(rezultat);
    m_chips->setObjectName(u"numereRezervate"_s);
    // Installed on m_chips as its layout; _redraw() reaches it through m_chips->layout(), so no
    // pointer is kept.
    new kit::FlowLayout(m_chips, 8);
    r->addWidget(m_chips);
    auto *gata = new QPushButton(u"Gata"_s, rezultat);
    gata->setObjectName(u"gata"_s);
    gata->setProperty("role", u"primary"_s);
    r->addWidget(gata, 0, Qt::AlignRight);
    m_vederi->addWidget(rezultat);

    // Both steps clamp the count to the range from 1 to kMaxim, so it stays valid even if a click
    // arrives at the edge: at 1, minus gives max(1, 0), which is 1 again.
    connect(m_minus, &QPushButton::clicked, this, [this] {
        m_cate = std::max(1, m_cate - 1);
        _redraw();
    });
    connect(m_plus, &QPushButton::clicked, this, [this] {
        m_cate = std::min(kMaxim, m_cate + 1);
        _redraw();
    });
    connect(m_renunta, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_trimite, &QPushButton::clicked, this, [this] { rezerva(); });
    connect(gata, &QPushButton::clicked, this, &QDialog::accept);
    _redraw();
}

// Redraws everything from m_cate, m_ocupat and m_numere, so callers change those first and then
// call this. While m_numere is unset, only the request page is refreshed.
void RegistruRezervaDialog::_redraw()
{
    m_numar->setText(QString::number(m_cate));
    // The 20 is fixed text, not taken from kMaxim, so a change of the limit has to be made here
    // too.
    m_unitate->setText(m_cate == 1 ? u"număr"_s : u"numere (cel mult 20 odată)"_s);
    m_trimite->setText(m_cate == 1 ? u"Rezervă 1 număr"_s : u"Rezervă "_s + QString::number(m_cate) + u" numere"_s);
    m_minus->setEnabled(!m_ocupat && m_cate > 1);
    m_plus->setEnabled(!m_ocupat && m_cate < kMaxim);
    m_trimite->setEnabled(!m_ocupat);
    m_renunta->setEnabled(!m_ocupat);
    if (!m_numere)
        return;
    setWindowTitle(m_numere->size() == 1 ? u"Numărul rezervat"_s : u"Numerele rezervate"_s);
    // Found by object name, which must match the one given in the constructor; the result is used
    // without a null check.
    findChild<QLabel *>(u"titluRezultat"_s)->setText(windowTitle());
    // Chips are added without removing earlier ones. This suits the flow in which _rezerva() sets
    // m_numere on success and redraws once.
    for (int n : *m_numere) {
        auto *chip = new QLabel(QString::number(n), m_chips);
        chip->setObjectName(u"chipNumar"_s);
        chip->setStyleSheet(u"font-size:18pt;font-weight:bold;border:1px solid #90CAF9;border-radius:14px;"
                            u"padding:4px 14px;background:#E3F2FD;"_s);
        m_chips->layout()->addWidget(chip);
    }
    m_vederi->setCurrentIndex(1);
}

// Drops a call made while a reservation is running, which would otherwise take a second set of
// numbers.
void RegistruRezervaDialog::rezerva()
{
    if (!m_ocupat)
        _rezerva();
}

QCoro::Task<void> RegistruRezervaDialog::_rezerva()
{
    // The flag is set before the first wait, so the guard in rezerva() holds from the moment the
    // request starts.
    m_ocupat = true;
    m_eroare->arata(std::nullopt);
    _redraw();
    const QPointer<RegistruRezervaDialog> self(this);
    // Session, year and count are copied to locals, so neither the operation nor the second wait
    // reads the dialog, which may be gone by then.
    RegistruSesiune &sesiune = m_sesiune;
    const int idAnul = m_an.idAnul;
    const int cate = m_cate;
    try {
        const std::function<QCoro::Task<QList<int>>(RegistruApi &)> operatie
            = [idAnul, cate](RegistruApi &api) { return api.rezerva(idAnul, cate); };
        const QList<int> numere = co_await sesiune.apel<QList<int>>(operatie);
        co_await sesiune.schimbat();
        if (!self)
            co_return;
        // Both members are set before the redraw: having m_numere is what moves the dialog to the
        // result page. It stays open there until the user confirms, so the numbers can be read.
        m_ocupat = false;
        m_numere = numere;
        _redraw();
        Q_EMIT rezervate(numere);
    } catch (const RegistruException &error) {
        if (!self)
            co_return;
        // m_numere is still unset, so the redraw keeps the request page, with the same count and
        // the buttons enabled for another try.
        m_ocupat = false;
        m_eroare->arata(error.message());
        _redraw();
    } catch (...) {
        // Other exceptions show no message; the dialog only becomes usable again.
        if (self) {
            m_ocupat = false;
            _redraw();
        }
    }
}
