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

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <functional>

using namespace Qt::StringLiterals;

namespace mru_lucrari {

namespace {

platform::FileDialogs *g_dialoguriLucrari = nullptr;

QWidget *gazdaSnackLucrari(QWidget *ecran)
{
    return ecran ? ecran->window() : nullptr;
}

} // namespace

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

QCoro::Task<> _salveazaFisier(QWidget *ecran, QByteArray octeti, QString nume, QString ext)
{
    QPointer<QWidget> p(ecran);
    const QStringList filtre{u"Fișier (*.%1)"_s.arg(ext)};
    QString cale = co_await dialoguri().saveAsAsync(ecran, u"Salvează"_s, nume, filtre);
    if (cale.isEmpty())
        co_return;
    if (!cale.toLower().endsWith(u'.' + ext))
        cale += u'.' + ext;
    platform::saveToFile(cale, octeti);
    if (p)
        _snackDeschide(p, platform::savedFileMessage(cale), cale);
}

QLabel *_eticheta(const lucrari::StareLucrare &stare, double marime, QWidget *parinte)
{
    auto *l = new QLabel(parinte);
    l->setObjectName(u"etichetaStare"_s);
    l->setTextFormat(Qt::PlainText);
    l->setText(stare.eticheta);
    const QColor c = stare.culoare;
    l->setStyleSheet(u"QLabel{color:%1;font-weight:600;font-size:%2pt;background:rgba(%3,%4,%5,31);"
                     "border:1px solid rgba(%3,%4,%5,128);border-radius:10px;padding:1px 6px;}"_s
                         .arg(c.name())
                         .arg(marime)
                         .arg(c.red())
                         .arg(c.green())
                         .arg(c.blue()));
    l->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    return l;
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
    l->setTextFormat(Qt::PlainText);
    l->setWordWrap(true);
    kit::ton(l, kit::Ton::secundar);
    return l;
}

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

bool PaginiTab::arata(bool incarca, const QString &eroare, std::function<void()> reincearca) const
{
    incarcare->setVisible(incarca);
    const bool areEroare = !incarca && !eroare.isEmpty();
    eroarePagina->setVisible(areEroare);
    if (areEroare) {
        kit::goleste(eroareLoc);
        eroareLoc->addWidget(paginaEroareLucrari(eroarePagina, eroare, std::move(reincearca)));
    }
    return areEroare;
}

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
