/*
 * Drives the demo screens through their own widgets: each is found by object name below the screen
 * `sus()` returns, then clicked or typed into. The table in `conturi` feeds the rest: `intra`
 * takes an account's choices and user from it, and `deschide` takes one entry of its `module`. A
 * widget that is not found gives a warning; `deschide` then stops with false, while `intra` goes
 * on with its next step.
 */
#include "support/walk_pasi.h"

#include "core/router.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QProgressBar>
#include <QRadioButton>
#include <QTest>

using namespace Qt::StringLiterals;

namespace walk_pasi {
namespace {

// Asks `sus` at each lookup instead of keeping a widget, so a step after a click searches the
// screen shown by then. A widget with the right name but another type counts as missing. `sus()`
// itself must not return null.
template<typename T>
T *gaseste(const Sus &sus, const QString &nume)
{
    T *gasit = sus()->findChild<T *>(nume);
    if (!gasit)
        qWarning() << "missing widget" << nume;
    return gasit;
}

bool apasa(const Sus &sus, const QString &nume)
{
    auto *w = gaseste<QWidget>(sus, nume);
    if (!w)
        return false;
    // A radio button takes clicks only on its indicator and text, and the centre of a wide one may
    // be empty space, so the click goes 8 pixels from the left at mid-height. The null point sends
    // other clicks to the centre.
    auto *radio = qobject_cast<QRadioButton *>(w);
    QTest::mouseClick(w, Qt::LeftButton, {}, radio ? QPoint(8, w->height() / 2) : QPoint());
    return true;
}

void scrie(const Sus &sus, const QString &nume, const QString &text)
{
    if (auto *camp = gaseste<QLineEdit>(sus, nume)) {
        camp->clear();
        QTest::keyClicks(camp, text);
    }
}

} // namespace

// Built once, on the first call, so references to its rows stay valid until the program ends. A
// row that leaves out the last value gets `alegeJudet` true.
const QList<Cont> &conturi()
{
    static const QList<Cont> lista{
        {u"secretariat"_s, {u"rowUnitati"_s, u"modSecretar"_s}, u"secretar"_s, u"/meniu"_s, u"meniuScreen"_s,
         {u"/grup-administrare>menu_clopotel"_s, u"/grup-administrare>menu_burse"_s, u"/grup-isj>menu_ajpis"_s,
          u"/grup-administrare>menu_condica"_s, u"/condica-admin"_s, u"/condica-locatii"_s,
          u"/grup-administrare>menu_invoiri"_s, u"/grup-administrare>menu_pontaj_plata_cu_ora"_s,
          u"/grup-administrare>menu_orar"_s, u"/creare-orar"_s, u"/grup-isj>menu_incadrare"_s,
          u"/grup-isj>menu_incadrare_machete"_s, u"/grup-isj>menu_lucrari"_s, u"/grup-isj>menu_acte_comenzi"_s,
          u"/grup-administrare>menu_portofolii_cadre"_s, u"/grup-administrare>menu_portofoliu_elev"_s,
          u"menu_admin_catalog>menu_secretariat_documente"_s, u"menu_admin_catalog>menu_rapoarte_secretar"_s,
          u"menu_admin_catalog>menu_statistici"_s, u"menu_admin_catalog>menu_foi_matricole"_s,
          u"menu_admin_catalog>menu_registru_gimnazial"_s, u"menu_admin_catalog>menu_registru_liceal"_s,
          u"/cadre-la-clase"_s, u"/diplome-bac"_s, u"/certificate-competente"_s, u"/contracte"_s, u"/scim"_s}},
        {u"catalog"_s, {u"rowUnitati"_s, u"modCatalog"_s}, u"secretar"_s, u"/administrare-catalog"_s,
         u"administrareCatalogScreen"_s, {}},
        {u"library"_s, {u"rowUnitati"_s, u"modBiblioteca"_s}, u"secretar"_s, u"/biblioteca"_s, u"bibliotecaScreen"_s, {}},
        {u"canteen"_s, {u"rowUnitati"_s, u"modCantina"_s}, u"secretar"_s, u"/cantina"_s, u"cantinaHubScreen"_s, {}},
        {u"mru"_s, {u"rowIsj"_s, u"isjMru"_s}, u"mru"_s, u"/mru"_s, u"mruScreen"_s, {}},
        {u"curriculum"_s, {u"rowIsj"_s, u"isjCurriculum"_s}, u"curriculum"_s, u"/curriculum"_s, u"curriculumScreen"_s, {}},
        {u"accounting"_s, {u"rowIsj"_s, u"isjContabilitate"_s}, u"contabilitate"_s, u"/contabilitate"_s,
         u"contabilitateScreen"_s, {}},
        {u"isj admin"_s, {u"rowIsj"_s, u"isjAdmin"_s}, u"isjadmin"_s, u"/isj-admin"_s, u"isjAdminHubScreen"_s, {}},
        {u"teacher"_s, {u"rowCadre"_s}, u"2810309044566"_s, u"/cadre"_s, u"homeCadreScreen"_s,
         {u"cardClasa"_s, u"cardGrupa"_s}},
        {u"pupil"_s, {u"rowElev"_s}, u"6090315047891"_s, u"/elev"_s, u"homeElevScreen"_s, {}},
        {u"registry"_s, {u"rowUnitati"_s, u"modRegistru"_s}, u"registru@scoala1-demo.ro"_s, u"/registru"_s,
         u"registruScreen"_s, {}, false},
    };
    return lista;
}

const Cont &cont(const QString &nume)
{
    for (const Cont &c : conturi())
        if (c.nume == nume)
            return c;
    // `qFatal` ends the process, so no return is needed and a mistyped name cannot go on with a
    // wrong account.
    qFatal("no demo account %s", qPrintable(nume));
}

void intra(const Sus &sus, const Cont &cont)
{
    for (const QString &rand : cont.randuri)
        apasa(sus, rand);
    if (cont.alegeJudet) {
        if (auto *judet = gaseste<QComboBox>(sus, u"judetCombo"_s)) {
            // Setting the index from code does not emit `activated`, hence the explicit signal
            // after it.
            judet->setCurrentIndex(judet->findData(u"dd"_s));
            Q_EMIT judet->activated(judet->currentIndex());   // what a pick from the list sends
        }
    }
    scrie(sus, u"userField"_s, cont.utilizator);
    scrie(sus, u"parolaField"_s, u"demo1234"_s);
    apasa(sus, u"loginButton"_s);
}

bool deschide(const Sus &sus, const QString &pasi)
{
    // "/grup-isj>menu_ajpis" pushes the route, then clicks `menu_ajpis` on the screen shown next.
    // Nothing waits between the steps.
    for (const QString &pas : pasi.split(u'>')) {
        if (pas.startsWith(u'/'))
            routerProvider().push(pas);
        else if (!apasa(sus, pas))
            return false;
    }
    // True means that the clicked widgets were found, not that a screen opened.
    return true;
}

bool seIncarca(QWidget *radacina)
{
    // A maximum of 0 marks the busy bar; one that runs to 100 is ordinary progress and does not
    // count.
    for (QProgressBar *bara : radacina->findChildren<QProgressBar *>())
        if (bara->isVisible() && bara->maximum() == 0)
            return true;
    // A screen whose loading is the turning ring.
    for (QWidget *inel : radacina->findChildren<QWidget *>(u"inelProgres"_s))
        if (inel->isVisible())
            return true;
    return false;
}

} // namespace walk_pasi
