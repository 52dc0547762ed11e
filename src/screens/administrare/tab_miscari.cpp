/*
 * Lists the pupils of one class as cards and opens the dialogs that add, take out, delete or
 * annotate a pupil. A card's button comes back as a row number and a key; TabMiscari finds the
 * pupil and passes a dialog to _deschide(), which waits for it and, if accepted, reloads the list
 * and notifies the owner. DialogMiscare holds the shared frame and the save sequence, while its
 * subclasses fill m_corp and supply the checks, the request and the state of their fields. They
 * must create those fields before calling _butoane(), which already refreshes them.
 */
#include "screens/administrare/tab_miscari.h"

#include "core/administrare/administrare_logic.h"
#include "core/api_service.h"
#include "core/ceas.h"
#include "foundation/json_util.h"
#include "core/limite_data.h"
#include "screens/administrare/administrare_ui.h"
#include "widgets/subsol_dialog.h"
#include "widgets/tema.h"
#include "widgets/verificare_camp.h"
#include "widgets/selector_data.h"
#include "widgets/flow_layout.h"
#include "widgets/garda_modificari.h"
#include "widgets/lista_carduri.h"
#include "widgets/pictograme.h"
#include "widgets/raspuns_dialog.h"
#include "widgets/regula_dialog.h"
#include "widgets/ruleaza_fundal.h"
#include "widgets/text_simplu.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
using administrare::Marcaj;

namespace {

const QColor kRosuMiscari(0xD3, 0x2F, 0x2F);
const QColor kAlbastruMiscari(0x15, 0x65, 0xC0);
constexpr qreal kPuncteRandMiscari = 8.25;

kit::SelectorData *campDataMiscari(std::optional<QDate> start, bool poateFiGol, QWidget *parent,
                                        const QString &nume)
{
    // poateFiGol decides whether the user may clear the date. The entry and exit dialogs pass
    // false with today as the start, so they always have a date to send; the mentions dialog
    // passes true, because a stored date may be missing.
    auto *c = new kit::SelectorData(LimiteData::implicite(), start,
                                         {poateFiGol, u"— nesetată —"_s, u"Golește"_s}, parent);
    c->setObjectName(nume);
    return c;
}

QLabel *etichetaCampMiscari(const QString &t, QWidget *parent)
{
    return kit::textSimplu(t, parent, u"color:#424242;"_s);
}

QPlainTextEdit *textLiberMiscari(const QString &continut, int linii, const QString &indiciu, QWidget *parent)
{
    auto *e = new QPlainTextEdit(continut, parent);
    // The entry, exit and mentions dialogs all get their field from here, each holding one, so the
    // same object name does not clash inside a dialog.
    e->setObjectName(u"mentiuni"_s);
    e->setPlaceholderText(indiciu);
    // Tab moves on to the next field instead of putting a tab character in the text.
    e->setTabChangesFocus(true);
    // With a line spacing of 16 px and 3 lines the field is 16 * 3 + 30 = 78 px high.
    e->setFixedHeight(QFontMetrics(e->font()).lineSpacing() * linii + 30);   // the theme pads fields by 10 px
    return e;
}

QComboBox *motiveMiscari(const QList<QJsonObject> &motive, bool cuFara, std::optional<int> ales, QWidget *parent)
{
    auto *c = new QComboBox(parent);
    c->setObjectName(u"motiv"_s);
    // The "no reason" entry carries 0 as its data, the same number the search below uses when
    // nothing is chosen.
    if (cuFara)
        c->addItem(u"— fără —"_s, 0);
    for (const QJsonObject &m : motive)
        c->addItem(json::text(m, u"denumire"), json::looseInt(m.value(u"id"_s)));
    // The search goes by the id held in each item, not by its text. With ids 3 and 7, the "no
    // reason" entry present and 7 chosen, the items sit at 0, 1 and 2 and the result is 2. An id
    // that is not in the list gives -1, which leaves the box without a selection.
    const int at = c->findData(ales.value_or(0));
    // With no choice made and no "no reason" entry, the box must start unselected; a combo box
    // otherwise selects its first item by itself and would suggest a reason nobody picked.
    c->setCurrentIndex(ales || cuFara ? at : -1);
    return c;
}

} // namespace

// ---- TabMiscari

TabMiscari::TabMiscari(ContextTab context, std::function<void()> onReincarcaClase, QWidget *parent)
    : TabAdmin(std::move(context), parent), m_onReincarcaClase(std::move(onReincarcaClase))
{
    setObjectName(u"tabMiscari"_s);
    // Drawn before the load so that a tab without a class shows its prompt at once; in that case
    // no request is made.
    _redraw();
    if (m_context.idClasa)
        kit::ruleazaFundal(_load());
}

QCoro::Task<> TabMiscari::_load()
{
    m_stare.loading = true;
    // Emptied before the wait, so the rows of the previous load cannot be acted on while new ones
    // are on their way. After a failure the list therefore stays empty.
    m_stare.elevi.clear();
    _redraw();
    QPointer self(this);
    ApiService &api = ApiService::instance();
    // Both requests are under way together; each is awaited, so neither is dropped mid-flight.
    QCoro::Task<QList<QJsonObject>> elevi = api.adminElevi(m_context.idAn, *m_context.idClasa);
    // Engaged only when the reasons have not been obtained yet. They are kept from one load to the
    // next, so a reload after a dialog normally asks for the pupils alone.
    std::optional<QCoro::Task<QList<QJsonObject>>> motive;
    if (m_stare.motive.isEmpty())
        motive.emplace(api.adminMotiveIesire());
    QString eroare;
    QList<QJsonObject> randuri;
    QList<QJsonObject> motiveNoi;
    try {
        randuri = co_await std::move(elevi);
    } catch (const std::exception &e) {
        // The error is only noted here: the second request may still be running and has to be
        // awaited before anything is reported or the coroutine ends.
        eroare = mesajEroare(e);
    }
    if (motive) {
        try {
            motiveNoi = co_await std::move(*motive);
        } catch (const std::exception &e) {
            // If both requests fail, the pupils' error is the one shown, so the user gets a single
            // message.
            if (eroare.isEmpty())
                eroare = mesajEroare(e);
        }
    }
    // Up to this point the results sit in local variables, so the waits above touch no member of a
    // tab that may be gone.
    if (!self)
        co_return;
    m_stare.loading = false;
    // All or nothing: if the pupils fail and the reasons arrive, the reasons are dropped too, and
    // the next load asks for them again because the held list is still empty.
    if (eroare.isEmpty()) {
        m_stare.elevi = randuri;
        if (motive)
            m_stare.motive = motiveNoi;
    } else {
        _snack(u"Eroare: "_s + eroare, admin_ui::kRosu);
    }
    _redraw();
    // Comes after a failed load too, once the page has been redrawn.
    Q_EMIT incarcat();
}

QCoro::Task<> TabMiscari::_deschide(QDialog *dialog, QString mesajSucces)
{
    // The dialog and the message are parameters by value, so the coroutine keeps its own copies
    // through the waits. The dialog deletes itself on close and is not touched after its answer.
    QPointer self(this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    const int raspuns = co_await kit::raspunsDialog(dialog);
    if (!self || raspuns != QDialog::Accepted)
        co_return;
    _snack(mesajSucces, admin_ui::kVerde);
    // The pupils are reloaded first and the owner's callback runs last, so by then this tab has
    // finished with its own list.
    co_await _load();
    // The reload was another wait, so the tab may have disappeared since the first test.
    if (self && m_onReincarcaClase)
        m_onReincarcaClase();
}

QCoro::Task<> TabMiscari::_intrare()
{
    // Without a class there is nowhere to add the pupil, and the dialog would send 0 as the class
    // id.
    if (!m_context.idClasa)
        co_return;
    co_await _deschide(new DialogIntrare(m_context, this), u"Elev adăugat în clasă."_s);
}

// The pupil is taken by value because _load() clears and replaces the list the row came from while
// the coroutine may still be running. An id of 0 or less identifies no pupil, so no dialog opens;
// _stergeElev() and _editMentiuni() keep the same rule.
QCoro::Task<> TabMiscari::_iesire(QJsonObject elev)
{
    if (administrare::idElev(elev) <= 0)
        co_return;
    co_await _deschide(new DialogIesire(elev, m_stare.motive, this), u"Elev scos din clasă."_s);
}

QCoro::Task<> TabMiscari::_stergeElev(QJsonObject elev)
{
    if (administrare::idElev(elev) <= 0)
        co_return;
    // _redraw() offers this only on rows with no grades counted. The server still has the last
    // word, and its refusal appears in the dialog's error line, with the dialog left open.
    co_await _deschide(new DialogStergere(elev, this), u"Elev șters definitiv."_s);
}

QCoro::Task<> TabMiscari::_editMentiuni(QJsonObject elev)
{
    if (administrare::idElev(elev) <= 0)
        co_return;
    co_await _deschide(new DialogMentiuni(elev, m_stare.motive, this), u"Mișcare salvată."_s);
}

void TabMiscari::_redraw()
{
    // A true result means there is no list to show, for lack of a class or because the load is
    // running. The page below may then not exist yet, so m_antet must not be used before this
    // return.
    if (_aratFaraDate(u"Alege o clasă pentru a gestiona intrările/ieșirile."_s, m_stare.loading))
        return;
    // The page is built once, on the first call that has data to show, and reused afterwards.
    // Making the connections here keeps them single; repeated on each redraw, one click would open
    // several dialogs.
    if (!m_pagina.pagina) {
        m_pagina = admin_ui::paginaLista(this);
        _pastreaza(m_pagina.pagina);
        m_antet = kit::textSimplu(QString(), m_pagina.pagina, u"color:#616161;"_s, u"antetMiscari"_s);
        m_pagina.antet->addWidget(m_antet, 1);
        QPushButton *adauga = admin_ui::butonPlin(u"Adaugă elev"_s, u"adaugaElev"_s, kAlbastruMiscari, m_pagina.pagina);
        adauga->setIcon(kit::pictograma(u"person_add"_s, Qt::white, 18));
        connect(adauga, &QPushButton::clicked, this, [this] { kit::ruleazaFundal(_intrare()); });
        m_pagina.antet->addWidget(adauga);
        connect(m_pagina.lista, &kit::ListaCarduri::actiune, this, [this](int rand, const QString &cheie) {
            // A click can arrive after _load() has emptied the list, when the row number no longer
            // points at a pupil.
            if (rand >= m_stare.elevi.size())
                return;
            const QJsonObject e = m_stare.elevi.at(rand);
            // The last branch takes any key not named before it, so a new action in the sets below
            // needs its own test here or it would open the exit dialog.
            if (cheie == u"editeazaMentiuni")
                kit::ruleazaFundal(_editMentiuni(e));
            else if (cheie == u"stergeElev")
                kit::ruleazaFundal(_stergeElev(e));
            else
                kit::ruleazaFundal(_iesire(e));
        });
    }
    m_antet->setText(QString::number(m_stare.elevi.size()) + u" elevi în „"_s + m_context.numeClasa + u"\""_s);
    // The buttons come in four sets, by grades and exit, each shared by its rows.
    QList<kit::ActiuneRand> actiuni[2][2];
    for (int note = 0; note < 2; ++note)
        for (int iesit = 0; iesit < 2; ++iesit) {
            // Index 0 of the first dimension means no grades, 1 means some. So [0][0] holds edit,
            // delete and "Scoate", while [1][1] holds only edit and the "Ieșit" mark.
            QList<kit::ActiuneRand> &a = actiuni[note][iesit];
            a.append({u"editeazaMentiuni"_s, u"edit_note"_s, u"Editează mențiuni / forțează situația"_s,
                      QColor(0x61, 0x61, 0x61)});
            if (note == 0)
                a.append({u"stergeElev"_s, u"delete_forever"_s, u"Șterge definitiv (fără note/absențe)"_s, kRosuMiscari});
            if (iesit) {
                kit::ActiuneRand cip{u"iesit"_s, QString(), u"Ieșit"_s, kRosuMiscari, true, u"Ieșit"_s};
                cip.fond = QColor(0xFFFDE7E7);
                a.append(std::move(cip));
            } else {
                a.append({u"scoate"_s, u"logout"_s, u"Scoate"_s, kAlbastruMiscari, false, u"Scoate"_s});
            }
        }
    QList<kit::RandCard> randuri;
    randuri.reserve(m_stare.elevi.size());
    // One card per pupil, in list order and with none skipped: the action handler uses the row
    // number directly as an index in m_stare.elevi.
    for (int i = 0; i < m_stare.elevi.size(); ++i) {
        const QJsonObject &e = m_stare.elevi[i];
        const bool iesit = administrare::esteIesit(e);
        kit::RandCard r = admin_ui::randPozitie(i);
        r.id = administrare::idElev(e);
        r.titlu = administrare::numeComplet(e);
        // The exit in red, the mentions in grey on up to two lines, both in the rows' small size.
        if (iesit) {
            r.culoareTitlu = QColor(0xFF9E9E9E);
            r.linii.append({administrare::liniaIesire(e), kRosuMiscari, false, kPuncteRandMiscari});
        }
        // Trimmed first, so that mentions made only of blanks do not add an empty line to the
        // card.
        const QString mentiuni = administrare::mentiuni(e).trimmed();
        if (!mentiuni.isEmpty())
            r.linii.append({u"Mențiuni: "_s + mentiuni, QColor(0xFF616161), false, kPuncteRandMiscari, 2});
        // The indices must match the loops above: a pupil with 5 grades who is still in the class
        // gets [1][0], which is edit and "Scoate" without the delete.
        r.actiuni = actiuni[administrare::nrNote(e) == 0 ? 0 : 1][iesit ? 1 : 0];
        randuri.append(std::move(r));
    }
    admin_ui::arataRanduri(m_pagina, std::move(randuri));
    _arata(m_pagina.pagina);
}

// ---- DialogMiscare

DialogMiscare::DialogMiscare(const QString &titlu, const QString &nume, QWidget *parent) : QDialog(parent)
{
    // Sets up only the title row and the scrolled body. The dialog is not usable until the
    // subclass has filled m_corp and called _butoane(), since the error label and both buttons are
    // made there.
    setObjectName(nume);
    setWindowTitle(titlu);
    setMinimumWidth(440);
    auto *l = new QVBoxLayout(this);
    auto *antet = new QHBoxLayout;
    m_iconTitlu = new QLabel(this);
    m_iconTitlu->setObjectName(u"iconTitlu"_s);
    // Stays hidden unless a subclass calls _iconTitlu(), so the other titles start at the left
    // edge without a gap.
    m_iconTitlu->hide();
    antet->addWidget(m_iconTitlu);
    antet->addWidget(kit::textSimplu(titlu, this, u"font-size:13pt;font-weight:bold;"_s, u"titluDialog"_s), 1);
    l->addLayout(antet);
    // Only the fields scroll. The footer is added to the dialog's outer layout, so the buttons
    // stay in view however long the form is.
    auto *zona = new QScrollArea(this);
    zona->setWidgetResizable(true);
    zona->setFrameShape(QFrame::NoFrame);
    zona->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *corp = new QWidget(zona);
    m_corp = new QVBoxLayout(corp);
    m_corp->setContentsMargins(0, 0, 8, 0);
    zona->setWidget(corp);
    l->addWidget(zona, 1);
}

void DialogMiscare::_iconTitlu(const QString &icon, const QColor &culoare)
{
    m_iconTitlu->setPixmap(kit::pixmapPictograma(icon, culoare, 24));
    m_iconTitlu->show();
    setWindowIcon(kit::pictograma(icon, culoare, 24));
}

void DialogMiscare::_butoane(const QString &renunta, const QString &confirma, const QColor &fond)
{
    // The error line becomes the last item of the body, under the subclass's fields, which is one
    // more reason for adding them first.
    m_eroareLabel = kit::textSimplu(QString(), m_corp->parentWidget(), u"color:#F44336;font-size:9pt;"_s, u"eroareDialog"_s);
    m_eroareLabel->hide();
    m_corp->addWidget(m_eroareLabel);
    m_corp->addStretch(1);
    // The cast holds because the constructor gave the dialog a QVBoxLayout as its own layout.
    QDialogButtonBox *r = kit::subsolDialog(this, static_cast<QVBoxLayout *>(layout()));
    m_renunta = kit::butonSubsol(r, renunta, QDialogButtonBox::RejectRole, u"renunta"_s);
    connect(m_renunta, &QPushButton::clicked, this, &QDialog::reject);
    // Kept because a ring stands in for the label during a save, and _arata() needs the words to
    // put them back.
    m_textConfirma = confirma;
    m_confirma = kit::butonSubsol(r, confirma, QDialogButtonBox::AcceptRole, u"confirma"_s);
    kit::butonInCuloare(m_confirma, fond);
    connect(m_confirma, &QPushButton::clicked, this, [this] { kit::ruleazaFundal(salveaza()); });
    _arata();
    // The buttons come once the fields hold what was loaded: Esc on a changed form asks first.
    kit::GardaModificari::dupaCampuri(this)->setButonSalvare(m_confirma);
}

void DialogMiscare::_arata()
{
    // The subclasses set their own fields first and then call this for the common part. The
    // confirm button needs two things, no save under way and the subclass's consent, so the delete
    // dialog opens with it disabled.
    m_renunta->setEnabled(!m_saving);
    m_confirma->setEnabled(!m_saving && _confirmaPermis());
    admin_ui::inelInLocEticheta(m_confirma, m_saving, m_textConfirma);
    m_eroareLabel->setText(m_eroare);
    m_eroareLabel->setVisible(!m_eroare.isEmpty());
}

QCoro::Task<> DialogMiscare::salveaza()
{
    // _confirmaPermis() is asked again although the button already obeys it, so a direct call
    // cannot skip the condition. These tests end without a message of their own here; _verifica()
    // below returns the text to show.
    if (m_saving || kit::opresteLaGreseala(this) || !_confirmaPermis())
        co_return;
    if (const auto eroare = _verifica()) {
        m_eroare = *eroare;
        _arata();
        co_return;
    }
    // Set before the first wait, so a second call during the request stops at the test above.
    // _arata() then locks the fields, and what is on screen stays what was sent.
    m_saving = true;
    m_eroare.clear();
    _arata();
    QPointer self(this);
    // Esc and the close button wait for the answer, which this dialog then shows.
    const kit::GardaSalvare garda(this);
    try {
        co_await _trimite();
    } catch (const std::exception &e) {
        if (!self)
            co_return;
        // Cleared before _arata(), which unlocks the fields again with everything the user typed,
        // ready for another attempt.
        m_saving = false;
        m_eroare = mesajEroare(e);
        _arata();
        co_return;
    }
    if (!self)
        co_return;
    m_saving = false;
    // Reached only when _trimite() has returned without throwing. The Accepted result makes
    // _deschide() show its message and reload the list.
    accept();
}

// ---- DialogIntrare

DialogIntrare::DialogIntrare(const ContextTab &context, QWidget *parent)
    : DialogMiscare(u"Adaugă elev în „"_s + context.numeClasa + u"\""_s, u"dialogIntrare"_s, parent), m_context(context)
{
    QWidget *corp = m_corp->parentWidget();
    m_corp->addWidget(kit::textSimplu(u"Datele comune ale clasei se preiau automat din clasă."_s, corp, u"color:#757575;font-size:9pt;"_s));
    // Each key serves as the tail of the object name and as the argument of camp(), so renaming
    // one here means changing _verifica() and _trimite() as well. The starred labels are the three
    // fields passed to verificaIdentitate().
    const QList<std::pair<QString, QString>> campuri{{u"cnp"_s, u"CNP *"_s}, {u"nume"_s, u"Nume *"_s},
                                                     {u"initiala_tatalui"_s, u"Inițiala tatălui"_s},
                                                     {u"prenume1"_s, u"Prenume 1 *"_s}, {u"prenume2"_s, u"Prenume 2"_s},
                                                     {u"prenume3"_s, u"Prenume 3"_s}};
    for (const auto &[cheie, eticheta] : campuri) {
        m_corp->addWidget(etichetaCampMiscari(eticheta, corp));
        auto *e = new QLineEdit(corp);
        e->setObjectName(u"camp_"_s + cheie);
        // A hint for on-screen keyboards only; the value still goes through verificaIdentitate()
        // before it is sent.
        if (cheie == u"cnp")
            e->setInputMethodHints(Qt::ImhDigitsOnly);
        m_corp->addWidget(e);
        m_campuri.append({cheie, e});
    }
    m_corp->addWidget(etichetaCampMiscari(u"Data intrării"_s, corp));
    m_data = campDataMiscari(ceas::azi(), false, corp, u"dataIntrarii"_s);
    m_corp->addWidget(m_data);
    m_corp->addWidget(etichetaCampMiscari(u"Mențiuni"_s, corp));
    m_mentiuni = textLiberMiscari(QString(), 2, QString(), corp);
    m_corp->addWidget(m_mentiuni);
    _butoane(u"Renunță"_s, u"Adaugă"_s, kAlbastruMiscari);
}

QLineEdit *DialogIntrare::camp(const QString &cheie) const
{
    // A plain walk over six entries. An unknown key gives a null pointer, and the callers in this
    // class use the result untested, so they must ask only for keys from the constructor's list.
    for (const auto &[c, e] : m_campuri)
        if (c == cheie)
            return e;
    return nullptr;
}

std::optional<QString> DialogIntrare::_verifica() const
{
    // Returns the message to show, or nothing when the data may be sent.
    return administrare::verificaIdentitate(camp(u"cnp"_s)->text(), camp(u"nume"_s)->text(),
                                           camp(u"prenume1"_s)->text());
}

QCoro::Task<> DialogIntrare::_trimite()
{
    // The six identity fields lose their outer blanks on the way out, while the mentions are sent
    // exactly as typed. The class id has a value in practice, because _intrare() opens the dialog
    // only when there is one.
    const auto t = [this](const QString &cheie) { return camp(cheie)->text().trimmed(); };
    co_await ApiService::instance().adminElevIntrare(m_context.idAn, m_context.idClasa.value_or(0), t(u"cnp"_s),
                                                     t(u"nume"_s), t(u"initiala_tatalui"_s), t(u"prenume1"_s),
                                                     t(u"prenume2"_s), t(u"prenume3"_s),
                                                     administrare::laServer(m_data->data()), m_mentiuni->toPlainText());
}

void DialogIntrare::_arata()
{
    // Also runs from _butoane() inside the constructor, which is why the list, the date and the
    // mentions have to be in place by then.
    for (const auto &[c, e] : m_campuri)
        e->setEnabled(!saving());
    m_data->setEnabled(!saving());
    m_mentiuni->setEnabled(!saving());
    DialogMiscare::_arata();
}

// ---- DialogIesire

DialogIesire::DialogIesire(const QJsonObject &elev, const QList<QJsonObject> &motive, QWidget *parent)
    : DialogMiscare(u"Ieșire: "_s + administrare::numeComplet(elev), u"dialogIesire"_s, parent),
      m_id(administrare::idElev(elev)), m_motivAles(administrare::motivulIesirii(elev))
{
    QWidget *corp = m_corp->parentWidget();
    m_corp->addWidget(kit::textSimplu(u"Elevul rămâne în catalogul PDF, dar iese de la notare."_s, corp, u"color:#757575;font-size:9pt;"_s));
    m_corp->addWidget(etichetaCampMiscari(u"Motivul ieșirii"_s, corp));
    // A stored reason that is not among the held ones stays chosen until the user picks another.
    m_motiv = motiveMiscari(motive, false, m_motivAles, corp);
    // The activated signal comes only from the user's own picks, so filling the box does not
    // overwrite m_motivAles. If reason 9 is stored and the list holds 3 and 7, the box looks empty
    // but 9 is still checked and sent.
    connect(m_motiv, &QComboBox::activated, this, [this](int index) { m_motivAles = m_motiv->itemData(index).toInt(); });
    m_corp->addWidget(m_motiv);
    m_corp->addWidget(etichetaCampMiscari(u"Data ieșirii"_s, corp));
    m_data = campDataMiscari(ceas::azi(), false, corp, u"dataIesirii"_s);
    m_corp->addWidget(m_data);
    m_corp->addWidget(etichetaCampMiscari(u"Mențiuni"_s, corp));
    // The field opens with the stored mentions and is sent whole, so the text that leaves is the
    // old one with the user's changes, not just an addition.
    m_mentiuni = textLiberMiscari(administrare::mentiuni(elev), 3, u"Text liber (poate continua mențiunile existente)"_s, corp);
    // Typing continues the mentions rather than writing before them.
    m_mentiuni->moveCursor(QTextCursor::End);
    m_corp->addWidget(m_mentiuni);
    _butoane(u"Renunță"_s, u"Scoate din clasă"_s, kRosuMiscari);
}

std::optional<QString> DialogIesire::_verifica() const
{
    // Checks the remembered choice and not the combo box, so a stored reason missing from the list
    // still counts as chosen.
    return administrare::verificaIesire(m_motivAles);
}

QCoro::Task<> DialogIesire::_trimite()
{
    co_await ApiService::instance().adminElevIesire(m_id, m_motivAles.value_or(0), administrare::laServer(m_data->data()),
                                                    m_mentiuni->toPlainText());
}

void DialogIesire::_arata()
{
    m_motiv->setEnabled(!saving());
    m_data->setEnabled(!saving());
    m_mentiuni->setEnabled(!saving());
    DialogMiscare::_arata();
}

// ---- DialogStergere

DialogStergere::DialogStergere(const QJsonObject &elev, QWidget *parent)
    : DialogMiscare(u"Ștergere DEFINITIVĂ"_s, u"dialogStergere"_s, parent), m_id(administrare::idElev(elev))
{
    _iconTitlu(u"warning"_s, kRosuMiscari);
    QWidget *corp = m_corp->parentWidget();
    m_corp->addWidget(kit::textSimplu(u"Elevul „"_s + administrare::numeComplet(elev)
                               + u"\" va fi ȘTERS complet din baza de date (elevi_siiir)."_s,
                           corp, u"font-weight:600;"_s, u"textStergere"_s));
    m_corp->addWidget(kit::textSimplu(u"• Nu va mai apărea DELOC în catalogul printat.\n• Nu va mai apărea în catalog_arhiva.\n"
                           u"• Acțiunea este IREVERSIBILĂ."_s,
                           corp, u"font-size:10pt;"_s));
    m_corp->addWidget(kit::textSimplu(u"Se poate șterge doar dacă NU are nicio notă/absență în catalog. Dacă are, serverul refuză — "
                           u"folosește „Scoate\" (ieșire)."_s,
                           corp, u"color:#757575;font-size:9pt;"_s));
    m_bifa = new QCheckBox(u"Am înțeles că este ireversibil"_s, corp);
    m_bifa->setObjectName(u"bifaIreversibil"_s);
    // A tick on a deletion's question is no edit to save: leaving it never offers the delete.
    kit::farGarda(m_bifa);
    // Each toggle has _confirmaPermis() evaluated again. Nothing ticks the box before the
    // constructor ends, and by then _butoane() has made the buttons that _arata() touches.
    connect(m_bifa, &QCheckBox::toggled, this, [this] { _arata(); });
    m_corp->addWidget(m_bifa);
    _butoane(u"Anulează"_s, u"Șterge definitiv"_s, kRosuMiscari);
    // Enter on the ticked box must not delete.
    kit::marcheazaDistructiv(confirma());
}

bool DialogStergere::_confirmaPermis() const
{
    // The pointer test makes the answer a refusal while the box does not exist yet. Both the
    // button's state and salveaza() depend on this, so an unticked box blocks the deletion on
    // either path.
    return m_bifa && m_bifa->isChecked();
}

QCoro::Task<> DialogStergere::_trimite()
{
    // Only the id is sent, as it was when the dialog opened.
    co_await ApiService::instance().adminElevSterge(m_id);
}

void DialogStergere::_arata()
{
    m_bifa->setEnabled(!saving());
    DialogMiscare::_arata();
}

// ---- DialogMentiuni

namespace {

struct CuloriMarcaj
{
    // Shades from lightest to darkest, filled by position, so the order of the fields must match
    // the lists in culoriMarcaj(). The explanatory tag uses two of them, an idle chip three and
    // the chosen chip the remaining two.
    QString celMaiDeschis, deschis, pal, mediu, puternic, inchis, celMaiInchis;
    QString explicatie;
};

CuloriMarcaj culoriMarcaj(Marcaj m)
{
    switch (m) {
    case Marcaj::Amanat:
        return {u"#F3E5F5"_s, u"#E1BEE7"_s, u"#CE93D8"_s, u"#AB47BC"_s, u"#8E24AA"_s, u"#6A1B9A"_s, u"#4A148C"_s,
                u"forțează situația „amânat\", indiferent de note."_s};
    case Marcaj::Transferat:
        return {u"#ECEFF1"_s, u"#CFD8DC"_s, u"#B0BEC5"_s, u"#78909C"_s, u"#546E7A"_s, u"#37474F"_s, u"#263238"_s,
                u"forțează situația „transferat\"."_s};
    // Niciunul shares the red set just so that every value returns something; the dialog asks only
    // for the marks in kMarcajeMentiuni. Having no default case lets a compiler warn when a new
    // mark is added without a case.
    case Marcaj::Repetent:
    case Marcaj::Niciunul:
        break;
    }
    return {u"#FFEBEE"_s, u"#FFCDD2"_s, u"#EF9A9A"_s, u"#EF5350"_s, u"#E53935"_s, u"#C62828"_s, u"#B71C1C"_s,
            u"forțează situația „repetent\"."_s};
}

// The order matters beyond the display: chips are created in this order and _arata() pairs
// m_chips[i] with entry i of this list.
const QList<Marcaj> kMarcajeMentiuni{Marcaj::Amanat, Marcaj::Transferat, Marcaj::Repetent};

} // namespace

DialogMentiuni::DialogMentiuni(const QJsonObject &elev, const QList<QJsonObject> &motive, QWidget *parent)
    : DialogMiscare(u"Mișcare / mențiuni: "_s + administrare::numeComplet(elev), u"dialogMentiuni"_s, parent),
      m_id(administrare::idElev(elev))
{
    setFixedWidth(460);
    setMinimumHeight(640);
    QWidget *corp = m_corp->parentWidget();
    m_corp->addWidget(kit::textSimplu(u"Se salvează în elevi_siiir, independent de acțiunea „Scoate\"."_s, corp,
                           u"color:#757575;font-size:9pt;"_s));
    m_corp->addWidget(etichetaCampMiscari(u"Mențiuni"_s, corp));
    m_mentiuni = textLiberMiscari(administrare::mentiuni(elev), 4, u"Text liber"_s, corp);
    // Any change of the text, typed or made by a chip or by the cancel button, refreshes the chips
    // through this one connection, so those handlers do not call _arata() themselves.
    connect(m_mentiuni, &QPlainTextEdit::textChanged, this, [this] { _arata(); });
    m_corp->addWidget(m_mentiuni);
    m_corp->addWidget(kit::textSimplu(u"Marcaje care FORȚEAZĂ situația școlară:"_s, corp, u"font-weight:bold;font-size:9pt;"_s));
    for (const Marcaj m : kMarcajeMentiuni) {
        const CuloriMarcaj c = culoriMarcaj(m);
        auto *r = new QHBoxLayout;
        QLabel *tag = kit::textSimplu(administrare::cuvant(m), corp,
                           u"background:%1;color:%2;font-weight:bold;font-size:7.5pt;padding:1px 5px;border-radius:3px;"_s
                               .arg(c.deschis, c.celMaiInchis));
        tag->setWordWrap(false);
        r->addWidget(tag);
        r->addWidget(kit::textSimplu(c.explicatie, corp, u"font-size:8.5pt;"_s), 1);
        m_corp->addLayout(r);
    }
    m_corp->addWidget(kit::textSimplu(u"Alege UN singur marcaj (sau niciunul). Se pune la final:"_s, corp,
                           u"font-weight:600;font-size:8.5pt;"_s));
    auto *randCipuri = new QWidget(corp);
    randCipuri->setObjectName(u"cipuriMarcaje"_s);
    auto *chips = new kit::FlowLayout(randCipuri, 6);
    chips->setContentsMargins(0, 0, 0, 0);
    for (const Marcaj m : kMarcajeMentiuni) {
        QPushButton *chip = admin_ui::buton(administrare::cuvant(m) + u" ("_s + administrare::terminatie(m) + u")"_s,
                                  u"chip_"_s + administrare::cuvant(m), randCipuri);
        connect(chip, &QPushButton::clicked, this, [this, m] { _marcheaza(static_cast<int>(m)); });
        chips->addWidget(chip);
        m_chips.append(chip);
    }
    m_corp->addWidget(randCipuri);
    m_anuleaza = admin_ui::buton(u"Anulează forțarea situației"_s, u"anuleazaFortarea"_s, corp,
                       u"QPushButton{color:#D32F2F;border:none;background:transparent;text-align:left;min-height:0;}"_s);
    m_anuleaza->setIcon(kit::pictograma(u"cancel"_s, kRosuMiscari, 18));
    connect(m_anuleaza, &QPushButton::clicked, this, [this] {
        // Once the marks are out of the text, the change signal makes _arata() find none and hide
        // this button. Replacing the text puts the cursor at the start, so it is moved back to the
        // end.
        m_mentiuni->setPlainText(administrare::eliminaMarcaje(m_mentiuni->toPlainText()));
        m_mentiuni->moveCursor(QTextCursor::End);
    });
    m_corp->addWidget(m_anuleaza, 0, Qt::AlignLeft);
    QLabel *nota = kit::textSimplu(u"Cuvântul „SCUTIT\" în text suprimă regula de amânare la o disciplină. Notă: „transfer\" în "
                        u"mențiuni + Ieșit → situația TRANSFERAT (nu i se calculează medii)."_s,
                        corp, u"background:#FFF8E1;color:#FF6F00;font-size:8.5pt;border-radius:6px;padding:8px;"_s);
    m_corp->addWidget(nota);
    m_corp->addWidget(admin_ui::linie(corp));
    m_corp->addWidget(kit::textSimplu(u"Mișcare elev (elevi_siiir)"_s, corp, u"font-weight:bold;font-size:9pt;"_s));

    auto *segmente = new QHBoxLayout;
    segmente->setSpacing(0);
    m_stare = new QButtonGroup(this);
    // Exactly one of the two stays pressed, so a click switches the state and cannot leave it
    // unset.
    m_stare->setExclusive(true);
    // The first number is both the button's id in the group and the value sent to the server: 1
    // for active, 0 for exited.
    const QList<std::tuple<int, QString, QString>> stari{{1, u"Activ"_s, u"check_circle"_s}, {0, u"Ieșit"_s, u"logout"_s}};
    for (const auto &[valoare, eticheta, icon] : stari) {
        QPushButton *s = admin_ui::buton(eticheta, u"stare_"_s + QString::number(valoare), corp,
                               u"QPushButton{border:1px solid #9E9E9E;padding:6px 16px;background:white;color:#424242;min-height:0;}"
                               u"QPushButton:checked{background:#E3F2FD;color:#0D47A1;font-weight:600;}"_s);
        s->setCheckable(true);
        s->setIcon(kit::pictograma(icon, QColor(0x42, 0x42, 0x42), 18));
        m_stare->addButton(s, valoare);
        segmente->addWidget(s);
    }
    segmente->addStretch(1);
    m_stare->button(administrare::esteIesit(elev) ? 0 : 1)->setChecked(true);
    m_corp->addLayout(segmente);

    m_corp->addWidget(etichetaCampMiscari(u"Motivul ieșirii"_s, corp));
    // Unlike the exit dialog, this one accepts having no reason, which is an entry of its own and
    // is sent as 0.
    m_motiv = motiveMiscari(motive, true, administrare::motivulIesirii(elev), corp);
    // The box takes its width from about 20 characters and not from the longest reason, which
    // could be wider than the dialog's fixed 460 px.
    m_motiv->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_motiv->setMinimumContentsLength(20);
    m_corp->addWidget(m_motiv);
    m_corp->addWidget(etichetaCampMiscari(u"Data intrării"_s, corp));
    m_intrare = campDataMiscari(administrare::_ymd(elev.value(u"data_intrarii"_s)), true, corp, u"dataIntrarii"_s);
    m_corp->addWidget(m_intrare);
    m_corp->addWidget(etichetaCampMiscari(u"Data ieșirii"_s, corp));
    m_iesire = campDataMiscari(administrare::_ymd(elev.value(u"data_iesirii"_s)), true, corp, u"dataIesirii"_s);
    m_corp->addWidget(m_iesire);
    // Last of the construction steps that matter to _arata(): the chips, the state buttons, the
    // reason and both dates are read there.
    _butoane(u"Renunță"_s, u"Salvează"_s, kAlbastruMiscari);
    m_mentiuni->setFocus();
    m_mentiuni->moveCursor(QTextCursor::End);
}

QPushButton *DialogMentiuni::chip(const QString &cuvant) const
{
    // Found by the object name given in the constructor; a word that has no chip gives a null
    // pointer.
    return findChild<QPushButton *>(u"chip_"_s + cuvant);
}

QPushButton *DialogMentiuni::stare(int valoare) const
{
    return qobject_cast<QPushButton *>(m_stare->button(valoare));
}

void DialogMentiuni::_marcheaza(int marcaj)
{
    // The mark has no field of its own: it lives in the mentions text, which is rewritten here and
    // then read back by _arata(). That way a mark typed by hand and one set by a chip are treated
    // alike.
    m_mentiuni->setPlainText(administrare::comutaMarcaj(m_mentiuni->toPlainText(), static_cast<Marcaj>(marcaj)));
    m_mentiuni->moveCursor(QTextCursor::End);
}

QCoro::Task<> DialogMentiuni::_trimite()
{
    const int motiv = m_motiv->currentData().toInt();
    // The exit date goes before the entry date in this call, the reverse of their order on screen.
    // Both may be empty, as their selectors can be cleared.
    co_await ApiService::instance().adminElevMentiuni(m_id, m_mentiuni->toPlainText(),
                                                      administrare::laServer(m_iesire->data()),
                                                      administrare::laServer(m_intrare->data()), motiv,
                                                      m_stare->checkedId() == 0 ? 0 : 1);
}

void DialogMentiuni::_arata()
{
    // The text yields a single mark, so at most one chip is lit. If it is Transferat, the chip at
    // index 1 turns #78909C with white bold text, the other two keep their pale look and the
    // cancel button appears. With Niciunul no chip is lit and that button is hidden.
    const Marcaj gasit = administrare::gasesteMarcaj(m_mentiuni->toPlainText());
    for (int i = 0; i < m_chips.size(); ++i) {
        const Marcaj m = kMarcajeMentiuni[i];
        const CuloriMarcaj c = culoriMarcaj(m);
        const bool ales = gasit == m;
        m_chips[i]->setProperty("ales", ales);
        m_chips[i]->setStyleSheet(ales ? u"QPushButton{background:%1;border:1px solid %2;color:white;font-weight:bold;"
                                         u"border-radius:12px;padding:4px 10px;font-size:8.5pt;min-height:22px;min-width:0;}"_s.arg(c.mediu, c.puternic)
                                       : u"QPushButton{background:%1;border:1px solid %2;color:%3;border-radius:12px;"
                                         u"padding:4px 10px;font-size:8.5pt;min-height:22px;min-width:0;}"_s.arg(c.celMaiDeschis, c.pal, c.inchis));
        m_chips[i]->setEnabled(!saving());
    }
    m_anuleaza->setVisible(gasit != Marcaj::Niciunul);
    m_anuleaza->setEnabled(!saving());
    m_mentiuni->setEnabled(!saving());
    // Both state buttons are locked along with the other fields, so the choice cannot change while
    // the request is on its way.
    for (QAbstractButton *b : m_stare->buttons())
        b->setEnabled(!saving());
    m_motiv->setEnabled(!saving());
    m_intrare->setEnabled(!saving());
    m_iesire->setEnabled(!saving());
    DialogMiscare::_arata();
}
