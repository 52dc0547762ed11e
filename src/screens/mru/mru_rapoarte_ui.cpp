/*
 * Builds the widgets and pages that report screens share: catalogue entries, state pages, the
 * report header, the table's counter, and saving a file. The functions keep no state of their own;
 * callers pass the data in, and the widgets belong to the parent they give. A report page is made
 * in steps: paginaRaport creates the header, the caller fills it, and PaginaRaport::inchide sets
 * it into the page. When the state changes, inlocuieste swaps the old page for a new one. salveaza
 * is the one coroutine, because it waits for the user's answer in a file dialog.
 */
#include "screens/mru/mru_rapoarte_ui.h"

#include "platform/system/downloads_file.h"
#include "platform/ui/file_dialogs.h"
#include "screens/mru/mru_lucrari_ui.h"
#include "widgets/card_clic.h"
#include "widgets/linie_separare.h"
#include "widgets/pagini_stare.h"
#include "widgets/pictograme.h"
#include "widgets/snack_bar.h"
#include "widgets/tabel_raport.h"
#include "widgets/tema.h"
#include "widgets/text_eroare.h"

#include <QColor>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QToolButton>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace rapoarte_ui {

QListWidget *rail(const QList<std::pair<QString, QString>> &sectiuni, QWidget *parent)
{
    auto *rail = new QListWidget(parent);
    rail->setObjectName(u"rail"_s);
    rail->setIconSize(QSize(24, 24));
    rail->setStyleSheet(u"QListWidget { background: white; border: none; border-right: 1px solid #E0E0E0; }"
                        "QListWidget::item { padding: 10px 4px; }"
                        "QListWidget::item:selected { color: #1565C0; font-weight: bold; background: #E3F2FD; }"_s);
    for (const auto &[icon, eticheta] : sectiuni) {
        auto *it = new QListWidgetItem(kit::pictograma(icon, QColor(kAlbastru), 24), eticheta, rail);
        it->setTextAlignment(Qt::AlignCenter);
    }
    // The first section is selected before the caller can connect to the list, so it gets no
    // signal for this choice and must show that section itself.
    rail->setCurrentRow(0);
    return rail;
}

QWidget *bandaGrup(const QString &titlu, const QString &pictograma, QWidget *parinte)
{
    auto *banda = new QFrame(parinte);
    banda->setObjectName(u"bandaGrup"_s);
    kit::suprafata(banda, kit::Suprafata::pagina);
    auto *l = new QHBoxLayout(banda);
    l->setContentsMargins(12, 8, 12, 8);
    auto *icon = new QLabel(banda);
    icon->setPixmap(kit::pixmapPictograma(pictograma, QColor(u"#455A64"_s), 18));
    l->addWidget(icon);
    auto *t = new QLabel(titlu, banda);
    t->setObjectName(u"titluGrup"_s);
    t->setStyleSheet(u"font-weight:bold;"_s);
    l->addWidget(t, 1);
    return banda;
}

// One clickable entry of the catalogue. ales and rosu are independent: either makes the title
// bold, only rosu colours it, and only ales tints the card.
QWidget *intrareCatalog(const QJsonObject &descriptor, bool ales, bool rosu, std::function<void()> laClic,
                        QWidget *parinte)
{
    auto *card = new kit::CardClic(parinte);
    // Going through QVariant turns a numeric value into text too, where QJsonValue::toString would
    // give an empty string. A cheie of c_plan_cadru names the card raport_c_plan_cadru.
    card->setObjectName(u"raport_"_s + descriptor.value(u"cheie"_s).toVariant().toString());
    card->setProperty("ales", ales);
    card->setCursor(Qt::PointingHandCursor);
    // Both styles have a left border of 4px, transparent when not chosen, so the text does not
    // shift when the choice moves. Qt style sheets write the namespace separator as two dashes,
    // hence kit--CardClic.
    card->setStyleSheet(ales ? u"kit--CardClic{background:rgba(21,101,192,26);border-left:4px solid #1565C0;}"_s
                             : u"kit--CardClic{border-left:4px solid transparent;}"_s);
    auto *l = new QVBoxLayout(card);
    l->setContentsMargins(12, 8, 12, 8);
    l->setSpacing(2);
    auto *titlu = new QLabel(descriptor.value(u"titlu"_s).toVariant().toString(), card);
    titlu->setObjectName(u"titluRaport"_s);
    titlu->setTextFormat(Qt::PlainText);
    titlu->setWordWrap(true);
    QString stil = ales || rosu ? u"font-weight:bold;"_s : u"font-weight:500;"_s;
    if (rosu)
        stil += u"color:#D32F2F;"_s;
    titlu->setStyleSheet(stil);
    l->addWidget(titlu);
    const QString descriere = descriptor.value(u"descriere"_s).toVariant().toString();
    if (!descriere.isEmpty()) {
        auto *d = new QLabel(descriere, card);
        d->setTextFormat(Qt::PlainText);
        d->setWordWrap(true);
        kit::ton(d, kit::Ton::secundar);
        d->setStyleSheet(u"font-size:9pt;"_s);
        l->addWidget(d);
    }
    card->onClick = std::move(laClic);
    return card;
}

QLabel *casetaExplicatie(const QString &text, QWidget *parinte)
{
    auto *l = new QLabel(text, parinte);
    l->setObjectName(u"explicatie"_s);
    l->setTextFormat(Qt::PlainText);
    l->setWordWrap(true);
    kit::suprafata(l, kit::Suprafata::info);
    l->setStyleSheet(u"padding:8px 10px;"_s);
    return l;
}

QLabel *textEroare(const QString &text, QWidget *parinte)
{
    auto *t = kit::textEroareCentrat(u"eroare"_s, parinte, text);
    return t;
}

QWidget *eroareCuReincercare(const QString &text, std::function<void()> reincearca, QWidget *parinte)
{
    const kit::PaginaEroare e = kit::paginaEroare(parinte, 0, std::move(reincearca));
    e.text->setObjectName(u"eroare"_s);
    e.text->setText(text);
    kit::ton(e.text, kit::Ton::eroare);
    e.reincearca->setIcon(kit::pictograma(u"refresh"_s, QColor(kAlbastru), 18));
    return e.pagina;
}

// Gives the page to show instead of the report, or null when the report itself can be drawn.
// Loading is tested before the error, so a retry shows the waiting page even if the previous error
// is still set.
QWidget *paginaStareRaport(bool incarca, const std::optional<QString> &eroare, bool lung,
                           std::function<void()> reincearca, QWidget *parinte)
{
    if (incarca)
        return kit::paginaIncarcare(parinte, lung ? u"Se compară fiecare clasă cu planul-cadru (1–2 minute)…"_s
                                                  : u"Se calculează raportul…"_s);
    if (eroare)
        return eroareCuReincercare(*eroare, std::move(reincearca), parinte);
    return nullptr;
}

// The header is created but not yet placed in the page's column: the caller adds its widgets to al
// and then calls inchide.
PaginaRaport paginaRaport(const QString &titlu, QWidget *parinte)
{
    PaginaRaport p;
    p.pagina = new QWidget(parinte);
    p.col = new QVBoxLayout(p.pagina);
    p.col->setContentsMargins(0, 0, 0, 0);
    p.col->setSpacing(0);
    p.antet = new QWidget(p.pagina);
    p.antet->setObjectName(u"antetRaport"_s);
    kit::suprafata(p.antet, kit::Suprafata::alb);
    p.al = new QVBoxLayout(p.antet);
    p.al->setContentsMargins(16, 12, 16, 12);
    p.al->addWidget(titluRaport(titlu, p.antet));
    return p;
}

// Ends the header with the row of controls, then puts the header and a separator into the page.
// Call it once, after the other header widgets and before the table is added to col, since the
// layouts keep the order of these calls.
void PaginaRaport::inchide(QWidget *linie) const
{
    al->addWidget(linie);
    col->addWidget(antet);
    col->addWidget(linieOrizontala(pagina));
}

QLabel *numarRanduri(QWidget *parinte)
{
    auto *l = new QLabel(parinte);
    l->setObjectName(u"numarRanduri"_s);
    return l;
}

// Takes rows that are already filtered and reads filtru only for the sort column and direction.
// The table and the empty text are shown in turn, never together, and the count sets visible
// against total: 3 rows of 120 read "3 din 120 rânduri".
void aratVizibile(kit::TabelRaport *tabel, QLabel *gol, QLabel *numar, const QList<QJsonObject> &coloane,
                  const QList<QJsonObject> &vizibile, const raport_tabel::Filtru &filtru, qsizetype total)
{
    tabel->seteaza(coloane, vizibile, filtru.sortare, filtru.descrescator);
    tabel->setVisible(!vizibile.isEmpty());
    gol->setVisible(vizibile.isEmpty());
    numar->setText(QString::number(vizibile.size()) + u" din "_s + QString::number(total) + u" rânduri"_s);
}

QLabel *textCentratGri(const QString &text, QWidget *parinte)
{
    auto *t = new QLabel(text, parinte);
    t->setObjectName(u"textGol"_s);
    t->setTextFormat(Qt::PlainText);
    t->setWordWrap(true);
    t->setAlignment(Qt::AlignCenter);
    kit::ton(t, kit::Ton::secundar);
    return t;
}

// Asks where to save and returns the path written, or an empty string if the user cancels. The
// parameters are taken by value because a coroutine outlives the call, and references to the
// caller's temporaries could dangle during the wait.
QCoro::Task<QString> salveaza(QWidget *ecran, QByteArray octeti, QString titlu, QString nume, QString extensie)
{
    const QPointer<QWidget> viu(ecran);
    const QStringList filtre{u"Fișier (*.%1)"_s.arg(extensie)};
    QString cale = co_await mru_lucrari::dialoguri().saveAsAsync(ecran, titlu, nume, filtre);
    if (cale.isEmpty())
        co_return QString();
    // The ending is compared without regard to case, so "raport.XLSX" stays as it is, while
    // "raport" becomes "raport.xlsx" and "raport.xls" becomes "raport.xls.xlsx". Only the path is
    // lowered, so extensie must be given in lower case and without the dot.
    if (!cale.toLower().endsWith(u'.' + extensie))
        cale += u'.' + extensie;
    // The file is written even if the screen closed while the dialog was open; only the message
    // below needs the screen.
    platform::saveToFile(cale, octeti);
    // On the panel, not the window: the message goes when another section is chosen (it was
    // left over on the next section's page).
    if (viu)
        kit::anuntaSalvat(viu, cale);
    co_return cale;
}

// A null screen is accepted and shows nothing.
void mesajRosu(QWidget *ecran, const QString &text)
{
    if (ecran)
        kit::snack(ecran, text, QColor(kRosuEroare), 5000);

}

// Swaps the page in a layout and updates the caller's pointer through the reference. vechi may be
// null the first time, but nou must be a different widget, since the old one is scheduled for
// deletion.
void inlocuieste(QVBoxLayout *layout, QWidget *&vechi, QWidget *nou)
{
    if (vechi) {
        layout->removeWidget(vechi);
        // Hidden at once so the two pages are not seen together. Deletion is deferred because the
        // swap may be running from a signal of a button inside the old page.
        vechi->hide();
        vechi->deleteLater();
    }
    vechi = nou;
    layout->addWidget(nou, 1);
    // Shown explicitly, since a child created under an already visible parent starts out hidden.
    nou->show();
}

// Takes the current search text, so a page built anew can keep what was typed.
QLineEdit *campCautare(const QString &text, const QString &indiciu, QWidget *parinte)
{
    auto *camp = new QLineEdit(text, parinte);
    camp->setObjectName(u"cautaRaport"_s);
    camp->setFixedWidth(300);
    camp->setPlaceholderText(indiciu);
    camp->addAction(kit::pictograma(u"search"_s, QColor(u"#757575"_s), 18), QLineEdit::LeadingPosition);
    return camp;
}

QToolButton *butonRecalculeaza(QWidget *parinte)
{
    auto *b = new QToolButton(parinte);
    b->setObjectName(u"recalculeaza"_s);
    b->setToolTip(u"Recalculează"_s);
    b->setAutoRaise(true);
    b->setIcon(kit::pictograma(u"refresh"_s, QColor(kAlbastru), 20));
    return b;
}

QFrame *linieOrizontala(QWidget *parinte)
{
    auto *sep = kit::linieSeparare(parinte);
    return sep;
}

QLabel *titluRaport(const QString &text, QWidget *parinte)
{
    auto *titlu = new QLabel(text, parinte);
    titlu->setObjectName(u"titluRaport"_s);
    titlu->setTextFormat(Qt::PlainText);
    titlu->setWordWrap(true);
    titlu->setStyleSheet(u"font-weight:bold;font-size:16px;"_s);
    return titlu;
}

// Lays out a catalogue screen: an error or a loading page alone, otherwise the list on the left
// and the viewer on the right. The error is tested first, so a failed load with an empty catalogue
// does not look like an endless wait. Both callbacks run during this call, and only when there is
// a catalogue to draw.
QWidget *paginaCatalog(const std::optional<QString> &eroare, bool gol,
                       const std::function<void(QVBoxLayout *lista, QWidget *interior)> &intrari,
                       const std::function<QWidget *(QWidget *pagina)> &vizualizare, QWidget *parinte)
{
    auto *pagina = new QWidget(parinte);
    auto *rand = new QHBoxLayout(pagina);
    rand->setContentsMargins(0, 0, 0, 0);
    rand->setSpacing(0);
    if (eroare) {
        rand->addWidget(textEroare(*eroare, pagina));
        return pagina;
    }
    if (gol) {
        rand->addWidget(kit::paginaIncarcare(pagina));
        return pagina;
    }
    auto *lista = new QScrollArea(pagina);
    lista->setObjectName(u"_lista"_s);
    lista->setFixedWidth(300);
    lista->setWidgetResizable(true);
    lista->setFrameShape(QFrame::NoFrame);
    auto *interior = new QWidget(lista);
    auto *col = new QVBoxLayout(interior);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    intrari(col, interior);
    // The stretch after the last entry takes the spare height, which keeps a short list at the
    // top.
    col->addStretch(1);
    lista->setWidget(interior);
    rand->addWidget(lista);
    auto *linie = new QFrame(pagina);
    linie->setFrameShape(QFrame::VLine);
    kit::ton(linie, kit::Ton::linie);
    rand->addWidget(linie);
    // A null viewer means that no report is chosen. One that is returned gets an explicit show(),
    // as it may be hidden, and _RaportVizualizare starts loading from its show event.
    if (QWidget *viz = vizualizare(pagina)) {
        rand->addWidget(viz, 1);
        viz->show();
    } else {
        rand->addWidget(textCentratGri(u"Alegeți un raport din listă."_s, pagina), 1);
    }
    return pagina;
}

} // namespace rapoarte_ui
