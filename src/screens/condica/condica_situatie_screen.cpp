/*
 * Loads the records and fills of one period of the attendance book, shows them as a single list of
 * cards in two sections, and lets a teacher's fill be cancelled. _load fetches the data into
 * members, _deseneaza turns those members into rows, and _anuleazaMotivare sends a cancellation
 * and then loads again. Each load takes a number from m_cereri, and a reply that has been
 * overtaken by a newer load is dropped before it touches the members. The rows and m_anulari are
 * built side by side, so a row's index leads to the fill its button cancels.
 */
#include "screens/condica/condica_situatie_screen.h"

#include "core/app_theme.h"

#include "core/api_service.h"
#include "core/condica/condica_logica.h"
#include "core/format_ro.h"
#include "foundation/json_camp.h"
#include "foundation/json_util.h"
#include "platform/system/app_error.h"
#include "screens/condica/condica_ui.h"
#include "widgets/bara_ecran.h"
#include "widgets/veridan_app_bar.h"
#include "widgets/confirmare.h"
#include "widgets/lista_carduri.h"
#include "widgets/pagini_stare.h"
#include "widgets/pictograme.h"
#include "widgets/ruleaza_fundal.h"
#include "widgets/snack_bar.h"
#include "widgets/tema.h"
#include "widgets/text_simplu.h"

#include <QImage>
#include <QJsonArray>
#include <QLabel>
#include <QListView>
#include <QPainter>
#include <QPointer>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// A missing key gives an empty list, the same as a list with nothing in it. A value that is there
// but is no list throws, so it cannot pass for a section without entries.
QList<QJsonObject> listaSituatie(const QJsonObject &data, const QString &cheie)
{
    const QJsonValue v = data.value(cheie);
    if (json::isAbsent(v))
        return {};
    if (!v.isArray())
        throw ApiMesajError(u"Răspuns invalid: „"_s + cheie + u"\" nu este o listă."_s);
    return json::asObjects(v);
}

// Fills the row in place: thousands of cards, none built twice.
void randSituatie(kit::RandCard &r, const QString &icon, const QColor &culoare, QString titlu, QString subtitlu)
{
    r.icon = icon;
    r.culoareIcon = culoare;
    // Both texts arrive by value, so a caller that moves its string in, as the fills do with their
    // subtitle, hands it over without a copy.
    r.titlu = std::move(titlu);
    r.subtitlu = std::move(subtitlu);
    // Grey is the starting colour. Holiday rows overwrite it, so they set their own colour after
    // this call.
    r.culoareSubtitlu = QColor(0x55, 0x55, 0x55);
}

// A heading is a row of the same list, so it takes up an index and needs an entry of its own in
// m_anulari.
kit::RandCard antetSituatie(const QString &titlu)
{
    kit::RandCard r;
    r.titluSectiune = true;
    r.titlu = titlu;
    return r;
}

// A section's empty line: a grey row that opens nothing.
kit::RandCard golSituatie(const QString &text)
{
    kit::RandCard r;
    r.titlu = text;
    r.culoareTitlu = QColor(0x75, 0x75, 0x75);
    return r;
}

// A server date as "dd.mm.yyyy" (any other text as it came) written onto `linie`: a fill's line
// is built in one allocation instead of one text for each of its dates.
void adaugaZiSituatie(QString &linie, const QString &text)
{
    // This test must come first: the code below reads characters 0 to 9 by position and relies on
    // the text starting with an ISO day.
    if (!format_ro::incepeCuZiIso(text)) {
        linie += text;
        return;
    }
    // "2025-03-07" gives characters 8-9 "07", 5-6 "03" and 0-3 "2025", joined as "07.03.2025".
    // Whatever follows the tenth character, such as a time, is dropped.
    const QChar *z = text.constData();
    const QChar zi[] = {z[8], z[9], u'.', z[5], z[6], u'.', z[0], z[1], z[2], z[3]};
    linie.append(zi, std::size(zi));
}

// The one button of a teacher's fill.
QList<kit::ActiuneRand> anulareSituatie()
{
    return {{u"anuleazaMotivare"_s, u"close"_s, u"Anulează această completare"_s, QColor(0xC6, 0x28, 0x28)}};
}

// Every kind of card the table shows, with the marks its texts use: the headings, a record
// (signed, absent, locked, on a holiday) and a fill with its button.
QList<kit::RandCard> mostreSituatie()
{
    QList<kit::RandCard> randuri{antetSituatie(u"Înregistrări (semnături / intervenții)"_s),
                                 antetSituatie(u"Motivări / sărbători în perioadă"_s),
                                 golSituatie(u"— nicio înregistrare —"_s), golSituatie(u"— nicio motivare —"_s)};
    // One subtitle carries the bullet, the lock, the dash and the arrow together, so every sample
    // row that uses it draws all of them in its own subtitle colour.
    const QString sub = u"01.01.2025 • 1 oră(e) • absent • 🔒 blocat — activitate în școală → ."_s;
    randSituatie(randuri.emplace_back(), u"check_circle"_s, QColor(0x2E, 0x7D, 0x32), u"Toată unitatea — Învoire"_s, sub);
    randSituatie(randuri.emplace_back(), u"cancel"_s, QColor(0xC6, 0x28, 0x28), u"CNP"_s, sub);
    kit::RandCard &vacanta = randuri.emplace_back();
    randSituatie(vacanta, u"check_circle"_s, QColor(0x2E, 0x7D, 0x32), u"CNP"_s, sub);
    // These two colours repeat the ones _deseneaza gives a holiday record. If they differ, the
    // glyphs are prepared in a colour the real rows do not use.
    vacanta.fond = QColor(0xE3, 0xF2, 0xFD);
    vacanta.culoareSubtitlu = QColor(0x0D, 0x47, 0xA1);
    // emplace_back may move the list's storage, which would leave the earlier reference dangling,
    // so the holiday row is finished before this one is added.
    kit::RandCard &motivare = randuri.emplace_back();
    randSituatie(motivare, u"event_available"_s, QColor(0xEF, 0x6C, 0x00), u"CNP"_s, sub);
    motivare.actiuni = anulareSituatie();
    return randuri;
}

// The cards' marks come from fallback faces (the arrow, the bullet, the lock emoji, a colour
// glyph decoded for each colour it is drawn in) and their icons are drawn once: painted here
// through the list's own painter, they load while the request runs, not in the first frame after it.
void incarcaCarduriSituatie(QListView *vedere)
{
    // The model lives just for this call and never reaches the view; what is wanted is the loading
    // that painting its rows brings about.
    kit::ModelCarduri model;
    model.setRanduri(mostreSituatie());
    QAbstractItemDelegate *delegat = vedere->itemDelegate();
    QStyleOptionViewItem optiune;
    optiune.initFrom(vedere);
    optiune.widget = vedere;
    optiune.font = vedere->font();
    // Nobody sees this image, so the rows may be painted over each other at the same spot. It is
    // declared before its painter because the painter must be destroyed first.
    QImage foaie(800, 120, QImage::Format_ARGB32_Premultiplied);
    QPainter p(&foaie);
    for (int i = 0; i < model.rowCount(); ++i) {
        const QModelIndex rand = model.index(i);
        optiune.rect = QRect(QPoint(0, 0), QSize(foaie.width(), delegat->sizeHint(optiune, rand).height()));
        delegat->paint(&p, optiune, rand);
    }
}

// The count is the number of entries in m_zileVacanta. The constructor also calls this with 0, to
// have the sentence's letters before any reply has come.
QString textVacanta(qsizetype zile)
{
    return u"În perioada aleasă sunt "_s + QString::number(zile)
        + u" zile lucrătoare de vacanță (în afara modulelor de curs). În aceste zile orarul nu se aplică: cadrele "
          u"prezente semnează „Activitate în școală”, iar în condica tipărită fiecare cadru are câte un rând."_s;
}

} // namespace

SituatieCondicaScreen::SituatieCondicaScreen(int idAnScolar, QString dataStart, QString dataStop, QWidget *parent)
    : QWidget(parent), m_idAn(idAnScolar), m_de(std::move(dataStart)), m_pana(std::move(dataStop))
{
    setObjectName(u"situatieCondicaScreen"_s);
    // The title reads the members, because dataStart and dataStop have already been moved from.
    auto bara = kit::baraComuna(u"Situație condică "_s + condica_admin::fmtData(m_de) + u" – "_s + condica_admin::fmtData(m_pana), this);
    auto *reincarca = kit::butonBaraPictograma(u"refresh"_s, u"Reîncarcă"_s, u"reincarca"_s, bara.bara);
    connect(reincarca, &QToolButton::clicked, this, [this] { kit::ruleazaFundal(_load()); });
    bara.layout->addWidget(reincarca);
    auto *root = kit::coloanaCuBara(this, bara.bara);
    m_pagini = new QStackedWidget(this);
    // The pages go in as loading, error, list. _deseneaza shows the list by its index 2, so a page
    // inserted before it would break that.
    m_pagini->addWidget(kit::paginaIncarcare(m_pagini));
    m_eroareText = condica_ui::eticheta(QString(), m_pagini, u"eroare"_s, u"color:#B71C1C;"_s);
    m_eroareText->setAlignment(Qt::AlignCenter);
    m_pagini->addWidget(m_eroareText);
    auto *pagina = new QWidget(m_pagini);
    auto *pl = new QVBoxLayout(pagina);
    pl->setContentsMargins(16, 8, 16, 8);
    // A long wrapped text the page's layouts measure at the same widths again and again.
    m_vacanta = kit::textSimplu(QString(), pagina, u"font-style:italic;"_s, u"cardVacanta"_s);
    pl->addWidget(kit::casetaCuPictograma(u"beach_access"_s, AppTheme::primary, 20, m_vacanta, kit::Suprafata::info));
    m_lista = new kit::ListaCarduri(pagina);
    m_lista->setObjectName(u"listaSituatie"_s);
    m_lista->setAccessibleName(u"Situație condică"_s);
    // A teacher's fill is cancelled from its row's button or menu.
    connect(m_lista, &kit::ListaCarduri::actiune, this, [this](int rand, const QString &) {
        // Headings, empty lines, records and whole-unit fills hold no value here, so they start
        // nothing. The fill and the name are copied into the coroutine, so a reload that rebuilds
        // m_anulari while the question is open does not change what gets cancelled.
        if (rand >= 0 && rand < m_anulari.size() && m_anulari.at(rand))
            kit::ruleazaFundal(_anuleazaMotivare(m_anulari.at(rand)->first, m_anulari.at(rand)->second));
    });
    pl->addWidget(m_lista, 1);
    m_pagini->addWidget(pagina);
    root->addWidget(m_pagini, 1);
    // The holiday card's italic face and its emoji (a fallback face and a colour glyph to
    // decode, in the card's text colour) load while the request runs, not in the frame after the reply.
    ensurePolished();
    // Read after ensurePolished, because a style sheet's font and colour reach a widget when it is
    // polished.
    kit::incarcaLitere(m_vacanta->font(), textVacanta(0), m_vacanta->palette().color(m_vacanta->foregroundRole()));
    incarcaCarduriSituatie(m_lista->vedere());
    // The load comes last: _load calls _deseneaza before it sends its request, so the widgets must
    // all exist by now.
    kit::ruleazaFundal(_load());
}

SituatieCondicaScreen::~SituatieCondicaScreen() = default;

// A teacher without a known name is shown as "CNP " followed by the number, so the row can still
// be told apart.
QString SituatieCondicaScreen::_num(const QString &cnp) const
{
    const auto it = m_nume.constFind(cnp);
    return it == m_nume.constEnd() ? u"CNP "_s + cnp : *it;
}

// Gives the holiday's text for a day, or nothing when the day is not in m_zileVacanta. A value
// such as "2025-04-18 00:00:00" is cut to "2025-04-18" to match the keys; a shorter text is looked
// up as it is.
std::optional<QString> SituatieCondicaScreen::_vacanta(const QJsonValue &zi) const
{
    QString text = json::textForm(zi);
    if (text.size() >= 10)
        text = text.left(10);
    if (!m_zileVacanta.contains(text))
        return std::nullopt;
    return json::textForm(m_zileVacanta.value(text));
}

QCoro::Task<> SituatieCondicaScreen::_load()
{
    // Two quick presses on reload leave two requests running. The later one takes the newer
    // number, so the earlier reply finds it is no longer the last and changes nothing, whichever
    // arrives first.
    const int cerere = m_cereri.urmatoarea();
    m_incarcare = true;
    m_eroare.reset();
    _deseneaza();
    QPointer<SituatieCondicaScreen> self(this);
    try {
        const QJsonObject data = co_await ApiService::instance().condicaSecSituatie(m_de, m_pana, m_idAn);
        // The screen may have been closed during the wait, so self is tested before m_cereri,
        // which is a member. Both handlers below repeat the test because the wait can also end in
        // an exception.
        if (!self || !m_cereri.eUltima(cerere))
            co_return;
        m_inregistrari = listaSituatie(data, u"inregistrari"_s);
        m_motivari = listaSituatie(data, u"motivari"_s);
        // Looked up for every row: read into a hash once.
        m_nume.clear();
        const QJsonObject nume = data.value(u"nume"_s).toObject();
        // An absent name is left out of the hash, so _num falls back to the CNP instead of showing
        // an empty title.
        for (auto it = nume.constBegin(); it != nume.constEnd(); ++it)
            if (!json::isAbsent(it.value()))
                m_nume.insert(it.key(), json::textForm(it.value()));
        // Keyed by day, as _vacanta looks it up. toObject gives an empty object when the field is
        // missing or of another type, which reads as a period without holidays.
        m_zileVacanta = data.value(u"zile_vacanta"_s).toObject();
    } catch (const AppError &e) {
        if (!self || !m_cereri.eUltima(cerere))
            co_return;
        m_eroare = e.message();
    } catch (const ApiRaspunsInvalid &) {
        if (!self || !m_cereri.eUltima(cerere))
            co_return;
        m_eroare = u"Răspuns invalid de la server."_s;
    }
    // Reached after success and after a handled error alike. An overtaken load has already
    // returned, so it cannot clear the flag while the newer one is still waiting.
    m_incarcare = false;
    _deseneaza();
}

void SituatieCondicaScreen::_deseneaza()
{
    // While loading or after an error the method ends here, and the list and m_anulari stay as
    // they were, still matching each other.
    if (kit::incarcareSauEroare(m_pagini, m_incarcare, m_eroare, m_eroareText))
        return;
    m_vacanta->setVisible(!m_zileVacanta.isEmpty());
    m_vacanta->setText(textVacanta(m_zileVacanta.size()));
    QList<kit::RandCard> randuri;
    // Thousands of cards: growing the list would move every card again and again.
    randuri.reserve(m_inregistrari.size() + m_motivari.size() + 4);
    // The 4 in the reserve covers two headings and two empty lines. With 3 records and 2 fills
    // there are 7 rows in room for 9; with none of either, exactly 4.
    m_anulari.clear();
    m_anulari.reserve(randuri.capacity());
    randuri.append(antetSituatie(u"Înregistrări (semnături / intervenții)"_s));
    if (m_inregistrari.isEmpty())
        randuri.append(golSituatie(u"— nicio înregistrare —"_s));
    for (const QJsonObject &r : std::as_const(m_inregistrari)) {
        // Each field read once: thousands of rows make every lookup count.
        const QJsonValue valoareStatus = r.value(u"status"_s);
        // A record without a status counts as signed. Just the exact text "absent" gives the red
        // cross; any other status gets the green check and is shown as written.
        const QString status = json::isAbsent(valoareStatus) ? u"semnat"_s : json::textForm(valoareStatus);
        const bool absent = status == u"absent";
        const QString blocat = json::text(r, u"blocat_admin") == u"1" ? u" • 🔒 blocat"_s : QString();
        const QJsonValue zi = r.value(u"data"_s);
        const std::optional<QString> vacanta = _vacanta(zi);
        // On a holiday the holiday's text takes the place of the hour count. Otherwise a locked
        // absence of 2 hours ends in "2 oră(e) • absent • 🔒 blocat".
        const QString sub = vacanta ? condica_admin::fmtData(zi) + u" • "_s + *vacanta + u" — activitate în școală • "_s
                                          + status + blocat
                                    : condica_admin::fmtData(zi) + u" • "_s + json::text(r, u"nr") + u" oră(e) • "_s
                                          + status + blocat;
        kit::RandCard &rand = randuri.emplace_back();
        randSituatie(rand, absent ? u"cancel"_s : u"check_circle"_s,
                     absent ? QColor(0xC6, 0x28, 0x28) : QColor(0x2E, 0x7D, 0x32), _num(json::text(r, u"cnp_cadru")), sub);
        if (vacanta) {
            // Set after randSituatie, which would otherwise put the grey subtitle back.
            rand.fond = QColor(0xE3, 0xF2, 0xFD);
            rand.culoareSubtitlu = QColor(0x0D, 0x47, 0xA1);
        }
    }
    // The records cancel nothing.
    m_anulari.resize(randuri.size());
    // With 3 records the rows so far are 0 to 3 and the resize gave m_anulari four empty entries.
    // This heading becomes row 4, and from here on each row added must add one entry too.
    randuri.append(antetSituatie(u"Motivări / sărbători în perioadă"_s));
    m_anulari.append(std::nullopt);
    if (m_motivari.isEmpty()) {
        randuri.append(golSituatie(u"— nicio motivare —"_s));
        m_anulari.append(std::nullopt);
    }
    // Every teacher's fill offers the same button: one list shared by those rows.
    const QList<kit::ActiuneRand> anulare = anulareSituatie();
    // These values index chei, so both lists must keep the same order: Pana is 3 and "data_stop"
    // is the fourth key.
    enum { Cnp, Motivare, De, Pana, Tip };
    const json::CheiRand chei{"cnp_cadru"_L1, "motivare"_L1, "data_start"_L1, "data_stop"_L1, "tip"_L1};
    for (const QJsonObject &m : std::as_const(m_motivari)) {
        const json::CampuriRand campuri(m);
        const QString cnp = campuri.text(chei, Cnp);
        // A star in place of a CNP marks a fill for the whole unit.
        const bool unitate = cnp == u"*";
        const QString cine = unitate ? u"Toată unitatea"_s : _num(cnp);
        const QString motivare = campuri.text(chei, Motivare);
        const QString de = campuri.text(chei, De);
        const QString pana = campuri.text(chei, Pana);
        QString sub;
        // The 6 is the two separators, " → " and " • ", at three characters each. Two
        // ten-character dates and a five-character text reserve 10 + 10 + 5 + 6 = 31.
        sub.reserve(de.size() + pana.size() + motivare.size() + 6);
        adaugaZiSituatie(sub, de);
        sub += u" → "_s;
        adaugaZiSituatie(sub, pana);
        if (!motivare.isEmpty()) {
            sub += u" • "_s;
            sub += motivare;
        }
        kit::RandCard &rand = randuri.emplace_back();
        randSituatie(rand, u"event_available"_s, QColor(0xEF, 0x6C, 0x00),
                     cine + u" — "_s + condica_admin::etichetaTip(campuri.text(chei, Tip)), std::move(sub));
        // A whole-unit fill gets no button and an empty entry, so it cannot be cancelled from this
        // screen. A teacher's entry keeps the whole object, since the question needs its type and
        // dates and the request its id.
        if (!unitate) {
            rand.actiuni = anulare;
            m_anulari.append(std::pair{m, cine});
        } else {
            m_anulari.append(std::nullopt);
        }
    }
    m_lista->setRanduri(std::move(randuri));
    m_lista->arataRanduri();
    m_pagini->setCurrentIndex(2);
}

// Asks first, then sends the cancellation and reloads. The arguments are taken by value because
// they are used again after the waits, when the list they came from may have been rebuilt.
QCoro::Task<> SituatieCondicaScreen::_anuleazaMotivare(QJsonObject rand, QString cine)
{
    QPointer<SituatieCondicaScreen> self(this);
    const QString text = u"„"_s + condica_admin::etichetaTip(json::text(rand, u"tip")) + u"\" — "_s + cine + u", "_s
        + condica_admin::fmtData(rand.value(u"data_start"_s)) + u" → "_s + condica_admin::fmtData(rand.value(u"data_stop"_s))
        + u".\n\nDupă anulare, zilele respective redevin necompletate în condică."_s;
    const bool da = co_await kit::confirma(this, u"confirmareAnulare"_s, u"Anulează completarea"_s, text, u"Anulează"_s,
                                           u"Renunță"_s, condica_ui::kRosuCd);
    // The screen can be gone by the time the question is answered; then nothing is sent.
    if (!da || !self)
        co_return;
    try {
        co_await ApiService::instance().condicaSecMotivareAnuleaza(json::looseInt(rand.value(u"id"_s)));
        if (!self)
            co_return;
        kit::snack(this, u"Completare anulată."_s, condica_ui::kVerdeCd, 4000);
        // The row is not removed by hand: the fresh load also brings back whatever else the
        // cancellation changed on the server.
        co_await _load();
    } catch (...) {
        // When the request fails the reload is skipped, so the fill stays listed and can be tried
        // again.
        if (self)
            kit::snackCuInchidere(this, mesajEroare(std::current_exception()), condica_ui::kRosuCd, 20000);
    }
}
