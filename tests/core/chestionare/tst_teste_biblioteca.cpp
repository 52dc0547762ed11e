/*
 * Tests the library's plain functions on lists built in memory, with no server and no state kept
 * between slots. Small helpers make questionnaires and launches, the data tables vary one
 * condition at a time, and results are reduced to ids or status keys for comparison. The filter by
 * status depends on the launches as well as the questionnaires, so both lists are passed together.
 */
#include "core/chestionare/teste_biblioteca.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Sets just the fields that searching and filtering are tested on; the rest keep their defaults.
// Without a description the optional stays empty, which the search has to cope with.
Chestionar chestionarBib(int id, QString titlu, QString disciplina, QString capitol,
                         std::optional<QString> descriere = std::nullopt)
{
    Chestionar c;
    c.id = id;
    c.titlu = std::move(titlu);
    c.disciplina = std::move(disciplina);
    c.capitol = std::move(capitol);
    c.descriere = std::move(descriere);
    return c;
}

Trimitere trimitereBib(int chestionarId, bool activa, int lucrari)
{
    Trimitere t;
    t.chestionar_id = chestionarId;
    t.este_activa = activa;
    t.nr_lucrari_trimise = lucrari;
    return t;
}

// Keeps the order of the list, so comparing ids checks the order of the result as well as its
// content.
QList<int> iduriBib(const QList<Chestionar> &lista)
{
    QList<int> out;
    for (const Chestionar &c : lista)
        out.append(c.id);
    return out;
}

} // namespace

// Lets QTest carry the list as a data column. The macro has to stand at global scope, outside the
// anonymous namespace, and before the first use of the type.
Q_DECLARE_METATYPE(QList<Trimitere>)

// The library's status, search and filters, without a window.
class TstTesteBiblioteca final : public QObject
{
    Q_OBJECT
private slots:
    void stare_data()
    {
        QTest::addColumn<QList<Trimitere>>("trimiteri");
        QTest::addColumn<QString>("asteptat");
        QTest::newRow("no launch") << QList<Trimitere>{} << u"nelansat"_s;
        // The questionnaire under test has id 1, so a launch of id 2 must be ignored even though
        // it is active and has answers.
        QTest::newRow("another questionnaire's launch") << QList<Trimitere>{trimitereBib(2, true, 5)} << u"nelansat"_s;
        // An active launch decides the status even with no papers of its own and with an older
        // launch that has four.
        QTest::newRow("active beats answers")
            << QList<Trimitere>{trimitereBib(1, false, 4), trimitereBib(1, true, 0)} << u"activ"_s;
        QTest::newRow("inactive, none answered")
            << QList<Trimitere>{trimitereBib(1, false, 0), trimitereBib(1, false, 0)} << u"fara_raspunsuri"_s;
        // One inactive launch with papers is enough, whatever its place in the list: 0 and 3
        // papers give "cu_raspunsuri".
        QTest::newRow("one inactive with answers")
            << QList<Trimitere>{trimitereBib(1, false, 0), trimitereBib(1, false, 3)} << u"cu_raspunsuri"_s;
    }
    void stare()
    {
        QFETCH(QList<Trimitere>, trimiteri);
        QFETCH(QString, asteptat);
        QCOMPARE(teste::_stareChestionar(chestionarBib(1, u"T"_s, {}, {}), trimiteri), asteptat);
    }

    void textesiCulori()
    {
        QCOMPARE(teste::stare(u"nelansat"_s).textCard, u"○ NELANSAT"_s);
        QCOMPARE(teste::stare(u"nelansat"_s).fundalCard, QColor(0xF5, 0xF5, 0xF5));
        QCOMPARE(teste::stare(u"activ"_s).fundalCard, teste::stare(u"cu_raspunsuri"_s).fundalCard);
        // The two states share a card background, so the text colour is what tells them apart.
        QVERIFY(teste::stare(u"activ"_s).culoareText != teste::stare(u"cu_raspunsuri"_s).culoareText);
        // An unknown key falls back to the look of "nelansat".
        QCOMPARE(teste::stare(u"necunoscut"_s).textCard, u"○ NELANSAT"_s);
        QStringList etichete;
        for (const teste::StareChestionar &s : teste::stariChestionar())
            etichete << s.eticheta;
        QCOMPARE(etichete, (QStringList{u"Nelansat"_s, u"Fara raspunsuri"_s, u"Activ"_s, u"Cu raspunsuri"_s}));
    }

    void filtre_data()
    {
        QTest::addColumn<QString>("cautare");
        QTest::addColumn<QString>("disciplina");   // empty: none
        QTest::addColumn<QString>("stare");        // empty: none
        QTest::addColumn<QList<int>>("asteptat");
        QTest::newRow("nothing set") << u""_s << u""_s << u""_s << QList<int>{1, 2, 3, 4};
        QTest::newRow("blanks only") << u"   "_s << u""_s << u""_s << QList<int>{1, 2, 3, 4};
        QTest::newRow("capitals find the chapter") << u"ALG"_s << u""_s << u""_s << QList<int>{1, 3};
        // The search text is matched as one piece: "alg geo" is found in chapter "Alg geo" of 3,
        // while matching any single word would also bring in 1 through "Algebra".
        QTest::newRow("two words as one text") << u"alg geo"_s << u""_s << u""_s << QList<int>{3};
        QTest::newRow("description") << u"recapitulare"_s << u""_s << u""_s << QList<int>{2};
        // Letter case is ignored but diacritics count, so "matematica" does not find "Matematică",
        // while the capital Ă in the next row does match.
        QTest::newRow("diacritics not folded") << u"matematica"_s << u""_s << u""_s << QList<int>{};
        QTest::newRow("Romanian capitals lowered") << u"MATEMATICĂ"_s << u""_s << u""_s << QList<int>{1, 3};
        QTest::newRow("discipline exact") << u""_s << u"Fizică"_s << u""_s << QList<int>{2};
        // A discipline that no questionnaire has gives an empty list; the filter is not dropped.
        QTest::newRow("gone discipline") << u""_s << u"Chimie"_s << u""_s << QList<int>{};
        QTest::newRow("status") << u""_s << u""_s << u"activ"_s << QList<int>{3};
        // Filters are combined: "alg" matches 1 and 3, "nelansat" holds for 1 and 4, which have no
        // launches, and only 1 meets both.
        QTest::newRow("search and status") << u"alg"_s << u""_s << u"nelansat"_s << QList<int>{1};
    }
    void filtre()
    {
        QFETCH(QString, cautare);
        QFETCH(QString, disciplina);
        QFETCH(QString, stare);
        QFETCH(QList<int>, asteptat);
        const QList<Chestionar> toate{
            chestionarBib(1, u"Test 1"_s, u"Matematică"_s, u"Algebra"_s),
            chestionarBib(2, u"Forțe"_s, u"Fizică"_s, u"Dinamica"_s, u"Recapitulare"_s),
            chestionarBib(3, u"Mixt"_s, u"Matematică"_s, u"Alg geo"_s),
            chestionarBib(4, u"Fără"_s, u""_s, u""_s),
        };
        const QList<Trimitere> trimiteri{trimitereBib(3, true, 0), trimitereBib(2, false, 1)};
        // The optional filters start unset, meaning no restriction. An empty column leaves them
        // so, instead of filtering by empty text.
        teste::FiltreBiblioteca f{cautare, std::nullopt, std::nullopt};
        if (!disciplina.isEmpty())
            f.disciplina = disciplina;
        if (!stare.isEmpty())
            f.stare = stare;
        QCOMPARE(iduriBib(teste::_aplicaFiltre(toate, trimiteri, f)), asteptat);
    }

    void disciplineUnice()
    {
        // Holds a repeated discipline, an empty one, and two that differ in case and diacritics.
        // The repeat is merged, the empty one dropped, and "fizica" and "Fizică" stay separate
        // entries.
        const QList<Chestionar> toate{
            chestionarBib(1, {}, u"fizica"_s, {}), chestionarBib(2, {}, u"Matematică"_s, {}),
            chestionarBib(3, {}, u""_s, {}),      chestionarBib(4, {}, u"Fizică"_s, {}),
            chestionarBib(5, {}, u"Matematică"_s, {}),
        };
        // Character-code order: capitals before small letters.
        QCOMPARE(teste::_disciplineUnice(toate), (QStringList{u"Fizică"_s, u"Matematică"_s, u"fizica"_s}));
        // A library with only an empty discipline gives no entries, not one blank entry.
        QVERIFY(teste::_disciplineUnice({chestionarBib(1, {}, {}, {})}).isEmpty());
    }
};

QTEST_MAIN(TstTesteBiblioteca)
#include "tst_teste_biblioteca.moc"
