/*
 * Guides a teacher through the steps of generating one portfolio document and shows the result.
 * The document type yields the rules that decide which steps and fields exist. Everything entered
 * lives in `m_stare`; widgets are throwaway views of it, rebuilt by `_deseneaza` after loads and
 * step changes. Loads start in the constructor or on choosing a class, and receive the redraw as a
 * callback. The last step checks the choices, sends the request through the shared helper, and a
 * stored result replaces the steps.
 */
#include "screens/portofoliu/portofoliu_document_wizard.h"

#include "foundation/api_errors.h"
#include "core/cadre/cadre_api_provider.h"
#include "core/portofoliu/clase_portofoliu.h"
#include "core/portofoliu/portofoliu_api_service.h"
#include "screens/portofoliu/portofoliu_wizard_ui.h"
#include "widgets/bara_ecran.h"
#include "widgets/card_clic.h"
#include "widgets/cerc_rotitor.h"
#include "widgets/garda_modificari.h"
#include "widgets/inel_progres.h"
#include "widgets/pagini_stare.h"
#include "widgets/deschide_pagina.h"
#include "widgets/nota_info.h"
#include "widgets/pictograme.h"
#include "widgets/ruleaza_fundal.h"
#include "widgets/snack_bar.h"
#include "widgets/tema.h"
#include "widgets/text_simplu.h"

#include <QAbstractTextDocumentLayout>
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTextDocument>
#include <QToolTip>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace {

const QColor kTealFix(0x00, 0x79, 0x6B);

// `curent` may be -1, which leaves the list without a selection. The list is filled and positioned
// before the caller connects to it, so restoring a choice triggers nothing.
QComboBox *listaFix(const QString &titlu, const QString &nume, const QStringList &texte, int curent, QWidget *parinte,
                    QVBoxLayout *l)
{
    l->addWidget(kit::textSimplu(titlu, parinte, u"font-weight:bold;"_s));
    auto *c = new QComboBox(parinte);
    c->setObjectName(nume);
    c->addItems(texte);
    c->setCurrentIndex(curent);
    l->addWidget(c);
    return c;
}

// The field starts from `*text` and writes each edit back, so a redraw that destroys it loses
// nothing typed. The string must outlive the field; callers pass members of the wizard's state.
QLineEdit *campFix(const QString &titlu, const QString &nume, const QString &hint, QString *text, QWidget *parinte,
                   QVBoxLayout *l)
{
    l->addWidget(kit::textSimplu(titlu, parinte));
    auto *e = new QLineEdit(*text, parinte);
    e->setObjectName(nume);
    e->setPlaceholderText(hint);
    QObject::connect(e, &QLineEdit::textChanged, parinte, [text](const QString &t) { *text = t; });
    l->addWidget(e);
    return e;
}

// A box of at least `minLinii` lines that grows with its text (the step scrolls, the box does not).
QPlainTextEdit *textLungFix(const QString &titlu, const QString &nume, const QString &hint, QString *text,
                            QWidget *parinte, QVBoxLayout *l, int minLinii)
{
    l->addWidget(kit::textSimplu(titlu, parinte));
    auto *e = new QPlainTextEdit(*text, parinte);
    e->setObjectName(nume);
    e->setPlaceholderText(hint);
    e->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    e->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    const auto ajusteaza = [e, minLinii] {
        // The plain-text layout measures its height in lines, wrapped lines included.
        const qreal linii = std::max<qreal>(minLinii, e->document()->documentLayout()->documentSize().height());
        const QMargins m = e->contentsMargins();
        // Lines are turned into pixels here: 5 lines at a spacing of 16 with a document margin of
        // 4 give 80 + 8, then the widget's margins and 4 spare pixels. Rounding up keeps the last
        // line from being cut.
        const int inaltime = int(std::ceil(linii * e->fontMetrics().lineSpacing() + 2 * e->document()->documentMargin()))
                             + m.top() + m.bottom() + 4;
        // Setting the height can lay the text out again and return here; skipping an unchanged
        // height ends that loop.
        if (inaltime != e->height())
            e->setFixedHeight(inaltime);
    };
    // The layout's signal is used instead of textChanged because a narrower window also rewraps
    // the text and needs a new height.
    QObject::connect(e->document()->documentLayout(), &QAbstractTextDocumentLayout::documentSizeChanged, e,
                     ajusteaza);
    ajusteaza();
    QObject::connect(e, &QPlainTextEdit::textChanged, parinte, [e, text] { *text = e->toPlainText(); });
    l->addWidget(e);
    return e;
}

} // namespace

// The rules are read from `m_intrari`, not from the parameter, which has already been moved from;
// this needs `m_intrari` to be initialised first.
PortofoliuDocumentWizard::PortofoliuDocumentWizard(Intrari intrari, QWidget *parent)
    : QWidget(parent), m_intrari(std::move(intrari)), m_reguli(portofoliu::reguliTip(m_intrari.tipDocument))
{
    auto *radacina = new QVBoxLayout(this);
    radacina->setContentsMargins(0, 0, 0, 0);
    kit::BaraEcran bara = kit::baraEcran(m_intrari.denumireOficiala, this, kTealFix);
    radacina->addWidget(bara.bara);
    auto *zona = new QScrollArea(this);
    zona->setWidgetResizable(true);
    zona->setFrameShape(QFrame::NoFrame);
    m_continut = new QWidget(zona);
    m_pasi = new QVBoxLayout(m_continut);
    zona->setWidget(m_continut);
    radacina->addWidget(zona, 1);
    // `m_pasi` must exist before the loads start, since their redraw callback empties and refills
    // it. Disciplines are requested just for the types whose rules use them.
    kit::ruleazaFundal(_loadClase());
    if (m_reguli.disciplina)
        kit::ruleazaFundal(_loadDiscipline());
    _deseneaza();
    // Choices made or context typed before the document was generated are asked about before
    // the wizard is left; after the result nothing is.
    new kit::GardaModificari(this, [this] {
        // Being past the first step counts as a change even if nothing else was entered; a context
        // of spaces alone does not. While a document is being generated the question is not asked
        // either.
        return !m_stare.rezultat && !m_stare.seGenereaza
            && (m_stare.pasCurent > 0 || m_stare.clasaAleasa || !m_stare.textContext.trimmed().isEmpty());
    });
}

PortofoliuDocumentWizard::~PortofoliuDocumentWizard() = default;

// Built anew on each call from the type and the AI flag. `pasCurent` is an index into this list,
// so its order and length are what the navigation relies on.
QStringList PortofoliuDocumentWizard::pasi() const
{
    return portofoliu::pasiWizard(m_intrari.tipDocument, m_intrari.folosesteAi);
}

// The same text is also emitted as a signal, so a listener can follow the messages without looking
// for the snack bar.
void PortofoliuDocumentWizard::_snack(const QString &text, const QColor &culoare)
{
    kit::snack(this, text, culoare);
    Q_EMIT mesaj(text);
}

// The callbacks capture `this`, so they may be called only while the QPointer passed beside them
// is not null. The same holds for the other loads below.
QCoro::Task<> PortofoliuDocumentWizard::_loadClase()
{
    return portofoliu_ui::incarcaClase(
        QPointer<QWidget>(this), &m_stare, m_intrari.claseAplicabile, m_intrari.restrictie, portofoliu::FiltruClase::Fix,
        [this] { _deseneaza(); }, [this](const QString &text) { _snack(text); });
}

QCoro::Task<> PortofoliuDocumentWizard::_loadDiscipline()
{
    return portofoliu_ui::incarcaDiscipline(QPointer<QWidget>(this), &m_stare, [this] { _deseneaza(); });
}

// `m_cerereElevi` is passed by address here and is also handed to the class choice, so the two
// work on the same request marker when the class changes during a load.
QCoro::Task<> PortofoliuDocumentWizard::_loadElevi()
{
    return portofoliu_ui::incarcaElevi(QPointer<QWidget>(this), &m_stare, &m_cerereElevi, false, [this] { _deseneaza(); },
                                       [this](const QString &text) { _snack(text); });
}

void PortofoliuDocumentWizard::_alegeClasa(int index)
{
    // A false answer means there is nothing to do: no pupils are requested and the page is not
    // redrawn.
    if (!portofoliu_ui::alegeClasa(m_stare, m_cerereElevi, index))
        return;
    // Pupils belong to a class, so they are loaded here and not in the constructor, and just for
    // types about a single pupil.
    if (m_reguli.elev)
        kit::ruleazaFundal(_loadElevi());
    _deseneaza();
}

void PortofoliuDocumentWizard::_alegeElev(int index)
{
    // An index outside the list leaves the earlier choice alone. No redraw is needed: the list box
    // already shows the pick, and the confirmation step reads it when it is built.
    if (index >= 0 && index < m_stare.elevi.size())
        m_stare.elevAles = m_stare.elevi[index];
}

void PortofoliuDocumentWizard::_inainte()
{
    // Held at the last step: with 4 steps, index 3 gives min(4, 3) = 3.
    m_stare.pasCurent = std::min<int>(m_stare.pasCurent + 1, int(pasi().size()) - 1);
    _deseneaza();
}

void PortofoliuDocumentWizard::_inapoi()
{
    // Held at the first step: from 0 the result is max(0, -1) = 0.
    m_stare.pasCurent = std::max(0, m_stare.pasCurent - 1);
    _deseneaza();
}

// The checks run before the busy flag is set, so a refused attempt leaves the wizard as it was and
// the user can correct the choice. They are needed here because "Următor" moves on without
// checking the step.
QCoro::Task<> PortofoliuDocumentWizard::_genereaza()
{
    // A second start while a request is running is ignored, so one wizard has one generation at a
    // time.
    if (m_stare.seGenereaza)
        co_return;
    // The pupil is checked before the class; with both missing, a pupil document asks for the
    // pupil first.
    if (m_reguli.elev && !m_stare.elevAles) {
        _snack(u"Selectează un elev"_s);
        co_return;
    }
    if (!m_stare.clasaAleasa) {
        _snack(u"Selectează o clasă"_s);
        co_return;
    }
    // Trimmed, so spaces or line breaks alone do not pass as a description.
    if (m_reguli.contextObligatoriu && m_stare.textContext.trimmed().isEmpty()) {
        _snack(u"Descrierea situației este obligatorie pentru notificare"_s, QColor(0xFB, 0x8C, 0x00));
        co_return;
    }
    // Set and drawn before the request is built, so the button is already disabled with its busy
    // text during the wait.
    m_stare.seGenereaza = true;
    _deseneaza();
    // A reference into the state, read while the request is filled in and not used after the wait,
    // when the choice could have changed.
    const ClassRoom &clasa = *m_stare.clasaAleasa;
    PortofoliuApiService::CerereDocument c;
    c.tipDocument = m_intrari.tipDocument;
    // Just the type's own details go in here. The discipline, period and context are not copied
    // into `c` by this method; the helper is given the whole state.
    c.campuriSpecifice = portofoliu::_campuriSpecifice(m_intrari.tipDocument, m_stare.detalii);
    c.ordineCampuri = portofoliu::ordineCampuriSpecifice();
    c.ordineInterioara = {{u"profil"_s, portofoliu::ordineProfil()}};
    // A document about the whole class carries the class size, because no pupil is identified in
    // it.
    if (!m_reguli.elev)
        c.campuriSpecifice.insert(u"nr_elevi_clasa"_s, clasa.numar_elevi);
    if (m_stare.elevAles) {
        c.cnpElev = m_stare.elevAles->cnp;
        c.idEleviSiiir = m_stare.elevAles->id_elevi_siiir;
        c.numeElev = m_stare.elevAles->displayName();
    }
    c.anulScolar = portofoliu::_anulScolarCurent(QDate::currentDate());
    // A class without a unit id is sent with 0.
    c.idUnitScElev = clasa.id_unit_sc.value_or(0);
    auto trimitere = portofoliu_ui::genereazaDocument(
        QPointer<QWidget>(this), &m_stare, std::move(c), u"Eroare: "_s, [this] { _deseneaza(); },
        [this](const QString &text) { _snack(text, kit::kRosu); });
    // This method neither stores the result nor clears `seGenereaza`; the helper holds the address
    // of the state and the redraw callback.
    co_await std::move(trimitere);
}

// ---- drawing

void PortofoliuDocumentWizard::_deseneaza()
{
    // The page is emptied and built again from the state, so no pointer to a step's widget may be
    // kept across this call.
    kit::goleste(m_pasi);
    // A result takes over the whole page. This branch emits `redesenat` as well, so listeners hear
    // of both kinds of drawing.
    if (m_stare.rezultat) {
        m_pasi->addWidget(_buildRezultat());
        Q_EMIT redesenat();
        return;
    }
    const QStringList titluri = pasi();
    for (int i = 0; i < titluri.size(); ++i) {
        // With `pasCurent` at 1, the first heading gets a check mark, the second is "2. ..." in
        // teal and the third "3. ..." in grey. Headings are drawn for each step, but the body and
        // buttons just for the current one.
        const bool facut = i < m_stare.pasCurent;
        const bool curent = i == m_stare.pasCurent;
        auto *antet = kit::textSimplu(
            (facut ? u"✓ "_s : QString::number(i + 1) + u". "_s) + titluri[i], m_continut,
            i <= m_stare.pasCurent ? u"color:#00796B;font-weight:bold;font-size:14px;"_s : u"color:#9E9E9E;"_s,
            u"antetPas"_s);
        m_pasi->addWidget(antet);
        if (!curent)
            continue;
        QWidget *continut = nullptr;
        // First and last are recognised by position, the middle ones by title. The title must
        // match the text from `pasi` exactly; otherwise the step falls through to the details
        // form.
        if (i == 0)
            continut = _buildPas1();
        else if (i == titluri.size() - 1)
            continut = _buildPasFinal();
        else if (titluri[i] == u"Disciplină / Perioadă"_s)
            continut = _buildPas2();
        else
            continut = _buildPas3();
        m_pasi->addWidget(continut);
        auto *butoane = new QHBoxLayout;
        const bool ultimul = i == titluri.size() - 1;
        auto *principal = new QPushButton(
            ultimul ? (m_stare.seGenereaza ? u"Generez..."_s : u"Generează"_s) : u"Următor"_s, m_continut);
        principal->setObjectName(u"principal"_s);
        // Disabled while generating, so a click cannot queue another attempt.
        principal->setEnabled(!m_stare.seGenereaza);
        if (ultimul && m_stare.seGenereaza)
            kit::cercRotitor(principal, true, Qt::white, 16);
        else
            principal->setIcon(kit::pictograma(ultimul ? u"auto_awesome"_s : u"arrow_forward"_s, Qt::white, 16));
        kit::butonInCuloare(principal, QColor(0x00796B));
        // `ultimul` is captured by value and stays right for this button, since moving to another
        // step builds a new one.
        connect(principal, &QPushButton::clicked, this, [this, ultimul] {
            if (ultimul)
                kit::ruleazaFundal(_genereaza());
            else
                _inainte();
        });
        butoane->addWidget(principal);
        if (i > 0) {
            auto *inapoi = new QPushButton(u"Înapoi"_s, m_continut);
            inapoi->setObjectName(u"inapoi"_s);
            inapoi->setFlat(true);
            connect(inapoi, &QPushButton::clicked, this, &PortofoliuDocumentWizard::_inapoi);
            butoane->addWidget(inapoi);
        }
        butoane->addStretch();
        m_pasi->addLayout(butoane);
    }
    m_pasi->addStretch();
    Q_EMIT redesenat();
}

// Loading, no classes and a list of classes are handled in that order. Loading comes first because
// the list is still empty then and would be taken for a teacher without classes.
QWidget *PortofoliuDocumentWizard::_buildPas1()
{
    auto *w = new QWidget(m_continut);
    auto *l = new QVBoxLayout(w);
    if (m_stare.seIncarcaClase) {
        l->addWidget(kit::paginaInel(w));
        return w;
    }
    if (m_stare.clase.isEmpty()) {
        // The value "all" has its own sentence, as the other one names the required class type in
        // quotes.
        const QString text = m_intrari.claseAplicabile == u"all"_s
                                 ? u"Nu aveți clase alocate."_s
                                 : u"Nu aveți clase de tipul „"_s + m_intrari.claseAplicabile
                                       + u"\" alocate. Acest document se generează doar pentru aceste clase."_s;
        l->addWidget(kit::textSimplu(text, w, u"background:#FFF3E0;border:1px solid #FB8C00;padding:8px;"_s,
                                          u"faraClase"_s));
        return w;
    }
    QStringList nume;
    // The chosen class is found again by comparison, since the list box is new after each redraw.
    // No match leaves -1, an empty selection.
    int ales = -1;
    for (qsizetype i = 0; i < m_stare.clase.size(); ++i) {
        const ClassRoom &c = m_stare.clase[i];
        nume.append(c.nume_clasa + u" ("_s + QString::number(c.numar_elevi) + u" elevi)"_s);
        if (m_stare.clasaAleasa && c == *m_stare.clasaAleasa)
            ales = int(i);
    }
    // `activated` fires on a user's pick and not on a change made by code. Names are appended in
    // the order of `m_stare.clase`, so the position in the box is also the index in that list.
    connect(listaFix(u"Clasa"_s, u"clasa"_s, nume, ales, w, l), &QComboBox::activated, this,
            &PortofoliuDocumentWizard::_alegeClasa);
    // Until pupils are loaded there is a spinner or, before any class is chosen, nothing; an empty
    // list box would offer no choice. Types without a pupil explain this in a note instead.
    if (m_reguli.elev) {
        if (m_stare.seIncarcaElevi) {
            l->addWidget(new kit::InelProgres(24, AppTheme::primary, w), 0, Qt::AlignHCenter);
        } else if (!m_stare.elevi.isEmpty()) {
            QStringList elevi;
            int elevAles = -1;
            for (qsizetype i = 0; i < m_stare.elevi.size(); ++i) {
                elevi.append(m_stare.elevi[i].displayName());
                if (m_stare.elevAles && m_stare.elevi[i] == *m_stare.elevAles)
                    elevAles = int(i);
            }
            connect(listaFix(u"Elev"_s, u"elev"_s, elevi, elevAles, w, l), &QComboBox::activated, this,
                    &PortofoliuDocumentWizard::_alegeElev);
        }
    } else {
        l->addWidget(kit::notaInfo(portofoliu::_infoFaraElev(m_intrari.tipDocument), w, kit::Suprafata::info,
                                   QColor(0x19, 0x76, 0xD2), u"infoFaraElev"_s));
    }
    return w;
}

// Both parts are optional, and an empty discipline list hides its box. `_genereaza` does not check
// the discipline, so its absence does not block the document.
QWidget *PortofoliuDocumentWizard::_buildPas2()
{
    auto *w = new QWidget(m_continut);
    auto *l = new QVBoxLayout(w);
    if (m_reguli.disciplina && !m_stare.discipline.isEmpty()) {
        QStringList nume;
        int ales = -1;
        for (qsizetype i = 0; i < m_stare.discipline.size(); ++i) {
            nume.append(m_stare.discipline[i].nume_disciplina);
            if (m_stare.disciplinaAleasa && m_stare.discipline[i] == *m_stare.disciplinaAleasa)
                ales = int(i);
        }
        connect(listaFix(u"Disciplina (din lista ta)"_s, u"disciplina"_s, nume, ales, w, l), &QComboBox::activated,
                this, [this](int i) { m_stare.disciplinaAleasa = m_stare.discipline.value(i); });
    }
    if (m_reguli.perioada) {
        QStringList etichete;
        int ales = -1;
        for (const auto &[cod, eticheta] : portofoliu::perioadeFix()) {
            // The size before appending is the index the label is about to get: a match on the
            // third period gives 2.
            if (cod == m_stare.perioadaAleasa)
                ales = int(etichete.size());
            etichete.append(eticheta);
        }
        auto *c = listaFix(u"Perioada (modul școlar)"_s, u"perioada"_s, etichete, ales, w, l);
        l->addWidget(kit::textSimplu(u"Notele și absențele se citesc automat din catalog pentru intervalul ales"_s,
                                          w, u"color:#616161;font-size:11px;"_s));
        connect(c, &QComboBox::activated, this, [this](int i) {
            const QString cod = portofoliu::perioadeFix().value(i).first;
            // An index outside the list yields an empty code, which becomes "anual", so the period
            // is not left blank.
            m_stare.perioadaAleasa = cod.isEmpty() ? u"anual"_s : cod;
        });
    }
    return w;
}

// Each block depends on its own rule, so one document type may show several of them or none.
// Fields receive addresses inside `m_stare`, which outlives this widget.
QWidget *PortofoliuDocumentWizard::_buildPas3()
{
    auto *w = new QWidget(m_continut);
    auto *l = new QVBoxLayout(w);
    portofoliu::DetaliiDocument &d = m_stare.detalii;
    const QString &tip = m_intrari.tipDocument;
    if (m_reguli.categoriePii) {
        QStringList etichete;
        int ales = -1;
        for (const auto &[cod, eticheta] : portofoliu::categoriiPii()) {
            if (cod == d.categoriePii)
                ales = int(etichete.size());
            etichete.append(eticheta);
        }
        auto *c = listaFix(u"Categoria intervenției"_s, u"categorie"_s, etichete, ales, w, l);
        // Shown while nothing is selected, which is the case as long as the stored code is empty
        // or unknown.
        c->setPlaceholderText(u"Selectează categoria"_s);
        connect(c, &QComboBox::activated, this,
                [this](int i) { m_stare.detalii.categoriePii = portofoliu::categoriiPii().value(i).first; });
    }
    if (m_reguli.gardner) {
        l->addWidget(kit::textSimplu(u"Profil aptitudinal Gardner (1-10):"_s, w, u"font-weight:bold;"_s));
        // The position in this list is also the index of the score, so the scores must have an
        // entry for each item and keep the same order.
        for (qsizetype i = 0; i < portofoliu::inteligenteGardner().size(); ++i) {
            auto *rand = new QHBoxLayout;
            auto *eticheta = new QLabel(portofoliu::inteligenteGardner()[i].second, w);
            eticheta->setFixedWidth(140);
            rand->addWidget(eticheta);
            auto *s = new QSlider(Qt::Horizontal, w);
            s->setObjectName(u"gardner_"_s + portofoliu::inteligenteGardner()[i].first);
            s->setRange(1, 10);
            s->setTickPosition(QSlider::TicksBelow);   // nine divisions, one per whole score
            s->setTickInterval(1);
            // Follows setRange so the value is limited to 1-10, and precedes the connection, so
            // showing a score does not overwrite it: a stored 6.4 is shown as 6 and stays 6.4
            // until the slider moves.
            s->setValue(static_cast<int>(std::lround(d.scoruriGardner[size_t(i)])));
            auto *scor = new QLabel(QString::number(s->value()) + u"/10"_s, w);
            scor->setStyleSheet(u"font-weight:bold;"_s);
            s->setToolTip(QString::number(s->value()));
            connect(s, &QSlider::valueChanged, this, [this, i, scor, s](int v) {
                // Stored at once, so leaving the step keeps the score without a separate save.
                m_stare.detalii.scoruriGardner[size_t(i)] = v;
                scor->setText(QString::number(v) + u"/10"_s);
                // The bubble over the handle while the score changes.
                s->setToolTip(QString::number(v));
                // The bubble is shown just for a change made on this slider, by keyboard focus or
                // by dragging.
                if (s->hasFocus() || s->isSliderDown()) {
                    // initFrom fills in the general widget state but not the slider's own values.
                    // Range, position and orientation are set by hand, or the style would place
                    // the handle somewhere else.
                    QStyleOptionSlider opt;
                    opt.initFrom(s);
                    opt.minimum = s->minimum();
                    opt.maximum = s->maximum();
                    opt.sliderPosition = v;
                    opt.orientation = s->orientation();
                    const QRect maner = s->style()->subControlRect(QStyle::CC_Slider, &opt, QStyle::SC_SliderHandle, s);
                    // One handle height above its centre: a handle 20 pixels high with its centre
                    // at y 12 puts the bubble at y -8, clear of the handle.
                    QToolTip::showText(s->mapToGlobal(maner.center() - QPoint(0, maner.height())), s->toolTip(), s);
                }
            });
            rand->addWidget(s, 1);
            rand->addWidget(scor);
            l->addLayout(rand);
        }
        textLungFix(u"Interese declarate elev (opțional)"_s, u"interese"_s, {}, &d.textInterese, w, l, 2);
        textLungFix(u"Observații diriginte (opțional)"_s, u"obsDiriginte"_s, {}, &d.textObsDiriginte, w, l, 2);
        textLungFix(u"Observații consilier școlar (opțional)"_s, u"obsConsilier"_s, {}, &d.textObsConsilier, w, l, 2);
    }
    if (m_reguli.ces) {
        QStringList etichete;
        int ales = -1;
        for (const auto &[cod, eticheta] : portofoliu::tipuriCes()) {
            if (cod == d.tipCes)
                ales = int(etichete.size());
            etichete.append(eticheta);
        }
        connect(listaFix(u"Tipul CES"_s, u"tipCes"_s, etichete, ales, w, l), &QComboBox::activated, this, [this](int i) {
            const QString cod = portofoliu::tipuriCes().value(i).first;
            // As with the period, an empty code falls back to a fixed one, here "altul".
            m_stare.detalii.tipCes = cod.isEmpty() ? u"altul"_s : cod;
        });
        campFix(u"Nr. certificat CJRAE (opțional)"_s, u"certificat"_s, {}, &d.textCertificatCjrae, w, l);
    }
    if (m_reguli.tema)
        campFix(u"Introduceți tema"_s, u"tema"_s, portofoliu::_hintTemaPerTip(tip), &d.textTema, w, l);
    if (m_reguli.cadruObservat)
        campFix(u"Cadru didactic observat (nume complet)"_s, u"cadruObservat"_s, u"ex: prof. Ionescu Maria"_s,
                &d.textCadruObservat, w, l);
    if (m_reguli.dataActivitate) {
        campFix(u"Data / perioada activității"_s, u"dataActivitate"_s, u"ex: 15-17 mai 2026"_s, &d.textDataActivitate, w,
                l);
        campFix(u"Rol elev/participant (opțional)"_s, u"rolParticipare"_s,
                u"ex: participant, coordonator, prezentator"_s, &d.textRolParticipare, w, l);
    }
    // Both variants write to the same `textContext`, which is what `_genereaza` checks and what
    // the question on leaving looks at. Just the label and the hint differ, because a notice to
    // parents prints the text as typed.
    if (m_reguli.context) {
        if (tip == u"notificare_parinti"_s)
            textLungFix(u"Descrierea situației * (text care apare ca atare în notificare)"_s, u"context"_s,
                        u"ex: Elevul a acumulat 12 absențe nemotivate în ultima săptămână..."_s, &m_stare.textContext, w,
                        l, 3);
        else
            textLungFix(u"Observații / context suplimentar (opțional)"_s, u"context"_s, {}, &m_stare.textContext, w, l,
                        3);
    }
    return w;
}

// A read-only recap drawn from the state. Choices that were not made get no row, so a missing
// pupil or class can be noticed before generating.
QWidget *PortofoliuDocumentWizard::_buildPasFinal()
{
    auto *w = new QFrame(m_continut);
    w->setObjectName(u"pasFinal"_s);
    // The selector names this frame. QLabel is itself a QFrame, so a rule for QFrame alone would
    // draw the border around each label inside too.
    w->setStyleSheet(u"QFrame#pasFinal{background:#E0F2F1;border:1px solid #B2DFDB;border-radius:8px;}"_s);
    auto *l = new QVBoxLayout(w);
    auto *antet = new QHBoxLayout;
    auto *semn = new QLabel(w);
    semn->setPixmap(m_intrari.folosesteAi ? kit::pixmapPictograma(u"auto_awesome"_s, QColor(0x7B, 0x1F, 0xA2), 20)
                                          : kit::pixmapPictograma(u"check_circle"_s, kit::kVerde, 20));
    antet->addWidget(semn);
    antet->addWidget(kit::textSimplu(m_intrari.folosesteAi ? u"Pregătit pentru generare AI"_s
                                                           : u"Pregătit pentru generare (fără AI)"_s,
                                     w, u"font-weight:bold;"_s, u"pregatit"_s),
                     1);
    l->addLayout(antet);
    // Captures by reference, which is fine because it is called just inside this function. The
    // fixed label width lines the values up in a column.
    const auto rand = [&](const QString &eticheta, const QString &valoare) {
        auto *r = new QHBoxLayout;
        auto *e = kit::textSimplu(eticheta, w, u"color:#616161;"_s);
        e->setFixedWidth(110);
        r->addWidget(e);
        r->addWidget(kit::textSimplu(valoare, w, QString(), u"valoareConfirmare"_s), 1);
        l->addLayout(r);
    };
    rand(u"Document:"_s, m_intrari.denumireOficiala);
    if (m_stare.elevAles) {
        rand(u"Elev:"_s, m_stare.elevAles->displayName());
        rand(u"CNP:"_s, m_stare.elevAles->cnp);
    }
    if (m_stare.clasaAleasa)
        rand(u"Clasa:"_s, m_stare.clasaAleasa->nume_clasa);
    if (m_stare.disciplinaAleasa)
        rand(u"Disciplina:"_s, m_stare.disciplinaAleasa->nume_disciplina);
    // The stored code is shown, for example "anual", not the label from the period list.
    if (m_reguli.perioada)
        rand(u"Perioada:"_s, m_stare.perioadaAleasa);
    if (!m_stare.detalii.categoriePii.isEmpty())
        rand(u"Categorie:"_s, m_stare.detalii.categoriePii.toUpper());
    if (m_reguli.ces)
        rand(u"Tip CES:"_s, m_stare.detalii.tipCes);
    return w;
}

// Needs a stored result, since it dereferences it straight away; `_deseneaza` calls it after
// testing for one.
QWidget *PortofoliuDocumentWizard::_buildRezultat()
{
    const QJsonObject &r = *m_stare.rezultat;
    auto *w = new QWidget(m_continut);
    w->setObjectName(u"rezultat"_s);
    auto *l = new QVBoxLayout(w);
    auto *semn = new QLabel(w);
    semn->setPixmap(kit::pixmapPictograma(u"check_circle"_s, kit::kVerde, 64));
    l->addWidget(semn, 0, Qt::AlignHCenter);
    auto *titlu = kit::textSimplu(m_intrari.denumireOficiala + u" generat cu succes!"_s, w,
                                       u"font-size:18px;font-weight:bold;"_s, u"titluRezultat"_s);
    titlu->setAlignment(Qt::AlignHCenter);
    l->addWidget(titlu);
    auto *doc = kit::textSimplu(r.value(u"titlu"_s).toString(), w, QString(), u"titluDocument"_s);
    doc->setAlignment(Qt::AlignHCenter);
    l->addWidget(doc);
    // The row is left out if the duration is missing or not a number. Whole division drops the
    // remainder: 12999 ms shows "12s" and 999 ms shows "0s".
    if (r.value(u"durata_ms"_s).isDouble()) {
        auto *durata = kit::textSimplu(
            u"Durata: "_s + QString::number(r.value(u"durata_ms"_s).toInteger() / 1000) + u"s"_s, w,
            u"color:#9E9E9E;font-size:11px;"_s, u"durata"_s);
        durata->setAlignment(Qt::AlignHCenter);
        l->addWidget(durata);
    }
    auto *inapoi = new QPushButton(u"Înapoi la portofoliu"_s, w);
    inapoi->setObjectName(u"inapoiPortofoliu"_s);
    inapoi->setIcon(kit::pictograma(u"check"_s, Qt::white, 16));
    kit::butonInCuloare(inapoi, QColor(0x00796B));
    connect(inapoi, &QPushButton::clicked, this, [this] { kit::inchidePagina(this, true); });
    l->addWidget(inapoi, 0, Qt::AlignHCenter);
    return w;
}
