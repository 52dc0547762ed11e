/*
 * Shows the digital files of one title, with the access codes of each, and lets the user upload,
 * delete, issue and revoke. The screen owns one _FisierTile per file; a tile loads its codes when
 * first unfolded and describes itself as a card group through grup(). A tile reports a change with
 * schimbat, and the screen answers by rebuilding the groups of the whole list. Row actions travel
 * the other way: _laActiune maps the row to its tile and starts the matching task. Tasks resume
 * after the window may have changed, so they hold a QPointer to their object and test it after
 * each wait.
 */
#include "screens/biblioteca/biblio_fisiere_screen.h"

#include "core/api_service.h"
#include "core/biblioteca/biblioteca_texte.h"
#include "core/biblioteca/catalog_texte.h"
#include "foundation/json_util.h"
#include "core/valori_tastate.h"
#include "platform/system/background_worker.h"
#include "platform/ui/file_dialogs.h"
#include "screens/biblioteca/biblio_ui.h"
#include "widgets/bara_ecran.h"
#include "widgets/confirmare.h"
#include "widgets/dialog_salvare.h"
#include "widgets/garda_modificari.h"
#include "widgets/pictograme.h"
#include "widgets/raspuns_dialog.h"
#include "widgets/ruleaza_fundal.h"
#include "widgets/subsol_dialog.h"
#include "widgets/tema.h"
#include "widgets/text_simplu.h"
#include "widgets/tooltip_intarziat.h"
#include "widgets/verificare_camp.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>
#include <memory>

using namespace Qt::StringLiterals;
using namespace biblioteca;

namespace {

// What a picked file becomes once read off the window's thread.
struct FisierCitit
{
    QString nume;
    QByteArray bytes;
};

// The rows' ids: a file, the codes' heading, the state line and a code never collide.
QVariant idRand(QChar fel, int id)
{
    // The letter keeps the kinds apart when the numbers coincide: file 7 becomes "f7" and code 7
    // becomes "c7".
    return QVariant(QString(fel) + QString::number(id));
}

} // namespace

// ---- one file

_FisierTile::_FisierTile(ApiBiblioteca &api, QJsonObject fisier, QWidget *gazda)
    : QObject(gazda), m_api(api), m_fisier(std::move(fisier)), m_gazda(gazda)
{
}

int _FisierTile::_idFisier() const
{
    return numar(m_fisier, u"id_fisier"_s);
}

void _FisierTile::laDesfasurare()
{
    // A failed load counts as not loaded, so unfolding again retries.
    if (!m_coduri && !m_incarca)
        kit::ruleazaFundal(_loadCoduri());
}

// Fetches the codes anew each time it is called. It also serves as the refresh after issuing or
// revoking, so the test for codes already loaded sits in laDesfasurare and not here.
QCoro::Task<> _FisierTile::_loadCoduri()
{
    QPointer<_FisierTile> self(this);
    m_incarca = true;
    // The old error is cleared before the signal, so the repaint shows the loading line and not
    // the last failure.
    m_eroare.clear();
    Q_EMIT schimbat();
    const int id = _idFisier();
    try {
        QList<QJsonObject> coduri = co_await m_api.biblioCoduriAcces(id);
        if (!self)
            co_return;
        m_coduri = std::move(coduri);
    } catch (...) {
        if (!self)
            co_return;
        // No value means not loaded, while an empty list means loaded with no codes. Resetting is
        // what lets the next unfolding try again, and it makes grup() show the error in place of
        // old codes.
        m_coduri.reset();
        m_eroare = faraExceptie(mesajEroare(std::current_exception()));
    }
    m_incarca = false;
    Q_EMIT schimbat();
}

// Builds the card from the tile's present state and changes nothing, so the screen can call it on
// every repaint. The rows are the codes' heading, then either the codes or a single state line.
kit::GrupCard _FisierTile::grup() const
{
    const int id = _idFisier();
    kit::GrupCard g;
    g.antet.id = idRand(u'f', id);
    g.antet.icon = u"insert_drive_file"_s;
    g.antet.titlu = json::text(m_fisier, u"denumire");
    g.antet.titluBold = true;
    g.antet.tooltip = g.antet.titlu;
    g.antet.subtitlu = subtitluFisier(m_fisier);
    g.antet.actiuni = {{u"sterge"_s, u"delete"_s, u"Șterge"_s, QColor(0xFFD32F2F)}};

    kit::RandCard antetCoduri;
    antetCoduri.id = idRand(u'e', id);
    antetCoduri.icon = u"vpn_key"_s;
    antetCoduri.titlu = u"Coduri de acces"_s;
    antetCoduri.titluBold = true;
    kit::ActiuneRand emite{u"emite"_s, u"add"_s, u"Emite cod"_s, QColor(0xFF1565C0)};
    // Issuing is the tile's own action: its words beside the plus, not an icon alone.
    emite.eticheta = emite.text;
    emite.forma = kit::ActiuneRand::Forma::Buton;
    emite.culoareText = emite.culoare;
    antetCoduri.actiuni = {emite};
    // The heading must stay the first row of the group: the screen treats position 0 as the
    // heading when a row is opened and issues a code for it.
    g.randuri.append(std::move(antetCoduri));

    // Codes already shown stay while they load again, so the keyboard's row stays on its code.
    if (m_coduri && !m_coduri->isEmpty()) {
        for (const QJsonObject &c : std::as_const(*m_coduri)) {
            kit::RandCard r;
            // The row carries the code's id, and _laActiune uses it to find which code to revoke.
            r.id = idRand(u'c', numar(c, u"id_cod"_s));
            r.icon = u"confirmation_number"_s;
            r.culoareIcon = QColor(0xFF616161);
            r.titlu = json::text(c, u"cod");
            r.titluBold = true;
            r.titluFix = true;
            r.subtitlu = linieCod(c);
            r.culoareSubtitlu = QColor(0xFF616161);
            r.actiuni = {{u"revoca"_s, u"close"_s, u"Revocă"_s, QColor(0xFFD32F2F)}};
            g.randuri.append(std::move(r));
        }
        return g;
    }
    // One line in place of the codes: loading, the load's error, or none issued yet.
    kit::RandCard stare;
    stare.id = idRand(u's', id);
    stare.culoareTitlu = QColor(0xFF9E9E9E);
    // Loading is tested first, so an empty list that is being fetched again shows the progress
    // line and not the text saying there are no codes.
    if (m_incarca) {
        stare.baraIncarcare = true;
        stare.titlu = u"Se încarcă codurile…"_s;
    } else if (!m_eroare.isEmpty()) {
        stare.icon = u"error_outline"_s;
        stare.culoareIcon = QColor(0xFFB71C1C);
        stare.titlu = m_eroare;
        stare.tooltip = m_eroare;
        stare.culoareTitlu = QColor(0xFFB71C1C);
    } else if (m_coduri) {
        stare.titlu = u"Niciun cod. Emite unul pentru a da acces unui cititor."_s;
    } else {
        // Nothing loaded, nothing under way and no error: the group has not been unfolded yet, and
        // the heading stands alone.
        return g;
    }
    g.randuri.append(std::move(stare));
    return g;
}

// Asks for the terms of a new code in a dialog, issues it while the dialog is still open, then
// reloads the codes and announces the new one. The dialog closes as accepted only when a code is
// to be shown; any other result ends the task quietly.
QCoro::Task<> _FisierTile::_emiteCod()
{
    QPointer<_FisierTile> self(this);
    if (!m_gazda)
        co_return;
    auto *d = new QDialog(m_gazda);
    d->setObjectName(u"emiteCodDialog"_s);
    d->setWindowTitle(u"Emite cod de acces"_s);
    d->setMinimumWidth(360);
    auto *l = new QVBoxLayout(d);
    l->addWidget(kit::textSimplu(u"Emite cod de acces"_s, d, u"font-weight:bold;font-size:12pt;"_s));
    auto *form = new QFormLayout;
    const auto camp = [d, form](const QString &nume, const QString &eticheta, const QString &text) {
        auto *e = new QLineEdit(text, d);
        e->setObjectName(nume);
        e->setInputMethodHints(Qt::ImhDigitsOnly);
        form->addRow(eticheta, e);
        return e;
    };
    QLineEdit *zile = camp(u"zile"_s, u"Valabil (zile)"_s, u"7"_s);
    QLineEdit *durata = camp(u"durata"_s, u"Durată sesiune (min, opțional)"_s, QString());
    QLineEdit *maxim = camp(u"maxAccesari"_s, u"Max. accesări (opțional)"_s, QString());
    // What is no whole number issues 7 days or no limit; only a mistyped figure ("1O"),
    // which would silently do the same, is marked and issues nothing.
    new kit::VerificareCamp(zile, u"Valabil (zile)"_s, valori_tastate::cifraGresita);
    new kit::VerificareCamp(durata, u"Durată sesiune"_s, valori_tastate::cifraGresita);
    new kit::VerificareCamp(maxim, u"Max. accesări"_s, valori_tastate::cifraGresita);
    l->addLayout(form);
    QLabel *eroare = kit::eroareSalvare(d);
    l->addWidget(eroare);
    auto *butoane = kit::subsolDialog(d);
    butoane->addButton(u"Renunță"_s, QDialogButtonBox::RejectRole)->setObjectName(u"renunta"_s);
    QPushButton *emite = butoane->addButton(u"Emite"_s, QDialogButtonBox::AcceptRole);
    emite->setObjectName(u"emite"_s);
    connect(butoane, &QDialogButtonBox::rejected, d, &QDialog::reject);
    l->addWidget(butoane);
    // The dialog is a child of the host widget and goes with it, so it is watched separately from
    // the tile.
    QPointer<QDialog> p(d);
    // The code is written by the save task and read here after the dialog closes. Shared ownership
    // keeps the string alive for whichever of the two ends last.
    auto cod = std::make_shared<QString>();
    // Issued with the dialog open: a refusal shows inside it with the values kept.
    connect(butoane, &QDialogButtonBox::accepted, d, [self, p, emite, eroare, zile, durata, maxim, cod] {
        if (!self || kit::opresteLaGreseala(p))
            return;
        // The fields are read on each press, so a retry after a refusal uses the corrected values.
        // An empty validity falls back to 7 days and "30" gives 30; the other two stay without a
        // value when left empty.
        const int zileValabil = intregDinText(zile->text()).value_or(7);
        const std::optional<int> durataMin = intregDinText(durata->text());
        const std::optional<int> maxAccesari = intregDinText(maxim->text());
        const int id = self->_idFisier();
        // A coroutine lambda keeps its captures in the closure object and not in its own frame, so
        // the closure has to outlive the run. It is therefore moved into the save call along with
        // the work.
        std::function<QCoro::Task<>()> emiteCod = [self, id, zileValabil, durataMin, maxAccesari, cod]() -> QCoro::Task<> {
            if (self)
                *cod = co_await self->m_api.biblioCodAccesNou(id, zileValabil, durataMin, maxAccesari);
        };
        kit::ruleazaFundal(kit::salveazaDeschis(p, emite, eroare, std::move(emiteCod)));
    });
    kit::GardaModificari::dupaCampuri(d)->setButonSalvare(emite);
    const int rezultat = co_await kit::raspunsDialog(d);
    // Closing the dialog does not free it here, so without this each use would leave one more
    // hidden child under the host.
    if (p)
        p->deleteLater();
    if (!self || rezultat != QDialog::Accepted)
        co_return;
    try {
        // _loadCoduri handles a failed request itself and shows it in the tile's state line. The
        // new code is therefore still announced when only the refresh fails, which matters because
        // it has already been issued.
        co_await _loadCoduri();
        if (!self || !m_gazda)
            co_return;
        biblio_ui::_snack(m_gazda, u"Cod emis: "_s + *cod, kVerde);
    } catch (...) {
        if (self && m_gazda)
            biblio_ui::snackEroare(m_gazda, std::current_exception(), kRosuCirculatie);
    }
}

// The code comes by value, since the list it was taken from is replaced when the codes are loaded
// again.
QCoro::Task<> _FisierTile::revoca(QJsonObject cod)
{
    QPointer<_FisierTile> self(this);
    const int id = numar(cod, u"id_cod"_s);
    try {
        co_await m_api.biblioCodAccesRevoke(id);
        if (!self)
            co_return;
        // Reached only when the revocation went through. The list is fetched again instead of
        // dropping the row locally, so it shows what the server holds.
        co_await _loadCoduri();
    } catch (...) {
        // The code stays listed: a refused revocation must not pass for a done one.
        if (self && m_gazda)
            biblio_ui::snackEroare(m_gazda, std::current_exception(), kRosuCirculatie);
    }
}

// ---- the screen

BiblioFisiereScreen::BiblioFisiereScreen(int idTitlu, QString titlu, QWidget *parent)
    : QWidget(parent), m_api(ApiService::instance()), m_idTitlu(idTitlu),
      m_dialoguriSistem(std::make_unique<platform::SystemFileDialogs>()), m_dialoguri(m_dialoguriSistem.get())
{
    setObjectName(u"biblioFisiereScreen"_s);
    // A QWidget subclass does not paint a style sheet background by itself; this attribute makes
    // Qt draw it.
    setAttribute(Qt::WA_StyledBackground);
    kit::suprafata(this, kit::Suprafata::pagina);
    m_cititor = new platform::BackgroundWorker(this);
    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    const kit::BaraEcran bara = kit::baraEcran(u"Fișiere digitale — "_s + titlu, this);
    // Ignoring the label's preferred width keeps a long title from forcing the window wider; the
    // tooltip still gives the title in full.
    bara.titlu->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    bara.titlu->setToolTip(kit::tooltipSimplu(titlu));
    root->addWidget(bara.bara);
    auto *corp = new QVBoxLayout;
    corp->setContentsMargins(12, 8, 12, 8);
    root->addLayout(corp, 1);
    m_lista = new kit::ListaCarduri(this);
    m_lista->setObjectName(u"listaFisiere"_s);
    corp->addWidget(m_lista, 1);
    // Only unfolding can start a load. The group index serves directly as an index into m_tiles,
    // because _arata creates the groups in that order.
    connect(m_lista, &kit::ListaCarduri::grupComutat, this, [this](int grup, bool desfasurat) {
        if (desfasurat && grup >= 0 && grup < m_tiles.size())
            m_tiles.at(grup)->laDesfasurare();
    });
    connect(m_lista, &kit::ListaCarduri::actiune, this, &BiblioFisiereScreen::_laActiune);
    // Enter or a click on the codes' heading issues a code, as its button does.
    connect(m_lista, &kit::ListaCarduri::deschide, this, [this](int rand) {
        if (m_lista->pozitieInGrup(rand).second == 0)
            _laActiune(rand, u"emite"_s);
    });
    m_butonIncarca = new QPushButton(u"Încarcă fișier"_s, this);
    m_butonIncarca->setObjectName(u"incarcaFisier"_s);
    kit::varianta(m_butonIncarca, kit::Varianta::plin);
    connect(m_butonIncarca, &QPushButton::clicked, this, &BiblioFisiereScreen::_incarca);
    // The busy mark stands where the icon is while an upload runs.
    m_progresIncarcare = new QProgressBar(m_butonIncarca);
    m_progresIncarcare->setObjectName(u"progresIncarcare"_s);
    // Equal bounds put the bar in Qt's busy mode, which moves without showing a percentage.
    m_progresIncarcare->setRange(0, 0);
    m_progresIncarcare->setTextVisible(false);
    // The bar is placed by hand because the button has no layout. Its width of 18 equals the icon
    // size used in _arataButon.
    m_progresIncarcare->setGeometry(14, 16, 18, 4);
    m_progresIncarcare->setStyleSheet(u"QProgressBar { background:#90CAF9; border:none; }"
                                      u"QProgressBar::chunk { background:white; }"_s);
    m_progresIncarcare->hide();
    corp->addWidget(m_butonIncarca, 0, Qt::AlignRight);
    _arataButon();
    _arata();
    kit::ruleazaFundal(_reload());
}

// Defaulted here, where the header of the file dialogs is included, so that the owning pointer
// sees the full type it has to delete.
BiblioFisiereScreen::~BiblioFisiereScreen() = default;

QList<_FisierTile *> BiblioFisiereScreen::tiles() const
{
    return m_tiles;
}

// Sends a row's action to the task that performs it, chosen by the key that grup() gave the
// action. A new action needs the same key in both places.
void BiblioFisiereScreen::_laActiune(int rand, const QString &cheie)
{
    const auto [grup, copil] = m_lista->pozitieInGrup(rand);
    // The row may belong to no current tile, so the index is checked before it is used.
    if (grup < 0 || grup >= m_tiles.size())
        return;
    _FisierTile *tile = m_tiles.at(grup);
    if (cheie == u"sterge"_s) {
        kit::ruleazaFundal(_sterge(tile->fisier()));
    } else if (cheie == u"emite"_s) {
        kit::ruleazaFundal(tile->_emiteCod());
    } else if (cheie == u"revoca"_s && tile->coduri()) {
        // The code is found by its row id and not by its position, as the heading also counts as a
        // row. A row with id "c12" matches the code whose id_cod is 12, and if none matches
        // nothing happens.
        const QVariant id = m_lista->model()->rand(rand).id;
        for (const QJsonObject &c : std::as_const(*tile->coduri())) {
            if (idRand(u'c', numar(c, u"id_cod"_s)) == id) {
                kit::ruleazaFundal(tile->revoca(c));
                return;
            }
        }
    }
}

void BiblioFisiereScreen::_arataButon()
{
    m_butonIncarca->setEnabled(!m_urca);
    // While uploading, the icon turns transparent instead of being removed, so the caption does
    // not shift and the busy bar has its place.
    m_butonIncarca->setIcon(kit::pictograma(u"upload"_s, m_urca ? QColor(Qt::transparent) : QColor(Qt::white), 18));
    m_progresIncarcare->setVisible(m_urca);
}

QCoro::Task<> BiblioFisiereScreen::_reload()
{
    QPointer<BiblioFisiereScreen> self(this);
    m_incarca = true;
    _arata();
    try {
        const QJsonObject date = co_await m_api.biblioFisiere(m_idTitlu);
        if (!self)
            co_return;
        // Cleared only after the answer has arrived, so a failed request leaves the former files
        // and tiles on show.
        m_fisiere.clear();
        const QJsonArray fisiere = date.value(u"fisiere"_s).toArray();
        for (const QJsonValue &v : fisiere)
            if (v.isObject())
                m_fisiere.append(v.toObject());
        // A file still listed keeps its tile, so its codes and its fold survive the reload.
        QList<_FisierTile *> tiles;
        // Tiles already known move to the new list in the server's order, and each leaves m_tiles
        // as it moves. With tiles 1, 2, 3 and an answer of 3, 2, 4, tiles 3 and 2 are reused, 4 is
        // created, and 1 is what remains to be removed.
        for (const QJsonObject &f : std::as_const(m_fisiere)) {
            const int id = numar(f, u"id_fisier"_s);
            const auto gasit = std::find_if(m_tiles.begin(), m_tiles.end(),
                                            [id](const _FisierTile *t) { return t->_idFisier() == id; });
            if (gasit != m_tiles.end()) {
                (*gasit)->setFisier(f);
                tiles.append(*gasit);
                m_tiles.erase(gasit);
            } else {
                auto *t = new _FisierTile(m_api, f, this);
                // Connected once, when the tile is created; a reused tile already has its
                // connection.
                connect(t, &_FisierTile::schimbat, this, &BiblioFisiereScreen::_arata);
                tiles.append(t);
            }
        }
        // What is left belongs to files no longer listed. Deferred deletion lets any code of the
        // tile now on the stack finish, and its waiting tasks find their QPointer empty.
        for (_FisierTile *t : std::as_const(m_tiles))
            t->deleteLater();
        m_tiles = std::move(tiles);
    } catch (...) {
        if (!self)
            co_return;
        biblio_ui::snackEroare(this, std::current_exception(), kRosuCirculatie);
    }
    // Lowered after success and failure alike, and before the repaint, because _arata shows only
    // the loading state while the flag is up.
    m_incarca = false;
    _arata();
}

void BiblioFisiereScreen::_arata()
{
    // A tile may signal a change while the file list itself is loading; the loading state wins,
    // and the tile's news appears with the repaint that ends the reload.
    if (m_incarca) {
        m_lista->arataIncarcare();
        return;
    }
    QList<kit::GrupCard> grupuri;
    for (const _FisierTile *t : std::as_const(m_tiles))
        grupuri.append(t->grup());
    m_lista->setGrupuri(std::move(grupuri));
    m_lista->arataRanduri(u"Niciun fișier digital."_s);
}

void BiblioFisiereScreen::_incarca()
{
    if (m_urca)
        return;
    // An empty path means nothing was picked, and the busy state has not been raised yet, so there
    // is nothing to undo.
    const QString cale = m_dialoguri->pickPath(this, u"Alege fișierul"_s, {});
    if (cale.isEmpty())
        return;
    // Covers both the reading and the upload that follows. Each way out must lower it: the read
    // error below, or the ends of _trimite.
    m_urca = true;
    _arataButon();
    // A large recording is read off the window's thread, so the window keeps answering; the
    // worker is the screen's, so nothing comes back once the screen is gone.
    m_cititor->run(
        [cale](const platform::CancelToken &) {
            // This runs on the worker, so it uses only the captured path and no member of the
            // screen; the bytes are moved into the result to avoid copying a large file.
            platform::PickedFile f = platform::readPickedFile(cale);
            return FisierCitit{f.name, std::move(f.bytes)};
        },
        [this](FisierCitit f) { kit::ruleazaFundal(_trimite(std::move(f.nume), std::move(f.bytes))); },
        [this](const QString &mesaj) {
            // After a failed read _trimite does not run, so the button has to be given back here.
            m_urca = false;
            _arataButon();
            // The reader's own words: a file that cannot be opened, or one past the pickers' size.
            biblio_ui::_snack(this, mesaj.isEmpty() ? u"Nu am putut citi fișierul."_s : mesaj, kRosuCirculatie);
        });
}

QCoro::Task<> BiblioFisiereScreen::_trimite(QString nume, QByteArray bytes)
{
    QPointer<BiblioFisiereScreen> self(this);
    // Only a null array counts as an unreadable file. QByteArray keeps null apart from merely
    // empty, so an array that is empty but not null goes on to the upload.
    if (bytes.isNull()) {
        m_urca = false;
        _arataButon();
        biblio_ui::_snack(this, u"Nu am putut citi fișierul."_s, kRosuCirculatie);
        co_return;
    }
    const int idTitlu = m_idTitlu;
    try {
        co_await m_api.biblioFisierUpload(bytes, nume, nume, idTitlu);
        if (!self)
            co_return;
        biblio_ui::_snack(this, u"Fișier încărcat."_s, kVerde);
        // Awaited before the flag is lowered, so the button stays busy until the list has been
        // refreshed. _reload reports its own errors, so a failed listing is not shown here as a
        // failed upload.
        co_await _reload();
    } catch (...) {
        if (self)
            biblio_ui::snackEroare(this, std::current_exception(), kRosuCirculatie);
    }
    if (!self)
        co_return;
    // Reached after an upload that succeeded or failed, as long as the screen is still there.
    m_urca = false;
    _arataButon();
}

QCoro::Task<> BiblioFisiereScreen::_sterge(QJsonObject fisier)
{
    // This method is not a coroutine: it returns the helper's task, and its own parameter ends
    // with the call. The id is therefore read now and captured by value instead of the file
    // object.
    const int id = numar(fisier, u"id_fisier"_s);
    // The helper receives the texts, the deletion and the reload as separate pieces, so nothing is
    // requested from the server at this point; the request is only made when the first callback is
    // invoked.
    return biblio_ui::stergeConfirmat(
        this,
        {u"stergeFisierDialog"_s, u"Ștergi fișierul?"_s,
         u"„"_s + json::text(fisier, u"denumire") + u"\" va fi șters DEFINITIV de pe server (fără recuperare)."_s,
         u"Șterge definitiv"_s, u"Renunță"_s},
        [this, id] { return m_api.biblioFisierDel(id); }, [this] { return _reload(); }, kRosuCirculatie);
}
