/*
 * Serves three actions of a unit account: the classes an announcement can go to, the sending
 * itself, and the history of what was sent. Each handler runs inside deUnitate, which builds the
 * CerereUnitate and refuses other accounts first. Classes come from the unit's records, while
 * announcements and app-user counts live in the "cataloage" document. Sending checks the whole
 * form before it appends, so a refused form leaves no announcement; the history rebuilds its
 * totals from the classes kept with each one.
 */
#include "demo_server/demo_server.h"
#include "demo_server/handlers/cadre_clase_unitate.h"
#include "demo_server/handlers/handlers.h"
#include "demo_server/multipart.h"

#include <QDateTime>
#include <QJsonDocument>

// Announcements to the pupils and parents of chosen classes: the year's classes with their
// pupils and phone-app users (from the unit's classes and "cataloage.json"), and every
// announcement kept with its PDF, its classes and its answers.
namespace demo {
namespace {
using namespace unitate_demo;

const QString kDocInformare = s(u"cataloage");
// 1536 * 1024 is 1,572,864 bytes, the 1,5 MB of the refusal message; a PDF of exactly this size
// still passes.
constexpr qsizetype kLimitaPdfInformare = 1536 * 1024;

// The app counts are kept apart from the classes, in an object keyed by the class id as text:
// class 12 is looked up as "12", and a class without an entry counts 0.
QJsonObject clasaInformare(const Request &r, const QJsonObject &clasa)
{
    const QString id = QString::number(clasa.value(s(u"id_clasa")).toInt());
    const int nrElevi = clasa.value(s(u"nr_elevi")).toInt();
    const int cuApp = r.store->document(kDocInformare).value(s(u"nr_cu_app")).toObject().value(id).toInt();
    // The app count is capped at the number of pupils: 30 kept for a class of 26 is given as 26.
    return {{s(u"id_clasa"), clasa.value(s(u"id_clasa"))},
            {s(u"denumire_clasa"), clasa.value(s(u"denumire_clasa"))},
            {s(u"nr_elevi"), nrElevi},
            {s(u"nr_cu_app"), std::min(cuApp, nrElevi)}};
}

// The list in CerereUnitate holds other units' classes too, so both the unit and the year have to
// match.
QJsonArray claseAnului(CerereUnitate &u, int idAn)
{
    QJsonArray clase;
    for (const QJsonValue &v : u.lista(s(u"clase"))) {
        const QJsonObject c = v.toObject();
        if (c.value(s(u"id_unitate")).toInt() == u.id() && c.value(s(u"id_an_scolar")).toInt() == idAn)
            clase.append(clasaInformare(u.request(), c));
    }
    return clase;
}

Reply trimiteInformare(CerereUnitate &u)
{
    Request &r = u.request();
    const QList<FormField> form = parseMultipart(r.body, r.header("Content-Type"));
    const int idAn = intDin(formText(form, s(u"id_an_scolar")).value_or(QString()));
    if (!u.areAnul(idAn))
        return refuzat();
    const QString titlu = formText(form, s(u"titlu")).value_or(QString()).trimmed();
    const QString continut = formText(form, s(u"continut")).value_or(QString()).trimmed();
    if (titlu.isEmpty() || continut.isEmpty())
        return Reply::fail(s(u"Titlul și textul informării sunt obligatorii."), 422);
    // The classes arrive as a JSON array inside one form field, such as "[12,15]"; text that does
    // not parse is no array and is answered like an empty choice.
    const QJsonDocument ids = QJsonDocument::fromJson(formText(form, s(u"id_clase")).value_or(QString()).toUtf8());
    if (!ids.isArray() || ids.array().isEmpty())
        return Reply::fail(s(u"Nicio clasă aleasă."), 422);
    QJsonArray clase;
    int nrElevi = 0;
    int nrCuApp = 0;
    for (const QJsonValue &id : ids.array()) {
        // An entry that is not a number is searched as -1. One class of another unit or year
        // refuses the whole announcement, not just that class.
        const std::optional<QJsonObject> clasa = u.clasa(id.toInt(-1));
        if (!clasa || clasa->value(s(u"id_an_scolar")).toInt() != idAn)
            return refuzat();
        const QJsonObject c = clasaInformare(r, *clasa);
        nrElevi += c.value(s(u"nr_elevi")).toInt();
        nrCuApp += c.value(s(u"nr_cu_app")).toInt();
        // The name and pupil count are copied as they are at sending, so later changes to the
        // class do not alter the history.
        clase.append(QJsonObject{{s(u"id_clasa"), c.value(s(u"id_clasa"))},
                                 {s(u"denumire_clasa"), c.value(s(u"denumire_clasa"))},
                                 {s(u"nr_elevi"), c.value(s(u"nr_elevi"))},
                                 {s(u"nr_raspunsuri"), 0}});
    }
    QJsonObject informare{{s(u"id"), r.store->nextId(s(u"id_informare"), r.store->document(kDocInformare).value(s(u"informari")), s(u"id"))}, {s(u"id_unitate"), u.id()},
                          {s(u"id_an_scolar"), idAn}, {s(u"titlu"), titlu}, {s(u"continut"), continut},
                          {s(u"creat_la"), QDateTime::currentDateTime().toString(s(u"yyyy-MM-dd HH:mm:ss"))},
                          {s(u"nr_raspunsuri"), 0}, {s(u"clase"), clase}};
    // The total of app users goes only into this answer; the kept announcement does not hold it.
    QJsonObject raspuns{{s(u"nr_clase"), clase.size()}, {s(u"nr_elevi"), nrElevi}, {s(u"nr_cu_app"), nrCuApp},
                        {s(u"clase"), clase}};
    if (const FormField *fisier = formFile(form, s(u"fisier"))) {
        // A client may send a full path as the file name; both separators are cut, so
        // "C:\acte\anunt.pdf" becomes "anunt.pdf".
        const QString nume = fisier->fileName->section(u'/', -1).section(u'\\', -1);
        if (!nume.endsWith(s(u".pdf"), Qt::CaseInsensitive) || !fisier->value.startsWith("%PDF-"))
            return Reply::fail(s(u"Se acceptă doar fișiere PDF."), 422);
        if (fisier->value.size() > kLimitaPdfInformare)
            return Reply::fail(s(u"PDF-ul depășește 1,5 MB."), 413);
        informare.insert(s(u"pdf_nume"), nume);
        informare.insert(s(u"pdf_marime"), fisier->value.size());
        // Published only after the type and size checks, under a new random key, so announcements
        // do not overwrite each other's file; the sender's file name stays in "pdf_nume".
        informare.insert(s(u"pdf_cale"), publicaFisier(*r.store, cheieNoua(), s(u"informare.pdf"), fisier->value));
        raspuns.insert(s(u"pdf"), QJsonObject{{s(u"nume"), nume}});
    }
    // The whole document is read and written back with only "informari" replaced, because the app
    // counts live in it too.
    QJsonObject doc = r.store->document(kDocInformare);
    QJsonArray informari = doc.value(s(u"informari")).toArray();
    informari.append(informare);
    doc.insert(s(u"informari"), informari);
    r.store->setDocument(kDocInformare, doc);
    return Reply::ok(raspuns);
}

} // namespace

void registerInformareHandlers(DemoServer &server)
{
    const QString scoala = QString::fromUtf16(kScoala);
    DemoServer *srv = &server;
    server.on(scoala, s(u"informare_clase"), deUnitate([](CerereUnitate &u) {
        const std::optional<int> idAn = an(u);
        if (!idAn)
            return refuzat();
        return Reply::ok(QJsonObject{{s(u"clase"), claseAnului(u, *idAn)}});
    }));
    server.on(scoala, s(u"informare_trimite"), deUnitate(trimiteInformare));
    server.on(scoala, s(u"informare_istoric"), deUnitate([srv](CerereUnitate &u) {
        // A missing year gives 0, which lists all years; the unit is compared either way.
        const int idAn = param(u, u"id_an_scolar");
        QJsonArray informari;
        for (const QJsonValue &v : u.request().store->document(kDocInformare).value(s(u"informari")).toArray()) {
            QJsonObject i = v.toObject();
            if (i.value(s(u"id_unitate")).toInt() != u.id() || (idAn > 0 && i.value(s(u"id_an_scolar")).toInt() != idAn))
                continue;
            QJsonArray clase;
            for (const QJsonValue &c : i.value(s(u"clase")).toArray()) {
                QJsonObject clasa = c.toObject();
                clasa.remove(s(u"id_clasa"));
                clase.append(clasa);
            }
            // Totals come from the kept classes: two classes of 24 and 26 pupils give "nr_clase" 2
            // and "nr_elevi" 50.
            int elevi = 0;
            for (const QJsonValue &c : clase)
                elevi += c.toObject().value(s(u"nr_elevi")).toInt();
            i.insert(s(u"clase"), clase);
            i.insert(s(u"nr_clase"), clase.size());
            i.insert(s(u"nr_elevi"), elevi);
            // take() drops the stored path from the answer while the full address is built from
            // the server's base at the time of the request.
            if (i.contains(s(u"pdf_cale")))
                i.insert(s(u"pdf_url"), QString(srv->baseUrl() + i.take(s(u"pdf_cale")).toString()));
            i.remove(s(u"id_unitate"));
            informari.append(i);
        }
        return Reply::ok(QJsonObject{{s(u"informari"), informari}});
    }));
}

} // namespace demo
