/*
 * Pins down the rules that decide, from a document type's code alone, what the wizard asks for and
 * what it sends. The rules say whether pupil, discipline and period are needed and which detail
 * fields appear; the step titles follow from them, and the filled-in details become the JSON of
 * specific fields. The functions are called directly with plain values, with no server or window,
 * and the tests keep nothing between them. Much of the expected data is a table by type, so a
 * change to a rule needs a matching change in its row.
 */
#include "core/portofoliu/reguli_documente.h"

#include <QJsonArray>
#include <QTest>

using namespace Qt::StringLiterals;

class TstPortofoliuReguli final : public QObject
{
    Q_OBJECT
private slots:
    // Every row of the type table: pupil, discipline, period and the details step's fields.
    void reguliPeTip_data()
    {
        QTest::addColumn<QString>("tip");
        QTest::addColumn<bool>("elev");
        QTest::addColumn<bool>("disciplina");
        QTest::addColumn<bool>("perioada");
        QTest::addColumn<QStringList>("detalii");
        const QStringList ctx{u"context"_s};
        QTest::newRow("pii") << u"pii"_s << true << true << true << QStringList{u"categorie"_s, u"context"_s};
        // These three codes share one set of rules, and the code itself serves as the row's name
        // so that a failure shows which one broke.
        for (const QString &t : {u"fisa_progres"_s, u"observatii_consolidate"_s, u"raport_descriptiv"_s})
            QTest::newRow(qPrintable(t)) << t << true << true << true << QStringList{};
        QTest::newRow("fisa_observare_lectie") << u"fisa_observare_lectie"_s << false << true << false
                                               << QStringList{u"tema"_s, u"cadru_observat"_s, u"context"_s};
        QTest::newRow("plan_managerial_diriginte") << u"plan_managerial_diriginte"_s << false << false << false
                                                   << QStringList{u"tema"_s, u"context"_s};
        // Needs neither pupil, discipline nor period, so the subject is the sole detail asked for.
        QTest::newRow("convocare_sedinta_parinti") << u"convocare_sedinta_parinti"_s << false << false << false
                                                   << QStringList{u"tema"_s};
        QTest::newRow("adeverinta_participare")
            << u"adeverinta_participare"_s << false << false << false
            << QStringList{u"tema"_s, u"data_activitate"_s, u"rol_participare"_s, u"context"_s};
        QTest::newRow("raport_final_diriginte") << u"raport_final_diriginte"_s << false << false << false << QStringList{};
        QTest::newRow("notificare_parinti") << u"notificare_parinti"_s << true << false << false << ctx;
        QTest::newRow("observatie_prescolar") << u"observatie_prescolar"_s << true << false << false << QStringList{};
        for (const QString &t : {u"orientare"_s, u"recomandare_universitate"_s})
            QTest::newRow(qPrintable(t)) << t << true << false << true << QStringList{u"gardner"_s, u"context"_s};
        for (const QString &t : {u"pei"_s, u"raport_evaluare_ces"_s})
            QTest::newRow(qPrintable(t)) << t << true << false << true << QStringList{u"ces"_s, u"context"_s};
        // Has no rules of its own: this code and the invented one below get the same defaults,
        // with pupil and period but no discipline or details. A type the server adds later
        // therefore still opens a usable wizard.
        QTest::newRow("any other code") << u"proiect_lectie"_s << true << false << true << QStringList{};
        QTest::newRow("unknown code") << u"tip_nou_de_la_server"_s << true << false << true << QStringList{};
    }
    void reguliPeTip()
    {
        QFETCH(QString, tip);
        QFETCH(bool, elev);
        QFETCH(bool, disciplina);
        QFETCH(bool, perioada);
        QFETCH(QStringList, detalii);
        const portofoliu::ReguliTip r = portofoliu::reguliTip(tip);
        QCOMPARE(r.elev, elev);
        QCOMPARE(r.disciplina, disciplina);
        QCOMPARE(r.perioada, perioada);
        QCOMPARE(portofoliu::campuriDetalii(tip), detalii);
        // The details step exists exactly when there are details to ask for, so the flag and the
        // list have to change together.
        QCOMPARE(r.pasDetalii, !detalii.isEmpty());
        // Among the types in the table, the notice to parents alone makes the context text
        // compulsory.
        QCOMPARE(r.contextObligatoriu, tip == u"notificare_parinti"_s);
    }

    void pasi_data()
    {
        QTest::addColumn<QString>("tip");
        QTest::addColumn<bool>("ai");
        QTest::addColumn<QStringList>("pasi");
        // The middle step appears for the period alone, as this type needs no discipline. The
        // first title mentions the pupil because the rules ask for one.
        QTest::newRow("proiect_lectie")
            << u"proiect_lectie"_s << false
            << QStringList{u"Selectează clasa și elevul"_s, u"Disciplină / Perioadă"_s, u"Confirmare + generare"_s};
        QTest::newRow("convocare") << u"convocare_sedinta_parinti"_s << true
                                   << QStringList{u"Selectează clasa"_s, u"Detalii specifice"_s, u"Confirmare + generare AI"_s};
        // Compulsory context changes the title of the details step and gives it a star. The last
        // title gains "AI" from the flag passed in, not from the type.
        QTest::newRow("notificare") << u"notificare_parinti"_s << true
                                    << QStringList{u"Selectează clasa și elevul"_s, u"Descrierea situației *"_s,
                                                   u"Confirmare + generare AI"_s};
        // With no discipline, period or details, both middle steps drop out and the wizard goes
        // from class straight to confirmation.
        QTest::newRow("raport_final") << u"raport_final_diriginte"_s << false
                                      << QStringList{u"Selectează clasa"_s, u"Confirmare + generare"_s};
    }
    void pasi()
    {
        QFETCH(QString, tip);
        QFETCH(bool, ai);
        QFETCH(QStringList, pasi);
        QCOMPARE(portofoliu::pasiWizard(tip, ai), pasi);
    }

    void campuriSpecifice_data()
    {
        QTest::addColumn<QString>("tip");
        QTest::addColumn<QJsonObject>("asteptat");
        portofoliu::DetaliiDocument gol;
        // Untouched scores are still sent, each at its starting value of 5, with the interests
        // text present but empty. No observation keys appear.
        QTest::newRow("Gardner left alone")
            << u"orientare"_s
            << QJsonObject{{u"profil"_s, QJsonObject{{u"logico_matematic"_s, 5}, {u"lingvistic"_s, 5},
                                                      {u"vizual_spatial"_s, 5}, {u"kinestezic"_s, 5}, {u"muzical"_s, 5},
                                                      {u"interpersonal"_s, 5}, {u"intrapersonal"_s, 5},
                                                      {u"interese_text"_s, u""_s}}}};
        QTest::newRow("CES default type") << u"pei"_s << QJsonObject{{u"tip_ces"_s, u"altul"_s}};
        // A category not chosen leaves its key out altogether, unlike the CES type, which has a
        // default to send.
        QTest::newRow("pii without category") << u"pii"_s << QJsonObject{};
        QTest::newRow("other code") << u"proiect_lectie"_s << QJsonObject{};
    }
    void campuriSpecifice()
    {
        QFETCH(QString, tip);
        QFETCH(QJsonObject, asteptat);
        // The empty braces stand for details as they are when the wizard opens, so the rows show
        // the defaults of each type.
        QCOMPARE(portofoliu::_campuriSpecifice(tip, {}), asteptat);
    }

    // Boxes are tested as typed and sent trimmed; only the type's own keys travel.
    void campuriSpecificeCompletate()
    {
        portofoliu::DetaliiDocument d;
        d.categoriePii = u"remediere"_s;
        // Scores follow the order of the profile's keys, from logical to intrapersonal. The first
        // and last are fractions so that rounding shows: 7.6 becomes 8 and 4.4 becomes 4.
        d.scoruriGardner = {7.6, 1, 10, 5, 5, 5, 4.4};
        d.textInterese = u"  robotica "_s;
        d.textObsDiriginte = u"   "_s;
        d.textTema = u" Olimpiada "_s;
        d.textDataActivitate = u"15-17 mai 2026"_s;
        d.textCadruObservat = u"prof. Pop"_s;
        // The observed setting is filled in too but belongs to another type, so it is left out.
        // The role in the activity belongs here but was left empty, so its key is missing as well.
        QCOMPARE(portofoliu::_campuriSpecifice(u"adeverinta_participare"_s, d),
                 (QJsonObject{{u"tema"_s, u"Olimpiada"_s}, {u"data_activitate"_s, u"15-17 mai 2026"_s}}));
        QCOMPARE(portofoliu::_campuriSpecifice(u"pii"_s, d), (QJsonObject{{u"categorie"_s, u"remediere"_s}}));
        const QJsonObject g = portofoliu::_campuriSpecifice(u"recomandare_universitate"_s, d);
        // toInt() gives 0 for a number with a fraction, so a score sent unrounded as 7.6 would
        // fail here.
        QCOMPARE(g.value(u"profil"_s).toObject().value(u"logico_matematic"_s).toInt(), 8);
        QCOMPARE(g.value(u"profil"_s).toObject().value(u"intrapersonal"_s).toInt(), 4);
        QCOMPARE(g.value(u"profil"_s).toObject().value(u"interese_text"_s).toString(), u"robotica"_s);
        QCOMPARE(g.value(u"observatii_diriginte"_s).toString(), u""_s);   // blanks: present, sent empty
        // A box never typed in has no key at all, while the one holding three blanks above keeps
        // its key.
        QVERIFY(!g.contains(u"observatii_consilier"_s));
    }

    void catalog()
    {
        // The counts guard the catalogue: adding or removing a type, or changing which ones belong
        // to the form tutor, must be matched here. An unknown code does not count as a form
        // tutor's.
        QCOMPARE(portofoliu::tipuriGenerate().size(), 36);
        int diriginte = 0;
        for (const QString &t : portofoliu::tipuriGenerate())
            diriginte += portofoliu::esteTipDiriginte(t) ? 1 : 0;
        QCOMPARE(diriginte, 12);
        QVERIFY(!portofoliu::esteTipDiriginte(u"alt_document"_s));
    }
};

QTEST_GUILESS_MAIN(TstPortofoliuReguli)
#include "tst_portofoliu_reguli.moc"
