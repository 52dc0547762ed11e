/*
 * Loads the chapter III grid of one subtype, turns it into editable fields and sends the edited
 * texts back. _load fetches the grid and either hands it to _form or leaves a message in m_stare;
 * _redeseneaza then picks the page and the state of the save button. _form fills m_titlu,
 * m_coloane and m_randuri, from which _salveaza rebuilds a grid of the same shape. A form must
 * therefore exist before a save, which holds because the button is hidden until one is shown.
 */
#include "screens/cert_competente/cert_lingvistic_cap3_editor_screen.h"

#include "core/api_service.h"
#include "core/cert_competente/grila_cap3.h"
#include "widgets/bara_ecran.h"
#include "widgets/card_clic.h"
#include "widgets/inel_progres.h"
#include "widgets/pagini_stare.h"
#include "widgets/pictograme.h"
#include "widgets/snack_bar.h"
#include "widgets/tema.h"

#include <QAbstractTextDocumentLayout>
#include <QFontMetricsF>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace {

// Page indexes of m_corp, in the order in which the constructor adds the pages.
enum class PaginaCap3 { Incarcare, Mesaj, Form };

// Makes a small field label, or a bold section heading when titlu is true. Plain-text format keeps
// markup-like characters in server texts, such as the cell labels, from being interpreted.
QLabel *etichetaCap3(const QString &text, QWidget *parent, bool titlu = false)
{
    auto *l = new QLabel(text, parent);
    l->setTextFormat(Qt::PlainText);
    if (!titlu)
        kit::ton(l, kit::Ton::secundar);
    l->setStyleSheet(titlu ? u"font-weight: bold; font-size: 12pt; margin-top: 10px;"_s : u"font-size: 9pt;"_s);
    return l;
}

// A cell shows 2 to 6 lines and grows with its text between them: its lines as wrapped at its
// width, each as high as the plain-text layout makes it, within the box the theme draws.
void inaltimeCelula(QPlainTextEdit *camp)
{
    // The theme's border and padding reach the margins only once the field is polished.
    camp->ensurePolished();
    QTextDocument *doc = camp->document();
    const QAbstractTextDocumentLayout *asezare = doc->documentLayout();
    qreal continut = 0;
    int linii = 0;
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) {
        continut += asezare->blockBoundingRect(b).height();
        // A block that has no layout yet reports zero lines; counting it as one keeps the total at
        // least equal to the number of paragraphs.
        linii += std::max(1, b.layout() ? b.layout()->lineCount() : 0);
    }
    // Before its first layout a line is the font's.
    const qreal oLinie = continut > 0 ? continut / linii : QFontMetricsF(camp->font()).lineSpacing();
    // The document margin is counted above and below the text. With lines of 15 px, a margin of 4
    // and 8 lines of text, the count is clamped to 6, giving 90 + 8 + 1 = 99 px plus the field's
    // own top and bottom margins. An empty cell is sized for 2 lines.
    const int margine = int(std::ceil(doc->documentMargin()));
    const QMargins m = camp->contentsMargins();
    // The view scrolls once the last line reaches one pixel above its bottom margin.
    const int inaltime = int(std::ceil(std::clamp(linii, 2, 6) * oLinie)) + 2 * margine + 1 + m.top() + m.bottom();
    // Setting the height can lay the document out again and bring control back here, so an
    // unchanged height sets nothing. The minimum is tested too, because a field can happen to have
    // the right height without yet being fixed to it.
    if (camp->height() != inaltime || camp->minimumHeight() != inaltime)
        camp->setFixedHeight(inaltime);
}

} // namespace

// Builds the bar and the three pages, then starts the load without waiting for it. The form page
// stays empty until _form fills it.
CertLingvisticCap3EditorScreen::CertLingvisticCap3EditorScreen(QString subtip, QWidget *parent)
    : QWidget(parent), m_subtip(std::move(subtip))
{
    setObjectName(u"certCap3EditorScreen"_s);
    auto bara = kit::baraEcran(u"Editor CAP III (grila descriptorilor)"_s, this);
    m_salveaza = new QToolButton(bara.bara);
    m_salveaza->setObjectName(u"salveazaCap3"_s);
    m_salveaza->setText(u"Salvează"_s);
    m_salveaza->setIcon(kit::pictograma(u"save"_s, Qt::white, 18));
    m_salveaza->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    kit::varianta(m_salveaza, kit::Varianta::succes);
    m_salveaza->setStyleSheet(u"QToolButton{font-size:11pt;}"_s);
    connect(m_salveaza, &QToolButton::clicked, this, [this] { _salveaza(); });
    bara.layout->addWidget(m_salveaza);

    auto *root = kit::coloanaCuBara(this, bara.bara);
    m_corp = new QStackedWidget(this);
    // The pages go in as waiting, message, form, the order of PaginaCap3.
    m_corp->addWidget(kit::paginaIncarcare(m_corp));
    m_mesaj = new QLabel(m_corp);
    m_mesaj->setObjectName(u"mesajCap3"_s);
    m_mesaj->setTextFormat(Qt::PlainText);
    m_mesaj->setWordWrap(true);
    m_mesaj->setAlignment(Qt::AlignCenter);
    m_corp->addWidget(m_mesaj);
    auto *scroll = new QScrollArea(m_corp);
    scroll->setWidgetResizable(true);
    auto *form = new QWidget(scroll);
    // Kept as a member because _form fills this layout later and finds the parent of its fields
    // through it.
    m_formLayout = new QVBoxLayout(form);
    m_formLayout->setContentsMargins(16, 12, 16, 12);
    scroll->setWidget(form);
    m_corp->addWidget(scroll);
    root->addWidget(m_corp, 1);
    // The waiting page is in place before the request starts. The task returned by _load is
    // dropped on purpose: a QCoro task starts at once and runs on without an owner.
    _redeseneaza();
    _load();
}

void CertLingvisticCap3EditorScreen::_redeseneaza()
{
    // The form counts as shown only when nothing is loading and there is no message; the same
    // condition shows the save button.
    const bool form = !m_stare.incarca && m_stare.mesaj.isEmpty();
    m_salveaza->setVisible(form);
    // Disabled while a save runs, so a second press cannot send the grid twice.
    m_salveaza->setEnabled(!m_stare.salveaza);
    kit::inelInButon(m_salveaza, m_stare.salveaza, 18, Qt::white);
    if (m_stare.incarca)
        m_corp->setCurrentIndex(static_cast<int>(PaginaCap3::Incarcare));
    else if (!m_stare.mesaj.isEmpty()) {
        m_mesaj->setText(m_stare.mesaj);
        m_corp->setCurrentIndex(static_cast<int>(PaginaCap3::Mesaj));
    } else
        m_corp->setCurrentIndex(static_cast<int>(PaginaCap3::Form));
}

// Has three outcomes: a grid fills the form, an empty reply says that the chapter cannot be edited
// for this subtype, and an exception puts its text on the message page. All three end with incarca
// cleared and a redraw.
QCoro::Task<> CertLingvisticCap3EditorScreen::_load()
{
    QPointer<CertLingvisticCap3EditorScreen> self(this);
    m_stare.incarca = true;
    m_stare.mesaj.clear();
    _redeseneaza();
    try {
        const std::optional<QJsonObject> grila = co_await ApiService::instance().certLingCap3Get(m_subtip);
        // The screen can be closed while the request runs; from here on members are touched only
        // if it still exists.
        if (!self)
            co_return;
        if (!grila)
            m_stare.mesaj = u"Pentru acest subtip CAP III nu e editabil (rămâne imaginea oficială)."_s;
        else
            _form(GrilaCap3::citeste(*grila));
    } catch (const std::exception &error) {
        if (!self)
            co_return;
        m_stare.mesaj = mesajEroare(error);
    }
    m_stare.incarca = false;
    _redeseneaza();
}

// Rebuilds the whole form from the grid. The field lists are filled in the grid's own order, since
// _salveaza relies on that order to put each text back in its place.
void CertLingvisticCap3EditorScreen::_form(const GrilaCap3 &grila)
{
    // The layout and both field lists are emptied together. Otherwise _salveaza would also read
    // fields that belong to an earlier grid.
    kit::goleste(m_formLayout);
    m_coloane.clear();
    m_randuri.clear();
    QWidget *p = m_formLayout->parentWidget();
    auto *nota = new QLabel(u"Conținutul oficial e precompletat. Modifică textul dacă e cazul — se salvează pentru "
                            u"această unitate și apare pe pagina 2 a suplimentului (verso). Folosește Enter pentru "
                            u"rânduri noi în celulă."_s,
                            p);
    nota->setWordWrap(true);
    kit::suprafata(nota, kit::Suprafata::info);
    nota->setStyleSheet(u"padding:8px;"_s);
    m_formLayout->addWidget(nota);
    m_formLayout->addWidget(etichetaCap3(u"Titlu CAP III"_s, p));
    m_titlu = new QLineEdit(grila.titlu, p);
    m_titlu->setObjectName(u"titluCap3"_s);
    m_formLayout->addWidget(m_titlu);

    m_formLayout->addWidget(etichetaCap3(u"Capete de coloană"_s, p, true));
    for (qsizetype i = 0; i < grila.coloane.size(); ++i) {
        // The first column heads the levels and the others each head a competence. Labels count
        // from 1 but object names from 0, so the field labelled "Coloana 3 (competență)" is named
        // "coloana2".
        m_formLayout->addWidget(etichetaCap3(i == 0 ? u"Coloana 1 (antet nivel)"_s
                                                    : u"Coloana "_s + QString::number(i + 1) + u" (competență)"_s,
                                             p));
        auto *camp = new QLineEdit(grila.coloane.at(i), p);
        camp->setObjectName(u"coloana"_s + QString::number(i));
        m_formLayout->addWidget(camp);
        m_coloane.append(camp);
    }

    m_formLayout->addWidget(etichetaCap3(u"Rânduri (niveluri + descriptori)"_s, p, true));
    for (qsizetype r = 0; r < grila.randuri.size(); ++r) {
        const GrilaCap3::Rand &rand = grila.randuri.at(r);
        auto *card = new QFrame(p);
        card->setObjectName(u"randCap3"_s);
        card->setStyleSheet(u"#randCap3 { border: 1px solid #E0E0E0; border-radius: 8px; }"_s);
        auto *cl = new QVBoxLayout(card);
        cl->addWidget(etichetaCap3(u"Nivel"_s, card));
        // Collects the fields of one row, so that a level and its cells stay together when the
        // grid is read back.
        RandCampuri campuri;
        campuri.nivel = new QLineEdit(rand.nivel, card);
        campuri.nivel->setObjectName(u"nivel"_s + QString::number(r));
        QFont bold = campuri.nivel->font();
        bold.setBold(true);
        campuri.nivel->setFont(bold);
        cl->addWidget(campuri.nivel);
        for (qsizetype i = 0; i < rand.celule.size(); ++i) {
            // The grid supplies the label from the cell's index, which counts the cells without
            // the level field.
            cl->addWidget(etichetaCap3(grila.etichetaCelula(static_cast<int>(i)), card));
            auto *celula = new QPlainTextEdit(rand.celule.at(i), card);
            celula->setObjectName(u"celula"_s + QString::number(r) + u'_' + QString::number(i));
            // Tab moves to the next field instead of putting a tab character into the text.
            celula->setTabChangesFocus(true);
            // Gives the cell a first height at once; the connection that follows only reacts to
            // later changes of the document's size.
            inaltimeCelula(celula);
            // A new width rewraps the text: the layout's size follows, and the height with it.
            connect(celula->document()->documentLayout(), &QAbstractTextDocumentLayout::documentSizeChanged, celula,
                    [celula] { inaltimeCelula(celula); });
            cl->addWidget(celula);
            campuri.celule.append(celula);
        }
        m_formLayout->addWidget(card);
        m_randuri.append(campuri);
    }
    m_formLayout->addStretch(1);
}

// Copies all the fields into a new grid before the first wait, so what is typed while the request
// runs is not part of this save. The form stays as it is whether the save succeeds or fails.
QCoro::Task<> CertLingvisticCap3EditorScreen::_salveaza()
{
    QPointer<CertLingvisticCap3EditorScreen> self(this);
    m_stare.salveaza = true;
    _redeseneaza();
    GrilaCap3 grila;
    grila.titlu = m_titlu->text();
    for (QLineEdit *c : m_coloane)
        grila.coloane.append(c->text());
    for (const RandCampuri &r : m_randuri) {
        // Starts from the level and an empty cell list; the cells follow in display order, so the
        // row keeps the number of cells it was drawn with.
        GrilaCap3::Rand rand{r.nivel->text(), {}};
        for (QPlainTextEdit *c : r.celule)
            rand.celule.append(c->toPlainText());
        grila.randuri.append(rand);
    }
    try {
        co_await ApiService::instance().certLingCap3Set(m_subtip, grila.json());
        // Success is reported only if the screen is still open; the save itself does not depend on
        // it.
        if (self)
            kit::snack(this, u"CAP III salvat pentru această unitate."_s, QColor::fromRgba(0xFF2E7D32));
    } catch (const std::exception &error) {
        if (self)
            kit::snack(this, mesajEroare(error), QColor::fromRgba(0xFFB71C1C));
    }
    // Checked again before the state is written, since both branches above can end with the screen
    // already gone.
    if (!self)
        co_return;
    m_stare.salveaza = false;
    _redeseneaza();
}
