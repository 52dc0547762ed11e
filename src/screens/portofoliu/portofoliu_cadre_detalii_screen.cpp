/*
 * Lays out one teacher's portfolio from the JSON answer that the base class loads with the
 * functions given in the constructor. The answer is split into the teacher, the counters and the
 * documents; the first two fill the header card, the documents become up to two collapsible
 * sections. The counters come from `stats` and are not recounted from the documents. After a ZIP
 * export the base calls back with the answer and the size, from which the closing message is made.
 */
#include "screens/portofoliu/portofoliu_cadre_detalii_screen.h"

#include "core/api_service.h"
#include "foundation/json_util.h"
#include "widgets/arbore_carduri.h"
#include "widgets/lista_carduri.h"
#include "widgets/text_simplu.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <tuple>

using namespace Qt::StringLiterals;
using namespace portofoliu_sec;

namespace {

// A missing, null or wrongly typed value becomes an empty object, so the layout code can look up
// keys without checking first.
QJsonObject obiectCadruDetalii(const QJsonValue &v)
{
    return v.isObject() ? v.toObject() : QJsonObject{};
}

// A missing counter reads as "0", so a badge is not left with a bare label. A key that is present
// goes through json::text whatever its type.
QString numarStatsCadru(const QJsonObject &stats, const QString &cheie)
{
    return stats.contains(cheie) ? json::text(stats, cheie) : u"0"_s;
}

} // namespace

// The two functions capture nothing and fetch the service when called, so the base can keep them
// for as long as it likes.
PortofoliuCadreDetaliiScreen::PortofoliuCadreDetaliiScreen(QString cnp, QString nume, QWidget *parent)
    : PortofoliuDetaliiSec(std::move(cnp), std::move(nume),
                           {[](QString c) { return ApiService::instance().getDocsCadru(std::move(c)); },
                            [](QString c) { return ApiService::instance().getZipPortofoliuCadru(std::move(c)); }},
                           {u"Salvează portofoliul cadrului"_s, u"portofoliu_cadru.zip"_s, true}, parent)
{
    setObjectName(u"portofoliuCadreDetaliiScreen"_s);
}

PortofoliuCadreDetaliiScreen::~PortofoliuCadreDetaliiScreen() = default;

// The order of the calls is the order on the page: header card first, then the document list,
// which takes the remaining height through its stretch of 1.
void PortofoliuCadreDetaliiScreen::_construieste(const QJsonObject &date, QVBoxLayout *layout, QWidget *parent)
{
    const QJsonObject cadru = obiectCadruDetalii(date.value(u"cadru"_s));
    const QJsonObject stats = obiectCadruDetalii(date.value(u"stats"_s));
    QWidget *antet = nullptr;
    QVBoxLayout *la = _antet(cadru, parent, &antet);
    const QString functie = json::text(cadru, u"functie");
    if (!functie.isEmpty())
        la->addWidget(kit::textSimplu(u"Funcție: "_s + functie, antet));
    const QString clasa = json::text(cadru, u"clasa_diriginte");
    // The flag must be the JSON value true; a 1 or the text "true" does not count. The class name
    // is also required, so the line is not shown half empty.
    if (cadru.value(u"este_diriginte"_s) == QJsonValue(true) && !clasa.isEmpty())
        la->addWidget(kit::textSimplu(u"Diriginte: "_s + clasa, antet, {}, u"antetDiriginte"_s));
    auto *badges = new QHBoxLayout;
    // Each tuple holds label, key in `stats` and colour. The label also forms the object name, so
    // "Total" gives "badgeTotal" and renaming a label renames the widget.
    for (const auto &[eticheta, cheie, culoare] :
         {std::tuple{u"Total"_s, u"total"_s, u"#5E35B1"_s}, std::tuple{u"Propriu"_s, u"propriu"_s, u"#3949AB"_s},
          std::tuple{u"Diriginte"_s, u"elev_diriginte"_s, u"#00897B"_s},
          std::tuple{u"Profesor"_s, u"elev_profesor"_s, u"#1E88E5"_s}})
        badges->addWidget(portofoliu_sec_ui::badge(eticheta + u": "_s + numarStatsCadru(stats, cheie), culoare, antet,
                                                   u"badge"_s + eticheta));
    badges->addStretch();
    la->addLayout(badges);
    la->addWidget(butonExport(antet, u"Export portofoliu CADRU complet (ZIP)"_s));
    layout->addWidget(antet);

    // Shared by both sections, so a document looks the same in either. The AI flag again needs a
    // real JSON true.
    const RandDocument randDoc = [this](const QJsonObject &doc) {
        return _document(doc.value(u"este_ai"_s) == QJsonValue(true), titluDocument(doc), {linieDocumentCadru(doc)},
                         json::text(doc, u"url_complet"));
    };
    // Each section a heading at the top level: the first open, the second folded.
    QList<kit::NodCard> sectiuni;
    const QList<Grup> s1 = grupeSectiunea1(date);
    const QList<Grup> s2 = grupeSectiunea2(date);
    if (!s1.isEmpty())
        sectiuni.append(_grup({u"SECȚIUNEA 1 — Portofoliu profesional propriu"_s,
                               numarStatsCadru(stats, u"propriu"_s)
                                   + u" documente personale (CV, declarații, plan managerial, etc.)"_s,
                               s1,
                               {}},
                              true, randDoc));
    if (!s2.isEmpty()) {
        // The total is the sum of the two roles, so the subtitle agrees with itself: 3 and 5 give
        // "8 documente (3 ca diriginte + 5 ca profesor)".
        const int d = json::looseInt(stats.value(u"elev_diriginte"_s));
        const int p = json::looseInt(stats.value(u"elev_profesor"_s));
        sectiuni.append(_grup({u"SECȚIUNEA 2 — Portofoliu generat pentru elevi"_s,
                               QString::number(d + p) + u" documente ("_s + QString::number(d) + u" ca diriginte + "_s
                                   + QString::number(p) + u" ca profesor)"_s,
                               s2,
                               {}},
                              false, randDoc));
    }
    // The tint is set on the section rows alone, after they are built; the groups nested below
    // keep their own background.
    for (kit::NodCard &s : sectiuni)
        s.rand.fond = QColor(0xE8, 0xEA, 0xF6);
    // With no section added the list is empty and the given sentence is passed for that case.
    layout->addWidget(_listaDocumente(std::move(sectiuni), parent, u"Acest cadru nu are documente în portofoliu."_s), 1);
}

void PortofoliuCadreDetaliiScreen::_dupaZip(const QJsonObject &raspuns, qint64 octeti, const QString &cale)
{
    // The answer and the byte count together decide the text and whether it is a warning: orange
    // if so, green otherwise.
    const MesajZip m = mesajZipCadru(raspuns, octeti);
    _snack(m.text, m.avertisment ? QColor(0xFF, 0x98, 0x00) : QColor(0x2E, 0x7D, 0x32), 5000, cale);
}

// Passed over in silence here.
void PortofoliuCadreDetaliiScreen::_nuSePoateDeschide(const QString &) {}
