/*
 * Builds the modal form for one chair record and turns what is entered into a JSON map. The values
 * live in m_stare: field handlers write into it, and _redeseneaza carries it back into the
 * selectors, captions, error marks and save button. _laSalvare checks the required fields, then
 * asks about an incomplete decision, and then either closes with m_rezultat or runs the caller's
 * save with the form still open. Error marks depend on m_stare.incercat, set by a save attempt
 * that found something missing.
 */
#include "screens/incadrare/incadrare_catedra_dialog.h"

#include "foundation/json_util.h"
#include "screens/incadrare/incadrare_cadru_dialog.h"
#include "screens/incadrare/incadrare_cascada_widget.h"
#include "screens/incadrare/incadrare_selector_cautabil.h"
#include "widgets/dialog_simplu.h"
#include "widgets/verificare_camp.h"
#include "widgets/selector_data.h"
#include "widgets/dialog_salvare.h"
#include "widgets/garda_modificari.h"
#include "widgets/pictograme.h"
#include "widgets/raspuns_dialog.h"
#include "widgets/subsol_dialog.h"
#include "widgets/regula_dialog.h"
#include "widgets/ruleaza_fundal.h"
#include "widgets/tema.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace incadrare_ui {

namespace {

// Goes under a decision field left blank after a save attempt; arata in _redeseneaza swaps it with
// an empty text.
const QString kNecompletatCatedra = u"Necompletat — apare cu roşu în fişă"_s;

QLabel *eticheta(const QString &text, QWidget *parent)
{
    auto *l = new QLabel(text, parent);
    kit::ton(l, kit::Ton::secundar);
    l->setStyleSheet(u"font-size: 11px;"_s);
    return l;
}

// The label starts hidden, and being hidden also means "no error": eroareDecizie reads the text
// only when the label is not hidden.
QLabel *eroareCatedra(QWidget *parent)
{
    auto *l = new QLabel(parent);
    kit::ton(l, kit::Ton::eroare);
    l->setStyleSheet(u"font-size: 11px;"_s);
    l->hide();
    return l;
}

// The widgets are created on another parent before their column exists, so each is moved to the
// new one here, which then owns it.
QWidget *coloana(QWidget *parent, std::initializer_list<QWidget *> copii)
{
    auto *w = new QWidget(parent);
    auto *col = new QVBoxLayout(w);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(2);
    for (QWidget *c : copii) {
        c->setParent(w);
        col->addWidget(c);
    }
    return w;
}

} // namespace

// A text made only of spaces gives nullptr as well, so callers test the result before adding it to
// a layout.
QWidget *_casetaNota(const QString &text, QWidget *parent)
{
    if (text.trimmed().isEmpty())
        return nullptr;
    auto *caseta = new QFrame(parent);
    caseta->setObjectName(u"casetaNota"_s);
    kit::suprafataInCuloare(caseta, QColor::fromRgba(0xFF1565C0), 8, {}, 0.06, 0.25);
    auto *r = new QHBoxLayout(caseta);
    auto *icon = new QLabel(caseta);
    icon->setPixmap(kit::pictograma(u"info"_s, QColor::fromRgba(0xFF1565C0), 18).pixmap(18, 18));
    r->addWidget(icon, 0, Qt::AlignTop);
    auto *t = new QLabel(text, caseta);
    t->setObjectName(u"textNota"_s);
    // Left to itself, QLabel guesses the format and would render a note that looks like markup.
    t->setTextFormat(Qt::PlainText);
    t->setWordWrap(true);
    t->setStyleSheet(u"font-size: 11px;"_s);
    r->addWidget(t, 1);
    return caseta;
}

// m_stare is built from the member m_lookups, not from the parameter, which has been moved from by
// then. This works because the header declares m_lookups before m_stare, and members are
// initialised in declaration order; swapping the two would hand over an empty object.
_DialogCatedra::_DialogCatedra(std::optional<QJsonObject> catedra, QJsonObject lookups, int idAn, QWidget *parent)
    : QDialog(parent), m_lookups(std::move(lookups)), m_idAn(idAn),
      m_stare(incadrare::stareDialogCatedra(catedra, m_lookups))
{
    setObjectName(u"dialogCatedra"_s);
    setWindowTitle(catedra ? u"Modifică catedra"_s : u"Catedră nouă"_s);
    setModal(true);
    resize(720, 760);
    auto *exterior = new QVBoxLayout(this);
    exterior->addWidget(kit::titluInDialog(windowTitle(), this));
    auto *scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    auto *pagina = new QWidget(scroll);
    auto *col = new QVBoxLayout(pagina);
    col->setSpacing(10);

    // A picked holder goes into the state first and is then shown by the field itself. The redraw
    // follows because the save button waits for idCadre().
    m_cautaCadru = new CautaCadruField(m_idAn, m_lookups, m_stare.cadruAles, [this](std::optional<QJsonObject> r) {
        m_stare.cadruAles = std::move(r);
        m_cautaCadru->setSelectat(m_stare.cadruAles);
        _redeseneaza();
    }, pagina);
    col->addWidget(m_cautaCadru);

    auto *r1 = new QHBoxLayout;
    m_functie = new SelectorCautabil(u"Funcţia didactică *"_s, pagina);
    m_functie->setObjectName(u"functie"_s);
    // The form does not ask the selectors for their value: a choice goes into m_stare and comes
    // back to the selector through seteaza in the redraw.
    m_functie->laSchimbare = [this](std::optional<int> id) {
        m_stare.idFuncDidactica = id;
        _redeseneaza();
    };
    m_nivel = new SelectorCautabil(u"Nivel de învăţământ *"_s, pagina);
    m_nivel->setObjectName(u"nivel"_s);
    m_nivel->laSchimbare = [this](std::optional<int> id) {
        m_stare.idNivelInvPost = id;
        _redeseneaza();
    };
    r1->addWidget(m_functie);
    r1->addWidget(m_nivel);
    col->addLayout(r1);

    // Two levels, category and then mode, but only the mode's id reaches m_stare. The empty
    // direct-search builder leaves this cascade without a switch to a free field.
    m_mod = new CascadaCombo({{u"Categorie mod de încadrare"_s, incadrare::lk(m_lookups, u"categorii_mod_incadrare"_s)},
                              {u"Mod de încadrare *"_s, incadrare::lk(m_lookups, u"moduri_incadrare"_s)}},
                             m_stare.idModIncadrare, [this](std::optional<int> id) {
                                 m_stare.idModIncadrare = id;
                                 _redeseneaza();
                             }, {}, {}, pagina);
    m_mod->setObjectName(u"mod"_s);
    col->addWidget(m_mod);

    auto *r2 = new QHBoxLayout;
    m_oreNorma = new SelectorCautabil(u"Ore normă întreagă"_s, pagina);
    m_oreNorma->setObjectName(u"oreNorma"_s);
    m_oreNorma->laSchimbare = [this](std::optional<int> id) {
        m_stare.oreNormaCompleta = id;
        _redeseneaza();
    };
    m_conducere = new QCheckBox(u"Funcţie de conducere"_s, pagina);
    m_conducere->setObjectName(u"conducere"_s);
    m_conducere->setChecked(m_stare.functieConducere);
    connect(m_conducere, &QCheckBox::toggled, this, [this](bool on) { m_stare.functieConducere = on; });
    r2->addWidget(m_oreNorma, 1);
    r2->addWidget(m_conducere, 1);
    col->addLayout(r2);

    if (QWidget *nota = _casetaNota(incadrare::notaCompletare(m_lookups, u"catedra"_s), pagina))
        col->addWidget(nota);

    auto *r3 = new QHBoxLayout;
    // The three decision captions start empty because their text varies: _redeseneaza adds the
    // star unless m_stare.fictiv() holds.
    m_etDecizia = eticheta(QString(), pagina);
    m_decizia = new QLineEdit(m_stare.decizia, pagina);
    m_decizia->setObjectName(u"decizia"_s);
    m_erDecizia = eroareCatedra(pagina);
    m_etData = eticheta(QString(), pagina);
    m_dataEm = new kit::SelectorData(LimiteData(QDate(2000, 1, 1), QDate(2100, 1, 1)), m_stare.dataEm,
                                 {true, u"—"_s, u"Şterge data"_s}, pagina);
    m_dataEm->setObjectName(u"dataEm"_s);
    m_erData = eroareCatedra(pagina);
    r3->addWidget(coloana(pagina, {m_etDecizia, m_decizia, m_erDecizia}), 1);
    r3->addWidget(coloana(pagina, {m_etData, m_dataEm, m_erData}), 1);
    col->addLayout(r3);
    m_etEmite = eticheta(QString(), pagina);
    m_emite = new QLineEdit(m_stare.emite, pagina);
    m_emite->setObjectName(u"emite"_s);
    m_erEmite = eroareCatedra(pagina);
    col->addWidget(coloana(pagina, {m_etEmite, m_emite, m_erEmite}));
    m_dirig = new QLineEdit(m_stare.dirig, pagina);
    m_dirig->setObjectName(u"dirig"_s);
    col->addWidget(coloana(pagina, {eticheta(u"Clasa la care este diriginte"_s, pagina), m_dirig}));
    m_mentiuni = new QPlainTextEdit(m_stare.mentiuni, pagina);
    m_mentiuni->setObjectName(u"mentiuni"_s);
    m_mentiuni->setFixedHeight(70);
    col->addWidget(coloana(pagina, {eticheta(u"Menţiuni speciale"_s, pagina), m_mentiuni}));
    col->addStretch(1);
    // QScrollArea needs the page's layout in place before setWidget, so the page is handed over
    // once it is filled.
    scroll->setWidget(pagina);
    exterior->addWidget(scroll, 1);
    m_eroareSalvare = kit::eroareSalvare(this);
    exterior->addWidget(m_eroareSalvare);

    // Redrawing at each key matters only after a failed save, when the mark under the field must
    // follow the text. Before that the marks stay hidden whatever is typed, so the redraw is
    // skipped.
    connect(m_decizia, &QLineEdit::textChanged, this, [this](const QString &t) {
        m_stare.decizia = t;
        if (m_stare.incercat)
            _redeseneaza();
    });
    connect(m_emite, &QLineEdit::textChanged, this, [this](const QString &t) {
        m_stare.emite = t;
        if (m_stare.incercat)
            _redeseneaza();
    });
    connect(m_dirig, &QLineEdit::textChanged, this, [this](const QString &t) { m_stare.dirig = t; });
    connect(m_mentiuni, &QPlainTextEdit::textChanged, this, [this] { m_stare.mentiuni = m_mentiuni->toPlainText(); });
    connect(m_dataEm, &kit::SelectorData::schimbata, this, [this](std::optional<QDate> d) {
        m_stare.dataEm = d;
        _redeseneaza();
    });

    auto *butoane = kit::subsolDialog(this);
    auto *renunta = butoane->addButton(u"Renunţă"_s, QDialogButtonBox::RejectRole);
    renunta->setObjectName(u"renunta"_s);
    m_salveaza = butoane->addButton(u"Salvează"_s, QDialogButtonBox::AcceptRole);
    m_salveaza->setObjectName(u"salveaza"_s);
    // An auto-default button becomes the dialog's default when it takes the focus; this one opts
    // out.
    m_salveaza->setAutoDefault(false);
    connect(renunta, &QPushButton::clicked, this, &QDialog::reject);
    // The click handler is an ordinary lambda and cannot co_await, so the task is handed to
    // ruleazaFundal.
    connect(m_salveaza, &QPushButton::clicked, this, [this] { kit::ruleazaFundal(_laSalvare()); });
    exterior->addWidget(butoane);
    // The header gives the widget pointers no initial value, so the first redraw has to wait until
    // everything it touches has been created. The guard comes after it, once the initial filling
    // is over.
    _redeseneaza();
    auto *garda = kit::GardaModificari::dupaCampuri(this);
    garda->setButonSalvare(m_salveaza);
    // The date picker reports its changes through a signal of its own, so it is wired to the guard
    // by hand.
    connect(m_dataEm, &kit::SelectorData::schimbata, garda, &kit::GardaModificari::marcheazaModificat);
}

// isHidden reads the label's own flag, while isVisible would also be false whenever the dialog
// itself is not on screen.
QString _DialogCatedra::eroareSalvare() const
{
    return m_eroareSalvare->isHidden() ? QString() : m_eroareSalvare->text();
}

// Covers the decision number alone; the marks of the date and the issuer are not consulted.
QString _DialogCatedra::eroareDecizie() const
{
    return m_erDecizia->isHidden() ? QString() : m_erDecizia->text();
}

// Reads m_stare without assigning to it, so it can follow any change of state. With incercat set
// and fictiv() false, a decision number of two spaces trims to nothing and gets its mark; a blank
// form not yet submitted shows none.
void _DialogCatedra::_redeseneaza()
{
    const bool erori = m_stare.incercat;
    m_functie->seteaza(incadrare::lk(m_lookups, u"functii_didactice"_s), m_stare.idFuncDidactica, true, {},
                       erori && !m_stare.idFuncDidactica ? u"Obligatoriu"_s : QString(), true);
    m_nivel->seteaza(incadrare::lk(m_lookups, u"niveluri_inv"_s), m_stare.idNivelInvPost, true, {},
                     erori && !m_stare.idNivelInvPost ? u"Obligatoriu"_s : QString(), true);
    m_mod->setValoare(m_stare.idModIncadrare);
    m_mod->setEroare(erori && !m_stare.idModIncadrare
                         ? u"Obligatoriu — fără el catedra nu apare în fişa de încadrare"_s
                         : QString());
    QList<QJsonObject> norme;
    // Each row is taken by value, so the added text leaves m_lookups as it was. A row whose ore is
    // 18 gets the text "18 ore".
    for (QJsonObject r : incadrare::lk(m_lookups, u"ore_norma_completa"_s)) {
        r.insert(u"text"_s, QString(json::text(r, u"ore") + u" ore"_s));
        norme.append(r);
    }
    m_oreNorma->seteaza(norme, m_stare.oreNormaCompleta, true, u"Împărţitorul din care rezultă norma"_s);

    const bool fictiv = m_stare.fictiv();
    m_etDecizia->setText(fictiv ? u"Decizia"_s : u"Decizia (număr) *"_s);
    m_etData->setText(fictiv ? u"Data emiterii"_s : u"Data emiterii *"_s);
    m_etEmite->setText(fictiv ? u"Emite decizia"_s : u"Emite decizia *"_s);
    // The decision is optional when fictiv() holds, so the same condition that drops the stars
    // also keeps the three marks off.
    const bool eroareDecizie = erori && !fictiv;
    const auto arata = [](QLabel *l, bool on) {
        l->setText(on ? kNecompletatCatedra : QString());
        l->setVisible(on);
    };
    arata(m_erDecizia, eroareDecizie && m_stare.decizia.trimmed().isEmpty());
    arata(m_erData, eroareDecizie && !m_stare.dataEm);
    arata(m_erEmite, eroareDecizie && m_stare.emite.trimmed().isEmpty());
    // A missing holder disables the button, whereas a missing function, level or mode does not:
    // the click is what turns their marks on.
    m_salveaza->setEnabled(m_stare.idCadre().has_value());
}

QCoro::Task<> _DialogCatedra::_laSalvare()
{
    if (kit::salvareInCurs(this) || kit::opresteLaGreseala(this))
        co_return;
    // A missing required field ends the attempt, while the decision gaps tested further down only
    // raise a question. Nothing here resets incercat, so the marks follow the fields from now on.
    if (m_stare.lipsesteObligatoriu()) {
        m_stare.incercat = true;
        _redeseneaza();
        co_return;
    }
    const QStringList lipsa = m_stare.lipsuriDecizie();
    if (!lipsa.isEmpty()) {
        m_stare.incercat = true;
        _redeseneaza();
        // The event loop runs while the question is open, so the dialog may be destroyed before
        // the answer comes; self is then null.
        QPointer<_DialogCatedra> self(this);
        auto *q = new QMessageBox(QMessageBox::Question, u"Decizia nu este completă"_s,
                                  u"Lipsesc: "_s + lipsa.join(u", "_s)
                                      + u".\n\nCatedra se poate salva şi aşa — de exemplu la proiectul din februarie, "
                                        u"când decizia nu există încă —, dar în fişa de încadrare aceste câmpuri apar "
                                        u"cu roşu până le completaţi."_s,
                                  QMessageBox::NoButton, this);
        q->setObjectName(u"decizieIncompleta"_s);
        QPushButton *nu = q->addButton(u"Completez acum"_s, QMessageBox::RejectRole);
        nu->setObjectName(u"completez"_s);
        QPushButton *da = q->addButton(u"Salvează aşa"_s, QMessageBox::AcceptRole);
        da->setObjectName(u"salveazaAsa"_s);
        co_await kit::raspunsDialog(q);
        // The message box is a child of the dialog and dies with it, so this test must come before
        // q or any member is used.
        if (!self)
            co_return;
        // Only the accepting button continues; closing the box in another way counts as going back
        // to the form, where the marks are already on.
        const bool continua = q->clickedButton() == da;
        q->deleteLater();
        if (!continua)
            co_return;
    }
    // The map is stored before the save is tried, so a filled rezultat() alone does not mean that
    // the dialog was accepted.
    m_rezultat = m_stare.inregistrare();
    if (!m_salvare) {
        accept();
        co_return;
    }
    // Local copies, captured by value, let the save run without reaching into a dialog that may be
    // gone by then.
    const std::function<QCoro::Task<>(QJsonObject)> salveaza = m_salvare;
    const QJsonObject harta = *m_rezultat;
    auto sarcina = kit::salveazaDeschis(this, m_salveaza, m_eroareSalvare, [salveaza, harta] { return salveaza(harta); });
    co_await std::move(sarcina);
}

} // namespace incadrare_ui
