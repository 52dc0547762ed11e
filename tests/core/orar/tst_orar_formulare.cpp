/*
 * Fills FormActivitate and PrimaPagina from stored JSON or field by field, turns them back into
 * records with inregistrare(), and compares the keys and values. Much of what is checked is the
 * difference between an absent key, null and 0, which the records keep apart. The remaining checks
 * cover the display helpers and profesoriUnitate, which merges proposals and subject rows into one
 * list of teachers. Each slot builds its own data, so the order of the slots does not matter.
 */
#include "core/orar/orar_formulare.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Invalid JSON yields an empty object without an error, so a broken literal would pass for a
// record with no keys.
QJsonObject obiectFormular(const char *json)
{
    return QJsonDocument::fromJson(json).object();
}

QList<QJsonObject> listaFormular(const char *json)
{
    QList<QJsonObject> lista;
    for (const QJsonValue &v : QJsonDocument::fromJson(json).array())
        lista.append(v.toObject());
    return lista;
}

} // namespace

// The activities form, the first page's starting values and record, the unit's teachers.
class TstOrarFormulare : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void oreActivitate_data()
    {
        QTest::addColumn<QString>("denumire");
        QTest::addColumn<QString>("ore");
        // 0 can stand for a refusal because an activity of 0 hours is itself refused; no accepted
        // row needs that value.
        QTest::addColumn<double>("salvat");   // 0: refused
        QTest::newRow("virgulă") << u"CDI"_s << u"2,5"_s << 2.5;
        QTest::newRow("punct") << u"CDI"_s << u" 2.5 "_s << 2.5;
        QTest::newRow("întreg") << u" CDI "_s << u"3"_s << 3.0;
        QTest::newRow("zero") << u"CDI"_s << u"0"_s << 0.0;
        QTest::newRow("negativ") << u"CDI"_s << u"-1"_s << 0.0;
        QTest::newRow("gol") << u"CDI"_s << u""_s << 0.0;
        QTest::newRow("text") << u"CDI"_s << u"două"_s << 0.0;
        // The hours are valid here, so the name of blanks alone causes the refusal.
        QTest::newRow("nume din blancuri") << u"   "_s << u"2"_s << 0.0;
    }
    void oreActivitate()
    {
        QFETCH(QString, denumire);
        QFETCH(QString, ore);
        QFETCH(double, salvat);
        orar::FormActivitate f;
        f.denumire = denumire;
        f.ore = ore;
        const std::optional<QJsonObject> r = f.inregistrare();
        // inregistrare() returns an empty optional when the form cannot be saved, so the value is
        // read only inside the if below.
        QCOMPARE(r.has_value(), salvat > 0);
        if (r) {
            QCOMPARE(r->value(u"ore_saptamana"_s).toDouble(), salvat);
            QCOMPARE(r->value(u"denumire"_s).toString(), u"CDI"_s);
            QCOMPARE(r->value(u"tip"_s).toString(), u"alta"_s);
            // A new activity carries no id key at all; the key appears once the form was filled
            // from an existing one.
            QVERIFY(!r->contains(u"id"_s));
        }
    }

    void claseActivitate()
    {
        const QList<QJsonObject> clase = listaFormular(R"([{"cod_clasa_siiir":"501","denumire_clasa":"a V-a A"}])");
        orar::FormActivitate f;
        f.denumire = u"Remedial"_s;
        // The hours are left at the form's default, which has to be valid: the calls below
        // dereference the optional without a check.
        f.clasaPaleta = 501;
        QCOMPARE(f.inregistrare()->value(u"in_orar"_s), QJsonValue(1));
        QCOMPARE(f.inregistrare()->value(u"id_clasa_siiir"_s), QJsonValue(501));
        // faraClasa wins over clasaPaleta without clearing it: 501 is still stored, yet the record
        // has in_orar 0 and a null class.
        f.faraClasa = true;   // whatever class was picked before
        QCOMPARE(f.inregistrare()->value(u"in_orar"_s), QJsonValue(0));
        QCOMPARE(f.inregistrare()->value(u"id_clasa_siiir"_s), QJsonValue(QJsonValue::Null));
        f.faraClasa = false;
        f.clasaPaleta.reset();
        // With no class picked and faraClasa false the key is still sent, as null. Together with
        // in_orar 1 this is what the label below shows as all classes.
        QVERIFY(f.inregistrare()->value(u"id_clasa_siiir"_s).isNull());
        QVERIFY(f.inregistrare()->contains(u"id_clasa_siiir"_s));

        QCOMPARE(orar::detaliuActivitate(obiectFormular(R"({"ore_saptamana":3.0,"in_orar":1})"), clase),
                 u"3 ore/săpt. · cu clasa: toate clasele"_s);
        QCOMPARE(orar::detaliuActivitate(obiectFormular(R"({"ore_saptamana":"1.5","in_orar":"1","id_clasa_siiir":501})"), clase),
                 u"1,5 ore/săpt. · cu clasa: a V-a A"_s);
        // Unreadable hours are shown as 0, and a class that is not in the list is shown by its
        // number.
        QCOMPARE(orar::detaliuActivitate(obiectFormular(R"({"ore_saptamana":"x","in_orar":1,"id_clasa_siiir":77})"), clase),
                 u"0 ore/săpt. · cu clasa: clasa #77"_s);
        // Without in_orar the activity counts as having no class, even though 501 is given and
        // known.
        QCOMPARE(orar::detaliuActivitate(obiectFormular(R"({"ore_saptamana":2,"id_clasa_siiir":501})"), clase),
                 u"2 ore/săpt. · FĂRĂ clasă"_s);

        // Editing fills the form from the activity and saves it under its id.
        const orar::FormActivitate e = orar::FormActivitate::dinActivitate(
            obiectFormular(R"({"id":"9","denumire":"CDI","ore_saptamana":"x","in_orar":0,"id_clasa_siiir":0})"));
        QCOMPARE(e.id, std::optional<int>(9));
        // Unreadable hours put "1" in the form, while the label above shows 0 for the same input.
        QCOMPARE(e.ore, u"1"_s);
        QVERIFY(e.faraClasa);
        // A class id of 0 means no class, so it must not end up as a selected class 0.
        QCOMPARE(e.clasaPaleta, std::nullopt);
        QCOMPARE(e.inregistrare()->value(u"id"_s), QJsonValue(9));
        QCOMPARE(orar::FormActivitate::dinActivitate(obiectFormular(R"({"ore_saptamana":2.5})")).ore, u"2,5"_s);
    }

    void primaPaginaInitiala_data()
    {
        QTest::addColumn<QByteArray>("header");
        QTest::addColumn<QByteArray>("clasa");
        QTest::addColumn<QString>("asteptat");   // nivel filiera profil | denumire
        QTest::newRow("fără prima pagină: nivelul clasei") << QByteArray("{}") << QByteArray(R"({"nivel":9,"denumire_clasa":"a IX-a A"})")
                                                        << u"9 - - | a IX-a A"_s;
        // The level of the class is used only when it is a JSON number. The header is more
        // lenient: its "0" two rows below is read from text.
        QTest::newRow("nivelul clasei ca text nu") << QByteArray("{}") << QByteArray(R"({"nivel":"9"})") << u"- - - | "_s;
        // An empty level in the header counts as absent, so the class supplies 10.
        QTest::newRow("nivel gol în header") << QByteArray(R"({"nivel_studiu":""})") << QByteArray(R"({"nivel":10})")
                                            << u"10 - - | "_s;
        // Level 0 is a real value and must not fall through to the class, which would give 5. A
        // null id stays unset.
        QTest::newRow("pregătitoare") << QByteArray(R"({"nivel_studiu":"0","id_filiera":"3","id_profil":null})")
                                      << QByteArray(R"({"nivel":5})") << u"0 3 - | "_s;
        // An id that cannot be read becomes 0, not unset. The class name from the header takes
        // precedence over that of the class.
        QTest::newRow("id care nu se citește") << QByteArray(R"({"id_filiera":"abc","denumire_clasa":"IX A"})")
                                              << QByteArray(R"({"denumire_clasa":"a IX-a A"})") << u"- 0 - | IX A"_s;
    }
    void primaPaginaInitiala()
    {
        QFETCH(QByteArray, header);
        QFETCH(QByteArray, clasa);
        QFETCH(QString, asteptat);
        const orar::PrimaPagina p = orar::PrimaPagina::initiala(QJsonDocument::fromJson(header).object(),
                                                                QJsonDocument::fromJson(clasa).object());
        // Unset is printed as "-" so that it cannot be confused with a stored 0.
        const auto t = [](const std::optional<int> &v) { return v ? QString::number(*v) : u"-"_s; };
        QCOMPARE(t(p.nivel) + u' ' + t(p.filiera) + u' ' + t(p.profil) + u" | "_s + p.denumire, asteptat);
    }

    void primaPaginaInregistrare()
    {
        // Profile 44 is deliberately not in the list below, and both names are stored so that the
        // edits further down have something to replace.
        orar::PrimaPagina p = orar::PrimaPagina::initiala(
            obiectFormular(R"({"nivel_studiu":9,"id_profil":44,"director":"Ion Pop","secretar":"Ana"})"), {});
        const QList<QJsonObject> profiluri = listaFormular(R"([{"id":"1","nume":"Real"},{"id":2,"nume":"Uman"}])");
        // A stored profile no element carries shows unset but travels back unchanged.
        QCOMPARE(orar::idAfisat(p.profil, profiluri), std::nullopt);
        // The list holds the id as the text "1", and it still matches the number 1.
        QCOMPARE(orar::idAfisat(1, profiluri), std::optional<int>(1));
        p.director = u"   "_s;
        p.secretar = u"  Ana Rus "_s;
        const QJsonObject r = p.inregistrare(501);
        QCOMPARE(r.value(u"cod_clasa_siiir"_s), QJsonValue(501));
        QCOMPARE(r.value(u"id_profil"_s), QJsonValue(44));
        // Unset ids are sent as null, while blank texts are left out: the director reduced to
        // blanks has no key, although a name was stored before. Texts that remain are trimmed.
        QCOMPARE(r.value(u"id_filiera"_s), QJsonValue(QJsonValue::Null));
        QCOMPARE(r.value(u"nivel_studiu"_s), QJsonValue(9));
        QVERIFY(!r.contains(u"director"_s));
        QVERIFY(!r.contains(u"denumire_clasa"_s));
        QCOMPARE(r.value(u"secretar"_s), QJsonValue(u"Ana Rus"_s));
    }

    void profesoriUnitate()
    {
        // Hours are counted per slot, so teachers 1 and 2 get 2 each. The slot with an empty cnp
        // is skipped, and the proposal without sloturi adds nothing. An empty name does not
        // overwrite a known one, but a later non-empty one does: Toma Ana becomes Țurcan Ana.
        const QList<QJsonObject> propuneri = listaFormular(R"([
            {"sloturi":[{"cnp_profesor":"1","nume_profesor":"Ștefan Ion","denumire_disciplina":"Mate"},
                        {"cnp_profesor":"","nume_profesor":"Nimeni","denumire_disciplina":"Mate"},
                        {"cnp_profesor":"2","nume_profesor":"Toma Ana","denumire_disciplina":"Fizică"}]},
            {"id":7},
            {"sloturi":[{"cnp_profesor":"1","nume_profesor":"","denumire_disciplina":"Info"},
                        {"cnp_profesor":"2","nume_profesor":"Țurcan Ana","denumire_disciplina":"Fizică"}]}])");
        // These rows add teachers and subjects but no hours, so teacher 3 has 0. Mate is already
        // known for teacher 1 and is not repeated.
        const QList<QJsonObject> discipline = listaFormular(R"([{"cnp_profesor":"3","nume_profesor":"Sava Dan","disciplina":"Bio"},
            {"cnp_profesor":"1","nume_profesor":"","disciplina":"Mate"}])");
        QStringList rez;
        for (const orar::ProfesorUnitate &p : orar::profesoriUnitate(propuneri, discipline))
            rez.append(p.cnp + u' ' + p.nume + u' ' + p.discipline.join(u',') + u' ' + QString::number(p.ore));
        // The result follows the names, not the cnp or the order of the input, which would both
        // start with 1. Subjects keep the order in which they were first met.
        QCOMPARE(rez, (QStringList{u"3 Sava Dan Bio 0"_s, u"1 Ștefan Ion Mate,Info 2"_s, u"2 Țurcan Ana Fizică 2"_s}));
        QVERIFY(orar::profesoriUnitate({}, {}).isEmpty());
    }
};

// QTEST_MAIN picks the application class from the Qt modules the test is built with, so it may
// create a GUI application.
QTEST_MAIN(TstOrarFormulare)
#include "tst_orar_formulare.moc"
