/*
 * Lays out one day's canteen menus as a notice and returns the PDF bytes. The helpers turn a
 * menu's JSON into a block: a title, component rows between two rules, and the total as received,
 * not added up here. `genereaza` wraps these in a builder that `cuBlocLaSubsol` runs twice, first
 * to measure and then to write. The builder therefore has to give the same content on both runs,
 * apart from the gap `gol`.
 */
#include "services/cantina_avizier_pdf.h"

#include "core/cantina/cantina_comun.h"
#include "core/cantina/zecimal.h"
#include "foundation/json_util.h"
#include "platform/pdf/pdf_document.h"
#include "services/cantina_pdf_cadru.h"

#include <QJsonArray>

using namespace Qt::StringLiterals;

namespace {

// Goes both to the page setup and to `cuBlocLaSubsol`; if the two differed, the signatures would
// miss the foot of the page.
constexpr qreal kMargineAvizier = 56.69;
const QColor kRuleAvizier = QColor::fromRgb(0xFF9E9E9E);
// A block with more lines than this is longer than a page: it may be split.
constexpr int kLiniiBlocIntreg = 38;

pdf::Node linieComponentaAvizier(const QJsonObject &c)
{
    QString nume = json::text(c, u"denumire");
    const QString um = json::text(c, u"um");
    if (!um.isEmpty())
        nume += u" ("_s + um + u')';
    // The name takes the width that the price leaves, and the start alignment keeps the price
    // beside the first line of a name that wraps.
    return pdf::Box(pdf::Row({pdf::Node(pdf::Text(nume).size(11)).flex(1), pdf::HSpace(12),
                              pdf::Text(_b(c.value(u"pret"_s)) + u" Lei"_s).size(11)})
                        .crossAlign(pdf::CrossAlign::Start))
        .padding(1.5, 0);
}

pdf::Node blocMeniuAvizier(const QJsonObject &detaliu)
{
    QString titlu = json::text(detaliu.value(u"meniu"_s).toObject(), u"titlu");
    if (titlu.isEmpty())
        titlu = u"Meniu"_s;
    const QJsonArray componente = detaliu.value(u"componente"_s).toArray();
    pdf::Column bloc;
    bloc.crossAlign(pdf::CrossAlign::Stretch);
    bloc.add(pdf::Text(titlu).bold().size(14));
    bloc.add(pdf::VSpace(2)).add(pdf::Rule(0.6, kRuleAvizier)).add(pdf::VSpace(2));
    for (const QJsonValue &v : componente)
        bloc.add(linieComponentaAvizier(v.toObject()));
    bloc.add(pdf::VSpace(2)).add(pdf::Rule(0.6, kRuleAvizier)).add(pdf::VSpace(3));
    bloc.add(pdf::Row({pdf::Text(u"TOTAL MENIU"_s).bold().size(12), pdf::Expanded(),
                       pdf::Text(_b(detaliu.value(u"total"_s)) + u" Lei"_s).bold().size(12)}));
    bloc.add(pdf::VSpace(14));
    // Counts the components only, with the title and the total row coming on top: 38 components
    // stay whole, 39 may be split.
    if (componente.size() <= kLiniiBlocIntreg)
        bloc.unbreakable();
    return bloc;
}

} // namespace

QByteArray CantinaAvizierPdf::genereaza(const QString &azi, const QList<QJsonObject> &meniuri, const QJsonObject &antet)
{
    const QString data = cantina::_fmtRo(QJsonValue(azi));
    return cantina_pdf::cuBlocLaSubsol([&](qreal gol, pdf::Document &doc) -> pdf::Flow & {
        doc.setTitle(u"Avizier cantină "_s + data);
        doc.setFonts(pdf::Fonts::roboto());
        pdf::Flow &flow = doc.addFlow(pdf::PageSetup::a4Portrait(kMargineAvizier));
        flow.add(cantina_pdf::antetUnitate(antet, 12));
        flow.add(pdf::VSpace(10));
        flow.add(pdf::Text(u"AVIZIER CANTINĂ"_s).bold().size(20).align(pdf::Align::Center));
        flow.add(pdf::VSpace(2));
        flow.add(pdf::Text(u"Data: "_s + data).size(12).align(pdf::Align::Center));
        flow.add(pdf::VSpace(16));
        if (meniuri.isEmpty())
            flow.add(pdf::Text(u"— niciun meniu pentru această zi —"_s).size(11));
        for (const QJsonObject &m : meniuri)
            flow.add(blocMeniuAvizier(m));
        // The gap and the signatures form one unbreakable column, so a page break cannot separate
        // them and the gap measured for a page is used on that page.
        flow.add(pdf::Column({pdf::VSpace(gol),
                              cantina_pdf::semnaturi(u"Contabil,"_s, u"Director,"_s, json::text(antet, u"director"), 10)})
                     .unbreakable());
        return flow;
    }, kMargineAvizier);
}
