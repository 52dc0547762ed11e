// Opens the list screens with N records each (5,000 by default) from the in-process stand-in
// and prints, per screen, the time from the reply's arrival to the first painted frame as a
// ratio to a bare QListView over the same records, the memory the screen added, and what a
// search keystroke costs up to its painted frame. Every measure runs in a fresh process of
// its own, so one screen's freed memory does not hide the next one's.
//   bench_lists [--n N]                    all screens, the summary lines
//   bench_lists --ecran NAME [--bare]      one measure: "ms <t> kb <m> key <k>"
// Build in Release; the figures are wall time on the offscreen platform.
#include <QAbstractItemView>
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLineEdit>
#include <QListView>
#include <QNetworkReply>
#include <QProcess>
#include <QSettings>
#include <QStandardPaths>
#include <QStringListModel>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>
#include <functional>
#include <optional>

#include "../bench_masuri.h"
#include "app/startup.h"
#include "core/api_service.h"
#include "core/cert_competente/grila_cap3.h"
#include "core/providers/an_scolar_provider.h"
#include "core/providers/auth_provider.h"
#include "demo_server/demo_server.h"
#include "demo_server/volum/volum.h"
#include "platform/system/app_settings.h"
#include "screens/biblioteca/biblio_catalog_screen.h"
#include "screens/biblioteca/biblio_clienti_screen.h"
#include "screens/cantina/cantina_clienti_screen.h"
#include "screens/cantina/cantina_facturi_screen.h"
#include "screens/cert_competente/cert_lingvistic_cap3_editor_screen.h"
#include "screens/incadrare/incadrare_formatiuni_dialog.h"
#include "screens/orar/creare_orar_screen.h"

using namespace Qt::StringLiterals;

namespace {

struct EcranBench
{
    const char *nume;
    Veridan3Mod mod;
    std::function<QWidget *()> deschide;
    std::function<bool(QWidget *)> gata;
    QString cautare;   // the search field's object name; empty: none
    // The same records' titles as the screen's own request gives them, for the bare list.
    std::function<QCoro::Task<QStringList>()> titluri;
    // Run after sign-in, before the screen opens (the school year a screen reads, say).
    std::function<QCoro::Task<>()> pregatire = {};
    // A grid that stays a grid: its goal is its first frame within 100 ms of the reply, so it
    // prints that time and stays out of the lists' ratio.
    bool grila = false;
};

QStringList titluriDin(const QList<QJsonObject> &lista, const QString &cheie)
{
    QStringList out;
    out.reserve(lista.size());
    for (const QJsonObject &o : lista)
        out.append(o.value(cheie).toString());
    return out;
}

QList<EcranBench> ecrane()
{
    return {
        {"biblioteca catalog", Veridan3Mod::biblioteca, [] { return new BiblioCatalogScreen; },
         [](QWidget *w) {
             auto *e = static_cast<BiblioCatalogScreen *>(w);
             return !e->incarca() && !e->titluri().isEmpty();
         },
         u"cautareCatalog"_s,
         []() -> QCoro::Task<QStringList> {
             co_return titluriDin(co_await ApiService::instance().biblioTitluri(QString()), u"titlu"_s);
         }},
        {"biblioteca clienti", Veridan3Mod::biblioteca, [] { return new BiblioClientiScreen; },
         [](QWidget *w) {
             auto *e = static_cast<BiblioClientiScreen *>(w);
             return !e->stare().incarca && !e->stare().clienti.isEmpty();
         },
         u"cautareClienti"_s,
         []() -> QCoro::Task<QStringList> {
             co_return titluriDin(co_await ApiService::instance().biblioClienti(QString()), u"nume_complet"_s);
         }},
        {"cantina clienti", Veridan3Mod::cantina, [] { return new CantinaClientiScreen; },
         [](QWidget *w) {
             auto *e = static_cast<CantinaClientiScreen *>(w);
             return !e->stare().loading && !e->stare().clienti.isEmpty();
         },
         u"cautare"_s,
         []() -> QCoro::Task<QStringList> {
             const QJsonArray a = co_await ApiService::instance().cantinaClienti();
             QStringList out;
             for (const QJsonValue &v : a)
                 out.append(v.toObject().value(u"denumire"_s).toString());
             co_return out;
         }},
        {"cantina facturi", Veridan3Mod::cantina, [] { return new CantinaFacturiScreen; },
         [](QWidget *w) {
             auto *e = static_cast<CantinaFacturiScreen *>(w);
             return !e->stare().loading && !e->stare().facturi.isEmpty();
         },
         QString(),
         []() -> QCoro::Task<QStringList> {
             const QJsonArray a = co_await ApiService::instance().cantinaFacturi(QString());
             QStringList out;
             for (const QJsonValue &v : a)
                 out.append(v.toObject().value(u"serie"_s).toString() + u' '
                            + QString::number(v.toObject().value(u"numar"_s).toInt()));
             co_return out;
         }},
        // A big school's timetable: the class list and the first class's grid, one frame.
        {"orar grila", Veridan3Mod::secretar, [] { return new CreareOrarScreen; },
         [](QWidget *w) {
             const CreareOrarScreen::Stare &s = static_cast<CreareOrarScreen *>(w)->stare();
             return !s.loading && s.incarcariClasa == 0 && !s.clase.isEmpty() && !s.lectii.isEmpty();
         },
         QString(),
         []() -> QCoro::Task<QStringList> {
             co_return titluriDin(co_await ApiService::instance().genOrarClase(anScolarProvider().state().idSelectat),
                                  u"denumire_clasa"_s);
         },
         []() -> QCoro::Task<> { co_await anScolarProvider().load(); }, true},
        {"incadrare formatiuni", Veridan3Mod::secretar, [] { return new incadrare_ui::DialogFormatiuni(5, true); },
         [](QWidget *w) {
             const auto &s = static_cast<incadrare_ui::DialogFormatiuni *>(w)->stare();
             return !s.incarcare && !s.formatiuni.isEmpty();
         },
         QString(),
         []() -> QCoro::Task<QStringList> {
             const QJsonObject r = co_await ApiService::instance().incadrareFormatiuni(5);
             QStringList out;
             for (const QJsonValue &v : r.value(u"formatiuni"_s).toArray())
                 out.append(v.toObject().value(u"denumire"_s).toString());
             co_return out;
         }},
        // The chapter III grid: a form of text cells, one frame after its reply.
        {"cert cap iii", Veridan3Mod::secretar, [] { return new CertLingvisticCap3EditorScreen(u"strain"_s); },
         [](QWidget *w) { return !static_cast<CertLingvisticCap3EditorScreen *>(w)->stare().incarca; },
         QString(),
         []() -> QCoro::Task<QStringList> {
             const std::optional<QJsonObject> grila = co_await ApiService::instance().certLingCap3Get(u"strain"_s);
             QStringList out;
             for (const GrilaCap3::Rand &r : GrilaCap3::citeste(grila.value_or(QJsonObject())).randuri)
                 out.append(r.nivel);
             co_return out;
         },
         {}, true},
    };
}

// The moment the client last handled an event of a network reply: the reply's arrival.
class CeasRaspuns final : public QObject
{
public:
    CeasRaspuns() { m_ceas.start(); }
    qint64 acum() const { return m_ceas.nsecsElapsed(); }
    qint64 ultimRaspuns() const { return m_ultim; }

protected:
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (qobject_cast<QNetworkReply *>(o))
            m_ultim = m_ceas.nsecsElapsed();
        return QObject::eventFilter(o, e);
    }

private:
    QElapsedTimer m_ceas;
    qint64 m_ultim = 0;
};

template<typename T>
T asteapta(QCoro::Task<T> task)
{
    std::optional<T> rezultat;
    QEventLoop loop;
    auto ruleaza = [&]() -> QCoro::Task<> {
        rezultat.emplace(co_await std::move(task));
        loop.quit();
    };
    auto t = ruleaza();
    if (!rezultat)
        loop.exec();
    return std::move(*rezultat);
}

// The frame as it is first painted: pending layouts, then a synchronous paint of the window.
void deseneaza(QWidget *fereastra)
{
    QCoreApplication::sendPostedEvents();
    fereastra->repaint();
}

int masoara(const EcranBench &e, bool bare)
{
    CeasRaspuns ceas;
    qApp->installEventFilter(&ceas);
    const long inainte = bench::currentRssKb();
    std::unique_ptr<QWidget> fereastra;
    double ms = 0;
    double tasta = -1;
    if (bare) {
        // Shown empty first, as a screen is while its request runs; then filled.
        auto *vedere = new QListView;
        fereastra.reset(vedere);
        auto *model = new QStringListModel(vedere);
        vedere->setUniformItemSizes(true);
        vedere->setModel(model);
        vedere->resize(1000, 700);
        vedere->show();
        deseneaza(vedere);
        const QStringList titluri = asteapta(e.titluri());
        const qint64 t0 = ceas.ultimRaspuns();
        model->setStringList(titluri);
        deseneaza(vedere);
        ms = (ceas.acum() - t0) / 1e6;
    } else {
        fereastra.reset(e.deschide());
        fereastra->resize(1000, 700);
        fereastra->show();
        while (!e.gata(fereastra.get()))
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        deseneaza(fereastra.get());
        ms = (ceas.acum() - ceas.ultimRaspuns()) / 1e6;
        if (!e.cautare.isEmpty()) {
            auto *camp = fereastra->findChild<QLineEdit *>(e.cautare);
            camp->setFocus();
            const qint64 t = ceas.acum();
            QTest::keyClick(camp, Qt::Key_A);
            deseneaza(fereastra.get());
            tasta = (ceas.acum() - t) / 1e6;
        }
    }
    const long kb = bench::currentRssKb() - inainte;
    std::printf("ms %.2f kb %ld key %.3f\n", ms, kb, tasta);
    return 0;
}

struct Masura
{
    double ms = -1;
    long kb = 0;
    double tasta = -1;
};

std::optional<Masura> copil(const QString &ecran, bool bare, int n)
{
    QProcess p;
    QStringList args{u"--ecran"_s, ecran, u"--n"_s, QString::number(n)};
    if (bare)
        args << u"--bare"_s;
    p.start(QCoreApplication::applicationFilePath(), args);
    if (!p.waitForFinished(600000) || p.exitCode() != 0)
        return std::nullopt;
    for (const QByteArray &linie : p.readAllStandardOutput().split('\n')) {
        Masura m;
        if (std::sscanf(linie.constData(), "ms %lf kb %ld key %lf", &m.ms, &m.kb, &m.tasta) == 3)
            return m;
    }
    return std::nullopt;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QStandardPaths::setTestModeEnabled(true);
    const QStringList args = app.arguments();
    const qsizetype iN = args.indexOf(u"--n"_s);
    const int n = iN >= 0 && iN + 1 < args.size() ? args.at(iN + 1).toInt() : 5000;
    const qsizetype iEcran = args.indexOf(u"--ecran"_s);

    if (iEcran < 0 || iEcran + 1 >= args.size()) {
        double cel = 0;
        int numar = 0;
        for (const EcranBench &e : ecrane()) {
            const QString nume = QString::fromUtf8(e.nume);
            const std::optional<Masura> ecran = copil(nume, false, n);
            const std::optional<Masura> bare = copil(nume, true, n);
            if (!ecran || !bare) {
                std::printf("%s: failed\n", e.nume);
                continue;
            }
            if (e.grila) {
                std::printf("%s: first frame %.1f ms memory %.1f MB (grid)\n", e.nume, ecran->ms, ecran->kb / 1024.0);
                continue;
            }
            const double ratio = ecran->ms / std::max(bare->ms, 0.01);
            cel = std::max(cel, ratio);
            ++numar;
            std::fprintf(stderr, "%s: %.1f ms (bare QListView %.1f ms), %ld kB (bare %ld kB)\n", e.nume, ecran->ms,
                         bare->ms, ecran->kb, bare->kb);
            const QString tasta = ecran->tasta < 0 ? u"-"_s : QString::number(ecran->tasta, 'f', 2);
            std::printf("%s: ratio %.2f memory %.1f MB keystroke %s ms\n", e.nume, ratio, ecran->kb / 1024.0,
                        qPrintable(tasta));
        }
        std::printf("lists: %d screens, worst ratio %.2f\n", numar, cel);
        return 0;
    }

    const QString nume = args.at(iEcran + 1);
    for (const EcranBench &e : ecrane()) {
        if (QString::fromUtf8(e.nume) != nume)
            continue;
        startup::applyTheme(app);
        QTemporaryDir dir;
        demo::DemoServer server;
        demo::seedVolum(server.store(), n);
        server.start(0);
        platform::setAppSettingsFile(dir.filePath(u"veridan3.ini"_s));
        platform::appSettings().setValue(u"server_base_url"_s, server.baseUrl());
        if (!asteapta(authProvider().loginDirect(u"secretar"_s, u"demo1234"_s, u"dd"_s, UserType::veridan3, e.mod)))
            return 2;
        if (e.pregatire)
            asteapta([&e]() -> QCoro::Task<bool> {
                co_await e.pregatire();
                co_return true;
            }());
        return masoara(e, args.contains(u"--bare"_s));
    }
    return 1;
}
