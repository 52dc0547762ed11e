/*
 * Shows one pupil's documents as cards grouped by school year, under a header with the total and a
 * ZIP export button. The constructor hands the base class two requests, one for the document list
 * and one for the archive, both keyed by the pupil's cnp. The list's JSON reaches _construieste,
 * which groups it and builds either the header and cards or a short notice. The remaining
 * overrides word the messages for a finished archive and for an address that can't be opened.
 */
#include "screens/portofoliu/portofoliu_elev_detalii_screen.h"

#include "core/api_service.h"
#include "foundation/json_util.h"
#include "widgets/arbore_carduri.h"
#include "widgets/lista_carduri.h"
#include "widgets/pictograme.h"
#include "widgets/text_simplu.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
using namespace portofoliu_sec;

PortofoliuElevDetaliiScreen::PortofoliuElevDetaliiScreen(QString cnp, QString nume, QWidget *parent)
    : PortofoliuDetaliiSec(std::move(cnp), std::move(nume),
                           {[](QString c) { return ApiService::instance().getDocsPortofoliuElev(std::move(c)); },
                            [](QString c) { return ApiService::instance().getZipPortofoliuElev(std::move(c)); }},
                           {u"Salvează arhiva portofoliului"_s, u"portofoliu_elev.zip"_s, false}, parent)
{
    setObjectName(u"portofoliuElevDetaliiScreen"_s);
}

PortofoliuElevDetaliiScreen::~PortofoliuElevDetaliiScreen() = default;

void PortofoliuElevDetaliiScreen::_construieste(const QJsonObject &date, QVBoxLayout *layout, QWidget *parent)
{
    const QList<Grup> ani = grupeElev(date);
    // With no groups the method returns before the header is built, so the notice comes without an
    // export button.
    if (ani.isEmpty()) {
        auto *icon = new QLabel(parent);
        icon->setPixmap(kit::pixmapPictograma(u"folder_off"_s, QColor(0xBD, 0xBD, 0xBD), 64));
        layout->addStretch();
        layout->addWidget(icon, 0, Qt::AlignHCenter);
        auto *text = kit::textSimplu(u"Acest elev nu are documente în portofoliul digital."_s, parent,
                                          u"color:#757575;"_s, u"faraDocumente"_s);
        text->setAlignment(Qt::AlignCenter);
        layout->addWidget(text);
        return;
    }
    const QJsonObject elev = date.value(u"elev"_s).isObject() ? date.value(u"elev"_s).toObject() : QJsonObject{};
    QWidget *antet = nullptr;
    QVBoxLayout *la = _antet(elev, parent, &antet);
    const QString clasa = json::text(elev, u"ultima_clasa");
    if (!clasa.isEmpty())
        la->addWidget(kit::textSimplu(u"Ultima clasă: "_s + clasa, antet));
    auto *rand = new QHBoxLayout;
    // The total is read from total_docs, not counted from the groups, so the badge is only as
    // right as the response.
    rand->addWidget(portofoliu_sec_ui::badge(QString::number(json::looseInt(date.value(u"total_docs"_s))) + u" documente"_s,
                                             u"#3949AB"_s, antet, u"badgeTotal"_s), 0, Qt::AlignVCenter);
    rand->addStretch();
    rand->addWidget(butonExport(antet, u"Export arhivă ZIP"_s));
    la->addLayout(rand);
    layout->addWidget(antet);

    // Turns one document into its card. The class line is dropped when empty, but the teacher and
    // date lines are added regardless: a document with neither class nor teacher still gets
    // "Cadru: —" and then its date line.
    const RandDocument randDoc = [this](const QJsonObject &doc) {
        QStringList linii;
        const QString clasaDoc = json::text(doc, u"clasa");
        if (!clasaDoc.isEmpty())
            linii.append(u"Clasa: "_s + clasaDoc);
        const QString cadru = json::text(doc, u"cadru_nume_complet");
        linii.append(u"Cadru: "_s + (cadru.isEmpty() ? u"—"_s : cadru));
        linii.append(linieDataElev(doc));
        return _document(esteAiElev(doc.value(u"generat_de_ai"_s)), titluDocument(doc), linii,
                         json::text(doc, u"url_complet"));
    };
    // A heading per school year, open at first; its categories folded.
    QList<kit::NodCard> noduri;
    for (const Grup &an : ani) {
        noduri.append(_grup(an, true, randDoc));
        // The tint goes on the node just appended, so it must follow the append; only the year's
        // own card is coloured here.
        noduri.last().rand.fond = QColor(0xE8, 0xEA, 0xF6);
    }
    // Stretch 1 gives the list the spare height, while the header is added without stretch. The
    // nodes are moved out, so noduri must not be read after this.
    layout->addWidget(_listaDocumente(std::move(noduri), parent), 1);
}

void PortofoliuElevDetaliiScreen::_dupaZip(const QJsonObject &raspuns, qint64 octeti, const QString &cale)
{
    _snack(mesajZipElev(raspuns, octeti), QColor(0x2E, 0x7D, 0x32), 4000, cale);
}

void PortofoliuElevDetaliiScreen::_nuSePoateDeschide(const QString &url)
{
    _snack(u"Nu pot deschide URL: "_s + url);
}
