/*
 * Runs documente_ui::stergeConfirmat, which asks before it deletes, against a bare widget, with a
 * lambda standing in for the delete request. Each data row fixes what happens to the question or
 * the screen, and the test then compares how many requests ran and whether a reply came back. The
 * coroutine runs in the background and reports through a struct on the test's stack, which the
 * test polls.
 */
#include "screens/documente_word/documente_ui.h"

#include "support/widget_fixture.h"
#include "widgets/ruleaza_fundal.h"

#include <QJsonObject>
#include <QMessageBox>
#include <QPointer>
#include <QTest>
#include <QWidget>

#include <qcoro/qcorotimer.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

using namespace Qt::StringLiterals;
using test_fixture::dialogDeschis;

namespace {

// gata separates a run that ended without a reply from one still in progress, since raspuns is
// empty in both.
struct RezultatStergereDui
{
    bool gata = false;
    std::optional<QJsonObject> raspuns;
};

// After the co_await the screen may already be destroyed, so ecran is not touched again; the
// outcome goes through rezultat alone.
QCoro::Task<> stergeSiNoteazaDui(QWidget *ecran, std::function<QCoro::Task<QJsonObject>()> sterge,
                                 RezultatStergereDui *rezultat)
{
    rezultat->raspuns = co_await documente_ui::stergeConfirmat(ecran, u"confirmaStergereDui"_s, u"Ștergi fișa?"_s,
                                                               std::move(sterge));
    rezultat->gata = true;
}

enum class PasDui { Anuleaza, Confirma, EcranInchisLaIntrebare, EcranInchisLaTrimitere };

} // namespace

// Has to stand at global scope, outside the unnamed namespace, because the macro specialises a Qt
// template.
Q_DECLARE_METATYPE(PasDui)

class TstDocumenteUi : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The delete question: only "Șterge" sends, and a screen gone before the reply gets none.
    void deleteAsksThenSends_data()
    {
        QTest::addColumn<PasDui>("pas");
        QTest::addColumn<int>("trimise");
        QTest::addColumn<bool>("cuRaspuns");
        QTest::newRow("declined: nothing sent") << PasDui::Anuleaza << 0 << false;
        QTest::newRow("confirmed: the reply") << PasDui::Confirma << 1 << true;
        QTest::newRow("screen closed while asking") << PasDui::EcranInchisLaIntrebare << 0 << false;
        QTest::newRow("screen closed while sending") << PasDui::EcranInchisLaTrimitere << 1 << false;
    }
    void deleteAsksThenSends()
    {
        QFETCH(PasDui, pas);
        QFETCH(int, trimise);
        QFETCH(bool, cuRaspuns);
        auto ecran = std::make_unique<QWidget>();
        ecran->show();
        int cereri = 0;
        // The lambda is itself a coroutine, so after the sleep it still reads its captures from
        // the closure, which must live until it ends.
        std::function<QCoro::Task<QJsonObject>()> sterge = [&cereri, &ecran, pas]() -> QCoro::Task<QJsonObject> {
            ++cereri;
            if (pas == PasDui::EcranInchisLaTrimitere) {
                // Closed while the request is on its way, not inside the question's click.
                co_await QCoro::sleepFor(std::chrono::milliseconds(1));
                ecran.reset();
            }
            co_return QJsonObject{{u"success"_s, true}, {u"message"_s, u"Șters"_s}};
        };
        RezultatStergereDui rezultat;
        kit::ruleazaFundal(stergeSiNoteazaDui(ecran.get(), std::move(sterge), &rezultat));
        auto *intrebare = dialogDeschis<QMessageBox>(ecran.get(), u"confirmaStergereDui"_s);
        QVERIFY(intrebare);
        QCOMPARE(intrebare->text(), u"Ștergi fișa?"_s);
        QCOMPARE(intrebare->windowTitle(), u"Confirmă ștergerea"_s);
        // EcranInchisLaTrimitere presses confirm here too; its screen closes later, inside the
        // lambda.
        if (pas == PasDui::Anuleaza)
            test_fixture::apasa(intrebare, u"anuleaza"_s);
        else if (pas == PasDui::EcranInchisLaIntrebare)
            ecran.reset();
        else
            test_fixture::apasa(intrebare, u"confirma"_s);
        QTRY_VERIFY(rezultat.gata);
        QCOMPARE(cereri, trimise);
        QCOMPARE(rezultat.raspuns.has_value(), cuRaspuns);
        if (cuRaspuns)
            QCOMPARE(rezultat.raspuns->value(u"message"_s).toString(), u"Șters"_s);
    }
};

QTEST_MAIN(TstDocumenteUi)
#include "tst_documente_ui.moc"
