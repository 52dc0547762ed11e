/*
 * Builds and runs the form on which a questionnaire is put together and saved. The constructor
 * lays out the fixed widgets once and then starts loading the disciplines. From there handlers
 * change one state record, and a single redraw turns it into visible, enabled and coloured
 * widgets. Coroutines fetch disciplines, chapters and AI drafts and send the save; each raises a
 * flag in the state around its wait, so that the redraw can show progress. The page may be closed
 * during a wait, so a coroutine must find out whether it still exists before touching a member.
 */
#include "screens/chestionare/teste_creare_screen.h"

#include "foundation/api_errors.h"
#include "core/chestionare/chestionare_api_provider.h"
#include "core/chestionare/satisfactie_api_provider.h"
#include "core/chestionare/teste_logic.h"
#include "core/app_theme.h"
#include "widgets/card_clic.h"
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
#include "widgets/zona_derulata.h"

#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// Red goes with the error messages, green with the message of a finished save.
const QColor kRosuCreare{0xD3, 0x2F, 0x2F};
const QColor kVerdeCreare{0x4C, 0xAF, 0x50};

// The name becomes the object name, which a style sheet can then address, as _deseneaza does with
// #cardTip.
QFrame *cardCreare(QWidget *parent, const QString &nume)
{
    auto *card = new QFrame(parent);
    card->setObjectName(nume);
    kit::suprafata(card, kit::Suprafata::card);
    return card;
}

// A row of a label with its icon.
QWidget *etichetaIconCreare(const QString &icon, const QString &text, QWidget *parent, const QColor &culoare = QColor(0x42, 0x42, 0x42))
{
    auto *rand = new QWidget(parent);
    auto *l = new QHBoxLayout(rand);
    l->setContentsMargins(0, 0, 0, 0);
    auto *i = new QLabel(rand);
    i->setPixmap(kit::pixmapPictograma(icon, culoare, 20));
    l->addWidget(i);
    auto *t = kit::textSimplu(text, rand, u"font-weight:600;color:%1;"_s.arg(culoare.name()));
    t->setWordWrap(false);
    l->addWidget(t, 1);
    return rand;
}

// Gives the record's name as text. No record gives an empty string, which is how a chapter left
// unchosen reaches the save; a numeric name is turned into text, so 7 becomes "7", and other JSON
// types give an empty string.
QString denumireCreare(const std::optional<QJsonObject> &record)
{
    if (!record)
        return {};
    const QJsonValue value = record->value(u"denumire"_s);
    return value.isString() ? value.toString() : (value.isDouble() ? QString::number(value.toDouble()) : QString());
}

// A record without a usable id counts as id 0, so the result can go straight into a combo box
// item.
int idCreare(const QJsonObject &record)
{
    return teste::idInregistrare(record.value(u"id"_s)).value_or(0);
}

// The caller passes both style sheets ready made, so the same helper serves the mode buttons and
// the amber buttons of the AI panel. The property "ales" records the choice next to the look.
void stilSelectieCreare(QPushButton *b, bool ales, const QString &plin, const QString &gol)
{
    b->setStyleSheet(ales ? plin : gol);
    b->setProperty("ales", ales);
}

} // namespace

// The order matters here: the default level must be in the state before the form is built, since
// the level box reads it, and the form must sit in its scroll area before the first redraw, which
// reaches the page's layout through that area.
TesteCreareScreen::TesteCreareScreen(bool inTaburi, QWidget *parent) : QWidget(parent)
{
    Q_UNUSED(inTaburi)
    setObjectName(u"testeCreareScreen"_s);
    m_stare.nivel = QString::fromUtf16(teste::kNivelImplicit);
    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    m_stack = new QStackedWidget(this);
    root->addWidget(m_stack);
    // The loading page must be added first and the form second: _deseneaza switches between them
    // by the bare indexes 0 and 1.
    m_stack->addWidget(kit::paginaIncarcare(m_stack));
    QScrollArea *scroll = kit::zonaDerulata(m_stack);
    m_formular = scroll;
    scroll->setObjectName(u"formularCreare"_s);
    auto *continut = new QWidget(scroll);
    continut->setObjectName(u"continutCreare"_s);
    kit::suprafata(continut, kit::Suprafata::pagina);
    _construiesteFormular(continut);
    scroll->setWidget(continut);
    m_stack->addWidget(scroll);
    // Shows the loading page, because the loading flag starts out true, and gives the widgets
    // their first colours and texts.
    _deseneaza();
    // A title or a topic typed, or questions generated, and not saved: leaving asks first; a
    // questionnaire saved closes the page unasked.
    new kit::GardaModificari(this, [this] {
        // Spaces alone do not count as typed text, because of trimmed(). A type, mode, discipline
        // or chapter chosen on its own does not count either, so leaving then asks nothing.
        return !m_titlu->text().trimmed().isEmpty() || !m_tema->text().trimmed().isEmpty()
            || !m_stare.intrebari.isEmpty();
    });
    // Started last, when every widget the coroutine fills exists. A QCoro task begins running at
    // the call itself, not at some later turn of the event loop.
    kit::ruleazaFundal(_loadDiscipline());
}

// Creates the fixed widgets once, top to bottom, and connects them. Parts that depend on the type
// or the mode are created too and only shown or hidden later by _deseneaza, so their pointers are
// valid whatever is chosen.
void TesteCreareScreen::_construiesteFormular(QWidget *continut)
{
    auto *col = new QVBoxLayout(continut);
    col->setContentsMargins(16, 16, 16, 24);
    col->setSpacing(12);

    // 1. The type.
    m_cardTip = cardCreare(continut, u"cardTip"_s);
    auto *tip = new QHBoxLayout(m_cardTip);
    tip->addWidget(etichetaIconCreare(u"category"_s, u"Tip chestionar"_s, m_cardTip), 1);
    m_tipEvaluare = new QPushButton(kit::pictograma(u"school"_s, Qt::white, 18), u"Evaluare"_s, m_cardTip);
    m_tipEvaluare->setObjectName(u"tipEvaluare"_s);
    m_tipSatisfactie = new QPushButton(kit::pictograma(u"favorite_border"_s, Qt::white, 18), u"Satisfacție"_s, m_cardTip);
    m_tipSatisfactie->setObjectName(u"tipSatisfactie"_s);
    tip->addWidget(m_tipEvaluare);
    tip->addWidget(m_tipSatisfactie);
    // Both buttons share one handler that differs only in the stored value; the pair is copied
    // into locals because the lambda outlives the loop.
    for (const auto &pereche : {std::pair{m_tipEvaluare, QString::fromUtf16(kTipTest)},
                                std::pair{m_tipSatisfactie, QString::fromUtf16(kTipSatisfactie)}}) {
        QPushButton *b = pereche.first;
        const QString valoare = pereche.second;
        connect(b, &QPushButton::clicked, this, [this, valoare] {
            m_stare.tipChestionar = valoare;
            m_stare.intrebari.clear();   // drafts of one type make no questionnaire of the other
            _deseneaza();
        });
    }
    col->addWidget(m_cardTip);

    // 2. The mode.
    auto *mod = new QHBoxLayout;
    m_modManual = new QPushButton(u"Manual"_s, continut);
    m_modManual->setObjectName(u"modManual"_s);
    m_modAi = new QPushButton(u"Genereaza cu AI"_s, continut);
    m_modAi->setObjectName(u"modAi"_s);
    for (const auto &pereche : {std::pair{m_modManual, false}, std::pair{m_modAi, true}}) {
        QPushButton *b = pereche.first;
        const bool ai = pereche.second;
        b->setMinimumHeight(44);
        // Drafts survive a change of mode. _salveaza sends them only while the AI mode is on, so
        // going to manual and back does not lose them.
        connect(b, &QPushButton::clicked, this, [this, ai] {
            m_stare.modAi = ai;
            _deseneaza();
        });
        mod->addWidget(b, 1);
    }
    col->addLayout(mod);

    // 3–5. Discipline, chapter, title.
    auto *campuri = cardCreare(continut, u"cardCampuri"_s);
    auto *cc = new QVBoxLayout(campuri);
    cc->addWidget(etichetaIconCreare(u"school"_s, u"Disciplina *"_s, campuri));
    m_disciplina = new QComboBox(campuri);
    m_disciplina->setObjectName(u"disciplina"_s);
    // The signal activated comes from a choice by the user and not from code. Filling the box or
    // setting its index in _loadDiscipline therefore starts no request for chapters.
    connect(m_disciplina, &QComboBox::activated, this, [this](int index) {
        if (index >= 0)
            kit::ruleazaFundal(_onDisciplinaChanged(m_disciplina->itemData(index).toInt()));
    });
    cc->addWidget(m_disciplina);
    auto *capRand = new QHBoxLayout;
    capRand->addWidget(etichetaIconCreare(u"bookmark"_s, u"Capitol"_s, campuri), 1);
    m_capitoleSeIncarca = new kit::InelProgres(16, AppTheme::primary, campuri);
    m_capitoleSeIncarca->setObjectName(u"capitoleSeIncarca"_s);
    m_capitoleSeIncarca->setAccessibleName(u"Se încarcă capitolele"_s);
    capRand->addWidget(m_capitoleSeIncarca);
    cc->addLayout(capRand);
    m_capitol = new QComboBox(campuri);
    m_capitol->setObjectName(u"capitol"_s);
    m_capitol->setAccessibleName(u"Capitol"_s);
    // The position in the box is used directly as the position in m_stare.capitole. This holds
    // because _onDisciplinaChanged adds the items in list order and clears both together; sorting
    // the box or adding a "none" entry would break it.
    connect(m_capitol, &QComboBox::activated, this, [this](int index) {
        if (index >= 0 && index < m_stare.capitole.size())
            m_stare.capitol = m_stare.capitole.at(index);
    });
    cc->addWidget(m_capitol);
    cc->addWidget(etichetaIconCreare(u"title"_s, u"Titlu chestionar *"_s, campuri));
    m_titlu = new QLineEdit(campuri);
    m_titlu->setObjectName(u"titlu"_s);
    // Each edit of the title redraws, so the save button follows it. The field has to stay empty
    // while the form is being built: a change at this point would run _deseneaza on widgets that
    // are still null.
    connect(m_titlu, &QLineEdit::textChanged, this, &TesteCreareScreen::_onFieldChanged);
    cc->addWidget(m_titlu);
    col->addWidget(campuri);

    // 6. Manual: the hint; AI: the generator.
    m_infoManual = kit::notaInfo(u"Completeaza titlul si salveaza chestionarul. Vei putea adauga intrebari ulterior "
                                 u"din ecranul de editare."_s,
                                 continut, kit::Suprafata::info, QColor(0x0D47A1), u"infoManual"_s);
    col->addWidget(m_infoManual);

    m_panouAi = new QFrame(continut);
    m_panouAi->setObjectName(u"panouAi"_s);
    m_panouAi->setStyleSheet(u"#panouAi{border-radius:12px;background:qlineargradient(x1:0,y1:0,x2:1,y2:1,"
                             u"stop:0 #7B1FA2,stop:1 #303F9F);} #panouAi QLabel{color:#F3E5F5;}"_s);
    auto *ai = new QVBoxLayout(m_panouAi);
    ai->setContentsMargins(16, 16, 16, 16);
    ai->addWidget(etichetaIconCreare(u"auto_awesome"_s, u"Generator AI"_s, m_panouAi, Qt::white));
    ai->addWidget(kit::textSimplu(u"Tema *"_s, m_panouAi));
    // The topic has no handler of its own: it is read when generation starts, so an empty one is
    // reported then instead of disabling the button.
    m_tema = new QLineEdit(m_panouAi);
    m_tema->setObjectName(u"tema"_s);
    m_tema->setPlaceholderText(u"Ex: Ecuatii de gradul II"_s);
    ai->addWidget(m_tema);
    ai->addWidget(kit::textSimplu(u"Nivel"_s, m_panouAi));
    m_nivel = new QComboBox(m_panouAi);
    m_nivel->setObjectName(u"nivel"_s);
    m_nivel->addItems(teste::niveluri());
    m_nivel->setCurrentText(m_stare.nivel);
    // Connected only after the box is filled. Adding items to an empty box selects the first one
    // and signals it, which would overwrite the default level held in the state.
    connect(m_nivel, &QComboBox::currentTextChanged, this, [this](const QString &text) { m_stare.nivel = text; });
    ai->addWidget(m_nivel);
    ai->addWidget(kit::textSimplu(u"Numar intrebari"_s, m_panouAi));
    auto *nr = new QHBoxLayout;
    // The label is also the data: _deseneaza converts the button's text back to a number to find
    // the chosen one. A label such as "10 intrebari" would convert to 0 and never be marked.
    for (int n : {5, 10, 15, 20}) {
        auto *b = new QPushButton(QString::number(n), m_panouAi);
        b->setObjectName(u"nr"_s + QString::number(n));
        connect(b, &QPushButton::clicked, this, [this, n] {
            m_stare.nrIntrebari = n;
            _deseneaza();
        });
        m_butoaneNr.append(b);
        nr->addWidget(b, 1);
    }
    ai->addLayout(nr);
    m_randTipIntrebare = new QWidget(m_panouAi);
    auto *ti = new QVBoxLayout(m_randTipIntrebare);
    ti->setContentsMargins(0, 0, 0, 0);
    ti->addWidget(kit::textSimplu(u"Tip intrebare"_s, m_randTipIntrebare));
    auto *tiRand = new QHBoxLayout;
    // Each pair is the text shown and the value sent to the service. The value is also kept as the
    // property "valoare", because here, unlike the number buttons, the label cannot be turned back
    // into it.
    for (const auto &pereche : {std::pair{u"Mix"_s, u"mix"_s}, std::pair{u"Unic"_s, u"radio"_s},
                                std::pair{u"Multi"_s, u"checkbox"_s}}) {
        const QString text = pereche.first;
        const QString valoare = pereche.second;
        auto *b = new QPushButton(text, m_randTipIntrebare);
        b->setObjectName(u"tip_"_s + valoare);
        b->setProperty("valoare", valoare);
        connect(b, &QPushButton::clicked, this, [this, valoare] {
            m_stare.tipIntrebare = valoare;
            _deseneaza();
        });
        m_butoaneTip.append(b);
        tiRand->addWidget(b, 1);
    }
    ti->addLayout(tiRand);
    ai->addWidget(m_randTipIntrebare);
    m_genereaza = new QPushButton(m_panouAi);
    m_genereaza->setObjectName(u"genereaza"_s);
    m_genereaza->setMinimumHeight(44);
    kit::butonInCuloare(m_genereaza, QColor(0xFFB300));
    // This button and m_regenereaza below start the same coroutine; its generating flag keeps them
    // from running two requests at once.
    connect(m_genereaza, &QPushButton::clicked, this, [this] { kit::ruleazaFundal(_genereazaCuAI()); });
    ai->addWidget(m_genereaza);
    QFrame *avertisment = kit::notaInfo(u"Generarea poate dura până la 1-2 minute, mai ales pentru chestionarele cu "
                                        u"diagrame sau formule. Vă rugăm să nu închideți ecranul — veți pierde "
                                        u"generarea în curs."_s,
                                        m_panouAi, kit::Suprafata::transparent, QColor(0xFFD54F), u"avertismentAi"_s,
                                        {}, u"warning_amber"_s);
    avertisment->setStyleSheet(u"#avertismentAi{background:rgba(255,255,255,0.15);border-radius:8px;}"_s);
    ai->addWidget(avertisment);
    col->addWidget(m_panouAi);

    // 7. The drafts.
    m_previzualizare = new QWidget(continut);
    m_previzualizare->setObjectName(u"previzualizare"_s);
    auto *pv = new QVBoxLayout(m_previzualizare);
    pv->setContentsMargins(0, 0, 0, 0);
    auto *antet = new QHBoxLayout;
    auto *quiz = new QLabel(m_previzualizare);
    quiz->setPixmap(kit::pixmapPictograma(u"quiz"_s, QColor(0x67, 0x3A, 0xB7), 22));
    antet->addWidget(quiz);
    // Created without text; _deseneazaIntrebari writes the count at every redraw.
    m_numarGenerate = kit::textSimplu(QString(), m_previzualizare, u"font-weight:bold;"_s, u"numarGenerate"_s);
    antet->addWidget(m_numarGenerate, 1);
    m_regenereaza = new QPushButton(kit::pictograma(u"refresh"_s, QColor(0x67, 0x3A, 0xB7), 18), u"Regenereaza"_s,
                                    m_previzualizare);
    m_regenereaza->setObjectName(u"regenereaza"_s);
    connect(m_regenereaza, &QPushButton::clicked, this, [this] { kit::ruleazaFundal(_genereazaCuAI()); });
    antet->addWidget(m_regenereaza);
    pv->addLayout(antet);
    // Holds nothing but the question cards, so it can be emptied and refilled without touching the
    // header row above it.
    m_carduri = new QVBoxLayout;
    m_carduri->setSpacing(8);
    pv->addLayout(m_carduri);
    col->addWidget(m_previzualizare);

    // 8. Save.
    m_salveaza = new QPushButton(continut);
    m_salveaza->setObjectName(u"salveaza"_s);
    m_salveaza->setMinimumHeight(48);
    kit::varianta(m_salveaza, kit::Varianta::succes);
    connect(m_salveaza, &QPushButton::clicked, this, [this] { kit::ruleazaFundal(_salveaza()); });
    col->addWidget(m_salveaza);
    col->addStretch(1);
}

// The title is the one typed text that decides whether saving is possible. _deseneaza does not
// write to the field, so calling it from textChanged cannot loop.
void TesteCreareScreen::_onFieldChanged()
{
    _deseneaza();
}

// Derives the look of the whole form from m_stare and the title. It has to be called after a
// change of state that should be seen, since nothing else updates the widgets. It does not fill
// the combo boxes: the coroutines that receive their records do that.
void TesteCreareScreen::_deseneaza()
{
    m_stack->setCurrentIndex(m_stare.loading ? 0 : 1);
    // Asks the same function that _genereazaCuAI and _salveaza use to pick the service, so the
    // type shown and the service called cannot disagree.
    const bool satisfactie = teste::serviciuPentru(m_stare.tipChestionar) == teste::Serviciu::Satisfactie;
    m_cardTip->setStyleSheet(u"#cardTip{background:%1;border-radius:10px;border:1px solid #E0E0E0;}"_s.arg(
        satisfactie ? u"#E0F2F1"_s : u"white"_s));
    // The current type filled in its colour, the other outlined in its own: text and icon alike.
    const auto tipAles = [](QPushButton *b, bool ales, const QColor &culoare) {
        if (ales)
            kit::butonInCuloare(b, culoare);
        else
            kit::conturInCuloare(b, culoare);
        b->setProperty("ales", ales);
    };
    tipAles(m_tipEvaluare, !satisfactie, QColor(0x15, 0x65, 0xC0));
    tipAles(m_tipSatisfactie, satisfactie, QColor(0x00, 0x89, 0x7B));
    const QString plin = u"QPushButton{background:#1565C0;color:white;border-radius:8px;font-weight:bold;}"_s;
    const QString contur = u"QPushButton{background:white;color:#616161;border:1px solid #BDBDBD;border-radius:8px;}"_s;
    stilSelectieCreare(m_modManual, !m_stare.modAi, plin, contur);
    stilSelectieCreare(m_modAi, m_stare.modAi, plin, contur);
    // The icons are made again at each redraw because their colour is drawn into the picture:
    // white on the filled button, grey on the outlined one.
    m_modManual->setIcon(kit::pictograma(u"edit_note"_s, m_stare.modAi ? QColor(0x61, 0x61, 0x61) : Qt::white, 20));
    m_modAi->setIcon(kit::pictograma(u"auto_awesome"_s, m_stare.modAi ? Qt::white : QColor(0x61, 0x61, 0x61), 20));

    m_capitoleSeIncarca->setVisible(m_stare.loadingCapitole);
    m_infoManual->setVisible(!m_stare.modAi);
    m_panouAi->setVisible(m_stare.modAi);
    const QString amber = u"QPushButton{background:#FFB300;color:white;border-radius:6px;font-weight:bold;padding:6px;}"_s;
    const QString translucid = u"QPushButton{background:rgba(255,255,255,0.15);color:rgba(255,255,255,0.7);"
                               u"border-radius:6px;padding:6px;}"_s;
    for (QPushButton *b : std::as_const(m_butoaneNr))
        stilSelectieCreare(b, b->text().toInt() == m_stare.nrIntrebari, amber, translucid);
    // Hidden for a satisfaction questionnaire, whose genereaza call takes no question type. The
    // value chosen before stays in the state and applies again when the type goes back to a test.
    m_randTipIntrebare->setVisible(!satisfactie);
    for (QPushButton *b : std::as_const(m_butoaneTip))
        stilSelectieCreare(b, b->property("valoare").toString() == m_stare.tipIntrebare, amber, translucid);
    m_genereaza->setEnabled(!m_stare.generating);
    m_genereaza->setText(m_stare.generating ? u"Se genereaza..."_s : u"Genereaza intrebari"_s);
    // The icon is set only when nothing runs. Typing in the title redraws even in the middle of a
    // request, and the icon must not be put back while the ring is on.
    if (!m_stare.generating)
        m_genereaza->setIcon(kit::pictograma(u"auto_awesome"_s, Qt::white, 20));
    kit::inelInButon(m_genereaza, m_stare.generating, 18, Qt::white);
    // Both ways of starting a generation are disabled together while one runs.
    m_regenereaza->setEnabled(!m_stare.generating);

    // The rule itself lives in teste::poateSalva. The chapter is not among its inputs, so a
    // questionnaire can be saved without one.
    const bool poate = teste::poateSalva(m_stare.disciplina.has_value(), m_titlu->text(), m_stare.modAi,
                                         m_stare.intrebari.size(), m_stare.saving);
    m_salveaza->setEnabled(poate);
    m_salveaza->setText(m_stare.saving ? u"Se salveaza..."_s : u"Salveaza chestionarul"_s);
    if (!m_stare.saving)
        m_salveaza->setIcon(kit::pictograma(u"save"_s, Qt::white, 20));
    kit::inelInButon(m_salveaza, m_stare.saving, 18, Qt::white);
    // Comes last and rebuilds the cards at each redraw, whatever the reason for it.
    _deseneazaIntrebari();
}

// Throws all cards away and builds them again instead of removing one, which keeps numbers and
// captured indexes right. With three drafts, deleting the second turns the third, index 2 and
// number 3, into index 1 and number 2.
void TesteCreareScreen::_deseneazaIntrebari()
{
    kit::goleste(m_carduri);
    // With no drafts the whole block is hidden, so the text "0 intrebari generate" is set but not
    // seen.
    m_previzualizare->setVisible(!m_stare.intrebari.isEmpty());
    m_numarGenerate->setText(QString::number(m_stare.intrebari.size()) + u" intrebari generate"_s);
    for (int i = 0; i < m_stare.intrebari.size(); ++i) {
        QWidget *card = _intrebareCard(i, m_stare.intrebari.at(i), m_previzualizare);
        m_carduri->addWidget(card);
        // Shown now rather than on the next turn of the loop, so the page below counts it.
        card->show();
    }
    // The page takes its new height now (setting the area resizable again re-fits it at once):
    // until it did, the cards were squeezed into the old height, their buttons at zero height
    // where a click finds nothing.
    if (QLayout *pagina = m_formular->widget()->layout())
        pagina->activate();
    m_formular->setWidgetResizable(true);
}

// Builds the card of one draft. The delete button captures the index as it is now, so a card is
// valid only until the list changes; _deseneaza must follow each change. Nothing keeps a reference
// to q after the return.
QWidget *TesteCreareScreen::_intrebareCard(int index, const IntrebareAI &q, QWidget *parent)
{
    auto *card = cardCreare(parent, u"cardIntrebare"_s);
    auto *col = new QVBoxLayout(card);
    auto *antet = new QHBoxLayout;
    // Indexes start at 0 and the numbers shown at 1. The fixed side of 26 with a radius of 13,
    // half of it, makes the badge a circle.
    auto *numar = kit::textSimplu(QString::number(index + 1), card,
                             u"background:#5E35B1;color:white;border-radius:13px;font-weight:bold;"_s);
    numar->setFixedSize(26, 26);
    numar->setAlignment(Qt::AlignCenter);
    antet->addWidget(numar);
    // The badge's text also picks its colour: blue for "UNIC", orange for any other text.
    const QString insigna = teste::insignaTip(q.tip_intrebare);
    auto *tip = kit::textSimplu(insigna, card,
                           u"background:%1;color:white;border-radius:4px;padding:2px 6px;font-size:10px;"
                           u"font-weight:bold;"_s.arg(insigna == u"UNIC" ? u"#1E88E5"_s : u"#FB8C00"_s),
                           u"insignaTip"_s);
    tip->setWordWrap(false);
    antet->addWidget(tip);
    antet->addStretch(1);
    auto *sterge = new QPushButton(kit::pictograma(u"delete"_s, QColor(0xE5, 0x39, 0x35), 20), QString(), card);
    sterge->setObjectName(u"stergeIntrebare"_s);
    sterge->setToolTip(u"Sterge intrebarea"_s);
    sterge->setFlat(true);
    connect(sterge, &QPushButton::clicked, this, [this, index] {
        // A click is ignored for the list if the index no longer fits it; removeAt with an index
        // past the end is not allowed.
        if (index < m_stare.intrebari.size())
            m_stare.intrebari.removeAt(index);
        _deseneaza();
    });
    antet->addWidget(sterge);
    col->addLayout(antet);
    col->addWidget(kit::textSimplu(q.enunt, card, u"font-size:14px;"_s, u"enunt"_s));
    const QString cutie = u"background:#F5F5F5;border-radius:6px;padding:6px;"_s;
    // Both the flag and the text are required, so a draft marked as having a formula but carrying
    // none gets no empty grey box. The formula is shown as its LaTeX source, not typeset.
    if (q.are_formula && !q.formula_latex.isEmpty())
        col->addWidget(kit::textSimplu(q.formula_latex, card, cutie + u"font-family:monospace;"_s, u"formula"_s));
    // Only the description of the diagram can be shown here, next to an image icon; the same
    // double condition keeps out an empty box.
    if (q.necesita_diagrama && !q.descriere_diagrama.isEmpty()) {
        auto *diag = new QFrame(card);
        diag->setStyleSheet(cutie);
        auto *dl = new QHBoxLayout(diag);
        auto *img = new QLabel(diag);
        img->setPixmap(kit::pixmapPictograma(u"image"_s, QColor(0x75, 0x75, 0x75), 18));
        dl->addWidget(img);
        dl->addWidget(kit::textSimplu(q.descriere_diagrama, diag, u"color:#757575;font-style:italic;"_s, u"diagrama"_s), 1);
        col->addWidget(diag);
    }
    // The position decides the letter, so the order of the variants in the draft is the order on
    // the card. Each variant carries its own mark, so several can be green at once, as a question
    // with more than one right answer needs.
    for (int v = 0; v < q.variante.size(); ++v) {
        const VariantaAI &varianta = q.variante.at(v);
        const QString culoare = varianta.este_corecta ? u"#2E7D32"_s : u"#616161"_s;
        auto *rand = new QHBoxLayout;
        auto *litera = kit::textSimplu(teste::literaVarianta(v), card,
                                  u"background:%1;color:white;border-radius:11px;font-size:11px;"_s.arg(
                                      varianta.este_corecta ? u"#43A047"_s : u"#9E9E9E"_s),
                                  u"literaVarianta"_s);
        // Again a circle: a side of 22 and a radius of 11.
        litera->setFixedSize(22, 22);
        litera->setAlignment(Qt::AlignCenter);
        rand->addWidget(litera, 0, Qt::AlignTop);
        auto *texte = new QVBoxLayout;
        texte->addWidget(kit::textSimplu(varianta.text, card, u"color:%1;"_s.arg(culoare), u"textVarianta"_s));
        if (varianta.are_formula && !varianta.formula_latex.isEmpty())
            texte->addWidget(kit::textSimplu(varianta.formula_latex, card, u"font-family:monospace;color:%1;"_s.arg(culoare)));
        rand->addLayout(texte, 1);
        if (varianta.este_corecta) {
            auto *bifa = new QLabel(card);
            bifa->setObjectName(u"corecta"_s);
            bifa->setPixmap(kit::pixmapPictograma(u"check"_s, QColor(0x2E, 0x7D, 0x32), 18));
            rand->addWidget(bifa, 0, Qt::AlignTop);
        }
        col->addLayout(rand);
    }
    return card;
}

// The message is attached to this page, so callers must be sure the page still exists.
void TesteCreareScreen::_showError(const QString &text)
{
    kit::snack(this, text, kRosuCreare);
}

// Fills the discipline box once, at the start. A failure is reported and the form opens all the
// same, with an empty box.
QCoro::Task<> TesteCreareScreen::_loadDiscipline()
{
    // Taken before the first wait. It turns null when the widget is destroyed, while the plain
    // this pointer held by the coroutine would not show it.
    QPointer<TesteCreareScreen> self(this);
    try {
        const std::shared_ptr<ChestionareApiService> api = chestionareApiProvider();
        // The reply goes into a local first: writing it straight into m_stare would touch the page
        // before the check below.
        QList<QJsonObject> discipline = co_await api->getDiscipline();
        if (!self)
            co_return;
        m_stare.discipline = std::move(discipline);
    } catch (const std::exception &error) {
        // An error can also arrive after the page was closed, so the check is needed on this path
        // too.
        if (!self)
            co_return;
        _showError(u"Eroare la incarcarea disciplinelor: "_s + mesajEroare(error));
    }
    // Reached after success and after failure; without it the loading page would stay for good.
    m_stare.loading = false;
    m_disciplina->clear();
    for (const QJsonObject &d : std::as_const(m_stare.discipline))
        m_disciplina->addItem(denumireCreare(d), idCreare(d));
    // Adding to an empty box selects its first item. Going back to -1 keeps the box in step with
    // m_stare.disciplina, still empty, so the user has to choose.
    m_disciplina->setCurrentIndex(-1);
    _deseneaza();
}

// Takes the id stored in the box item and finds its record again in the state; an id that is not
// there changes nothing. The old chapters are dropped before the new ones are asked for.
QCoro::Task<> TesteCreareScreen::_onDisciplinaChanged(int id)
{
    const auto gasita = std::find_if(m_stare.discipline.cbegin(), m_stare.discipline.cend(),
                                     [id](const QJsonObject &d) { return idCreare(d) == id; });
    if (gasita == m_stare.discipline.cend())
        co_return;
    m_stare.disciplina = *gasita;
    // The chapter belongs to the previous discipline. Left in place, it would be saved under the
    // new one if the user picks no other.
    m_stare.capitol.reset();
    m_stare.capitole.clear();
    m_capitol->clear();
    m_stare.loadingCapitole = true;
    _deseneaza();
    // Only the newest reply counts: the chapters shown belong to the discipline chosen last.
    const std::shared_ptr<ChestionareApiService> api = chestionareApiProvider();
    // Two quick choices put two requests on the way. A false result ends the coroutine at once,
    // without touching the box or the loading flag.
    auto sarcina = m_cereriCapitole.asteapta(
        this, api->getCapitole(id), [this](QList<QJsonObject> capitole) { m_stare.capitole = std::move(capitole); },
        [this](const QString &eroare) { _showError(u"Eroare la incarcarea capitolelor: "_s + eroare); });
    if (!co_await std::move(sarcina))
        co_return;
    m_stare.loadingCapitole = false;
    for (const QJsonObject &c : std::as_const(m_stare.capitole))
        m_capitol->addItem(denumireCreare(c), idCreare(c));
    // No chapter is selected for the user, matching the state, where the chapter was reset above.
    m_capitol->setCurrentIndex(-1);
    _deseneaza();
}

// Checks the input, asks the service for drafts and replaces the list with the reply. The checks
// come before the flag is raised, so a refused start leaves the buttons usable.
QCoro::Task<> TesteCreareScreen::_genereazaCuAI()
{
    if (m_stare.generating)
        co_return;
    const QString tema = m_tema->text().trimmed();
    if (tema.isEmpty()) {
        _showError(u"Introdu o tema pentru generare"_s);
        co_return;
    }
    if (!m_stare.disciplina) {
        _showError(u"Selecteaza o disciplina"_s);
        co_return;
    }
    m_stare.generating = true;
    _deseneaza();
    // The services receive the discipline's name, not its id. It is read before the wait, so a
    // later choice in the box does not alter the request.
    const QString disciplina = denumireCreare(m_stare.disciplina);
    QPointer<TesteCreareScreen> self(this);
    try {
        QList<IntrebareAI> intrebari;
        // The two services take their arguments in different orders: this one wants the discipline
        // before the number of questions, the other the number first and the question type at the
        // end.
        if (teste::serviciuPentru(m_stare.tipChestionar) == teste::Serviciu::Satisfactie) {
            const std::shared_ptr<SatisfactieApiService> api = satisfactieApiProvider();
            intrebari = co_await api->genereaza(tema, m_stare.nivel, disciplina, m_stare.nrIntrebari);
        } else {
            const std::shared_ptr<ChestionareApiService> api = chestionareApiProvider();
            intrebari = co_await api->genereaza(tema, m_stare.nivel, m_stare.nrIntrebari, disciplina,
                                                m_stare.tipIntrebare);
        }
        if (!self)   // closed while the AI worked: the drafts are dropped
            co_return;
        // New drafts replace the old ones as a whole, including what was left after deletions.
        // After an error this line is skipped and the old drafts remain.
        m_stare.intrebari = std::move(intrebari);
    } catch (const std::exception &error) {
        if (!self)
            co_return;
        _showError(u"Eroare generare AI: "_s + mesajEroare(error));
    }
    // Cleared after success and after failure alike; otherwise both generate buttons would stay
    // disabled.
    m_stare.generating = false;
    _deseneaza();
}

// Sends the questionnaire to the service of its type and closes the page on success. The
// discipline and the title are checked again here, whatever state the button was in. After an
// error the page stays with everything typed, ready for another try.
QCoro::Task<> TesteCreareScreen::_salveaza()
{
    if (m_stare.saving)
        co_return;
    const QString titlu = m_titlu->text().trimmed();
    if (!m_stare.disciplina) {
        _showError(u"Selecteaza o disciplina"_s);
        co_return;
    }
    if (titlu.isEmpty()) {
        _showError(u"Introdu un titlu"_s);
        co_return;
    }
    m_stare.saving = true;
    _deseneaza();
    // The values are copied before the wait, so the request and the message after it speak of the
    // same questionnaire. Manual mode sends an empty list even if drafts are left: 10 drafts with
    // 2 deleted go out as 8 in AI mode and as 0 in manual mode.
    const QList<IntrebareAI> intrebari = m_stare.modAi ? m_stare.intrebari : QList<IntrebareAI>();
    const bool modAi = m_stare.modAi;
    const QString disciplina = denumireCreare(m_stare.disciplina);
    const QString capitol = denumireCreare(m_stare.capitol);
    QPointer<TesteCreareScreen> self(this);
    try {
        int id = 0;
        if (teste::serviciuPentru(m_stare.tipChestionar) == teste::Serviciu::Satisfactie) {
            const std::shared_ptr<SatisfactieApiService> api = satisfactieApiProvider();
            id = co_await api->salveaza(disciplina, capitol, titlu, intrebari);
        } else {
            const std::shared_ptr<ChestionareApiService> api = chestionareApiProvider();
            id = co_await api->salveaza(disciplina, capitol, titlu, intrebari);
        }
        if (!self)
            co_return;
        // The message outlives the page: it goes on the window.
        kit::snack(window(), teste::mesajSalvat(id, modAi, intrebari.size()), kVerdeCreare);
        // The flag saving stays true on this path, so a click that arrives while the page is
        // closing does not save a second time.
        kit::inchidePagina(this, true);
        co_return;
    } catch (const std::exception &error) {
        if (!self)
            co_return;
        _showError(u"Eroare la salvare: "_s + mesajEroare(error));
    }
    // Only a failed save gets here; clearing the flag lets the button work again.
    m_stare.saving = false;
    _deseneaza();
}
