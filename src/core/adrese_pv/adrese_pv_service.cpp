/*
 * Maps the operations on letters and minutes to requests made through ContracteService. A
 * ScriptDocumentAp says which script serves a document kind and under which key its id travels, so
 * the helpers for modules and content are written once and used by both services. Records are
 * turned into JSON at the call, and the replies come back as the tasks ContracteService returns,
 * with no interpretation here. No state is shared beyond the constant names.
 */
#include "core/adrese_pv/adrese_pv_service.h"

using namespace Qt::StringLiterals;

namespace contracte {
namespace {

// A document kind's script and the key that names one of its documents.
struct ScriptDocumentAp
{
    QString script;
    QString cheie;
};

// Built on the first call and kept until the program ends, so references to it outlive the
// requests that use them.
const ScriptDocumentAp &adreseAp()
{
    static const ScriptDocumentAp s{u"adrese.php"_s, u"adresa_id"_s};
    return s;
}

const ScriptDocumentAp &pvAp()
{
    static const ScriptDocumentAp s{u"procese_verbale.php"_s, u"pv_id"_s};
    return s;
}

// For adreseAp(), "get_module" and 12 this yields action=get_module and adresa_id=12.
QMap<QString, QString> interogareAp(const ScriptDocumentAp &s, const QString &action, qint64 id)
{
    return {{u"action"_s, action}, {s.cheie, QString::number(id)}};
}

// For pvAp() and 7 the body holds pv_id 7, then the list under the key the caller names, "module"
// or "continut".
JsonOrdonat corpListaAp(const ScriptDocumentAp &s, qint64 id, const QString &cheieLista, const QList<QJsonObject> &items)
{
    JsonOrdonat body = JsonOrdonat::obiect();
    body.set(s.cheie, contracte_json::valoare(id));
    body.set(cheieLista, ContracteService::_listaJson(items));
    return body;
}

QCoro::Task<QJsonObject> getModuleAp(const ScriptDocumentAp &s, qint64 id)
{
    return ContracteService::_get(s.script, interogareAp(s, u"get_module"_s, id));
}

// This is a plain function that returns another function's task, not a coroutine. With a co_await
// in it, the reference to module could dangle after a suspension, because the list belongs to the
// calling method, which returns at once.
QCoro::Task<QJsonObject> setModuleAp(const ScriptDocumentAp &s, qint64 id, const QList<QJsonObject> &module)
{
    return ContracteService::_post(s.script, u"set_module"_s, corpListaAp(s, id, u"module"_s, module));
}

// An empty optional and an empty list are different answers, so callers must test the result
// before reading it.
QCoro::Task<std::optional<QList<QJsonObject>>> getContentAp(const ScriptDocumentAp &s, qint64 id)
{
    return ContracteService::_continut(s.script, interogareAp(s, u"get_content"_s, id));
}

QCoro::Task<QJsonObject> saveContentAp(const ScriptDocumentAp &s, qint64 id, const QList<QJsonObject> &continut)
{
    return ContracteService::_post(s.script, u"save_content"_s, corpListaAp(s, id, u"continut"_s, continut));
}

const QString &moduleAdresaAp()
{
    static const QString s = u"module_adresa.php"_s;
    return s;
}

const QString &modulePvAp()
{
    static const QString s = u"module_pv.php"_s;
    return s;
}

} // namespace

// The query is empty, so no filter is sent; adreseFiltrate narrows a list that is already loaded.
QCoro::Task<Lista<Adresa>> AdreseService::getAdrese() { return ContracteService::_lista<Adresa>(adreseAp().script, {}); }
QCoro::Task<QJsonObject> AdreseService::addAdresa(Adresa a) { return ContracteService::_post(adreseAp().script, u"add"_s, a.toJson()); }
// Only the action name differs from adding. No id is passed separately, so the record has to carry
// it, as corpAdresa arranges for an edited letter.
QCoro::Task<QJsonObject> AdreseService::updateAdresa(Adresa a) { return ContracteService::_post(adreseAp().script, u"update"_s, a.toJson()); }
// The body comes from _corpId, not from the key in adreseAp() that the module and content calls
// use.
QCoro::Task<QJsonObject> AdreseService::deleteAdresa(qint64 id) { return ContracteService::_post(adreseAp().script, u"delete"_s, ContracteService::_corpId(id)); }
QCoro::Task<QJsonObject> AdreseService::getAdresaModule(qint64 id) { return getModuleAp(adreseAp(), id); }
QCoro::Task<QJsonObject> AdreseService::setAdresaModule(qint64 id, QList<QJsonObject> module) { return setModuleAp(adreseAp(), id, module); }
QCoro::Task<std::optional<QList<QJsonObject>>> AdreseService::getAdresaContent(qint64 id) { return getContentAp(adreseAp(), id); }
QCoro::Task<QJsonObject> AdreseService::saveAdresaContent(qint64 id, QList<QJsonObject> continut) { return saveContentAp(adreseAp(), id, continut); }
QCoro::Task<Lista<ModulContract>> AdreseService::getModule() { return ContracteService::_lista<ModulContract>(moduleAdresaAp(), {}); }
QCoro::Task<QJsonObject> AdreseService::addModul(ModulContract m) { return ContracteService::_post(moduleAdresaAp(), u"add"_s, m.toJson()); }
QCoro::Task<QJsonObject> AdreseService::updateModul(ModulContract m) { return ContracteService::_post(moduleAdresaAp(), u"update"_s, m.toJson()); }
QCoro::Task<QJsonObject> AdreseService::deleteModul(qint64 id) { return ContracteService::_post(moduleAdresaAp(), u"delete"_s, ContracteService::_corpId(id)); }

// The methods from here on mirror AdreseService. A change made in a method body there has to be
// repeated here, while one made in the shared helpers reaches both.
QCoro::Task<Lista<ProcesVerbal>> ProceseVerbaleService::getProceseVerbale() { return ContracteService::_lista<ProcesVerbal>(pvAp().script, {}); }
QCoro::Task<QJsonObject> ProceseVerbaleService::addProcesVerbal(ProcesVerbal p) { return ContracteService::_post(pvAp().script, u"add"_s, p.toJson()); }
QCoro::Task<QJsonObject> ProceseVerbaleService::updateProcesVerbal(ProcesVerbal p) { return ContracteService::_post(pvAp().script, u"update"_s, p.toJson()); }
QCoro::Task<QJsonObject> ProceseVerbaleService::deleteProcesVerbal(qint64 id) { return ContracteService::_post(pvAp().script, u"delete"_s, ContracteService::_corpId(id)); }
QCoro::Task<QJsonObject> ProceseVerbaleService::getPvModule(qint64 id) { return getModuleAp(pvAp(), id); }
QCoro::Task<QJsonObject> ProceseVerbaleService::setPvModule(qint64 id, QList<QJsonObject> module) { return setModuleAp(pvAp(), id, module); }
QCoro::Task<std::optional<QList<QJsonObject>>> ProceseVerbaleService::getPvContent(qint64 id) { return getContentAp(pvAp(), id); }
QCoro::Task<QJsonObject> ProceseVerbaleService::savePvContent(qint64 id, QList<QJsonObject> continut) { return saveContentAp(pvAp(), id, continut); }
// This asks modulePvAp() for the ModulContract list, whereas getPvModule asks pvAp() about the
// modules of a single document.
QCoro::Task<Lista<ModulContract>> ProceseVerbaleService::getModule() { return ContracteService::_lista<ModulContract>(modulePvAp(), {}); }
QCoro::Task<QJsonObject> ProceseVerbaleService::addModul(ModulContract m) { return ContracteService::_post(modulePvAp(), u"add"_s, m.toJson()); }
QCoro::Task<QJsonObject> ProceseVerbaleService::updateModul(ModulContract m) { return ContracteService::_post(modulePvAp(), u"update"_s, m.toJson()); }
QCoro::Task<QJsonObject> ProceseVerbaleService::deleteModul(qint64 id) { return ContracteService::_post(modulePvAp(), u"delete"_s, ContracteService::_corpId(id)); }

} // namespace contracte
