#include "core/burse/burse_tabel_model.h"
#include "core/lucrari/date_lucrare.h"
#include "core/orar/orar_logic.h"
#include "core/orar/orar_models.h"
#include "support/tooltip_fixture.h"

#include <QJsonArray>
#include <QTest>

using namespace Qt::StringLiterals;
using test_fixture::tooltipVazut;

namespace {

const QString kTitluCuMarcaj = u"<b>Fizică</b> <img src=\"file:///etc/passwd\">"_s;

QJsonObject lectieTooltipModele(const QString &disciplina, const QString &profesor)
{
    return {{u"ziua"_s, orar::zileOrar().first()}, {u"ordine_ora"_s, 1}, {u"denumire_disciplina"_s, disciplina},
            {u"nume_profesor"_s, profesor}, {u"ora_start"_s, u"08:00:00"_s}, {u"ora_stop"_s, u"08:50:00"_s}};
}

} // namespace

// Server texts in the tables' tooltips are shown as the characters they are, never as markup.
class TestTooltipuriModele : public QObject
{
    Q_OBJECT

private slots:
    void timetableCells_data()
    {
        QTest::addColumn<int>("lectii");   // one, or the crowded cell's list
        QTest::newRow("one lesson") << 1;
        QTest::newRow("four in parallel") << 4;
    }
    void timetableCells()
    {
        QFETCH(int, lectii);
        QList<QJsonObject> celula;
        for (int i = 0; i < lectii; ++i)
            celula.append(lectieTooltipModele(kTitluCuMarcaj, u"<i>Pop</i>"_s));
        orar::GrilaClasaModel clasa;
        clasa.seteaza(celula, 1, {});
        const QString vazut = tooltipVazut(clasa.index(0, 0).data(Qt::ToolTipRole).toString());
        QVERIFY2(vazut.contains(kTitluCuMarcaj + u" — <i>Pop</i>"_s), qPrintable(vazut));

        QJsonArray sloturi;
        for (const QJsonObject &l : std::as_const(celula))
            sloturi.append(l);
        orar::AnsambluModel ansamblu(orar::zileOrar());
        ansamblu.seteaza({QJsonObject{{u"nume_clasa"_s, u"9A"_s}, {u"sloturi"_s, sloturi}}}, 1, {});
        const QString vazutAnsamblu = tooltipVazut(ansamblu.index(0, 0).data(Qt::ToolTipRole).toString());
        QVERIFY2(vazutAnsamblu.contains(kTitluCuMarcaj + u" — <i>Pop</i>"_s), qPrintable(vazutAnsamblu));
    }

    void scholarshipCells()
    {
        BurseTabelModel model({{u"Elev"_s, [](const QJsonObject &r, int) { return r.value(u"nume"_s).toString(); }}});
        model.setRanduri({QJsonObject{{u"nume"_s, kTitluCuMarcaj}}, QJsonObject{{u"nume"_s, QString()}}});
        QCOMPARE(model.index(0, 0).data().toString(), kTitluCuMarcaj);
        QCOMPARE(tooltipVazut(model.index(0, 0).data(Qt::ToolTipRole).toString()), kTitluCuMarcaj);
        QVERIFY(model.index(1, 0).data(Qt::ToolTipRole).toString().isEmpty());
    }

    void dataColumnTitles()
    {
        lucrari::DateLucrareModel model;
        model.seteaza(QJsonObject{{u"coloane"_s, QJsonArray{QJsonObject{{u"k"_s, u"d1"_s}, {u"t"_s, kTitluCuMarcaj}}}},
                                  {u"randuri"_s, QJsonArray{}}});
        QCOMPARE(model.headerData(2, Qt::Horizontal).toString(), kTitluCuMarcaj);
        QCOMPARE(tooltipVazut(model.headerData(2, Qt::Horizontal, Qt::ToolTipRole).toString()), kTitluCuMarcaj);
    }
};

QTEST_MAIN(TestTooltipuriModele)
#include "tst_tooltipuri_modele.moc"
