/*
 * Implements the dialogs for a class's framework plan, a class, a post's remarks and a discipline.
 * The three editing dialogs share one pattern: the constructor derives m_stare from the input,
 * field handlers write into it, and the save handler checks it before accept(). The class dialog
 * rebuilds its left-hand field when the way of naming the class changes and its right-hand panel
 * at each _redeseneaza. Both plan requests are guarded by a counter, a closed flag and a QPointer,
 * so a late answer changes nothing. _PlanCadruView draws the reply for the plan dialog and the
 * class dialog alike.
 */
#include "screens/incadrare/incadrare_clasa_dialog.h"

#include "core/api_service.h"
#include "foundation/json_util.h"
#include "core/valori_tastate.h"
#include "screens/incadrare/incadrare_cascada_widget.h"
#include "screens/incadrare/incadrare_catedra_dialog.h"
#include "screens/incadrare/incadrare_ui.h"
#include "widgets/dialog_simplu.h"
#include "widgets/flow_layout.h"
#include "widgets/garda_modificari.h"
#include "widgets/linie_separare.h"
#include "widgets/nota_info.h"
#include "widgets/pagini_stare.h"
#include "widgets/pictograme.h"
#include "widgets/ruleaza_fundal.h"
#include "widgets/subsol_dialog.h"
#include "widgets/tema.h"
#include "widgets/verificare_camp.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFontMetrics>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScrollArea>
#include <QStandardItemModel>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QVBoxLayout>

#include <functional>

using namespace Qt::StringLiterals;
using incadrare::ModClasa;

namespace incadrare_ui {

namespace {

// Opaque ARGB, since QColor::fromRgba takes the alpha from the top byte. Used for the icons of an
// unknown plan and of a failed request.
constexpr quint32 kPortocaliuClasa = 0xFFE65100;

QLabel *etichetaClasa(const QString &text, QWidget *parent)
{
    auto *l = new QLabel(text, parent);
    kit::ton(l, kit::Ton::secundar);
    l->setStyleSheet(u"font-size: 11px;"_s);
    return l;
}

QLabel *iconClasa(const QString &nume, quint32 culoare, int marime, QWidget *parent)
{
    auto *l = new QLabel(parent);
    l->setPixmap(kit::pixmapPictograma(nume, QColor::fromRgba(culoare), marime));
    return l;
}

// The choice is matched by id. With nothing chosen, or an id missing from the rows, the index is
// -1 and the box stays blank. A row without a readable id carries 0.
QComboBox *comboRanduri(const QList<QJsonObject> &randuri, std::optional<int> ales, QWidget *parent)
{
    auto *c = new QComboBox(parent);
    for (const QJsonObject &r : randuri)
        c->addItem(json::textForm(r.value(u"text"_s)), incadrare::intSauNul(r.value(u"id"_s)).value_or(0));
    c->setCurrentIndex(ales ? c->findData(*ales) : -1);
    return c;
}

// Entry 0 means no letter and carries an empty string; A to Z follow, so C sits at index 3. A
// letter outside that range is not found and leaves the box blank.
QComboBox *comboLitera(std::optional<QChar> ales, QWidget *parent)
{
    auto *c = new QComboBox(parent);
    c->setObjectName(u"litera"_s);
    c->addItem(u"(fără)"_s, QString());
    for (char16_t l = u'A'; l <= u'Z'; ++l)
        c->addItem(QString(QChar(l)), QString(QChar(l)));
    c->setCurrentIndex(ales ? c->findData(QString(*ales)) : 0);
    return c;
}

QPushButton *linkClasa(const QString &text, QWidget *parent)
{
    auto *b = new QPushButton(text, parent);
    b->setFlat(true);
    b->setCursor(Qt::PointingHandCursor);
    // The app's buttons are filled; a link is text only.
    kit::varianta(b, kit::Varianta::text);
    return b;
}

QLineEdit *campOre(const QString &text, QWidget *parent, const QString &nume)
{
    auto *e = new QLineEdit(text, parent);
    // The pattern also matches an empty text, so the field can be cleared. The validator is a
    // child of the field and goes with it.
    e->setValidator(new QRegularExpressionValidator(QRegularExpression(u"^[0-9.,]*$"_s), e));
    e->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    // The keys let through "1.2.3" or a lone comma: no number of hours, marked as typed.
    new kit::VerificareCamp(e, nume, [](const QString &t) { return valori_tastate::numar(t).motiv; });
    return e;
}

// A year option's detail ("3–4 ani"), drawn after its label in the open list only.
constexpr int kRolDetaliuAn = Qt::UserRole + 1;

// The base class draws the usual row, and the detail is added over it in a smaller grey font. An
// option without a detail, such as a heading, keeps the plain look.
class DelegatOptiuneAn final : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *p, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QStyledItemDelegate::paint(p, option, index);
        const QString detaliu = index.data(kRolDetaliuAn).toString();
        if (detaliu.isEmpty())
            return;
        QStyleOptionViewItem o = option;
        // The option passed in does not yet hold this row's text and font; both are needed to
        // measure where the label ends.
        initStyleOption(&o, index);
        // With a label 60 pixels wide the detail starts at 76. In a row of 200 pixels that leaves
        // 200 - 76 - 4 = 120, and a longer detail is cut with an ellipsis.
        const int dupaEticheta = QFontMetrics(o.font).horizontalAdvance(o.text) + 16;
        const QFont mic = kit::fontLaMarime(o.font, 11);
        // The view goes on to draw other rows with the same painter, so the font and pen must be
        // put back.
        p->save();
        p->setFont(mic);
        p->setPen(QColor(0x9E, 0x9E, 0x9E));
        p->drawText(o.rect.adjusted(dupaEticheta, 0, -4, 0), Qt::AlignVCenter | Qt::AlignLeft,
                    QFontMetrics(mic).elidedText(detaliu, Qt::ElideRight, o.rect.width() - dupaEticheta - 4));
        p->restore();
    }
};

// Enter in the free class name re-reads it and stays there; it does not press "Salvează".
class EnterRecitesteClasa final : public QObject
{
public:
    // The filter is a child of the field it watches, so the two go together and the caller need
    // not keep a pointer to it.
    EnterRecitesteClasa(QLineEdit *camp, std::function<void()> reciteste)
        : QObject(camp), m_reciteste(std::move(reciteste))
    {
        camp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *obj, QEvent *e) override
    {
        if (e->type() == QEvent::KeyPress) {
            const int tasta = static_cast<QKeyEvent *>(e)->key();
            // Key_Return is the main key and Key_Enter the one on the numeric keypad.
            if (tasta == Qt::Key_Return || tasta == Qt::Key_Enter) {
                m_reciteste();
                // Returning true swallows the key before the field sees it, so Enter emits no
                // editingFinished either. That is why the re-reading is called from here.
                return true;
            }
        }
        return QObject::eventFilter(obj, e);
    }

private:
    std::function<void()> m_reciteste;
};

// A post's hours as the person types them, words too; only a mistyped figure is marked.
QLineEdit *campOreLiber(const QString &text, QWidget *parent, const QString &nume)
{
    auto *e = new QLineEdit(text, parent);
    e->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    new kit::VerificareCamp(e, nume, [](const QString &t) { return incadrare::motivOreGresite(t); });
    return e;
}

} // namespace

// ---- framework-plan view

_PlanCadruView::_PlanCadruView(const QJsonObject &raspuns, QWidget *parent) : QWidget(parent)
{
    // The view is built once from the reply and has no way to update; a new reply needs a new
    // view.
    setObjectName(u"planCadru"_s);
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    // A reply without a plan object is an answer, not a failure. Preschool gets a neutral
    // information icon and other cases an orange question mark, with the reply's own message or a
    // default one when it is empty. The rest of the constructor needs a plan, hence the early
    // return.
    if (!raspuns.value(u"plan"_s).isObject()) {
        auto *card = new QFrame(this);
        card->setObjectName(u"faraPlan"_s);
        card->setFrameShape(QFrame::StyledPanel);
        auto *c = new QVBoxLayout(card);
        const bool prescolar = raspuns.value(u"prescolar"_s).toBool();
        auto *icon = prescolar ? iconClasa(u"info"_s, 0xFF757575, 32, card) : iconClasa(u"help"_s, kPortocaliuClasa, 32, card);
        icon->setObjectName(prescolar ? u"iconPrescolar"_s : u"iconNecunoscut"_s);
        c->addWidget(icon, 0, Qt::AlignHCenter);
        QString mesaj = json::textForm(raspuns.value(u"mesaj"_s));
        if (mesaj.isEmpty())
            mesaj = u"Nu am găsit un plan-cadru aplicabil."_s;
        auto *t = new QLabel(mesaj, card);
        t->setObjectName(u"mesajPlan"_s);
        t->setTextFormat(Qt::PlainText);
        t->setWordWrap(true);
        t->setAlignment(Qt::AlignCenter);
        c->addWidget(t);
        col->addWidget(card);
        col->addStretch(1);
        return;
    }
    const QJsonObject plan = raspuns.value(u"plan"_s).toObject();
    auto *antet = new QFrame(this);
    antet->setObjectName(u"antetPlan"_s);
    kit::suprafataInCuloare(antet, QColor::fromRgba(0xFF1565C0), 8, {}, 0.06, 0.0);
    auto *ca = new QVBoxLayout(antet);
    auto *titlu = new QLabel(incadrare::titluPlan(plan), antet);
    titlu->setObjectName(u"titluPlan"_s);
    titlu->setTextFormat(Qt::PlainText);
    titlu->setStyleSheet(u"font-weight: bold;"_s);
    ca->addWidget(titlu);
    const QString anexa = json::textForm(plan.value(u"anexa"_s));
    if (!anexa.isEmpty()) {
        auto *a = new QLabel(u"Anexa "_s + anexa, antet);
        a->setObjectName(u"anexaPlan"_s);
        kit::ton(a, kit::Ton::secundar);
        ca->addWidget(a);
    }
    auto *scop = new QLabel(incadrare::scopPlan(raspuns), antet);
    scop->setObjectName(u"scopPlan"_s);
    scop->setTextFormat(Qt::PlainText);
    scop->setWordWrap(true);
    ca->addWidget(scop);
    col->addWidget(antet);

    auto *zona = new QScrollArea(this);
    zona->setWidgetResizable(true);
    zona->setFrameShape(QFrame::NoFrame);
    auto *lista = new QWidget(zona);
    auto *cl = new QVBoxLayout(lista);
    cl->setContentsMargins(0, 0, 0, 0);
    cl->setSpacing(0);
    for (const incadrare::LiniePlan &l : incadrare::liniiPlan(raspuns)) {
        auto *rand = new QFrame(lista);
        rand->setObjectName(u"liniePlan"_s);
        // The #liniePlan selector keeps the border on the row; a bare rule would spread to the
        // labels inside it.
        rand->setStyleSheet(u"#liniePlan { border-bottom: 1px solid #E0E0E0; }"_s);
        auto *r = new QHBoxLayout(rand);
        r->setContentsMargins(4, 3, 4, 3);
        // The icon, the colour and the tooltips come from this one mark, so they cannot contradict
        // each other within a row.
        const incadrare::MarcaPlan marca = incadrare::marcaPlan(l.stare);
        const quint32 culoare = incadrare::culoareMarca(marca);
        // Indexed by int(marca), so the order here must follow the MarcaPlan enumerators. A new
        // enumerator needs its entry in the matching place, or at() would go past the end.
        static const QStringList pictograme{u"check_circle"_s, u"remove_circle_outline"_s, u"arrow_downward"_s,
                                            u"arrow_upward"_s, u"circle"_s};
        auto *semn = new QLabel(rand);
        semn->setObjectName(u"marca"_s);
        // A fixed width keeps the discipline names aligned when a row has no icon.
        semn->setFixedWidth(18);
        semn->setProperty("stare", l.stare);
        // A colour of 0 has alpha 0 as well, so an icon painted with it would be invisible; the
        // label is left empty instead.
        if (marca != incadrare::MarcaPlan::nimic && culoare != 0)
            semn->setPixmap(kit::pixmapPictograma(pictograme.at(int(marca)), QColor::fromRgba(culoare), 16));
        // The mark and the coloured hours say in words what their colour says.
        const QString sens = incadrare::descriereMarca(marca);
        semn->setToolTip(sens);
        semn->setAccessibleName(sens);
        r->addWidget(semn);
        auto *nume = new QLabel(l.disciplina, rand);
        nume->setObjectName(u"disciplinaPlan"_s);
        nume->setTextFormat(Qt::PlainText);
        r->addWidget(nume, 1);
        if (incadrare::tipAfisat(l.tip)) {
            auto *tip = new QLabel(l.tip, rand);
            tip->setObjectName(u"tipPlan"_s);
            kit::ton(tip, kit::Ton::secundar);
            tip->setStyleSheet(u"font-size: 10px;"_s);
            r->addWidget(tip);
        }
        auto *ore = new QLabel(incadrare::orePlan(l), rand);
        ore->setObjectName(u"orePlan"_s);
        ore->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        ore->setMinimumWidth(44);
        ore->setToolTip(u"Ore în plan"_s);
        r->addWidget(ore);
        // The test is for presence, not for value: a line with 0 assigned hours still gets its
        // label, and only a line without the figure goes without.
        if (l.oreRepartizate) {
            auto *rep = new QLabel(incadrare::fPlan(*l.oreRepartizate), rand);
            rep->setObjectName(u"oreRepartizate"_s);
            rep->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            rep->setMinimumWidth(36);
            rep->setToolTip(sens.isEmpty() ? u"Ore repartizate"_s : u"Ore repartizate: "_s + sens.toLower());
            // Without a mark colour the figure falls back to near-black, since a colour of 0 would
            // be fully transparent.
            const QColor c = culoare ? QColor::fromRgba(culoare) : QColor(0x21, 0x21, 0x21);
            kit::textInCuloare(rep, QColor(c));
            rep->setStyleSheet(u"font-weight:bold;"_s);
            r->addWidget(rep);
        }
        cl->addWidget(rand);
    }
    cl->addStretch(1);
    zona->setWidget(lista);
    col->addWidget(zona, 1);

    // The totals and the list of disciplines outside the plan need the comparison part of the
    // reply; without it the view ends with the plan's lines.
    if (raspuns.value(u"comparatie"_s).isObject()) {
        const QJsonObject cmp = raspuns.value(u"comparatie"_s).toObject();
        auto *linie = kit::linieSeparare(this);
        col->addWidget(linie);
        auto *r = new QHBoxLayout;
        auto *plan2 = new QLabel(u"Plan: "_s + incadrare::fPlan(cmp.value(u"total_plan_min"_s)) + u"–"_s
                                     + incadrare::fPlan(cmp.value(u"total_plan_max"_s)) + u" ore"_s,
                                 this);
        plan2->setTextFormat(Qt::PlainText);
        plan2->setObjectName(u"totalPlan"_s);
        kit::ton(plan2, kit::Ton::secundar);
        auto *rep = new QLabel(u"Repartizat: "_s + incadrare::fPlan(cmp.value(u"total_repartizat"_s)) + u" ore"_s, this);
        rep->setTextFormat(Qt::PlainText);
        rep->setObjectName(u"totalRepartizat"_s);
        rep->setStyleSheet(u"font-weight: bold;"_s);
        r->addWidget(plan2);
        r->addStretch(1);
        r->addWidget(rep);
        col->addLayout(r);
        QStringList afara;
        for (const QJsonValue &v : cmp.value(u"in_afara_planului"_s).toArray())
            afara.append(json::textForm(v.toObject().value(u"disciplina"_s)));
        if (!afara.isEmpty()) {
            auto *a = new QLabel(u"În afara planului: "_s + afara.join(u", "_s), this);
            a->setObjectName(u"inAfaraPlanului"_s);
            a->setTextFormat(Qt::PlainText);
            a->setWordWrap(true);
            // Room for two lines of text and 2 pixels more: a line spacing of 16 gives 34. A
            // longer list is cut there and does not push the plan's lines away.
            a->setMaximumHeight(a->fontMetrics().lineSpacing() * 2 + 2);
            kit::ton(a, kit::Ton::avertisment);
            col->addWidget(a);
        }
    }
}

// The constructor only puts up the loading page; the request starts from showEvent, so a dialog
// that is built but not shown asks for nothing.
_DialogPlanCadru::_DialogPlanCadru(QString clasa, int codClasa, int idAn, QWidget *parent)
    : QDialog(parent), m_clasa(std::move(clasa)), m_cod(codClasa), m_idAn(idAn)
{
    setObjectName(u"dialogPlanCadru"_s);
    setWindowTitle(u"Plan-cadru — clasa "_s + m_clasa);
    auto *col = new QVBoxLayout(this);
    auto *corp = new QWidget(this);
    // The fixed size keeps the dialog steady while the loading page, the plan and an error text
    // replace one another.
    corp->setFixedSize(620, 440);
    m_continut = new QVBoxLayout(corp);
    m_continut->setContentsMargins(0, 0, 0, 0);
    col->addWidget(corp);
    auto *butoane = kit::subsolDialog(this);
    QPushButton *inchide = butoane->addButton(u"Închide"_s, QDialogButtonBox::RejectRole);
    inchide->setObjectName(u"inchide"_s);
    connect(inchide, &QPushButton::clicked, this, &QDialog::reject);
    col->addWidget(butoane);
    _arata(kit::paginaIncarcare(corp));
}

// Deleting a widget also takes it out of its layout, so m_continut holds one page at a time.
// Immediate deletion suits the callers here, the constructor and _incarca, because neither runs
// from a click inside the page being replaced.
void _DialogPlanCadru::_arata(QWidget *continut)
{
    delete m_curent;
    m_curent = continut;
    m_continut->addWidget(continut);
}

void _DialogPlanCadru::showEvent(QShowEvent *event)
{
    // A show event can come again, for instance after the dialog was hidden; m_pornit lets only
    // the first one start the request.
    QDialog::showEvent(event);
    if (m_pornit)
        return;
    m_pornit = true;
    kit::ruleazaFundal(_incarca());
}

// accept() and reject() both end here. The flag is raised before the base class closes the dialog,
// so an answer that comes afterwards already finds it set.
void _DialogPlanCadru::done(int r)
{
    m_inchis = true;
    QDialog::done(r);
}

QCoro::Task<> _DialogPlanCadru::_incarca()
{
    // The dialog may be deleted during the wait, and self is the only way to learn it without
    // touching a member.
    QPointer<_DialogPlanCadru> self(this);
    const int cerere = ++m_cerere;
    // m_continut is a layout, so its parentWidget() is the fixed-size body, which becomes the
    // parent of each page.
    _arata(kit::paginaIncarcare(m_continut->parentWidget()));
    try {
        const QJsonObject r = co_await ApiService::instance().incadrareComparaClasa(m_idAn, m_clasa, m_cod);
        // A late or superseded answer, or one for a closed dialog, changes nothing.
        if (!self || m_inchis || cerere != m_cerere)
            co_return;
        _arata(new _PlanCadruView(r, m_continut->parentWidget()));
    } catch (const std::exception &e) {
        // A failure passes the same test as an answer: an old request's error must not replace a
        // newer page.
        if (!self || m_inchis || cerere != m_cerere)
            co_return;
        QString text = mesajEroare(e);
        // The 11 is the length of "Exception: ", blank included. "Exception: timeout" becomes
        // "timeout"; text in front of the first match is kept and later matches stay.
        if (const qsizetype p = text.indexOf(u"Exception: "_s); p >= 0)
            text.remove(p, 11);
        auto *l = new QLabel(text, m_continut->parentWidget());
        l->setObjectName(u"eroarePlan"_s);
        l->setTextFormat(Qt::PlainText);
        l->setWordWrap(true);
        l->setAlignment(Qt::AlignCenter);
        _arata(l);
    }
}

// ---- class dialog

_DialogClasa::_DialogClasa(std::optional<QJsonObject> rand, int idDisciplina, bool cds, QList<QJsonObject> structuri,
                           QList<QJsonObject> limbi, QList<QJsonObject> formatiuni, QList<QJsonObject> aniStudiu,
                           int idAn, QWidget *parent)
    : kit::DialogSalvabil(parent),
      m_stare(incadrare::stareDialogClasa(rand, idDisciplina, cds, structuri, limbi, formatiuni, aniStudiu)),
      m_idAn(idAn)
{
    setObjectName(u"dialogClasa"_s);
    setWindowTitle(rand ? u"Modifică clasa"_s : u"Clasă nouă"_s);
    m_timer = new QTimer(this);
    // Each key typed in the free name restarts the 600 ms wait, so a name typed quickly is read
    // once. Keys at 0, 200 and 400 ms lead to a single reading at about 1000 ms.
    m_timer->setSingleShot(true);
    m_timer->setInterval(600);
    connect(m_timer, &QTimer::timeout, this, [this] {
        if (m_stare.reciteste())
            _planNou();
    });

    auto *col = new QVBoxLayout(this);
    col->addWidget(kit::titluInDialog(windowTitle(), this));
    auto *panouri = new QHBoxLayout;
    auto *stanga = new QWidget(this);
    stanga->setFixedWidth(380);
    auto *cs = new QVBoxLayout(stanga);
    cs->setContentsMargins(0, 0, 0, 0);
    // This empty layout holds the place of the class field above the hours, so that
    // _construiesteCamp can swap the field without disturbing what lies below.
    m_colCamp = new QVBoxLayout;
    cs->addLayout(m_colCamp);
    cs->addWidget(etichetaClasa(u"Ore pe săptămână *"_s, stanga));
    m_ore = campOre(m_stare.ore, stanga, u"Ore pe săptămână"_s);
    m_ore->setObjectName(u"ore"_s);
    // textEdited reports the person's typing and not text set by code. The redraw then updates the
    // list of what is missing and the save button.
    connect(m_ore, &QLineEdit::textEdited, this, [this](const QString &t) {
        m_stare.ore = t;
        _redeseneaza();
    });
    cs->addWidget(m_ore);
    // With no structures there is nothing to pick from, so the caption loses its star.
    m_etStructura = etichetaClasa(m_stare.structuri.isEmpty() ? u"Structura"_s : u"Structura *"_s, stanga);
    cs->addWidget(m_etStructura);
    m_structura = comboRanduri(m_stare.structuri, m_stare.idStructuri, stanga);
    m_structura->setObjectName(u"structura"_s);
    // activated fires on a choice made by the person, even of the same entry, and not when code
    // sets the index.
    connect(m_structura, &QComboBox::activated, this, [this](int i) {
        m_stare.idStructuri = m_structura->itemData(i).toInt();
        _redeseneaza();
    });
    cs->addWidget(m_structura);
    cs->addWidget(etichetaClasa(u"Limba de predare *"_s, stanga));
    m_limba = comboRanduri(m_stare.limbi, m_stare.limba, stanga);
    m_limba->setObjectName(u"limba"_s);
    connect(m_limba, &QComboBox::activated, this, [this](int i) {
        m_stare.limba = m_limba->itemData(i).toInt();
        _redeseneaza();
    });
    cs->addWidget(m_limba);
    // The information mark is drawn: the UI font has no "ⓘ".
    m_lipsuri = kit::notaInfo(QString(), stanga, kit::Suprafata::transparent, QColor(0xE6, 0x51, 0x00), u"maiLipseste"_s);
    kit::ton(m_lipsuri, kit::Ton::avertisment);
    // The label is found by the object name "text" inside the note. _redeseneaza writes to it
    // without a null test, so that name has to match.
    m_textLipsuri = m_lipsuri->findChild<QLabel *>(u"text"_s);

    cs->addWidget(m_lipsuri);
    cs->addStretch(1);
    panouri->addWidget(stanga);

    auto *dreapta = new QWidget(this);
    dreapta->setMinimumWidth(460);
    m_colPlan = new QVBoxLayout(dreapta);
    m_colPlan->setContentsMargins(0, 0, 0, 0);
    panouri->addWidget(dreapta, 1);
    col->addLayout(panouri, 1);

    QLabel *eroare = kit::eroareSalvare(this);
    col->addWidget(eroare);
    auto *butoane = kit::subsolDialog(this);
    QPushButton *renunta = butoane->addButton(u"Renunţă"_s, QDialogButtonBox::RejectRole);
    renunta->setObjectName(u"renunta"_s);
    m_salveaza = butoane->addButton(u"Salvează"_s, QDialogButtonBox::AcceptRole);
    m_salveaza->setObjectName(u"salveaza"_s);
    connect(renunta, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_salveaza, &QPushButton::clicked, this, [this] {
        // The missing items are asked for again at the click, so the handler does not depend on
        // the button's state. The record is made just before accept(), after both tests.
        if (!m_stare.lipsuri().isEmpty() || kit::opresteLaGreseala(this))
            return;
        m_rezultat = m_stare.inregistrare();
        accept();
    });
    setLocSalvare(m_salveaza, eroare);
    col->addWidget(butoane);
    resize(900, 560);

    // The field has to exist before the first redraw, which _planNou brings about: _cerePlan
    // redraws before its first wait, so the panel, the list of missing items and the save button
    // get their initial look even when no request is sent. The guard is attached last, with the
    // fields in place.
    _construiesteCamp();
    _planNou();
    kit::GardaModificari::dupaCampuri(this)->setButonSalvare(m_salveaza);
}

void _DialogClasa::done(int r)
{
    m_inchis = true;
    // A name typed just before closing may still have the timer running; stopping it keeps that
    // re-reading from sending a request for a closed dialog.
    m_timer->stop();
    QDialog::done(r);
}

// For callers that do not wait for the answer: _cerePlan brings the result in by itself through
// _redeseneaza.
void _DialogClasa::_planNou()
{
    kit::ruleazaFundal(_cerePlan());
}

// The counter is raised even when there is nothing to ask. If request 4 is waiting and the name is
// then cleared, the counter becomes 5, and the answer to 4 finds 4 != 5 and is dropped.
QCoro::Task<> _DialogClasa::_cerePlan()
{
    QPointer<_DialogClasa> self(this);
    const std::optional<incadrare::CererePlan> c = m_stare.cerePlan();
    const int cerere = ++m_cerere;   // also drops a request still running for an older name
    // Redrawing before the wait shows the state as cerePlan() left it, such as the loading page,
    // rather than the previous class's panel.
    _redeseneaza();
    if (!c)
        co_return;
    try {
        const QJsonObject r = co_await ApiService::instance().incadrarePlanCadru(m_idAn, c->clasa, c->anStudiu, c->codClasa);
        // self is tested first because the other two conditions read members, which are gone if
        // the dialog is.
        if (!self || m_inchis || cerere != m_cerere)
            co_return;
        m_stare.plan = r;
        m_stare.seIncarcaPlan = false;
    } catch (const std::exception &e) {
        if (!self || m_inchis || cerere != m_cerere)
            co_return;
        m_stare.plan.reset();
        // _panouPlan looks at the loading flag before the error, so leaving it set would keep the
        // loading page over the message.
        m_stare.seIncarcaPlan = false;
        m_stare.eroarePlan = mesajEroare(e);
    }
    _redeseneaza();
}

// The state changes mode first, since the rebuilt field is drawn from it. The request comes last
// and only if linkMod asks for it, so it is made for the class as the new mode leaves it.
void _DialogClasa::_linkMod(ModClasa mod)
{
    const bool cere = m_stare.linkMod(mod);
    _construiesteCamp();
    _redeseneaza();
    if (cere)
        _planNou();
}

// Only the year the plan is shown for changes; the class name stays. The redraw in _cerePlan draws
// the chips again, which moves the checked one.
void _DialogClasa::_alegeAn(int an)
{
    m_stare.anStudiu = an;
    _planNou();
}

namespace {

// A part rebuilt from a click inside it goes once the click is over.
void scoateParteClasa(QWidget *w)
{
    // Null is accepted, for a part that has not been built yet.
    if (!w)
        return;
    // A widget without a parent is a window of its own, so it is hidden first. Detaching it at
    // once also takes it out of the layout and out of reach of findChild, though the deletion
    // itself waits for the event loop.
    w->hide();
    w->setParent(nullptr);
    w->deleteLater();
}

} // namespace

// Draws the class field anew from m_stare for the current mode. The old widgets can go because
// their handlers have already copied what was chosen. It runs at construction, on a change of mode
// and when a simultaneous year is added or removed; ordinary choices skip it, as it would destroy
// the box in use.
void _DialogClasa::_construiesteCamp()
{
    scoateParteClasa(m_camp);
    m_camp = new QWidget(this);
    m_camp->setObjectName(u"campClasa"_s);
    auto *col = new QVBoxLayout(m_camp);
    col->setContentsMargins(0, 0, 0, 0);
    switch (m_stare.mod) {
    case ModClasa::formatiune: {
        col->addWidget(etichetaClasa(u"Clasa"_s, m_camp));
        auto *c = new QComboBox(m_camp);
        c->setObjectName(u"formatiune"_s);
        // Long formation names are cut at the right, in the box and in its list.
        kit::fontLaMarime(c, 12.5);
        // The width follows a minimum length, not the longest entry, so a long name cannot stretch
        // the 380-pixel column.
        c->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        c->view()->setTextElideMode(Qt::ElideRight);
        for (const QJsonObject &f : m_stare.formatiuni)
            c->addItem(incadrare::textFormatiune(f), incadrare::intSauNul(f.value(u"id_formatiune"_s)).value_or(0));
        c->setCurrentIndex(m_stare.idFormatiune ? c->findData(*m_stare.idFormatiune) : -1);
        // The formation's id goes to the state, and a new plan is asked for only when
        // alegeFormatiune says that one is due.
        connect(c, &QComboBox::activated, this, [this, c](int i) {
            if (m_stare.alegeFormatiune(c->itemData(i).toInt()))
                _planNou();
        });
        col->addWidget(c);
        break;
    }
    case ModClasa::anLitera: {
        auto *r = new QHBoxLayout;
        auto *ca = new QVBoxLayout;
        ca->addWidget(etichetaClasa(u"Anul de studiu / grupa *"_s, m_camp));
        auto *an = new QComboBox(m_camp);
        an->setObjectName(u"anStudiu"_s);
        // A combo box uses a QStandardItemModel unless given another; the cast gives access to its
        // items, so that headings can be disabled.
        auto *model = qobject_cast<QStandardItemModel *>(an->model());
        QString grup;
        for (const incadrare::OptiuneAn &o : m_stare.optiuni) {
            // A heading is added when the group differs from the last one seen, so the options
            // have to come already grouped. Groups X, X, Y give headings before the first and the
            // third option; X, Y, X would give X twice.
            if (!o.grup.isEmpty() && o.grup != grup) {
                grup = o.grup;
                QString antet(QChar(0));   // headings carry NUL first, so a choice of one is ignored
                antet += o.grup;
                an->addItem(o.grup.toUpper(), antet);
                if (model)
                    model->item(an->count() - 1)->setEnabled(false);
            }
            // The data is denumire, not the label shown. anAles holds the same kind of value, and
            // findData relies on that.
            an->addItem(o.eticheta, o.denumire);
            an->setItemData(an->count() - 1, o.detaliu, kRolDetaliuAn);
        }
        an->setItemDelegate(new DelegatOptiuneAn(an));
        an->setCurrentIndex(m_stare.anAles ? an->findData(*m_stare.anAles) : -1);
        auto *litera = comboLitera(m_stare.literaAleasa, m_camp);
        // Both boxes share one handler, which reads the two of them each time because the class
        // comes from the pair. A box with no year chosen leaves anAles alone, while "(fără)"
        // carries an empty text and clears the letter.
        const auto aplica = [this, an, litera] {
            const QString v = an->currentData().toString();
            if (v.startsWith(QChar(0)))
                return;
            if (!v.isEmpty())
                m_stare.anAles = v;
            const QString l = litera->currentData().toString();
            m_stare.literaAleasa = l.isEmpty() ? std::nullopt : std::optional<QChar>(l.at(0));
            if (m_stare.aplicaAnLitera())
                _planNou();
        };
        connect(an, &QComboBox::activated, this, aplica);
        connect(litera, &QComboBox::activated, this, aplica);
        ca->addWidget(an);
        r->addLayout(ca, 2);
        auto *cl = new QVBoxLayout;
        cl->addWidget(etichetaClasa(u"Litera"_s, m_camp));
        cl->addWidget(litera);
        r->addLayout(cl, 1);
        col->addLayout(r);
        break;
    }
    case ModClasa::simultan: {
        // The rows, the remove buttons and the add link are laid out for this count. The handlers
        // that change the number of years rebuild the whole field for that reason.
        const qsizetype n = m_stare.sim.ani.size();
        for (qsizetype i = 0; i < n; ++i) {
            auto *r = new QHBoxLayout;
            auto *ca = new QVBoxLayout;
            ca->addWidget(etichetaClasa(i == 0 ? u"Anul de studiu"_s : u"şi anul"_s, m_camp));
            auto *an = new QComboBox(m_camp);
            an->setObjectName(u"anSimultan"_s);
            // Positions and year numbers coincide: "Pregătitoare" is entry 0 with value 0, and
            // year 3 is entry 3 with value 3.
            an->addItem(u"Pregătitoare"_s, 0);
            for (int a = 1; a <= 13; ++a)
                an->addItem(u"a "_s + incadrare::numeralRoman(a) + u"-a"_s, a);
            const auto ales = m_stare.sim.ani.at(i);
            an->setCurrentIndex(ales ? an->findData(*ales) : -1);
            ca->addWidget(an);
            r->addLayout(ca, 2);
            auto *cl = new QVBoxLayout;
            cl->addWidget(etichetaClasa(u"Litera"_s, m_camp));
            auto *litera = comboLitera(m_stare.sim.litere.at(i), m_camp);
            cl->addWidget(litera);
            r->addLayout(cl, 1);
            // The captured i is an index into both sim.ani and sim.litere; it holds because adding
            // or removing a year replaces these rows and their handlers.
            const auto aplica = [this, i, an, litera] {
                // With no year picked in this row yet, a choice of letter must not store a year.
                if (an->currentIndex() >= 0)
                    m_stare.sim.ani[i] = an->currentData().toInt();
                const QString l = litera->currentData().toString();
                m_stare.sim.litere[i] = l.isEmpty() ? std::nullopt : std::optional<QChar>(l.at(0));
                const bool cere = m_stare.aplicaSimultan();
                // Unlike adding or removing a year, this keeps the boxes: the redraw only
                // refreshes the composed name, the missing items and the plan panel.
                _redeseneaza();
                if (cere)
                    _planNou();
            };
            connect(an, &QComboBox::activated, this, aplica);
            connect(litera, &QComboBox::activated, this, aplica);
            // A year can be taken out only when there are three, so two remain afterwards and the
            // class is still a simultaneous one.
            if (n == 3) {
                auto *scoate = new QPushButton(kit::pictograma(u"close"_s, QColor(0x75, 0x75, 0x75), 16), QString(), m_camp);
                scoate->setObjectName(u"scoateAnul"_s);
                scoate->setToolTip(u"Scoate anul"_s);
                connect(scoate, &QPushButton::clicked, this, [this, i] {
                    // The lists run in parallel, so both lose the same index. Taking out 1 of 0,
                    // 1, 2 makes the old 2 the new 1, and the rebuild gives the rows their new
                    // indexes.
                    m_stare.sim.ani.removeAt(i);
                    m_stare.sim.litere.removeAt(i);
                    const bool cere = m_stare.aplicaSimultan();
                    _construiesteCamp();
                    _redeseneaza();
                    if (cere)
                        _planNou();
                });
                r->addWidget(scoate, 0, Qt::AlignBottom);
            }
            col->addLayout(r);
        }
        auto *jos = new QHBoxLayout;
        if (n < 3) {
            auto *inca = linkClasa(u"Încă un an"_s, m_camp);
            inca->setObjectName(u"incaUnAn"_s);
            connect(inca, &QPushButton::clicked, this, [this] {
                // The new row has neither year nor letter, so nothing is applied and no plan is
                // asked for until something is chosen in it.
                m_stare.sim.ani.append(std::nullopt);
                m_stare.sim.litere.append(std::nullopt);
                _construiesteCamp();
                _redeseneaza();
            });
            jos->addWidget(inca);
        }
        jos->addStretch(1);
        auto *nume = new QLabel(m_stare.litera.trimmed(), m_camp);
        // _redeseneaza finds the label by this name to refresh the composed class name without
        // rebuilding the field.
        nume->setObjectName(u"numeSimultan"_s);
        nume->setStyleSheet(u"font-weight: bold;"_s);
        jos->addWidget(nume);
        col->addLayout(jos);
        break;
    }
    case ModClasa::text: {
        col->addWidget(etichetaClasa(u"Clasa"_s, m_camp));
        auto *e = new QLineEdit(m_stare.litera, m_camp);
        e->setObjectName(u"textClasa"_s);
        e->setPlaceholderText(u"ex. I+III A"_s);
        // The list of missing items follows each key at once, while the re-reading, which may send
        // a request, waits for the timer.
        connect(e, &QLineEdit::textEdited, this, [this](const QString &t) {
            m_stare.litera = t;
            _redeseneaza();
            m_timer->start();
        });
        const auto reciteste = [this] {
            // A running timer means the text has changed since it was last read. When it is idle
            // there is nothing new, so leaving the field or pressing Enter again sends no second
            // request.
            if (!m_timer->isActive())
                return;
            // Stopped before reading, or the timeout would read the same text once more.
            m_timer->stop();
            if (m_stare.reciteste())
                _planNou();
        };
        connect(e, &QLineEdit::editingFinished, this, reciteste);
        new EnterRecitesteClasa(e, reciteste);
        col->addWidget(e);
        // The focus is set on the next turn of the event loop, after the field has been placed in
        // the dialog. With e as the context, the call is dropped if the field is deleted first.
        QTimer::singleShot(0, e, [e] { e->setFocus(); });
        break;
    }
    }
    struct LinkMod
    {
        ModClasa mod;
        QString text;
        QString nume;
    };
    const QList<LinkMod> linkuri{{ModClasa::formatiune, u"Alege din formaţiuni"_s, u"linkFormatiune"_s},
                                 {ModClasa::anLitera, u"O singură clasă"_s, u"linkAnLitera"_s},
                                 {ModClasa::simultan, u"Clasă simultană (2–3 ani)"_s, u"linkSimultan"_s},
                                 {ModClasa::text, u"Altă denumire…"_s, u"linkText"_s}};
    auto *flux = new QWidget(m_camp);
    auto *fl = new kit::FlowLayout(flux, 6);
    for (const LinkMod &l : linkuri) {
        // The current mode gets no link to itself, and picking from formations makes sense only
        // when there are some.
        if (l.mod == m_stare.mod || (l.mod == ModClasa::formatiune && m_stare.formatiuni.isEmpty()))
            continue;
        auto *b = linkClasa(l.text, flux);
        b->setObjectName(l.nume);
        // Copied out of the list entry, because the list is local and is gone by the time of the
        // click.
        const ModClasa mod = l.mod;
        connect(b, &QPushButton::clicked, this, [this, mod] { _linkMod(mod); });
        fl->addWidget(b);
    }
    col->addWidget(flux);
    m_colCamp->addWidget(m_camp);
}

// Brings the missing items, the save button and the plan panel in line with m_stare. The class
// field is left alone, so the cursor survives while the person types.
void _DialogClasa::_redeseneaza()
{
    const QStringList lipsuri = m_stare.lipsuri();
    m_lipsuri->setVisible(!lipsuri.isEmpty());
    m_textLipsuri->setText(u"Mai lipseşte: "_s + lipsuri.join(u", "_s) + u"."_s);
    m_salveaza->setEnabled(lipsuri.isEmpty());
    // The composed-name label exists only in the simultaneous mode, and its text changes with each
    // year or letter chosen.
    if (m_stare.mod == ModClasa::simultan && m_camp)
        if (auto *nume = m_camp->findChild<QLabel *>(u"numeSimultan"_s))
            nume->setText(m_stare.litera.trimmed());
    // The panel is replaced whole. It goes through scoateParteClasa because the redraw may have
    // been started by a click on a year chip inside it.
    scoateParteClasa(m_plan);
    m_plan = _panouPlan(m_colPlan->parentWidget());
    m_colPlan->addWidget(m_plan);
}

// The order of the branches is their priority: loading, note, error, invitation, plan. An older
// plan still held in the state therefore does not cover a note or an error. The year chips are
// added before the choice, so another year can be picked even after a failure.
QWidget *_DialogClasa::_panouPlan(QWidget *parent)
{
    auto *w = new QWidget(parent);
    auto *col = new QVBoxLayout(w);
    col->setContentsMargins(0, 0, 0, 0);
    // Chips appear from two years upwards; with a single year there is nothing to choose between.
    if (m_stare.aniClasa.size() >= 2) {
        auto *sel = new QWidget(w);
        sel->setObjectName(u"selectorAn"_s);
        auto *fl = new kit::FlowLayout(sel, 6);
        fl->addWidget(new QLabel(u"Clasă simultană — planul pentru:"_s, sel));
        for (int an : m_stare.aniClasa) {
            auto *chip = new QPushButton(an == 0 ? u"preg."_s : u"anul "_s + QString::number(an), sel);
            chip->setObjectName(u"chipAn"_s);
            chip->setCheckable(true);
            // A click toggles a checkable button by itself, so the checked state is taken from
            // m_stare at each redraw instead of being read back from the chip.
            chip->setChecked(m_stare.anStudiu == an);
            kit::varianta(chip, kit::Varianta::cip);
            connect(chip, &QPushButton::clicked, this, [this, an] { _alegeAn(an); });
            fl->addWidget(chip);
        }
        col->addWidget(sel);
    }
    QWidget *panou = nullptr;
    if (m_stare.seIncarcaPlan) {
        panou = kit::paginaIncarcare(w);
        panou->setObjectName(u"planIncarcare"_s);
    } else if (m_stare.notaPlan) {
        panou = new QWidget(w);
        panou->setObjectName(u"notaPlan"_s);
        auto *c = new QVBoxLayout(panou);
        c->addWidget(iconClasa(u"info"_s, 0xFF757575, 28, panou), 0, Qt::AlignHCenter);
        auto *t = new QLabel(*m_stare.notaPlan, panou);
        t->setObjectName(u"textNotaPlan"_s);
        t->setWordWrap(true);
        t->setAlignment(Qt::AlignCenter);
        kit::ton(t, kit::Ton::secundar);
        c->addWidget(t);
        c->addStretch(1);
    } else if (m_stare.eroarePlan) {
        panou = new QWidget(w);
        panou->setObjectName(u"eroarePlan"_s);
        auto *c = new QVBoxLayout(panou);
        c->addWidget(iconClasa(u"cloud_off"_s, kPortocaliuClasa, 28, panou), 0, Qt::AlignHCenter);
        auto *t = new QLabel(u"Nu am putut lua planul-cadru:\n"_s + *m_stare.eroarePlan, panou);
        t->setObjectName(u"textEroarePlan"_s);
        // The message comes from a failure and may contain characters that look like markup, so it
        // is shown as typed.
        t->setTextFormat(Qt::PlainText);
        t->setWordWrap(true);
        t->setAlignment(Qt::AlignCenter);
        c->addWidget(t);
        c->addStretch(1);
    } else if (!m_stare.plan) {
        auto *card = new QFrame(w);
        card->setObjectName(u"invitatiePlan"_s);
        card->setFrameShape(QFrame::StyledPanel);
        auto *c = new QVBoxLayout(card);
        auto *t = new QLabel(u"Alegeţi anul de studiu şi litera clasei ca să vedeţi\nplanul-cadru în vigoare pentru anul "
                             u"respectiv."_s,
                             card);
        t->setAlignment(Qt::AlignCenter);
        kit::ton(t, kit::Ton::secundar);
        c->addWidget(t);
        panou = card;
    } else {
        panou = new _PlanCadruView(*m_stare.plan, w);
    }
    col->addWidget(panou, 1);
    return w;
}

// ---- post remarks

_DialogObsPost::_DialogObsPost(std::optional<QJsonObject> obs, int idCadreDid, QList<QJsonObject> statut,
                               QList<QJsonObject> viabilitate, const QString &nota, QWidget *parent)
    : kit::DialogSalvabil(parent), m_stare(incadrare::stareObsPost(obs, idCadreDid, statut, viabilitate))
{
    // Handlers copy each change into m_stare as it happens. The two required choices are judged
    // when saving, and m_erori then decides whether their marks may show.
    setObjectName(u"dialogObsPost"_s);
    setWindowTitle(u"Observaţii post"_s);
    auto *col = new QVBoxLayout(this);
    auto *zona = new QScrollArea(this);
    zona->setWidgetResizable(true);
    zona->setFrameShape(QFrame::NoFrame);
    // The page scrolls vertically only; its contents have to fit the width, which the flow layout
    // further down helps with by wrapping its blocks.
    zona->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *corp = new QWidget(zona);
    auto *c = new QVBoxLayout(corp);
    if (QWidget *n = _casetaNota(nota, corp))
        c->addWidget(n);

    auto *r1 = new QHBoxLayout;
    // Returns a caption, a field and an optional error label stacked in a layout that the caller
    // still has to add. The widgets themselves are created on corp beforehand.
    const auto camp = [corp](const QString &eticheta, QWidget *w, QLabel *eroare = nullptr) {
        auto *col2 = new QVBoxLayout;
        col2->setSpacing(2);
        col2->addWidget(etichetaClasa(eticheta, corp));
        col2->addWidget(w);
        if (eroare)
            col2->addWidget(eroare);
        return col2;
    };
    const auto eroare = [corp] {
        auto *l = new QLabel(u"Obligatoriu — apare în fişa de încadrare"_s, corp);
        kit::ton(l, kit::Ton::eroare);
        l->setStyleSheet(u"font-size: 11px;"_s);
        l->hide();
        return l;
    };
    auto *st = comboRanduri(statut, m_stare.idStatut, corp);
    st->setObjectName(u"statut"_s);
    // m_erStatut is assigned further down. The lambda reads the member when a choice is made, and
    // by then the label exists.
    connect(st, &QComboBox::activated, this, [this, st](int i) {
        m_stare.idStatut = st->itemData(i).toInt();
        // After a failed save a choice takes its mark away at once; before that m_erori keeps it
        // hidden.
        m_erStatut->setVisible(m_erori && !m_stare.idStatut);
    });
    auto *vb = new QComboBox(corp);
    vb->setObjectName(u"viabilitate"_s);
    // The text shows the number of years and the data holds the row's id: a row with ani 4 reads
    // "4 ani", but what reaches the state is its id.
    for (const QJsonObject &v : viabilitate)
        vb->addItem(json::textForm(v.value(u"ani"_s)) + u" ani"_s, incadrare::intSauNul(v.value(u"id"_s)).value_or(0));
    vb->setCurrentIndex(m_stare.viabilitate ? vb->findData(*m_stare.viabilitate) : -1);
    connect(vb, &QComboBox::activated, this, [this, vb](int i) {
        m_stare.viabilitate = vb->itemData(i).toInt();
        m_erViabilitate->setVisible(m_erori && !m_stare.viabilitate);
    });
    m_erStatut = eroare();
    m_erStatut->setObjectName(u"erStatut"_s);
    m_erViabilitate = eroare();
    m_erViabilitate->setObjectName(u"erViabilitate"_s);
    r1->addLayout(camp(u"Statutul postului *"_s, st, m_erStatut));
    r1->addLayout(camp(u"Viabilitate (ani) *"_s, vb, m_erViabilitate));
    c->addLayout(r1);

    auto *r2 = new QHBoxLayout;
    auto *oreTc = campOreLiber(m_stare.oreTc, corp, u"Ore TC"_s);
    oreTc->setObjectName(u"oreTc"_s);
    connect(oreTc, &QLineEdit::textChanged, this, [this](const QString &t) { m_stare.oreTc = t; });
    auto *oreOpt = campOreLiber(m_stare.oreOpt, corp, u"Ore opţionale"_s);
    oreOpt->setObjectName(u"oreOpt"_s);
    connect(oreOpt, &QLineEdit::textChanged, this, [this](const QString &t) { m_stare.oreOpt = t; });
    auto *proba = new QLineEdit(m_stare.probaPract, corp);
    proba->setObjectName(u"probaPract"_s);
    connect(proba, &QLineEdit::textChanged, this, [this](const QString &t) { m_stare.probaPract = t; });
    r2->addLayout(camp(u"Ore TC"_s, oreTc));
    r2->addLayout(camp(u"Ore opţionale"_s, oreOpt));
    r2->addLayout(camp(u"Probă practică"_s, proba));
    c->addLayout(r2);

    auto *titlu = new QLabel(u"Condiţii şi avize"_s, corp);
    titlu->setStyleSheet(u"font-weight: bold;"_s);
    c->addWidget(titlu);
    auto *flux = new QWidget(corp);
    auto *fl = new kit::FlowLayout(flux, 10);
    // One box for each key, tied to m_stare.bife by position, so bife has to follow the order of
    // cheiObsPost() and have an entry for each key.
    const QList<incadrare::CheieObsPost> &chei = incadrare::cheiObsPost();
    for (qsizetype i = 0; i < chei.size(); ++i) {
        auto *bloc = new QWidget(flux);
        bloc->setFixedWidth(190);
        auto *bc = new QVBoxLayout(bloc);
        bc->setContentsMargins(0, 0, 0, 0);
        bc->setSpacing(2);
        bc->addWidget(etichetaClasa(chei.at(i).etichetaDialog, bloc));
        auto *cb = new QComboBox(bloc);
        cb->setObjectName(chei.at(i).cheie);
        cb->addItem(u"—"_s, QString());
        cb->addItem(u"DA"_s, u"DA"_s);
        cb->addItem(u"NU"_s, u"NU"_s);
        const QString v = m_stare.bife.at(i);
        // Anything but the exact "DA" or "NU" leaves the box blank, and the stored value stays
        // until something is picked. Choosing the dash stores an empty text.
        cb->setCurrentIndex(v == u"DA" ? 1 : v == u"NU" ? 2 : -1);
        connect(cb, &QComboBox::activated, this, [this, cb, i](int k) { m_stare.bife[i] = cb->itemData(k).toString(); });
        bc->addWidget(cb);
        fl->addWidget(bloc);
    }
    c->addWidget(flux);

    auto *detalii = new QPlainTextEdit(m_stare.detalii, corp);
    detalii->setObjectName(u"detalii"_s);
    // Three lines of text and 14 pixels more; a line spacing of 16 gives 62.
    detalii->setFixedHeight(detalii->fontMetrics().lineSpacing() * 3 + 14);
    connect(detalii, &QPlainTextEdit::textChanged, this, [this, detalii] { m_stare.detalii = detalii->toPlainText(); });
    c->addWidget(etichetaClasa(u"Observaţii"_s, corp));
    c->addWidget(detalii);
    auto *perioada = new QPlainTextEdit(m_stare.perioada, corp);
    perioada->setObjectName(u"perioada"_s);
    perioada->setFixedHeight(perioada->fontMetrics().lineSpacing() * 2 + 14);
    connect(perioada, &QPlainTextEdit::textChanged, this,
            [this, perioada] { m_stare.perioada = perioada->toPlainText(); });
    c->addWidget(etichetaClasa(u"Perioada în care beneficiază de rezervare / degrevare"_s, corp));
    c->addWidget(perioada);
    zona->setWidget(corp);
    col->addWidget(zona, 1);

    QLabel *eroareSalvare = kit::eroareSalvare(this);
    col->addWidget(eroareSalvare);
    auto *butoane = kit::subsolDialog(this);
    QPushButton *renunta = butoane->addButton(u"Renunţă"_s, QDialogButtonBox::RejectRole);
    renunta->setObjectName(u"renunta"_s);
    QPushButton *salveaza = butoane->addButton(u"Salvează"_s, QDialogButtonBox::AcceptRole);
    salveaza->setObjectName(u"salveaza"_s);
    setLocSalvare(salveaza, eroareSalvare);
    connect(renunta, &QPushButton::clicked, this, &QDialog::reject);
    connect(salveaza, &QPushButton::clicked, this, [this] {
        // A mistyped field stops the click before the required choices are looked at, so those
        // marks appear only once the typed values pass.
        if (!kit::opresteLaGreseala(this))
            _laSalvare();
    });
    col->addWidget(butoane);
    resize(860, 640);
    kit::GardaModificari::dupaCampuri(this)->setButonSalvare(salveaza);
}

void _DialogObsPost::_laSalvare()
{
    // Both marks are set from the state in one go, so the person sees everything that is missing
    // at once, and the form stays open.
    if (!m_stare.completa()) {
        m_erori = true;
        m_erStatut->setVisible(!m_stare.idStatut);
        m_erViabilitate->setVisible(!m_stare.viabilitate);
        return;
    }
    // The record is made before accept(), so whoever reacts to the closing finds it ready.
    m_rezultat = m_stare.inregistrare();
    accept();
}

// ---- disciplines

QWidget *_autocompleteDisciplina(const QList<QJsonObject> &randuri, const QString &eticheta,
                                 std::optional<int> initial, std::function<void(std::optional<int>)> laAlegere,
                                 QWidget *parent)
{
    // Builds a text field with a list of suggestions below it. The choice leaves only through
    // laAlegere: an id when a suggestion is picked, nullopt when the text is blanked.
    auto *w = new QWidget(parent);
    w->setObjectName(u"autocompleteDisciplina"_s);
    auto *col = new QVBoxLayout(w);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(2);
    col->addWidget(etichetaClasa(eticheta, w));
    QString text;
    // The initial id is turned into its text by a search through the rows. An id that is not among
    // them leaves the field empty.
    if (initial) {
        for (const QJsonObject &r : randuri) {
            if (incadrare::intSauNul(r.value(u"id"_s)) == *initial) {
                text = json::textForm(r.value(u"text"_s));
                break;
            }
        }
    }
    auto *e = new QLineEdit(text, w);
    e->setObjectName(u"cautaDisciplina"_s);
    col->addWidget(e);
    col->addWidget(etichetaClasa(u"Scrieţi minim 2 litere pentru a căuta"_s, w));
    auto *lista = new QListWidget(w);
    lista->setObjectName(u"sugestii"_s);
    lista->setFixedSize(440, 260);
    lista->hide();
    col->addWidget(lista);
    // Shared because both handlers outlive this function and must see the same suggestions; row i
    // of the visible list is entry i here.
    auto sugestii = std::make_shared<QList<QJsonObject>>();
    // textEdited does not fire for the setText made on a pick, so choosing a suggestion does not
    // start a new search and reopen the list.
    QObject::connect(e, &QLineEdit::textEdited, w, [randuri, lista, sugestii, laAlegere](const QString &t) {
        *sugestii = incadrare::sugestiiDisciplina(randuri, t);
        lista->clear();
        for (const QJsonObject &r : *sugestii)
            lista->addItem(json::textForm(r.value(u"text"_s)));
        lista->setVisible(!sugestii->isEmpty());
        if (t.trimmed().isEmpty())
            laAlegere(std::nullopt);
    });
    incadrare_ui::alegereDinLista(lista, e, [e, lista, sugestii, laAlegere](int i) {
        // An index outside the current suggestions, such as -1 for no row, is ignored.
        if (i < 0 || i >= sugestii->size())
            return;
        // A copy, so the row stays valid whatever the callback does to the suggestions or to this
        // panel.
        const QJsonObject r = sugestii->at(i);
        e->setText(json::textForm(r.value(u"text"_s)));
        lista->hide();
        e->setFocus();
        // The callback comes last, when this panel is done with its own widgets; for the
        // discipline dialog it leads on to the cascade's setValoare.
        laAlegere(incadrare::intSauNul(r.value(u"id"_s)));
    });
    return w;
}

// One form serves both kinds of discipline: cds changes the titles and the last level's caption
// and adds the field for the norm hours.
_DialogDisciplina::_DialogDisciplina(std::optional<QJsonObject> disciplina, bool cds, const QJsonObject &lookups,
                                     QWidget *parent)
    : kit::DialogSalvabil(parent), m_stare(incadrare::stareDisciplina(disciplina, cds))
{
    setObjectName(u"dialogDisciplina"_s);
    setWindowTitle(disciplina ? (cds ? u"Modifică CDS"_s : u"Modifică disciplina"_s)
                              : (cds ? u"CDS nou"_s : u"Disciplină nouă"_s));
    setFixedWidth(520);
    auto *col = new QVBoxLayout(this);
    // The last level of the cascade and the direct search share this list, so both ways offer the
    // same disciplines.
    const QList<QJsonObject> d = incadrare::lk(lookups, u"discipline"_s);
    const QString ultim = cds ? u"Disciplina CDS"_s : u"Disciplina"_s;
    const QList<incadrare::NivelCascada> niveluri{{u"Clasificare primară"_s, incadrare::lk(lookups, u"discipline_tip"_s)},
                                                  {u"Clasificare secundară"_s,
                                                   incadrare::lk(lookups, u"clasificari_disciplina"_s)},
                                                  {ultim, d}};
    // Both ways of choosing end in _alege, so the state, the cascade and the save button agree
    // whichever is used. The search builder reads m_stare.idDisciplina when it is called, not now,
    // and so opens on the current choice.
    m_cascada = new CascadaCombo(
        niveluri, m_stare.idDisciplina, [this](std::optional<int> id) { _alege(id); },
        [this, d, ultim](QWidget *p) {
            return _autocompleteDisciplina(d, ultim, m_stare.idDisciplina, [this](std::optional<int> id) { _alege(id); },
                                           p);
        },
        {}, this);
    col->addWidget(m_cascada);
    auto *tit = new QCheckBox(u"Titular pe această disciplină"_s, this);
    tit->setObjectName(u"titular"_s);
    tit->setChecked(m_stare.titular);
    connect(tit, &QCheckBox::toggled, this, [this](bool v) { m_stare.titular = v; });
    col->addWidget(tit);
    if (cds) {
        col->addWidget(etichetaClasa(u"Ore normă CDS (informativ)"_s, this));
        auto *n = campOre(m_stare.normaCds, this, u"Ore normă CDS"_s);
        n->setObjectName(u"normaCds"_s);
        connect(n, &QLineEdit::textChanged, this, [this](const QString &t) { m_stare.normaCds = t; });
        col->addWidget(n);
        col->addWidget(etichetaClasa(u"Orele efective rezultă din clasele adăugate mai jos."_s, this));
    }
    QLabel *eroare = kit::eroareSalvare(this);
    col->addWidget(eroare);
    auto *butoane = kit::subsolDialog(this);
    QPushButton *renunta = butoane->addButton(u"Renunţă"_s, QDialogButtonBox::RejectRole);
    renunta->setObjectName(u"renunta"_s);
    m_salveaza = butoane->addButton(u"Salvează"_s, QDialogButtonBox::AcceptRole);
    m_salveaza->setObjectName(u"salveaza"_s);
    // Covers the opening state, with or without a discipline already set; later changes go through
    // _alege.
    m_salveaza->setEnabled(m_stare.idDisciplina.has_value());
    setLocSalvare(m_salveaza, eroare);
    connect(renunta, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_salveaza, &QPushButton::clicked, this, [this] {
        if (m_stare.idDisciplina && !kit::opresteLaGreseala(this))
            accept();
    });
    col->addWidget(butoane);
    kit::GardaModificari::dupaCampuri(this)->setButonSalvare(m_salveaza);
}

// The state is set before the cascade is told. An id that came from the cascade's own levels is an
// echo there, while one from the direct search makes it deduce the levels again. A cleared choice
// arrives as nullopt and disables saving.
void _DialogDisciplina::_alege(std::optional<int> id)
{
    m_stare.idDisciplina = id;
    m_cascada->setValoare(id);
    m_salveaza->setEnabled(id.has_value());
}

} // namespace incadrare_ui
