/*
 * Shows one questionnaire with its questions, options and pictures and lets the user edit them.
 * `_load()` fetches everything into m_stare and `_deseneaza()` rebuilds the cards from it. Edits
 * to questions, options and pictures do not touch m_stare: they go to the service, through
 * `_schimba()` or from a form dialog that stays open until its save succeeds, and `_load()` then
 * runs again. The title and description live in two fields outside the rebuilt part and are saved
 * by `_saveChestionar()`. Coroutines hold a QPointer to the screen where it may be closed while
 * they wait.
 */
#include "screens/chestionare/chestionar_detaliu_screen.h"

#include "foundation/api_errors.h"
#include "core/ceas.h"
#include "core/chestionare/chestionare_api_provider.h"
#include "core/chestionare/teste_editor.h"
#include "platform/net/http_client.h"
#include "platform/system/app_error.h"
#include "platform/ui/file_dialogs.h"
#include "widgets/progres_preview_screen.h"
#include "screens/chestionare/teste_lansare_ui.h"
#include "services/pdf_martor_service.h"
#include "widgets/bara_ecran.h"
#include "widgets/card_clic.h"
#include "widgets/deschide_pagina.h"
#include "widgets/dialog_salvare.h"
#include "widgets/flow_layout.h"
#include "widgets/garda_modificari.h"
#include "widgets/linie_separare.h"
#include "widgets/meniu_actiuni.h"
#include "widgets/pagini_stare.h"
#include "widgets/pictograme.h"
#include "widgets/raspuns_dialog.h"
#include "widgets/ruleaza_fundal.h"
#include "widgets/snack_bar.h"
#include "widgets/subsol_dialog.h"
#include "widgets/tema.h"
#include "widgets/text_simplu.h"
#include "widgets/verificare_camp.h"
#include "widgets/zona_derulata.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

struct PaginaDetaliu
{
    // The values are page indexes in m_stack and depend on the order in which the constructor
    // fills it: the loading and error pages first, then the scroll area as page 2. A page inserted
    // before the scroll area would make _deseneaza() show the wrong one.
    enum : int { Incarcare, Eroare, Continut };
};

const QColor kRosuDetaliu{0xF4, 0x43, 0x36};

// Strings come back unchanged and numbers as digits, so 12 gives "12" and 2.5 gives "2.5". A
// missing key, null, bool, array or object gives an empty string, which _tipChestionar() takes as
// no type given.
QString textDetaliu(const QJsonObject &o, const QString &cheie)
{
    const QJsonValue v = o.value(cheie);
    return v.isString() ? v.toString() : v.isDouble() ? QString::number(v.toDouble()) : QString();
}

QLabel *insignaDetaliu(const QString &text, const QColor &culoare, const QColor &fond, kit::Greutate greutate,
                       QWidget *parent)
{
    auto *l = new QLabel(text, parent);
    // Plain text is forced because QLabel otherwise guesses the format and could read a text with
    // tags in it as markup.
    l->setTextFormat(Qt::PlainText);
    kit::insignaInCuloare(l, culoare, fond, greutate);
    return l;
}

QColor transparentDetaliu(QColor c, qreal alfa)
{
    // Works on its own copy, so the solid colour that the caller also uses for text or border
    // keeps its alpha.
    c.setAlphaF(alfa);
    return c;
}

// The round badge of a position or an option: text in a circle with a border.
QLabel *cercDetaliu(const QString &text, const QColor &text_, const QColor &fond, const QColor &margine, int marime,
                    QWidget *parent)
{
    auto *l = new QLabel(text, parent);
    l->setObjectName(u"insigna"_s);
    l->setAlignment(Qt::AlignCenter);
    l->setFixedSize(marime, marime);
    // The background is written with its alpha because QColor::name() alone drops it: at alpha
    // 0.15 it becomes #26 followed by the RGB digits. Text and border are written without alpha.
    // The radius is half the side, 14 for a 28 px badge, which turns the square into a circle.
    l->setStyleSheet(u"QLabel{color:%1;background:%2;border:1.5px solid %3;border-radius:%4px;font-weight:bold;font-size:12px;}"_s
                         .arg(text_.name(), fond.name(QColor::HexArgb), margine.name())
                         .arg(marime / 2));
    return l;
}

// Only the cancel button is connected here. The caller finds the other one by its object name
// "confirma" and connects it itself: _confirma() to accept(), salveazaDinDialogDetaliu() to a save
// that may leave the dialog open. The caller also puts the returned box into the dialog's layout.
QDialogButtonBox *butoaneDetaliu(QDialog *d, const QString &confirma, bool rosu)
{
    QDialogButtonBox *b = kit::subsolDialog(d);
    QPushButton *nu = kit::butonSubsol(b, u"Anulează"_s, QDialogButtonBox::RejectRole, u"anuleaza"_s);
    QPushButton *da = kit::butonSubsol(b, confirma, QDialogButtonBox::AcceptRole, u"confirma"_s);
    // A delete is never what Enter presses.
    da->setDefault(!rosu);
    if (rosu)
        kit::marcheazaDistructiv(da);
    QObject::connect(nu, &QPushButton::clicked, d, &QDialog::reject);
    return b;
}

// The dialog is created on the heap with the screen as parent, so it goes away with the screen if
// that is destroyed first.
QDialog *dialogDetaliu(QWidget *parent, const QString &titlu, int latime)
{
    auto *d = new QDialog(parent);
    d->setObjectName(u"dialogDetaliu"_s);
    d->setWindowTitle(titlu);
    d->setMinimumWidth(latime);
    return d;
}

// Gives the dialog its outer layout: the title, then a scroll area that takes the remaining
// height. Fields go into *interior, inside the scroll area, while callers add the buttons to the
// outer layout, so these stay visible however long the form is. It must run before the code that
// casts d->layout() to QVBoxLayout.
QScrollArea *corpDialogDetaliu(QDialog *d, const QString &titlu, QVBoxLayout **interior)
{
    auto *l = new QVBoxLayout(d);
    l->addWidget(kit::textSimplu(titlu, d, u"font-weight:bold;font-size:15px;"_s, u"titluDialog"_s));
    auto *scroll = new QScrollArea(d);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *w = new QWidget(scroll);
    *interior = new QVBoxLayout(w);
    (*interior)->setContentsMargins(0, 0, 0, 0);
    scroll->setWidget(w);
    l->addWidget(scroll, 1);
    return scroll;
}

// The fetched picture whole inside its card's width and 150 high (never enlarged), corners
// rounded by 8.
QPixmap rotunjitDetaliu(const QImage &img, int latime)
{
    // The box is as wide as the card and at most 150 high; std::max keeps both sides at 1 or more
    // for a zero width or an empty image. In a 400 px card an 800x600 picture gets a 400x150 box
    // and shrinks to 200x150, a 1000x100 one gets 400x100 and becomes 400x40, and a 120x80 one is
    // drawn at its own size.
    const QSize loc(std::max(1, latime), std::min(150, std::max(1, img.height())));
    const QImage scalata = img.width() <= loc.width() && img.height() <= loc.height()
                               ? img
                               : img.scaled(loc, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    QPixmap out(scalata.size());
    // A new QPixmap has undefined contents. Clearing it first leaves the corners outside the
    // rounded clip path transparent.
    out.fill(Qt::transparent);
    QPainter p(&out);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(QRectF(QPointF(0, 0), QSizeF(scalata.size())), 8, 8);
    p.setClipPath(path);
    p.drawImage(0, 0, scalata);
    return out;
}

// A picture fitted again whenever its card's width changes: a wide one is never cut off.
class ImagineDetaliu final : public QLabel
{
public:
    ImagineDetaliu(QImage img, QWidget *parent) : QLabel(parent), m_img(std::move(img))
    {
        setObjectName(u"imagineIncarcata"_s);
        setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        // The card gives the width; the picture never widens it.
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        setMinimumWidth(1);
    }

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        QLabel::resizeEvent(event);
        // Only a new width causes a redraw. setPixmap() changes the size hint and may bring
        // another resize, and this test ends the chain when just the height moved. The first event
        // passes because m_latime starts at -1. Scaling begins from the full m_img each time, so a
        // card narrowed and widened again loses no detail.
        if (event->size().width() != m_latime) {
            m_latime = event->size().width();
            setPixmap(rotunjitDetaliu(m_img, m_latime));
        }
    }

private:
    QImage m_img;
    int m_latime = -1;
};

} // namespace

// Builds the lasting parts once: the bar, the pages of m_stack, the title and description fields
// and the floating button. Redraws replace only what is inside m_continut, so typed text survives
// them. The fields must exist before _load() starts, because its answer is compared with their
// text.
ChestionarDetaliuScreen::ChestionarDetaliuScreen(int chestionarId, QWidget *parent)
    : QWidget(parent), m_id(chestionarId), m_dialoguriSistem(std::make_unique<platform::SystemFileDialogs>())
{
    setObjectName(u"chestionarDetaliuScreen"_s);
    setAttribute(Qt::WA_StyledBackground);
    kit::suprafata(this, kit::Suprafata::pagina);
    // m_dialoguri is the pointer that _uploadImagine() uses, while m_dialoguriSistem owns the
    // object behind it.
    m_dialoguri = m_dialoguriSistem.get();
    kit::BaraEcran bara = kit::baraEcran(u"Detalii Chestionar"_s, this);
    m_pdf = new QToolButton(bara.bara);
    m_pdf->setObjectName(u"previzualizarePdf"_s);
    m_pdf->setIcon(kit::pictograma(u"picture_as_pdf"_s, QColor(0xFF, 0xB7, 0x4D), 22));
    m_pdf->setToolTip(u"Previzualizare PDF martor"_s);
    m_pdf->setAccessibleName(u"Previzualizare PDF martor"_s);
    m_pdf->setAutoRaise(true);
    connect(m_pdf, &QToolButton::clicked, this, [this] { kit::ruleazaFundal(_previzualizarePdf()); });
    bara.layout->addWidget(m_pdf);
    auto *reincarca = new QToolButton(bara.bara);
    reincarca->setObjectName(u"reincarca"_s);
    reincarca->setIcon(kit::pictograma(u"refresh"_s, Qt::white, 22));
    reincarca->setToolTip(u"Reîncarcă"_s);
    reincarca->setAutoRaise(true);
    connect(reincarca, &QToolButton::clicked, this, [this] { kit::ruleazaFundal(_load()); });
    bara.layout->addWidget(reincarca);
    auto *root = kit::coloanaCuBara(this, bara.bara);

    m_stack = new QStackedWidget(this);
    root->addWidget(m_stack, 1);
    const kit::PaginaEroare eroare = kit::paginiIncarcareEroare(m_stack, 48, [this] { kit::ruleazaFundal(_load()); });
    eroare.reincearca->setText(u"Reincearca"_s);
    m_eroare = eroare.text;

    auto *scroll = kit::zonaDerulata(m_stack);
    auto *pagina = new QWidget(scroll);
    auto *pl = new QVBoxLayout(pagina);
    pl->setContentsMargins(16, 16, 16, 96);   // room for the floating button
    pl->addWidget(new QLabel(u"Titlu chestionar"_s, pagina));
    m_titlu = new QLineEdit(pagina);
    m_titlu->setObjectName(u"titlu"_s);
    pl->addWidget(m_titlu);
    pl->addWidget(new QLabel(u"Descriere"_s, pagina));
    m_descriere = new QPlainTextEdit(pagina);
    m_descriere->setObjectName(u"descriere"_s);
    m_descriere->setFixedHeight(m_descriere->fontMetrics().lineSpacing() * 3 + 16);
    pl->addWidget(m_descriere);
    // The title and the description are the editor's only unsaved edits (every other change is
    // sent at once): leaving with them changed asks first, and "Salvează" there saves them.
    auto *garda = new kit::GardaModificari(this, [this] { return _infoModificat(); });
    QPointer<ChestionarDetaliuScreen> paza(this);
    // _saveChestionar() shows a failure in a snack and returns normally, so its end alone does not
    // prove a save. The result is read from the fields instead: after a refused save they still
    // differ from the loaded texts and the answer is false.
    garda->setSalvare([paza]() -> QCoro::Task<bool> {
        if (!paza)
            co_return false;
        co_await paza->_saveChestionar();
        co_return paza && !paza->_infoModificat();
    });
    auto *salveaza = new QPushButton(kit::pictograma(u"save"_s, Qt::white, 18), u"Salveaza"_s, pagina);
    salveaza->setObjectName(u"salveaza"_s);
    kit::varianta(salveaza, kit::Varianta::plin);
    connect(salveaza, &QPushButton::clicked, this, [this] { kit::ruleazaFundal(_saveChestionar()); });
    pl->addWidget(salveaza, 0, Qt::AlignRight);
    auto *linie = kit::linieSeparare(pagina);
    pl->addWidget(linie);
    m_continut = new QWidget(pagina);
    new QVBoxLayout(m_continut);
    m_continut->layout()->setContentsMargins(0, 0, 0, 0);
    pl->addWidget(m_continut);
    pl->addStretch(1);
    scroll->setWidget(pagina);
    m_stack->addWidget(scroll);

    // The button is a child of the screen and sits in no layout, so it floats over the pages.
    // resizeEvent() gives it its place and raise() keeps it above m_stack.
    m_adauga = new QPushButton(kit::pictograma(u"add"_s, Qt::white, 28), QString(), this);
    m_adauga->setObjectName(u"adaugaIntrebare"_s);
    m_adauga->setToolTip(u"Adauga intrebare"_s);
    m_adauga->setAccessibleName(u"Adauga intrebare"_s);
    m_adauga->setFixedSize(56, 56);
    kit::butonInCuloare(m_adauga, QColor(0x3F51B5));
    // The theme gives push buttons a minimum width; a round button needs none.
    m_adauga->setStyleSheet(u"QPushButton{border-radius:28px;min-width:0;padding:0;}"_s);
    connect(m_adauga, &QPushButton::clicked, this, [this] { kit::ruleazaFundal(_addIntrebare()); });

    _deseneaza();
    kit::ruleazaFundal(_load());
}

ChestionarDetaliuScreen::~ChestionarDetaliuScreen() = default;

// Keeps the round button 24 px from the right and bottom edges. In an 800x600 screen the 56 px
// button lands at x 720, y 520.
void ChestionarDetaliuScreen::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_adauga->move(width() - m_adauga->width() - 24, height() - m_adauga->height() - 24);
    m_adauga->raise();
}

// Falls back to the test type both before the first load and when the server gives no type, so
// callers never get an empty string from a missing value.
QString ChestionarDetaliuScreen::_tipChestionar() const
{
    if (!m_stare.chestionar)
        return QString::fromUtf16(kTipTest);
    const QString tip = textDetaliu(*m_stare.chestionar, u"tip_chestionar"_s);
    return tip.isEmpty() ? QString::fromUtf16(kTipTest) : tip;
}

// The answer governs more than the badge. Question cards show points and the question form asks
// for them only in a test; the option form has the correct-answer box in a test and a satisfaction
// score otherwise.
bool ChestionarDetaliuScreen::_esteTest() const
{
    return _tipChestionar() == QString::fromUtf16(kTipTest);
}

// Draws the loading state before the request goes out, then one of the two callbacks fills m_stare
// and the result is drawn. A failure sets only the error and the loading flag: the questionnaire
// and questions from an earlier load stay in m_stare, hidden behind the error page.
QCoro::Task<> ChestionarDetaliuScreen::_load()
{
    m_stare.loading = true;
    m_stare.eroare.reset();
    _deseneaza();
    // The service is held while its request runs.
    const std::shared_ptr<ChestionareApiService> api = chestionareApiProvider();
    auto sarcina = m_cereri.asteapta(this, api->getChestionarDetaliu(m_id), [this](const QJsonObject &detaliu) {
        QList<IntrebareDB> intrebari;
        for (const QJsonValue &v : detaliu.value(u"intrebari"_s).toArray())
            intrebari.append(IntrebareDB::fromJson(v.toObject()));
        m_stare.chestionar = detaliu;
        m_stare.intrebari = std::move(intrebari);
        // A field the teacher changed since the last load keeps the typed text.
        const QString titlu = textDetaliu(detaliu, u"titlu"_s);
        const QString descriere = textDetaliu(detaliu, u"descriere"_s);
        // The field is overwritten only if it still equals the text last loaded or saved, so this
        // test must come before m_titluIncarcat is updated below. With "A" loaded, "B" typed and
        // "C" arriving, the field keeps "B", m_titluIncarcat becomes "C", and the title still
        // counts as modified.
        if (m_titlu->text() == m_titluIncarcat)
            m_titlu->setText(titlu);
        if (m_descriere->toPlainText() == m_descriereIncarcata)
            m_descriere->setPlainText(descriere);
        m_titluIncarcat = titlu;
        m_descriereIncarcata = descriere;
        m_stare.loading = false;
    }, [this](const QString &text) {
        m_stare.eroare = text;
        m_stare.loading = false;
    });
    // A false result ends the method without drawing anything.
    if (!co_await std::move(sarcina))
        co_return;
    _deseneaza();
}

// Picks the page from m_stare. When kit::incarcareSauEroare() reports neither loading nor an
// error, the old cards are dropped and new ones built. Because each such redraw creates new
// widgets, pointers to cards, menus or picture boxes must not be kept across it; the picture
// download uses a QPointer for this reason.
void ChestionarDetaliuScreen::_deseneaza()
{
    // The PDF is made from the loaded questions, so its button is hidden while loading, after an
    // error and when the questionnaire has no questions.
    m_pdf->setVisible(!m_stare.loading && !m_stare.eroare && !m_stare.intrebari.isEmpty());
    if (!kit::incarcareSauEroare(m_stack, m_stare.loading, teste_lansare_ui::eroareAfisata(m_stare.eroare), m_eroare)) {
        kit::goleste(m_continut->layout());
        m_continut->layout()->addWidget(_buildContent());
        m_stack->setCurrentIndex(PaginaDetaliu::Continut);
    }
    m_adauga->raise();
}

QWidget *ChestionarDetaliuScreen::_buildContent()
{
    // Created without a parent; _deseneaza() adds it to the layout of m_continut, which then
    // becomes its parent.
    auto *w = new QWidget;
    auto *l = new QVBoxLayout(w);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(10);
    if (m_stare.chestionar) {
        const QJsonObject &c = *m_stare.chestionar;
        // The choice depends on the key being present, not on its value: a disciplina_denumire
        // that is null gives an empty text and the other key is not tried. The chapter below
        // follows the same rule.
        const QString disciplina = c.contains(u"disciplina_denumire"_s) ? textDetaliu(c, u"disciplina_denumire"_s)
                                                                          : textDetaliu(c, u"disciplina"_s);
        const QString capitol = c.contains(u"capitol_denumire"_s) ? textDetaliu(c, u"capitol_denumire"_s)
                                                                    : textDetaliu(c, u"capitol"_s);
        // Wraps onto a further line when narrow rather than widening the page.
        auto *linie = new QWidget(w);
        linie->setObjectName(u"linieInfo"_s);
        auto *info = new kit::FlowLayout(linie, 12);
        info->setContentsMargins(0, 0, 0, 0);
        const QString gri = u"color:#616161;font-size:13px;"_s;
        for (QLabel *eticheta : {kit::textSimplu(u"Disciplina: "_s + disciplina, linie, gri, u"disciplina"_s),
                                 kit::textSimplu(u"Capitol: "_s + capitol, linie, gri, u"capitol"_s)}) {
            // With wrapping off, a label asks for the width of its whole text, so the flow layout
            // moves it to the next line in one piece.
            eticheta->setWordWrap(false);
            info->addWidget(eticheta);
        }
        QLabel *tip = _esteTest() ? insignaDetaliu(u"TEST CUNOȘTINȚE"_s, QColor(0x19, 0x76, 0xD2),
                                                   QColor(0xE3, 0xF2, 0xFD), kit::Greutate::bold, linie)
                                  : insignaDetaliu(u"SATISFACȚIE"_s, QColor(0x38, 0x8E, 0x3C), QColor(0xE8, 0xF5, 0xE9),
                                                   kit::Greutate::bold, linie);
        tip->setObjectName(u"tipChestionar"_s);
        info->addWidget(tip);
        l->addWidget(linie);
    }
    l->addWidget(kit::textSimplu(u"Intrebari ("_s + QString::number(m_stare.intrebari.size()) + u")"_s, w,
                                      u"font-weight:bold;font-size:16px;"_s, u"numarIntrebari"_s));
    for (qsizetype i = 0; i < m_stare.intrebari.size(); ++i)
        l->addWidget(_buildIntrebareCard(i, m_stare.intrebari[i], w));
    return w;
}

// Each entry calls alege with a fixed key: edit, delete, add_image and, only when there is a
// picture, delete_image. Both callers test for the first three and treat what remains as
// delete_image, so a new entry needs its own branch in each of them.
QToolButton *ChestionarDetaliuScreen::_meniu(bool areImagine, std::function<void(const QString &)> alege,
                                             QWidget *parent)
{
    auto *b = new QToolButton(parent);
    b->setObjectName(u"meniu"_s);
    b->setIcon(kit::pictograma(u"more_vert"_s, QColor(0x61, 0x61, 0x61), 20));
    b->setToolTip(u"Mai multe acțiuni"_s);
    b->setAutoRaise(true);
    b->setPopupMode(QToolButton::InstantPopup);
    auto *m = new kit::MeniuActiuni(b);
    const auto intrare = [m, alege](const QString &text, const QString &valoare, bool distructiva = false) {
        QAction *a = m->addAction(text);
        a->setData(valoare);
        if (distructiva)
            kit::textInCuloare(a, kit::kRosu);
        // The menu is the context object, so the connection ends with it. Each action holds its
        // own copy of alege and of its key, which outlive this method.
        QObject::connect(a, &QAction::triggered, m, [alege, valoare] { alege(valoare); });
    };
    intrare(u"Editează"_s, u"edit"_s);
    intrare(u"Șterge"_s, u"delete"_s, true);
    intrare(areImagine ? u"Înlocuiește imagine"_s : u"Adaugă imagine"_s, u"add_image"_s);
    if (areImagine)
        intrare(u"Șterge imagine"_s, u"delete_image"_s, true);
    b->setMenu(m);
    return b;
}

// pozitie counts from 0 and is shown plus one. The click handlers copy q instead of keeping the
// reference, because _load() replaces m_stare.intrebari and the reference would then dangle.
QWidget *ChestionarDetaliuScreen::_buildIntrebareCard(qsizetype pozitie, const IntrebareDB &q, QWidget *parent)
{
    auto *card = new QFrame(parent);
    card->setObjectName(u"cardIntrebare"_s);
    kit::suprafata(card, kit::Suprafata::card);
    auto *l = new QVBoxLayout(card);
    auto *antet = new QHBoxLayout;
    antet->addWidget(cercDetaliu(QString::number(pozitie + 1), Qt::white, QColor(0x3F, 0x51, 0xB5),
                                 QColor(0x3F, 0x51, 0xB5), 28, card));
    const QColor culoare = teste::_tipColor(q.tip_intrebare);
    QLabel *tip = insignaDetaliu(teste::_tipLabel(q.tip_intrebare), culoare, transparentDetaliu(culoare, 0.15),
                                 kit::Greutate::semiBold, card);
    tip->setObjectName(u"tipIntrebare"_s);
    antet->addWidget(tip);
    antet->addStretch(1);
    if (_esteTest())
        antet->addWidget(kit::textSimplu(teste::zecimalAfisat(q.punctaj_intrebare) + u" pct"_s, card,
                                              u"color:#757575;"_s, u"punctaj"_s));
    antet->addWidget(_meniu(q.are_imagine, [this, q](const QString &v) {
        if (v == u"edit"_s)
            kit::ruleazaFundal(_editIntrebare(q));
        else if (v == u"delete"_s)
            kit::ruleazaFundal(_deleteIntrebare(q));
        else if (v == u"add_image"_s)
            kit::ruleazaFundal(_uploadImagineIntrebare(q.id, q.are_imagine));
        else
            kit::ruleazaFundal(_deleteImagineIntrebare(q.id));
    }, card));
    l->addLayout(antet);
    l->addWidget(kit::textSimplu(q.enunt, card, u"font-size:14px;"_s, u"enunt"_s));
    if (q.are_imagine)
        l->addWidget(_buildImagine(q.enunt_imagine_mime, chestionareApiProvider()->imagineIntrebareUrl(q.id), card));
    if (!q.optiuni.isEmpty()) {
        auto *linie = kit::linieSeparare(card);
        l->addWidget(linie);
        for (qsizetype i = 0; i < q.optiuni.size(); ++i)
            l->addWidget(_buildOptiuneRow(i, q.optiuni[i], q, card));
    }
    auto *adauga = new QPushButton(kit::pictograma(u"add"_s, QColor(0x3F, 0x51, 0xB5), 18), u"Adauga optiune"_s, card);
    adauga->setObjectName(u"adaugaOptiune"_s);
    adauga->setFlat(true);
    connect(adauga, &QPushButton::clicked, this, [this, q] { kit::ruleazaFundal(_addOptiune(q)); });
    l->addWidget(adauga, 0, Qt::AlignLeft);
    return card;
}

// A satisfaction score takes precedence: such an option shows its number in the colour for that
// score and gets no tick, even if it is also marked correct. Without a score the badge is a
// letter, green for a correct option and grey for the others.
QWidget *ChestionarDetaliuScreen::_buildOptiuneRow(qsizetype pozitie, const OptiuneDB &o, const IntrebareDB &q,
                                                   QWidget *parent)
{
    auto *rand = new QWidget(parent);
    rand->setObjectName(u"randOptiune"_s);
    rand->setMinimumHeight(36);   // the 30 px badge and its border
    auto *l = new QHBoxLayout(rand);
    l->setContentsMargins(0, 2, 0, 2);
    const bool likert = o.punctaj_satisfactie.has_value();
    if (likert) {
        const int n = teste::likertNumar(*o.punctaj_satisfactie);
        const QColor c = teste::likertColor(n);
        l->addWidget(cercDetaliu(QString::number(n), c, transparentDetaliu(c, 0.15), c, 30, rand), 0, Qt::AlignTop);
    } else if (o.este_corecta) {
        // The letter comes from the row's position and not from a stored field: position 0 gives
        // A, position 2 gives C. Deleting an option therefore changes the letters of those after
        // it.
        l->addWidget(cercDetaliu(QString(QChar(char16_t(u'A' + pozitie))), QColor(0x2E, 0x7D, 0x32),
                                 QColor(0xC8, 0xE6, 0xC9), QColor(0x66, 0xBB, 0x6A), 30, rand), 0, Qt::AlignTop);
    } else {
        l->addWidget(cercDetaliu(QString(QChar(char16_t(u'A' + pozitie))), QColor(0x61, 0x61, 0x61),
                                 QColor(0xEE, 0xEE, 0xEE), QColor(0xE0, 0xE0, 0xE0), 30, rand), 0, Qt::AlignTop);
    }
    auto *text = new QVBoxLayout;
    auto *sus = new QHBoxLayout;
    sus->addWidget(kit::textSimplu(o.eticheta, rand,
                                        (likert || o.este_corecta) ? u"font-size:13px;font-weight:500;"_s
                                                                   : u"font-size:13px;"_s,
                                        u"eticheta"_s), 1);
    if (o.este_corecta && !likert) {
        auto *bifa = new QLabel(rand);
        bifa->setObjectName(u"corecta"_s);
        bifa->setPixmap(kit::pixmapPictograma(u"check_circle"_s, QColor(0x43, 0xA0, 0x47), 18));
        sus->addWidget(bifa);
    }
    if (o.necesita_text) {
        auto *camp = new QLabel(rand);
        camp->setObjectName(u"necesitaText"_s);
        camp->setPixmap(kit::pixmapPictograma(u"text_fields"_s, QColor(0x26, 0xA6, 0x9A), 18));
        sus->addWidget(camp);
    }
    text->addLayout(sus);
    if (o.are_imagine)
        text->addWidget(_buildImagine(o.optiune_imagine_mime, chestionareApiProvider()->imagineOptiuneUrl(o.id), rand));
    l->addLayout(text, 1);
    // _editOptiune() needs only the kind of the parent question, so that alone is copied into the
    // handler.
    const QString tip = q.tip_intrebare;
    l->addWidget(_meniu(o.are_imagine, [this, o, tip](const QString &v) {
        if (v == u"edit"_s)
            kit::ruleazaFundal(_editOptiune(o, tip));
        else if (v == u"delete"_s)
            kit::ruleazaFundal(_deleteOptiune(o));
        else if (v == u"add_image"_s)
            kit::ruleazaFundal(_uploadImagineOptiune(o.id, o.are_imagine));
        else
            kit::ruleazaFundal(_deleteImagineOptiune(o.id));
    }, rand), 0, Qt::AlignTop);
    return rand;
}

// Returns a widget at once and lets the download finish later. An SVG is not fetched and gets a
// captioned box. Other pictures, including those with no known type, get a stack: page 0 shows the
// loading state, and page 1 is added when the request ends, holding either the picture or the
// broken-picture box.
QWidget *ChestionarDetaliuScreen::_buildImagine(const std::optional<QString> &mime, const QString &url,
                                                QWidget *parent)
{
    // This lambda captures nothing, so a copy of it can go with the download below and still be
    // called after this method has returned.
    const auto cutie = [](QWidget *p, const QString &icon, const QString &text, const QString &nume) {
        auto *box = new QFrame(p);
        box->setObjectName(nume);
        box->setFixedHeight(100);
        kit::suprafata(box, kit::Suprafata::neutru);
        auto *bl = new QVBoxLayout(box);
        bl->addStretch(1);
        auto *i = new QLabel(box);
        i->setPixmap(kit::pixmapPictograma(icon, QColor(0x9E, 0x9E, 0x9E), 36));
        bl->addWidget(i, 0, Qt::AlignHCenter);
        if (!text.isEmpty()) {
            // One line: a caption wrapped at its own narrow width was cut by the box.
            QLabel *eticheta = kit::textSimplu(text, box, u"color:#9E9E9E;font-size:11px;"_s);
            eticheta->setWordWrap(false);
            bl->addWidget(eticheta, 0, Qt::AlignHCenter);
        }
        bl->addStretch(1);
        return box;
    };
    if (mime && mime->contains(u"svg"_s))
        return cutie(parent, u"image"_s, u"SVG (previzualizare indisponibilă)"_s, u"imagineSvg"_s);
    auto *loc = new QStackedWidget(parent);
    loc->setObjectName(u"imagine"_s);
    // 150 is also the greatest height rotunjitDetaliu() produces, so the place need not grow when
    // the picture comes. For a broken picture the stack is lowered to 100, the height of the box
    // shown in it.
    loc->setFixedHeight(150);
    // The picture's place turns while it is fetched, rather than standing empty.
    loc->addWidget(kit::paginaIncarcare(loc));
    // Fetched each time the card is drawn: a replaced picture keeps its address.
    kit::ruleazaFundal([](QPointer<QStackedWidget> loc, QString url,
                          QList<std::pair<QByteArray, QByteArray>> antete,
                          std::function<QWidget *(QWidget *)> rupta) -> QCoro::Task<> {
        // All data arrives as parameters, which are copied into the coroutine frame. Captures
        // would belong to the temporary lambda, which is gone once this coroutine is suspended and
        // the calling expression ends.
        QImage img;
        try {
            net::HttpClient client({});
            net::HttpRequest r;
            r.url = url;
            r.headers = std::move(antete);
            r.responseType = net::ResponseType::Bytes;
            const net::HttpReply reply = co_await client.send(std::move(r));
            img = QImage::fromData(reply.raw);
        } catch (...) {
            // A failed request is turned into a null image, the same result as bytes that QImage
            // cannot decode, so both cases end in the broken-picture box.
            img = QImage();
        }
        // A redraw can delete the card while its picture is being fetched. loc is then null and
        // the picture is dropped.
        if (!loc)
            co_return;
        if (img.isNull()) {
            loc->setFixedHeight(100);
            loc->addWidget(rupta(loc));
        } else {
            loc->addWidget(new ImagineDetaliu(std::move(img), loc));
        }
        loc->setCurrentIndex(1);
    }(loc, url, chestionareApiProvider()->authHeaders(),
                          [cutie](QWidget *p) { return cutie(p, u"broken_image"_s, QString(), u"imagineRupta"_s); }));
    return loc;
}

// Waits for a change, reports it and reloads the questionnaire. A QCoro task starts running when
// it is created, so the request is already under way here; an exception is kept in the task and
// thrown by the co_await inside the try. A failure shows its message and leaves the cards alone,
// as m_stare was not altered. With an empty mesaj the reload is the only sign of success.
QCoro::Task<> ChestionarDetaliuScreen::_schimba(QCoro::Task<> cerere, QString mesaj)
{
    QPointer<ChestionarDetaliuScreen> self(this);
    try {
        co_await std::move(cerere);
    } catch (...) {
        const QString text = mesajEroare(std::current_exception());
        if (self)
            kit::snack(this, u"Eroare: "_s + text);
        co_return;
    }
    if (!self)
        co_return;
    if (!mesaj.isEmpty())
        kit::snack(this, mesaj);
    co_await _load();
}

// True only if the confirming button was pressed and the screen still exists, so a caller may go
// on using this after a true answer. Cancelling the dialog or losing the screen gives false.
QCoro::Task<bool> ChestionarDetaliuScreen::_confirma(QString titlu, QString text, QString buton, bool rosu)
{
    QPointer<ChestionarDetaliuScreen> self(this);
    QDialog *d = dialogDetaliu(this, titlu, 360);
    QVBoxLayout *l = nullptr;
    corpDialogDetaliu(d, titlu, &l);
    l->addWidget(kit::textSimplu(text, d, {}, u"text"_s));
    QDialogButtonBox *b = butoaneDetaliu(d, buton, rosu);
    // Nothing needs saving in this dialog, so the button simply accepts it; the request is made by
    // the caller once the answer is known.
    connect(d->findChild<QPushButton *>(u"confirma"_s), &QPushButton::clicked, d, &QDialog::accept);
    qobject_cast<QVBoxLayout *>(d->layout())->addWidget(b);
    const int r = co_await kit::raspunsDialogEliberat(d);
    co_return self && r == QDialog::Accepted;
}

// Compares the raw text of the fields, so one added trailing space already counts as a change.
// Both the guard's question on leaving and the result of its save depend on this.
bool ChestionarDetaliuScreen::_infoModificat() const
{
    return m_titlu->text() != m_titluIncarcat || m_descriere->toPlainText() != m_descriereIncarcata;
}

// Sends both texts, trimmed at the ends, even if only one was changed. No reload follows a save,
// unlike the changes to questions and options. A failure leaves the remembered texts as they were,
// so the fields still count as modified.
QCoro::Task<> ChestionarDetaliuScreen::_saveChestionar()
{
    QPointer<ChestionarDetaliuScreen> self(this);
    const QString titlu = m_titlu->text().trimmed();
    const QString descriere = m_descriere->toPlainText().trimmed();
    try {
        co_await chestionareApiProvider()->updateChestionar(m_id, titlu, descriere);
        if (!self)
            co_return;
        // Saved: the fields now follow the next load again.
        m_titluIncarcat = m_titlu->text();
        m_descriereIncarcata = m_descriere->toPlainText();
        kit::snack(this, u"Salvat cu succes!"_s);
    } catch (...) {
        const QString text = mesajEroare(std::current_exception());
        if (self)
            kit::snack(this, u"Eroare: "_s + text);
    }
}

namespace {

// Pointers to fields owned by the dialog, valid only while it lives. punctaj is null when the
// questionnaire is not a test.
struct CampuriIntrebareDetaliu
{
    QPlainTextEdit *enunt;
    QComboBox *tip;
    QLineEdit *punctaj;
};

// A null q means a new question: blank statement, kind "radio" and, in a test, 1 point. q is read
// only while the form is built and is not kept.
CampuriIntrebareDetaliu formularIntrebare(QDialog *d, QVBoxLayout *l, const QString &etichetaEnunt, const IntrebareDB *q,
                                          bool test)
{
    l->addWidget(new QLabel(etichetaEnunt, d));
    auto *enunt = new QPlainTextEdit(d);
    enunt->setObjectName(u"enunt"_s);
    enunt->setFixedHeight(enunt->fontMetrics().lineSpacing() * 4 + 16);
    if (q)
        enunt->setPlainText(q->enunt);
    l->addWidget(enunt);
    l->addWidget(new QLabel(u"Tip întrebare"_s, d));
    auto *tip = new QComboBox(d);
    tip->setObjectName(u"tip"_s);
    for (const teste::TipIntrebare &t : teste::tipuriIntrebare())
        tip->addItem(t.oferit, t.cheie);
    // findData() gives -1 for a kind that is not in the list. std::max turns this into 0, so the
    // first entry is selected rather than none.
    tip->setCurrentIndex(std::max(0, tip->findData(q ? q->tip_intrebare : u"radio"_s)));
    l->addWidget(tip);
    QLineEdit *punctaj = nullptr;
    if (test) {
        l->addWidget(new QLabel(u"Punctaj"_s, d));
        punctaj = new QLineEdit(q ? teste::zecimalAfisat(q->punctaj_intrebare) : u"1"_s, d);
        punctaj->setObjectName(u"punctaj"_s);
        if (!q)
            punctaj->setPlaceholderText(u"ex: 1, 2.5"_s);
        l->addWidget(punctaj);
        new kit::VerificareCamp(punctaj, u"Punctaj"_s, teste::motivZecimal);
    }
    return {enunt, tip, punctaj};
}

// A question's or an option's save, read from the fields when the proceeding button is
// pressed; nothing while they are not valid (the dialog then stays as it is).
using CerereDialogDetaliu = std::function<std::function<QCoro::Task<>()>()>;

// The proceeding button saves with the dialog still open: a refusal stays in it under what
// was typed, Esc and the close button wait for the answer. True once it closed saved.
QCoro::Task<bool> salveazaDinDialogDetaliu(QDialog *d, CerereDialogDetaliu cerere)
{
    QPointer<QDialog> dialog(d);
    auto *l = qobject_cast<QVBoxLayout *>(d->layout());
    QLabel *eroare = kit::eroareSalvare(d);
    // The button row must already be the last item of the outer layout. With title, scroll area
    // and buttons the count is 3, so the message goes in at index 2 and pushes the buttons down.
    l->insertWidget(l->count() - 1, eroare);   // above the buttons
    QPushButton *confirma = d->findChild<QPushButton *>(u"confirma"_s);
    // Filled by now: Esc or the close box on a changed one asks first.
    kit::GardaModificari::dupaCampuri(d)->setButonSalvare(confirma);
    // cerere is called at each press, so a second attempt after a refusal reads the corrected
    // fields and not the earlier values.
    QObject::connect(confirma, &QPushButton::clicked, d, [d, confirma, eroare, cerere] {
        // Points typed as no number are named, not saved as the default.
        if (kit::opresteLaGreseala(d))
            return;
        std::function<QCoro::Task<>()> salvare = cerere();
        if (salvare)
            kit::ruleazaFundal(kit::salveazaDeschis(d, confirma, eroare, std::move(salvare)));
    });
    const int r = co_await kit::raspunsDialog(d);
    // The dialog is a child of the screen and may have been destroyed with it during the wait, so
    // it is released here only if it still exists.
    if (dialog)
        dialog->deleteLater();
    co_return r == QDialog::Accepted;
}

// A coroutine with parameters taken by value: its frame keeps the texts until the service answers,
// so the lambda in _addIntrebare() only has to pass them on.
QCoro::Task<> adaugaIntrebareDetaliu(int id, QString enunt, QString tip, double punctaj)
{
    co_await chestionareApiProvider()->addIntrebare(id, enunt, tip, punctaj);
}

// A question's dialog titled `titlu`, filled from `q` when it edits one: its save goes to
// `salveaza` (statement, kind, score; the score typed, or the question's own, or 1). It stays
// open while the statement is blank. True once it closed saved.
QCoro::Task<bool> dialogIntrebareDetaliu(QWidget *ecran, QString titlu, QString etichetaEnunt, std::optional<IntrebareDB> q,
                                         bool test, QString buton,
                                         std::function<QCoro::Task<>(QString, QString, double)> salveaza)
{
    QDialog *d = dialogDetaliu(ecran, titlu, 500);
    QVBoxLayout *l = nullptr;
    corpDialogDetaliu(d, titlu, &l);
    const CampuriIntrebareDetaliu c = formularIntrebare(d, l, etichetaEnunt, q ? &*q : nullptr, test);
    qobject_cast<QVBoxLayout *>(d->layout())->addWidget(butoaneDetaliu(d, buton, false));
    // Stands in for the points when the form has no such field, and is the fallback given to
    // punctajDinCamp() when it has one. A question worth 2.5 that is edited in a satisfaction
    // questionnaire is thus sent back with 2.5 and not reset to 1.
    const double implicit = q ? q->punctaj_intrebare : 1;
    // Copies the field pointers, which is sound because the function runs only from a click on a
    // button of the same dialog, while its fields exist.
    const CerereDialogDetaliu cerere = [c, implicit, salveaza]() -> std::function<QCoro::Task<>()> {
        const QString enunt = c.enunt->toPlainText().trimmed();
        if (enunt.isEmpty())
            return {};
        // The item data holds the key that is sent; the text visible in the list is only its
        // label.
        const QString tip = c.tip->currentData().toString();
        const double punctaj = c.punctaj ? teste::punctajDinCamp(c.punctaj->text(), implicit) : implicit;
        return [salveaza, enunt, tip, punctaj] { return salveaza(enunt, tip, punctaj); };
    };
    auto dialog = salveazaDinDialogDetaliu(d, cerere);
    co_return co_await std::move(dialog);
}

} // namespace

// The id is copied before the dialog opens, so the save itself does not need the screen. Only the
// reload does, hence the test of self after the wait.
QCoro::Task<> ChestionarDetaliuScreen::_addIntrebare()
{
    QPointer<ChestionarDetaliuScreen> self(this);
    const int id = m_id;
    auto salveaza = [id](QString enunt, QString tip, double punctaj) {
        return adaugaIntrebareDetaliu(id, enunt, tip, punctaj);
    };
    auto dialog = dialogIntrebareDetaliu(this, u"Adaugă întrebare"_s, u"Enunț întrebare"_s, std::nullopt, _esteTest(),
                                         u"Adaugă"_s, std::move(salveaza));
    const bool salvat = co_await std::move(dialog);
    if (self && salvat)
        co_await _load();
}

// q is taken by value because the menu handler that starts this holds the source copy, and that
// handler disappears with its card at the next redraw.
QCoro::Task<> ChestionarDetaliuScreen::_editIntrebare(IntrebareDB q)
{
    QPointer<ChestionarDetaliuScreen> self(this);
    // The lambda keeps the dialog's order of statement, kind, points. updateIntrebare() wants the
    // points before the kind, whereas addIntrebare() wants them after it.
    auto salveaza = [id = q.id](QString enunt, QString tip, double punctaj) {
        return chestionareApiProvider()->updateIntrebare(id, enunt, punctaj, tip);
    };
    auto dialog = dialogIntrebareDetaliu(this, u"Editează întrebare"_s, u"Enunț"_s, q, _esteTest(), u"Salvează"_s,
                                         std::move(salveaza));
    const bool salvat = co_await std::move(dialog);
    if (self && salvat)
        co_await _load();
}

QCoro::Task<> ChestionarDetaliuScreen::_deleteIntrebare(IntrebareDB q)
{
    const bool da = co_await _confirma(u"Șterge întrebarea?"_s,
                                       u"Sigur doriți să ștergeți întrebarea #"_s + QString::number(q.ordinea)
                                           + u"?\n\nAtenție: trebuie șterse mai întâi toate opțiunile!"_s,
                                       u"Șterge"_s, true);
    if (!da)
        co_return;
    // The task is created only after the confirmation, since creating it already starts the
    // request. The id is a parameter and not a capture, so it lives in the coroutine frame after
    // the temporary lambda is gone.
    QCoro::Task<> cerere = [](int id) -> QCoro::Task<> { co_await chestionareApiProvider()->deleteIntrebare(id); }(q.id);
    co_await _schimba(std::move(cerere));
}

namespace {

// Pointers to the fields of the option form, owned by the dialog. A null pointer means that this
// form does not show the field.
struct FormularOptiuneDetaliu
{
    QPlainTextEdit *eticheta = nullptr;
    QCheckBox *corecta = nullptr;
    QLineEdit *scor = nullptr;
    QCheckBox *necesitaText = nullptr;
    QLineEdit *valoare = nullptr;

    // Reads a field that is not shown as unchecked or empty. The result does not tell such a field
    // from one left blank, so _editOptiune() has to put the stored values back.
    teste::CampuriOptiune campuri() const
    {
        return {eticheta->toPlainText(), corecta && corecta->isChecked(), necesitaText && necesitaText->isChecked(),
                scor ? scor->text() : QString(), valoare ? valoare->text() : QString()};
    }
};

// Two things decide which fields appear. The questionnaire type gives either the correct-answer
// box (test) or the satisfaction score (otherwise); the kind of question adds the extra-text box
// for radio_text, or the expected value for text and numeric. A numeric question in a test thus
// shows the label, the correct-answer box and the value. A null o means a new option.
FormularOptiuneDetaliu formularOptiune(QDialog *d, QVBoxLayout *l, const QString &tip, bool test, const OptiuneDB *o)
{
    FormularOptiuneDetaliu f;
    l->addWidget(new QLabel(u"Text opțiune (etichetă)"_s, d));
    f.eticheta = new QPlainTextEdit(d);
    f.eticheta->setObjectName(u"eticheta"_s);
    f.eticheta->setFixedHeight(f.eticheta->fontMetrics().lineSpacing() * 2 + 16);
    if (o)
        f.eticheta->setPlainText(o->eticheta);
    l->addWidget(f.eticheta);
    if (test) {
        f.corecta = new QCheckBox(u"Este corectă"_s, d);
        f.corecta->setObjectName(u"corecta"_s);
        f.corecta->setChecked(o && o->este_corecta);
        l->addWidget(f.corecta);
        if (!o)
            l->addWidget(kit::textSimplu(u"Răspunsul corect pentru test"_s, d, u"color:#757575;font-size:11px;"_s));
    } else {
        l->addWidget(new QLabel(u"Punctaj satisfacție"_s, d));
        // An option with no stored score gives an empty field and not 0, so a missing score can be
        // told from a real one.
        f.scor = new QLineEdit(o && o->punctaj_satisfactie ? teste::zecimalAfisat(*o->punctaj_satisfactie) : QString(), d);
        f.scor->setObjectName(u"scor"_s);
        f.scor->setPlaceholderText(u"ex: 1, 2, 3, 4, 5"_s);
        l->addWidget(f.scor);
        new kit::VerificareCamp(f.scor, u"Punctaj satisfacție"_s, teste::motivZecimal);
    }
    if (tip == u"radio_text"_s) {
        f.necesitaText = new QCheckBox(u"Necesită text"_s, d);
        f.necesitaText->setObjectName(u"necesitaText"_s);
        f.necesitaText->setChecked(o && o->necesita_text);
        l->addWidget(f.necesitaText);
        l->addWidget(kit::textSimplu(o ? u"Elevul completează text suplimentar"_s
                                            : u"Elevul completează text suplimentar (ex: \"Altele — specificați\")"_s,
                                          d, u"color:#757575;font-size:11px;"_s));
    }
    if (tip == u"text"_s || tip == u"numeric"_s) {
        const bool numeric = tip == u"numeric"_s;
        l->addWidget(new QLabel(numeric ? u"Valoare corectă (număr)"_s : u"Valoare corectă (text)"_s, d));
        f.valoare = new QLineEdit(o ? o->valoare.value_or(QString()) : QString(), d);
        f.valoare->setObjectName(u"valoare"_s);
        if (!o)
            f.valoare->setPlaceholderText(numeric ? u"ex: 5.00"_s : u"ex: oxigen"_s);
        l->addWidget(f.valoare);
    }
    return f;
}

} // namespace

// Works like _addIntrebare(): the form dialog does the saving, and the screen reloads only after a
// save that succeeded and only if it still exists.
QCoro::Task<> ChestionarDetaliuScreen::_addOptiune(IntrebareDB q)
{
    QPointer<ChestionarDetaliuScreen> self(this);
    const QString titlu = u"Adaugă opțiune — "_s + teste::_tipLabel(q.tip_intrebare);
    QDialog *d = dialogDetaliu(this, titlu, 450);
    QVBoxLayout *l = nullptr;
    corpDialogDetaliu(d, titlu, &l);
    const FormularOptiuneDetaliu f = formularOptiune(d, l, q.tip_intrebare, _esteTest(), nullptr);
    qobject_cast<QVBoxLayout *>(d->layout())->addWidget(butoaneDetaliu(d, u"Adaugă"_s, false));
    const CerereDialogDetaliu cerere = [f, q]() -> std::function<QCoro::Task<>()> {
        // false stands for a new option; _editOptiune() passes true together with the stored
        // score. An empty result means the form does not yet give an option, and no request is
        // made.
        const std::optional<teste::OptiuneDialog> o = teste::optiuneDinDialog(f.campuri(), q.tip_intrebare, false);
        if (!o)
            return {};
        // The option read from the form is copied into the returned function, so the request
        // carries the values from the moment of the press.
        return [id = q.id, o = *o]() -> QCoro::Task<> {
            co_await chestionareApiProvider()->addOptiune(id, o.eticheta, o.esteCorecta, o.necesitaText,
                                                          o.punctajSatisfactie, o.valoare);
        };
    };
    auto dialog = salveazaDinDialogDetaliu(d, cerere);
    const bool salvat = co_await std::move(dialog);
    if (self && salvat)
        co_await _load();
}

QCoro::Task<> ChestionarDetaliuScreen::_editOptiune(OptiuneDB o, QString tip)
{
    QPointer<ChestionarDetaliuScreen> self(this);
    // Read once, before the dialog opens. The form and the later save then agree on which fields
    // were shown, even if a reload changes m_stare in the meantime.
    const bool test = _esteTest();
    QDialog *d = dialogDetaliu(this, u"Editează opțiune"_s, 450);
    QVBoxLayout *l = nullptr;
    corpDialogDetaliu(d, u"Editează opțiune"_s, &l);
    const FormularOptiuneDetaliu f = formularOptiune(d, l, tip, test, &o);
    qobject_cast<QVBoxLayout *>(d->layout())->addWidget(butoaneDetaliu(d, u"Salvează"_s, false));
    const CerereDialogDetaliu cerere = [f, tip, o, test]() -> std::function<QCoro::Task<>()> {
        std::optional<teste::OptiuneDialog> citit = teste::optiuneDinDialog(f.campuri(), tip, true, o.punctaj_satisfactie);
        if (!citit)
            return {};
        // campuri() gave false or an empty text for each hidden field, and sending those would
        // erase stored data. For a radio option in a test with a stored score of 3, the form has
        // no score field, so 3 is put back, and its necesita_text and valoare are kept too.
        teste::OptiuneDialog nou = *citit;
        // A field not shown keeps the option's own value.
        if (test)
            nou.punctajSatisfactie = o.punctaj_satisfactie;
        else
            nou.esteCorecta = o.este_corecta;
        // This condition and the next one are the reverse of those in formularOptiune(). If a kind
        // gains or loses a field there, they must change as well, or an edit would be ignored or a
        // stored value lost.
        if (tip != u"radio_text"_s)
            nou.necesitaText = o.necesita_text;
        if (tip != u"text"_s && tip != u"numeric"_s)
            nou.valoare = o.valoare;
        return [id = o.id, nou]() -> QCoro::Task<> {
            co_await chestionareApiProvider()->updateOptiune(id, nou.eticheta, nou.esteCorecta, nou.necesitaText,
                                                             nou.punctajSatisfactie, nou.valoare);
        };
    };
    auto dialog = salveazaDinDialogDetaliu(d, cerere);
    const bool salvat = co_await std::move(dialog);
    if (self && salvat)
        co_await _load();
}

// No success text is passed to _schimba(), so the reloaded list without the option is what tells
// the user that it worked.
QCoro::Task<> ChestionarDetaliuScreen::_deleteOptiune(OptiuneDB o)
{
    const bool da = co_await _confirma(u"Șterge opțiunea?"_s,
                                       u"Sigur doriți să ștergeți opțiunea \""_s + o.eticheta + u"\"?"_s, u"Șterge"_s,
                                       true);
    if (!da)
        co_return;
    QCoro::Task<> cerere = [](int id) -> QCoro::Task<> { co_await chestionareApiProvider()->deleteOptiune(id); }(o.id);
    co_await _schimba(std::move(cerere));
}

// This method and the three after it only fix the last argument of the shared picture methods:
// false for a question, true for an option.
QCoro::Task<> ChestionarDetaliuScreen::_uploadImagineIntrebare(int intrebareId, bool areImagine)
{
    co_await _uploadImagine(intrebareId, areImagine, false);
}

QCoro::Task<> ChestionarDetaliuScreen::_uploadImagineOptiune(int optiuneId, bool areImagine)
{
    co_await _uploadImagine(optiuneId, areImagine, true);
}

QCoro::Task<> ChestionarDetaliuScreen::_deleteImagineIntrebare(int intrebareId)
{
    co_await _deleteImagine(intrebareId, false);
}

QCoro::Task<> ChestionarDetaliuScreen::_deleteImagineOptiune(int optiuneId)
{
    co_await _deleteImagine(optiuneId, true);
}

// optiune selects both the messages and the service call, so id must be an option's id when it is
// true and a question's id when it is false. The steps are: confirm a replacement, pick a file,
// check its size, encode it, then send and reload through _schimba().
QCoro::Task<> ChestionarDetaliuScreen::_uploadImagine(int id, bool areImagine, bool optiune)
{
    QPointer<ChestionarDetaliuScreen> self(this);
    // The question about replacing comes before the file dialog, so a user who refuses does not
    // choose a file in vain.
    if (areImagine) {
        const bool da = co_await _confirma(
            u"Înlocuiește imaginea?"_s,
            optiune ? u"Această opțiune are deja o imagine. Imaginea veche va fi înlocuită."_s
                    : u"Această întrebare are deja o imagine atașată. Imaginea veche va fi înlocuită cu cea nouă."_s,
            u"Înlocuiește"_s, false);
        if (!da)
            co_return;
    }
    std::optional<platform::PickedFile> fisier;
    try {
        const QStringList filtre{u"Imagini (*.bmp *.gif *.jpeg *.jpg *.png)"_s};
        fisier = co_await m_dialoguri->openFileAsync(this, u"Alege imaginea"_s, filtre);
    } catch (const AppError &e) {
        if (self)
            kit::snack(this, u"Eroare: "_s + e.message());
        co_return;
    }
    // The screen may have been closed while the file dialog was open, so self is tested before
    // this is used again. Having no file is not an error and ends quietly.
    if (!self)
        co_return;
    if (!fisier)
        co_return;
    // The limit applies to the raw bytes, before encoding; base64 then makes 4 characters of every
    // 3 bytes. A file of exactly kMaxImagine bytes is accepted.
    if (fisier->bytes.size() > teste::kMaxImagine) {
        kit::snack(this, optiune ? u"Max ~200 KB"_s : u"Imaginea depășește 200 KB (max ~200 KB)"_s);
        co_return;
    }
    const QString b64 = QString::fromLatin1(fisier->bytes.toBase64());
    // The type is worked out from the file name alone; the content is not examined here.
    const QString mime = teste::mimeImagine(fisier->name);
    const QString nume = QFileInfo(fisier->name).fileName();
    // Both branches sit in one coroutine so that _schimba() receives a single task. The texts are
    // parameters and stay in its frame until the upload ends.
    QCoro::Task<> cerere = [](int id, QString b64, QString mime, QString nume, bool optiune) -> QCoro::Task<> {
        if (optiune)
            co_await chestionareApiProvider()->uploadImagineOptiune(id, b64, mime, nume);
        else
            co_await chestionareApiProvider()->uploadImagineIntrebare(id, b64, mime, nume);
    }(id, b64, mime, nume, optiune);
    co_await _schimba(std::move(cerere), optiune ? u"Imagine opțiune încărcată"_s : u"Imagine încărcată cu succes"_s);
}

// Unlike adding a first picture, deleting always asks for confirmation. A picture belongs to a
// question or an option, and optiune must match the kind of id given.
QCoro::Task<> ChestionarDetaliuScreen::_deleteImagine(int id, bool optiune)
{
    const bool da = co_await _confirma(optiune ? u"Șterge imaginea opțiunii?"_s : u"Șterge imaginea?"_s,
                                       optiune ? u"Imaginea atașată opțiunii va fi ștearsă definitiv."_s
                                               : u"Imaginea atașată întrebării va fi ștearsă definitiv."_s,
                                       u"Șterge"_s, true);
    if (!da)
        co_return;
    QCoro::Task<> cerere = [](int id, bool optiune) -> QCoro::Task<> {
        if (optiune)
            co_await chestionareApiProvider()->deleteImagineOptiune(id);
        else
            co_await chestionareApiProvider()->deleteImagineIntrebare(id);
    }(id, optiune);
    co_await _schimba(std::move(cerere), optiune ? u"Imagine opțiune ștearsă"_s : u"Imagine ștearsă"_s);
}

// Builds the PDF from what the screen holds at this moment: the title as typed, even if not yet
// saved, and the questions of the last load. The generator gives base64 text, which is decoded to
// bytes and handed to the preview page.
QCoro::Task<> ChestionarDetaliuScreen::_previzualizarePdf()
{
    QPointer<ChestionarDetaliuScreen> self(this);
    // Busy until the preview or the failure shows: the images may take 10 s each.
    m_pdf->setEnabled(false);
    kit::snack(this, u"Se generează PDF-ul..."_s, {}, 1000);
    // The URL functions below copy this shared pointer, so the service exists for as long as the
    // generator keeps either of them.
    const std::shared_ptr<ChestionareApiService> api = chestionareApiProvider();
    const QString titlu = m_titlu->text().trimmed();
    const QJsonObject c = m_stare.chestionar.value_or(QJsonObject());
    const QString disciplina = c.contains(u"disciplina_denumire"_s) ? textDetaliu(c, u"disciplina_denumire"_s)
                                                                      : textDetaliu(c, u"disciplina"_s);
    const QString inceput = ceas::acum().toString(Qt::ISODateWithMs);
    // The end is set one hour after the start: a preview made at 10:00 runs until 11:00.
    const QString sfarsit = ceas::acum().addSecs(3600).toString(Qt::ISODateWithMs);
    // With no session, or with a name that is blank, the generic "Profesor" is used instead.
    QString profesor = api->session() ? api->session()->numePrenume : QString();
    if (profesor.trimmed().isEmpty())
        profesor = u"Profesor"_s;
    QByteArray pdf;
    // An error is kept as text and shown only after self has been tested, because the catch can
    // run when the screen is already gone.
    std::optional<QString> eroare;
    try {
        // Built apart: GCC 12 mishandles lambdas written inside a co_await expression.
        PdfMartorService::UrlDupaId urlIntrebare = [api](int id) { return api->imagineIntrebareUrl(id); };
        PdfMartorService::UrlDupaId urlOptiune = [api](int id) { return api->imagineOptiuneUrl(id); };
        QCoro::Task<QString> generare = PdfMartorService::genereazaPdfMartor(
            api->authHeaders(), titlu, disciplina, sfarsit, std::move(urlIntrebare), std::move(urlOptiune), inceput,
            m_stare.intrebari, profesor, titlu.isEmpty() ? u"Previzualizare"_s : titlu);
        const QString b64 = co_await std::move(generare);
        // With this option one invalid character makes the whole decoding fail; by default Qt
        // skips such characters and would return damaged bytes. The AppError thrown below is
        // caught by the same catch as a failure of the generator.
        const auto decodat = QByteArray::fromBase64Encoding(b64.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
        if (!decodat)
            throw AppError(u"PDF-ul generat nu poate fi citit."_s);
        pdf = decodat.decoded;
    } catch (...) {
        eroare = mesajEroare(std::current_exception());
    }
    if (!self)
        co_return;
    // Runs after success and failure alike, so a failed attempt can be repeated.
    m_pdf->setEnabled(true);
    if (eroare) {
        kit::snack(this, u"Eroare generare PDF: "_s + *eroare, kRosuDetaliu);
        co_return;
    }
    // pdf is copied into the function, so the page can be built without relying on this
    // coroutine's frame. QByteArray shares its data, which makes the copy cheap.
    kit::deschide([pdf](QWidget *parent) {
        return new ProgresPreviewScreen(pdf, u"Previzualizare PDF martor"_s, parent);
    });
}
