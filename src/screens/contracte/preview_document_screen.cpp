/*
 * Builds a document's preview screen and runs its load, edit, save and export. A subclass's sheet
 * goes between the base constructor and porneste(): adaugaBlocuri() and the signer lines must be
 * in place first, because porneste() fills them and starts the loads. The content task then gives
 * the modules, either the saved ones or those made from the attached list, and _initControllers()
 * turns them into text blocks. Edits go back into m_moduleEditate, from which the save and the
 * Word modules are taken. m_stare drives what the bar and the sheet show, so code that changes it
 * calls _aratBara() afterwards.
 */
#include "screens/contracte/preview_document_screen.h"

#include "foundation/api_errors.h"
#include "core/contracte/contracte_service.h"
#include "core/contracte/contract_pdf.h"
#include "screens/contracte/contracte_ui.h"
#include "widgets/bara_ecran.h"
#include "widgets/inel_progres.h"
#include "widgets/linie_separare.h"
#include "widgets/pagini_stare.h"
#include "widgets/pictograme.h"
#include "widgets/ruleaza_fundal.h"
#include "widgets/snack_bar.h"
#include "widgets/tema.h"
#include "widgets/text_crescator.h"

#include <QFrame>
#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// A VLine frame takes its colour from the style sheet's color property; half-transparent white
// suits the indigo bar.
QFrame *separatorPreviewDocument(QWidget *parent)
{
    auto *s = new QFrame(parent);
    s->setFrameShape(QFrame::VLine);
    s->setStyleSheet(u"color:rgba(255,255,255,0.5);"_s);
    return s;
}

// The line under which a party signs. Its 200 px equal the width _aratSemnaturi() fixes for the
// image label, so on the left the images sit exactly over it.
QFrame *liniePreviewDocument(QWidget *parent)
{
    auto *l = new QFrame(parent);
    l->setFixedSize(200, 1);
    l->setStyleSheet(u"background:black;"_s);
    return l;
}

} // namespace

// Builds the bar and the two pages only. Nothing is loaded here, since the subclass's virtual
// methods can't be reached while the base constructor runs; porneste() does that part.
PreviewDocumentScreen::PreviewDocumentScreen(TextePreview texte, QList<QJsonObject> moduleAtasate, QWidget *parent)
    : QWidget(parent), m_atasate(std::move(moduleAtasate)), m_titlu(texte.titlu)
{
    setObjectName(texte.numeEcran);
    kit::BaraEcran bara = kit::baraEcran(texte.titluIncarcare, this, contracte_ui::kIndigo);
    m_titluBara = bara.titlu;
    m_chip = new QLabel(bara.bara);
    m_chip->setObjectName(u"statusContinut"_s);
    m_chip->setFixedHeight(22);
    bara.layout->addWidget(m_chip, 0, Qt::AlignVCenter);
    m_editeaza = contracte_ui::butonIcon(u"edit"_s, texte.editeaza, u"editeazaContinut"_s, bara.bara);
    bara.layout->addWidget(m_editeaza);
    m_salveaza = contracte_ui::butonIcon(u"save"_s, u"Salvează conținutul"_s, u"salveazaContinut"_s, bara.bara);
    bara.layout->addWidget(m_salveaza);
    // The save button's place while it saves: a small white ring.
    m_inSalvare = new kit::InelProgres(20, Qt::white, bara.bara);
    bara.layout->addWidget(m_inSalvare);
    bara.layout->addWidget(separatorPreviewDocument(bara.bara));
    auto *pdf = contracte_ui::butonIcon(u"picture_as_pdf"_s, u"PDF"_s, u"printeazaPdf"_s, bara.bara);
    bara.layout->addWidget(pdf);
    auto *word = contracte_ui::butonIcon(u"description"_s, u"Word"_s, u"exportaWord"_s, bara.bara);
    bara.layout->addWidget(word);
    bara.layout->addWidget(separatorPreviewDocument(bara.bara));
    m_meniuSemnatura = contracte_ui::butonIcon(u"draw"_s, u"Semnătură & Ștampilă"_s, u"meniuSemnatura"_s, bara.bara);
    // A plain click opens the menu, as the button has no action of its own.
    m_meniuSemnatura->setPopupMode(QToolButton::InstantPopup);
    auto *meniu = new QMenu(m_meniuSemnatura);
    meniu->setObjectName(u"meniuSemnaturaStampila"_s);
    QAction *aSemn = meniu->addAction(u"Aplică semnătura"_s);
    aSemn->setData(u"semnatura"_s);
    QAction *aStamp = meniu->addAction(u"Aplică ștampila"_s);
    aStamp->setData(u"stampila"_s);
    // The check boxes are drawn each time the menu opens, because the switches can also change
    // outside it, when saved content is loaded.
    connect(meniu, &QMenu::aboutToShow, this, [this, aSemn, aStamp] {
        const auto icon = [](bool on) {
            return on ? kit::pictograma(u"check_box"_s, contracte_ui::kVerde, 20)
                      : kit::pictograma(u"check_box_outline_blank"_s, QColor(0x9E, 0x9E, 0x9E), 20);
        };
        aSemn->setIcon(icon(m_aplicaSemnatura));
        aStamp->setIcon(icon(m_aplicaStampila));
    });
    // The entry's data string is what _comuta() compares, so the strings set above must stay as
    // they are there.
    connect(meniu, &QMenu::triggered, this, [this](QAction *a) { _comuta(a->data().toString()); });
    m_meniuSemnatura->setMenu(meniu);
    bara.layout->addWidget(m_meniuSemnatura);
    auto *root = kit::coloanaCuBara(this, bara.bara);
    connect(m_editeaza, &QToolButton::clicked, this, [this] { _editeaza(); });
    connect(m_salveaza, &QToolButton::clicked, this, [this] { kit::ruleazaFundal(_salveaza()); });
    connect(pdf, &QToolButton::clicked, this, [this] { _printeaza(); });
    connect(word, &QToolButton::clicked, this, [this] { _exportaWord(); });

    // The order of the pages matters: _aratBara() picks index 0 while loading and index 1 for the
    // sheet.
    m_pagini = new QStackedWidget(this);
    m_pagini->addWidget(kit::paginaIncarcare(m_pagini));
    auto *scroll = new QScrollArea(m_pagini);
    scroll->setObjectName(u"foaieDocument"_s);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    // The child selectors go from the scroll area to its viewport to the backdrop and stop there,
    // so the grey doesn't reach the white sheet one level deeper.
    scroll->setStyleSheet(u"QScrollArea#foaieDocument > QWidget > QWidget{background:#F5F5F5;}"_s);
    auto *fundal = new QWidget(scroll);
    auto *fl = new QHBoxLayout(fundal);
    fl->setContentsMargins(16, 16, 16, 16);
    auto *foaie = new QFrame(fundal);
    foaie->setObjectName(u"foaie"_s);
    // Beyond this width the sheet stays centred. A backdrop of 1232 px leaves 1200 after its
    // margins, so the sheet takes 800 with 200 free on each side.
    foaie->setMaximumWidth(800);
    kit::suprafata(foaie, kit::Suprafata::alb);
    auto *umbra = new QGraphicsDropShadowEffect(foaie);
    umbra->setBlurRadius(12);
    umbra->setOffset(0, 2);
    umbra->setColor(QColor(0, 0, 0, 40));
    foaie->setGraphicsEffect(umbra);
    fl->addWidget(foaie, 1);
    m_foaie = new QVBoxLayout(foaie);
    m_foaie->setContentsMargins(40, 40, 40, 40);
    scroll->setWidget(fundal);
    m_pagini->addWidget(scroll);
    root->addWidget(m_pagini, 1);
}

// Gives the modules a column of their own at the current place in the sheet, so _initControllers()
// can empty and refill it without touching what stands above or below. It must run before
// porneste(), as m_blocuri is null until then.
void PreviewDocumentScreen::adaugaBlocuri()
{
    m_blocuri = new QVBoxLayout;
    m_blocuri->setSpacing(6);
    m_foaie->addLayout(m_blocuri);
}

QLabel *PreviewDocumentScreen::textFoaie(const QString &text, const QString &nume, const QString &stil,
                                         Qt::Alignment aliniere, QBoxLayout *layout)
{
    // The layout's parent widget is the sheet's frame, which therefore owns the label whichever
    // layout it is placed in.
    auto *l = new QLabel(text, m_foaie->parentWidget());
    l->setObjectName(nume);
    // Without this, Qt would guess the format, and a text that looks like HTML would be rendered
    // instead of shown as typed.
    l->setTextFormat(Qt::PlainText);
    l->setWordWrap(true);
    l->setAlignment(aliniere);
    l->setStyleSheet(stil);
    (layout ? layout : m_foaie)->addWidget(l);
    return l;
}

QList<QVariantMap> PreviewDocumentScreen::moduleWord() const
{
    QList<QVariantMap> out;
    for (const QJsonObject &m : m_moduleEditate)
        out.append(m.toVariantMap());
    return out;
}

// The member pointer ties the field to one string of the signer block. The pair kept in
// m_campuriSemnatar lets porneste(), _incarcaContinut() and semnatari() copy texts both ways in
// one loop, without knowing which lines a kind has. Call it before porneste(), or the field misses
// its first text.
QLineEdit *PreviewDocumentScreen::campSemnatar(QString contracte::Semnatari::*linie, const QString &nume, bool bold,
                                               Qt::Alignment aliniere, QWidget *parent)
{
    auto *c = new QLineEdit(parent);
    c->setObjectName(nume);
    // The sheet shows a signer's lines without labels.
    c->setAccessibleName(linie == &contracte::Semnatari::prestator    ? u"Prestator"_s
                         : linie == &contracte::Semnatari::beneficiar ? u"Beneficiar"_s
                                                                      : u"Funcția beneficiarului"_s);
    c->setAlignment(aliniere);
    c->setMinimumWidth(320);
    QFont f = c->font();
    f.setPointSizeF(9.5);
    f.setBold(bold);
    c->setFont(f);
    // Filling the field from code emits this signal too; _schimbat() ignores it while m_umplere is
    // set.
    connect(c, &QLineEdit::textChanged, this, [this] { _schimbat(); });
    m_campuriSemnatar.append({linie, c});
    return c;
}

// The label gets its size and picture from _aratSemnaturi(). Only the last label made is
// remembered, so a sheet should hold one; a sheet without any is fine, as _aratSemnaturi() then
// returns at once.
QLabel *PreviewDocumentScreen::imaginiSemnatura(QWidget *parent)
{
    m_imagini = new QLabel(parent);
    m_imagini->setObjectName(u"imaginiSemnatura"_s);
    return m_imagini;
}

// `spatiuDreapta` is the gap in pixels between the beneficiary's function and the line on the
// right. The left column has no such gap, because the image label fills that space.
void PreviewDocumentScreen::adaugaColoaneSemnatari(int spatiuDreapta)
{
    QWidget *foaie = m_foaie->parentWidget();
    m_foaie->addSpacing(16);
    auto *linie = kit::linieSeparare(foaie);
    m_foaie->addWidget(linie);
    m_foaie->addSpacing(12);
    auto *semnaturi = new QHBoxLayout;
    auto *stanga = new QVBoxLayout;
    stanga->addWidget(campSemnatar(&contracte::Semnatari::prestator, u"prestator"_s, true, Qt::AlignLeft, foaie));
    stanga->addWidget(imaginiSemnatura(foaie));
    stanga->addWidget(liniePreviewDocument(foaie));
    // The stretch at the foot of each column keeps its items at the top when the other column is
    // taller.
    stanga->addStretch(1);
    semnaturi->addLayout(stanga);
    semnaturi->addStretch(1);
    auto *dreapta = new QVBoxLayout;
    auto *benef = new QLabel(u"BENEFICIAR,"_s, foaie);
    benef->setStyleSheet(u"font-weight:bold;"_s);
    dreapta->addWidget(benef, 0, Qt::AlignRight);
    dreapta->addWidget(campSemnatar(&contracte::Semnatari::beneficiar, u"beneficiar"_s, false, Qt::AlignRight, foaie), 0,
                       Qt::AlignRight);
    dreapta->addWidget(campSemnatar(&contracte::Semnatari::beneficiarFunctie, u"beneficiarFunctie"_s, false,
                                    Qt::AlignRight, foaie),
                       0, Qt::AlignRight);
    dreapta->addSpacing(spatiuDreapta);
    dreapta->addWidget(liniePreviewDocument(foaie), 0, Qt::AlignRight);
    dreapta->addStretch(1);
    semnaturi->addLayout(dreapta);
    m_foaie->addLayout(semnaturi);
}

// Call once, last in building the sheet. A QCoro task runs at once up to its first real wait, so
// with no id the content task can finish inside this call, completeaza() included. The members
// those overrides read must be set by then.
void PreviewDocumentScreen::porneste(const contracte::Semnatari &initiale, ContinutSalvat continut)
{
    m_continut = std::move(continut);
    // Takes up the spare height, so a short document keeps its lines together at the top of the
    // sheet.
    m_foaie->addStretch(1);
    m_initiale = initiale;
    m_aplicaSemnatura = initiale.aplicaSemnatura;
    m_aplicaStampila = initiale.aplicaStampila;
    // Keeps _schimbat() from taking these first texts for the user's edits and marking the
    // document modified.
    m_umplere = true;
    for (const auto &[linie, camp] : m_campuriSemnatar) {
        camp->setText(initiale.*linie);
        // setText() leaves the cursor at the end, which would show only the tail of a text wider
        // than the field.
        camp->setCursorPosition(0);
    }
    m_umplere = false;
    // m_stare.loading is still true, so this shows the waiting page and hides the chip, the edit
    // and the save buttons until the content task is done.
    _aratBara();
    _aratSemnaturi();
    _incarcaFont();
    kit::ruleazaFundal(_incarcaImaginiDinDB());
    kit::ruleazaFundal(_incarcaContinut());
}

// Starts from the initial block, so a string with no line on this sheet keeps its first value. If
// a sheet has only the beneficiary's field, for instance, the provider comes from m_initiale and
// the beneficiary from the field.
contracte::Semnatari PreviewDocumentScreen::semnatari() const
{
    contracte::Semnatari s = m_initiale;
    for (const auto &[linie, camp] : m_campuriSemnatar)
        s.*linie = camp->text();
    s.aplicaSemnatura = m_aplicaSemnatura;
    s.aplicaStampila = m_aplicaStampila;
    return s;
}

// A document outside edit mode counts as saved. With editing true and saved false it gives
// "Ciornă"; with editing false it gives "Salvat" whatever the saved flag holds.
QString PreviewDocumentScreen::textStatus() const
{
    return !m_stare.editing || m_stare.saved ? u"Salvat"_s : u"Ciornă"_s;
}

// Only the first change after a load or a save does any work. Later keystrokes find modified
// already set and return, so the bar and the fields aren't restyled for each letter.
void PreviewDocumentScreen::_schimbat()
{
    if (m_umplere || m_stare.modified)
        return;
    m_stare.modified = true;
    m_stare.saved = false;
    _aratBara();
}

// Brings the bar, the fields and the visible page in line with m_stare and the two switches. It
// changes no state, so it can be called as often as needed.
void PreviewDocumentScreen::_aratBara()
{
    // While loading, the bar keeps the title it was built with.
    m_titluBara->setText(m_stare.loading ? m_titluBara->text() : m_titlu);
    const bool salvat = textStatus() == u"Salvat";
    m_chip->setText(textStatus());
    // Its own sheet: on the app bar the bar's white label text would win over the theme's badge.
    kit::insignaInCuloare(m_chip, salvat ? contracte_ui::kVerde : contracte_ui::kPortocaliu);
    m_chip->setVisible(!m_stare.loading);
    // Edit, save and the ring exclude one another: edit shows outside edit mode, save within it,
    // and the ring takes over from save while a save runs.
    m_editeaza->setVisible(!m_stare.loading && !m_stare.editing);
    m_salveaza->setVisible(!m_stare.loading && m_stare.editing && !m_stare.saving);
    m_inSalvare->setVisible(m_stare.editing && m_stare.saving);
    const bool activ = m_aplicaSemnatura || m_aplicaStampila;
    // The pen turns green when at least one switch is on, so the choice shows without opening the
    // menu.
    m_meniuSemnatura->setIcon(kit::pictograma(u"draw"_s, activ ? QColor(0x69, 0xF0, 0xAE) : QColor(Qt::white), 22));
    const bool editabil = m_stare.editing;
    for (kit::TextCrescator *c : m_controllers) {
        c->setReadOnly(!editabil);
        c->setStyleSheet(editabil ? u"QTextEdit{border:1px solid #BDBDBD;border-radius:4px;background:#FAFAFA;}"
                                    u"QTextEdit:focus{border:1px solid #3F51B5;}"_s
                                  : u"QTextEdit{border:none;background:white;}"_s);
    }
    // Signer lines are underlined while they can be changed, bare otherwise.
    for (const auto &[linie, camp] : m_campuriSemnatar) {
        camp->setReadOnly(!editabil);
        camp->setStyleSheet(editabil ? u"QLineEdit{border:none;border-bottom:1px solid #9E9E9E;background:transparent;}"
                                       u"QLineEdit:focus{border-bottom:1px solid #3F51B5;}"_s
                                     : u"QLineEdit{border:none;background:transparent;}"_s);
    }
    m_pagini->setCurrentIndex(m_stare.loading ? 0 : 1);
}

// Redraws the preview from the switches and the image bytes. An image needs both its switch on and
// its bytes loaded, so this runs again whenever either may have changed.
void PreviewDocumentScreen::_aratSemnaturi()
{
    if (!m_imagini)
        return;
    const bool semn = m_aplicaSemnatura && m_semnatura;
    const bool stamp = m_aplicaStampila && m_stampila;
    // With nothing to draw, the label shrinks from 100 to 40 px in height but keeps its width, so
    // the column doesn't shift sideways.
    if (!semn && !stamp) {
        m_imagini->setPixmap({});
        m_imagini->setFixedSize(200, 40);
        return;
    }
    QPixmap p(200, 100);
    p.fill(Qt::transparent);
    QPainter painter(&p);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const auto deseneaza = [&painter](const QByteArray &bytes, const QRect &loc) {
        const QImage img = QImage::fromData(bytes);
        // Bytes that don't decode as an image are skipped, and the other image is still drawn.
        if (img.isNull())
            return;
        // Fits the image in its box without distortion, from the top left corner. A 400 × 100
        // signature in the 100 × 50 box becomes 100 × 25 at (30, 18).
        const QSize s = img.size().scaled(loc.size(), Qt::KeepAspectRatio);
        painter.drawImage(QRect(loc.topLeft(), s), img);
    };
    // The stamp goes first, so the signature lies over it where their boxes overlap.
    if (stamp)
        deseneaza(*m_stampila, QRect(0, 0, 85, 85));
    if (semn)
        deseneaza(*m_semnatura, QRect(30, 18, 100, 50));
    // Painting has to end before the label takes the pixmap, as a pixmap shouldn't be shared while
    // a painter is active on it.
    painter.end();
    m_imagini->setFixedSize(200, 100);
    m_imagini->setPixmap(p);
}

// Reads the saved modules and signer block, or falls back to the attached modules. No id, a failed
// read, an absent result and an empty list all take the fallback, which opens in edit mode as a
// draft.
QCoro::Task<> PreviewDocumentScreen::_incarcaContinut()
{
    // The screen may be closed during the wait. The guarded pointer then turns null, and no member
    // may be touched after that.
    QPointer<PreviewDocumentScreen> self(this);
    std::optional<QList<QJsonObject>> continut;
    if (m_continut.id) {
        try {
            // The copy lives in the coroutine's frame, so the callable and what it captured
            // outlast the screen if it is destroyed during the wait.
            const auto citeste = m_continut.citeste;
            continut = co_await citeste(*m_continut.id);
        } catch (const std::exception &) {
            continut.reset();
        }
    }
    if (!self)
        co_return;
    if (continut && !continut->isEmpty()) {
        const contracte::ContinutCitit citit = contracte::citesteContinut(*continut, semnatari(), cheiSemnatari());
        // Content without a signer block leaves the fields and switches as porneste() set them.
        if (citit.semnatari) {
            m_umplere = true;
            for (const auto &[linie, camp] : m_campuriSemnatar) {
                camp->setText((*citit.semnatari).*linie);
                camp->setCursorPosition(0);
            }
            m_umplere = false;
            m_aplicaSemnatura = citit.semnatari->aplicaSemnatura;
            m_aplicaStampila = citit.semnatari->aplicaStampila;
        }
        // The modules must be replaced before _initControllers(), which builds one block for each
        // of them.
        m_moduleEditate = citit.module;
        m_stare.modified = false;
        m_stare.saved = true;
        _initControllers();
    } else {
        m_stare.editing = true;
        _initDinModule();
    }
    // Cleared only once the blocks exist, so the sheet appears already filled.
    m_stare.loading = false;
    _aratBara();
    _aratSemnaturi();
}

void PreviewDocumentScreen::_initDinModule()
{
    m_moduleEditate = contracte::moduleDinAtasate(m_atasate, [this](const QString &text) { return completeaza(text); });
    _initControllers();
}

// Rebuilds the blocks from m_moduleEditate. Afterwards m_controllers and m_moduleEditate run in
// parallel: the field at index i edits the module at index i. Code that changes the number or
// order of modules must call this again.
void PreviewDocumentScreen::_initControllers()
{
    // Deleting a layout item doesn't delete its widget, so the widget goes first, while the item
    // can still name it.
    while (QLayoutItem *it = m_blocuri->takeAt(0)) {
        delete it->widget();
        delete it;
    }
    m_controllers.clear();
    QWidget *foaie = m_foaie->parentWidget();
    for (qsizetype i = 0; i < m_moduleEditate.size(); ++i) {
        auto *eticheta = new QLabel(m_moduleEditate.at(i).value(u"titlu"_s).toString(), foaie);
        eticheta->setObjectName(u"titluBloc"_s);
        eticheta->setTextFormat(Qt::PlainText);
        eticheta->setWordWrap(true);
        eticheta->setStyleSheet(u"padding:6px 10px;"_s);
        // A pale indigo label with its title in dark indigo.
        kit::suprafataInCuloare(eticheta, QColor(0xE8, 0xEA, 0xF6), 4, QColor(0x28, 0x35, 0x93));
        kit::fontLaMarime(eticheta, 13, kit::Greutate::bold);
        m_blocuri->addWidget(eticheta);
        auto *camp = new kit::TextCrescator(foaie);
        camp->setObjectName(u"continutBloc"_s);
        // A module without a title is read by its place; one with a title by its title above it.
        if (eticheta->text().trimmed().isEmpty())
            camp->setAccessibleName(u"Modulul "_s + QString::number(i + 1));
        m_umplere = true;
        camp->setText(m_moduleEditate.at(i).value(u"continut"_s).toString());
        m_umplere = false;
        // Connected after the first text is set, so building a block doesn't write back into its
        // module.
        connect(camp, &QTextEdit::textChanged, this, [this, camp] {
            if (m_umplere)
                return;
            // The index is looked up at each change instead of being captured, so the text goes to
            // the module matching the field's present place in the list.
            const qsizetype index = m_controllers.indexOf(camp);
            if (index < 0 || index >= m_moduleEditate.size())
                return;
            m_moduleEditate[index].insert(u"continut"_s, camp->toPlainText());
            _schimbat();
        });
        m_controllers.append(camp);
        m_blocuri->addWidget(camp);
    }
}

// Fetches both images, then redraws the preview. They are stored together only after both arrive;
// if either call throws, the members stay as they were and no message is shown.
QCoro::Task<> PreviewDocumentScreen::_incarcaImaginiDinDB()
{
    QPointer<PreviewDocumentScreen> self(this);
    try {
        // A QCoro task starts when it is created, so both requests are under way before the first
        // wait and their times overlap.
        QCoro::Task<std::optional<QByteArray>> semnatura = contracte::ContracteService::getSemnatura();
        QCoro::Task<std::optional<QByteArray>> stampila = contracte::ContracteService::getStampila();
        std::optional<QByteArray> s = co_await semnatura;
        std::optional<QByteArray> t = co_await stampila;
        if (!self)
            co_return;
        m_semnatura = std::move(s);
        m_stampila = std::move(t);
    } catch (const std::exception &) {
        co_return;
    }
    if (!self)
        co_return;
    _aratSemnaturi();
}

void PreviewDocumentScreen::_incarcaFont()
{
    m_fonturi = contracte::fonturiDocument();
}

void PreviewDocumentScreen::_editeaza()
{
    m_stare.editing = true;
    m_stare.saved = false;
    _aratBara();
}

// Flips one switch, but only if its image is loaded; otherwise a notice asks for the upload and
// nothing changes. A value other than "semnatura" is taken as the stamp. The new setting reaches
// the next save through semnatari().
void PreviewDocumentScreen::_comuta(const QString &valoare)
{
    const bool semnatura = valoare == u"semnatura";
    if (semnatura ? !m_semnatura : !m_stampila) {
        kit::snack(this,
                   semnatura ? u"Încărcați semnătura din meniul principal (✏️)"_s
                             : u"Încărcați ștampila din meniul principal (✏️)"_s,
                   contracte_ui::kPortocaliu);
        return;
    }
    if (semnatura)
        m_aplicaSemnatura = !m_aplicaSemnatura;
    else
        m_aplicaStampila = !m_aplicaStampila;
    _aratBara();
    _aratSemnaturi();
}

// Saves the content, then updates the record. Everything sent is gathered before the wait, so both
// calls work from copies and don't need the screen to stay open.
QCoro::Task<> PreviewDocumentScreen::_salveaza()
{
    // A second call during a save is dropped, and a document without an id has nowhere to be
    // saved.
    if (m_stare.saving || !m_continut.id)
        co_return;
    // One snapshot serves the content, the record update and actualizat(), so a switch flipped
    // during the wait can't make them disagree.
    const contracte::Semnatari s = semnatari();
    const QList<QJsonObject> lista = contracte::continutDeSalvat(m_moduleEditate, s, cheiSemnatari());
    const std::function<QCoro::Task<QJsonObject>()> salveaza = [id = *m_continut.id, scrie = m_continut.salveaza,
                                                                lista] { return scrie(id, lista); };
    const std::function<QCoro::Task<QJsonObject>()> actualizeaza = actualizare(s.aplicaSemnatura);
    QPointer<PreviewDocumentScreen> self(this);
    m_stare.saving = true;
    _aratBara();
    contracte::RezultatSalvare r;
    QString eroare;
    try {
        r = co_await contracte::salveazaApoiActualizeaza(salveaza, actualizeaza);
    } catch (const std::exception &e) {
        eroare = u"Eroare: "_s + mesajEroare(e);
    }
    if (!self)
        co_return;
    m_stare.saving = false;
    // An exception or a refused save leaves edit mode on and the edits in place, so the user can
    // try again.
    if (!eroare.isEmpty()) {
        kit::snack(this, eroare, contracte_ui::kRosu);
    } else if (!r.salvat) {
        kit::snack(this, r.mesaj, contracte_ui::kRosu);
    } else {
        m_stare.editing = false;
        m_stare.saved = true;
        m_stare.modified = false;
        // The content is stored by now, so edit mode ends even if the record's update failed. That
        // failure is only reported in red, and actualizat() isn't called, which leaves the
        // screen's copy of the record as it was.
        if (r.actualizat) {
            actualizat(s.aplicaSemnatura);
            kit::snack(this, u"Conținut salvat"_s, contracte_ui::kVerde);
        } else {
            kit::snack(this, textActualizareEsuata() + r.eroareActualizare.value_or(QString()), contracte_ui::kRosu);
        }
    }
    _aratBara();
}

// Builds the PDF from what the screen holds now, unsaved edits included if the kind uses
// cuContinut().
QString PreviewDocumentScreen::_printeaza()
{
    const auto [prefix, numar] = numeFisier();
    QString cale;
    try {
        // The document is built inside the try as well, so a failure in making the bytes is shown
        // just like a failure in writing them.
        cale = contracte::scrieInDesktop(contracte::numeFisierDocument(prefix, numar, u".pdf"_s), documentPdfBytes());
    } catch (const std::exception &e) {
        kit::snack(this, u"Eroare print: "_s + mesajEroare(e), contracte_ui::kRosu);
        return {};
    }
    // Said to be open only once a program took it; otherwise where it lies on the desktop.
    kit::deschideSiAnunta(this, cale,
                          {.text = u"PDF deschis — folosiți Ctrl+P pentru print"_s,
                           .fond = contracte_ui::kVerde,
                           .ms = kit::SnackBar::kDurata,
                           .cand = kit::AnuntFisier::Cand::DupaDeschidere});
    return cale;
}

// Same path as the PDF, but the name is worked out before the try because the notice at the end
// needs it too.
QString PreviewDocumentScreen::_exportaWord()
{
    const auto [prefix, numar] = numeFisier();
    const QString nume = contracte::numeFisierDocument(prefix, numar, u".docx"_s);
    QString cale;
    try {
        cale = contracte::scrieInDesktop(nume, documentWordBytes());
    } catch (const std::exception &e) {
        kit::snack(this, u"Eroare Word: "_s + mesajEroare(e), contracte_ui::kRosu);
        return {};
    }
    // The file is not opened: the notice only says where it went.
    kit::snack(this, u"Word salvat pe Desktop: "_s + nume, contracte_ui::kVerde);
    return cale;
}
