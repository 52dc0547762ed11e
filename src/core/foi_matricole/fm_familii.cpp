/*
 * Reads transcript data from the server and shares it through one family of holders per kind of
 * value, each keyed by its argument. A provider function builds its family on the first call; a
 * holder made by the family sends its request at once through the matching reader in fm_familii
 * and publishes the parsed result. Each family is also tied to the session, so its values are
 * asked again when the session changes.
 */
#include "core/foi_matricole/fm_familii.h"

#include "core/api/api_foi_matricole.h"
#include "core/api_service.h"
#include "foundation/json_util.h"
#include "core/sesiune/auth_provider.h"

#include <QCoreApplication>
#include <QJsonArray>

using namespace Qt::StringLiterals;

namespace fm_familii {

// The arguments come by value because the coroutine outlives the call that starts it; api is only
// a reference and must live until the reply.
QCoro::Task<DocumentComplet> document(ApiFoiMatricole &api, DocumentFamilyArgs args)
{
    const QJsonObject data = co_await api.fmObtine(args.id, NivelFM(args.nivel).nume());
    co_return DocumentComplet::fromJson(data);
}

namespace {

// Anything but an array gives an empty list, and entries that are not objects are skipped, so the
// result can be shorter than the array.
QList<BazaProprieElev> eleviDin(const QJsonValue &lista)
{
    const QJsonArray randuri = lista.toArray();
    QList<BazaProprieElev> elevi;
    elevi.reserve(randuri.size());
    for (const QJsonValue &v : randuri)
        if (v.isObject())
            elevi.append(BazaProprieElev::fromJson(v.toObject()));
    return elevi;
}

int totalBazaProprie(const QJsonValue &v)
{
    if (v.isDouble())
        return v.toInt();
    // A total that is not a JSON number is read from its text form: " 57 " gives 57, and text that
    // is no whole number gives 0.
    bool ok = false;
    const int n = json::textForm(v).trimmed().toInt(&ok);
    return ok ? n : 0;
}

// A new sign-in asks every watched value of the family again.
template<typename Family>
Family &legatDeSesiune(Family &family)
{
    // The callback keeps a reference to the family, so the family must be static like this
    // context, which lives until the program ends.
    static QObject context;
    authProvider().watch(&context, [&family](const AuthState &s) {
        // Other changes of the sign-in state, with the same session, leave the loaded values
        // alone.
        if (s.session != authProvider().previous().session)
            family.invalidateAll();
    });
    return family;
}

} // namespace

QCoro::Task<BazaProprieLista> bazaLista(ApiFoiMatricole &api, BazaProprieListaArgs args)
{
    // An empty search is passed on as no search at all.
    const std::optional<QString> q = args.q.isEmpty() ? std::nullopt : std::optional<QString>(args.q);
    const QJsonObject data = co_await api.fmBazaLista(args.page, q);
    co_return BazaProprieLista{eleviDin(data.value(u"rows"_s)), totalBazaProprie(data.value(u"total"_s))};
}

QCoro::Task<QList<BazaProprieElev>> bazaCauta(ApiFoiMatricole &api, QString q)
{
    const QString text = q.trimmed();
    // Fewer than two characters after trimming give an empty result without asking the server: " a
    // " counts as one.
    if (text.size() < 2)
        co_return QList<BazaProprieElev>();
    const QJsonArray rows = co_await api.fmBazaCauta(text);
    co_return eleviDin(rows);
}

QCoro::Task<QList<TemplateDisciplineSummary>> templateLista(ApiFoiMatricole &api, NivelOptional nivel)
{
    const std::optional<QString> cuvant = nivel ? std::optional<QString>(NivelFM(*nivel).nume()) : std::nullopt;
    const QList<QJsonObject> items = co_await api.fmTemplateLista(cuvant);
    QList<TemplateDisciplineSummary> lista;
    for (const QJsonObject &o : items)
        lista.append(TemplateDisciplineSummary::fromJson(o));
    co_return lista;
}

QCoro::Task<TemplateDiscipline> templateObtine(ApiFoiMatricole &api, int id)
{
    const QJsonObject data = co_await api.fmTemplateObtine(id);
    co_return TemplateDiscipline::fromJson(data);
}

} // namespace fm_familii

namespace {

// H appears only in the result and in a nested type, so it can't be deduced and each caller names
// it; Arg is deduced.
template<typename H, typename Arg>
std::unique_ptr<H> holderFm(Arg arg, typename H::Cerere cerere)
{
    return std::make_unique<H>(ApiService::instance(), std::move(arg), std::move(cerere));
}

} // namespace

HolderFamily<DocumentFamilyArgs, DocumentCompletHolder> &documentCompletProvider()
{
    static HolderFamily<DocumentFamilyArgs, DocumentCompletHolder> family(
        [](const DocumentFamilyArgs &a) { return holderFm<DocumentCompletHolder>(a, fm_familii::document); });
    // Being static, this registers the session watch once, after the family exists; a plain local
    // would add another watch on every call. The four providers below rely on the same pattern.
    static auto &legat = fm_familii::legatDeSesiune(family);
    return legat;
}

HolderFamily<BazaProprieListaArgs, BazaProprieListaHolder> &bazaProprieListaProvider()
{
    static HolderFamily<BazaProprieListaArgs, BazaProprieListaHolder> family(
        [](const BazaProprieListaArgs &a) { return holderFm<BazaProprieListaHolder>(a, fm_familii::bazaLista); });
    static auto &legat = fm_familii::legatDeSesiune(family);
    return legat;
}

// The key is the text as given, while trimming happens in the reader, so "ion" and "ion " are two
// holders that ask the same search.
HolderFamily<QString, BazaProprieCautaHolder> &bazaProprieCautaProvider()
{
    static HolderFamily<QString, BazaProprieCautaHolder> family(
        [](const QString &q) { return holderFm<BazaProprieCautaHolder>(q, fm_familii::bazaCauta); });
    static auto &legat = fm_familii::legatDeSesiune(family);
    return legat;
}

// A missing level is a key of its own, held apart from the single levels.
HolderFamily<NivelOptional, FmTemplateListaHolder> &fmTemplateListaProvider()
{
    static HolderFamily<NivelOptional, FmTemplateListaHolder> family(
        [](const NivelOptional &n) { return holderFm<FmTemplateListaHolder>(n, fm_familii::templateLista); });
    static auto &legat = fm_familii::legatDeSesiune(family);
    return legat;
}

HolderFamily<int, FmTemplateObtineHolder> &fmTemplateObtineProvider()
{
    static HolderFamily<int, FmTemplateObtineHolder> family(
        [](const int &id) { return holderFm<FmTemplateObtineHolder>(id, fm_familii::templateObtine); });
    static auto &legat = fm_familii::legatDeSesiune(family);
    return legat;
}
