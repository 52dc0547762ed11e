#include "screens/biblioteca/biblio_fisiere_screen.h"

#include "core/api_service.h"
#include "core/biblioteca/biblioteca_texte.h"
#include "core/biblioteca/catalog_texte.h"
#include "core/json_util.h"
#include "platform/system/background_worker.h"
#include "platform/ui/file_dialogs.h"
#include "screens/biblioteca/biblio_ui.h"
#include "widgets/bara_ecran.h"
#include "widgets/card_clic.h"
#include "widgets/confirmare.h"
#include "widgets/dialog_salvare.h"
#include "widgets/pagini_stare.h"
#include "widgets/pictograme.h"
#include "widgets/raspuns_dialog.h"
#include "widgets/ruleaza_fundal.h"
#include "widgets/tema.h"
#include "widgets/text_simplu.h"
#include "widgets/tooltip_intarziat.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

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

} // namespace

// ---- one file

_FisierTile::_FisierTile(ApiBiblioteca &api, QJsonObject fisier, std::function<void()> sterge, QWidget *parent)
    : QFrame(parent), m_api(api), m_fisier(std::move(fisier))
{
    setObjectName(u"tileFisier"_s);
    setProperty("idFisier", _idFisier());
    kit::suprafata(this, kit::Suprafata::card);
    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(8, 4, 8, 6);
    auto *cap = new kit::CardClic(this);
    cap->setObjectName(u"capFisier"_s);
    cap->setCursor(Qt::PointingHandCursor);
    auto *cl = new QHBoxLayout(cap);
    cl->setContentsMargins(0, 0, 0, 0);
    auto *icon = new QLabel(cap);
    icon->setPixmap(kit::pixmapPictograma(u"insert_drive_file"_s, QColor(0xFF1565C0), 24));
    cl->addWidget(icon);
    auto *texte = new QVBoxLayout;
    texte->setSpacing(0);
    auto *nume = kit::textSimplu(json::text(m_fisier, u"denumire"), cap, u"border:none;font-weight:bold;"_s);
    nume->setObjectName(u"numeFisier"_s);
    nume->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    texte->addWidget(nume);
    auto *sub = kit::textSimplu(subtitluFisier(m_fisier), cap, u"border:none;color:#757575;font-size:9pt;"_s);
    sub->setObjectName(u"subtitluFisier"_s);
    texte->addWidget(sub);
    cl->addLayout(texte, 1);
    auto *del = new QToolButton(cap);
    del->setObjectName(u"stergeFisier"_s);
    del->setToolTip(u"Șterge"_s);
    del->setAutoRaise(true);
    del->setIcon(kit::pictograma(u"delete"_s, QColor(0xFFD32F2F), 20));
    connect(del, &QToolButton::clicked, this, [sterge] { sterge(); });
    cl->addWidget(del);
    cap->onClick = [this] { seteazaExtins(!m_extins); };
    root->addWidget(cap);

    m_detalii = new QWidget(this);
    auto *dl = new QVBoxLayout(m_detalii);
    dl->setContentsMargins(32, 4, 0, 0);
    auto *antet = new QHBoxLayout;
    antet->addWidget(kit::textSimplu(u"Coduri de acces"_s, m_detalii, u"font-weight:bold;"_s), 1);
    auto *emite = new QPushButton(kit::pictograma(u"add"_s, QColor(0xFF1565C0), 18), u"Emite cod"_s, m_detalii);
    emite->setObjectName(u"emiteCod"_s);
    kit::varianta(emite, kit::Varianta::text);
    connect(emite, &QPushButton::clicked, this, [this] { kit::ruleazaFundal(_emiteCod()); });
    antet->addWidget(emite);
    dl->addLayout(antet);
    m_listaCoduri = new QVBoxLayout;
    m_listaCoduri->setSpacing(2);
    dl->addLayout(m_listaCoduri);
    m_detalii->hide();
    root->addWidget(m_detalii);
}

int _FisierTile::_idFisier() const
{
    return numar(m_fisier, u"id_fisier"_s);
}

void _FisierTile::seteazaExtins(bool extins)
{
    m_extins = extins;
    m_detalii->setVisible(extins);
    // A failed load counts as not loaded, so expanding again retries.
    if (extins && !m_coduri && !m_incarca)
        kit::ruleazaFundal(_loadCoduri());
    _arataCoduri();
}

QCoro::Task<> _FisierTile::_loadCoduri()
{
    QPointer<_FisierTile> self(this);
    m_incarca = true;
    m_eroare.clear();
    _arataCoduri();
    const int id = _idFisier();
    try {
        QList<QJsonObject> coduri = co_await m_api.biblioCoduriAcces(id);
        if (!self)
            co_return;
        m_coduri = std::move(coduri);
    } catch (...) {
        if (!self)
            co_return;
        m_coduri.reset();
        m_eroare = faraExceptie(mesajEroare(std::current_exception()));
    }
    m_incarca = false;
    _arataCoduri();
}

void _FisierTile::_arataCoduri()
{
    kit::goleste(m_listaCoduri);
    if (m_incarca) {
        m_listaCoduri->addWidget(kit::baraSubtire(nullptr, u"progresCoduri"_s));
    } else if (!m_eroare.isEmpty()) {
        auto *e = kit::textSimplu(m_eroare, nullptr, u"color:#B71C1C;font-size:9pt;"_s);
        e->setObjectName(u"eroareCoduri"_s);
        e->setWordWrap(true);
        m_listaCoduri->addWidget(e);
    } else if (m_coduri && m_coduri->isEmpty()) {
        auto *g = kit::textSimplu(u"Niciun cod. Emite unul pentru a da acces unui cititor."_s, nullptr, u"color:#9E9E9E;font-size:9pt;"_s);
        g->setObjectName(u"faraCoduri"_s);
        m_listaCoduri->addWidget(g);
    } else if (m_coduri) {
        for (const QJsonObject &c : std::as_const(*m_coduri)) {
            auto *rand = new QWidget;
            rand->setObjectName(u"randCod"_s);
            rand->setProperty("idCod", numar(c, u"id_cod"_s));
            auto *rl = new QHBoxLayout(rand);
            rl->setContentsMargins(0, 0, 0, 0);
            auto *texte = new QVBoxLayout;
            texte->setSpacing(0);
            auto *cod = kit::textSimplu(json::text(c, u"cod"),
                                    rand, u"font-family:monospace;font-weight:bold;letter-spacing:1px;"_s);
            cod->setObjectName(u"cod"_s);
            cod->setTextInteractionFlags(Qt::TextSelectableByMouse);
            texte->addWidget(cod);
            auto *linie = kit::textSimplu(linieCod(c), rand, u"color:#616161;font-size:8pt;"_s);
            linie->setObjectName(u"linieCod"_s);
            texte->addWidget(linie);
            rl->addLayout(texte, 1);
            auto *rev = new QToolButton(rand);
            rev->setObjectName(u"revocaCod"_s);
            rev->setToolTip(u"Revocă"_s);
            rev->setAutoRaise(true);
            rev->setIcon(kit::pictograma(u"close"_s, QColor(0xFFD32F2F), 16));
            connect(rev, &QToolButton::clicked, this, [this, c] { kit::ruleazaFundal(revoca(c)); });
            rl->addWidget(rev);
            m_listaCoduri->addWidget(rand);
        }
    }
    biblio_ui::arataRanduri(m_listaCoduri);
}

QCoro::Task<> _FisierTile::_emiteCod()
{
    QPointer<_FisierTile> self(this);
    auto *d = new QDialog(this);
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
    l->addLayout(form);
    QLabel *eroare = kit::eroareSalvare(d);
    l->addWidget(eroare);
    auto *butoane = new QDialogButtonBox(d);
    butoane->addButton(u"Renunță"_s, QDialogButtonBox::RejectRole)->setObjectName(u"renunta"_s);
    QPushButton *emite = butoane->addButton(u"Emite"_s, QDialogButtonBox::AcceptRole);
    emite->setObjectName(u"emite"_s);
    connect(butoane, &QDialogButtonBox::rejected, d, &QDialog::reject);
    l->addWidget(butoane);
    QPointer<QDialog> p(d);
    auto cod = std::make_shared<QString>();
    // Issued with the dialog open: a refusal shows inside it with the values kept.
    connect(butoane, &QDialogButtonBox::accepted, d, [self, p, emite, eroare, zile, durata, maxim, cod] {
        if (!self)
            return;
        const int zileValabil = intregDinText(zile->text()).value_or(7);
        const std::optional<int> durataMin = intregDinText(durata->text());
        const std::optional<int> maxAccesari = intregDinText(maxim->text());
        const int id = self->_idFisier();
        std::function<QCoro::Task<>()> emiteCod = [self, id, zileValabil, durataMin, maxAccesari, cod]() -> QCoro::Task<> {
            if (self)
                *cod = co_await self->m_api.biblioCodAccesNou(id, zileValabil, durataMin, maxAccesari);
        };
        kit::ruleazaFundal(kit::salveazaDeschis(p, emite, eroare, std::move(emiteCod)));
    });
    const int rezultat = co_await kit::raspunsDialog(d);
    if (p)
        p->deleteLater();
    if (!self || rezultat != QDialog::Accepted)
        co_return;
    try {
        co_await _loadCoduri();
        if (!self)
            co_return;
        biblio_ui::_snack(window(), u"Cod emis: "_s + *cod, kVerde);
    } catch (...) {
        if (self)
            biblio_ui::snackEroare(window(), std::current_exception(), kRosuCirculatie);
    }
}

QCoro::Task<> _FisierTile::revoca(QJsonObject cod)
{
    QPointer<_FisierTile> self(this);
    const int id = numar(cod, u"id_cod"_s);
    try {
        co_await m_api.biblioCodAccesRevoke(id);
        if (!self)
            co_return;
        co_await _loadCoduri();
    } catch (...) {
        // The code stays listed: a refused revocation must not pass for a done one.
        if (self)
            biblio_ui::snackEroare(window(), std::current_exception(), kRosuCirculatie);
    }
}

// ---- the screen

BiblioFisiereScreen::BiblioFisiereScreen(int idTitlu, QString titlu, QWidget *parent)
    : QWidget(parent), m_api(ApiService::instance()), m_idTitlu(idTitlu),
      m_dialoguriSistem(std::make_unique<platform::SystemFileDialogs>()), m_dialoguri(m_dialoguriSistem.get())
{
    setObjectName(u"biblioFisiereScreen"_s);
    setAttribute(Qt::WA_StyledBackground);
    kit::suprafata(this, kit::Suprafata::pagina);
    m_cititor = new platform::BackgroundWorker(this);
    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    const kit::BaraEcran bara = kit::baraEcran(u"Fișiere digitale — "_s + titlu, this);
    bara.titlu->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    bara.titlu->setToolTip(kit::tooltipSimplu(titlu));
    root->addWidget(bara.bara);
    auto *corp = new QVBoxLayout;
    corp->setContentsMargins(12, 8, 12, 8);
    root->addLayout(corp, 1);
    auto *scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *pagina = new QWidget(scroll);
    m_lista = new QVBoxLayout(pagina);
    m_lista->setSpacing(6);
    scroll->setWidget(pagina);
    corp->addWidget(scroll, 1);
    m_butonIncarca = new QPushButton(u"Încarcă fișier"_s, this);
    m_butonIncarca->setObjectName(u"incarcaFisier"_s);
    kit::varianta(m_butonIncarca, kit::Varianta::plin);
    connect(m_butonIncarca, &QPushButton::clicked, this, &BiblioFisiereScreen::_incarca);
    // The busy mark stands where the icon is while an upload runs.
    m_progresIncarcare = new QProgressBar(m_butonIncarca);
    m_progresIncarcare->setObjectName(u"progresIncarcare"_s);
    m_progresIncarcare->setRange(0, 0);
    m_progresIncarcare->setTextVisible(false);
    m_progresIncarcare->setGeometry(14, 16, 18, 4);
    m_progresIncarcare->setStyleSheet(u"QProgressBar { background:#90CAF9; border:none; }"
                                      u"QProgressBar::chunk { background:white; }"_s);
    m_progresIncarcare->hide();
    corp->addWidget(m_butonIncarca, 0, Qt::AlignRight);
    _arataButon();
    _arata();
    kit::ruleazaFundal(_reload());
}

BiblioFisiereScreen::~BiblioFisiereScreen() = default;

QList<_FisierTile *> BiblioFisiereScreen::tiles() const
{
    return findChildren<_FisierTile *>();
}

void BiblioFisiereScreen::_arataButon()
{
    m_butonIncarca->setEnabled(!m_urca);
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
        m_fisiere.clear();
        for (const QJsonValue &v : date.value(u"fisiere"_s).toArray())
            if (v.isObject())
                m_fisiere.append(v.toObject());
    } catch (...) {
        if (!self)
            co_return;
        biblio_ui::snackEroare(this, std::current_exception(), kRosuCirculatie);
    }
    m_incarca = false;
    _arata();
}

void BiblioFisiereScreen::_arata()
{
    kit::goleste(m_lista);
    if (m_incarca) {
        m_lista->addWidget(kit::baraSubtire(nullptr, u"progresFisiere"_s));
    } else if (m_fisiere.isEmpty()) {
        m_lista->addWidget(biblio_ui::textGol(u"Niciun fișier digital."_s, nullptr));
    } else {
        for (const QJsonObject &f : std::as_const(m_fisiere))
            m_lista->addWidget(new _FisierTile(m_api, f, [this, f] { kit::ruleazaFundal(_sterge(f)); }, nullptr));
    }
    m_lista->addStretch(1);
    biblio_ui::arataRanduri(m_lista);
}

void BiblioFisiereScreen::_incarca()
{
    if (m_urca)
        return;
    const QString cale = m_dialoguri->pickPath(this, u"Alege fișierul"_s, {});
    if (cale.isEmpty())
        return;
    m_urca = true;
    _arataButon();
    // A large recording is read off the window's thread, so the window keeps answering; the
    // worker is the screen's, so nothing comes back once the screen is gone.
    m_cititor->run(
        [cale](const platform::CancelToken &) {
            platform::PickedFile f = platform::readPickedFile(cale);
            return FisierCitit{f.name, std::move(f.bytes)};
        },
        [this](FisierCitit f) { kit::ruleazaFundal(_trimite(std::move(f.nume), std::move(f.bytes))); },
        [this](const QString &mesaj) {
            m_urca = false;
            _arataButon();
            // The reader's own words: a file that cannot be opened, or one past the pickers' size.
            biblio_ui::_snack(this, mesaj.isEmpty() ? u"Nu am putut citi fișierul."_s : mesaj, kRosuCirculatie);
        });
}

QCoro::Task<> BiblioFisiereScreen::_trimite(QString nume, QByteArray bytes)
{
    QPointer<BiblioFisiereScreen> self(this);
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
        co_await _reload();
    } catch (...) {
        if (self)
            biblio_ui::snackEroare(this, std::current_exception(), kRosuCirculatie);
    }
    if (!self)
        co_return;
    m_urca = false;
    _arataButon();
}

QCoro::Task<> BiblioFisiereScreen::_sterge(QJsonObject fisier)
{
    QPointer<BiblioFisiereScreen> self(this);
    QString nume = u"stergeFisierDialog"_s;
    QString titlu = u"Ștergi fișierul?"_s;
    QString text = u"„"_s + json::text(fisier, u"denumire") + u"\" va fi șters DEFINITIV de pe server (fără recuperare)."_s;
    QString da = u"Șterge definitiv"_s;
    QString nu = u"Renunță"_s;
    const QColor rosu(0xFFD32F2F);
    const bool sterge = co_await kit::confirma(this, nume, titlu, text, da, nu, rosu);
    if (!self || !sterge)
        co_return;
    const int id = numar(fisier, u"id_fisier"_s);
    try {
        co_await m_api.biblioFisierDel(id);
        if (!self)
            co_return;
        co_await _reload();
    } catch (...) {
        if (self)
            biblio_ui::snackEroare(this, std::current_exception(), kRosuCirculatie);
    }
}
