/*
 * Builds the shared parts of the mailing screens and of their history. A screen first takes its
 * root column and bar from baraTrimitere and its body from panouriTrimitere, then appends inputs
 * and the file row to the right panel, where the order of the calls is the order from top to
 * bottom. pornesteTrimitere comes last: it places the body, draws, and queues the load. Coroutines
 * hold the screen through a QPointer, because it can be destroyed while they wait.
 */
#include "screens/cadre_la_clase/corespondenta_comun.h"

#include "foundation/api_errors.h"
#include "core/cadre_clase/corespondenta_logic.h"
#include "core/descarcare_pdf.h"
#include "core/grupare_date.h"
#include "core/sesiune/an_scolar_provider.h"
#include "platform/system/document_names.h"
#include "platform/system/folder_in_words.h"
#include "platform/ui/file_dialogs.h"
#include "widgets/cerc_rotitor.h"
#include "widgets/bara_ecran.h"
#include "widgets/card_clic.h"
#include "widgets/dialog_salvare.h"
#include "widgets/ecran_widget.h"
#include "widgets/lista_carduri.h"
#include "widgets/pagini_stare.h"
#include "widgets/pictograme.h"
#include "widgets/ruleaza_fundal.h"
#include "widgets/snack_bar.h"
#include "widgets/tema.h"
#include "widgets/text_simplu.h"
#include "widgets/tooltip_intarziat.h"
#include "widgets/zona_derulata.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <memory>

using namespace Qt::StringLiterals;

namespace corespondenta_ui {

void mesaj(QWidget *ecran, const QString &text, Culoare culoare, const QString &fisier)
{
    // A caller that has waited may pass a pointer that became null meanwhile; the message is then
    // dropped.
    if (!ecran)
        return;
    // Used only by the two branches that have a close button. Green is tested first with its own
    // colour, so a file passed along with green adds no folder action.
    const QColor fond = culoare == Culoare::Rosu ? QColor(0xB7, 0x1C, 0x1C) : QColor(0xE6, 0x51, 0x00);
    if (culoare == Culoare::Verde)
        kit::snack(ecran, text, QColor(0x2E, 0x7D, 0x32), 4000);
    else if (!fisier.isEmpty())
        kit::snackCuInchidere(ecran, text, kit::actiuneArataInFolder(ecran, fisier), fond, 20000);
    else
        kit::snackCuInchidere(ecran, text, fond, 20000);
}

QLabel *griCoresp(const QString &text, QWidget *parent)
{
    return kit::textSimplu(text, parent, u"color:#757575;"_s);
}

QToolButton *butonBaraCoresp(QWidget *bara, QHBoxLayout *layout, const QString &text, const QString &nume,
                             const QString &pictograma)
{
    QToolButton *b = kit::butonBara(text, text, nume, bara);
    b->setIcon(kit::pictograma(pictograma, Qt::white, 18));
    b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    layout->addWidget(b);
    return b;
}

// The caller must keep `loading` valid for as long as `ecran` lives, since it is a plain pointer
// and only the screen is watched. With no year selected `pas` is skipped, yet `deseneaza` and
// `gata` still run once.
QCoro::Task<> incarcaPentruAn(QWidget *ecran, bool *loading, std::function<void()> deseneaza,
                              std::function<QCoro::Task<>()> pas, std::function<void()> gata)
{
    QPointer<QWidget> self(ecran);
    if (anScolarProvider().state().idSelectat > 0) {
        *loading = true;
        // Drawn with the flag already set, so the screen can show its loading state before `pas`
        // first suspends.
        deseneaza();
        try {
            // `pas` is a by-value parameter kept in this coroutine's frame, so its captures
            // outlive the wait.
            co_await pas();
        } catch (const std::exception &e) {
            // The screen may have gone during the wait; `self` is then null and mesaj ignores the
            // call.
            mesaj(self, mesajEroare(e), Culoare::Rosu);
        }
    }
    // Must come before the flag and the callbacks are touched: they may belong to the screen that
    // has just been destroyed. A failed load also passes here, so the loading state is cleared
    // after an error as well.
    if (!self)
        co_return;
    *loading = false;
    deseneaza();
    gata();
}

kit::BaraEcran baraTrimitere(QWidget *ecran, QVBoxLayout **root, std::function<QCoro::Task<>()> istoric)
{
    *root = new QVBoxLayout(ecran);
    (*root)->setContentsMargins(0, 0, 0, 0);
    (*root)->setSpacing(0);
    kit::BaraEcran bara = kit::baraEcran(QString(), ecran);
    // The stretch goes in before the button and pushes it to the right edge; buttons appended
    // later land to its right.
    bara.layout->addStretch();
    QToolButton *b = butonBaraCoresp(bara.bara, bara.layout, u"Istoric"_s, u"istoric"_s, u"history"_s);
    QObject::connect(b, &QToolButton::clicked, ecran, [istoric = std::move(istoric)] { kit::ruleazaFundal(istoric()); });
    (*root)->addWidget(bara.bara);
    return bara;
}

// A change of year calls `deseneaza` alone; `incarca` is started once, from the timer.
void pornesteTrimitere(QWidget *ecran, QVBoxLayout *root, const PanouriTrimitere &p, std::function<void()> deseneaza,
                       std::function<QCoro::Task<>()> incarca)
{
    root->addWidget(p.corp, 1);
    anScolarProvider().watch(ecran, [deseneaza](const AnScolarState &) { deseneaza(); });
    deseneaza();
    // A zero timer lets the caller finish its own set-up before the load begins. With `ecran` as
    // context, nothing starts if the screen is destroyed first.
    QTimer::singleShot(0, ecran, [incarca = std::move(incarca)] { kit::ruleazaFundal(incarca()); });
}

void comuta(QSet<int> &selectie, int id, bool bifat)
{
    // Both operations are harmless when repeated: ticking a selected id or clearing an absent one
    // leaves the set as it was.
    if (bifat)
        selectie.insert(id);
    else
        selectie.remove(id);
}

std::optional<kit::FisierAles> alegeFisierTrimis(QWidget *ecran, platform::FileDialogs &dialoguri, const QString &titlu,
                                                 const QStringList &filtre, const kit::RefuzMetadate &refuzMetadate,
                                                 const kit::RefuzContinut &refuzContinut,
                                                 const std::function<void(const QString &)> &refuzat)
{
    // The text tells a refusal from a cancellation: both may return no file, but only a refusal
    // leaves something here to report.
    QString refuz;
    std::optional<kit::FisierAles> ales =
        kit::alegeFisier(ecran, dialoguri, titlu, filtre, refuzMetadate, refuzContinut, &refuz);
    if (!refuz.isEmpty())
        refuzat(refuz);
    return ales;
}

QPushButton *butonCoresp(const QString &text, const QString &nume, bool plin, QWidget *parent)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(nume);
    b->setCursor(Qt::PointingHandCursor);
    kit::varianta(b, plin ? kit::Varianta::plin : kit::Varianta::contur);
    return b;
}

QScrollArea *zonaDerulanta(QWidget *parent, QVBoxLayout **layout)
{
    auto *zona = kit::zonaDerulata(parent);
    // Created without a parent because setWidget below hands it to the scroll area, which then
    // owns and deletes it.
    auto *interior = new QWidget;
    *layout = new QVBoxLayout(interior);
    (*layout)->setContentsMargins(0, 0, 0, 0);
    (*layout)->setSpacing(2);
    // Rows keep their own height; the room left stays below them.
    (*layout)->setAlignment(Qt::AlignTop);
    zona->setWidget(interior);
    return zona;
}

// The pages are added in the order of PaginaTrimitere, hint 0, loading 1, panels 2, so the enum's
// values match the stack's indexes. A page inserted between them would shift those after it.
PanouriTrimitere panouriTrimitere(QWidget *parent, int latimeStanga)
{
    PanouriTrimitere p{};
    p.corp = new QStackedWidget(parent);
    QLabel *faraAn = kit::textSimplu(u"Selectează întâi anul școlar din meniu."_s, p.corp);
    faraAn->setObjectName(u"faraAn"_s);
    faraAn->setAlignment(Qt::AlignCenter);
    p.corp->addWidget(faraAn);
    p.corp->addWidget(kit::paginaIncarcare(p.corp));
    auto *panouri = new QWidget(p.corp);
    auto *l = new QHBoxLayout(panouri);
    l->setContentsMargins(0, 0, 0, 0);
    auto *stanga = new QWidget(panouri);
    stanga->setFixedWidth(latimeStanga);
    auto *sl = new QVBoxLayout(stanga);
    p.rezumat = griCoresp(QString(), stanga);
    p.rezumat->setObjectName(u"rezumat"_s);
    sl->addWidget(p.rezumat);
    // Stays empty here; the screen fills it, and addLayout gives it to the left column.
    p.butoaneSelectie = new QHBoxLayout;
    sl->addLayout(p.butoaneSelectie);
    p.bifate = kit::textSimplu(QString(), stanga, u"background:#ECEFF1;padding:6px;font-weight:bold;"_s);
    p.bifate->setObjectName(u"bifate"_s);
    sl->addWidget(p.bifate);
    p.lista = new kit::ListaCarduri(stanga);
    p.lista->setObjectName(u"listaDestinatari"_s);
    // The stretch gives the list all the height left by the lines above it, just as the right
    // panel below takes the width left by the fixed left one.
    sl->addWidget(p.lista, 1);
    l->addWidget(stanga);
    auto *separator = new QFrame(panouri);
    separator->setFrameShape(QFrame::VLine);
    kit::ton(separator, kit::Ton::linie);
    l->addWidget(separator);
    p.dreapta = new QWidget(panouri);
    p.dreaptaLayout = new QVBoxLayout(p.dreapta);
    l->addWidget(p.dreapta, 1);
    p.corp->addWidget(panouri);
    return p;
}

QLineEdit *campLinie(const QString &eticheta, const QString &nume, const PanouriTrimitere &p)
{
    p.dreaptaLayout->addWidget(kit::textSimplu(eticheta, p.dreapta, u"color:#424242;"_s));
    auto *e = new QLineEdit(p.dreapta);
    e->setObjectName(nume);
    p.dreaptaLayout->addWidget(e);
    return e;
}

QPlainTextEdit *campText(const QString &eticheta, const QString &nume, const PanouriTrimitere &p)
{
    p.dreaptaLayout->addWidget(kit::textSimplu(eticheta, p.dreapta, u"color:#424242;"_s));
    auto *e = new QPlainTextEdit(p.dreapta);
    e->setObjectName(nume);
    // Unlike the single-line input, this one has a stretch and grows with the panel.
    p.dreaptaLayout->addWidget(e, 1);
    return e;
}

// The choose and send buttons are created without text; arataFisier must run once to give them
// their labels and to set whether the remove button shows.
RandFisier randFisier(const PanouriTrimitere &p, const QString &pictograma, const QString &numeAlege,
                      const QString &tooltipScoate, QObject *ecran, std::function<void()> alege,
                      std::function<void()> scoate, std::function<QCoro::Task<>()> trimite)
{
    RandFisier r{};
    auto *rand = new QHBoxLayout;
    r.alege = butonCoresp(QString(), numeAlege, false, p.dreapta);
    r.alege->setIcon(kit::pictograma(pictograma, QColor(0x1565C0), 18));
    rand->addWidget(r.alege);
    r.text = griCoresp(QString(), p.dreapta);
    r.text->setObjectName(u"textFisier"_s);
    r.text->setWordWrap(false);
    // The label's own text width is ignored, so a long file name cannot widen the panel. The
    // layout decides the width, and arataFisier cuts the text to it.
    r.text->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    rand->addWidget(r.text, 1);
    r.scoate = new QToolButton(p.dreapta);
    r.scoate->setObjectName(u"scoateFisier"_s);
    r.scoate->setIcon(kit::pictograma(u"close"_s, QColor(0x757575), 18));
    r.scoate->setToolTip(tooltipScoate);
    rand->addWidget(r.scoate);
    p.dreaptaLayout->addLayout(rand);
    auto *jos = new QHBoxLayout;
    jos->addStretch();
    r.trimite = butonCoresp(QString(), u"trimite"_s, true, p.dreapta);
    jos->addWidget(r.trimite);
    p.dreaptaLayout->addLayout(jos);
    QObject::connect(r.alege, &QPushButton::clicked, ecran, std::move(alege));
    QObject::connect(r.scoate, &QToolButton::clicked, ecran, std::move(scoate));
    // Sending is a coroutine, so it is started in the background, while the other two callbacks
    // are plain functions connected directly.
    QObject::connect(r.trimite, &QPushButton::clicked, ecran,
                     [trimite = std::move(trimite)] { kit::ruleazaFundal(trimite()); });
    return r;
}

void arataFisier(const RandFisier &r, const std::optional<kit::FisierAles> &fisier, const QString &textAlege,
                 const QString &textSchimba, const QString &indiciu, const QString &textTrimite, bool trimitere)
{
    r.alege->setText(fisier ? textSchimba : textAlege);
    const QString text = fisier ? fisier->nume + u"  ("_s + formatMarime(fisier->marime) + u")"_s : indiciu;
    // Cut to the label's width at the time of this call, so a later resize needs another call. The
    // floor of 80 covers a label not yet laid out: a width of 20 cuts at 80, one of 300 at 300.
    r.text->setText(r.text->fontMetrics().elidedText(text, Qt::ElideRight, qMax(80, r.text->width())));
    r.text->setToolTip(kit::tooltipSimplu(text));
    // The label may hold a shortened text, so the whole one is kept beside it.
    r.text->setProperty("textIntreg", text);
    r.scoate->setVisible(fisier.has_value());
    r.trimite->setText(textTrimite);
    kit::cercRotitor(r.trimite, trimitere, Qt::white, 18);
    // The send icon is put back only when no sending is under way, after the spinner has been
    // switched off.
    if (!trimitere)
        r.trimite->setIcon(kit::pictograma(u"send"_s, Qt::white, 18));
    // Disabled during a send, so a second click cannot start another one.
    r.trimite->setEnabled(!trimitere);
}

kit::ListaCarduri *listaIstoric(QWidget *parent, const QJsonArray &items, const QString &numeLista,
                                const std::function<RandIstoric(const QJsonObject &, const QString &ora)> &rand)
{
    QList<QJsonObject> obiecte;
    // An entry that is not an object becomes an empty one and still gets its row.
    for (const QJsonValue &v : items)
        obiecte.append(v.toObject());
    using Datat = std::pair<QJsonObject, std::optional<QDateTime>>;
    // Each item travels with its parsed date, so the row below can format the time without parsing
    // `creat_la` again.
    const QList<RandGrupat<Datat>> grupate = listaGrupataPeDate<QJsonObject, Datat>(
        obiecte, [](const QJsonObject &o) { return parseazaData(o.value(u"creat_la").toVariant()); },
        [](const QJsonObject &o, const std::optional<QDateTime> &data) { return Datat{o, data}; });
    auto *lista = new kit::ListaCarduri(parent);
    lista->setObjectName(numeLista);
    // Each row's opening, none for a date heading.
    auto deschideri = std::make_shared<QList<std::function<void()>>>();
    // Runs parallel to `deschideri`: every row appended to one needs an entry in the other. A
    // heading, two items, a heading and one item give indexes 0 to 4, with empty functions at 0
    // and 3.
    QList<kit::RandCard> randuri;
    for (const RandGrupat<Datat> &r : grupate) {
        kit::RandCard card;
        if (const auto *antet = std::get_if<AntetGrupData>(&r)) {
            card.titluSectiune = true;
            card.titlu = antet->text();
            card.culoareTitlu = QColor(0x54, 0x6E, 0x7A);
            card.dreapta = QString::number(antet->numar.value_or(0));
            randuri.append(std::move(card));
            deschideri->append(std::function<void()>());
            continue;
        }
        const auto &[obiect, data] = std::get<Datat>(r);
        // Called once per item while the list is built, not when a row is clicked.
        const RandIstoric descriere = rand(obiect, oraSauData(data));
        card.icon = descriere.pictograma;
        card.culoareIcon = descriere.culoare;
        card.titlu = descriere.titlu;
        card.titluBold = true;
        card.subtitlu = descriere.subtitlu;
        card.sageata = true;
        randuri.append(std::move(card));
        deschideri->append(descriere.deschide);
    }
    // The lambda shares ownership of the openings, so they last as long as the connection. The
    // last test skips headings, since calling an empty std::function throws.
    QObject::connect(lista, &kit::ListaCarduri::deschide, lista, [deschideri](int rand) {
        if (rand >= 0 && rand < deschideri->size() && deschideri->at(rand))
            deschideri->at(rand)();
    });
    lista->setRanduri(std::move(randuri));
    lista->arataRanduri();
    return lista;
}

// A failed write is thrown to the caller, whereas a file that is written but cannot be opened only
// produces a message with the way to its folder.
void salveazaSiDeschide(QWidget *ecran, const QByteArray &bytes, const QString &numeFisier)
{
    const QString cale = QDir(descarcare_pdf::folderTemporar()).filePath(numeFisier);
    QFile fisier(cale);
    // An earlier file of the same name is overwritten. The flush belongs to the test because
    // written bytes may still sit in the buffer, and a full disk might only show there.
    if (!fisier.open(QIODevice::WriteOnly | QIODevice::Truncate) || fisier.write(bytes) != bytes.size() || !fisier.flush())
        throw AppError(u"Fișierul nu a putut fi scris în "_s + cale + u"."_s);
    // Closed before the default application is asked to read it.
    fisier.close();
    if (!platform::isOpenableDocument(numeFisier)) {
        mesaj(ecran, platform::savedFileMessage(cale, u"Fișier salvat"_s) + u" (nu se deschide automat)."_s,
              Culoare::Portocaliu, cale);
        return;
    }
    QString motiv;
    kit::EcranWidget e(ecran);
    if (!e.deschide(cale, &motiv))
        mesaj(ecran, motiv, Culoare::Rosu, cale);
}

} // namespace corespondenta_ui
