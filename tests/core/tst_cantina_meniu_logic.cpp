/*
 * Follows a canteen menu through its form: a stored reply fills a MeniuForm, ticking changes its
 * ordered component list, the total is added up from the catalogue, and the form is turned into
 * the body that is saved. The attached act is tested both ways, as a newly chosen file going out
 * and as stored content coming back. Bodies are compared as whole objects, so an extra key fails
 * just as a missing one does. The tests share no state; each builds its own form or records.
 */
#include "core/cantina/cantina_meniu_logic.h"
#include "support/json_fixture.h"

#include <QTest>

using namespace Qt::StringLiterals;
using test_fixture::obj;

// The menus' plain rules: the ticked components in their order, the form's exact total,
// a stored menu read into the form, the saved bodies, the ACT both ways and the rows' texts.
class TstCantinaMeniuLogic : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The list keeps the order in which components were ticked, and that order is what the saved
    // body sends. bifeaza adds only if absent, while comuta adds or removes.
    void ticksKeepTheOrderOfTicking()
    {
        cantina::BifeOrdonate b;
        b.bifeaza(3);
        b.bifeaza(1);
        b.bifeaza(3); // already there: stays in place
        b.comuta(7);
        QCOMPARE(b.ids(), (QList<int>{3, 1, 7}));
        b.comuta(3); // unticked ...
        b.comuta(3); // ... and ticked again: moves to the end
        QCOMPARE(b.ids(), (QList<int>{1, 7, 3}));
        b.debifeaza(1);
        // Removing an id that was never ticked changes nothing.
        b.debifeaza(42);
        QCOMPARE(b.ids(), (QList<int>{7, 3}));
    }

    void totalIsTheExactSumOfTheTickedCurrentPrices()
    {
        // The ids and prices come both as numbers and as texts, and one component has no price at
        // all, so the sum can't count on a single form.
        const QJsonArray catalog = obj(R"({"c":[
            {"id_componenta":1,"pret_curent":0.1},
            {"id_componenta":2,"pret_curent":"0.2"},
            {"id_componenta":3},
            {"id_componenta":"4","pret_curent":"abc"},
            {"id_componenta":5,"pret_curent":12.75}]})")
                                       .value(u"c"_s)
                                       .toArray();
        cantina::BifeOrdonate b;
        // With nothing ticked the total is an exact zero.
        QCOMPARE(cantina::totalMeniu(catalog, b), Zecimal());
        b.bifeaza(1);
        b.bifeaza(2);
        // 0.1 + 0.2 in binary would not be 0.3.
        QCOMPARE(cantina::totalMeniu(catalog, b), Zecimal(3, 1));
        // Without a price, with an unreadable one, or missing from the catalogue: nothing added.
        b.bifeaza(3);
        b.bifeaza(4);
        // A ticked id may no longer be in the catalogue; it adds nothing and doesn't disturb the
        // rest of the sum.
        b.bifeaza(99);
        QCOMPARE(cantina::totalMeniu(catalog, b), Zecimal(3, 1));
        b.bifeaza(5);
        // 0.3 + 12.75 = 13.05. Taking the tick off again must bring back exactly 0.3, since the
        // total is worked out from the ticks and not carried along.
        QCOMPARE(cantina::totalMeniu(catalog, b).text(2), u"13.05"_s);
        b.debifeaza(5);
        QCOMPARE(cantina::totalMeniu(catalog, b), Zecimal(3, 1));
    }

    void aStoredMenuFillsTheForm_data()
    {
        QTest::addColumn<QString>("raspuns");
        QTest::addColumn<QString>("data");
        QTest::addColumn<bool>("areAct");
        QTest::addColumn<QList<int>>("bife");
        // The ticks follow the reply's order, 4 before 2, and aren't sorted. The second id comes
        // as text and is read as a number.
        QTest::newRow("full") << uR"({"meniu":{"titlu":"Prânz","continut":"x","data":"2026-12-01","ca_nr":"3",
                                 "ca_data":"2025-08-28","are_act":1},"componente":[{"id_componenta":4},{"id_componenta":"2"}]})"_s
                              << u"2026-12-01"_s << true << QList<int>{4, 2};
        QTest::newRow("act as true") << uR"({"meniu":{"are_act":true}})"_s << u"2026-12-16"_s << true << QList<int>{};
        // The number 1 and true mean that there is an act, but the text "1" does not.
        QTest::newRow("act as the text 1") << uR"({"meniu":{"are_act":"1"}})"_s << u"2026-12-16"_s << false << QList<int>{};
        QTest::newRow("act as 0") << uR"({"meniu":{"are_act":0},"componente":[]})"_s << u"2026-12-16"_s << false
                                  << QList<int>{};
        // An empty reply still gives a usable form: the date passed in by the caller is used, with
        // no act and no ticks.
        QTest::newRow("nothing") << u"{}"_s << u"2026-12-16"_s << false << QList<int>{};
    }
    void aStoredMenuFillsTheForm()
    {
        QFETCH(QString, raspuns);
        const cantina::MeniuForm f = cantina::meniuDinRaspuns(obj(raspuns.toUtf8().constData()), u"2026-12-16"_s);
        QTEST(f.data, "data");
        QTEST(f.areAct, "areAct");
        QTEST(f.bife.ids(), "bife");
        // A stored act sets only areAct. act is kept for a file picked in the form, and filling it
        // here would make the next save send an upload.
        QVERIFY(!f.act);
    }

    void saveBodyWithAndWithoutAnAct()
    {
        cantina::MeniuForm f;
        f.titlu = u"  Meniul zilei "_s;
        f.continut = u" alergeni: lapte "_s;
        f.data = u"2026-12-16"_s;
        f.caNr = u" 3/2025 "_s;
        f.caData = u"2025-08-28"_s;
        f.bife.bifeaza(5);
        f.bife.bifeaza(2);
        // Without an id the body has no id_meniu, and without a chosen file none of the act_ keys.
        // Texts are trimmed, and continut travels under the key observatii.
        QCOMPARE(cantina::corpMeniu(std::nullopt, f), obj(R"({"data":"2026-12-16","titlu":"Meniul zilei",
            "observatii":"alergeni: lapte","ca_nr":"3/2025","ca_data":"2025-08-28","componente":[5,2]})"));

        // Once a file is chosen, its name and base64 text go into the body as they are, with the
        // PDF type added.
        f.act = cantina::ActAles{u"hotarare.pdf"_s, u"JVBERi0="_s};
        QCOMPARE(cantina::corpMeniu(9, f), obj(R"({"id_meniu":9,"data":"2026-12-16","titlu":"Meniul zilei",
            "observatii":"alergeni: lapte","ca_nr":"3/2025","ca_data":"2025-08-28","act_base64":"JVBERi0=",
            "act_nume":"hotarare.pdf","act_mime":"application/pdf","componente":[5,2]})"));

        // Nothing ticked is still sent, as an empty list.
        QCOMPARE(cantina::corpMeniu(std::nullopt, cantina::MeniuForm{}).value(u"componente"_s), QJsonValue(QJsonArray()));
    }

    // A newly chosen file comes first, then a stored act, then the invitation to attach one. The
    // button for viewing belongs to the stored act alone, so it goes away once a replacement is
    // picked.
    void actButtonAndViewFollowTheChoice()
    {
        cantina::MeniuForm f;
        QCOMPARE(cantina::etichetaAct(f), u"Atașează ACT (PDF, max 2MB)"_s);
        QVERIFY(!cantina::arataVeziAct(f));
        f.areAct = true;
        QCOMPARE(cantina::etichetaAct(f), u"Înlocuiește ACT"_s);
        QVERIFY(cantina::arataVeziAct(f));
        // The file's name is enough for the label; the content may be empty.
        f.act = cantina::ActAles{u"nou.pdf"_s, QString()};
        QCOMPARE(cantina::etichetaAct(f), u"nou.pdf"_s);
        QVERIFY(!cantina::arataVeziAct(f));
    }

    void actSizeLimit()
    {
        QCOMPARE(cantina::refuzMarimeAct(0), std::nullopt);
        // 2 × 1024 × 1024 = 2097152 bytes is still accepted; the limit itself is allowed and one
        // byte more is refused.
        QCOMPARE(cantina::refuzMarimeAct(2097152), std::nullopt);
        QCOMPARE(cantina::refuzMarimeAct(2097153), std::optional<QString>(u"ACT peste 2 MB."_s));
    }

    void actNamesAreCleanedAndEndInPdf_data()
    {
        QTest::addColumn<QString>("fisier");
        QTest::addColumn<QString>("nume"); // empty: refused
        QTest::newRow("slash and blanks") << u"Act nr 3/2025.pdf"_s << u"Act_nr_3_2025.pdf"_s;
        QTest::newRow("Romanian letters one for one") << u"Hotărâre CA.pdf"_s << u"Hot_r_re_CA.pdf"_s;
        // The slashes become underscores and the points in front are gone, so the name neither
        // climbs folders nor starts hidden.
        QTest::newRow("a folder climb") << u"../../x.pdf"_s << u"_.._x.pdf"_s;
        QTest::newRow("no extension") << u"hotarare"_s << u"hotarare.pdf"_s;
        // A document's extension is replaced by .pdf, not followed by it; a name without one
        // simply gets it added.
        QTest::newRow("another document's extension") << u"act.docx"_s << u"act.pdf"_s;
        QTest::newRow("upper case kept") << u"ACT.PDF"_s << u"ACT.PDF"_s;
        // Windows reserves CON as a device even with an extension behind it, so the name is
        // changed by an underscore in front.
        QTest::newRow("a device name") << u"CON.pdf"_s << u"_CON.pdf"_s;
        QTest::newRow("dots only") << u".."_s << u"_.pdf"_s;
        QTest::newRow("a program") << u"act.exe"_s << QString();
        // The last extension decides, so ".pdf" in the middle doesn't help. Programs and scripts
        // are refused outright and not renamed.
        QTest::newRow("a script behind a document") << u"act.pdf.bat"_s << QString();
    }
    void actNamesAreCleanedAndEndInPdf()
    {
        QFETCH(QString, fisier);
        QFETCH(QString, nume);
        QCOMPARE(cantina::numeFisierAct(fisier).value_or(QString()), nume);
    }

    void storedActIsWrittenOnlyWhenItIsAPdf()
    {
        // The content starts with the %PDF mark that opens a PDF file; the page in the refused
        // case below doesn't.
        const QString pdf = QString::fromLatin1(QByteArray("%PDF-1.4 x").toBase64());
        const cantina::ActDescarcat bun =
            cantina::actDinRaspuns(QJsonObject{{u"continut_base64"_s, pdf}, {u"fisier"_s, u"Act nr 3/2025.pdf"_s}});
        QVERIFY(bun.eroare.isEmpty());
        QCOMPARE(bun.bytes, QByteArray("%PDF-1.4 x"));
        QCOMPARE(bun.fisier, u"Act_nr_3_2025.pdf"_s);

        const cantina::ActDescarcat faraNume = cantina::actDinRaspuns(QJsonObject{{u"continut_base64"_s, pdf}});
        // When the reply gives no file name, a fixed one is used.
        QCOMPARE(faraNume.fisier, u"act_meniu.pdf"_s);

        const QString html = QString::fromLatin1(QByteArray("<html>").toBase64());
        // Three separate refusals: content that isn't a PDF, content missing, and a real PDF under
        // a program's name.
        for (const QJsonObject &r : {QJsonObject{{u"continut_base64"_s, html}, {u"fisier"_s, u"a.pdf"_s}},
                                     QJsonObject{{u"fisier"_s, u"a.pdf"_s}},
                                     QJsonObject{{u"continut_base64"_s, pdf}, {u"fisier"_s, u"setup.exe"_s}}}) {
            // On refusal the error comes alone, with bytes and name both empty, so a caller has
            // nothing to write by mistake.
            const cantina::ActDescarcat refuzat = cantina::actDinRaspuns(r);
            QVERIFY(!refuzat.eroare.isEmpty());
            QVERIFY(refuzat.bytes.isEmpty());
            QVERIFY(refuzat.fisier.isEmpty());
        }
    }

    void priceBodies_data()
    {
        QTest::addColumn<QString>("inregistrare");
        QTest::addColumn<QString>("pret");
        QTest::addColumn<QString>("corp");
        QTest::newRow("a comma") << u"{}"_s << u"7,80"_s
                                 << uR"({"id_componenta":4,"pret":7.8,"data_aplicare":"2026-12-16"})"_s;
        QTest::newRow("empty saves 0") << u"{}"_s << QString() << uR"({"id_componenta":4,"pret":0,"data_aplicare":"2026-12-16"})"_s;
        QTest::newRow("not a number saves 0") << u"{}"_s << u"abc"_s
                                              << uR"({"id_componenta":4,"pret":0,"data_aplicare":"2026-12-16"})"_s;
        // The edited record gives only its id_cpret, which marks the save as a change to that
        // price. Its old price of 5 gives way to the typed 5.5.
        QTest::newRow("an edited record") << uR"({"id_cpret":11,"pret":5})"_s << u"5.5"_s
                                          << uR"({"id_componenta":4,"id_cpret":11,"pret":5.5,"data_aplicare":"2026-12-16"})"_s;
        QTest::newRow("a record without id") << uR"({"pret":5})"_s << u"5"_s
                                             << uR"({"id_componenta":4,"pret":5,"data_aplicare":"2026-12-16"})"_s;
    }
    void priceBodies()
    {
        QFETCH(QString, inregistrare);
        QFETCH(QString, pret);
        QFETCH(QString, corp);
        // The date is passed with blanks around it and must be trimmed in the body. An empty or
        // unreadable price is saved as 0 instead of stopping the save.
        QCOMPARE(cantina::corpPret(4, obj(inregistrare.toUtf8().constData()), pret, u" 2026-12-16 "_s),
                 obj(corp.toUtf8().constData()));
    }

    void rowTexts()
    {
        const QJsonObject cuTitlu = obj(R"({"data":"2026-12-15","titlu":"Meniul zilei","nr_componente":3,"total":"19.25"})");
        const QJsonObject faraTitlu = obj(R"({"data":"2026-12-14","titlu":""})");
        // The title is the date and the menu's name joined by a middle dot; without a name the
        // date stands alone, with no separator left over.
        QCOMPARE(cantina::titluMeniu(cuTitlu), u"15.12.2026 · Meniul zilei"_s);
        QCOMPARE(cantina::titluMeniu(faraTitlu), u"14.12.2026"_s);
        QCOMPARE(cantina::subtitluMeniu(cuTitlu), u"3 componente"_s);
        QCOMPARE(cantina::subtitluMeniu(faraTitlu), u"0 componente"_s);
        // Rows read one after another, each with other keys than the one before.
        const QJsonObject altele = obj(R"({"id_meniu":"9","a":1,"nr_componente":"2","total":4,"zz":0})");
        // The first menu comes round again at the end, after records with other keys, to show that
        // nothing remembered from one row is used for the next.
        for (const QJsonObject &meniu : {cuTitlu, faraTitlu, altele, cuTitlu}) {
            const cantina::RandMeniu rand = cantina::randMeniu(meniu);
            QCOMPARE(rand.titlu, cantina::titluMeniu(meniu));
            QCOMPARE(rand.subtitlu, cantina::subtitluMeniu(meniu));
            // Some of these records have no id, and then both sides are the same invalid QVariant.
            QCOMPARE(rand.id, meniu.value(u"id_meniu"_s).toVariant());
        }
        QCOMPARE(cantina::randMeniu(cuTitlu).total, u"19.25 Lei"_s);
        QCOMPARE(cantina::randMeniu(altele).total, u"4.00 Lei"_s);
        // With neither date nor title the row's title is empty.
        QCOMPARE(cantina::randMeniu(altele).titlu, QString());
        QVERIFY(cantina::textStergereMeniu(cuTitlu).startsWith(u"Meniul „Meniul zilei\" și TOATĂ compunerea lui"_s));
        // The question has to name the menu somehow, so an untitled one is named by its date.
        QVERIFY(cantina::textStergereMeniu(faraTitlu).startsWith(u"Meniul „din 14.12.2026\" și"_s));
        QVERIFY(cantina::textStergereMeniu(faraTitlu).endsWith(u"NU poate fi anulată.\n\nEști sigur?"_s));

        QCOMPARE(cantina::denumireComponenta(obj(R"({"denumire":"Supă","um":"porție"})")), u"Supă (porție)"_s);
        QCOMPARE(cantina::denumireComponenta(obj(R"({"denumire":"Pâine","um":""})")), u"Pâine"_s);
        QCOMPARE(cantina::textPret(obj(R"({"pret":"7.8","data_aplicare":"2026-09-01"})"), true),
                 u"7.80 Lei · de la 01.09.2026  (curent)"_s);
        // An unreadable price shows as 0.00, and a missing date leaves the words before it in
        // place, trailing blank included.
        QCOMPARE(cantina::textPret(obj(R"({"pret":"x","data_aplicare":""})"), false), u"0.00 Lei · de la "_s);
    }
};

// These rules need no windows, so the tests run with a core application and no display.
QTEST_GUILESS_MAIN(TstCantinaMeniuLogic)
#include "tst_cantina_meniu_logic.moc"
