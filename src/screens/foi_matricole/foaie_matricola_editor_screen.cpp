/*
 * Loads one document, lets the user edit it in three sections, and saves or prints it. The loaded
 * state reaches _arata, which has _umple copy it into m_ed; the widgets are then set from m_ed,
 * and their change signals write back into it. A save sends the contents of m_ed, reloads the
 * document and refills from it, while a PDF is made from the edited copy with no save.
 * m_trebuieUmplut links these paths: while it is set, the widgets do not hold the document, so
 * printing is refused and the next good load fills them.
 */
#include "screens/foi_matricole/foaie_matricola_editor_screen.h"

#include "core/api_service.h"
#include "core/foi_matricole/fm_documente_model.h"
#include "core/limite_data.h"
#include "core/router.h"
#include "screens/foi_matricole/fm_butoane.h"
#include "screens/foi_matricole/grila_discipline_fm.h"
#include "services/foaie_matricola_pdf_service.h"
#include "widgets/card_clic.h"
#include "widgets/avertizeaza_diferente_medii.h"
#include "widgets/bara_ecran.h"
#include "widgets/selector_data.h"
#include "widgets/verificare_camp.h"
#include "widgets/confirma_actiune.h"
#include "widgets/ecran_widget.h"
#include "widgets/garda_modificari.h"
#include "widgets/nume_accesibil.h"
#include "widgets/pagini_stare.h"
#include "widgets/pictograme.h"
#include "widgets/snack_bar.h"
#include "widgets/tema.h"
#include "widgets/text_crescator.h"
#include "widgets/veridan_app_bar.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

const QColor kVerdeEditorFm(0x4C, 0xAF, 0x50);
const QColor kRosuEditorFm(0xF4, 0x43, 0x36);
constexpr int kDurataSnackEditorFm = 1500;

QLabel *labEditorFm(const QString &text, QWidget *parent)
{
    auto *l = fm_ui::text(text, parent);
    kit::ton(l, kit::Ton::secundar);
    l->setStyleSheet(u"font-size: 9pt;font-weight: 600;"_s);
    return l;
}

// A titled frame: the band in the section's colour, edged on its left, over the content.
QWidget *sectiuneEditorFm(const QString &nume, const QString &titlu, const QColor &culoare, QWidget *continut,
                          QWidget *parent)
{
    auto *s = new QWidget(parent);
    s->setObjectName(nume);
    s->setAttribute(Qt::WA_StyledBackground);
    kit::suprafata(s, kit::Suprafata::card);
    auto *l = new QVBoxLayout(s);
    l->setContentsMargins(1, 1, 1, 1);
    l->setSpacing(0);
    auto *banda = fm_ui::text(titlu, s);
    banda->setObjectName(u"titluSectiune"_s);
    banda->setStyleSheet(u"font-weight:bold;font-size:12pt;padding:8px 12px;"_s);
    kit::bandaInCuloare(banda, culoare);
    l->addWidget(banda);
    auto *interior = new QWidget(s);
    auto *il = new QVBoxLayout(interior);
    il->setContentsMargins(12, 10, 12, 10);
    il->addWidget(continut);
    l->addWidget(interior);
    return s;
}

QWidget *notaEditorFm(const QString &nume, const QString &text, QWidget *parent)
{
    auto *n = new QWidget(parent);
    n->setObjectName(nume);
    n->setAttribute(Qt::WA_StyledBackground);
    kit::suprafata(n, kit::Suprafata::avertisment);
    auto *h = new QHBoxLayout(n);
    auto *i = new QLabel(n);
    i->setPixmap(kit::pixmapPictograma(u"info"_s, QColor(0xFB, 0x8C, 0x00), 20));
    h->addWidget(i, 0, Qt::AlignTop);
    auto *t = fm_ui::text(text, n);
    t->setWordWrap(true);
    kit::ton(t, kit::Ton::avertisment);
    h->addWidget(t, 1);
    return n;
}

// Only digits stay, typed or pasted; the caret keeps its place among them.
void doarCifreEditorFm(QLineEdit *camp)
{
    // textEdited comes from the user's edits and not from setText(), so the setText() below does
    // not start this handler again. The caret moves back one place for each dropped character
    // before it: "1a2" with the caret at 3 becomes "12" with the caret at 2.
    QObject::connect(camp, &QLineEdit::textEdited, camp, [camp](const QString &text) {
        QString cifre;
        int caret = camp->cursorPosition();
        for (int i = 0; i < text.size(); ++i) {
            // isDigit() also accepts the digits of other scripts, so the limit of 128 keeps just 0
            // to 9.
            if (text.at(i).isDigit() && text.at(i).unicode() < 128)
                cifre.append(text.at(i));
            else if (i < camp->cursorPosition())
                --caret;
        }
        if (cifre != text) {
            camp->setText(cifre);
            camp->setCursorPosition(std::max(0, caret));
        }
    });
}

// One column of the school years table: the field of the row it edits and its fixed width in
// pixels. The position in the array is also the column number used in the cells' object names.
struct ColoanaPag1Fm
{
    CampPag1Fm camp;
    int latime;
};

} // namespace

FoaieMatricolaEditorScreen::FoaieMatricolaEditorScreen(int id, NivelFM nivel, bool pdfImediat, bool cuXIII,
                                                       QWidget *parent)
    : QWidget(parent), m_id(id), m_nivel(nivel), m_pdfImediat(pdfImediat), m_cuXIII(cuXIII), m_ed(nivel),
      m_ecran(std::make_unique<kit::EcranWidget>(this)),
      m_go([](const QString &cale) { routerProvider().go(cale); }),
      m_push([](const QString &cale) { routerProvider().push(cale); })
{
    setObjectName(u"foaieMatricolaEditorScreen"_s);
    auto *layout = kit::coloanaCuBara(this, new VeridanAppBar(u"Editor foaie matricolă"_s, this));
    // The order in which pages are added is their index: 0 loading, 1 error, 2 editor. _arata and
    // _umple switch by these numbers, so a page added in between would shift them.
    m_pagini = new QStackedWidget(this);
    m_pagini->setObjectName(u"pagini"_s);
    m_pagini->addWidget(kit::paginaIncarcare(m_pagini));
    m_eroare = fm_ui::text({}, m_pagini);
    m_eroare->setObjectName(u"eroareIncarcare"_s);
    m_eroare->setAlignment(Qt::AlignCenter);
    m_eroare->setWordWrap(true);
    kit::ton(m_eroare, kit::Ton::eroare);
    m_eroare->setStyleSheet(u"font-size: 12pt;padding: 24px;"_s);
    m_pagini->addWidget(m_eroare);
    m_corp = new QWidget(m_pagini);
    m_corp->setObjectName(u"corpEditor"_s);
    auto *c = new QVBoxLayout(m_corp);
    c->setContentsMargins(0, 0, 0, 0);
    c->setSpacing(0);
    auto *derulare = new QScrollArea(m_corp);
    derulare->setObjectName(u"derulareEditor"_s);
    derulare->setWidgetResizable(true);
    derulare->setFrameShape(QFrame::NoFrame);
    derulare->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    derulare->setWidget(_buildContinut());
    c->addWidget(derulare, 1);
    c->addWidget(_buildFooter());
    m_pagini->addWidget(m_corp);
    layout->addWidget(m_pagini, 1);

    // Leaving with edits not yet saved asks first: the back arrow, "Înapoi la listă", another
    // menu, sign-out, closing the window.
    QPointer<FoaieMatricolaEditorScreen> self(this);
    // The guard may call these lambdas late, so they hold a QPointer and test it. Before the first
    // filling there is nothing of the user's to lose, which is why umplut() is asked before
    // modificat().
    m_garda = new kit::GardaModificari(this, [self] { return self && self->umplut() && self->m_ed.modificat(); });
    m_garda->setSalvare([self]() -> QCoro::Task<bool> {
        if (!self)
            co_return false;
        co_return co_await self->salveaza();
    });

    // The holder is kept in m_doc, as later steps read its state again instead of keeping a copy.
    // The current state is shown by hand right after watching, since the document may already be
    // loaded and no change would then announce it.
    m_doc = documentCompletProvider().watch({m_id, NivelFM::Valoare(m_nivel)});
    m_doc->watch(this, [this](const StareAsync<DocumentComplet> &s) { _arata(s); });
    _arata(m_doc->state());
}

FoaieMatricolaEditorScreen::~FoaieMatricolaEditorScreen() = default;

void FoaieMatricolaEditorScreen::setNavigare(std::function<void(const QString &)> go,
                                             std::function<void(const QString &)> push)
{
    m_go = std::move(go);
    m_push = std::move(push);
}

void FoaieMatricolaEditorScreen::setEcranApelant(std::unique_ptr<EcranApelant> ecran)
{
    m_ecran = std::move(ecran);
}

// Shows what the document's state calls for. Loading changes nothing once the editor is filled; a
// failure shows the error page; a value always renews the header, but fills the fields only while
// m_trebuieUmplut is set, so a reload does not overwrite what is being typed.
void FoaieMatricolaEditorScreen::_arata(const StareAsync<DocumentComplet> &s)
{
    if (s.loading) {
        // A reload after a save keeps the editor on show.
        if (m_trebuieUmplut)
            m_pagini->setCurrentIndex(0);
        return;
    }
    if (!s.valoare) {
        // From here the fields count as unfilled, even if they were filled before: the next load
        // that succeeds goes through _umple and replaces them.
        m_trebuieUmplut = true;
        m_eroare->setText(u"Eroare încărcare: "_s + s.eroare.value_or(QString()));
        m_pagini->setCurrentIndex(1);
        return;
    }
    _actualizeazaHeader();
    if (!m_trebuieUmplut)
        return;
    m_pagini->setCurrentIndex(0);
    // Several states can arrive before the timer fires; the flag makes them share one filling.
    if (m_umplereProgramata)
        return;
    // One frame with the progress indicator, then the filling.
    m_umplereProgramata = true;
    QTimer::singleShot(0, this, [this] {
        m_umplereProgramata = false;
        // Asked again because the state may have turned into an error since the timer was set, and
        // _umple dereferences the value without a test.
        if (m_trebuieUmplut && m_doc->state().valoare)
            _umple();
    });
}

// Fills the editor from the loaded document, which must be present. m_ed comes first because the
// three redraws read from it. marcheazaSalvat() comes after them: setting the widgets fires their
// change signals and _valoriMaster may put in a default document type, and neither should count as
// an edit by the user.
void FoaieMatricolaEditorScreen::_umple()
{
    m_ed.hidrateaza(*m_doc->state().valoare);
    m_trebuieUmplut = false;
    _valoriMaster();
    _redeseneazaPag1();
    m_grila->redeseneaza();
    m_ed.marcheazaSalvat();
    m_pagini->setCurrentIndex(2);
    _pornestePdfImediat();
}

void FoaieMatricolaEditorScreen::_pornestePdfImediat()
{
    // _umple runs again after a failed load, so the second flag keeps the automatic PDF to one per
    // screen. The timer lets the editor page come up first; m_trebuieUmplut is already false by
    // then, otherwise genereazaPdf would return at once.
    if (!m_pdfImediat || m_pdfAutoPornit)
        return;
    m_pdfAutoPornit = true;
    QTimer::singleShot(0, this, [this] { genereazaPdf(m_cuXIII); });
}

QWidget *FoaieMatricolaEditorScreen::_buildContinut()
{
    // Created before the sections, because their builders take m_continut as parent. They are
    // built empty here; the values come later, from _umple.
    m_continut = new QWidget;
    m_continut->setObjectName(u"continutEditor"_s);
    auto *l = new QVBoxLayout(m_continut);
    l->setContentsMargins(16, 12, 16, 12);
    l->setSpacing(12);
    l->addWidget(_buildHeader());
    l->addWidget(sectiuneEditorFm(u"sectiune1"_s, u"1. Date generale (master)"_s, QColor(0x15, 0x65, 0xC0),
                                  _buildSectiuneMaster(), m_continut));
    l->addWidget(sectiuneEditorFm(u"sectiune2"_s, u"2. Situația școlară generală (a)"_s, QColor(0x2E, 0x7D, 0x32),
                                  _buildSectiunePag1(), m_continut));
    m_grila = new GrilaDisciplineFm(
        m_ed,
        {[this](const QString &text, const QColor &culoare) { _snack(text, culoare); },
         [this](const QString &cale) { m_push(cale); }},
        m_continut);
    l->addWidget(sectiuneEditorFm(u"sectiune3"_s, u"3. Situația școlară pe discipline (b)"_s,
                                  QColor(0xE6, 0x51, 0x00), m_grila, m_continut));
    l->addStretch(1);
    return m_continut;
}

QWidget *FoaieMatricolaEditorScreen::_buildHeader()
{
    auto *card = new QWidget(m_continut);
    card->setObjectName(u"headerCard"_s);
    card->setAttribute(Qt::WA_StyledBackground);
    kit::suprafata(card, kit::Suprafata::info);
    auto *h = new QHBoxLayout(card);
    h->setContentsMargins(16, 12, 16, 12);
    auto *icon = new QLabel(card);
    icon->setPixmap(kit::pixmapPictograma(u"school"_s, QColor(0x15, 0x65, 0xC0), 36));
    h->addWidget(icon);
    auto *v = new QVBoxLayout;
    m_numeHeader = fm_ui::text({}, card);
    m_numeHeader->setObjectName(u"numeHeader"_s);
    m_numeHeader->setStyleSheet(u"font-weight: bold; font-size: 14pt;"_s);
    v->addWidget(m_numeHeader);
    m_detaliiHeader = fm_ui::text({}, card);
    m_detaliiHeader->setObjectName(u"detaliiHeader"_s);
    kit::ton(m_detaliiHeader, kit::Ton::secundar);
    m_detaliiHeader->setStyleSheet(u"font-size: 9pt;"_s);
    v->addWidget(m_detaliiHeader);
    h->addLayout(v, 1);
    return card;
}

void FoaieMatricolaEditorScreen::_actualizeazaHeader()
{
    if (!m_doc->state().valoare)
        return;
    // Read from the loaded document and not from m_ed: a name being typed shows in the header only
    // after it has been saved and loaded again.
    const DocumentComplet &d = *m_doc->state().valoare;
    m_numeHeader->setText(d.master.numelePrenumele.value_or(u"-"_s));
    m_detaliiHeader->setText(u"CNP "_s + QString::number(d.master.cnp) + u"  ·  "_s + fm_lista::eticheta(d.nivel)
                             + u"  ·  "_s + d.master.adeveMatrico.value_or(u"-"_s));
}

QWidget *FoaieMatricolaEditorScreen::_buildSectiuneMaster()
{
    auto *w = new QWidget(m_continut);
    auto *grila = new QGridLayout(w);
    grila->setContentsMargins(0, 0, 0, 0);
    grila->setHorizontalSpacing(12);
    grila->setVerticalSpacing(8);
    // Puts a field under its label in one cell of a grid of six columns. The stretch at the bottom
    // keeps label and field at the top when a neighbour in the same row grows taller.
    auto pune = [&](int rand, int col, int span, const QString &eticheta, QWidget *camp) {
        auto *celula = new QWidget(w);
        auto *v = new QVBoxLayout(celula);
        v->setContentsMargins(0, 0, 0, 0);
        v->setSpacing(2);
        v->addWidget(labEditorFm(eticheta, celula));
        camp->setParent(celula);
        v->addWidget(camp);
        v->addStretch(1);
        grila->addWidget(celula, rand, col, 1, span);
    };
    auto text = [&](const QString &cheie, int maxLinii = 0) {
        auto *t = new kit::TextCrescator(w, maxLinii);
        t->setObjectName(cheie);
        // `cheie` is captured by value, since it is a parameter that ends with this call while the
        // handler lives as long as the field. The same key names the widget, its text in m_ed and
        // its entry in m_campuri, where _valoriMaster looks it up.
        connect(t, &QTextEdit::textChanged, this, [this, t, cheie] { m_ed.texte[cheie] = t->text(); });
        m_campuri.insert(cheie, t);
        return t;
    };
    m_nrRegistru = new QLineEdit(w);
    m_nrRegistru->setObjectName(u"nr_registru"_s);
    m_nrRegistru->setInputMethodHints(Qt::ImhDigitsOnly);
    doarCifreEditorFm(m_nrRegistru);
    connect(m_nrRegistru, &QLineEdit::textChanged, this,
            [this](const QString &t) { m_ed.texte[u"nr_registru"_s] = t; });
    m_campuri.insert(u"nr_registru"_s, m_nrRegistru);
    // Rows of two share the width in halves, rows of three in thirds.
    pune(0, 0, 2, u"Nr. Registru"_s, m_nrRegistru);
    // Any day a registry holds, old pupils' included: a stored day the field could not show
    // would go out as no date at the next save or print.
    const LimiteData limite(QDate(1, 1, 1), QDate(9999, 12, 31));
    m_dataRegistru = new kit::SelectorData(
        limite, std::nullopt,
        {true, u"necompletat (se scrie cu pixul)"_s, u"Șterge data — rămâne goală (se va scrie cu pixul pe PDF)"_s,
         u"dd.MM.yyyy"_s, u"Data registru"_s},
        w);
    m_dataRegistru->setObjectName(u"data_registru"_s);
    connect(m_dataRegistru, &kit::SelectorData::schimbata, this,
            [this](std::optional<QDate> d) { m_ed.dataRegistru = d; });
    pune(0, 2, 2, u"Data registru (apasă × pentru a o lăsa goală)"_s, m_dataRegistru);
    m_tipDoc = new QComboBox(w);
    m_tipDoc->setObjectName(u"adeve_matrico"_s);
    m_tipDoc->addItems({u"FOAIE MATRICOLĂ"_s, u"ADEVERINȚĂ DE STUDII"_s});
    connect(m_tipDoc, &QComboBox::currentTextChanged, this, [this](const QString &t) { m_ed.tipDocument = t; });
    pune(0, 4, 2, u"Tip document"_s, m_tipDoc);
    pune(1, 0, 3, u"Numele și prenumele"_s, text(u"numele_prenumele"_s));
    pune(1, 3, 3, u"Naționalitatea"_s, text(u"nationalitatea"_s));
    pune(2, 0, 6, u"Data și locul nașterii"_s, text(u"data_si_locul_nasterii"_s));
    pune(3, 0, 3, u"Numele și prenumele tatălui"_s, text(u"tata"_s));
    pune(3, 3, 3, u"Numele și prenumele mamei"_s, text(u"mama"_s));
    pune(4, 0, 6, u"Unitatea de învățământ"_s, text(u"unitate"_s));
    pune(5, 0, 3, u"Denumire Minister"_s, text(u"minister"_s));
    pune(5, 3, 3, u"C.I.F. unitate"_s, text(u"cif"_s));
    pune(6, 0, 3, u"Director"_s, text(u"director"_s));
    pune(6, 3, 3, u"Secretar"_s, text(u"secretar"_s));
    pune(7, 0, 6, u"Antet (sub denumire unitate)"_s, text(u"antet"_s, 2));
    pune(8, 0, 6, u"Mențiuni"_s, text(u"mentiuni"_s, 3));
    // Equal stretch makes the six columns equally wide; otherwise the widths would follow the
    // contents, and halves and thirds would not line up from row to row.
    for (int col = 0; col < 6; ++col)
        grila->setColumnStretch(col, 1);
    return w;
}

// Copies the general data from m_ed into the widgets. Each change signal writes the same value
// back, which does no harm but is why the saved mark is set after this call. The cast passes over
// keys whose widget is not a growing text field.
void FoaieMatricolaEditorScreen::_valoriMaster()
{
    for (const QString &cheie : EditorFm::cheiAntet()) {
        if (auto *t = qobject_cast<kit::TextCrescator *>(m_campuri.value(cheie)))
            t->setText(m_ed.text(cheie));
    }
    m_nrRegistru->setText(m_ed.text(u"nr_registru"_s));
    m_dataRegistru->setData(m_ed.dataRegistru);
    const QString tip = m_ed.tipDocument.value_or(u"FOAIE MATRICOLĂ"_s);
    // A stored type outside the two offered is added to the list, so that it can be selected and
    // is not replaced by another at the next save.
    if (m_tipDoc->findText(tip) < 0)
        m_tipDoc->addItem(tip);
    m_tipDoc->setCurrentText(tip);
    // Set directly because the box sends no signal when its text stays the same. With no stored
    // type, `tip` is "FOAIE MATRICOLĂ", which a new box already shows, and m_ed would otherwise
    // keep an empty type.
    m_ed.tipDocument = tip;
}

QWidget *FoaieMatricolaEditorScreen::_buildSectiunePag1()
{
    auto *w = new QWidget(m_continut);
    auto *l = new QVBoxLayout(w);
    l->setContentsMargins(0, 0, 0, 0);
    m_pag1Nota = notaEditorFm(u"notaPag1"_s,
                              u"Nu există rânduri auto-completate. Importul automat se face doar pentru elevii din "
                              u"catalogul online VERIDAN Software. Apasă „Adaugă rând\" pentru a introduce manual."_s,
                              w);
    l->addWidget(m_pag1Nota);
    m_pag1Tabel = new QWidget;
    m_pag1Tabel->setObjectName(u"tabelPag1"_s);
    m_pag1Grila = new QGridLayout(m_pag1Tabel);
    m_pag1Grila->setContentsMargins(0, 0, 0, 0);
    m_pag1Grila->setSpacing(0);
    // The table keeps the size its cells ask for and follows it as rows grow; a narrow window then
    // scrolls sideways instead of squeezing the columns.
    m_pag1Grila->setSizeConstraint(QLayout::SetFixedSize);
    auto *derulare = new kit::DerulareOrizontala(m_pag1Tabel, w);
    derulare->setObjectName(u"derularePag1"_s);
    m_pag1Derulare = derulare;
    l->addWidget(derulare);
    auto *jos = new QHBoxLayout;
    QPushButton *adauga = fm_ui::butonAdaugaRand(u"Adaugă rând"_s, u"adaugaRandPag1"_s, w);
    connect(adauga, &QPushButton::clicked, this, [this] {
        // The model changes first and the table is drawn from it, the same order as in
        // _stergeRandPag1.
        m_ed.adaugaRandPag1();
        _redeseneazaPag1();
    });
    jos->addWidget(adauga);
    jos->addStretch(1);
    m_pag1Numar = fm_ui::text({}, w);
    m_pag1Numar->setObjectName(u"numarPag1"_s);
    kit::ton(m_pag1Numar, kit::Ton::secundar);
    m_pag1Numar->setStyleSheet(u"font-size: 9pt;"_s);
    jos->addWidget(m_pag1Numar);
    l->addLayout(jos);
    return w;
}

// Draws the school years table anew from m_ed.pag1. It has to run after each change in the number
// or order of rows, because the handlers and object names below hold row numbers: after a
// deletion, an old cell would write into the wrong row.
void FoaieMatricolaEditorScreen::_redeseneazaPag1()
{
    kit::goleste(m_pag1Grila);
    static const ColoanaPag1Fm coloane[] = {{CampPag1Fm::ordine, 50},     {CampPag1Fm::unitatea, 280},
                                            {CampPag1Fm::matricol, 140},  {CampPag1Fm::anulForma, 180},
                                            {CampPag1Fm::anulScolar, 100}, {CampPag1Fm::observatii, 200}};
    const QString ultima = m_doc->state().valoare && m_doc->state().valoare->nivel == NivelFM::lic
                               ? u"Filieră/Profil/Specializare/Calificare profesională"_s
                               : u"Observații"_s;
    const QStringList titluri{{}, u"Ord."_s, u"Unitatea de învățământ"_s, u"Nr. matricol"_s,
                              u"Anul și forma de învățământ"_s, u"Anul școlar"_s, ultima};
    for (int col = 0; col < titluri.size(); ++col) {
        auto *t = fm_ui::text(titluri.at(col), m_pag1Tabel);
        t->setObjectName(u"antetPag1_"_s + QString::number(col));
        t->setWordWrap(true);
        // The delete button takes column 0, so headings run one ahead of `coloane`: heading 3,
        // "Nr. matricol", takes its width from coloane[2], which is 140.
        t->setFixedWidth(col == 0 ? 40 : coloane[col - 1].latime);
        t->setStyleSheet(u"background: #2E7D32; color: white; font-weight: bold; padding: 6px 4px;"_s);
        m_pag1Grila->addWidget(t, 0, col);
    }
    for (int r = 0; r < m_ed.pag1.size(); ++r) {
        const RandPag1 rand = m_ed.pag1.at(r);
        auto *sterge = new QPushButton(kit::pictograma(u"delete_outline"_s, QColor(0xD3, 0x2F, 0x2F), 18), {},
                                       m_pag1Tabel);
        sterge->setObjectName(u"stergePag1_"_s + QString::number(r));
        sterge->setToolTip(u"Șterge rând"_s);
        sterge->setFlat(true);
        sterge->setFixedWidth(40);
        connect(sterge, &QPushButton::clicked, this, [this, r] { _stergeRandPag1(r); });
        m_pag1Grila->addWidget(sterge, r + 1, 0, Qt::AlignTop);
        QList<QWidget *> celule;
        for (int col = 0; col < 6; ++col) {
            const CampPag1Fm camp = coloane[col].camp;
            const QString nume = u"pag1_%1_%2"_s.arg(r).arg(col);
            QWidget *celula = nullptr;
            if (camp == CampPag1Fm::ordine) {
                // The text is given before the handler is connected, here and in the branch below,
                // so drawing a cell does not write into the model.
                auto *e = new QLineEdit(EditorFm::textCelulaPag1(rand, camp), m_pag1Tabel);
                e->setFrame(false);
                e->setInputMethodHints(Qt::ImhDigitsOnly);
                doarCifreEditorFm(e);
                connect(e, &QLineEdit::textChanged, this,
                        [this, r, camp](const QString &t) { m_ed.setCelulaPag1(r, camp, t); });
                celula = e;
            } else {
                auto *t = new kit::TextCrescator(m_pag1Tabel);
                t->setFaraChenar(true);
                t->setText(EditorFm::textCelulaPag1(rand, camp));
                connect(t, &QTextEdit::textChanged, this, [this, r, camp, t] { m_ed.setCelulaPag1(r, camp, t->text()); });
                celula = t;
            }
            celula->setObjectName(nume);
            celula->setFixedWidth(coloane[col].latime);
            kit::suprafata(celula, kit::Suprafata::alb);
            m_pag1Grila->addWidget(celula, r + 1, col + 1, Qt::AlignTop);
            celule.append(celula);
        }
        // A cell reads as it is seen: its row's school year (the row's number while it has
        // none), then its column's heading.
        const QString randGol = u"Rândul "_s + QString::number(r + 1);
        QWidget *an = nullptr;
        // Found before any cell is named, because the cells to the left of the school year refer
        // to it as well.
        for (int col = 0; col < 6; ++col)
            if (coloane[col].camp == CampPag1Fm::anulScolar)
                an = celule.at(col);
        for (int col = 0; col < 6; ++col) {
            if (celule.at(col) == an)
                kit::numeCelula(an, randGol, titluri.at(col + 1));
            else
                kit::numeCelula(celule.at(col), an, titluri.at(col + 1), randGol);
        }
    }
    // An empty table is hidden, headings included, and the note about adding rows by hand stands
    // in its place.
    const bool gol = m_ed.pag1.isEmpty();
    m_pag1Nota->setVisible(gol);
    m_pag1Derulare->setVisible(!gol);
    m_pag1Numar->setText(QString::number(m_ed.pag1.size()) + u" rânduri"_s);
}

// A school year goes at once, with no question: leaving the editor unsaved brings it back. The
// focus then stands in the row that took its place, never on the next row's delete button.
void FoaieMatricolaEditorScreen::_stergeRandPag1(int pozitie)
{
    // The position was fixed when the button was drawn, so it is checked against the rows there
    // are now.
    if (pozitie < 0 || pozitie >= m_ed.pag1.size())
        return;
    m_ed.stergeRandPag1(pozitie);
    _redeseneazaPag1();
    // Removing row 2 of rows 0 to 2 leaves two, so min(2, 1) gives row 1 and the focus goes to
    // "pag1_1_1". Removing the last remaining row gives min(0, -1), which is -1, and the focus
    // goes to the add button.
    const int ramas = std::min(pozitie, int(m_ed.pag1.size()) - 1);
    QWidget *tinta = ramas >= 0 ? m_pag1Tabel->findChild<QWidget *>(u"pag1_%1_1"_s.arg(ramas)) : nullptr;
    if (!tinta)
        tinta = m_continut->findChild<QWidget *>(u"adaugaRandPag1"_s);
    fm_ui::focusCandAfisat(tinta);
}

QWidget *FoaieMatricolaEditorScreen::_buildFooter()
{
    auto *f = new QWidget(m_corp);
    m_footer = f;
    f->setObjectName(u"footer"_s);
    f->setAttribute(Qt::WA_StyledBackground);
    kit::suprafata(f, kit::Suprafata::alb);
    auto *h = new QHBoxLayout(f);
    h->setContentsMargins(16, 8, 16, 8);
    auto *inapoi = new QPushButton(kit::pictograma(u"arrow_back"_s, QColor(0x42, 0x42, 0x42), 18), u"Înapoi la listă"_s, f);
    inapoi->setObjectName(u"inapoiLaLista"_s);
    connect(inapoi, &QPushButton::clicked, this, [this] { m_go(u"/foi-matricole"_s); });
    h->addWidget(inapoi);
    h->addStretch(1);
    // Each footer button joins this list, which _stareSalvare walks to disable them during a save;
    // a button left out would stay clickable.
    m_butoaneFooter.append(inapoi);
    auto pdf = [&](const QString &nume, const QString &text, const QColor &culoare, bool cuXIII) {
        auto *b = new QPushButton(kit::pictograma(u"picture_as_pdf"_s, culoare, 18), text, f);
        b->setObjectName(nume);
        connect(b, &QPushButton::clicked, this, [this, cuXIII] { genereazaPdf(cuXIII); });
        h->addWidget(b);
        m_butoaneFooter.append(b);
    };
    // The choice about class XIII is offered for `lic` alone; the other levels have one button,
    // which passes true.
    if (m_nivel == NivelFM::lic) {
        pdf(u"pdfCuXiii"_s, u"PDF (cu cl. XIII)"_s, QColor(0xE6, 0x4A, 0x19), true);
        pdf(u"pdfFaraXiii"_s, u"PDF (fără cl. XIII)"_s, QColor(0x51, 0x2D, 0xA8), false);
    } else {
        pdf(u"genereazaPdf"_s, u"Generează PDF"_s, QColor(0xE6, 0x4A, 0x19), true);
    }
    m_salveaza = new QPushButton(kit::pictograma(u"save"_s, Qt::white, 18), u"Salvează modificările"_s, f);
    m_salveaza->setObjectName(u"salveaza"_s);
    kit::varianta(m_salveaza, kit::Varianta::succes);
    connect(m_salveaza, &QPushButton::clicked, this, [this] { salveaza(); });
    h->addWidget(m_salveaza);
    m_butoaneFooter.append(m_salveaza);
    return f;
}

void FoaieMatricolaEditorScreen::_stareSalvare(bool seSalveaza)
{
    // Besides the grey buttons, this flag stops a second save that does not come from the footer,
    // such as the one the guard for unsaved changes can start.
    m_seSalveaza = seSalveaza;
    for (QPushButton *b : std::as_const(m_butoaneFooter))
        b->setEnabled(!seSalveaza);
    fm_ui::arataSalvarea(m_salveaza, seSalveaza);
    // The sections stay editable: the save sends what they held when it started, and its
    // refill replaces what was typed meanwhile.
}

void FoaieMatricolaEditorScreen::_snack(const QString &text, const QColor &culoare)
{
    kit::snack(m_pagini, text, culoare, kDurataSnackEditorFm);
}

// Notes where the focus is in a form that outlives a redraw: a grid position or a cell name for
// the tables, whose widgets are replaced, and the widget itself for the rest. With the focus
// outside this screen the result stays empty, and _puneFocus then falls back to the first field.
FoaieMatricolaEditorScreen::LocFocus FoaieMatricolaEditorScreen::_locFocus() const
{
    LocFocus loc;
    QWidget *w = QApplication::focusWidget();
    if (!w || !isAncestorOf(w))
        return loc;
    loc.widget = w;
    loc.celulaGrila = m_grila->pozitie(w);
    if (m_pag1Tabel->isAncestorOf(w)) {
        loc.numePag1 = w->objectName();
        // A row's delete button comes back as the row's first cell.
        if (loc.numePag1.startsWith(u"stergePag1_"))
            loc.numePag1 = u"pag1_%1_1"_s.arg(loc.numePag1.mid(11));
    }
    return loc;
}

// Back where the user was: the same control, or the same place in a table drawn anew, or the
// page's first field; never a delete button.
void FoaieMatricolaEditorScreen::_puneFocus(const LocFocus &loc)
{
    if (loc.celulaGrila) {
        m_grila->focuseaza(loc.celulaGrila->first, loc.celulaGrila->second);
        return;
    }
    QWidget *tinta = nullptr;
    if (!loc.numePag1.isEmpty())
        tinta = m_pag1Tabel->findChild<QWidget *>(loc.numePag1);
    else if (loc.widget && loc.widget != m_footer && loc.widget->isVisible() && loc.widget->isEnabled())
        tinta = loc.widget;
    if (!tinta)
        tinta = m_nrRegistru;
    fm_ui::focusCandAfisat(tinta);
}

// Returns true when the work must stop, after pointing the user to the mistake. The fields' own
// checks run first, then the rules of m_ed, whose first mistake is shown and its grid cell
// focused. Saving and printing both pass through here.
bool FoaieMatricolaEditorScreen::_opresteLaGreseala()
{
    // A mistyped registry day would go out as no date.
    if (kit::opresteLaGreseala(m_continut))
        return true;
    const std::optional<EditorFm::Greseala> g = m_ed.primaGreseala();
    if (!g)
        return false;
    kit::snack(m_pagini, g->mesaj, kRosuEditorFm);
    m_grila->focuseaza(g->pozitie, g->celula);
    return true;
}

// Saves the edits and returns true only if all of them were stored; a partial save, a refusal and
// a screen closed meanwhile give false. The screen can be destroyed at each co_await, so `self` is
// tested after each one before any member is touched.
QCoro::Task<bool> FoaieMatricolaEditorScreen::salveaza()
{
    if (m_seSalveaza || _opresteLaGreseala())
        co_return false;
    QPointer<FoaieMatricolaEditorScreen> self(this);
    // Taken before the footer borrows the focus below, or the user's place would be lost.
    LocFocus inainte = _locFocus();
    // The footer's buttons go grey while the save runs: a focused one would hand the focus on
    // down the chain, onto a row's delete button.
    if (m_footer->isAncestorOf(QApplication::focusWidget()))
        m_footer->setFocus(Qt::OtherFocusReason);
    _stareSalvare(true);
    const EditorFm::Salvare s =
        co_await trimiteSalvareFm(ApiService::instance(), m_id, m_nivel, m_ed.cnp, m_ed.corpMaster(),
                                  m_ed.randuriPag1(), m_ed.stersePag1, m_ed.randuriDiscipline(), m_ed.sterseDisc);
    if (!self)
        co_return false;
    // After a full save the deletions are done and must not be sent again, even if the reload
    // below fails. After any other result the lists are not cleared here.
    if (s.reusita()) {
        m_ed.stersePag1.clear();
        m_ed.sterseDisc.clear();
    }
    if (s.reusita() || s.partiala()) {
        // A copy of the shared pointer keeps the holder alive through the wait, even if the screen
        // and its m_doc go away. The reload also notifies _arata, which leaves the filled editor
        // on show.
        std::shared_ptr<DocumentCompletHolder> doc = m_doc;
        doc->invalidate();
        const StareAsync<DocumentComplet> reincarcat = co_await stareIncarcataFm(doc);
        if (!self)
            co_return false;
        // The user may have gone on into another field while the save ran.
        const LocFocus acum = _locFocus();
        if (acum.widget && acum.widget != m_footer)
            inainte = acum;
        // m_trebuieUmplut may have been set by _arata during the wait, if a load failed; the
        // filling is then left to _umple.
        if (reincarcat.valoare && !m_trebuieUmplut) {
            if (s.reusita()) {
                m_ed.hidrateaza(*reincarcat.valoare);
                _valoriMaster();
                m_grila->redeseneaza();
            } else {
                // In a partial save the sections that went through are taken from the reload and
                // the others keep the user's edits. That is why the grid is redrawn only if its
                // section was stored, and why nothing is marked as saved.
                m_ed.preiaSectiuniSalvate(s, *reincarcat.valoare);
                if (s.discipline)
                    m_grila->redeseneaza();
            }
            _redeseneazaPag1();
            if (s.reusita())
                m_ed.marcheazaSalvat();
        } else {
            // The save went through but its result could not be read back, so the fields wait for
            // the next good load to fill them.
            m_trebuieUmplut = true;
        }
    }
    if (s.reusita())
        _snack(u"✓ Salvare reușită"_s, kVerdeEditorFm);
    else
        _snack(u"Eroare salvare: "_s + *s.eroare, kRosuEditorFm);
    // The buttons are enabled before the focus is put back, because _puneFocus refuses a disabled
    // widget: a user who pressed the save button returns to it.
    _stareSalvare(false);
    // With the loading or error page on show, the fields are hidden and the focus is left alone.
    if (m_pagini->currentWidget() == m_corp)
        _puneFocus(inainte);
    co_return s.reusita();
}

// Prints what is in the editor, edits not yet saved included, laid over the loaded document. It
// needs a filled editor and stops at the same mistakes as a save, but stores nothing.
QCoro::Task<> FoaieMatricolaEditorScreen::genereazaPdf(bool cuXIII)
{
    if (!m_doc->state().valoare || m_trebuieUmplut || _opresteLaGreseala())
        co_return;
    QPointer<FoaieMatricolaEditorScreen> self(this);
    try {
        const DocumentComplet doc = m_ed.documentEditat(*m_doc->state().valoare);
        // For these two levels the averages are checked first, and the user may give up on seeing
        // the differences; other levels go straight to the preview.
        if (m_nivel == NivelFM::gim || m_nivel == NivelFM::lic) {
            const QList<DiferentaMedie> diferente = FoaieMatricolaPdfService::verificaDiferenteMedii(doc);
            const bool continua = co_await avertizeazaDiferenteMedii(this, diferente);
            if (!self || !continua)
                co_return;
        }
        FoaieMatricolaPdfService::genereazaSiPreview(m_ecran.get(), doc, cuXIII);
    } catch (const std::exception &e) {
        // The exception may come after the wait above, when the screen can already be gone, so the
        // message is shown only if it still exists.
        if (self)
            _snack(u"Eroare generare PDF: "_s + mesajEroare(e), kRosuEditorFm);
    }
}
