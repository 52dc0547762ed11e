/*
 * A form that opens a forum topic for one class: it loads the categories and classes, takes a
 * title and a text, asks for confirmation and sends the topic. _loadData and _salveaza are
 * coroutines that work on m_stare, and _deseneaza shows the loading, error or form page m_stare
 * calls for. Typed text is copied into m_titluScris and m_textScris on each change, so the checks,
 * the sending and the question on leaving read those, not the widgets.
 */
#include "screens/forum/forum_creare_tema_screen.h"

#include "foundation/api_errors.h"
#include "core/cadre/cadre_api_provider.h"
#include "core/forum/forum_api_provider.h"
#include "screens/forum/forum_ui.h"
#include "widgets/bara_ecran.h"
#include "widgets/confirmare.h"
#include "widgets/deschide_pagina.h"
#include "widgets/garda_modificari.h"
#include "widgets/inel_progres.h"
#include "widgets/nota_info.h"
#include "widgets/pagini_stare.h"
#include "widgets/pictograme.h"
#include "widgets/ruleaza_fundal.h"
#include "widgets/snack_bar.h"
#include "widgets/tema.h"
#include "widgets/text_simplu.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QSet>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

ForumCreareTemaScreen::ForumCreareTemaScreen(QWidget *parent) : QWidget(parent)
{
    setObjectName(u"forumCreareTemaScreen"_s);
    auto *root = kit::coloanaCuBara(this, kit::baraEcran(u"Temă nouă"_s, this, QColor(0x15, 0x65, 0xC0)).bara);
    m_corp = new QVBoxLayout;
    root->addLayout(m_corp, 1);
    // A title or text typed and not opened as a topic is asked about before the form is left;
    // a topic opened closes it unasked.
    new kit::GardaModificari(this, [this] { return !m_titluScris.trimmed().isEmpty() || !m_textScris.trimmed().isEmpty(); });
    // _loadData draws the loading page before its first wait, so m_corp must already exist here.
    kit::ruleazaFundal(_loadData());
}

QCoro::Task<> ForumCreareTemaScreen::_loadData()
{
    QPointer<ForumCreareTemaScreen> self(this);
    m_stare.loading = true;
    m_stare.eroare.reset();
    _deseneaza();
    try {
        // Both requests are made before either is awaited, so they can overlap. m_stare is filled
        // after both have answered; if one fails, neither result is kept and the error page
        // appears.
        auto cereCategorii = forumApiProvider()->getCategorii();
        auto cereClase = cadreApiProvider()->getClasses();
        QList<ForumCategorie> categorii = co_await std::move(cereCategorii);
        QList<ClassRoom> clase = co_await std::move(cereClase);
        if (!self)
            co_return;
        m_stare.categorii = categorii;
        m_stare.clase = clase;
        // Preselects the first category. With no categories the choice stays empty, and _salveaza
        // sends 0 for it.
        m_stare.categorieSelectata =
            categorii.isEmpty() ? std::nullopt : std::optional<int>(categorii.first().idCategorie);
    } catch (...) {
        // A request can also fail after the screen was destroyed, so self is checked before
        // m_stare is written.
        if (!self)
            co_return;
        m_stare.eroare = u"Nu s-au putut încărca datele. Verificați conexiunea la internet."_s;
    }
    m_stare.loading = false;
    _deseneaza();
}

// Replaces the whole page with one built from m_stare; loading wins over an error, and an error
// over the form.
void ForumCreareTemaScreen::_deseneaza()
{
    if (m_continut) {
        m_continut->hide();
        // Deferred deletion, because the retry button on the error page leads here from inside its
        // own click; deleting that page at once would destroy the button while its signal is still
        // running. Hiding it takes it out of view until then.
        m_continut->deleteLater();
    }
    if (m_stare.loading) {
        m_continut = kit::paginaIncarcare(this);
    } else if (m_stare.eroare) {
        kit::PaginaEroare e = kit::paginaEroare(this, 64, [this] { kit::ruleazaFundal(_loadData()); });
        e.text->setText(*m_stare.eroare);
        kit::ton(e.text, kit::Ton::eroare);
        m_continut = e.pagina;
    } else {
        m_continut = _formular();
    }
    m_corp->addWidget(m_continut);
    m_continut->show();   // at once, not when the event loop next runs
}

// Builds the form from m_stare and the typed texts, and points m_clasa, m_categorie, m_titlu,
// m_text and m_deschide at the new widgets.
QWidget *ForumCreareTemaScreen::_formular()
{
    auto *scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *pagina = new QWidget(scroll);
    pagina->setMaximumWidth(720);
    auto *l = new QVBoxLayout(pagina);
    l->setContentsMargins(16, 16, 16, 16);
    l->setSpacing(10);

    auto *nota = kit::notaInfo(
        u"Tema va fi permanentă — nu va putea fi ștearsă sau modificată după ce primește răspunsuri."_s, pagina,
        kit::Suprafata::avertisment, QColor(0xFF, 0x8F, 0x00), u"notaPermanenta"_s);
    l->addWidget(nota);

    // The unit's name is added to a class only when the classes span two or more units, a missing
    // id counting as 0. Classes from units 3 and 7 get it, while classes all from unit 3 show
    // their bare names.
    QSet<int> unitati;
    for (const ClassRoom &c : std::as_const(m_stare.clase))
        unitati.insert(c.id_unit_sc.value_or(0));
    l->addWidget(new QLabel(u"Clasa *"_s, pagina));
    m_clasa = new QComboBox(pagina);
    m_clasa->setObjectName(u"clasa"_s);
    m_clasa->setAccessibleName(u"Clasa *"_s);
    for (const ClassRoom &c : std::as_const(m_stare.clase)) {
        QString text = c.nume_clasa;
        if (unitati.size() >= 2 && !c.nume_unitate.isEmpty())
            text += u" — "_s + c.nume_unitate;
        m_clasa->addItem(text);
    }
    // A combo box selects its first item as items are added; -1 undoes that, so the placeholder
    // shows and the user has to choose a class.
    m_clasa->setCurrentIndex(m_stare.clasaSelectata.value_or(-1));
    m_clasa->setPlaceholderText(u"Alegeți clasa"_s);
    // The value kept is an index into m_stare.clase, so the items must stay in that list's order.
    // The category below keeps its id from the item data instead. activated reports choices by the
    // user, not setCurrentIndex calls.
    connect(m_clasa, &QComboBox::activated, this, [this](int index) { m_stare.clasaSelectata = index; });
    l->addWidget(m_clasa);

    l->addWidget(new QLabel(u"Categorie"_s, pagina));
    m_categorie = new QComboBox(pagina);
    m_categorie->setObjectName(u"categorie"_s);
    m_categorie->setAccessibleName(u"Categorie"_s);
    for (const ForumCategorie &c : std::as_const(m_stare.categorii)) {
        m_categorie->addItem(c.denumire, c.idCategorie);
        if (m_stare.categorieSelectata == c.idCategorie)
            m_categorie->setCurrentIndex(m_categorie->count() - 1);
    }
    connect(m_categorie, &QComboBox::activated, this,
            [this](int index) { m_stare.categorieSelectata = m_categorie->itemData(index).toInt(); });
    l->addWidget(m_categorie);

    l->addWidget(new QLabel(u"Titlu *"_s, pagina));
    m_titlu = new QLineEdit(m_titluScris, pagina);
    m_titlu->setObjectName(u"titlu"_s);
    m_titlu->setAccessibleName(u"Titlu *"_s);
    // The limit is repeated in the counter's text, so both must change together. The counter
    // includes outer spaces, which _salveaza trims: two spaces, "Test" and one more space show
    // 7/300, yet 4 characters are sent.
    m_titlu->setMaxLength(300);
    auto *numar = new QLabel(pagina);
    numar->setObjectName(u"numarCaractere"_s);
    numar->setAlignment(Qt::AlignRight);
    kit::ton(numar, kit::Ton::secundar);
    numar->setStyleSheet(u"font-size:11px;"_s);
    auto actualizeaza = [this, numar](const QString &text) {
        m_titluScris = text;
        numar->setText(QString::number(text.size()) + u"/300"_s);
    };
    // Called once by hand, since the field got its text in the constructor, before textChanged was
    // connected.
    actualizeaza(m_titluScris);
    connect(m_titlu, &QLineEdit::textChanged, this, actualizeaza);
    l->addWidget(m_titlu);
    l->addWidget(numar);

    l->addWidget(new QLabel(u"Conținut *"_s, pagina));
    m_text = new QPlainTextEdit(m_textScris, pagina);
    m_text->setObjectName(u"continut"_s);
    m_text->setAccessibleName(u"Conținut *"_s);
    const int linie = m_text->fontMetrics().lineSpacing();
    // Keeps the field between four and eight lines high, plus 12 pixels: a line spacing of 15
    // gives 72 to 132. Longer text scrolls inside.
    m_text->setMinimumHeight(4 * linie + 12);
    m_text->setMaximumHeight(8 * linie + 12);
    connect(m_text, &QPlainTextEdit::textChanged, this, [this] { m_textScris = m_text->toPlainText(); });
    l->addWidget(m_text);

    m_deschide = new QPushButton(kit::pictograma(u"send"_s, Qt::white, 18),
                                 m_stare.seSalveaza ? u"Se creează..."_s : u"Deschide tema"_s, pagina);
    m_deschide->setObjectName(u"deschideTema"_s);
    m_deschide->setEnabled(!m_stare.seSalveaza);
    kit::varianta(m_deschide, kit::Varianta::plin);
    kit::inelInButon(m_deschide, m_stare.seSalveaza, 16, Qt::white);
    connect(m_deschide, &QPushButton::clicked, this, [this] { kit::ruleazaFundal(_salveaza()); });
    l->addWidget(m_deschide);
    auto *jos = kit::textSimplu(
        u"Toți elevii clasei vor fi adăugați automat ca participanți.\nPuteți exclude anumiți elevi după creare."_s,
        pagina, u"color:grey;font-size:11px;"_s, u"notaParticipanti"_s);
    jos->setAlignment(Qt::AlignCenter);
    l->addWidget(jos);
    l->addStretch(1);
    scroll->setWidget(pagina);
    return scroll;
}

// Checks the class, the title and the text in that order and stops at the first one missing, with
// a message. Then it asks for confirmation and sends the topic.
QCoro::Task<> ForumCreareTemaScreen::_salveaza()
{
    QPointer<ForumCreareTemaScreen> self(this);
    if (m_stare.seSalveaza)
        co_return;
    const QColor portocaliu(0xEF, 0x6C, 0x00);
    // The range check protects clase.at below, which requires a valid index.
    if (!m_stare.clasaSelectata || *m_stare.clasaSelectata < 0 || *m_stare.clasaSelectata >= m_stare.clase.size()) {
        kit::snack(this, u"Selectați clasa"_s, portocaliu);
        co_return;
    }
    const QString titlu = m_titluScris.trimmed();
    const QString text = m_textScris.trimmed();
    if (titlu.isEmpty()) {
        kit::snack(this, u"Introduceți titlul"_s, portocaliu);
        co_return;
    }
    if (text.isEmpty()) {
        kit::snack(this, u"Introduceți conținutul"_s, portocaliu);
        co_return;
    }
    // Class, title and text are copied before the question, so what is sent is what the user
    // confirmed.
    const ClassRoom clasa = m_stare.clase.at(*m_stare.clasaSelectata);
    const bool da = co_await kit::confirma(
        this, u"confirmareCreare"_s, u"Confirmare creare temă"_s,
        u"Creați tema \""_s + titlu + u"\" pentru clasa "_s + clasa.nume_clasa
            + u"?\n\nTema nu va putea fi ștearsă sau modificată după răspunsuri."_s,
        u"Creează"_s, u"Anulează"_s);
    if (!self || !da)
        co_return;
    m_stare.seSalveaza = true;
    // Changes the button directly instead of calling _deseneaza, so the form isn't rebuilt during
    // the request. The look matches the one _formular gives for seSalveaza.
    m_deschide->setEnabled(false);
    m_deschide->setText(u"Se creează..."_s);
    kit::inelInButon(m_deschide, true, 16, Qt::white);
    try {
        // A missing unit, anull or category goes out as 0.
        const TemaCreata creata = co_await forumApiProvider()->creareTema(
            clasa.id_unit_sc.value_or(0), clasa.anull.value_or(0), clasa.id_clase,
            m_stare.categorieSelectata.value_or(0), titlu, text);
        if (!self)
            co_return;
        m_stare.seSalveaza = false;
        // The list underneath shows the notice once this page has closed.
        if (QWidget *jos = parentWidget())
            forum_ui::succes(jos, creata.mesaj);
        kit::inchidePagina(this, true);
        // Leaves without restoring the button, as the page is closing.
        co_return;
    } catch (...) {
        // current_exception is valid only inside the handler, so the text is taken here.
        const QString mesaj = mesajEroare(std::current_exception());
        if (!self)
            co_return;
        forum_ui::eroare(this, u"Eroare: "_s + mesaj);
    }
    // Reached after a failure alone: the button works again, and the form keeps what was typed for
    // another attempt.
    m_stare.seSalveaza = false;
    m_deschide->setEnabled(true);
    m_deschide->setText(u"Deschide tema"_s);
    kit::inelInButon(m_deschide, false, 16, Qt::white);
}
