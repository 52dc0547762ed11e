/*
 * Serves the attendance register: the secretariat's work on it, its settings and locations, the
 * leave requests and the hourly pay sheets, each group with its own base address. A request is
 * built, sent by `_trimite`, and its reply judged in one of two ways. Plain reads use
 * `_condicaDate`, which refuses only an explicit "success": false; writes and some reads use
 * `_verificat` with an error text of their own. Counts are read by `_condicaNr`, and leave
 * requests go through `_bibGet` and `_bibPost` instead. Documents come back as raw bytes, so a
 * refusal has to be looked for inside them.
 */
#include "core/api/api_condica.h"

#include "foundation/json_util.h"

#include <QJsonDocument>
#include <QStringDecoder>

using namespace Qt::StringLiterals;

// Unwraps "data" from a reply. Only the boolean false counts as a refusal: a body without
// "success", or with a number there, still has its data read.
QJsonObject ApiCondica::_condicaDate(const net::HttpReply &reply)
{
    const QJsonObject body = _raspunsIntreg(reply);
    const QJsonValue success = body.value(u"success"_s);
    // The type is tested first because `toBool()` also gives false for a missing or non-boolean
    // value, which would turn such replies into errors.
    if (success.isBool() && !success.toBool())
        throw ApiMesajError(_mesajSau(body, u"Eroare server"_s));
    return _date(body);
}

// The refusal check comes first, so a refused read raises the server's error and does not pass for
// an empty or malformed list.
QList<QJsonObject> ApiCondica::_condicaLista(const net::HttpReply &reply, const QString &cheie)
{
    return json::objects(_condicaDate(reply).value(cheie), cheie);
}

// Reads the number of records a write touched, from "nr" in the data. Callers pass a body that
// `_verificat` has already accepted, so an absent number means 0 and not a failure.
int ApiCondica::_condicaNr(const QJsonObject &body)
{
    const QJsonValue nr = _date(body).value(u"nr"_s);
    if (json::isAbsent(nr))
        return 0;
    // Casting to an integer and back exposes a fraction: 12 stays 12 and passes, 12.5 becomes 12
    // and is refused. A number sent as text, such as "12", is refused by the type test before the
    // cast.
    if (!nr.isDouble() || nr.toDouble() != double(qint64(nr.toDouble())))
        throw ApiRaspunsInvalid(u"\"nr\" nu este un număr întreg"_s);
    return nr.toInt();
}

QCoro::Task<QList<QJsonObject>> ApiCondica::condicaSecCadre(int idAnScolar)
{
    net::Query q{{u"id_an_scolar"_s, idAnScolar}};
    net::HttpRequest cerere = _getCerere(u"cadre_lista"_s, std::move(q), _condicaSecretarBase());
    co_return _condicaLista(co_await _trimite(std::move(cerere)), u"cadre"_s);
}

QCoro::Task<QList<QJsonObject>> ApiCondica::condicaSecMotivariLista(int idAnScolar)
{
    net::Query q{{u"id_an_scolar"_s, idAnScolar}};
    net::HttpRequest cerere = _getCerere(u"motivari_lista"_s, std::move(q), _condicaSecretarBase());
    co_return _condicaLista(co_await _trimite(std::move(cerere)), u"motivari"_s);
}

// Records one justification for several people at once. The days may be given by the two ends of a
// period or by the list `zile`; this method sends whichever the caller has set and does not check
// that they fit `mod`.
QCoro::Task<int> ApiCondica::condicaSecMotivariBulk(QStringList cnps, std::optional<QString> dataStart,
                                                    std::optional<QString> dataStop, int idAnScolar, QString mod,
                                                    QString motivare, QString nrDocument, QString tip,
                                                    std::optional<QStringList> zile)
{
    // Keys in the order the server's log shows them.
    JsonOrdonat corp = JsonOrdonat::obiect();
    corp.set(u"id_an_scolar"_s, idAnScolar);
    // `cnps` always travels, as an empty list when there is nobody in it.
    corp.set(u"cnps"_s, QJsonValue(QJsonArray::fromStringList(cnps)));
    corp.set(u"tip"_s, tip);
    corp.set(u"mod"_s, mod);
    if (dataStart)
        corp.set(u"data_start"_s, *dataStart);
    if (dataStop)
        corp.set(u"data_stop"_s, *dataStop);
    // The test is whether the list was given, not whether it holds anything: an engaged empty list
    // goes as [].
    if (zile)
        corp.set(u"zile"_s, QJsonValue(QJsonArray::fromStringList(*zile)));
    // The two texts are not optionals, so an empty one stands for "not given" and its key is left
    // out.
    if (!nrDocument.isEmpty())
        corp.set(u"nr_document"_s, nrDocument);
    if (!motivare.isEmpty())
        corp.set(u"motivare"_s, motivare);
    net::HttpRequest cerere = _postCerere(u"motivari_bulk"_s, std::move(corp), {}, _condicaSecretarBase());
    co_return _condicaNr(_verificat(co_await _trimite(std::move(cerere)), u"Eroare la completare."_s));
}

QCoro::Task<> ApiCondica::condicaSecMotivareAnuleaza(int id)
{
    QJsonObject corp{{u"id"_s, id}};
    net::HttpRequest cerere = _postCerere(u"motivari_anuleaza"_s, std::move(corp), {}, _condicaSecretarBase());
    // Statuses in the 4xx range must arrive as replies, or the 404 below could not be told apart
    // from the other errors. Those from 500 up fall outside this rule.
    cerere.statusRule = net::status::below(500);
    const net::HttpReply reply = co_await _trimite(std::move(cerere));
    // A record already gone answers 404: there is nothing left to cancel, whatever the body.
    if (reply.status == 404)
        co_return;
    // A body that is not an object is replaced by an empty one, so it ends in the error below with
    // the HTTP status in its fallback text.
    const QJsonObject body = reply.isObject() ? reply.object() : QJsonObject{};
    const QJsonValue success = body.value(u"success"_s);
    // Stricter than `_condicaDate`: the cancellation counts as done only when "success" is the
    // boolean true, so a reply without it is an error.
    if (success.isBool() && success.toBool())
        co_return;
    // With nothing usable in the body, a status of 403 gives "Eroare la anulare (HTTP 403).".
    throw ApiMesajError(_mesajSau(body, u"Eroare la anulare (HTTP %1)."_s.arg(reply.status)));
}

QCoro::Task<QJsonObject> ApiCondica::condicaSecSituatie(QString dataStart, QString dataStop, int idAnScolar)
{
    net::Query q{{u"id_an_scolar"_s, idAnScolar}, {u"data_start"_s, dataStart}, {u"data_stop"_s, dataStop}};
    net::HttpRequest cerere = _getCerere(u"situatie"_s, std::move(q), _condicaSecretarBase());
    co_return _condicaDate(co_await _trimite(std::move(cerere)));
}

QCoro::Task<QList<QJsonObject>> ApiCondica::condicaSecCadruOreZi(QString cnp, QString data, int idAnScolar)
{
    net::Query q{{u"id_an_scolar"_s, idAnScolar}, {u"cnp"_s, cnp}, {u"data"_s, data}};
    net::HttpRequest cerere = _getCerere(u"cadru_ore_zi"_s, std::move(q), _condicaSecretarBase());
    co_return _condicaLista(co_await _trimite(std::move(cerere)), u"ore"_s);
}

// The common part of the two writes on one person's day, which differ only in the action and the
// error text. It returns the number of records the server reports.
QCoro::Task<int> ApiCondica::_condicaZi(QString action, QString cnp, QString data, int idAnScolar,
                                        std::optional<int> idOrar, std::optional<QString> motiv, QString textFix)
{
    QJsonObject corp{{u"id_an_scolar"_s, idAnScolar}, {u"cnp_cadru"_s, cnp}, {u"data"_s, data}};
    // An id of 0 or below is treated like no id, so the request then names only the person and the
    // date.
    if (idOrar && *idOrar > 0)
        corp.insert(u"id_orar"_s, *idOrar);
    // An empty reason is dropped in the same way, and the server gets no "motiv" key.
    if (motiv && !motiv->isEmpty())
        corp.insert(u"motiv"_s, *motiv);
    net::HttpRequest cerere = _postCerere(std::move(action), std::move(corp), {}, _condicaSecretarBase());
    // `textFix` is a parameter held by value in the coroutine, so it is still valid here, after
    // the wait for the reply.
    co_return _condicaNr(_verificat(co_await _trimite(std::move(cerere)), textFix));
}

QCoro::Task<int> ApiCondica::condicaSecInterventie(QString cnp, QString data, int idAnScolar,
                                                   std::optional<int> idOrar, std::optional<QString> motiv)
{
    co_return co_await _condicaZi(u"interventie"_s, std::move(cnp), std::move(data), idAnScolar, idOrar,
                                  std::move(motiv), u"Eroare la intervenție."_s);
}

QCoro::Task<int> ApiCondica::condicaSecSemnaturaManuala(QString cnp, QString data, int idAnScolar,
                                                        std::optional<int> idOrar, std::optional<QString> motiv)
{
    co_return co_await _condicaZi(u"semnatura_manuala"_s, std::move(cnp), std::move(data), idAnScolar, idOrar,
                                  std::move(motiv), u"Eroare la semnătură manuală."_s);
}

QCoro::Task<QList<QJsonObject>> ApiCondica::condicaSecSarbatoriLista(int idAnScolar)
{
    net::Query q{{u"id_an_scolar"_s, idAnScolar}};
    net::HttpRequest cerere = _getCerere(u"sarbatori_lista"_s, std::move(q), _condicaSecretarBase());
    co_return _condicaLista(co_await _trimite(std::move(cerere)), u"sarbatori"_s);
}

// A holiday is a period: both ends are sent, so a single day needs the same date twice.
QCoro::Task<> ApiCondica::condicaSecSarbatoareSalveaza(QString dataStart, QString dataStop, QString denumire,
                                                       int idAnScolar)
{
    QJsonObject corp{{u"id_an_scolar"_s, idAnScolar},
                     {u"data_start"_s, dataStart},
                     {u"data_stop"_s, dataStop},
                     {u"denumire"_s, denumire}};
    net::HttpRequest cerere = _postCerere(u"sarbatori_salveaza"_s, std::move(corp), {}, _condicaSecretarBase());
    _verificat(co_await _trimite(std::move(cerere)), u"Eroare la salvarea sărbătorii."_s);
}

QCoro::Task<> ApiCondica::condicaSecSarbatoareSterge(int id)
{
    QJsonObject corp{{u"id"_s, id}};
    net::HttpRequest cerere = _postCerere(u"sarbatori_sterge"_s, std::move(corp), {}, _condicaSecretarBase());
    _verificat(co_await _trimite(std::move(cerere)), u"Eroare la ștergere."_s);
}

// Builds the printed register's request. Options are sent only when they differ from what their
// absence means, so a call with `pix` false and the other options unset, with `tip` at "cadre",
// carries just the year and the two dates.
QCoro::Task<QByteArray> ApiCondica::condicaSecPdfBytes(QString dataStart, QString dataStop, int idAnScolar, bool pix,
                                                       OptiuniPdfCondica optiuni)
{
    // Built by hand and not with `_getCerere`, because this address is a script of its own and
    // takes no action name.
    net::HttpRequest cerere;
    cerere.url = _condicaSecretarPdfBase();
    cerere.query = net::Query{{u"id_an_scolar"_s, idAnScolar}, {u"data_start"_s, dataStart}, {u"data_stop"_s, dataStop}};
    if (pix)
        cerere.query.set({u"pix"_s, 1});
    // `vacantaText` has an effect only together with `pix`; set alone it is ignored and nothing is
    // sent for it.
    if (pix && optiuni.vacantaText)
        cerere.query.set({u"vacanta_text"_s, 1});
    // "cadre" is the value left unsaid: any other, the empty string included, goes as "tip".
    if (optiuni.tip != u"cadre")
        cerere.query.set({u"tip"_s, optiuni.tip});
    // Several sections share one parameter, joined by commas: "a" and "b" go as "a,b". An empty
    // list leaves the parameter out, so it does not ask for an empty selection.
    if (!optiuni.sectiuni.isEmpty())
        cerere.query.set({u"sectiuni"_s, optiuni.sectiuni.join(u',')});
    if (!optiuni.structuri.isEmpty())
        cerere.query.set({u"structuri"_s, optiuni.structuri.join(u',')});
    // The flags are sent as 1 or not at all, never as 0.
    if (optiuni.peOre)
        cerere.query.set({u"pe_ore"_s, 1});
    if (optiuni.alfabetic)
        cerere.query.set({u"alfabetic"_s, 1});
    // From here on the options are optionals and not flags: a value that is set goes even when it
    // is 0, false or empty, so the caller can send an explicit choice.
    if (optiuni.legare)
        cerere.query.set({u"legare"_s, *optiuni.legare});
    if (optiuni.fataVerso)
        cerere.query.set({u"fata_verso"_s, *optiuni.fataVerso});
    if (optiuni.director)
        cerere.query.set({u"director"_s, *optiuni.director});
    // The reply must stay as bytes; reading a PDF as text or JSON would spoil it.
    cerere.responseType = net::ResponseType::Bytes;
    QByteArray octeti = (co_await _trimite(std::move(cerere))).raw;
    // The bytes go out as they came, but a refusal ("success": false) is no document to preview.
    _refuzInOcteti(octeti);
    co_return octeti;
}

QCoro::Task<QJsonObject> ApiCondica::condicaSecPrintOptiuni(int idAnScolar)
{
    net::Query q{{u"id_an_scolar"_s, idAnScolar}};
    net::HttpRequest cerere = _getCerere(u"print_optiuni"_s, std::move(q), _condicaSecretarBase());
    // `_condicaOpt` replaces the default status rule here and in the staff calls below; a new call
    // of this group should set it as well.
    cerere.statusRule = _condicaOpt();
    co_return _date(_verificat(co_await _trimite(std::move(cerere)), u"Eroare la opțiunile de printare."_s));
}

QCoro::Task<QJsonObject> ApiCondica::condicaSecPersonalLista(int idAnScolar)
{
    net::Query q{{u"id_an_scolar"_s, idAnScolar}};
    net::HttpRequest cerere = _getCerere(u"personal_lista"_s, std::move(q), _condicaSecretarBase());
    cerere.statusRule = _condicaOpt();
    co_return _date(_verificat(co_await _trimite(std::move(cerere)), u"Eroare la listarea personalului."_s));
}

QCoro::Task<> ApiCondica::condicaSecPersonalSalveaza(int idAnScolar, JsonOrdonat persoana)
{
    // The record's keys in their order, the year last (in place of any the record held).
    JsonOrdonat corp = JsonOrdonat::obiect();
    // A record with the keys nume, id_an_scolar = 3, cnp, saved for year 5, goes as nume, cnp,
    // id_an_scolar = 5. The value is dereferenced without a test because the key has just come
    // from the record's own list.
    for (const QString &cheie : persoana.keys())
        if (cheie != u"id_an_scolar")
            corp.set(cheie, *persoana.value(cheie));
    corp.set(u"id_an_scolar"_s, idAnScolar);
    net::HttpRequest cerere = _postCerere(u"personal_salveaza"_s, corp, {}, _condicaSecretarBase());
    cerere.statusRule = _condicaOpt();
    _verificat(co_await _trimite(std::move(cerere)), u"Eroare la salvare."_s);
}

QCoro::Task<> ApiCondica::condicaSecPersonalSterge(int id)
{
    QJsonObject corp{{u"id"_s, id}};
    net::HttpRequest cerere = _postCerere(u"personal_sterge"_s, std::move(corp), {}, _condicaSecretarBase());
    cerere.statusRule = _condicaOpt();
    _verificat(co_await _trimite(std::move(cerere)), u"Eroare la ștergere."_s);
}

QCoro::Task<QList<QJsonObject>> ApiCondica::condicaSecPersonalSugestii(int idAnScolar)
{
    net::Query q{{u"id_an_scolar"_s, idAnScolar}};
    net::HttpRequest cerere = _getCerere(u"personal_sugestii"_s, std::move(q), _condicaSecretarBase());
    cerere.statusRule = _condicaOpt();
    const net::HttpReply reply = co_await _trimite(std::move(cerere));
    // An error reply without "data" is no suggestion, not a broken reply.
    co_return json::objects(_date(_raspunsIntreg(reply)).value(u"sugestii"_s), u"sugestii"_s);
}

// Uses the same action as the suggestions, but with a "cnp" added, and reads "nume" from the data
// instead of the list. The result is `nullopt` when there is no name.
QCoro::Task<std::optional<QString>> ApiCondica::condicaSecPersonalNumeDupaCnp(int idAnScolar, QString cnp)
{
    net::Query q{{u"id_an_scolar"_s, idAnScolar}, {u"cnp"_s, cnp}};
    net::HttpRequest cerere = _getCerere(u"personal_sugestii"_s, std::move(q), _condicaSecretarBase());
    cerere.statusRule = _condicaOpt();
    const net::HttpReply reply = co_await _trimite(std::move(cerere));
    co_return json::optionalText(_date(_raspunsIntreg(reply)), u"nume");
}

// Both years are plain ints, so a swapped call would still compile: `dinAn` goes as "din_an" and
// `idAnScolar` as "id_an_scolar". Returns the server's count.
QCoro::Task<int> ApiCondica::condicaSecPersonalCopiazaAn(int dinAn, int idAnScolar)
{
    QJsonObject corp{{u"id_an_scolar"_s, idAnScolar}, {u"din_an"_s, dinAn}};
    net::HttpRequest cerere = _postCerere(u"personal_copiaza_an"_s, std::move(corp), {}, _condicaSecretarBase());
    cerere.statusRule = _condicaOpt();
    co_return _condicaNr(_verificat(co_await _trimite(std::move(cerere)), u"Eroare la copiere."_s));
}

QCoro::Task<QJsonObject> ApiCondica::condicaLocatiiWhoami()
{
    net::HttpRequest cerere = _getCerere(u"whoami"_s, {}, _condicaAdminBase());
    co_return _condicaDate(co_await _trimite(std::move(cerere)));
}

QCoro::Task<QJsonObject> ApiCondica::condicaSetariGet()
{
    net::HttpRequest cerere = _getCerere(u"setari_get"_s, {}, _condicaAdminBase());
    co_return _condicaDate(co_await _trimite(std::move(cerere)));
}

// The flag goes as 1 or 0. Both settings are sent on each save, so a caller changing one must pass
// the current value of the other.
QCoro::Task<> ApiCondica::condicaSetariSalveaza(bool gpsObligatoriu, int razaDefault)
{
    QJsonObject corp{{u"gps_obligatoriu"_s, gpsObligatoriu ? 1 : 0}, {u"raza_default"_s, razaDefault}};
    net::HttpRequest cerere = _postCerere(u"setari_salveaza"_s, std::move(corp), {}, _condicaAdminBase());
    _verificat(co_await _trimite(std::move(cerere)), u"Eroare la salvarea setărilor."_s);
}

QCoro::Task<QList<QJsonObject>> ApiCondica::condicaLocatiiLista()
{
    net::HttpRequest cerere = _getCerere(u"locatii_lista"_s, {}, _condicaAdminBase());
    co_return _condicaLista(co_await _trimite(std::move(cerere)), u"locatii"_s);
}

// Saves a location and returns the reply's data. The four optional parts are decided one by one,
// and a part that was not given leaves no key behind.
QCoro::Task<QJsonObject> ApiCondica::condicaLocatieSalveaza(bool activ, std::optional<QString> adresa,
                                                            QString coordonate, QString denumire,
                                                            std::optional<int> id, std::optional<double> lat,
                                                            std::optional<double> lng, int razaMetri)
{
    QJsonObject corp{{u"denumire"_s, denumire}, {u"coordonate"_s, coordonate}, {u"raza_metri"_s, razaMetri},
                     {u"activ"_s, activ ? 1 : 0}};
    // An id of 0 is treated as missing, so a form that holds 0 for a location without an id needs
    // no special case.
    if (id && *id > 0)
        corp.insert(u"id"_s, *id);
    // Unlike the id, the address is sent whenever it is set, even empty, which lets a caller send
    // a blank one.
    if (adresa)
        corp.insert(u"adresa"_s, *adresa);
    // The test is on the optional and not on the number, so a latitude of 0.0 is sent like any
    // other. Each coordinate is also independent of its pair.
    if (lat)
        corp.insert(u"gps_lat"_s, *lat);
    if (lng)
        corp.insert(u"gps_lng"_s, *lng);
    net::HttpRequest cerere = _postCerere(u"locatii_salveaza"_s, std::move(corp), {}, _condicaAdminBase());
    co_return _date(_verificat(co_await _trimite(std::move(cerere)), u"Eroare la salvarea locației."_s));
}

QCoro::Task<> ApiCondica::condicaLocatieSterge(int id)
{
    QJsonObject corp{{u"id"_s, id}};
    net::HttpRequest cerere = _postCerere(u"locatii_sterge"_s, std::move(corp), {}, _condicaAdminBase());
    _verificat(co_await _trimite(std::move(cerere)), u"Eroare la ștergerea locației."_s);
}

QCoro::Task<QByteArray> ApiCondica::getCondicaPdfBytes(QString dataStart, QString dataStop, QString director,
                                                       int idAnScolar, std::optional<int> idStructura, int idUnitate,
                                                       QString nivel, QString tip)
{
    net::HttpRequest cerere;
    cerere.url = _condicaPdfBase();
    // These parameters always travel, even when their text is empty. The county is the exception
    // in value: when `judet()` is empty, "bc" goes in its place.
    cerere.query = net::Query{{u"id_an_scolar"_s, idAnScolar},
                              {u"id_unitate"_s, idUnitate},
                              {u"judet"_s, judet().isEmpty() ? u"bc"_s : judet()},
                              {u"data_start"_s, dataStart},
                              {u"data_stop"_s, dataStop},
                              {u"nivel"_s, nivel},
                              {u"director"_s, director},
                              {u"tip"_s, tip},
                              {u"output"_s, u"inline"_s}};
    // Any value that is set is sent, 0 included; only an unset optional leaves the parameter out.
    if (idStructura)
        cerere.query.set({u"id_structura"_s, *idStructura});
    cerere.responseType = net::ResponseType::Bytes;
    co_return (co_await _trimite(std::move(cerere))).raw;
}

// Leave requests belong to the `_bib` family, so their replies are judged by `_bibGet` and
// `_bibPost` and not by the helpers at the top. Here just the list is left to pull out.
QCoro::Task<QJsonArray> ApiCondica::invoiriLista(int idAnScolar)
{
    net::Query q{{u"id_an_scolar"_s, idAnScolar}};
    co_return json::array((co_await _bibGet(u"invoiri_lista"_s, std::move(q))).value(u"invoiri"_s), u"invoiri"_s);
}

QCoro::Task<QJsonObject> ApiCondica::invoiriTitularContext(int idCadre, int idAnScolar)
{
    net::Query q{{u"id_cadre"_s, idCadre}, {u"id_an_scolar"_s, idAnScolar}};
    co_return co_await _bibGet(u"invoiri_titular_context"_s, std::move(q));
}

QCoro::Task<QJsonObject> ApiCondica::invoiriSalveaza(QJsonObject invoire)
{
    co_return co_await _bibPost(u"invoiri_salveaza"_s, std::move(invoire));
}

QCoro::Task<> ApiCondica::invoiriAnuleaza(int idInvoire)
{
    QJsonObject corp{{u"id_invoire"_s, idInvoire}};
    co_await _bibPost(u"invoiri_anuleaza"_s, std::move(corp));
}

// Sends the same body as `invoiriAnuleaza`; the action alone tells deleting a request from
// cancelling it.
QCoro::Task<> ApiCondica::invoiriSterge(int idInvoire)
{
    QJsonObject corp{{u"id_invoire"_s, idInvoire}};
    co_await _bibPost(u"invoiri_sterge"_s, std::move(corp));
}

QCoro::Task<QJsonArray> ApiCondica::invoiriJurnal(int idInvoire)
{
    net::Query q{{u"id_invoire"_s, idInvoire}};
    co_return json::array((co_await _bibGet(u"invoiri_jurnal"_s, std::move(q))).value(u"jurnal"_s), u"jurnal"_s);
}

namespace {

// Turns three states into a query parameter: true gives "semnate", false gives "orar", and no
// value sends nothing, leaving the choice of source to the server.
void sursaPontaj(net::Query &q, std::optional<bool> doarSemnate)
{
    if (doarSemnate)
        q.set({u"sursa"_s, *doarSemnate ? u"semnate"_s : u"orar"_s});
}

// "data"."doar_semnate" of a tested setting reply: true only as the JSON value true.
bool doarSemnateDin(const QJsonObject &body)
{
    // Each step of the chain tolerates a missing or different value: `toObject()` then gives an
    // empty object, and the result is false.
    const QJsonValue v = body.value(u"data"_s).toObject().value(u"doar_semnate"_s);
    return v.isBool() && v.toBool();
}

} // namespace

// Asks the pay script for its figures as data: "out" set to "json" is what sets this request apart
// from the PDF one below, which uses the same address.
QCoro::Task<QJsonObject> ApiCondica::condicaPontajPlataCuOra(int an, std::optional<QString> cnp,
                                                             std::optional<bool> doarSemnate, int idAnScolar, int luna)
{
    net::HttpRequest cerere;
    cerere.url = _condicaPontajBase();
    cerere.query = net::Query{{u"id_an_scolar"_s, idAnScolar}, {u"an"_s, an}, {u"luna"_s, luna}, {u"out"_s, u"json"_s}};
    // An empty `cnp` counts as none, so the request is then not narrowed to one person.
    if (cnp && !cnp->isEmpty())
        cerere.query.set({u"cnp"_s, *cnp});
    sursaPontaj(cerere.query, doarSemnate);
    const net::HttpReply reply = co_await _trimite(std::move(cerere));
    co_return _date(_verificat(reply, u"Eroare la calculul pontajului."_s, DacaNuEObiect::TextFix));
}

// Returns the pay sheets as a PDF, or throws `ApiMesajError` with the best text the reply offers:
// the server's own message when the body is readable JSON, otherwise one holding the HTTP status.
QCoro::Task<QByteArray> ApiCondica::condicaPontajPlataCuOraPdf(int an, bool fise, int idAnScolar, int luna,
                                                               std::optional<QString> cnp,
                                                               std::optional<bool> doarSemnate)
{
    net::HttpRequest cerere;
    cerere.url = _condicaPontajBase();
    cerere.query = net::Query{{u"id_an_scolar"_s, idAnScolar}, {u"an"_s, an}, {u"luna"_s, luna}};
    if (cnp && !cnp->isEmpty())
        cerere.query.set({u"cnp"_s, *cnp});
    if (fise)
        cerere.query.set({u"fise"_s, 1});
    sursaPontaj(cerere.query, doarSemnate);
    cerere.responseType = net::ResponseType::Bytes;
    // Failed statuses are accepted too, because their body may carry the message shown to the
    // user.
    cerere.statusRule = net::status::any();
    const net::HttpReply reply = co_await _trimite(std::move(cerere));
    const QByteArray &bytes = reply.raw;
    // The status alone does not prove a document: an error page or a JSON refusal may also come
    // with 200. The size test also rules out a body made of the four signature bytes alone.
    if (reply.status == 200 && bytes.size() >= 5 && bytes.startsWith("%PDF"))
        co_return bytes;
    QStringDecoder utf8(QStringDecoder::Utf8);
    // The type has to be written out: `decode()` returns a lazy object, and it is the conversion
    // to `QString` that runs the decoder. With `auto` the error check below would come before any
    // decoding.
    const QString text = utf8.decode(bytes);
    // Bytes that are not valid UTF-8, such as a damaged document, skip the JSON reading and go
    // straight to the general error.
    if (!utf8.hasError()) {
        const QJsonDocument doc = QJsonDocument::fromJson(text.toUtf8());
        // Reading the key before testing the document is harmless, since a document that failed to
        // parse gives an empty object.
        const QJsonValue mesaj = doc.object().value(u"message"_s);
        if (doc.isObject() && mesaj.isString())
            throw ApiMesajError(mesaj.toString());
    }
    // A 502 with an HTML page, for example, ends here as "Eroare server (HTTP 502).".
    throw ApiMesajError(u"Eroare server (HTTP "_s + QString::number(reply.status) + u")."_s);
}

// Reads the stored setting through the pay script itself: "out" set to "setare" asks for the
// setting instead of a calculation.
QCoro::Task<bool> ApiCondica::condicaPontajDoarSemnate()
{
    net::HttpRequest cerere;
    cerere.url = _condicaPontajBase();
    cerere.query = net::Query{{u"out"_s, u"setare"_s}};
    const net::HttpReply reply = co_await _trimite(std::move(cerere));
    co_return doarSemnateDin(_verificat(reply, u"Setarea nu a putut fi citită."_s, DacaNuEObiect::TextFix));
}

// Saves the setting and returns the value found in the reply, not the argument, so the caller can
// show what the server now reports.
QCoro::Task<bool> ApiCondica::condicaPontajSalveazaDoarSemnate(bool doarSemnate)
{
    net::HttpRequest cerere;
    cerere.method = net::HttpRequest::Method::Post;
    cerere.url = _condicaPontajBase();
    // The new value travels in the query although the method is POST, and the request has no body.
    // Without "doar_semnate" this would be the same query as the read above.
    cerere.query = net::Query{{u"out"_s, u"setare"_s}, {u"doar_semnate"_s, doarSemnate ? 1 : 0}};
    cerere.statusRule = net::status::any();
    const net::HttpReply reply = co_await _trimite(std::move(cerere));
    co_return doarSemnateDin(_verificat(reply, u"Setarea nu a putut fi salvată."_s, DacaNuEObiect::TextFix));
}

// Answers whether there are hours to be paid by the hour. It never throws: a network failure, a
// refused status or an unexpected reply all become false, so a caller cannot tell "no hours" from
// "could not ask".
QCoro::Task<bool> ApiCondica::condicaArePlataCuOra()
{
    try {
        net::HttpRequest cerere;
        cerere.url = _condicaPontajBase();
        cerere.query = net::Query{{u"fise"_s, 1}, {u"out"_s, u"are"_s}};
        const net::HttpReply reply = co_await _trimite(std::move(cerere));
        // Comparing with `QJsonValue(true)` checks type and value at once: 1, "true" or a missing
        // key do not pass.
        if (!reply.isObject() || reply.object().value(u"success"_s) != QJsonValue(true))
            co_return false;
        const QJsonValue are = reply.object().value(u"data"_s).toObject().value(u"are_ore"_s);
        co_return are.isBool() && are.toBool();
    } catch (...) {
        // Everything is caught here because an exception leaving the coroutine would be raised
        // again in whoever awaits it.
        co_return false;
    }
}
