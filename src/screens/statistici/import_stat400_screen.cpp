/*
 * Imports and deletes the pupils of report 400 for the selected school year, kept apart for two
 * moments, start and end of year. The keys "inceput" and "sfarsit" tie it together: they are the
 * combo box data, the keys of the counts and dates in m_stare, the names looked up in the server's
 * status and the value sent with each request. _incarcaStatus stores the counts and dates, _arata
 * draws them, and _importa and _stergeConfirmat prepare texts and callbacks for shared helpers
 * that run the steps.
 */
#include "screens/statistici/import_stat400_screen.h"

#include "core/api_service.h"
#include "foundation/json_util.h"
#include "core/sesiune/an_scolar_provider.h"
#include "core/statistici/cititor_import.h"
#include "core/statistici/formulare_statistice.h"
#include "platform/ui/file_dialogs.h"
#include "screens/statistici/statistici_ui.h"
#include "widgets/linie_separare.h"
#include "widgets/pictograme.h"
#include "widgets/raspuns_dialog.h"
#include "widgets/tema.h"

#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
using namespace statistici_ui;

namespace {

// The order matters: position 0 is start of year and position 1 end of year, and _arata picks
// icons, labels and its fixed texts by that index. The spelling must match the combo box data and
// the server's keys.
constexpr const char16_t *kMomente400[2] = {u"inceput", u"sfarsit"};

} // namespace

ImportStat400Screen::ImportStat400Screen(QWidget *parent)
    : EcranImport(u"importStat400Screen"_s, u"Import raport 400 (statistici)"_s,
                  u"Importă raportul SIIIR 400 — separat pentru ÎNCEPUT de an (alimentează Sc.4.1/Sc.2.1) și pentru SFÂRȘIT de an "
                  u"(Sc.4.2/Sc.2.2). Importul se ține pe an + moment — îl poți șterge și reimporta oricând; anii și momentele "
                  u"coexistă."_s,
                  parent)
{
    QWidget *corp = m_corp;
    QVBoxLayout *coloana = m_coloana;

    auto *eticheta = new QLabel(u"Momentul snapshot-ului"_s, corp);
    kit::ton(eticheta, kit::Ton::secundar);
    eticheta->setStyleSheet(u"font-size:10pt;"_s);
    coloana->addWidget(eticheta);
    m_moment = new QComboBox(corp);
    m_moment->setObjectName(u"moment"_s);
    m_moment->addItem(u"Început de an (Sc.4.1 / Sc.2.1)"_s, u"inceput"_s);
    m_moment->addItem(u"Sfârșit de an (Sc.4.2 / Sc.2.2)"_s, u"sfarsit"_s);
    // Set before the connect below, because the handler calls _arata, which uses the icons and
    // labels that are created only further down.
    m_moment->setCurrentIndex(1);
    connect(m_moment, &QComboBox::currentIndexChanged, this, [this](int index) {
        const QString ales = m_moment->itemData(index).toString();
        // With no current item the index is -1 and itemData gives an empty string; the fallback
        // keeps the moment one of the two known keys.
        m_stare.moment = ales.isEmpty() ? u"sfarsit"_s : ales;
        _arata();
    });
    coloana->addWidget(m_moment);

    auto *card = new QFrame(corp);
    card->setObjectName(u"cardMomente"_s);
    kit::suprafata(card, kit::Suprafata::card);
    auto *cardLayout = new QVBoxLayout(card);
    // One row per moment, indexed like kMomente400. Only the second gets a separator above it, and
    // the texts are left to _arata.
    for (int i = 0; i < 2; ++i) {
        if (i == 1) {
            auto *linie = kit::linieSeparare(card);
            cardLayout->addWidget(linie);
        }
        auto *rand = new QHBoxLayout;
        m_icon[i] = new QLabel(card);
        rand->addWidget(m_icon[i], 0, Qt::AlignTop);
        auto *texte = new QVBoxLayout;
        texte->setSpacing(0);
        m_titlu[i] = new QLabel(card);
        m_titlu[i]->setObjectName(u"titluMoment"_s);
        m_titlu[i]->setTextFormat(Qt::PlainText);
        texte->addWidget(m_titlu[i]);
        m_subtitlu[i] = new QLabel(card);
        m_subtitlu[i]->setObjectName(u"ultimImport"_s);
        m_subtitlu[i]->setTextFormat(Qt::PlainText);
        kit::ton(m_subtitlu[i], kit::Ton::secundar);
        m_subtitlu[i]->setStyleSheet(u"font-size:9pt;"_s);
        texte->addWidget(m_subtitlu[i]);
        rand->addLayout(texte, 1);
        cardLayout->addLayout(rand);
    }
    coloana->addWidget(card);

    _incheie(u"stergeImport"_s, [this] { _stergeAn(); });
}

ImportStat400Screen::~ImportStat400Screen() = default;

// Every value other than "inceput" reads as end of year.
QString ImportStat400Screen::_momLabel(const QString &moment)
{
    return moment == u"inceput" ? u"început de an"_s : u"sfârșit de an"_s;
}

int ImportStat400Screen::_idAn()
{
    return anScolarProvider().state().idSelectat;
}

void ImportStat400Screen::_arata()
{
    puneAn(m_an, anScolarProvider().state().labelSelectat());
    for (int i = 0; i < 2; ++i) {
        const QString moment = QString::fromUtf16(kMomente400[i]);
        // A moment with no entry yet gives 0, so before the first status reply both rows read as
        // not imported.
        const int nr = m_stare.nr.value(moment);
        // For example, 0 gives a grey icon and "neimportat", while 412 gives the import green and
        // "412 elevi" followed by the moment.
        m_icon[i]->setPixmap(kit::pixmapPictograma(u"dataset"_s, nr < 1 ? QColor(0xFF9E9E9E) : kVerdeImport, 22));
        m_titlu[i]->setText(nr < 1 ? (i == 0 ? u"Început de an: neimportat"_s : u"Sfârșit de an: neimportat"_s)
                                   : QString(QString::number(nr) + (i == 0 ? u" elevi — început de an"_s
                                                                            : u" elevi — sfârșit de an"_s)));
        const auto ultim = m_stare.ultim.constFind(moment);
        // Without a stored date the line is hidden, rather than shown as a label with nothing
        // after it.
        m_subtitlu[i]->setVisible(ultim != m_stare.ultim.cend());
        if (ultim != m_stare.ultim.cend())
            m_subtitlu[i]->setText(u"Ultimul import: "_s + *ultim);
    }
    const QString eticheta = _momLabel(m_stare.moment);
    // From here on the texts concern only the moment chosen in the box, unlike the two rows above.
    // A count below 1 offers a first import and hides deletion; from 1 up the button announces a
    // replacement.
    const int nr = _nrImportat();
    m_importa->setText(nr < 1 ? QString(u"Importă din Excel — "_s + eticheta)
                               : QString(u"Reimportă ("_s + eticheta + u") — înlocuiește"_s));
    m_sterge->setText(u"Șterge importul ("_s + eticheta + u')');
    m_sterge->setVisible(nr > 0);
    m_moment->setEnabled(!m_stare.busy);
    m_importa->setEnabled(!m_stare.busy);
    m_sterge->setEnabled(!m_stare.busy);
    m_progres->puneMesaj(m_stare.progres);
}

QCoro::Task<> ImportStat400Screen::_incarcaStatus()
{
    // Tells after the await whether the screen still exists; a reply that comes too late is
    // dropped without touching members.
    QPointer<ImportStat400Screen> self(this);
    try {
        const QJsonObject status = co_await ApiService::instance().stat400Status(_idAn());
        if (!self)
            co_return;
        const QJsonObject momente = status.value(u"momente"_s).toObject();
        // Goes through the known keys rather than the reply's own, so both moments are refreshed
        // each time and other keys in the reply are ignored.
        for (const char16_t *m : kMomente400) {
            const QString moment = QString::fromUtf16(m);
            const QJsonObject o = momente.value(moment).toObject();
            m_stare.nr.insert(moment, json::looseInt(o.value(u"nr"_s)));
            if (json::isAbsent(o.value(u"ultim"_s)))
                m_stare.ultim.remove(moment);
            else
                m_stare.ultim.insert(moment, json::textForm(o.value(u"ultim"_s)));
        }
        _arata();
    } catch (...) {
        // Silent: the previous values stay.
    }
}

QCoro::Task<> ImportStat400Screen::_importa()
{
    // The moment, year and current count are fixed before the first await, so the question and the
    // request keep describing the import as it was started.
    const QString moment = m_stare.moment;
    const QString an = anScolarProvider().state().labelSelectat();
    const int idAn = _idAn();
    const int existenti = _nrImportat();
    PasiImport pasi;
    pasi.titluAlegere = u"Selectează raportul SIIIR 400 (.xlsx)"_s;
    pasi.citeste = import_stat::citesteStat400;
    pasi.titluConfirmare = u"Confirmă importul"_s;
    // With 500 valid rows, 2 skipped and 480 already stored, the text names 500 pupils, adds "(2
    // rânduri sărite — CNP invalid)" and ends with "(480 elevi acum)." Each bracket is left out
    // when its number is 0.
    pasi.intrebare = [an, existenti](const import_stat::Citire &rezultat) -> QString {
        QString text = u"Imporți "_s + QString::number(rezultat.valide.size()) + u" elevi pentru anul "_s + an;
        if (rezultat.sarite > 0)
            text += u" ("_s + QString::number(rezultat.sarite) + u" rânduri sărite — CNP invalid)"_s;
        text += u".\n\nAtenție: înlocuiește complet importul existent pe acest an"_s;
        if (existenti >= 1)
            text += u" ("_s + QString::number(existenti) + u" elevi acum)"_s;
        return text + u'.';
    };
    pasi.unitate = u" elevi"_s;
    // Runs later than this function's setup, so it owns copies of the id and the moment; the rows
    // are moved on into the request instead of copied.
    pasi.trimite = [idAn, moment](QList<JsonOrdonat> valide) {
        return ApiService::instance().stat400Import(idAn, std::move(valide), moment);
    };
    _leaga(pasi);
    // Gives the struct away, so it has to be complete and bound by _leaga before this point.
    co_await importaSiReincarca(this, _dialogs(), std::move(pasi));
}

// Plain entry point for the delete button: it turns a click away while another operation is
// running, then starts the coroutine, which carries on without its task being kept.
void ImportStat400Screen::_stergeAn()
{
    if (m_stare.busy)
        return;
    _stergeConfirmat();
}

QCoro::Task<> ImportStat400Screen::_stergeConfirmat()
{
    // Copied so that the deletion targets the moment named when it was requested, even if
    // m_stare.moment changes before the callback runs.
    const QString moment = m_stare.moment;
    PasiStergere pasi;
    pasi.titlu = u"Șterge importul"_s;
    pasi.intrebare = u"Ștergi importul raportului 400 pentru anul "_s + anScolarProvider().state().labelSelectat()
        + u" ("_s + QString::number(_nrImportat()) + u" elevi)? Anii ceilalți nu sunt afectați."_s;
    // The year as it is when the deletion is confirmed.
    pasi.sterge = [moment] { return ApiService::instance().stat400StergeAn(_idAn(), moment); };
    pasi.unitate = u" elevi"_s;
    _leaga(pasi);
    co_await stergeImport(this, std::move(pasi));
}
