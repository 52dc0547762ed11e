/*
 * Builds the letter form, fills it and sends it as a create or an update. The constructor starts
 * _incarcaDate, which reads the client and category lists, remakes m_f from them and only then
 * creates the inputs. From there the state is split: the chosen client and category sit in m_f,
 * the other values in the widgets, and formular() joins both. _salveaza turns that joined form
 * into a request body and passes it to the base for sending.
 */
#include "screens/adrese_pv/adresa_form_screen.h"

#include "core/adrese_pv/adrese_pv_service.h"
#include "core/ceas.h"
#include "core/contracte/contract_form_logic.h"
#include "screens/contracte/contracte_ui.h"
#include "widgets/camp_cautare.h"
#include "widgets/campuri_formular.h"
#include "widgets/ruleaza_fundal.h"
#include "widgets/tema.h"
#include "widgets/text_crescator.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

// m_f starts as a blank form dated today, so formular() has a usable value while the lists are
// still loading, even when a letter is being edited.
AdresaFormScreen::AdresaFormScreen(std::optional<Adresa> adresa, QWidget *parent)
    : FormularDocumentScreen(adresa ? u"Editează adresa"_s : u"Adresă nouă"_s, u"adresaFormScreen"_s, adresa.has_value(),
                             parent),
      m_editat(std::move(adresa)), m_f(contracte::FormularAdresa::din(std::nullopt, {}, {}, ceas::azi()))
{
    kit::ruleazaFundal(_incarcaDate());
}

AdresaFormScreen::~AdresaFormScreen() = default;

QCoro::Task<> AdresaFormScreen::_incarcaDate()
{
    // The page can be destroyed while the lists are being read; the guarded pointer turns null
    // then, and the coroutine must leave before touching a member.
    QPointer<AdresaFormScreen> self(this);
    const contracte_ui::ListeFormular liste = co_await contracte_ui::citesteListeFormular();
    if (!self)
        co_return;
    liste.pastreaza(m_clienti, m_categorii);
    // Must come before _construieste, which takes the starting text of the inputs from m_f. The
    // two flags tell it which lists were really read.
    m_f = contracte::FormularAdresa::din(m_editat, m_clienti, m_categorii, ceas::azi(),
                                         {.clienti = liste.clienti.citita(), .categorii = liste.categorii.citita()});
    contracte_ui::arataEroareIncarcare(this, liste.exceptie());
    // Reached after a failed read as well, so the form appears with whatever lists there are.
    _construieste();
    _gataIncarcarea();
}

void AdresaFormScreen::_construieste()
{
    const contracte::FormularAdresa &f = m_f;
    QVBoxLayout *l = _pagina(u"formularAdresa"_s);
    QWidget *pagina = l->parentWidget();
    l->addWidget(_titluSectiune(u"Date generale"_s, pagina));
    m_numar = new QLineEdit(f.numar, pagina);
    m_numar->setObjectName(u"numar"_s);
    m_data = _campData(u"dataAdresa"_s, f.data, pagina);
    m_status = _combo(u"statusAdresa"_s,
                      {{u"Ciornă"_s, u"draft"_s}, {u"Trimisă"_s, u"trimisa"_s}, {u"Arhivată"_s, u"arhivata"_s}}, f.status,
                      pagina);
    l->addWidget(kit::randCampuri(pagina, {{_camp(u"Nr. adresă *"_s, m_numar, u"numar"_s, pagina), -150},
                                           {_camp(u"Data adresă *"_s, m_data, u"data"_s, pagina), 1},
                                           {_camp(u"Status"_s, m_status, u"status"_s, pagina), -160}}));
    _laNivel({m_numar, m_data, m_status});
    m_subiect = _textLung(u"subiect"_s, 4, f.subiect, pagina);
    const int inaltimeLinie = m_numar->sizeHint().height();
    _laNivel({m_subiect}, inaltimeLinie);
    l->addWidget(_camp(u"Subiect *"_s, m_subiect, u"titlu"_s, pagina));

    l->addWidget(_titluSectiune(u"Destinatar"_s, pagina));
    QWidget *cutie = nullptr;
    m_client = _alegatorClient(u"clientAdresa"_s, f.client, pagina, &cutie, &m_stergeClient);
    // The index counts within m_oferiteClienti, the suggestions on offer, not within m_clienti.
    connect(m_client, &kit::CampCautare::ales, this, [this](int i) { alegeClient(m_oferiteClienti.value(i)); });
    connect(m_stergeClient, &QToolButton::clicked, this, [this] { alegeClient(std::nullopt); });
    m_stergeClient->setVisible(f.client.has_value());
    l->addWidget(_camp(u"Client (opțional — dacă e în listă)"_s, cutie, u"client_id"_s, pagina));

    m_destinatar = _textLung(u"destinatar"_s, 5, f.destinatar, pagina);
    m_destinatar->setIndiciu(u"Ex: Primăria Orașului Exemplu, Str. Libertății nr. 10"_s);
    // Takes the larger of a plain input's height and two text lines of this field. With a 32 px
    // input, a 30 px one-line height and 16 px line spacing, that is max(32, 46) = 46.
    _laNivel({m_destinatar},
             std::max(inaltimeLinie, m_destinatar->inaltimeOLinie() + m_destinatar->fontMetrics().lineSpacing()));
    l->addWidget(_camp(u"Destinatar (text liber)"_s, m_destinatar, u"destinatar"_s, pagina));

    // The chooser gets the address of m_f.categorie, so formular() needs no widget read for the
    // category; assigning a new value to m_f would replace the choice made.
    l->addWidget(_campCategorie(u"categorieAdresa"_s, &m_f.categorie, pagina));

    m_observatii = _observatiiSiSalvare(l, f.observatii, m_editare ? u"Salvează modificările"_s : u"Creează adresa"_s);
}

contracte::FormularAdresa AdresaFormScreen::formular() const
{
    // Starting from m_f carries over the client and category. Before _construieste has run there
    // are no widgets, and m_f is returned as it is.
    contracte::FormularAdresa f = m_f;
    if (!m_numar)
        return f;
    f.numar = m_numar->text();
    f.subiect = m_subiect->text();
    f.destinatar = m_destinatar->text();
    f.observatii = m_observatii->toPlainText();
    // If the date field yields no date, the one already in m_f is kept.
    f.data = m_data->data().value_or(f.data);
    f.status = m_status->currentData().toString();
    return f;
}

void AdresaFormScreen::alegeClient(std::optional<Client> client)
{
    if (!m_client)
        return;
    // Clearing the choice drops the client only; the recipient text stays as it was.
    if (!client) {
        m_f.client.reset();
        m_client->clear();
    } else {
        // The client is applied to a snapshot of the form, so the recipient typed so far is taken
        // into account. Only the client and the recipient are copied back from it.
        contracte::FormularAdresa f = formular();
        contracte::alegeClientAdresa(f, *client);
        m_f.client = f.client;
        m_client->setText(contracte::etichetaClientContract(*client));
        if (m_destinatar->text() != f.destinatar)
            m_destinatar->setText(f.destinatar);
    }
    m_stergeClient->setVisible(m_f.client.has_value());
}

QCoro::Task<> AdresaFormScreen::_salveaza()
{
    if (loading() || saving())
        co_return;
    const contracte::CorpAdresa corp = contracte::corpAdresa(formular());
    _aratErori(corp.erori);
    if (!corp.adresa)
        co_return;
    const Adresa a = *corp.adresa;
    const bool editare = m_editare;
    // Captures the letter and the mode by value, independent of the page. A coroutine lambda keeps
    // its captures in the function object, so that object must outlive the task it returns.
    std::function<QCoro::Task<QJsonObject>()> trimitere = [a, editare]() -> QCoro::Task<QJsonObject> {
        if (editare)
            co_return co_await contracte::AdreseService::updateAdresa(a);
        co_return co_await contracte::AdreseService::addAdresa(a);
    };
    const QString succes = editare ? u"Adresă actualizată"_s : u"Adresă creată"_s;
    co_await _trimite(std::move(trimitere), succes);
}
