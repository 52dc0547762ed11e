/*
 * Plays two teachers against the demo server, one who is a form tutor and one who is not. Each
 * save goes through a service call and is checked by reading the data again. The server's store is
 * shared by the whole run and Qt Test runs the slots in the order they are declared, so the early
 * slots see the demo data and the later ones see what was saved before them. Only the switch for
 * the second class is reset in between. The last two slots also log in as the school's secretariat
 * and compare both views of the same records.
 */
#include "foundation/api_errors.h"
#include "core/api_service.h"
#include "core/cadre/cadre_api_provider.h"
#include "foundation/json_util.h"
#include "core/user_type.h"
#include "support/demo_fixture.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QStandardPaths>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// The server finds the tutor's classes from the CNP of the session, so this value decides that
// m_tutore has the class a V-a A.
const QString kTutore = u"2810309044566"_s;

// An absent pupil gives an empty object and no error. toInt then answers 0 and contains answers
// false, so a check for 0 needs a default of its own.
QJsonObject elevCu(const QList<QJsonObject> &elevi, int id)
{
    for (const QJsonObject &e : elevi)
        if (e.value(u"id_elevi_siiir"_s).toInt() == id)
            return e;
    return {};
}

// "M:" and the message of a refusal, "T<status>" for a transport failure, else the result.
template<typename T>
QString rezultatDiriginte(QCoro::Task<T> &&task)
{
    // The task's value is dropped and success becomes the text ok, so one QCOMPARE covers both
    // success and refusal. An exception of another type passes through and fails the slot.
    try {
        await(std::move(task));
        return u"ok"_s;
    } catch (const ApiMesajError &e) {
        return u"M:"_s + e.message();
    } catch (const net::TransportError &e) {
        return u"T"_s + QString::number(e.status());
    }
}

} // namespace

// The form tutor's scripts of the stand-in: the tutor comes from the token, the saves are
// kept, and what lies outside the tutor's classes is refused.
class TstDiriginteApi final : public QObject
{
    Q_OBJECT
    DemoFixture fixture;
    // Filled in initTestCase, because each service needs a token from the fixture's server.
    std::unique_ptr<CadreApiService> m_tutore;
    std::unique_ptr<CadreApiService> m_coleg;

    // Both teachers get a session in county dd and unit 101, so any difference between their
    // answers comes from the CNP alone.
    std::unique_ptr<CadreApiService> serviciu(const QString &cnp)
    {
        demo::Session session;
        session.judet = u"dd"_s;
        session.tip = u"cadre"_s;
        session.cnp = cnp;
        session.idUnitate = 101;
        return std::make_unique<CadreApiService>(u"dd"_s, fixture.server.openSession(session).token, cnp);
    }

    // Reads the whole document, changes one key and writes the document back, so the tutor data
    // beside the switch is kept.
    void simultan(bool on)
    {
        QJsonObject doc = fixture.server.store().document(u"cadre_diriginte"_s);
        doc.insert(u"simultan"_s, on);
        fixture.server.store().setDocument(u"cadre_diriginte"_s, doc);
    }

private slots:
    void initTestCase()
    {
        // Points QStandardPaths at separate test locations, so the run stays away from the user's
        // own files. It comes before the services are made, so that they already meet the test
        // paths.
        QStandardPaths::setTestModeEnabled(true);
        m_tutore = serviciu(kTutore);
        m_coleg = serviciu(u"1900101000011"_s);
    }
    // Turns off the second class that a slot may have switched on. Saved addresses, contacts and
    // remarks are not undone.
    void init() { simultan(false); }

    void tutoreleDinToken()
    {
        const QJsonObject dir = await(m_tutore->checkDiriginte());
        QCOMPARE(dir.value(u"is_diriginte"_s).toBool(), true);
        QCOMPARE(dir.value(u"clasa_denumire"_s).toString(), u"a V-a A"_s);
        QCOMPARE(dir.value(u"clase"_s).toArray().size(), 1);
        // Not being a tutor is a normal answer to this question, not an exception; the other calls
        // of the colleague are refused.
        QCOMPARE(await(m_coleg->checkDiriginte()).value(u"is_diriginte"_s).toBool(), false);
    }

    // The class's list has a pupil who left, an address as plain text, a bounced contact,
    // a remark with a marker and more than ten specialisations.
    void dateleClasei()
    {
        const QList<QJsonObject> adrese = await(m_tutore->getDiriginteAdrese());
        // The default -1 tells a stored 0 from a missing key or a missing pupil.
        QCOMPARE(elevCu(adrese, 9).value(u"status_elev"_s).toInt(-1), 0);
        QVERIFY(elevCu(adrese, 1).value(u"adresa"_s).isObject());
        QVERIFY(elevCu(adrese, 2).value(u"adresa"_s).isString());
        // With a single class the records do not name it; simultanAratClasa expects the key once
        // there are two.
        QVERIFY(!elevCu(adrese, 1).contains(u"clasa"_s));
        // Must run before salvarilePersista, where a new address for pupil 2 takes this flag back
        // to 0.
        QCOMPARE(elevCu(await(m_tutore->getDiriginteContacte()), 2).value(u"email_returnat"_s).toInt(), 1);
        QVERIFY(elevCu(await(m_tutore->getDiriginteRegistru()), 1).value(u"registru"_s).isObject());
        const QJsonArray mentiuni = await(m_tutore->getMentiuni());
        QVERIFY(std::any_of(mentiuni.begin(), mentiuni.end(), [](const QJsonValue &v) {
            return v.toObject().value(u"mentiuni"_s).toString().endsWith(u".."_s);
        }));
        QVERIFY(await(m_tutore->getSpecCalif()).size() > 10);
        const QJsonObject absente = await(m_tutore->getAbsenteNemotivate());
        QVERIFY(absente.value(u"total_absente_nemotivate"_s).toInt() >= 5);
        // Two shapes occur in one reply: pupil 5 has a flat absente list and no disciplines, while
        // pupil 1 has his disciplines filled in. A reader of this data has to cope with both.
        const QJsonObject dinu = elevCu(diriginteElevi(absente), 5);
        QVERIFY(dinu.value(u"discipline"_s).toArray().isEmpty());
        QCOMPARE(dinu.value(u"absente"_s).toArray().size(), 4);
        QVERIFY(!elevCu(diriginteElevi(absente), 1).value(u"discipline"_s).toArray().isEmpty());
    }

    void orarulClasei()
    {
        const QJsonObject orar = await(m_tutore->getCondicaOrar());
        QCOMPARE(orar.value(u"nume_clasa"_s).toString(), u"a V-a A"_s);
        const QJsonObject zile = orar.value(u"pe_zile"_s).toObject();
        QCOMPARE(zile.keys().size(), 5);
        // The hour stands here without a leading zero or seconds. After the secretariat loads its
        // week, the same field reads 08:00:00, so this slot has to come first.
        QCOMPARE(zile.value(u"luni"_s).toArray().first().toObject().value(u"ora_start"_s).toString(), u"8:00"_s);
        QVERIFY(orar.value(u"total"_s).toInt() > 10);
    }

    void colegulNuEsteDiriginte()
    {
        const QString refuz = u"M:Nu sunteți diriginte la nicio clasă."_s;
        QCOMPARE(rezultatDiriginte(m_coleg->getMentiuni()), refuz);
        QCOMPARE(rezultatDiriginte(m_coleg->getCondicaOrar()), refuz);
        QCOMPARE(rezultatDiriginte(m_coleg->saveDiriginteAdresa(json::PerechiOrdonate{{u"cnp"_s, u"6090315047891"_s}})), refuz);
        // This call does not throw for the colleague but returns a reply with success false. The
        // default true makes a missing key fail the check.
        QCOMPARE(await(m_coleg->getAbsenteNemotivate()).value(u"success"_s).toBool(true), false);
    }

    // A pupil of another class, by CNP or id, is refused with 403, and nothing is written.
    void elevStrain()
    {
        const QString cnpStrain = u"5000229040052"_s;   // a pupil of a VI-a A
        QCOMPARE(rezultatDiriginte(m_tutore->saveDiriginteAdresa(json::PerechiOrdonate{{u"cnp"_s, cnpStrain}, {u"strada"_s, u"X"_s}})),
                 u"T403"_s);
        QCOMPARE(rezultatDiriginte(m_tutore->saveDiriginteRegistru(json::PerechiOrdonate{{u"cnp"_s, cnpStrain}, {u"numar"_s, 1}})),
                 u"T403"_s);
        // The contact save ends in an ApiMesajError with the server's text, while the refused
        // saves around it end in a TransportError with the status, hence M: here and T403 there.
        QCOMPARE(rezultatDiriginte(m_tutore->saveDiriginteContact(json::PerechiOrdonate{{u"id_elevi_siiir"_s, 3}})),
                 u"M:Elevul nu este în clasa dumneavoastră."_s);
        QCOMPARE(rezultatDiriginte(m_tutore->saveMentiune(json::PerechiOrdonate{{u"id_elevi_siiir"_s, 3}, {u"mentiuni"_s, u"x"_s}})),
                 u"T403"_s);
        // The simultaneous class is the tutor's only while the switch is on.
        QCOMPARE(rezultatDiriginte(m_tutore->saveMentiune(json::PerechiOrdonate{{u"id_elevi_siiir"_s, 21}, {u"mentiuni"_s, u"x"_s}})),
                 u"T403"_s);
        // The same call for pupil 21 now passes and nothing but the switch has changed. init turns
        // it off again before the next slot.
        simultan(true);
        QCOMPARE(rezultatDiriginte(m_tutore->saveMentiune(json::PerechiOrdonate{{u"id_elevi_siiir"_s, 21}, {u"mentiuni"_s, u"x"_s}})),
                 u"ok"_s);
    }

    // Ids outside the tutor's classes, unknown or already excused are counted in "refuzate".
    void motivareCuRefuzate()
    {
        // One id of the four is excused and the other three are refused. success is true all the
        // same, so a caller learns of a partial result only from refuzate.
        const QJsonObject r = await(m_tutore->motiveazaAbsente({9001, 9009, 801, 424242}));
        QCOMPARE(r.value(u"success"_s).toBool(), true);
        QCOMPARE(r.value(u"refuzate"_s).toInt(), 3);
        // 9001 was excused just above, so asking again counts it as refused.
        QCOMPARE(await(m_tutore->motiveazaAbsente({9001})).value(u"refuzate"_s).toInt(), 1);
        // The list is fetched again, because the reply to the save does not show whether 9001 has
        // left the unexcused absences.
        const QJsonObject dupa = await(m_tutore->getAbsenteNemotivate());
        for (const QJsonValue &a : elevCu(diriginteElevi(dupa), 1).value(u"absente"_s).toArray())
            QVERIFY(a.toObject().value(u"id_absenta"_s).toInt() != 9001);
    }

    void simultanAratClasa()
    {
        simultan(true);
        const QJsonObject dir = await(m_tutore->checkDiriginte());
        QCOMPARE(dir.value(u"clase"_s).toArray().size(), 2);
        const QList<QJsonObject> adrese = await(m_tutore->getDiriginteAdrese());
        // Once there are two classes each record must say which it belongs to, and that holds for
        // pupil 1 of the first class as well.
        QCOMPARE(elevCu(adrese, 21).value(u"clasa"_s).toString(), u"a II-a B"_s);
        QCOMPARE(elevCu(adrese, 1).value(u"clasa"_s).toString(), u"a V-a A"_s);
    }

    void salvarilePersista()
    {
        // Address and register saves name the pupil by CNP, contact and remark saves by id. The
        // check below finds this CNP again under id 5.
        json::PerechiOrdonate adresa{{u"cnp"_s, u"5091203044567"_s}, {u"strada"_s, u"Str. Nouă"_s}, {u"numar"_s, u"5"_s}};
        QCOMPARE(await(m_tutore->saveDiriginteAdresa(adresa)), u"Adresa a fost salvată."_s);
        QCOMPARE(elevCu(await(m_tutore->getDiriginteAdrese()), 5).value(u"adresa"_s).toObject().value(u"strada"_s).toString(),
                 u"Str. Nouă"_s);
        json::PerechiOrdonate registru{{u"cnp"_s, u"6090721041232"_s}, {u"numar"_s, 88}, {u"volumul"_s, u"III"_s}, {u"pagina"_s, 9}};
        await(m_tutore->saveDiriginteRegistru(registru));
        // The register save uses the CNP of pupil 4, and the number comes back inside the nested
        // registru record.
        QCOMPARE(elevCu(await(m_tutore->getDiriginteRegistru()), 4).value(u"registru"_s).toObject().value(u"numar"_s).toInt(), 88);
        json::PerechiOrdonate contact{{u"id_elevi_siiir"_s, 2}, {u"telefon"_s, u"0700"_s}, {u"email"_s, u"nou@demo.ro"_s},
                            {u"primesc_email"_s, 1}};
        await(m_tutore->saveDiriginteContact(contact));
        const QJsonObject c = elevCu(await(m_tutore->getDiriginteContacte()), 2);
        QCOMPARE(c.value(u"email"_s).toString(), u"nou@demo.ro"_s);
        // Pupil 2 began with a bounced address; saving a new one clears the flag without the
        // request mentioning it.
        QCOMPARE(c.value(u"email_returnat"_s).toInt(), 0);
        // The text fara has no at sign, so the server refuses it with a message.
        QCOMPARE(rezultatDiriginte(m_tutore->saveDiriginteContact(json::PerechiOrdonate{{u"id_elevi_siiir"_s, 2}, {u"email"_s, u"fara"_s}})),
                 u"M:Adresa de email nu este validă."_s);
        json::PerechiOrdonate mentiune{{u"id_elevi_siiir"_s, 4}, {u"mentiuni"_s, u"Amânat ..."_s}, {u"id_catalog_spec_calif"_s, 7}};
        await(m_tutore->saveMentiune(mentiune));
        // Stays empty if pupil 4 has no remark in the list, and the comparisons below then fail.
        QJsonObject m;
        for (const QJsonValue &v : await(m_tutore->getMentiuni()))
            if (v.toObject().value(u"id_elevi_siiir"_s).toInt() == 4)
                m = v.toObject();
        QCOMPARE(m.value(u"mentiuni"_s).toString(), u"Amânat ..."_s);
        // Only the id 7 was sent; the server supplies the name of the specialisation when the
        // remark is read.
        QCOMPARE(m.value(u"spec_nume"_s).toString(), u"Arte plastice"_s);
    }

    // The week the secretariat loads into the attendance book is the one the tutor's
    // timetable reads: the builder's lessons, one a group hour, not the week shown before.
    void orarulIncarcatDeSecretariat()
    {
        // ApiService is one shared instance, so this login stays in place after the slot; the next
        // slot sets its own and does not rely on it.
        ApiService &api = ApiService::instance();
        api.setAuth(test_fixture::sesiuneUnitate(fixture.server, 101), u"dd"_s, UserType::veridan3);
        const QJsonObject raspuns = await(api.genOrarIncarcaCondica(5, QJsonArray{501}, true));
        QCOMPARE(raspuns.value(u"rezultat"_s).toArray().first().toObject().value(u"ok"_s).toBool(), true);
        const QJsonObject orar = await(m_tutore->getCondicaOrar());
        // The load was asked for class 501, while the tutor's timetable answers with the number
        // 5011.
        QCOMPARE(orar.value(u"id_clasa"_s).toInt(), 5011);
        const QJsonObject zile = orar.value(u"pe_zile"_s).toObject();
        const QJsonObject prima = zile.value(u"luni"_s).toArray().first().toObject();
        QCOMPARE(prima.value(u"disciplina"_s).toString(), u"Limba și literatura română"_s);
        QCOMPARE(prima.value(u"nume_profesor"_s).toString(), u"Dinu Radu"_s);
        QCOMPARE(prima.value(u"ora_start"_s).toString(), u"08:00:00"_s);
        // Counts the lessons over all days, to check that the total in the reply agrees with the
        // lists it comes with.
        int total = 0;
        QStringList ultimaVineri;
        for (const QString &zi : zile.keys()) {
            for (const QJsonValue &v : zile.value(zi).toArray()) {
                // This shorter name belongs to the week shown before. Finding none of it proves
                // that the load replaced the old lessons and did not add to them.
                QVERIFY(v.toObject().value(u"disciplina"_s).toString() != u"Limba română"_s);
                if (zi == u"vineri" && v.toObject().value(u"ordine_ora"_s).toInt() == 6)
                    ultimaVineri.append(v.toObject().value(u"grupa"_s).toString());
                ++total;
            }
        }
        // Comparing the whole list checks two things at once: the sixth hour on Friday belongs to
        // this group, and it is listed exactly once.
        QCOMPARE(ultimaVineri, QStringList{u"ortodocși"_s});
        QCOMPARE(orar.value(u"total"_s).toInt(), total);
    }

    // The parents' e-mail with its notification flag, and the remark, are one record each,
    // which the catalogue administration and the tutor both read and write.
    void contactulSiMentiuneaSuntAleScolii()
    {
        ApiService &api = ApiService::instance();
        api.setAuth(test_fixture::sesiuneUnitate(fixture.server, 101), u"dd"_s, UserType::veridan3);
        // Asks the server on each call, so a row taken before a save does not show it; the lambda
        // has to be called again afterwards.
        const auto laAdministrare = [&api](int id) {
            QJsonObject rand;
            for (const QJsonObject &e : await(api.adminElevi(5, 5011)))
                if (e.value(u"id_elevi_siiir"_s).toInt() == id)
                    rand = e;
            return rand;
        };
        // Gives an empty text both for an empty remark and for a pupil without one, which suits
        // the comparison with a missing key on the other side.
        const auto mentiuneaTutorelui = [this](int id) {
            for (const QJsonValue &v : await(m_tutore->getMentiuni()))
                if (v.toObject().value(u"id_elevi_siiir"_s).toInt() == id)
                    return v.toObject().value(u"mentiuni"_s).toString();
            return QString();
        };
        // The demo's pupils read alike in both.
        for (int id : {1, 2, 4, 5}) {
            // Contacts and administration call the address by different keys, email and
            // email_corespondenta, so the values are compared and not the records.
            const QJsonObject tutore = elevCu(await(m_tutore->getDiriginteContacte()), id);
            const QJsonObject admin = laAdministrare(id);
            QCOMPARE(tutore.value(u"email"_s).toString(), admin.value(u"email_corespondenta"_s).toString());
            QCOMPARE(tutore.value(u"primesc_email"_s).toInt(), admin.value(u"primesc_email"_s).toInt());
            QCOMPARE(mentiuneaTutorelui(id), admin.value(u"mentiuni"_s).toString());
        }

        // Written by the tutor, read by the administration.
        await(m_tutore->saveDiriginteContact(json::PerechiOrdonate{
            {u"id_elevi_siiir"_s, 5}, {u"telefon"_s, u""_s}, {u"email"_s, u"dinu.nou@demo.ro"_s}, {u"primesc_email"_s, 0}}));
        // The specialisation is sent as null, so this remark is saved without one.
        await(m_tutore->saveMentiune(json::PerechiOrdonate{
            {u"id_elevi_siiir"_s, 5}, {u"mentiuni"_s, u"Amânat ..."_s}, {u"id_catalog_spec_calif"_s, QJsonValue()}}));
        QJsonObject admin = laAdministrare(5);
        QCOMPARE(admin.value(u"email_corespondenta"_s).toString(), u"dinu.nou@demo.ro"_s);
        QCOMPARE(admin.value(u"primesc_email"_s).toInt(), 0);
        QCOMPARE(admin.value(u"mentiuni"_s).toString(), u"Amânat ..."_s);
        // A save of another kind leaves a pupil without an address on file so.
        await(m_tutore->saveDiriginteRegistru(json::PerechiOrdonate{{u"cnp"_s, u"6100505045673"_s}}));
        // Asks for the key itself, because toString would give the same empty text for a missing
        // address and an empty one.
        QVERIFY(!laAdministrare(9).contains(u"email_corespondenta"_s));

        // Written by the administration, read by the tutor.
        awaitVoid(api.adminElevDateSet(5, u"5091203044567"_s, u"DINU"_s, u"C"_s, u"ANDREI"_s, {}, {},
                                       u"dinu.admin@demo.ro"_s, true));
        awaitVoid(api.adminElevMentiuni(5, u"Scutit la educație fizică"_s, {}, u"2025-10-01"_s, 0, 1));
        // Address, flag and remark all differ from what the tutor wrote above, so a reading from a
        // separate copy would show the old values and fail.
        const QJsonObject contact = elevCu(await(m_tutore->getDiriginteContacte()), 5);
        QCOMPARE(contact.value(u"email"_s).toString(), u"dinu.admin@demo.ro"_s);
        QCOMPARE(contact.value(u"primesc_email"_s).toInt(), 1);
        QCOMPARE(mentiuneaTutorelui(5), u"Scutit la educație fizică"_s);
    }

private:
    // Turns the elevi array into the list that elevCu takes. A reply without the key gives an
    // empty list, in which elevCu then finds no pupil.
    static QList<QJsonObject> diriginteElevi(const QJsonObject &raspuns)
    {
        QList<QJsonObject> out;
        for (const QJsonValue &v : raspuns.value(u"elevi"_s).toArray())
            out.append(v.toObject());
        return out;
    }
};

QTEST_GUILESS_MAIN(TstDiriginteApi)
#include "tst_diriginte_api.moc"
