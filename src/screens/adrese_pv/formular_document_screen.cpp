/*
 * Carries a document form from its loading page to a finished save. A derived form fills the
 * lists, opens its page with _pagina, wraps its controls with _camp and calls _gataIncarcarea once
 * they hold their values. Its _salveaza can show messages through _aratErori and send through
 * _trimite, which locks the buttons, waits for the outcome and emits `salvat` on success. The
 * change guard is told at both ends, after loading and after saving, what counts as unchanged. The
 * bottom save button must exist before _trimite runs, since the progress ring is drawn in it.
 */
#include "screens/adrese_pv/formular_document_screen.h"

#include "core/adrese_pv/adrese_pv_logic.h"
#include "foundation/api_errors.h"
#include "core/contracte/contract_form_logic.h"
#include "screens/contracte/contracte_ui.h"
#include "widgets/bara_ecran.h"
#include "widgets/camp_cautare.h"
#include "widgets/campuri_formular.h"
#include "widgets/garda_modificari.h"
#include "widgets/inel_progres.h"
#include "widgets/pagini_stare.h"
#include "widgets/pictograme.h"
#include "widgets/ruleaza_fundal.h"
#include "widgets/snack_bar.h"
#include "widgets/tema.h"
#include "widgets/text_crescator.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

FormularDocumentScreen::FormularDocumentScreen(const QString &titlu, const QString &nume, bool editare, QWidget *parent)
    : QWidget(parent), m_editare(editare)
{
    setObjectName(nume);
    kit::BaraEcran bara = kit::baraEcran(titlu, this, contracte_ui::kIndigo);
    // Only an edit form has the top button; elsewhere m_salveazaSus stays null. It starts
    // disabled, so nothing can be sent from it before _gataIncarcarea.
    if (editare) {
        m_salveazaSus = kit::butonBara(u"Salvează"_s, u"Salvează"_s, u"salveazaSus"_s, bara.bara);
        m_salveazaSus->setIcon(kit::pictograma(u"save"_s, Qt::white, 20));
        m_salveazaSus->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        m_salveazaSus->setEnabled(false);
        connect(m_salveazaSus, &QToolButton::clicked, this, [this] { kit::ruleazaFundal(_salveaza()); });
        bara.layout->addWidget(m_salveazaSus);
    }
    auto *root = kit::coloanaCuBara(this, bara.bara);
    m_pagini = new QStackedWidget(this);
    m_pagini->addWidget(kit::paginaIncarcare(m_pagini));
    root->addWidget(m_pagini, 1);
    // The guard is made here, before a derived form adds its fields, because _campData connects to
    // it.
    m_garda = kit::GardaModificari::dupaCampuri(this);
    m_garda->setSalvare([this] { return _salveazaDinIntrebare(); });
}

// _salveaza returns no result, so the outcome travels through m_primit. It is cleared first,
// otherwise an earlier success would pass for this one. A save that stops before sending, or is
// refused, leaves it false.
QCoro::Task<bool> FormularDocumentScreen::_salveazaDinIntrebare()
{
    QPointer<FormularDocumentScreen> self(this);
    m_primit = false;
    co_await _salveaza();
    // `self` is tested first: if the form was destroyed during the wait, m_primit must not be
    // read.
    co_return self && m_primit;
}

FormularDocumentScreen::~FormularDocumentScreen() = default;

// Each call adds one more page to the stack and makes it current; the loading page stays at index
// 0.
QVBoxLayout *FormularDocumentScreen::_pagina(const QString &nume)
{
    auto *scroll = new QScrollArea(m_pagini);
    scroll->setObjectName(nume);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *pagina = new QWidget(scroll);
    pagina->setStyleSheet(
        u"QLineEdit{border:1px solid #9E9E9E;border-radius:8px;padding:6px 8px;background:white;}"
        u"QComboBox{border:1px solid #9E9E9E;border-radius:8px;padding:5px 8px;background:white;}"
        u"QPlainTextEdit{border:1px solid #9E9E9E;border-radius:8px;background:white;}"_s);
    auto *l = new QVBoxLayout(pagina);
    l->setContentsMargins(20, 20, 20, 20);
    l->setSpacing(8);
    // The layout is already installed at this point; QScrollArea does not show a widget whose
    // layout is added after setWidget.
    scroll->setWidget(pagina);
    m_pagini->addWidget(scroll);
    m_pagini->setCurrentWidget(scroll);
    return l;
}

QLabel *FormularDocumentScreen::_titluSectiune(const QString &text, QWidget *parent)
{
    auto *l = new QLabel(text, parent);
    l->setStyleSheet(u"font-weight:bold;font-size:13pt;margin-top:8px;"_s);
    return l;
}

// The key links the field to its message label. Keys must differ within a form: a second field
// with the same key replaces the first label in m_erori, and _aratErori no longer reaches it.
QWidget *FormularDocumentScreen::_camp(const QString &eticheta, QWidget *control, const QString &cheie, QWidget *parent)
{
    QLabel *eroare = nullptr;
    QLabel *titlu = nullptr;
    QWidget *camp = kit::campCuEroare(eticheta, control, cheie, parent, &eroare, &titlu);
    titlu->setTextFormat(Qt::PlainText);
    m_erori.insert(cheie, eroare);
    return camp;
}

QComboBox *FormularDocumentScreen::_combo(const QString &nume, const QList<std::pair<QString, QString>> &optiuni,
                                          const QString &ales, QWidget *parent)
{
    auto *c = new QComboBox(parent);
    c->setObjectName(nume);
    for (const auto &[label, valoare] : optiuni)
        c->addItem(label, valoare);
    // With values "a" and "b" and a stored "c", findData gives -1, so "c" is appended as label and
    // value and then selected. Without this the combo would have no selection and the stored value
    // would be lost on saving.
    if (c->findData(ales) < 0)
        c->addItem(ales, ales);
    c->setCurrentIndex(c->findData(ales));
    return c;
}

// The returned field is for text and signals, while `*cutie` is the widget to place in the form.
// The cross is only created here; connecting it and hiding it are up to the caller.
kit::CampCautare *FormularDocumentScreen::_alegator(const QString &nume, const QString &icon, QWidget *parent,
                                                    QWidget **cutie, QToolButton **cruce)
{
    auto *w = new QWidget(parent);
    auto *l = new QHBoxLayout(w);
    l->setContentsMargins(0, 0, 0, 0);
    auto *c = new kit::CampCautare(w);
    c->setObjectName(nume);
    c->setPlaceholderText(u"Tastați pentru a căuta..."_s);
    c->addAction(kit::pictograma(icon, QColor(0x75, 0x75, 0x75), 18), QLineEdit::LeadingPosition);
    l->addWidget(c, 1);
    if (cruce) {
        *cruce = new QToolButton(w);
        (*cruce)->setObjectName(u"sterge_"_s + nume);
        (*cruce)->setAutoRaise(true);
        (*cruce)->setToolTip(u"Golește"_s);
        (*cruce)->setIcon(kit::pictograma(u"close"_s, QColor(0x61, 0x61, 0x61), 16));
        l->addWidget(*cruce);
    }
    *cutie = w;
    return c;
}

kit::CampCautare *FormularDocumentScreen::_alegatorClient(const QString &nume, const std::optional<Client> &ales,
                                                         QWidget *parent, QWidget **cutie, QToolButton **cruce)
{
    kit::CampCautare *camp = _alegator(nume, u"search"_s, parent, cutie, cruce);
    camp->setText(ales ? contracte::etichetaClientContract(*ales) : QString());
    // The source reads m_clienti at each query, so it follows the list as it is then. The labels
    // are made in the order of m_oferiteClienti, so suggestion 1 is m_oferiteClienti[1]. The form
    // has one such list, which matches the client chooser queried last.
    camp->setSursa([this](const QString &q) {
        m_oferiteClienti = contracte::clientiOferitiDocument(m_clienti, q);
        QStringList out;
        for (const Client &c : std::as_const(m_oferiteClienti))
            out.append(contracte::etichetaClientContract(c));
        return out;
    });
    return camp;
}

// `l` must be the layout installed on the page, as its parent widget becomes the parent of the
// controls. The closing stretch takes the spare height, so fields belong before this call.
QPlainTextEdit *FormularDocumentScreen::_observatiiSiSalvare(QVBoxLayout *l, const QString &observatii,
                                                             const QString &textSalveaza)
{
    QWidget *pagina = l->parentWidget();
    auto *camp = new QPlainTextEdit(observatii, pagina);
    camp->setObjectName(u"observatii"_s);
    // Three text lines plus 16 pixels for the frame and margins: a line spacing of 18 gives 70.
    camp->setFixedHeight(camp->fontMetrics().lineSpacing() * 3 + 16);
    l->addWidget(_camp(u"Observații"_s, camp, u"observatii"_s, pagina));
    l->addWidget(_butonSalveaza(textSalveaza, pagina));
    l->addStretch(1);
    return camp;
}

// Remembers the button in m_salveazaJos, through which _activeaza and the progress ring reach it;
// a second call would redirect both to the newer button.
QPushButton *FormularDocumentScreen::_butonSalveaza(const QString &text, QWidget *parent)
{
    m_salveazaJos = new QPushButton(text, parent);
    m_salveazaJos->setObjectName(u"salveazaJos"_s);
    m_salveazaJos->setIcon(kit::pictograma(u"save"_s, Qt::white, 18));
    kit::butonInCuloare(m_salveazaJos, QColor(0x3F51B5));
    m_salveazaJos->setStyleSheet(u"QPushButton{font-size:12pt;}"_s);
    connect(m_salveazaJos, &QPushButton::clicked, this, [this] { kit::ruleazaFundal(_salveaza()); });
    return m_salveazaJos;
}

void FormularDocumentScreen::_aratErori(const QMap<QString, QString> &erori)
{
    // Goes over the fields rather than the messages, so a field missing from `erori` has its old
    // message cleared and hidden; an empty map clears the whole form. A message whose key has no
    // field is not shown.
    for (auto it = m_erori.cbegin(); it != m_erori.cend(); ++it) {
        const QString e = erori.value(it.key());
        it.value()->setText(e);
        it.value()->setVisible(!e.isEmpty());
    }
}

// Call it after the fields hold their initial values: the guard takes the present state as saved,
// so filling the form does not count as the user's change.
void FormularDocumentScreen::_gataIncarcarea()
{
    m_loading = false;
    _activeaza(true);
    m_garda->marcheazaSalvat();
}

void FormularDocumentScreen::_activeaza(bool activ)
{
    // Either button may be missing: the top one when adding a document, the bottom one until the
    // page is built.
    if (m_salveazaJos)
        m_salveazaJos->setEnabled(activ);
    if (m_salveazaSus)
        m_salveazaSus->setEnabled(activ);
}

// The arguments are taken by value because the coroutine suspends and may outlive the caller's own
// objects.
QCoro::Task<> FormularDocumentScreen::_trimite(std::function<QCoro::Task<QJsonObject>()> trimitere, QString succes)
{
    m_saving = true;
    _activeaza(false);
    // The ring stands in the save icon while the request runs.
    kit::inelInButon(m_salveazaJos, true, 20, Qt::white);
    auto sarcina = contracte_ui::trimiteFormular(this, std::move(trimitere), std::move(succes), m_saving);
    const contracte_ui::Salvare salvare = co_await std::move(sarcina);
    // After `plecat` no member is touched any more, not even to take the ring away.
    if (salvare == contracte_ui::Salvare::plecat)
        co_return;
    kit::inelInButon(m_salveazaJos, false, 20, Qt::white);
    if (salvare == contracte_ui::Salvare::primita) {
        // Both marks come before the signal, whose handler may close the page at once: the guard
        // must already see the form as saved. The buttons stay disabled here; only a refusal
        // enables them again.
        m_primit = true;
        m_garda->marcheazaSalvat();
        Q_EMIT salvat();
    } else if (salvare == contracte_ui::Salvare::refuzata) {
        _activeaza(true);
    }
}

contracte_ui::LinieData *FormularDocumentScreen::_campData(const QString &nume, QDate data, QWidget *parent)
{
    static const LimiteData limite(QDate(2020, 1, 1), QDate(2035, 1, 1));
    auto *camp = new contracte_ui::LinieData(QString(), limite, data, u"dd.MM.yyyy"_s, parent);
    camp->setObjectName(nume);
    // The date line reports its changes to the guard through this explicit connection.
    connect(camp, &contracte_ui::LinieData::schimbata, m_garda, &kit::GardaModificari::marcheazaModificat);
    return camp;
}

kit::TextCrescator *FormularDocumentScreen::_textLung(const QString &nume, int linii, const QString &text,
                                                      QWidget *parent)
{
    auto *camp = new kit::TextCrescator(parent, linii);
    camp->setObjectName(nume);
    camp->setStyleSheet(u"QTextEdit{padding:0 6px;}"_s);
    camp->setText(text);
    return camp;
}

// Works in two passes, since the tallest height is known only after all fields were measured.
// Heights of 34 and 40 give both fields 40, or 44 when `minim` is 44.
void FormularDocumentScreen::_laNivel(std::initializer_list<QWidget *> campuri, int minim)
{
    int inaltime = minim;
    for (QWidget *w : campuri) {
        // Applies the style sheet first, so the measured height includes its padding and border.
        w->ensurePolished();
        const auto *text = qobject_cast<kit::TextCrescator *>(w);
        // A growing text counts with the height of one line, so a long stored text does not
        // stretch its neighbours.
        inaltime = std::max(inaltime, text ? text->inaltimeOLinie() : w->sizeHint().height());
    }
    for (QWidget *w : campuri) {
        if (auto *text = qobject_cast<kit::TextCrescator *>(w))
            text->setInaltimeMinima(inaltime);
        else
            w->setMinimumHeight(inaltime);
    }
}

// Keeps the pointer `aleasa`, so the optional must live as long as the form uses it. There is one
// set of category members, hence one such field per form.
QWidget *FormularDocumentScreen::_campCategorie(const QString &nume, std::optional<CategorieContract> *aleasa,
                                               QWidget *pagina)
{
    m_categorieAleasa = aleasa;
    QWidget *cutie = nullptr;
    m_categorie = _alegator(nume, u"category"_s, pagina, &cutie, &m_stergeCategorie);
    m_categorie->setText(*aleasa ? (*aleasa)->toString() : QString());
    m_categorie->setSursa([this](const QString &q) {
        m_oferiteCategorii = contracte::categoriiOferiteDocument(m_categorii, q);
        QStringList out;
        for (const CategorieContract &c : std::as_const(m_oferiteCategorii))
            out.append(c.toString());
        return out;
    });
    // The index refers to the suggestions offered last, kept in m_oferiteCategorii in the same
    // order as their labels.
    connect(m_categorie, &kit::CampCautare::ales, this, [this](int i) { alegeCategorie(m_oferiteCategorii.value(i)); });
    connect(m_stergeCategorie, &QToolButton::clicked, this, [this] { alegeCategorie(std::nullopt); });
    m_stergeCategorie->setVisible(aleasa->has_value());
    return _camp(u"Categorie (opțional)"_s, cutie, u"categorie_id"_s, pagina);
}

// Changes the stored value, the text and the cross together, so they cannot disagree. Before
// _campCategorie has run there is nothing to set and the call does nothing.
void FormularDocumentScreen::alegeCategorie(std::optional<CategorieContract> categorie)
{
    if (!m_categorie)
        return;
    *m_categorieAleasa = std::move(categorie);
    m_categorie->setText(*m_categorieAleasa ? (*m_categorieAleasa)->toString() : QString());
    m_stergeCategorie->setVisible(m_categorieAleasa->has_value());
}
