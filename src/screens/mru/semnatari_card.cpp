/*
 * Edits one year's signatories and two approval dates as a single record. The constructor builds
 * the fields inside a folded body and then starts `incarca`; `salveaza` sends the whole record at
 * once. `_corp()` ties the two together: it is the body that gets sent, and comparing it with
 * `m_salvat` tells whether there are unsaved edits. Both requests record their progress in
 * `m_stare` and show it through `redeseneaza`.
 */
#include "screens/mru/semnatari_card.h"

#include "foundation/api_errors.h"
#include "core/api_service.h"
#include "core/mru/unitati_mru.h"
#include "screens/mru/mru_formular.h"
#include "screens/mru/mru_ui.h"
#include "widgets/verificare_camp.h"
#include "widgets/selector_data.h"
#include "widgets/card_clic.h"
#include "widgets/card_pliabil.h"
#include "widgets/garda_modificari.h"
#include "widgets/inel_progres.h"
#include "widgets/ruleaza_fundal.h"
#include "widgets/snack_bar.h"
#include "widgets/tema.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// `cheie` has to be one of the keys in `unitati_mru::roluri()`, because its index there decides
// where the role's field is stored.
struct RolSemnatar
{
    const char16_t *cheie;
    const char16_t *eticheta;
};
struct GrupSemnatari
{
    const char16_t *titlu;
    QList<RolSemnatar> roluri;
};

// The groups set only how the fields are laid out and labelled; the order in `m_campuri` comes
// from `unitati_mru::roluri()`. The two lists must name the same roles: a key missing there would
// be stored at index -1, and a role missing here would leave a null field that `_corp()`
// dereferences.
const QList<GrupSemnatari> &grupuriSemnatari()
{
    static const QList<GrupSemnatari> g{
        {u"În dreapta, sus, pe fișă / proiect / vacante",
         {{u"general", u"Inspector școlar general"}, {u"general1", u"Inspector școlar general adjunct"}}},
        {u"AVIZAT — în stânga, sus",
         {{u"presedinte", u"Președinte comisie județeană (MRU)"},
          {u"vice", u"Vicepreședinte"},
          {u"secretar", u"Secretar"}}},
        {u"Alte date din Calvero (nu apar pe fișă)",
         {{u"general2", u"Al doilea inspector general adjunct"}, {u"mru", u"Inspectori MRU"}}},
    };
    return g;
}

} // namespace

SemnatariCard::SemnatariCard(int idAn, bool doarCitire, QWidget *parent)
    : QWidget(parent), m_idAn(idAn), m_doarCitire(doarCitire),
      m_loc(this, [this]() -> QWidget * { return camp(u"general"_s); })
{
    setObjectName(u"semnatari"_s);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);

    // The body is built with the card so that the fields hold their texts while folded.
    m_corp = new QWidget(this);
    // The body is a child of the card but in none of its layouts yet, so it stays hidden until the
    // card's unfolding takes it over.
    m_corp->hide();
    auto *col = new QVBoxLayout(m_corp);
    col->setContentsMargins(16, 0, 16, 12);
    m_incarcare = new kit::InelProgres(24, QColor(0xFF1565C0), m_corp);
    m_incarcare->setObjectName(u"incarcareSemnatari"_s);
    col->addWidget(m_incarcare, 0, Qt::AlignHCenter);
    m_continut = new QWidget(m_corp);
    auto *c = new QVBoxLayout(m_continut);
    c->setContentsMargins(0, 0, 0, 0);
    m_faraRand = mru_ui::text(doarCitire ? u"Pentru acest an nu sunt semnatari salvați."_s
                                         : u"Pentru acest an nu sunt încă semnatari. La salvare se creează rândul "
                                           "anului; blocările și verificările deja puse se păstrează."_s,
                              m_continut, u"color:#757575;font-size:9pt;"_s, u"faraRand"_s);
    c->addWidget(m_faraRand);
    const QStringList chei = unitati_mru::roluri();
    // Sized in advance with null pointers so that each field can go straight to its role's index,
    // whatever order the groups show them in.
    QList<mru_formular::Camp *> campuri(chei.size(), nullptr);
    for (const GrupSemnatari &g : grupuriSemnatari()) {
        c->addWidget(mru_ui::text(QString::fromUtf16(g.titlu), m_continut, u"font-weight:bold;"_s));
        auto *rand = new QHBoxLayout;
        rand->setSpacing(12);
        for (const RolSemnatar &r : g.roluri) {
            auto *camp = mru_formular::camp(QString::fromUtf16(r.eticheta), m_continut);
            camp->setObjectName(u"rol_"_s + QString::fromUtf16(r.cheie));
            camp->setDoarCitire(doarCitire);
            campuri[chei.indexOf(QString::fromUtf16(r.cheie))] = camp;
            rand->addWidget(camp, 1);
        }
        c->addLayout(rand);
    }
    m_campuri = campuri;
    const LimiteData limite(QDate(2020, 1, 1), QDate(2040, 1, 1));
    const kit::SelectorData::Optiuni texte{true, u"—"_s, u"Șterge data"_s};
    auto *date = new QHBoxLayout;
    date->setSpacing(12);
    // This helper may capture by reference because it is called only within the constructor. The
    // `schimbata` handler inside it lives on, so it captures `this` and `nr` by value.
    const auto campData = [&](const QString &eticheta, int nr) {
        auto *bloc = new QWidget(m_continut);
        auto *b = new QVBoxLayout(bloc);
        b->setContentsMargins(0, 0, 0, 10);
        b->setSpacing(2);
        b->addWidget(mru_ui::text(eticheta, bloc, u"color:#616161;font-size:11px;"_s));
        auto *d = new kit::SelectorData(limite, std::nullopt, texte, bloc);
        d->setObjectName(u"data"_s + QString::number(nr));
        d->setDoarCitire(doarCitire);
        connect(d, &kit::SelectorData::schimbata, this, [this, nr](std::optional<QDate> zi) {
            (nr == 1 ? m_stare.data1 : m_stare.data2) = zi;
            redeseneaza();
        });
        b->addWidget(d);
        date->addWidget(bloc, 1);
        return d;
    };
    m_data1 = campData(u"Data aprobării proiectului (1)"_s, 1);
    m_data2 = campData(u"Data aprobării proiectului (2)"_s, 2);
    c->addLayout(date);
    m_salvareLoc = new QVBoxLayout;
    c->addLayout(m_salvareLoc);
    col->addWidget(m_continut);

    m_card = new kit::CardPliabil(u"Semnatarii fișei și ai proiectului de încadrare pe acest an"_s, QString(),
                                  [this](QWidget *p) {
                                      // `m_desfacut` must be set before `_arataParti`, which
                                      // otherwise returns at once. `setParent` leaves a widget
                                      // hidden, hence the explicit `show` afterwards.
                                      m_corp->setParent(p);
                                      m_desfacut = true;
                                      _arataParti();
                                      m_corp->show();
                                      return m_corp;
                                  },
                                  false, this);
    m_card->setObjectName(u"cardSemnatari"_s);
    auto *pix = new QLabel;
    pix->setObjectName(u"iconSemnatari"_s);
    pix->setPixmap(mru_ui::icon(u"edit"_s, QColor(0xFF1565C0), 20).pixmap(20, 20));
    m_card->setInsigna(pix);
    kit::ton(m_card->titlu(), kit::Ton::primar);
    m_card->titlu()->setStyleSheet(u"font-weight:bold;font-size:11pt;"_s);
    m_card->subtitlu()->setVisible(true);
    kit::ton(m_card->subtitlu(), kit::Ton::secundar);
    m_card->subtitlu()->setStyleSheet(u"font-size:12pt;"_s);
    outer->addWidget(m_card);
    redeseneaza();
    // The still empty card is the first baseline. If the first load fails it stays in force, so
    // whatever is typed afterwards counts as an unsaved edit.
    m_salvat = _corp();
    if (!doarCitire) {
        QPointer<SemnatariCard> eu(this);
        // While a load runs the card reports no edits; otherwise a difference in any role or date
        // counts as one.
        auto *garda = new kit::GardaModificari(this, [eu] { return eu && !eu->m_stare.incarcare && eu->_corp() != eu->m_salvat; });
        // The absence of an error is not enough to report success: `salveaza` can return early
        // without setting one, and a field can change while the request is out. In both cases
        // `_corp()` still differs from `m_salvat`, so the result is false.
        garda->setSalvare([eu]() -> QCoro::Task<bool> {
            if (!eu)
                co_return false;
            co_await eu->salveaza();
            co_return eu && !eu->m_stare.eroare && eu->_corp() == eu->m_salvat;
        });
    }
    // Started last because `incarca` redraws at once and later fills the fields, so the whole card
    // has to exist by now.
    kit::ruleazaFundal(incarca());
}

// The texts go in the order of `m_campuri`, which is that of `unitati_mru::roluri()`; `incarca`
// fills the fields by the same index.
QJsonObject SemnatariCard::_corp() const
{
    QList<QString> texte;
    for (const mru_formular::Camp *c : std::as_const(m_campuri))
        texte.append(c->text());
    return unitati_mru::corpSemnatari(m_idAn, texte, m_stare.data1, m_stare.data2);
}

SemnatariCard::~SemnatariCard() = default;

mru_formular::Camp *SemnatariCard::camp(const QString &rol) const
{
    // For an unknown role `indexOf` gives -1 and `value` then returns a null pointer instead of
    // failing.
    return m_campuri.value(unitati_mru::roluri().indexOf(rol));
}

QString SemnatariCard::subtitlu() const
{
    // Reads the fields themselves, not a stored copy, so typed text reaches the subtitle at the
    // next `redeseneaza`.
    return unitati_mru::subtitluSemnatari(m_stare.incarcare, camp(u"general"_s)->text(),
                                          camp(u"presedinte"_s)->text());
}

QCoro::Task<> SemnatariCard::incarca()
{
    QPointer<SemnatariCard> eu(this);
    m_stare.incarcare = true;
    m_stare.eroare.reset();
    redeseneaza();
    QJsonObject raspuns;
    auto citire = ApiService::instance().mruDateAn(m_idAn);
    const std::optional<QString> eroare = co_await mru_ui::esecCerere(std::move(citire), &raspuns);
    if (!eu)
        co_return;
    m_stare.incarcare = false;
    if (eroare) {
        // A failed load leaves the fields, the dates and `m_salvat` as they were.
        m_stare.eroare = eroare;
        redeseneaza();
        co_return;
    }
    const QJsonObject date = raspuns.value(u"date"_s).toObject();
    // A missing or null `date` becomes an empty object, which is taken to mean that the year has
    // no row yet.
    m_stare.areRand = !date.isEmpty();
    const QStringList chei = unitati_mru::roluri();
    for (qsizetype i = 0; i < chei.size(); ++i)
        m_campuri.at(i)->setText(unitati_mru::textRol(date.value(chei.at(i))));
    m_stare.data1 = unitati_mru::dataServer(date.value(u"data1"_s));
    m_stare.data2 = unitati_mru::dataServer(date.value(u"data2"_s));
    {
        // Blocks the selectors' signals while they are filled, so that the `schimbata` handler
        // cannot write to the state and redraw before the new baseline is taken.
        const QSignalBlocker b1(m_data1);
        const QSignalBlocker b2(m_data2);
        m_data1->setData(m_stare.data1);
        m_data2->setData(m_stare.data2);
    }
    // Taken only after every field and date is set, and read back from the card instead of the
    // reply, so that a freshly loaded record compares equal to itself.
    m_salvat = _corp();
    redeseneaza();
}

QCoro::Task<> SemnatariCard::salveaza()
{
    QPointer<SemnatariCard> eu(this);
    if (m_stare.salvare || kit::opresteLaGreseala(this))
        co_return;
    m_stare.salvare = true;
    m_stare.eroare.reset();
    redeseneaza();
    // The sent body is kept and becomes the baseline on success, not a new reading of the card. If
    // a field goes from `A` to `B` while the request is out, `m_salvat` holds `A` and the change
    // to `B` still counts as unsaved.
    const QJsonObject corp = _corp();
    auto salvare = ApiService::instance().mruDateAnSalveaza(corp);
    const std::optional<QString> eroare = co_await mru_ui::esecCerere(std::move(salvare));
    if (!eu)
        co_return;
    m_stare.salvare = false;
    if (eroare) {
        // `m_salvat` is left alone, so the edits stay unsaved and can be sent again.
        m_stare.eroare = eroare;
    } else {
        m_stare.areRand = true;
        m_salvat = corp;
        kit::snack(window(), u"Semnatarii au fost salvați. Apar pe fișele și proiectele generate de acum încolo."_s,
                   QColor(0x2E, 0x7D, 0x32), 4000);
    }
    redeseneaza();
}

void SemnatariCard::redeseneaza()
{
    m_card->subtitlu()->setText(subtitlu());
    _arataParti();
    if (m_doarCitire)
        return;
    // The save row changes only with the error and the busy state.
    const std::pair<std::optional<QString>, bool> salvare{m_stare.eroare, m_stare.salvare};
    // `m_salvareDesenata` starts empty, so the first call always builds the row. Picking a date
    // leaves the pair unchanged and stops here, while a save that succeeds from a clean state goes
    // through busy false, true, false and rebuilds the row at both changes.
    if (m_salvareDesenata == salvare)
        return;
    m_salvareDesenata = salvare;
    // Has to come before the old row is deleted, since the keyboard may be on its button.
    m_loc.inainte();
    // One save row: the new one takes the old one's place.
    delete m_randSalvare;
    QPointer<SemnatariCard> eu(this);
    const mru_formular::RandSalvare rand = mru_formular::butonSalvare(
        m_stare.eroare,
        [eu] {
            if (eu)
                kit::ruleazaFundal(eu->salveaza());
        },
        m_stare.salvare, u"Salvează semnatarii"_s, m_continut);
    m_randSalvare = rand.rand;
    m_salvareLoc->addWidget(rand.rand);
    m_loc.dupa(m_stare.salvare);
}

// Showing a part polishes its whole subtree: a folded body waits for its first unfolding, which
// shows the parts as the state then stands.
void SemnatariCard::_arataParti()
{
    if (!m_desfacut)
        return;
    // The progress ring and the content are never shown together.
    m_incarcare->setVisible(m_stare.incarcare);
    m_continut->setVisible(!m_stare.incarcare);
    m_faraRand->setVisible(!m_stare.areRand);
}
