/*
 * Lets the user enter a new register entry, start one from a copy, or edit an existing one, and
 * sends it to the server. The constructor fills the fields from the edited entry or the source;
 * dates are then kept in members and the other values in their widgets, and campuri() joins the
 * two for saving and for detecting changes. _salveaza() adds or modifies depending on m_document,
 * refreshes the session, stores the result and accepts. While a save runs, m_ruleaza blocks both a
 * second save and closing. A separate function at the end shows the number an entry received and
 * asks whether to duplicate it.
 */
#include "screens/registru/registru_form_dialog.h"

#include "core/app_theme.h"
#include "core/ceas.h"
#include "core/registru/registru_sesiune.h"
#include "screens/registru/registru_comun.h"
#include "widgets/garda_modificari.h"
#include "widgets/inel_progres.h"
#include "widgets/pictograme.h"
#include "widgets/raspuns_dialog.h"
#include "widgets/regula_dialog.h"
#include "widgets/subsol_dialog.h"
#include "widgets/tema.h"

#include <QAbstractTextDocumentLayout>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QTextBlock>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// The starting text is cut to the same limit that applies to typing: with a limit of 45, a value
// of 50 characters appears as its first 45.
QLineEdit *campTextRegistru(const QString &nume, const QString &text, int limita, QWidget *parent)
{
    auto *camp = new QLineEdit(text.left(limita), parent);
    camp->setObjectName(nume);
    camp->setMaxLength(limita);
    return camp;
}

// Selects a list by index: 0 the compartments, 1 the ways of resolving, anything else the
// recipients. An empty list comes back while the session has none. The constructor and
// _reincarcaListe() must use the same indices for the same field.
QList<ElementLista> listaDinSesiune(const RegistruSesiune &sesiune, int care)
{
    if (!sesiune.liste())
        return {};
    const Liste &l = *sesiune.liste();
    return care == 0 ? l.compartimente : care == 1 ? l.modRezolvare : l.destinatar;
}

} // namespace

// The two optional entries decide the mode. With `document` the form edits it; with only `sursa`
// it makes a new entry from a copy; with neither it starts blank. If both were given, `document`
// would win and the source would supply no values.
RegistruFormDialog::RegistruFormDialog(RegistruSesiune &sesiune, int idAnul, std::optional<DocumentRegistru> document,
                                       std::optional<DocumentRegistru> sursa, QWidget *parent)
    : QDialog(parent), m_sesiune(sesiune), m_idAnul(idAnul), m_document(std::move(document))
{
    setObjectName(u"registruFormDialog"_s);
    setWindowTitle(registru::titluFormular(m_document ? &*m_document : nullptr, sursa ? &*sursa : nullptr));
    setModal(true);
    resize(680, 640);
    const DocumentRegistru *din = m_document ? &*m_document : sursa ? &*sursa : nullptr;
    const registru::CampuriIntrare start = din ? registru::CampuriIntrare::din(*din) : registru::CampuriIntrare{};
    // Only a new entry has an entry date to choose, starting at today, even for a copy: the
    // source's own date is not taken over. In editing, m_data is not used for the request.
    if (!m_document)
        m_data = ceas::azi();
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

    // Shown only for a copy, to say which number the values came from. The remark that the
    // attachment is not copied appears only if the source has one.
    if (!m_document && sursa) {
        auto *cutie = new QFrame(continut);
        cutie->setObjectName(u"cutieCopie"_s);
        kit::suprafata(cutie, kit::Suprafata::info);
        auto *cl = new QHBoxLayout(cutie);
        cl->setContentsMargins(10, 8, 10, 8);
        auto *semn = new QLabel(cutie);
        semn->setPixmap(kit::pixmapPictograma(u"content_copy"_s, AppTheme::primary, 18));
        cl->addWidget(semn, 0, Qt::AlignTop);
        auto *nota = new QLabel(cutie);
        nota->setObjectName(u"notaCopie"_s);
        nota->setTextFormat(Qt::PlainText);
        nota->setWordWrap(true);
        nota->setText(u"Datele sunt copiate de la nr. "_s + QString::number(sursa->numarul)
                      + u". Modificați doar ce diferă."_s + (sursa->areFisier ? u" Documentul atașat nu se copiază."_s : QString()));
        cl->addWidget(nota, 1);
        l->addWidget(cutie);
    }
    if (!m_document) {
        auto *rand = new QHBoxLayout;
        auto *data = new CampDataRegistru(u"Data de intrare"_s, m_data, false, ceas::azi(), continut);
        data->setObjectName(u"dataIntrare"_s);
        // The entry date cannot be left empty. If the field reports no date, m_data keeps its last
        // value, and setValoare() writes that value back into the field.
        connect(data, &CampDataRegistru::laSchimbare, this, [this, data](std::optional<QDate> d) {
            if (d)
                m_data = d;
            data->setValoare(m_data);
        });
        rand->addWidget(data, 1);
        // This label exists only for a new entry, and _scrieNotaNumar() checks for that, because
        // the session's change signal calls it in editing as well.
        m_notaNumar = new QLabel(continut);
        m_notaNumar->setObjectName(u"notaNumar"_s);
        m_notaNumar->setWordWrap(true);
        m_notaNumar->setStyleSheet(u"font-size:12px;"_s);
        _scrieNotaNumar();
        rand->addWidget(m_notaNumar, 1);
        l->addLayout(rand);
    } else {
        // In editing, number and entry date are plain text: neither can be changed in this form.
        auto *linie = new QLabel(u"Numărul "_s + QString::number(m_document->numarul) + u" din "_s
                                     + registru::dataRo(m_document->data),
                                 continut);
        linie->setObjectName(u"liniaNumar"_s);
        l->addWidget(linie);
    }

    m_emitent = campTextRegistru(u"emitent"_s, start.emitent, 100, continut);
    l->addWidget(cuEtichetaRegistru(u"Emitent"_s, m_emitent, 100, continut));

    auto *grila = new QGridLayout;
    m_numarEmitent = campTextRegistru(u"numarEmitent"_s, start.numarEmitent, 45, continut);
    QWidget *cutieNumar = cuEtichetaRegistru(u"Nr. document emitent"_s, m_numarEmitent, 45, continut);
    grila->addWidget(cutieNumar, 0, 0);
    auto *dataEmitent = new CampDataRegistru(u"Data document emitent"_s, m_dataEmitent, true, std::nullopt, continut);
    dataEmitent->setObjectName(u"dataEmitent"_s);
    // Unlike the entry date, this one may be emptied: whatever the field reports, including no
    // date, is stored and shown. The dispatch date below behaves in the same way.
    connect(dataEmitent, &CampDataRegistru::laSchimbare, this, [this, dataEmitent](std::optional<QDate> d) {
        m_dataEmitent = d;
        dataEmitent->setValoare(d);
    });
    // The date's box level with the number's box, whose label stands above it.
    auto *etichetaNumar = cutieNumar->findChild<QLabel *>();
    // Applies the style before measuring, since the style sheet can change the font and with it
    // the label's height. The top margin is that height plus the box's spacing: a label of 16 with
    // a spacing of 4 moves the date down by 20.
    etichetaNumar->ensurePolished();
    auto *locData = new QVBoxLayout;
    locData->setContentsMargins(0, etichetaNumar->sizeHint().height() + cutieNumar->layout()->spacing(), 0, 0);
    locData->addWidget(dataEmitent);
    locData->addStretch(1);
    grila->addLayout(locData, 0, 1);
    l->addLayout(grila);

    m_continut = new QPlainTextEdit(start.continutPeScurt.left(240), continut);
    m_continut->setObjectName(u"continut"_s);
    // QPlainTextEdit has no length limit of its own, so longer text is cut after the fact: pasting
    // up to 250 characters leaves the first 240. setPlainText() sends textChanged again, but the
    // second pass finds 240 and stops. It also puts the cursor at the start, so the cursor is
    // moved to the end.
    connect(m_continut, &QPlainTextEdit::textChanged, this, [this] {
        const QString text = m_continut->toPlainText();
        if (text.size() > 240) {
            m_continut->setPlainText(text.left(240));
            m_continut->moveCursor(QTextCursor::End);
        }
    });
    // Two lines at first, growing to four as the text wraps; beyond that it scrolls.
    const auto inaltime = [this] {
        // Adds up the wrapped lines of all paragraphs; one not laid out yet reports none and
        // counts as one. The sum is held between 2 and 4: a single line still gives a height of
        // two, and paragraphs of 3 and 2 lines make 5 but give a height of four.
        int linii = 0;
        for (QTextBlock b = m_continut->document()->begin(); b.isValid(); b = b.next())
            linii += b.layout() ? std::max(1, b.layout()->lineCount()) : 1;
        const QMargins m = m_continut->contentsMargins();
        const int h = m_continut->fontMetrics().lineSpacing() * std::clamp(linii, 2, 4)
                      + int(2 * m_continut->document()->documentMargin()) + m.top() + m.bottom() + 2;
        // Setting a new height resizes the editor, which may lead back here through the signals
        // below. Skipping an equal height lets that settle.
        if (m_continut->height() != h)
            m_continut->setFixedHeight(h);
    };
    // Two signals are needed: the layout's size can change without an edit, when a new width wraps
    // the text differently, and edits arrive through textChanged. The direct call afterwards sets
    // the first height before either has fired.
    connect(m_continut->document()->documentLayout(), &QAbstractTextDocumentLayout::documentSizeChanged, this, inaltime);
    connect(m_continut, &QPlainTextEdit::textChanged, this, inaltime);
    inaltime();
    l->addWidget(cuEtichetaRegistru(u"Conținut pe scurt"_s, m_continut, 240, continut));

    auto *grila2 = new QGridLayout;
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
    l->addWidget(cuEtichetaRegistru(u"Nr. de înregistrare la care se conexează și indicativul dosarului"_s, m_conexare, 45,
                            continut));
    m_eroare = new MesajRegistru(continut);
    l->addWidget(m_eroare);
    l->addStretch(1);

    auto *butoane = kit::subsolDialog(this);
    m_renunta = butoane->addButton(u"Renunță"_s, QDialogButtonBox::RejectRole);
    m_renunta->setObjectName(u"renunta"_s);
    m_salveaza = butoane->addButton(nou() ? u"Înregistrează"_s : u"Salvează"_s, QDialogButtonBox::AcceptRole);
    m_salveaza->setObjectName(u"salveaza"_s);
    kit::butonInCuloare(m_salveaza, AppTheme::primary);
    m_salveaza->setIcon(kit::pictograma(u"save"_s, Qt::white, 18));
    kit::faraEnter(m_salveaza);
    m_renunta->setAutoDefault(false);
    // reject() is virtual, so the connection reaches this class's override, and "Renunță" too is
    // ignored while a save runs.
    connect(m_renunta, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_salveaza, &QPushButton::clicked, this, [this] { salveaza(); });
    exterior->addWidget(butoane);
    _arataSalvare(false);
    // The lists and the rights follow the session (a value list edited meanwhile).
    connect(&m_sesiune, &RegistruSesiune::changed, this, [this] {
        _reincarcaListe();
        _scrieNotaNumar();
    });
    // Esc and the title bar's close ask before what was typed or picked is lost; "Renunță"
    // is the user's own choice and closes at once.
    auto *garda = new kit::GardaModificari(this, [this, start = campuri().corp(), data = m_data] {
        // The starting values are captured when the guard is made, so this must stay after all
        // fields are built and filled. Values copied from a source count as unchanged, and typing
        // something and then removing it does too. The entry date is compared separately because
        // campuri() does not contain it.
        return campuri().corp() != start || m_data != data;
    });
    garda->setButonSalvare(m_salveaza);
    m_emitent->setFocus();
}

// Chooses the note by the right to modify. Without a profile the right counts as missing, and the
// longer text with the warning to check the data appears.
void RegistruFormDialog::_scrieNotaNumar()
{
    if (!m_notaNumar)
        return;
    const bool modifica = m_sesiune.profil() && m_sesiune.profil()->drepturi.modifica;
    m_notaNumar->setText(modifica ? u"Numărul îl dă registrul la salvare."_s
                                  : u"Numărul îl dă registrul la salvare. Verificați datele: după "
                                    u"înregistrare, corecturile le face doar secretarul-șef."_s);
}

// Hands the session's current lists to the three fields, with the same indices as in the
// constructor.
void RegistruFormDialog::_reincarcaListe()
{
    m_compartiment->setElemente(listaDinSesiune(m_sesiune, 0));
    m_modRezolvare->setElemente(listaDinSesiune(m_sesiune, 1));
    m_destinatar->setElemente(listaDinSesiune(m_sesiune, 2));
}

// Collects the current values: texts and choices from the widgets, the two dates from the members
// that the fields' callbacks keep up to date. The texts are taken as typed. The entry date and the
// year are not included; _salveaza() adds them for a new entry.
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

// Switches the form between editing and saving. m_ruleaza is what reject() and salveaza() test, so
// each way out of a save that leaves the dialog open must call this with false, or the form could
// be neither closed nor saved again.
void RegistruFormDialog::_arataSalvare(bool ruleaza)
{
    m_ruleaza = ruleaza;
    m_salveaza->setEnabled(!ruleaza);
    m_renunta->setEnabled(!ruleaza);
    // The save icon gives way to a small turning ring while the save runs.
    kit::inelInButon(m_salveaza, ruleaza, 16, Qt::white);
}

// QDialog sends both Esc and closing the window through reject(). Doing nothing here while a save
// runs keeps the dialog open until the answer has come.
void RegistruFormDialog::reject()
{
    if (!m_ruleaza)
        QDialog::reject();
}

// The public way to save. A call during a running save is dropped, so the same entry is not sent
// twice.
void RegistruFormDialog::salveaza()
{
    if (!m_ruleaza)
        _salveaza();
}

// Checks the values, sends them, and closes the form only on success. An empty form is turned away
// before the saving state is switched on, so that early return has nothing to restore.
QCoro::Task<void> RegistruFormDialog::_salveaza()
{
    const registru::CampuriIntrare c = campuri();
    if (c.goale()) {
        m_eroare->arata(u"Completați emitentul sau conținutul pe scurt."_s);
        co_return;
    }
    QJsonObject corp = c.corp();
    _arataSalvare(true);
    m_eroare->arata(std::nullopt);
    // The dialog may be destroyed during the wait. The session reference and this pointer are held
    // in the coroutine, so the code after the wait can work without reading a member first.
    const QPointer<RegistruFormDialog> self(this);
    RegistruSesiune &sesiune = m_sesiune;
    // Esc and the close button wait for the answer, which this dialog then shows.
    const kit::GardaSalvare garda(this);
    try {
        std::function<QCoro::Task<DocumentRegistru>(RegistruApi &)> operatie;
        if (m_document) {
            // For an existing entry the body carries only the fields from campuri(). Year and
            // entry date are added in the other branch alone, so an edit does not send them.
            const int id = m_document->idDocument;
            operatie = [id, corp](RegistruApi &api) { return api.modifica(id, corp); };
        } else {
            corp.insert(u"id_anul"_s, m_idAnul);
            corp.insert(u"data"_s, registru::isoSauGol(m_data));
            operatie = [corp](RegistruApi &api) { return api.adauga(corp); };
        }
        const DocumentRegistru intrare = co_await sesiune.apel<DocumentRegistru>(operatie);
        // Done before `self` is checked, because the entry is already saved: the session has to be
        // refreshed even if nobody is left to see the form close.
        co_await sesiune.schimbat();
        if (!self)
            co_return;
        // The result is stored before the signal and before accept(), so whoever reacts to either
        // of them already finds it.
        m_rezultat = intrare;
        _arataSalvare(false);
        Q_EMIT salvat(intrare);
        accept();
    } catch (const RegistruException &error) {
        if (!self)
            co_return;
        // The form stays open with all that was typed, and the buttons work again, so the user can
        // correct the entry or simply try once more.
        _arataSalvare(false);
        m_eroare->arata(error.message());
    } catch (...) {
        if (self)
            _arataSalvare(false);
    }
}

// Shows the number just given and asks whether to go on with a copy. The result is true only for
// "Duplică"; "Gata" and Esc give false. The entry is taken by value, so the coroutine owns its
// copy.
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
    kit::ton(numar, kit::Ton::primar);
    numar->setStyleSheet(u"font-size:32pt;font-weight:bold;"_s);
    l->addWidget(numar, 0, Qt::AlignHCenter);
    auto *data = new QLabel(u"din "_s + registru::dataRo(intrare.data), dialog);
    data->setObjectName(u"dataNumar"_s);
    l->addWidget(data, 0, Qt::AlignHCenter);
    l->addSpacing(12);
    l->addWidget(new QLabel(u"Scrieți numărul și data pe document."_s, dialog), 0, Qt::AlignHCenter);
    auto *butoane = kit::subsolDialog(dialog);
    QPushButton *duplica = butoane->addButton(u"Duplică"_s, QDialogButtonBox::AcceptRole);
    duplica->setObjectName(u"duplica"_s);
    duplica->setFlat(true);
    duplica->setIcon(kit::pictograma(u"content_copy"_s, AppTheme::primary, 18));
    duplica->setToolTip(u"Înregistrare nouă cu aceleași date, la numărul următor"_s);
    // "Gata" has the rejecting role although nothing went wrong: the entry is saved already, and
    // the answer only says whether a duplicate is wanted.
    QPushButton *gata = butoane->addButton(u"Gata"_s, QDialogButtonBox::RejectRole);
    gata->setObjectName(u"gata"_s);
    kit::butonInCuloare(gata, AppTheme::primary);
    // Makes Enter finish the dialog, so that a quick key press does not start another entry.
    gata->setDefault(true);
    QObject::connect(duplica, &QPushButton::clicked, dialog, &QDialog::accept);
    QObject::connect(gata, &QPushButton::clicked, dialog, &QDialog::reject);
    l->addWidget(butoane);
    // The dialog frees itself once closed. After the wait below only the returned number is used,
    // and the pointer must not be touched again.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    const int raspuns = co_await kit::raspunsDialog(dialog);
    co_return raspuns == QDialog::Accepted;
}
