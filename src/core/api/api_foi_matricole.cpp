/*
 * Builds the requests for pupil record documents, their templates, the pupil base and the unit's
 * data, and unpacks the replies. Most calls end in _fmDate, which supplies the data part; the
 * delete calls end in _fmFlag, which yields a boolean. Bodies whose key order matters are built as
 * JsonOrdonat and attached with cuCorpOrdonat, the others go through _postCerere as a QJsonObject.
 * The pupil search is the exception: it reads the reply twice to recover the order of the keys.
 */
#include "core/api/api_foi_matricole.h"

#include "core/api/corp_ordonat.h"
#include "foundation/json_util.h"

using namespace Qt::StringLiterals;

namespace {

// "q" and "tip" go only when given and not empty.
void adaugaOptional(net::Query &query, const QString &cheie, const std::optional<QString> &valoare)
{
    if (valoare && !valoare->isEmpty())
        query.set({cheie, *valoare});
}

// The ids stay JSON numbers, not strings; an empty list gives an empty array.
QJsonArray iduriJson(const QList<int> &ids)
{
    QJsonArray array;
    for (int id : ids)
        array.append(id);
    return array;
}

// A page's edited rows and the ids of those deleted, for one pupil and level; each row keeps
// its keys in the order it was built with.
net::HttpRequest cerereRanduriFm(net::HttpRequest request, qint64 cnp, const QString &nivel,
                                 const QList<JsonOrdonat> &randuri, const QList<int> &stergeIds)
{
    JsonOrdonat body = JsonOrdonat::obiect();
    body.set(u"nivel"_s, nivel);
    // cnp stays 64-bit from the public methods down to here; an int could not hold values above
    // 2147483647.
    body.set(u"cnp"_s, QJsonValue(cnp));
    body.set(u"randuri"_s, JsonOrdonat::lista(randuri));
    // Both lists are sent even when empty, so a save with no deletions carries an empty
    // "sterge_ids".
    body.set(u"sterge_ids"_s, QJsonValue(iduriJson(stergeIds)));
    return cuCorpOrdonat(std::move(request), body);
}

} // namespace

QString ApiFoiMatricole::textRefuzFm()
{
    return u"Serverul a refuzat operația."_s;
}

// Supplies the refusal text shared by these calls to _corpNerefuzat, so the wording is kept in one
// place.
QJsonObject ApiFoiMatricole::_fmCorp(const net::HttpReply &reply)
{
    return _corpNerefuzat(reply, textRefuzFm());
}

QJsonArray ApiFoiMatricole::_fmListaDin(const QJsonValue &value, const QString &cheie)
{
    return json::array(value, cheie);
}

// Gives a false flag back to the caller as a plain result instead of throwing. true gives true and
// an absent flag gives false, but a value of another type, such as the number 1, throws.
bool ApiFoiMatricole::_fmFlag(const net::HttpReply &reply)
{
    const QJsonValue success = _raspunsIntreg(reply).value(u"success"_s);
    // Must come before the type test: an absent value is not a boolean either and would otherwise
    // throw.
    if (json::isAbsent(success))
        return false;
    if (!success.isBool())
        throw ApiRaspunsInvalid(u"\"success\" nu este un boolean"_s);
    return success.toBool();
}

// ---- documents

QCoro::Task<QJsonObject> ApiFoiMatricole::fmLista(QString nivel, int page, std::optional<QString> q,
                                                  std::optional<QString> tip)
{
    // The page size is fixed by kPerPageFm; callers choose the page number alone.
    net::Query query{{u"nivel"_s, nivel}, {u"page"_s, page}, {u"per_page"_s, kPerPageFm}};
    adaugaOptional(query, u"q"_s, q);
    adaugaOptional(query, u"tip"_s, tip);
    net::HttpRequest request = _getCerere(u"fm_lista"_s, std::move(query));
    co_return _fmDate(co_await _trimite(std::move(request)));
}

// Sends no level, unlike fmLista; the page size and the optional filters are the same.
QCoro::Task<QJsonObject> ApiFoiMatricole::fmListaCombinata(int page, std::optional<QString> q,
                                                           std::optional<QString> tip)
{
    net::Query query{{u"page"_s, page}, {u"per_page"_s, kPerPageFm}};
    adaugaOptional(query, u"q"_s, q);
    adaugaOptional(query, u"tip"_s, tip);
    net::HttpRequest request = _getCerere(u"fm_lista_combinata"_s, std::move(query));
    co_return _fmDate(co_await _trimite(std::move(request)));
}

// The id goes together with its level, whereas fmObtineCombinat identifies the pupil by cnp and
// names no level.
QCoro::Task<QJsonObject> ApiFoiMatricole::fmObtine(int id, QString nivel)
{
    net::HttpRequest request = _getCerere(u"fm_obtine"_s, {{u"id"_s, id}, {u"nivel"_s, nivel}});
    co_return _fmDate(co_await _trimite(std::move(request)));
}

QCoro::Task<QJsonObject> ApiFoiMatricole::fmObtineCombinat(qint64 cnp)
{
    net::HttpRequest request = _getCerere(u"fm_obtine_combinat"_s, {{u"cnp"_s, cnp}});
    co_return _fmDate(co_await _trimite(std::move(request)));
}

QCoro::Task<QJsonObject> ApiFoiMatricole::fmBruteData(qint64 cnp)
{
    net::HttpRequest request = _getCerere(u"fm_brute_data"_s, {{u"cnp"_s, cnp}});
    co_return _fmDate(co_await _trimite(std::move(request)));
}

// Copies the parts of the document under four fixed keys; they travel in one request, not part by
// part.
QCoro::Task<QJsonObject> ApiFoiMatricole::fmInsertBrut(DocumentBrut document)
{
    QJsonObject body;
    body.insert(u"nivel"_s, document.nivel);
    body.insert(u"master"_s, document.master);
    body.insert(u"pag1"_s, document.pag1);
    body.insert(u"discipline"_s, document.discipline);
    net::HttpRequest request = _postCerere(u"fm_insert_brut"_s, std::move(body));
    co_return _fmDate(co_await _trimite(std::move(request)));
}

QCoro::Task<QJsonObject> ApiFoiMatricole::fmActualizeazaMaster(JsonOrdonat campuri, int id, QString nivel)
{
    JsonOrdonat body = JsonOrdonat::obiect();
    body.set(u"id"_s, id);
    body.set(u"nivel"_s, nivel);
    // The body lists id and nivel first, then the fields in the order in which campuri holds them.
    // Dereferencing value() is sound because each key was just taken from the same object.
    for (const QString &cheie : campuri.keys())
        body.set(cheie, *campuri.value(cheie));
    net::HttpRequest request = cuCorpOrdonat(_getCerere(u"fm_actualizeaza_master"_s), body);
    co_return _fmDate(co_await _trimite(std::move(request)));
}

// Edited rows and deletions go in one request, so a page is saved with a single call.
// fmActualizeazaDiscipline has the same shape and differs in the action name.
QCoro::Task<QJsonObject> ApiFoiMatricole::fmActualizeazaPag1(qint64 cnp, QString nivel, QList<JsonOrdonat> randuri,
                                                             QList<int> stergeIds)
{
    net::HttpRequest request = cerereRanduriFm(_getCerere(u"fm_actualizeaza_pag1"_s), cnp, nivel, randuri, stergeIds);
    co_return _fmDate(co_await _trimite(std::move(request)));
}

QCoro::Task<QJsonObject> ApiFoiMatricole::fmActualizeazaDiscipline(qint64 cnp, QString nivel,
                                                                   QList<JsonOrdonat> randuri, QList<int> stergeIds)
{
    net::HttpRequest request = cerereRanduriFm(_getCerere(u"fm_actualizeaza_discipline"_s), cnp, nivel, randuri, stergeIds);
    co_return _fmDate(co_await _trimite(std::move(request)));
}

// Returns the server's flag, so the caller has to look at the result: a false does not arrive as
// an exception.
QCoro::Task<bool> ApiFoiMatricole::fmSterge(int id, QString nivel)
{
    const QJsonObject body{{u"id"_s, id}, {u"nivel"_s, nivel}};
    net::HttpRequest request = _postCerere(u"fm_sterge"_s, body);
    co_return _fmFlag(co_await _trimite(std::move(request)));
}

// Returns the pupils found with their keys in the order sent by the server. The parsed body
// provides the refusal check and the list; the raw text is then parsed again for the order.
QCoro::Task<QList<JsonOrdonat>> ApiFoiMatricole::fmCautaElev(QString q)
{
    net::HttpRequest request = _getCerere(u"fm_cauta_elev"_s, {{u"q"_s, q}});
    const net::HttpReply reply = co_await _trimite(std::move(request));
    // This reading is the reference: its length decides below whether the ordered one may replace
    // it.
    const QJsonArray gasiti = _fmListaDin(_fmCorp(reply).value(u"data"_s), u"data"_s);
    // QJsonObject sorts the keys; the reply's own text keeps them as sent.
    const std::optional<JsonOrdonat> ordonat = JsonOrdonat::citeste(reply.raw);
    // `data` points into `ordonat`, which therefore has to live until the return. It is null when
    // the text could not be read, is not an object or has no "data".
    const JsonOrdonat *data = ordonat && ordonat->tip() == JsonOrdonat::Tip::Obiect ? ordonat->value(u"data"_s) : nullptr;
    // The ordered list is used when both readings agree on the number of elements, for example 3
    // and 3.
    if (data && data->tip() == JsonOrdonat::Tip::Lista && data->elemente().size() == gasiti.size())
        co_return data->elemente();
    // Otherwise the same pupils are returned from the parsed body, with their keys sorted.
    QList<JsonOrdonat> elevi;
    for (const QJsonValue &v : gasiti)
        elevi.append(JsonOrdonat(v));
    co_return elevi;
}

// ---- templates

QCoro::Task<QList<QJsonObject>> ApiFoiMatricole::fmTemplateLista(std::optional<QString> nivel)
{
    // Without a level the query stays empty and the request carries no filter.
    net::Query query;
    adaugaOptional(query, u"nivel"_s, nivel);
    net::HttpRequest request = _getCerere(u"fm_template_lista"_s, std::move(query));
    const QJsonObject data = _fmDate(co_await _trimite(std::move(request)));
    co_return json::objects(data.value(u"templates"_s), u"templates"_s);
}

QCoro::Task<QJsonObject> ApiFoiMatricole::fmTemplateObtine(int idTemplate)
{
    net::HttpRequest request = _getCerere(u"fm_template_obtine"_s, {{u"id_template"_s, idTemplate}});
    co_return _fmDate(co_await _trimite(std::move(request)));
}

// The payload is the whole body, sent with its own key order; nothing is added or checked here.
QCoro::Task<QJsonObject> ApiFoiMatricole::fmTemplateSalveaza(JsonOrdonat payload)
{
    net::HttpRequest request = cuCorpOrdonat(_getCerere(u"fm_template_salveaza"_s), payload);
    co_return _fmDate(co_await _trimite(std::move(request)));
}

QCoro::Task<bool> ApiFoiMatricole::fmTemplateSterge(int idTemplate)
{
    const QJsonObject body{{u"id_template"_s, idTemplate}};
    net::HttpRequest request = _postCerere(u"fm_template_sterge"_s, body);
    co_return _fmFlag(co_await _trimite(std::move(request)));
}

// ---- own pupil base

QCoro::Task<QJsonObject> ApiFoiMatricole::fmBazaLista(int page, std::optional<QString> q)
{
    // This list has its own page size, kPerPageBaza, separate from the one used for the documents.
    net::Query query{{u"page"_s, page}, {u"per_page"_s, kPerPageBaza}};
    adaugaOptional(query, u"q"_s, q);
    net::HttpRequest request = _getCerere(u"fm_baza_lista"_s, std::move(query));
    co_return _fmDate(co_await _trimite(std::move(request)));
}

// The list sits under "rows" within the data part, whereas in fmCautaElev "data" is itself the
// list. Key order is not preserved here.
QCoro::Task<QJsonArray> ApiFoiMatricole::fmBazaCauta(QString q)
{
    net::HttpRequest request = _getCerere(u"fm_baza_cauta"_s, {{u"q"_s, q}});
    const QJsonObject data = _fmDate(co_await _trimite(std::move(request)));
    co_return _fmListaDin(data.value(u"rows"_s), u"rows"_s);
}

// The pupils are wrapped under "elevi" because the body has to be an object, and go in one request
// whatever their number.
QCoro::Task<QJsonObject> ApiFoiMatricole::fmBazaImport(QJsonArray elevi)
{
    const QJsonObject body{{u"elevi"_s, elevi}};
    net::HttpRequest request = _postCerere(u"fm_baza_import"_s, body);
    co_return _fmDate(co_await _trimite(std::move(request)));
}

QCoro::Task<QJsonObject> ApiFoiMatricole::fmBazaCreeaza(QJsonObject elev)
{
    net::HttpRequest request = _postCerere(u"fm_baza_creeaza"_s, std::move(elev));
    co_return _fmDate(co_await _trimite(std::move(request)));
}

// The pupil object is the whole body, so it must already hold what identifies the row to edit.
QCoro::Task<QJsonObject> ApiFoiMatricole::fmBazaEditeaza(QJsonObject elev)
{
    net::HttpRequest request = _postCerere(u"fm_baza_editeaza"_s, std::move(elev));
    co_return _fmDate(co_await _trimite(std::move(request)));
}

QCoro::Task<bool> ApiFoiMatricole::fmBazaSterge(int idBaza)
{
    const QJsonObject body{{u"id_baza"_s, idBaza}};
    net::HttpRequest request = _postCerere(u"fm_baza_sterge"_s, body);
    co_return _fmFlag(co_await _trimite(std::move(request)));
}

// ---- unit data

QCoro::Task<QJsonObject> ApiFoiMatricole::fmDateSuplimentareGet()
{
    net::HttpRequest request = _getCerere(u"fm_date_suplimentare_get"_s);
    co_return _fmDate(co_await _trimite(std::move(request)));
}

QCoro::Task<QJsonObject> ApiFoiMatricole::fmDateSuplimentareSave(DateUnitate date)
{
    // The five values are sent on each save, including those left empty. A caller changing one
    // should first fill in the others, for example from fmDateSuplimentareGet.
    const QJsonObject body{{u"director"_s, date.director},
                           {u"secretar"_s, date.secretar},
                           {u"antet"_s, date.antet},
                           {u"minister"_s, date.minister},
                           {u"cif"_s, date.cif}};
    net::HttpRequest request = _postCerere(u"fm_date_suplimentare_save"_s, body);
    co_return _fmDate(co_await _trimite(std::move(request)));
}
