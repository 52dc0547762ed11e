/*
 * Builds the timetable dialogs and a PDF preview page in code, with no form files. A dialog takes
 * its data in the constructor, lays out its widgets, and answers through accept or reject plus
 * something the caller reads: a public field such as programScoala or mod, the valori() getter, or
 * the ascunseSchimbate signal sent while it is still open. The school programme dialog differs: it
 * edits a working copy, m_stare, and sends it to the server itself before it closes. Buttons, rows
 * with an icon, scrolling bodies and icon lists come from the free functions defined here. Where a
 * dialog has a redraw method, the constructor calls it after the widgets it touches exist.
 */
#include "screens/orar/orar_dialoguri.h"

#include "core/api_service.h"
#include "core/app_theme.h"
#include "foundation/json_util.h"
#include "core/orar/orar_logic.h"
#include "core/valori_tastate.h"
#include "platform/system/app_error.h"
#include "platform/system/document_names.h"
#include "platform/system/downloads_file.h"
#include "platform/system/folder_in_words.h"
#include "platform/ui/pdf_page_view.h"
#include "widgets/bara_ecran.h"
#include "widgets/card_clic.h"
#include "widgets/dialog_salvare.h"
#include "widgets/flow_layout.h"
#include "widgets/garda_modificari.h"
#include "widgets/inel_progres.h"
#include "widgets/linie_separare.h"
#include "widgets/lista_carduri.h"
#include "widgets/rand_text_lung.h"
#include "widgets/pictograme.h"
#include "widgets/regula_dialog.h"
#include "widgets/ruleaza_fundal.h"
#include "widgets/snack_bar.h"
#include "widgets/subsol_dialog.h"
#include "widgets/tema.h"
#include "widgets/text_simplu.h"
#include "widgets/verificare_camp.h"
#include "widgets/zona_derulata.h"

#include <algorithm>

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QDateTime>
#include <QTime>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include <qcoro/qcorotask.h>

using namespace Qt::StringLiterals;

namespace orar_ui {

// The icon's colour is found by searching the style sheet for the exact text "color:white":
// kStilPlin has it, so its icon is white, while an empty style gives the dark grey 0x424242. A
// style written "color: white", with a space, would get the grey icon on its coloured background.
QPushButton *butonDialogOrar(const QString &text, const QString &nume, QWidget *parent, const QString &stil,
                             const QString &icon)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(nume);
    if (!icon.isEmpty())
        b->setIcon(kit::pictograma(icon, stil.contains(u"color:white"_s) ? QColor(Qt::white) : QColor(0x42, 0x42, 0x42), 16));
    // With no style given the sheet is left unset, so the button keeps the look it inherits from
    // the application.
    if (!stil.isEmpty())
        b->setStyleSheet(stil);
    return b;
}

// The missing space in "color:white" matters, because butonDialogOrar looks for that exact text to
// choose a white icon. The :disabled rule changes only the background.
const QString kStilPlin = u"QPushButton{background:#1565C0;color:white;border-radius:4px;padding:6px 12px;}"
                          u"QPushButton:disabled{background:#B0BEC5;}"_s;

// A body that scrolls vertically inside a dialog of a fixed width.
QVBoxLayout *corpDerulant(QDialog *d, QVBoxLayout *l, int latime)
{
    // The caller gets the inner layout back and fills it, while the scroll area itself goes into
    // the dialog's layout. What the caller adds to that outer layout before this call stays fixed
    // above the scrolling part, and what it adds afterwards stays fixed below.
    auto *zona = kit::zonaDerulata(d);
    auto *interior = new QWidget(zona);
    // At least that wide, and as wide as the dialog: the footer ends where the content does.
    interior->setMinimumWidth(latime);
    // The layout is in place before setWidget, as QScrollArea expects; widgets added to it later
    // are still shown.
    auto *cl = new QVBoxLayout(interior);
    cl->setContentsMargins(0, 0, 0, 0);
    zona->setWidget(interior);
    // The extra 20 pixels leave room for the vertical scroll bar: a content of 560 asks for an
    // area of 580, so the bar does not force a sideways scroll.
    zona->setMinimumWidth(latime + 20);
    // The stretch of 1 gives the area the dialog's spare height, so a taller window shows more of
    // the content and the footer keeps its own height.
    l->addWidget(zona, 1);
    return cl;
}

// The colour is an ARGB number whose top byte is the opacity, so callers write 0xFF1565C0; the
// same number without the FF would draw a fully transparent icon.
QWidget *randIconText(const QString &icon, QRgb culoare, const QString &text, QWidget *parent, const QString &stil)
{
    auto *w = new QWidget(parent);
    auto *h = new QHBoxLayout(w);
    h->setContentsMargins(0, 2, 0, 2);
    auto *i = new QLabel(w);
    i->setPixmap(kit::pixmapPictograma(icon, QColor::fromRgba(culoare), 16));
    // Aligned to the top so that the icon stays beside the first line when the text takes several.
    h->addWidget(i, 0, Qt::AlignTop);
    h->addWidget(kit::textSimplu(text, w, stil), 1);
    return w;
}


// ---- checklist

DialogChecklist::DialogChecklist(const QList<QJsonObject> &conditii, bool toate, bool flag, int nrClase,
                                 std::function<void(bool)> seteazaFlag, QWidget *parent)
    : QDialog(parent), m_conditii(conditii), m_flag(flag), m_nrClase(nrClase), m_seteazaFlag(std::move(seteazaFlag))
{
    setObjectName(u"dialogChecklist"_s);
    setWindowTitle(toate ? u"Înainte de generarea TUTUROR claselor"_s : u"Înainte de generarea clasei"_s);
    auto *l = new QVBoxLayout(this);
    // The scrolling body is added to the dialog before the row of buttons, which therefore stays
    // visible below it however many conditions there are.
    QVBoxLayout *c = corpDerulant(this, l, 560);
    c->addWidget(randIconText(u"checklist"_s, 0xFF1565C0, windowTitle(), this, u"font-weight:bold;font-size:12pt;"_s));
    c->addWidget(kit::textSimplu(u"Orarul REAL se construiește din cataloagele claselor și din programul școlii. Verificați condițiile:"_s, this));
    auto *cutie = new QFrame(this);
    kit::suprafata(cutie, kit::Suprafata::neutru);
    auto *cl = new QVBoxLayout(cutie);
    auto *bifa = new QCheckBox(u"Completează din planul-cadru ce lipsește din catalog"_s, cutie);
    bifa->setObjectName(u"completeazaDinPlan"_s);
    // The tick is set before the signal is connected. Otherwise an initial true would call
    // m_seteazaFlag as if the user had ticked it, and would run _redeseneaza while m_mesaj and
    // m_genereaza are not yet created.
    bifa->setChecked(m_flag);
    connect(bifa, &QCheckBox::toggled, this, [this](bool on) {
        // The field changes first because _redeseneaza reads m_flag to decide whether generation
        // is blocked. The callback is optional and tells the owner of the setting about each
        // change, so the new value is passed on even if the dialog is then cancelled.
        m_flag = on;
        if (m_seteazaFlag)
            m_seteazaFlag(on);
        _redeseneaza();
    });
    cl->addWidget(bifa);
    cl->addWidget(kit::textSimplu(
        u"Pentru a începe orarul înainte ca diriginții să termine. Ce e deja în catalog se ia de acolo — nu se suprascrie nimic. "
        u"Cadrul se caută în repartiția clasei; unde e ambiguu sau lipsește, ora rămâne FĂRĂ CADRU și se atribuie manual. "
        u"Cât timp există astfel de ore, orarul e ORIENTATIV: nu poate fi încărcat în condică și nu se trimit emailuri."_s,
        cutie, u"color:#757575;font-size:8pt;"_s));
    c->addWidget(cutie);
    for (const QJsonObject &x : m_conditii) {
        const bool ok = orar::toInt(x.value(u"ok"_s)) == 1;
        // Fulfilled wins over blocking: a condition with ok = 1 is green whatever blocant says. An
        // unfulfilled one is red when blocant is 1 and orange otherwise, so orange marks something
        // to look at that is not flagged as a blocker.
        const bool blocant = orar::toInt(x.value(u"blocant"_s)) == 1;
        auto *rand = new QWidget(this);
        rand->setObjectName(u"conditie"_s);
        // The row carries its icon name and colour as properties, since they cannot be read back
        // from the drawn pixmap. They repeat the choices made for the pixmap below, so both places
        // must change together.
        rand->setProperty("icon", ok ? u"check_circle"_s : u"cancel"_s);
        rand->setProperty("culoare", ok ? 0xFF2E7D32u : blocant ? 0xFFB71C1Cu : 0xFFE65100u);
        auto *h = new QHBoxLayout(rand);
        h->setContentsMargins(0, 2, 0, 2);
        auto *i = new QLabel(rand);
        i->setPixmap(kit::pixmapPictograma(ok ? u"check_circle"_s : u"cancel"_s,
                                           QColor::fromRgba(ok ? 0xFF2E7D32 : blocant ? 0xFFB71C1C : 0xFFE65100), 18));
        h->addWidget(i, 0, Qt::AlignTop);
        auto *v = new QVBoxLayout;
        v->addWidget(kit::textSimplu(json::text(x, u"titlu"), rand, u"font-weight:bold;"_s));
        v->addWidget(kit::textSimplu(json::text(x, u"detaliu"), rand, u"color:#757575;"_s));
        h->addLayout(v, 1);
        c->addWidget(rand);
    }
    auto *linie = new QFrame(this);
    linie->setFrameShape(QFrame::HLine);
    c->addWidget(linie);
    c->addWidget(kit::textSimplu(u"Sloturile marcate cu 📌 (fixate) se păstrează. Restul se rescriu."_s, this, u"font-style:italic;"_s));
    // Created empty; _redeseneaza gives it its text and hides it when there is nothing to say.
    m_mesaj = kit::textSimplu(QString(), this, u"color:#B71C1C;"_s);
    m_mesaj->setObjectName(u"mesajBlocat"_s);
    c->addWidget(m_mesaj);
    c->addStretch();
    auto *butoane = new QHBoxLayout;
    QPushButton *program = butonDialogOrar(u"Programul școlii…"_s, u"programScoala"_s, this, {}, u"schedule"_s);
    // Leaving for the school programme also ends in a rejected dialog, so the caller must look at
    // programScoala to tell it from a plain cancel. The field is set before reject(), because
    // whoever listens for the dialog's end may read it at once.
    connect(program, &QPushButton::clicked, this, [this] {
        programScoala = true;
        reject();
    });
    butoane->addWidget(program);
    QDialogButtonBox *subsol = kit::subsolDialog(this);
    butoane->addWidget(subsol, 1);
    QPushButton *renunt = kit::butonSubsol(subsol, u"Renunț"_s, QDialogButtonBox::RejectRole, u"renunt"_s);
    connect(renunt, &QPushButton::clicked, this, &QDialog::reject);
    m_genereaza = kit::butonSubsol(subsol, toate ? u"Generează TOT"_s : u"Generează"_s, QDialogButtonBox::AcceptRole,
                                   u"genereaza"_s);
    m_genereaza->setIcon(kit::pictograma(u"auto_awesome"_s, Qt::white, 16));
    connect(m_genereaza, &QPushButton::clicked, this, &QDialog::accept);
    // Enter starts the generation, but only while _redeseneaza leaves the button enabled.
    m_genereaza->setDefault(true);
    l->addLayout(butoane);
    resize(600, 560);
    // Called last because it writes to both m_mesaj and m_genereaza; it brings the message and the
    // button in line with the initial flag.
    _redeseneaza();
}

// Computes the block message and the state of the generate button from m_conditii, m_flag and
// m_nrClase, so it can be run again after any change of the flag. Having no classes is tested
// first: with 0 classes and a blocked checklist the user reads about the missing classes, since
// ticking the box would not help there.
void DialogChecklist::_redeseneaza()
{
    const bool blocat = orar::checklistBlocat(m_conditii, m_flag);
    if (m_nrClase == 0)
        m_mesaj->setText(u"Nu există nicio clasă pentru anul acesta. Clasele se iau din cataloage, din elevii SIIIR sau din "
                         u"repartiția cadrelor. Importați elevii (raportul 400 / SIIIR) sau completați repartiția cadrelor la clase."_s);
    else if (blocat)
        m_mesaj->setText(u"Nu se poate genera: diriginții trebuie să configureze întâi cataloagele claselor — SAU bifați "
                         u"„Completează din planul-cadru\" pentru un orar orientativ."_s);
    else
        m_mesaj->clear();
    // An empty label is hidden so that it takes no space in the layout. The button needs both an
    // unblocked checklist and at least one class: 12 classes with a blocked list keep it off, and
    // so do 0 classes with a clear one.
    m_mesaj->setVisible(!m_mesaj->text().isEmpty());
    m_genereaza->setEnabled(!blocat && m_nrClase > 0);
}

// ---- validation

DialogValidare::DialogValidare(const QJsonObject &r, QWidget *parent) : QDialog(parent)
{
    setObjectName(u"dialogValidare"_s);
    // Only the list of warnings decides whether the title is green or orange. The states of the
    // table's rows are shown as they come and do not change the title.
    const QJsonArray avertismente = r.value(u"avertismente"_s).toArray();
    const bool curat = avertismente.isEmpty();
    setWindowTitle(curat ? u"Orar conform planului-cadru"_s : u"Validare — atenționări"_s);
    auto *l = new QVBoxLayout(this);
    // Added to the dialog before the scrolling body, so the verdict stays in view while the table
    // scrolls.
    QWidget *titlu = randIconText(curat ? u"check_circle"_s : u"warning"_s, curat ? 0xFF2E7D32 : 0xFFE65100, windowTitle(), this,
                                  u"font-weight:bold;font-size:12pt;"_s);
    titlu->setObjectName(u"titluValidare"_s);
    titlu->setProperty("culoare", curat ? 0xFF2E7D32u : 0xFFE65100u);
    l->addWidget(titlu);
    QVBoxLayout *c = corpDerulant(this, l, 560);
    // A missing total is shown as "?" rather than 0, which would read as a timetable with no
    // hours.
    QLabel *total = kit::textSimplu(u"Total ore/săptămână: "_s + (r.contains(u"total_ore"_s) ? json::text(r, u"total_ore") : u"?"_s), this,
                                   u"font-weight:bold;"_s);
    total->setObjectName(u"totalOre"_s);
    c->addWidget(total);
    auto *tabel = new QWidget(this);
    tabel->setObjectName(u"tabelValidare"_s);
    auto *g = new QGridLayout(tabel);
    g->setSpacing(0);
    // One table cell, used for the header and for the rows. The object name holds the position, so
    // the state of the first discipline, in row 1 and column 3, is cel_1_3. Plain text is forced
    // because the content comes from the response and a "<" in it must not be read as markup.
    const auto cel = [tabel, g](int rand, int col, const QString &text, bool bold, QRgb culoare, bool antet) {
        auto *x = new QLabel(text, tabel);
        x->setTextFormat(Qt::PlainText);
        x->setObjectName(u"cel_%1_%2"_s.arg(rand).arg(col));
        x->setProperty("culoare", culoare);
        // The colour's name() gives #rrggbb without the opacity, which is the form the style sheet
        // takes: 0xFFE65100 becomes #e65100. Both arguments go to a single arg() call, so a
        // percent sign in one of them is not taken as a placeholder.
        x->setStyleSheet(u"QLabel{border:1px solid #E0E0E0;padding:5px 8px;color:%1;%2}"_s.arg(
            QColor::fromRgba(culoare).name(), antet ? u"background:#ECEFF1;"_s : QString()));
        kit::fontLaMarime(x, 12.5, bold ? kit::Greutate::bold : kit::Greutate::normal);
        g->addWidget(x, rand, col);
    };
    const QStringList antete{u"Disciplina"_s, u"Plan"_s, u"Propunere"_s, u"Stare"_s};
    for (int i = 0; i < 4; ++i)
        cel(0, i, antete[i], true, 0xFF000000, true);
    // Row 0 is the header, so the data begins at 1.
    int rand = 1;
    for (const QJsonValue &v : r.value(u"detalii"_s).toArray()) {
        const QJsonObject d = v.toObject();
        cel(rand, 0, json::text(d, u"disciplina"), false, 0xFF000000, false);
        // The two missing values differ on purpose: no hours in the plan is shown as a dash, as
        // the plan has no figure for the discipline, while no proposed hours counts as 0.
        cel(rand, 1, d.contains(u"ore_plan"_s) ? json::text(d, u"ore_plan") : u"—"_s, false, 0xFF000000, false);
        cel(rand, 2, d.contains(u"ore_propunere"_s) ? json::text(d, u"ore_propunere") : u"0"_s, false, 0xFF000000, false);
        const orar::StareValidareText s = orar::stareValidare(d.value(u"stare"_s));
        cel(rand, 3, s.text, true, s.culoare, false);
        ++rand;
    }
    // The stretches add up to 64, so a table 560 wide is split into roughly 262, 105, 105 and 87
    // pixels, as far as the cells' own minimum widths allow. The discipline names get the largest
    // share.
    g->setColumnStretch(0, 30);
    g->setColumnStretch(1, 12);
    g->setColumnStretch(2, 12);
    g->setColumnStretch(3, 10);
    c->addWidget(tabel);
    for (const QJsonValue &a : avertismente) {
        QWidget *w = randIconText(u"warning"_s, 0xFFE65100, json::textForm(a), this);
        w->setObjectName(u"avertisment"_s);
        c->addWidget(w);
    }
    c->addStretch();
    auto *butoane = new QHBoxLayout;
    butoane->addStretch();
    QPushButton *inchide = butonDialogOrar(u"Închide"_s, u"inchide"_s, this);
    connect(inchide, &QPushButton::clicked, this, &QDialog::accept);
    butoane->addWidget(inchide);
    l->addLayout(butoane);
    resize(620, 520);
}

// ---- warnings

// The lines as a card list, each after its icon. A card cuts its title rather than wrap it,
// so a line longer than the list goes on in the card's further lines, whole in its tooltip.
kit::ListaCarduri *listaLiniiCuIcon(const QStringList &linii, const QString &icon, QRgb culoare, const QString &nume,
                                    int latime, QWidget *parent)
{
    // The width is fixed because the rows are split for it before they are shown; a list that
    // could grow or shrink would no longer match the split. For 560 the text is measured against
    // 460.
    auto *lista = new kit::ListaCarduri(parent);
    lista->setObjectName(nume);
    lista->setFixedWidth(latime);
    // The icon, the margins and the scroll bar take about this much of the width.
    const int latimeText = latime - 100;
    // The text is measured with the font of the view that draws it; with another font the break
    // would fall in the wrong place and the title could still be cut.
    const QFont font = lista->vedere()->font();
    QList<kit::RandCard> randuri;
    randuri.reserve(linii.size());
    for (const QString &linie : linii) {
        kit::RandCard r = kit::randTextLung(linie, font, latimeText);
        // The id is the row's position, taken before the append: 0 for the first line, 1 for the
        // second. Two identical lines therefore still have different ids.
        r.id = static_cast<int>(randuri.size());
        r.icon = icon;
        r.culoareIcon = QColor::fromRgba(culoare);
        randuri.append(std::move(r));
    }
    lista->setRanduri(std::move(randuri));
    lista->arataRanduri();
    return lista;
}

DialogAvertismente::DialogAvertismente(const QString &titlu, const QStringList &linii, QWidget *parent) : QDialog(parent)
{
    setObjectName(u"dialogAvertismente"_s);
    // The number of lines goes into the window title, as in "titlu (3)", and the heading and the
    // list's accessible name reuse that title, so the three always agree.
    setWindowTitle(titlu + u" ("_s + QString::number(linii.size()) + u")"_s);
    auto *l = new QVBoxLayout(this);
    l->addWidget(kit::textSimplu(windowTitle(), this, u"font-weight:bold;font-size:12pt;"_s));
    kit::ListaCarduri *lista = listaLiniiCuIcon(linii, u"warning"_s, 0xFFE65100, u"liniiAvertisment"_s, 560, this);
    lista->setAccessibleName(windowTitle());
    l->addWidget(lista, 1);
    auto *butoane = new QHBoxLayout;
    QPushButton *copiazaBtn = butonDialogOrar(u"Copiază"_s, u"copiaza"_s, this, {}, u"content_copy"_s);
    connect(copiazaBtn, &QPushButton::clicked, this, &DialogAvertismente::copiaza);
    QPushButton *pdf = butonDialogOrar(u"Salvează PDF"_s, u"salveazaPdf"_s, this, {}, u"picture_as_pdf"_s);
    connect(pdf, &QPushButton::clicked, this, &DialogAvertismente::salveazaPdf);
    butoane->addWidget(copiazaBtn);
    butoane->addWidget(pdf);
    butoane->addStretch();
    // This is the button that closes the dialog with an accepted result. Copy and PDF are
    // connected to the class's own slots and not to accept.
    QPushButton *am = butonDialogOrar(u"Am înțeles"_s, u"amInteles"_s, this, kStilPlin);
    connect(am, &QPushButton::clicked, this, &QDialog::accept);
    am->setDefault(true);
    butoane->addWidget(am);
    l->addLayout(butoane);
    resize(620, 440);
}

// Shows either a sentence saying there are no conflicts or a list of them, and sizes itself to the
// content. The height starts at 140 for the heading and footer, grows with each line and stops at
// 520, from where the list scrolls.
DialogConflicte::DialogConflicte(const QStringList &linii, QWidget *parent) : QDialog(parent)
{
    setObjectName(u"dialogConflicte"_s);
    setWindowTitle(u"Conflicte de profesor"_s);
    auto *l = new QVBoxLayout(this);
    l->addWidget(randIconText(u"warning"_s, 0xFFB71C1C, windowTitle(), this, u"font-weight:bold;font-size:12pt;"_s));
    int inaltime = 140;
    if (linii.isEmpty()) {
        auto *gol = kit::textSimplu(u"Niciun conflict — niciun cadru nu are ore simultan la clase diferite."_s, this);
        gol->setFixedWidth(560);
        l->addWidget(gol);
        // Takes the spare height in place of the list, so the footer stays at the bottom of an
        // almost empty dialog.
        l->addStretch(1);
    } else {
        kit::ListaCarduri *lista = listaLiniiCuIcon(linii, u"person_off"_s, 0xFFB71C1C, u"liniiConflict"_s, 560, this);
        lista->setAccessibleName(windowTitle());
        l->addWidget(lista, 1);
        // The list is already filled here, so its first row can be measured, and that height
        // stands for every row. With rows of 40 pixels, 5 lines give 140 + 200 = 340, while 10
        // lines give 540, which the resize below cuts to 520.
        inaltime += lista->vedere()->sizeHintForRow(0) * static_cast<int>(linii.size());
    }
    QPushButton *inchide =
        kit::butonSubsol(kit::subsolDialog(this, l), u"Închide"_s, QDialogButtonBox::RejectRole, u"inchide"_s);
    // The reject role only describes the button to the button box; the click accepts the dialog.
    // There is nothing to confirm or undo here.
    connect(inchide, &QPushButton::clicked, this, &QDialog::accept);
    resize(620, std::min(inaltime, 520));
}

// ---- classes shown in the overview

DialogClaseAfisate::DialogClaseAfisate(const QList<QJsonObject> &propuneri, const QSet<int> &ascunse, QWidget *parent)
    : QDialog(parent), m_propuneri(propuneri), m_ascunse(ascunse)
{
    setObjectName(u"dialogClaseAfisate"_s);
    setWindowTitle(u"Clasele afișate în Ansamblu"_s);
    auto *l = new QVBoxLayout(this);
    auto *sus = new QHBoxLayout;
    QPushButton *toate = butonDialogOrar(u"Toate"_s, u"toate"_s, this);
    // The empty set means that nothing is hidden, so every class is shown. The dialog stores what
    // is hidden rather than what is shown, which makes a class whose id is unknown to the set
    // visible by default.
    connect(toate, &QPushButton::clicked, this, [this] { _schimba({}); });
    sus->addWidget(toate);
    QPushButton *niciuna = butonDialogOrar(u"Niciuna"_s, u"niciuna"_s, this);
    connect(niciuna, &QPushButton::clicked, this, [this] {
        // Hiding everything means collecting the id of each proposal; the set replaces the
        // previous one entirely.
        QSet<int> toti;
        for (const QJsonObject &p : std::as_const(m_propuneri))
            toti.insert(orar::toInt(p.value(u"id_clasa"_s)));
        _schimba(toti);
    });
    sus->addWidget(niciuna);
    sus->addStretch(1);
    m_numar = kit::textSimplu(QString(), this, u"color:#616161;"_s);
    m_numar->setObjectName(u"numarAfisate"_s);
    sus->addWidget(m_numar);
    l->addLayout(sus);
    auto *linie = new QFrame(this);
    linie->setFrameShape(QFrame::HLine);
    linie->setStyleSheet(u"color:#E0E0E0;"_s);
    l->addWidget(linie);
    m_lista = new kit::ListaCarduri(this);
    m_lista->setObjectName(u"claseAfisate"_s);
    m_lista->setAccessibleName(windowTitle());
    // The row number is an index into m_propuneri, which holds because _arata builds the rows in
    // the same order and skips none. A row outside the list is ignored. A ticked class is shown,
    // so a tick takes its id out of the hidden set and clearing the tick puts it in.
    connect(m_lista, &kit::ListaCarduri::bifaComutata, this, [this](int rand, bool bifat) {
        if (rand < 0 || rand >= m_propuneri.size())
            return;
        QSet<int> a = m_ascunse;
        const int id = orar::toInt(m_propuneri.at(rand).value(u"id_clasa"_s));
        if (bifat)
            a.remove(id);
        else
            a.insert(id);
        // The list already shows the tick: only the count and the screen follow.
        m_ascunse = std::move(a);
        _numara();
        Q_EMIT ascunseSchimbate(m_ascunse);
    });
    l->addWidget(m_lista, 1);
    QPushButton *gata = kit::butonSubsol(kit::subsolDialog(this, l), u"Gata"_s, QDialogButtonBox::AcceptRole, u"gata"_s);
    connect(gata, &QPushButton::clicked, this, &QDialog::accept);
    resize(380, 460);
    // Fills the list through _arata and not _schimba, so opening the dialog does not send
    // ascunseSchimbate.
    _arata();
}

// Replaces the whole hidden set for the two bulk buttons. Unlike a single tick, this changes many
// rows the list has not redrawn itself, so they are rebuilt before the signal goes out. The signal
// is sent even when the new set equals the old one.
void DialogClaseAfisate::_schimba(QSet<int> ascunse)
{
    m_ascunse = std::move(ascunse);
    _arata();
    Q_EMIT ascunseSchimbate(m_ascunse);
}

void DialogClaseAfisate::_arata()
{
    QList<kit::RandCard> randuri;
    for (const QJsonObject &p : std::as_const(m_propuneri)) {
        const int id = orar::toInt(p.value(u"id_clasa"_s));
        const QString nume = json::text(p, u"nume_clasa");
        kit::RandCard r;
        r.id = id;
        // A class without a name is shown by its id, for example "#17", so its row can still be
        // told from the others.
        r.titlu = nume.isEmpty() ? QString(u"#"_s + json::text(p, u"id_clasa")) : nume;
        r.bifa = !m_ascunse.contains(id);
        randuri.append(std::move(r));
    }
    m_lista->setRanduri(std::move(randuri));
    m_lista->arataRanduri();
    _numara();
}

// Counts by walking the proposals instead of subtracting the size of m_ascunse, because the set it
// was given may hold ids that are not in this list. With 5 proposals and the hidden ids 1, 2 and
// 99, where 99 is not among them, the text is "3 / 5"; a subtraction would give 2.
void DialogClaseAfisate::_numara()
{
    qsizetype afisate = 0;
    for (const QJsonObject &p : std::as_const(m_propuneri))
        afisate += m_ascunse.contains(orar::toInt(p.value(u"id_clasa"_s))) ? 0 : 1;
    m_numar->setText(QString::number(afisate) + u" / "_s + QString::number(m_propuneri.size()));
}

// ---- e-mail

DialogEmail::DialogEmail(const QList<QJsonObject> &profesori, QWidget *parent) : QDialog(parent)
{
    setObjectName(u"dialogEmail"_s);
    setWindowTitle(u"Orarul pe email — profesori"_s);
    // The totals, the list of names without an address and the state of both send buttons come
    // from this one count, so the text and the buttons cannot disagree.
    const orar::NumaratoareEmail n = orar::numaraEmail(profesori);
    auto *l = new QVBoxLayout(this);
    l->addWidget(randIconText(u"mail"_s, 0xFF1565C0, windowTitle(), this, u"font-weight:bold;font-size:12pt;"_s));
    QVBoxLayout *c = corpDerulant(this, l, 560);
    c->addWidget(kit::textSimplu(u"Fiecare profesor primește DOAR orarul lui personal (zilele, orele, disciplina și clasa), pe adresa din contul de cadru."_s,
                                this, u"color:#757575;"_s));
    QLabel *total = kit::textSimplu(u"• Profesori în orar: "_s + QString::number(n.profesori) + u"  ·  cu email: "_s + QString::number(n.cuEmail), this);
    total->setObjectName(u"totalProfesori"_s);
    c->addWidget(total);
    // Green when no changes are waiting to be announced, orange from the first one on.
    QLabel *modificati = kit::textSimplu(u"• Cu modificări neanunțate: "_s + QString::number(n.modificati), this,
                                 u"font-weight:600;color:%1;"_s.arg(n.modificati == 0 ? u"#2E7D32"_s : u"#E65100"_s));
    modificati->setObjectName(u"modificati"_s);
    c->addWidget(modificati);
    // The whole block, heading and hint included, appears only when at least one teacher lacks an
    // address.
    if (!n.faraEmail.isEmpty()) {
        c->addWidget(kit::textSimplu(u"⚠ Fără adresă de email (nu vor primi nimic):"_s, this, u"color:#B71C1C;"_s));
        for (const QString &nume : n.faraEmail) {
            QLabel *rand = kit::textSimplu(u"   "_s + nume, this);
            rand->setObjectName(u"faraEmail"_s);
            c->addWidget(rand);
        }
        c->addWidget(kit::textSimplu(u"   (își setează emailul în aplicația Lumora → Profil)"_s, this, u"color:#757575;font-size:8pt;"_s));
    }
    // The teachers under one heading, folded at first: a click, Enter or the Right key opens it.
    kit::GrupCard detalii;
    detalii.antet.id = u"detalii"_s;
    detalii.antet.titlu = u"Detalii per profesor (ultima trimitere)"_s;
    for (const QJsonObject &p : profesori) {
        // Strict comparison with the JSON value true: a missing field, a number 1 or the text
        // "true" counts as not modified.
        const bool modificat = p.value(u"modificat"_s) == QJsonValue(true);
        const bool areEmail = !json::text(p, u"email").isEmpty();
        kit::RandCard r;
        r.id = int(detalii.randuri.size());
        r.icon = modificat ? u"fiber_new"_s : u"check_circle"_s;
        r.culoareIcon = QColor::fromRgba(modificat ? 0xFFE65100 : 0xFF2E7D32);
        // Gives for example "Popescu — 18 ore", with a note after it when the e-mail text is
        // empty. The same teacher then has both the note here and no message to expect.
        r.titlu = json::text(p, u"nume") + u" — "_s + json::text(p, u"nr_ore") + u" ore"_s
                  + (areEmail ? QString() : u"  (FĂRĂ EMAIL)"_s);
        // An absent trimis_la and an explicit null both mean that nothing was sent yet; otherwise
        // the formatted date is shown on the right.
        r.dreapta = p.contains(u"trimis_la"_s) && !p.value(u"trimis_la"_s).isNull()
                        ? QString(u"trimis: "_s + orar::fmtDataOra(p.value(u"trimis_la"_s)))
                        : u"netrimis"_s;
        detalii.randuri.append(r);
    }
    auto *lista = new kit::ListaCarduri(this);
    lista->setObjectName(u"listaDetalii"_s);
    // The list takes the height of its rows because it sits inside the scrolling body: the body
    // scrolls as a whole, without a second scroll bar inside it.
    lista->setInaltimeDupaRanduri(true);
    lista->setGrupuri({detalii});
    c->addWidget(lista);
    c->addStretch();
    QDialogButtonBox *butoane = kit::subsolDialog(this);
    QPushButton *renunt = kit::butonSubsol(butoane, u"Renunț"_s, QDialogButtonBox::RejectRole, u"renunt"_s);
    connect(renunt, &QPushButton::clicked, this, &QDialog::reject);
    // A second way to send, beside the accept button. The action role does not close a dialog by
    // itself, so the click goes through _trimite like the other one.
    QPushButton *doar = kit::butonSubsol(butoane, u"Doar cei cu modificări ("_s + QString::number(n.modificati) + u")"_s,
                                         QDialogButtonBox::ActionRole, u"doarModificati"_s);
    doar->setIcon(kit::pictograma(u"fiber_new"_s, AppTheme::primary, 16));
    kit::varianta(doar, kit::Varianta::contur);
    // Disabled at 0 modified teachers, as there would be nobody to write to. The button for
    // everybody depends instead on the number of teachers with an address.
    doar->setEnabled(n.modificati >= 1);
    connect(doar, &QPushButton::clicked, this, [this] { _trimite(u"modificati"_s); });
    QPushButton *toti = kit::butonSubsol(butoane, u"Trimite la TOȚI ("_s + QString::number(n.cuEmail) + u")"_s,
                                         QDialogButtonBox::AcceptRole, u"trimiteToti"_s);
    toti->setIcon(kit::pictograma(u"send"_s, Qt::white, 16));
    kit::varianta(toti, kit::Varianta::plin);
    toti->setEnabled(n.cuEmail >= 1);
    connect(toti, &QPushButton::clicked, this, [this] { _trimite(u"toti"_s); });
    l->addWidget(butoane);
    resize(640, 520);
}

// Sends nothing itself: it records the choice, "modificati" or "toti", and closes the dialog as
// accepted. mod is set before accept() so that it is already valid when the caller is told of the
// result; after a cancel it keeps its initial value.
void DialogEmail::_trimite(const QString &ales)
{
    mod = ales;
    accept();
}

// ---- school programme

ProgramScoalaDialog::ProgramScoalaDialog(int idAnScolar, const QJsonObject &raspuns, QWidget *parent)
    : QDialog(parent), m_idAn(idAnScolar), m_stare(orar::stareProgramDin(raspuns))
{
    setObjectName(u"programScoalaDialog"_s);
    setWindowTitle(u"Programul școlii — ore de început, pauze, schimburi, structuri"_s);
    // The size is fixed, so growing content such as more programmes is reached by scrolling in the
    // area below the header.
    setFixedSize(960, 660);
    auto *l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 8);
    auto *antet = new QFrame(this);
    antet->setStyleSheet(u"QFrame{background:#1565C0;}"_s);
    auto *ah = new QHBoxLayout(antet);
    auto *ceas = new QLabel(antet);
    ceas->setPixmap(kit::pixmapPictograma(u"schedule"_s, Qt::white, 20));
    ah->addWidget(ceas);
    ah->addWidget(kit::textSimplu(windowTitle(), antet, u"color:white;font-weight:bold;"_s), 1);
    auto *inchide = new QToolButton(antet);
    inchide->setObjectName(u"inchide"_s);
    inchide->setIcon(kit::pictograma(u"close"_s, Qt::white, 20));
    inchide->setToolTip(u"Închide"_s);
    inchide->setAccessibleName(inchide->toolTip());
    inchide->setStyleSheet(u"border:none;"_s);
    // As the title bar's close: what was changed is asked about first.
    connect(inchide, &QToolButton::clicked, this, &QWidget::close);
    ah->addWidget(inchide);
    l->addWidget(antet);
    auto *zona = new QScrollArea(this);
    zona->setWidgetResizable(true);
    zona->setFrameShape(QFrame::NoFrame);
    auto *interior = new QWidget(zona);
    auto *pagina = new QVBoxLayout(interior);
    // The programmes get a layout of their own inside the page, so _redeseneaza can empty it and
    // build it again without touching the class rows that follow. The page layout belongs to the
    // inner widget, which is therefore what m_corp->parentWidget() returns there.
    m_corp = new QVBoxLayout;
    pagina->addLayout(m_corp);
    pagina->addWidget(kit::linieSeparare(interior));
    pagina->addWidget(kit::textSimplu(u"2. Clasele: structura și schimbul"_s, interior, u"font-weight:bold;font-size:11pt;"_s));
    pagina->addWidget(kit::textSimplu(u"Structura e precompletată din SIIIR (clasele arondate). Bifați schimbul 2 pentru clasele care învață după-amiaza."_s,
                                     interior, u"color:#757575;"_s));
    // A row per class: the name, its structure and its shift, built once (a redraw of the
    // programmes above leaves them and the focus alone).
    m_clase = new QWidget(interior);
    m_clase->setObjectName(u"claseProgram"_s);
    auto *randuriClase = new QVBoxLayout(m_clase);
    randuriClase->setContentsMargins(0, 0, 0, 0);
    randuriClase->setSpacing(4);
    pagina->addWidget(m_clase);
    // Called once, here; the class rows are not part of the redraw.
    _umpleClase();
    pagina->addStretch();
    zona->setWidget(interior);
    l->addWidget(zona, 1);
    auto *linie = new QFrame(this);
    linie->setFrameShape(QFrame::HLine);
    l->addWidget(linie);
    QDialogButtonBox *subsol = kit::subsolDialog(this, l);
    subsol->setContentsMargins(12, 0, 12, 0);
    m_renunt = kit::butonSubsol(subsol, u"Renunț"_s, QDialogButtonBox::RejectRole, u"renunt"_s);
    connect(m_renunt, &QPushButton::clicked, this, &QDialog::reject);
    m_salveazaBtn = kit::butonSubsol(subsol, u"Salvează programul"_s, QDialogButtonBox::AcceptRole, u"salveazaProgram"_s);
    m_salveazaBtn->setIcon(kit::pictograma(u"save"_s, Qt::white, 16));
    connect(m_salveazaBtn, &QPushButton::clicked, this, &ProgramScoalaDialog::_salveaza);
    // Has to follow the creation of m_clase, m_renunt and m_salveazaBtn, because the redraw also
    // sets whether they are enabled.
    _redeseneaza();
    // The starting point for "was anything changed" is the body that would be sent, not the raw
    // response. A value changed and then put back gives an equal body and counts as unchanged.
    // Texts that are not numbers are kept in m_tastate, so they are asked about separately.
    const QJsonObject initial = orar::corpProgram(m_stare);
    auto *garda = new kit::GardaModificari(this, [this, initial] {
        return !m_tastate.isEmpty() || orar::corpProgram(m_stare) != initial;
    });
    garda->setButonSalvare(m_salveazaBtn);
}

// Builds one labelled number field of programme card index. The index must be valid when it is
// called, since the value is read at once. The field writes to m_stare on every keystroke, so a
// redraw loses nothing. The returned widget has no parent yet: the caller has to place it in a
// layout.
QWidget *ProgramScoalaDialog::_numCamp(int index, const QString &cheie, const QString &eticheta, bool goalPermis)
{
    auto *w = new QWidget;
    auto *v = new QVBoxLayout(w);
    v->setContentsMargins(0, 0, 0, 0);
    v->addWidget(kit::textSimplu(eticheta, w, u"color:#616161;font-size:8pt;"_s));
    auto *e = new QLineEdit(w);
    e->setObjectName(u"camp_"_s + cheie);
    e->setFixedWidth(90);
    e->setInputMethodHints(Qt::ImhDigitsOnly);
    // A text that is no whole number stays shown through a redraw, marked, and keeps the
    // programme from being saved as an empty value.
    const QString tastat = u"%1/%2"_s.arg(index).arg(cheie);
    const QJsonValue val = m_stare.program[index].value(cheie);
    // A remembered wrong text comes first, so that a redraw caused by another control does not
    // wipe what the user is typing. Without one, a null or missing value gives an empty field and
    // anything else is shown as text.
    e->setText(m_tastate.contains(tastat) ? m_tastate.value(tastat)
                                          : val.isNull() || val.isUndefined() ? QString() : json::textForm(val));
    new kit::VerificareCamp(e, eticheta, [](const QString &t) { return valori_tastate::numar(t, false).motiv; });
    // textEdited fires for the user's typing and not for setText, so filling the field during a
    // redraw does not write back into the model. The index is captured by value and is right only
    // until the cards are rebuilt.
    connect(e, &QLineEdit::textEdited, this, [this, index, cheie, goalPermis, tastat](const QString &t) {
        // After a deletion the redraw is only queued, so for a moment a field of the old last card
        // can still exist with an index past the end; the test keeps it from writing there.
        if (index < m_stare.program.size())
            m_stare.program[index].insert(cheie, orar::valoareCampNumeric(t, goalPermis));
        // m_tastate holds only texts that are not valid now: correcting "5x" to "50" removes its
        // entry, and with it the reason to count the form as unfinished.
        if (valori_tastate::numar(t, false).ok())
            m_tastate.remove(tastat);
        else
            m_tastate.insert(tastat, t);
    });
    v->addWidget(e);
    return w;
}

// Throws away the programme cards and the printing options and builds them again from m_stare,
// then sets the state of the footer and class rows from m_salvare. It destroys the controls inside
// m_corp, so their own signal handlers must not call it directly; they queue it. _salveaza may
// call it at once, as its button is in the footer, outside m_corp.
void ProgramScoalaDialog::_redeseneaza()
{
    kit::goleste(m_corp);
    QWidget *gazda = m_corp->parentWidget();
    const auto titlu = [this, gazda](const QString &t) { m_corp->addWidget(kit::textSimplu(t, gazda, u"font-weight:bold;font-size:11pt;"_s)); };
    const auto gri = [this, gazda](const QString &t) { m_corp->addWidget(kit::textSimplu(t, gazda, u"color:#757575;"_s)); };
    // The structure box of a programme card. The visible text and the stored value are separate:
    // the empty structure is listed as "Sediul (implicit)" but its item data stays the empty
    // string, which is what goes into m_stare.
    const auto structura = [this](QWidget *parinte, const QString &valoare, std::function<void(const QString &)> seteaza) {
        auto *cb = new QComboBox(parinte);
        cb->setObjectName(u"structura"_s);
        for (const QString &s : std::as_const(m_stare.structuri))
            cb->addItem(s.isEmpty() ? u"Sediul (implicit)"_s : s, s);
        const int i = static_cast<int>(m_stare.structuri.indexOf(valoare));
        // A structure that is not in the list shows the first entry. The model is not changed by
        // this, because activated fires only when the user picks something.
        cb->setCurrentIndex(i < 0 ? 0 : i);
        connect(cb, &QComboBox::activated, this, [this, cb, seteaza](int k) {
            seteaza(cb->itemData(k).toString());
            // Queued so that the redraw runs after the combo box has finished handling its signal;
            // done directly, it would remove the box while its own code is still running.
            QMetaObject::invokeMethod(this, [this] { _redeseneaza(); }, Qt::QueuedConnection);
        });
        return cb;
    };
    titlu(u"1. Programul orar (pe structură și schimb)"_s);
    gri(u"Orele claselor se calculează de aici: ora de început, durata orei, pauzele și pauza mare. Adăugați program separat pentru schimbul 2 sau pentru o structură cu program diferit."_s);
    for (int i = 0; i < m_stare.program.size(); ++i) {
        auto *card = new QFrame(gazda);
        card->setObjectName(u"cardProgram"_s);
        kit::suprafata(card, kit::Suprafata::neutru);
        auto *f = new kit::FlowLayout(card, 8);
        // This reference is used only while the card is being built. The handlers below capture
        // the index instead, because adding or removing a programme can move the objects in the
        // list and leave a reference pointing nowhere.
        const QJsonObject &p = m_stare.program[i];
        f->addWidget(structura(card, json::text(p, u"structura"), [this, i](const QString &s) { m_stare.program[i].insert(u"structura"_s, s); }));
        auto *sch = new QComboBox(card);
        sch->setObjectName(u"schimb"_s);
        sch->addItem(u"Schimbul 1"_s, 1);
        sch->addItem(u"Schimbul 2"_s, 2);
        // Item 0 is shift 1 and item 1 is shift 2; whatever schimbDin does not read as 2 shows as
        // the first shift.
        sch->setCurrentIndex(orar::schimbDin(p.value(u"schimb"_s)) == 2 ? 1 : 0);
        connect(sch, &QComboBox::activated, this, [this, i, sch](int k) {
            m_stare.program[i].insert(u"schimb"_s, sch->itemData(k).toInt());
            QMetaObject::invokeMethod(this, [this] { _redeseneaza(); }, Qt::QueuedConnection);
        });
        f->addWidget(sch);
        auto *start = new QWidget(card);
        auto *sv = new QVBoxLayout(start);
        sv->setContentsMargins(0, 0, 0, 0);
        sv->addWidget(kit::textSimplu(u"Începe la"_s, start, u"color:#616161;font-size:8pt;"_s));
        auto *se = new QLineEdit(orar::textOraStart(p), start);
        se->setObjectName(u"camp_ora_start"_s);
        se->setPlaceholderText(u"HH:MM"_s);
        se->setFixedWidth(70);
        // The check returns an empty string when all is well and otherwise the message to show. An
        // empty field passes. "8:00" and "08:00" are both accepted by the H:mm pattern, while
        // "25:00" gets the message.
        new kit::VerificareCamp(se, u"Începe la"_s, [](const QString &t) {
            const QString ora = t.trimmed();
            return ora.isEmpty() || QTime::fromString(ora, u"H:mm"_s).isValid() ? QString()
                                                                                 : u"„%1” nu este o oră (HH:MM)."_s.arg(ora);
        });
        // The text is stored trimmed at every keystroke, half-typed values included; judging it is
        // left to the check above, which _salveaza relies on before sending.
        connect(se, &QLineEdit::textEdited, this, [this, i](const QString &t) {
            if (i < m_stare.program.size())
                m_stare.program[i].insert(u"ora_start"_s, t.trimmed());
        });
        sv->addWidget(se);
        f->addWidget(start);
        f->addWidget(_numCamp(i, u"durata_ora"_s, u"Ora (min)"_s));
        f->addWidget(_numCamp(i, u"pauza_min"_s, u"Pauza (min)"_s));
        // The only number field created with goalPermis set: this flag goes on to
        // valoareCampNumeric, which uses it when the field is left empty.
        f->addWidget(_numCamp(i, u"pauza_mare_dupa_ora"_s, u"P. mare după"_s, true));
        f->addWidget(_numCamp(i, u"pauza_mare_min"_s, u"P. mare (min)"_s));
        f->addWidget(_numCamp(i, u"nr_ore_max"_s, u"Nr. ore"_s));
        auto *sterge = new QToolButton(card);
        sterge->setObjectName(u"stergeProgram"_s);
        sterge->setIcon(kit::pictograma(u"delete"_s, QColor::fromRgba(0xFFB71C1C), 18));
        sterge->setToolTip(u"Șterge acest program"_s);
        // The last programme cannot be deleted: the button works only from two cards upwards, so
        // the list never becomes empty through it.
        sterge->setEnabled(m_stare.program.size() >= 2);
        // The programme is removed first, then the remembered texts are renumbered with the same
        // index, and only then is the redraw queued. Without the renumbering, a wrong text typed
        // in card 2 would not follow its programme when that becomes card 1.
        connect(sterge, &QToolButton::clicked, this, [this, i] {
            if (i < m_stare.program.size())
                m_stare.program.removeAt(i);
            _mutaTastate(i);
            QMetaObject::invokeMethod(this, [this] { _redeseneaza(); }, Qt::QueuedConnection);
        });
        f->addWidget(sterge);
        m_corp->addWidget(card);
    }
    QPushButton *adauga = butonDialogOrar(u"Adaugă program (schimbul 2 / altă structură)"_s, u"adaugaProgram"_s, gazda, {}, u"add"_s);
    connect(adauga, &QPushButton::clicked, this, [this] {
        // The new programme's shift is worked out from those already present. It is appended at
        // the end, so the existing indexes, and the keys in m_tastate built from them, stay right.
        m_stare.program.append(orar::programNou(orar::schimbProgramNou(m_stare.program)));
        QMetaObject::invokeMethod(this, [this] { _redeseneaza(); }, Qt::QueuedConnection);
    });
    m_corp->addWidget(adauga, 0, Qt::AlignLeft);
    m_corp->addWidget(kit::linieSeparare(gazda));
    titlu(u"Condica pe hârtie — profesori de serviciu"_s);
    gri(u"Câți profesori de serviciu semnează în fiecare zi în condica cadrelor didactice tipărită. De la 2 în sus, sub orar apare tabelul „PROFESORI DE SERVICIU” cu atâtea rânduri de nume și semnătură."_s);
    // A labelled box for one printing option. It works with positions only: curent is the index to
    // show, and seteaza gets the chosen index and turns it into a value. The texts must therefore
    // be in the same order as the values behind them.
    const auto combo = [this, gazda](const QString &nume, const QString &eticheta, const QStringList &texte, int curent,
                                     std::function<void(int)> seteaza) {
        auto *w = new QWidget(gazda);
        auto *h = new QHBoxLayout(w);
        h->setContentsMargins(0, 0, 0, 0);
        h->addWidget(kit::textSimplu(eticheta, w));
        auto *cb = new QComboBox(w);
        cb->setObjectName(nume);
        cb->addItems(texte);
        // A value missing from its list arrives as -1 from indexOf and leaves the box without a
        // selection; the stored value stays as it was until the user chooses another.
        cb->setCurrentIndex(curent);
        connect(cb, &QComboBox::activated, this, [this, seteaza](int k) {
            seteaza(k);
            QMetaObject::invokeMethod(this, [this] { _redeseneaza(); }, Qt::QueuedConnection);
        });
        h->addWidget(cb);
        h->addStretch();
        return w;
    };
    QStringList unuZece;
    for (int i = 1; i <= 10; ++i)
        unuZece.append(QString::number(i));
    // The list begins at 1, so index and value differ by one: 3 teachers select index 2, and
    // picking index 2 stores 3.
    m_corp->addWidget(combo(u"nrProfServiciu"_s, u"Profesori de serviciu pe zi:"_s, unuZece, m_stare.nrProfServiciu - 1,
                            [this](int k) { m_stare.nrProfServiciu = k + 1; }));
    gri(u"Marginile paginii și litera — dacă semnăturile directorului / profesorilor de serviciu trec singure pe o pagină nouă, micșorați marginile sau litera (cu litera mai mică și rândurile tabelului devin mai joase) ca să încapă sub orar."_s);
    QStringList sus;
    for (int v : orar::kMarginiSus)
        sus.append(QString::number(v) + u" mm"_s + (v == 12 ? u" (implicit)"_s : QString()));
    QStringList jos;
    // A margin gets at most one note: 22 is marked as the default, values under 18 as leaving a
    // footer of one row, and one such as 20 gets none.
    for (int v : orar::kMarginiJos)
        jos.append(QString::number(v) + u" mm"_s + (v == 22 ? u" (implicit)"_s : v < 18 ? u" (subsol pe un rând)"_s : QString()));
    QStringList litere;
    // The point becomes the decimal comma, so 8.5 is listed as "8,5". Comparing a double with 9.0
    // is exact here, since 9 has an exact binary form.
    for (double v : orar::kMarimiLitera)
        litere.append(QString::number(v).replace(u'.', u',') + (v == 9.0 ? u" (implicit)"_s : u" — rânduri mai joase"_s));
    auto *trei = new QHBoxLayout;
    trei->addWidget(combo(u"margineSus"_s, u"Marginea de sus (antet):"_s, sus, static_cast<int>(orar::kMarginiSus.indexOf(m_stare.margineSus)),
                          [this](int k) { m_stare.margineSus = orar::kMarginiSus[k]; }));
    trei->addWidget(combo(u"margineJos"_s, u"Spațiul de jos (subsol):"_s, jos, static_cast<int>(orar::kMarginiJos.indexOf(m_stare.margineJos)),
                          [this](int k) { m_stare.margineJos = orar::kMarginiJos[k]; }));
    trei->addWidget(combo(u"marimeLitera"_s, u"Mărimea literei în tabel:"_s, litere,
                          static_cast<int>(orar::kMarimiLitera.indexOf(m_stare.marimeLitera)),
                          [this](int k) { m_stare.marimeLitera = orar::kMarimiLitera[k]; }));
    m_corp->addLayout(trei);
    // The class rows are not rebuilt, so they are switched off and on here together with the
    // footer buttons. While a save runs, the save button also shows the progress ring.
    m_clase->setEnabled(!m_salvare);
    m_renunt->setEnabled(!m_salvare);
    m_salveazaBtn->setEnabled(!m_salvare);
    kit::inelInButon(m_salveazaBtn, m_salvare, 16, Qt::white);
}

// Only appends rows, so a second call would show each class twice. The cast relies on the
// constructor having given m_clase a QVBoxLayout. Each row remembers its index in m_stare.clase, a
// list this dialog edits in place and does not reorder.
void ProgramScoalaDialog::_umpleClase()
{
    auto *randuri = static_cast<QVBoxLayout *>(m_clase->layout());
    for (qsizetype i = 0; i < m_stare.clase.size(); ++i) {
        const QJsonObject &c = m_stare.clase.at(i);
        auto *rand = new QWidget(m_clase);
        rand->setObjectName(u"randClasaProgram"_s);
        auto *h = new QHBoxLayout(rand);
        h->setContentsMargins(0, 0, 0, 0);
        const QString denumire = json::text(c, u"denumire");
        auto *nume = new QLabel(rand);
        nume->setObjectName(u"numeClasa"_s);
        nume->setTextFormat(Qt::PlainText);
        QFont bold = nume->font();
        bold.setBold(true);
        nume->setFont(bold);
        constexpr int kLatimeNume = 200;
        nume->setFixedWidth(kLatimeNume);
        // Measured with the same bold font that the label uses; the normal font is usually
        // narrower and would let the name run past the 200 pixels.
        nume->setText(QFontMetrics(bold).elidedText(denumire, Qt::ElideRight, kLatimeNume));
        // A difference between the two texts means the name was cut, and only then is the full
        // name offered as a tooltip.
        if (nume->text() != denumire)
            nume->setToolTip(denumire);
        h->addWidget(nume);
        auto *structura = new QComboBox(rand);
        structura->setObjectName(u"structuraClasa"_s);
        structura->setAccessibleName(u"Structura clasei "_s + denumire);
        for (const QString &st : std::as_const(m_stare.structuri))
            structura->addItem(st.isEmpty() ? u"Sediul (implicit)"_s : st, st);
        const int k = static_cast<int>(m_stare.structuri.indexOf(json::text(c, u"structura")));
        structura->setCurrentIndex(k < 0 ? 0 : k);
        // Writes only to the model and asks for no redraw: the box already shows the choice and
        // nothing else in the dialog depends on it.
        connect(structura, &QComboBox::activated, this, [this, i, structura](int ales) {
            if (i < m_stare.clase.size())
                m_stare.clase[i].insert(u"structura"_s, structura->itemData(ales).toString());
        });
        h->addWidget(structura, 1);
        const int schimb = orar::schimbDin(c.value(u"schimb"_s));
        for (const int n : {1, 2}) {
            auto *b = new QToolButton(rand);
            b->setObjectName(u"sch"_s + QString::number(n));
            b->setText(u"Sch. "_s + QString::number(n));
            b->setAccessibleName(denumire + u", schimbul "_s + QString::number(n));
            b->setCheckable(true);
            // Automatic exclusion works among buttons with the same parent. Each class has its own
            // row widget, so choosing a shift for one class does not clear that of another.
            b->setAutoExclusive(true);
            // Anything other than 2 checks the first button, so exactly one is checked at the
            // start: a shift of 0 shows as "Sch. 1" and 2 as "Sch. 2".
            b->setChecked(schimb == n || (n == 1 && schimb != 2));
            kit::varianta(b, kit::Varianta::cip);
            connect(b, &QToolButton::clicked, this, [this, i, n] {
                if (i < m_stare.clase.size())
                    m_stare.clase[i].insert(u"schimb"_s, n);
            });
            h->addWidget(b);
        }
        randuri->addWidget(rand);
    }
}

// Renumbers the remembered texts after programme sters is deleted. Keys have the form index/field.
// With sters = 1, "0/durata_ora" stays, every "1/..." is dropped and "2/pauza_min" becomes
// "1/pauza_min". The result goes into a new hash, so the one being walked is not changed and a
// moved key cannot overwrite one not yet read.
void ProgramScoalaDialog::_mutaTastate(int sters)
{
    QHash<QString, QString> ramase;
    for (auto it = m_tastate.cbegin(); it != m_tastate.cend(); ++it) {
        const qsizetype bara = it.key().indexOf(u'/');
        const int index = it.key().left(bara).toInt();
        if (index != sters)
            ramase.insert(QString::number(index > sters ? index - 1 : index) + it.key().mid(bara), it.value());
    }
    m_tastate = std::move(ramase);
}

// Sends the programme and closes the dialog only when the server has accepted it. It does nothing
// while a save is already running or while opresteLaGreseala finds a field in error. After a
// failure m_stare still holds the edits, so the user can try again.
void ProgramScoalaDialog::_salveaza()
{
    if (m_salvare || kit::opresteLaGreseala(this))
        return;
    m_salvare = true;
    // Redrawn after m_salvare is set, which disables the class rows and the footer buttons and
    // shows the ring before the request starts.
    _redeseneaza();
    // The answer can arrive after the dialog is gone; the guarded pointer then becomes null and is
    // tested after the wait before anything is touched.
    QPointer<ProgramScoalaDialog> self(this);
    const QJsonObject corp = orar::corpProgram(m_stare);
    // The lambda captures nothing and gets its data as parameters. Parameters are copied into the
    // coroutine's frame and live until it ends, whereas captures would live in the temporary
    // lambda object, which is destroyed while the request is still waiting.
    kit::ruleazaFundal([](QPointer<ProgramScoalaDialog> self, int an, QJsonObject corp) -> QCoro::Task<> {
        // Esc and the close button wait for the answer, which the dialog then shows.
        const kit::GardaSalvare garda(self);
        try {
            // The arguments are taken out of corp by name, the same body that the change guard
            // compares, so what counts as a change is also what is sent.
            co_await ApiService::instance().genOrarProgramSalveaza(an, corp.value(u"clase"_s).toArray(), corp.value(u"margine_jos"_s).toInt(),
                                                                   corp.value(u"margine_sus"_s).toInt(),
                                                                   corp.value(u"nr_prof_serviciu"_s).toInt(),
                                                                   corp.value(u"marime_litera"_s).toDouble(),
                                                                   corp.value(u"program"_s).toArray());
            if (self)
                self->accept();
        } catch (const AppError &e) {
            if (!self)
                co_return;
            // The flag is cleared before the redraw, because the redraw reads it to enable the
            // buttons again and remove the ring. The message comes last, over a dialog that can be
            // used once more.
            self->m_salvare = false;
            self->_redeseneaza();
            kit::snack(self, u"Eroare la salvare: "_s + e.message(), QColor::fromRgba(0xFFB71C1C), 6000);
        } catch (const std::exception &e) {
            if (!self)
                co_return;
            self->m_salvare = false;
            self->_redeseneaza();
            kit::snack(self, u"Eroare la salvare: "_s + QString::fromUtf8(e.what()), QColor::fromRgba(0xFFB71C1C), 6000);
        }
    }(self, m_idAn, corp));
}

// ---- printout options

DialogOrarUnitate::DialogOrarUnitate(const Valori &v, bool faraAntet, QWidget *parent) : QDialog(parent)
{
    setObjectName(u"dialogOrarUnitate"_s);
    setWindowTitle(u"Orarul unității — document oficial"_s);
    auto *l = new QVBoxLayout(this);
    l->addWidget(randIconText(u"verified"_s, 0xFF1565C0, windowTitle(), this, u"font-weight:bold;font-size:12pt;"_s));
    QVBoxLayout *c = corpDerulant(this, l, 560);
    c->addWidget(kit::textSimplu(u"PDF A4 orizontal, cu antetul unității, pentru organele de control: o secțiune pe fiecare zi (clasele × orele), "
                                u"sinteza pe clase și lista cadrelor didactice. Câmpurile lăsate goale apar pe hârtie ca linii de completat cu pixul."_s,
                                this, u"color:#757575;"_s));
    // One labelled text field. Its object name is more than a label for styling: valori() finds
    // the field by it, so a name changed here has to change there too.
    const auto camp = [this](const QString &nume, const QString &eticheta, const QString &hint, const QString &valoare) {
        auto *w = new QWidget(this);
        auto *v2 = new QVBoxLayout(w);
        v2->setContentsMargins(0, 0, 0, 0);
        v2->addWidget(kit::textSimplu(eticheta, w, u"color:#616161;font-size:8pt;"_s));
        auto *e = new QLineEdit(valoare, w);
        e->setObjectName(nume);
        e->setPlaceholderText(hint);
        v2->addWidget(e);
        return w;
    };
    auto *doi = new QHBoxLayout;
    doi->addWidget(camp(u"nrInregistrare"_s, u"Nr. înregistrare"_s, u"ex. 1234"_s, v.nrInregistrare));
    doi->addWidget(camp(u"dataInregistrare"_s, u"Data înregistrării"_s, u"zz.ll.aaaa"_s, v.dataInregistrare));
    c->addLayout(doi);
    c->addWidget(camp(u"valabil"_s, u"Valabil începând cu data de"_s, u"ex. 15.09.2026"_s, v.valabil));
    c->addWidget(camp(u"avizCa"_s, u"Avizul Consiliului de administrație"_s, u"ex. Hotărârea nr. 12 din 10.09.2026"_s, v.avizCa));
    c->addWidget(camp(u"director"_s, u"Director (nume și prenume)"_s, QString(), v.director));
    c->addWidget(camp(u"intocmit"_s, u"Întocmit (implicit: Comisia pentru întocmirea orarului)"_s,
                      u"ex. Prof. Popescu Ana — responsabil comisie"_s, v.intocmit));
    auto *lista = new QCheckBox(u"Include lista cadrelor didactice cu orele pe zile"_s, this);
    lista->setObjectName(u"listaCadre"_s);
    lista->setChecked(v.listaCadre);
    auto *colorat = new QCheckBox(u"Căsuțe colorate pe discipline (culori deschise)"_s, this);
    colorat->setObjectName(u"colorat"_s);
    colorat->setChecked(v.colorat);
    c->addWidget(lista);
    c->addWidget(colorat);
    // The note about the missing address is only advice; the document can be generated without it.
    if (faraAntet) {
        QLabel *nota = kit::textSimplu(u"Adresa unității nu e completată — o puteți adăuga din „Foi matricole → Date unitate” (apare în antet)."_s,
                                      this, u"color:#E65100;"_s);
        nota->setObjectName(u"notaAntet"_s);
        c->addWidget(nota);
    }
    c->addStretch();
    QDialogButtonBox *butoane = kit::subsolDialog(this, l);
    QPushButton *anuleaza = kit::butonSubsol(butoane, u"Anulează"_s, QDialogButtonBox::RejectRole, u"anuleaza"_s);
    connect(anuleaza, &QPushButton::clicked, this, &QDialog::reject);
    QPushButton *gen = kit::butonSubsol(butoane, u"Generează PDF"_s, QDialogButtonBox::AcceptRole, u"genereazaPdf"_s);
    gen->setIcon(kit::pictograma(u"picture_as_pdf"_s, Qt::white, 16));
    connect(gen, &QPushButton::clicked, this, &QDialog::accept);
    gen->setDefault(true);
    resize(620, 560);
}

// Reads the widgets directly, so it can be called as long as the dialog object exists, also after
// it has closed. Every name must match one given in the constructor: findChild returns null for an
// unknown name and the result is used without a test. Texts are returned exactly as typed, without
// trimming.
DialogOrarUnitate::Valori DialogOrarUnitate::valori() const
{
    const auto t = [this](const char16_t *nume) { return findChild<QLineEdit *>(QString::fromUtf16(nume))->text(); };
    Valori v;
    v.nrInregistrare = t(u"nrInregistrare");
    v.dataInregistrare = t(u"dataInregistrare");
    v.valabil = t(u"valabil");
    v.avizCa = t(u"avizCa");
    v.director = t(u"director");
    v.intocmit = t(u"intocmit");
    v.listaCadre = findChild<QCheckBox *>(u"listaCadre"_s)->isChecked();
    v.colorat = findChild<QCheckBox *>(u"colorat"_s)->isChecked();
    return v;
}

// An explanation with a choice and no data of its own: the caller needs only the accepted or
// rejected result. It sets just a minimum width, so the height follows the text.
DialogOrarInformativ::DialogOrarInformativ(QWidget *parent) : QDialog(parent)
{
    setObjectName(u"dialogOrarInformativ"_s);
    setWindowTitle(u"Orar informativ (din planurile-cadru)"_s);
    auto *l = new QVBoxLayout(this);
    l->addWidget(randIconText(u"info"_s, 0xFFE64A19, windowTitle(), this, u"font-weight:bold;font-size:12pt;"_s));
    l->addWidget(kit::textSimplu(u"Generează un orar ORIENTATIV folosind DOAR planurile-cadru (trunchiul comun), cu profesori generici "
                                u"(Prof. 1, Prof. 2...). Se poate DOAR lista — nu se salvează și nu se încarcă în condică."_s,
                                this, u"font-weight:600;"_s));
    l->addWidget(kit::textSimplu(u"Orarul ADEVĂRAT se poate construi abia după ce:"_s, this, u"font-weight:bold;"_s));
    for (const QString &t :
         {u"1. Secretarul completează „Prima pagină catalog\" (butonul ✎) pentru fiecare clasă — nivelul de studiu, iar la liceu filiera/profilul/specializarea."_s,
          u"2. Diriginții configurează catalogul fiecărei clase: disciplinele pe coloane, fiecare cu profesorul ei (Purtarea pe coloana 25)."_s,
          u"3. Reveniți aici și apăsați „Generează\" — orarul real, cu profesorii adevărați și verificarea conflictelor."_s,
          u"4. Ajustați prin tragere, apoi „Încarcă în condică\" și trimiteți orarul pe email profesorilor."_s})
        l->addWidget(kit::textSimplu(t, this));
    QDialogButtonBox *butoane = kit::subsolDialog(this, l);
    QPushButton *renunta = kit::butonSubsol(butoane, u"Renunță"_s, QDialogButtonBox::RejectRole, u"renunta"_s);
    connect(renunta, &QPushButton::clicked, this, &QDialog::reject);
    QPushButton *gen = kit::butonSubsol(butoane, u"Generează și listează"_s, QDialogButtonBox::AcceptRole,
                                        u"genereazaListeaza"_s);
    gen->setIcon(kit::pictograma(u"picture_as_pdf"_s, Qt::white, 16));
    // Orange as the title's icon, 0xE64A19, which sets this indicative timetable apart from the
    // blue used for the titles of the official document.
    kit::butonInCuloare(gen, QColor(0xE6, 0x4A, 0x19));
    connect(gen, &QPushButton::clicked, this, &QDialog::accept);
    gen->setDefault(true);
    setMinimumWidth(560);
}

// ---- preview page

PdfPreviewScreen::PdfPreviewScreen(const QString &titlu, const QByteArray &pdf, const QString &numeFisier, QWidget *parent)
    : kit::PaginaPdf(titlu, QColor::fromRgba(0xFF0D47A1), parent), m_pdf(pdf), m_numeFisier(numeFisier)
{
    setObjectName(u"pdfPreviewScreen"_s);
    QToolButton *deschide = adaugaButon(u"deschidePdf"_s, u"open_in_new"_s, {},
                                        u"Deschide PDF (aplicația de sistem — printezi de acolo)"_s);
    connect(deschide, &QToolButton::clicked, this, &PdfPreviewScreen::_saveAndOpen);
    // The page shows the bytes it also keeps in m_pdf, so the file saved later is identical to
    // what was on the screen.
    arataPdf(m_pdf, u"Documentul nu poate fi afișat."_s);
}

// Saves the shown document under the "Orare" folder of the user's documents and opens it with the
// system's application. Results go out through the mesaj signal, whose second argument is false
// for a saved file and true for an error. Saving and opening are reported separately.
void PdfPreviewScreen::_saveAndOpen()
{
    const QString folder = platform::personalDocumentFolder(platform::PersonalFolder::Documents, u"Orare"_s);
    // The current time is passed in along with the folder and the file name, so the path is worked
    // out anew at each press.
    const QString cale = orar::caleSalvareOrar(folder, m_numeFisier, QDateTime::currentDateTime());
    try {
        // Creates the missing parent folders as well, and is harmless when the folder already
        // exists.
        QDir().mkpath(folder);
        platform::saveToFile(cale, m_pdf);
        // Sent before the attempt to open, so the user learns where the file is even when no
        // application can show it.
        Q_EMIT mesaj(platform::savedFileMessage(cale), false);
        // Prepared in advance because it is used twice, in the notice shown by deschideSiAnunta
        // and in the signal below it. It contains the path, so the file can be found and opened by
        // hand.
        const QString nedeschis = u"Eroare: fișierul nu a putut fi deschis cu aplicația de sistem ("_s
                                  + platform::nativeFilePath(cale) + u")."_s;
        if (!kit::deschideSiAnunta(this, cale,
                                   {.fond = QColor::fromRgba(0xFF2E7D32),
                                    .ms = 3000,
                                    .nedeschis = nedeschis,
                                    .fondNedeschis = QColor::fromRgba(0xFFB71C1C)}))
            Q_EMIT mesaj(nedeschis, true);
    } catch (const AppError &e) {
        // An AppError from saving is both signalled and shown on this page; the file is then not
        // opened, since the exception skips that step.
        Q_EMIT mesaj(u"Eroare: "_s + e.message(), true);
        kit::snack(this, u"Eroare: "_s + e.message(), QColor::fromRgba(0xFFB71C1C), 6000);
    }
}

} // namespace orar_ui
