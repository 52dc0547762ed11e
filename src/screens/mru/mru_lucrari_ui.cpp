/*
 * Builds the small widgets the works screens have in common and carries a downloaded workbook to
 * disk. The download runs from `descarcaExcel`, which awaits the bytes, to `_salveazaFisier`,
 * which asks for a place through `dialoguri()`, writes the file and announces it on the screen's
 * window. A wait may outlast the screen, so both hold it in a QPointer and check that before
 * showing a message. The choice of dialogs is process-wide state. A tab calls `paginiTab` once and
 * then `arata` at its redraws.
 */
#include "screens/mru/mru_lucrari_ui.h"

#include "foundation/api_errors.h"
#include "platform/system/downloads_file.h"
#include "platform/system/folder_in_words.h"
#include "platform/ui/file_dialogs.h"
#include "screens/mru/mru_ui.h"
#include "widgets/card_clic.h"
#include "widgets/pagini_stare.h"
#include "widgets/pictograme.h"
#include "widgets/snack_bar.h"
#include "widgets/tema.h"
#include "widgets/text_simplu.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <functional>

using namespace Qt::StringLiterals;

namespace mru_lucrari {

namespace {

// Not owned: whoever sets it keeps the object alive until null is set again, which brings the
// system dialogs back.
platform::FileDialogs *g_dialoguriLucrari = nullptr;

QWidget *gazdaSnackLucrari(QWidget *ecran)
{
    return ecran ? ecran->window() : nullptr;
}

} // namespace

// The system dialogs are built at the first call and live until the program ends, so the reference
// may be used across a wait. A replacement wins for as long as it is set.
platform::FileDialogs &dialoguri()
{
    static platform::SystemFileDialogs sistem;
    return g_dialoguriLucrari ? *g_dialoguriLucrari : sistem;
}

void setDialoguriPentruTeste(platform::FileDialogs *d)
{
    g_dialoguriLucrari = d;
}

QString _mesaj(const std::exception &e)
{
    return faraExceptie(mesajEroare(e));
}

void _snack(QWidget *ecran, const QString &text, const QColor &fond)
{
    kit::snack(gazdaSnackLucrari(ecran), text, fond, 5000);
}

void _snackDeschide(QWidget *ecran, const QString &text, const QString &cale)
{
    kit::anuntaSalvat(gazdaSnackLucrari(ecran), cale, {.text = text, .ms = kit::SnackBar::kPersistent});
}

// The bytes and names come by value because the coroutine goes on after its caller's own may be
// gone. `ecran` itself is used only before the wait, `p` after it.
QCoro::Task<> _salveazaFisier(QWidget *ecran, QByteArray octeti, QString nume, QString ext)
{
    QPointer<QWidget> p(ecran);
    const QStringList filtre{u"Fișier (*.%1)"_s.arg(ext)};
    QString cale = co_await dialoguri().saveAsAsync(ecran, u"Salvează"_s, nume, filtre);
    if (cale.isEmpty())
        co_return;
    // The path is compared in lower case, so "Raport.XLSX" stays as typed and "raport" becomes
    // "raport.xlsx". `ext` must come in lower case and without the dot.
    if (!cale.toLower().endsWith(u'.' + ext))
        cale += u'.' + ext;
    // Written even if the screen closed meanwhile, since the place is already chosen; only the
    // message needs the screen. A failure throws to the awaiting caller.
    platform::saveToFile(cale, octeti);
    if (p)
        _snackDeschide(p, platform::savedFileMessage(cale), cale);
}

QWidget *_eticheta(const lucrari::StareLucrare &stare, double marime, QWidget *parinte)
{
    auto *cutie = new QFrame(parinte);
    cutie->setObjectName(u"etichetaStare"_s);
    kit::suprafataInCuloare(cutie, stare.culoare, 10, stare.culoare, 0.12, 0.5);
    auto *h = new QHBoxLayout(cutie);
    // Over 20 high, so that the 10 px corners round (a larger radius is drawn square).
    h->setContentsMargins(6, 3, 8, 3);
    h->setSpacing(4);
    auto *icon = new QLabel(cutie);
    icon->setObjectName(u"iconStare"_s);
    // The icon is a little larger than the text: a `marime` of 11.5 rounds to 12 and gives 14.
    icon->setPixmap(kit::pixmapPictograma(stare.pictograma, stare.culoare, qRound(marime) + 2));
    h->addWidget(icon);
    auto *text = new QLabel(stare.eticheta, cutie);
    text->setObjectName(u"textStare"_s);
    text->setTextFormat(Qt::PlainText);
    // Exactly the state's colour, as the icon: the kit's text colour would darken the orange.
    text->setStyleSheet(u"QLabel{color:%1;background:transparent;border:none;}"_s.arg(stare.culoare.name()));
    kit::fontLaMarime(text, marime, kit::Greutate::semiBold);
    h->addWidget(text);
    // Maximum keeps the pill at the width of its content when the layout around it has room to
    // spare.
    cutie->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    return cutie;
}

QPushButton *butonPlin(const QString &text, const QString &pictograma, const QColor &culoare, QWidget *parinte)
{
    auto *b = new QPushButton(kit::pictograma(pictograma, Qt::white, 18), text, parinte);
    kit::butonInCuloare(b, QColor(culoare));
    return b;
}

void inContur(QPushButton *b, const QString &pictograma, const QColor &culoare)
{
    b->setIcon(kit::pictograma(pictograma, culoare, 18));
    b->setStyleSheet(u"QPushButton{background:white;color:%1;border:1px solid #BDBDBD;border-radius:4px;"
                     "padding:6px 14px;}QPushButton:disabled{color:#9E9E9E;}"_s
                         .arg(culoare.name()));
}

QPushButton *butonContur(const QString &text, const QString &pictograma, const QColor &culoare, QWidget *parinte)
{
    auto *b = new QPushButton(text, parinte);
    inContur(b, pictograma, culoare);
    return b;
}

QWidget *paginaEroareLucrari(QWidget *parinte, const QString &text, std::function<void()> reincearca)
{
    const kit::PaginaEroare e = kit::paginaEroare(parinte, 0, std::move(reincearca));
    e.text->setObjectName(u"eroareLucrari"_s);
    e.text->setText(text);
    kit::ton(e.text, kit::Ton::eroare);
    inContur(e.reincearca, u"refresh"_s, QColor(0x15, 0x65, 0xC0));
    return e.pagina;
}

QLabel *textGri(const QString &text, QWidget *parinte)
{
    auto *l = new kit::TextInfasurat(text, parinte);
    // Plain text, so a "<" in the text shows as written and is not read as markup.
    l->setTextFormat(Qt::PlainText);
    l->setWordWrap(true);
    kit::ton(l, kit::Ton::secundar);
    return l;
}

// Once per tab, since a widget takes only one layout. The error holder stays empty until `arata`
// has an error to put in it.
PaginiTab paginiTab(QWidget *tab)
{
    PaginiTab p;
    auto *v = new QVBoxLayout(tab);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);
    p.incarcare = kit::paginaIncarcare(tab);
    v->addWidget(p.incarcare);
    p.eroarePagina = new QWidget(tab);
    p.eroareLoc = new QVBoxLayout(p.eroarePagina);
    v->addWidget(p.eroarePagina);
    p.continut = new QWidget(tab);
    p.c = new QVBoxLayout(p.continut);
    p.c->setContentsMargins(0, 0, 0, 0);
    p.c->setSpacing(0);
    v->addWidget(p.continut, 1);
    return p;
}

// Loading wins over the error: with `incarca` true an error text stays hidden and the result is
// false. `continut` is not touched here, so the caller must show or hide it from the result.
bool PaginiTab::arata(bool incarca, const QString &eroare, std::function<void()> reincearca) const
{
    incarcare->setVisible(incarca);
    const bool areEroare = !incarca && !eroare.isEmpty();
    eroarePagina->setVisible(areEroare);
    if (areEroare) {
        // The error page is made anew at each call that has an error; without emptying the place
        // first, the pages would pile up.
        kit::goleste(eroareLoc);
        eroareLoc->addWidget(paginaEroareLucrari(eroarePagina, eroare, std::move(reincearca)));
    }
    return areEroare;
}

// `cere` is held by value, so what it captured lives until the download ends. The one catch covers
// the download, the dialog and the writing, so a caller can clear its busy state after the wait,
// whether the export worked, failed or was cancelled.
QCoro::Task<> descarcaExcel(QWidget *ecran, std::function<QCoro::Task<QByteArray>()> cere, QString nume)
{
    const QPointer<QWidget> self(ecran);
    try {
        const QByteArray xlsx = co_await cere();
        if (!self)
            co_return;
        co_await _salveazaFisier(ecran, xlsx, nume);
    } catch (const std::exception &e) {
        if (self)
            _snack(ecran, u"Excel: "_s + _mesaj(e), mru_ui::kRosu);
    }
}

} // namespace mru_lucrari
