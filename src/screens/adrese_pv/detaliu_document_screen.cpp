/*
 * Shows one stored document in two tabs and leads from it to a preview and an edit form. The
 * constructor builds the bar and the tabs and starts loading the attached modules, which the
 * preview later takes from the module panel. A derived class supplies the client id and the page
 * factories. Both actions are coroutines that suspend, so they check that the page still exists
 * before using it again.
 */
#include "screens/adrese_pv/detaliu_document_screen.h"

#include "core/contracte/contracte_service.h"
#include "core/router.h"
#include "screens/adrese_pv/formular_document_screen.h"
#include "screens/contracte/contracte_ui.h"
#include "widgets/bara_ecran.h"
#include "widgets/ruleaza_fundal.h"
#include "widgets/snack_bar.h"

#include <QLabel>
#include <QPointer>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <memory>

using namespace Qt::StringLiterals;

// The rows, texts and source come in as arguments because the derived part does not exist yet
// while this runs; the pure virtual hooks are left to the two actions.
DetaliuDocumentScreen::DetaliuDocumentScreen(TexteDetaliu texte, const QList<std::pair<QString, QString>> &randuri,
                                             SursaModuleAtasate sursa, QWidget *parent)
    : QWidget(parent), m_faraModule(texte.faraModule)
{
    setObjectName(texte.numeEcran);
    kit::BaraEcran bara = kit::baraEcran(texte.titlu, this, contracte_ui::kIndigo);
    // A subject or a title is the user's text, never markup.
    bara.titlu->setTextFormat(Qt::PlainText);
    auto *vizionare = contracte_ui::butonIcon(u"visibility"_s, texte.vizionare, u"vizionareDocument"_s, bara.bara);
    bara.layout->addWidget(vizionare);
    auto *editeaza = contracte_ui::butonIcon(u"edit"_s, u"Editează"_s, u"editeazaDocument"_s, bara.bara);
    bara.layout->addWidget(editeaza);
    auto *root = kit::coloanaCuBara(this, bara.bara);
    connect(vizionare, &QToolButton::clicked, this, [this] { kit::ruleazaFundal(_previzualizeaza()); });
    connect(editeaza, &QToolButton::clicked, this, [this] { kit::ruleazaFundal(_editeaza()); });

    m_taburi = detalii_ui::taburiDocument(this);
    m_taburi->setObjectName(u"taburiDocument"_s);

    m_taburi->addTab(detalii_ui::paginaDetalii(u"detaliiDocument"_s, randuri, m_taburi), u"Detalii"_s);
    m_module = new PanouModuleAtasate(std::move(sursa), this, m_taburi);
    m_taburi->addTab(m_module, u"Module"_s);
    root->addWidget(m_taburi, 1);
    kit::ruleazaFundal(m_module->_incarcaModule());
}

QCoro::Task<> DetaliuDocumentScreen::_previzualizeaza()
{
    QPointer<DetaliuDocumentScreen> self(this);
    if (moduleAtasate().isEmpty()) {
        kit::snack(this, m_faraModule, contracte_ui::kPortocaliu);
        co_return;
    }
    std::optional<Client> client;
    // An id that matches no client leaves `client` empty, and the preview opens all the same.
    if (const std::optional<qint64> cautat = clientCautat()) {
        try {
            const contracte::Lista<Client> clienti = co_await contracte::ContracteService::getClienti();
            for (const Client &c : clienti.items)
                if (c.id && *c.id == *cautat) {
                    client = c;
                    break;
                }
        } catch (const std::exception &) {
            // The preview opens without a client.
        }
        if (!self)
            co_return;
    }
    routerProvider().pushPage(fabricaPreview(moduleAtasate(), client));
}

QCoro::Task<> DetaliuDocumentScreen::_editeaza()
{
    QPointer<DetaliuDocumentScreen> self(this);
    Router &router = routerProvider();
    // pushPage returns the key only after it was given the factory, so both share this holder; the
    // handler reads it when `salvat` fires, by then filled in.
    auto cheie = std::make_shared<quint64>(0);
    const std::function<FormularDocumentScreen *(QWidget *)> fabrica = fabricaFormular();
    *cheie = router.pushPage([cheie, fabrica](QWidget *parinte) -> QWidget * {
        FormularDocumentScreen *form = fabrica(parinte);
        QObject::connect(form, &FormularDocumentScreen::salvat, form, [cheie] { routerProvider().popWith(*cheie, true); });
        return form;
    });
    const PageResult r = co_await router.resultOf(*cheie);
    // A page closed without a result, or with false, counts as not saved and leaves this page
    // open.
    if (self && r && r->toBool())
        Q_EMIT documentSalvat();
}
