/*
 * Connects the generic document list to letters: how they are read, shown, deleted, duplicated,
 * created and opened. _citeste loads all letters into m_toate, _refiltreaza turns them into cards,
 * and the row actions look up their letter from m_toate through _afisat. Each action then hands
 * the base a copy of what it needs together with the matching service calls.
 */
#include "screens/adrese_pv/adrese_list_screen.h"

#include "core/adrese_pv/adrese_pv_logic.h"
#include "core/adrese_pv/adrese_pv_service.h"
#include "core/ceas.h"
#include "core/contracte/liste_documente.h"
#include "screens/adrese_pv/adresa_form_screen.h"
#include "screens/adrese_pv/detalii_documente.h"
#include "screens/contracte/contracte_list_screen.h"
#include "screens/contracte/contracte_ui.h"

using namespace Qt::StringLiterals;

AdreseListScreen::AdreseListScreen(QWidget *parent)
    : ListaDocumenteScreen({u"Adrese"_s,
                            u"Caută adresă..."_s,
                            u"Nicio adresă"_s,
                            u"mail"_s,
                            {{u"Toate"_s, u"toate"_s},
                             {u"Ciorne"_s, u"draft"_s},
                             {u"Trimise"_s, u"trimisa"_s},
                             {u"Arhivate"_s, u"arhivata"_s}}},
                           parent)
{
    setObjectName(u"adreseListScreen"_s);
    // Started from this body, when the class's own overrides are in effect; during the base
    // constructor virtual calls would not reach them.
    porneste();
}

AdreseListScreen::~AdreseListScreen() = default;

QCoro::Task<QString> AdreseListScreen::_citeste(std::optional<QString> *refuz)
{
    return _citesteIn<Adresa>(this, &contracte::AdreseService::getAdrese, &m_toate, refuz);
}

void AdreseListScreen::_refiltreaza()
{
    // The last card value is true only for drafts.
    _alese<Adresa>(m_toate, &contracte::randAdresa, [](const Adresa &a) -> CardDocument {
        return {a.subiect, contracte::linie2Adresa(a), contracte::linie3Adresa(a), Adresa::statusLabel(a.status),
                contracte::culoareStatusAdresa(a.status), a.status == u"draft"};
    });
}

QCoro::Task<> AdreseListScreen::_sterge(int rand)
{
    // The row is resolved to a copy straight away, so a list reloaded while the confirmation is
    // open can't change which letter is deleted.
    const Adresa a = _afisat(m_toate, rand);
    // The two-argument arg() replaces both markers in one pass, so a subject that itself contains
    // "%2" is shown as written.
    return _stergeDocument(u"confirmaStergeAdresa"_s, u"Șterge adresă"_s,
                           u"Sigur doriți să ștergeți adresa \"%1\" (%2)?"_s.arg(a.subiect, a.numarAdresa),
                           u"Adresă ștearsă"_s, a.id, &contracte::AdreseService::deleteAdresa);
}

// Asks for a new number and date, suggesting a number derived from the source's, then gives the
// base three operations: add the new letter, read the modules and set them.
QCoro::Task<> AdreseListScreen::_duplica(int rand)
{
    const Adresa sursa = _afisat(m_toate, rand);
    auto *dialog = new DialogDuplicare(u"Duplică adresă"_s, u"Număr adresă nouă *"_s,
                                       contracte::_sugestNumarUrmator(sursa.numarAdresa), u"Data adresă"_s, ceas::azi(),
                                       QString(), this);
    return _duplicaDocument(
        dialog,
        [sursa](QString numar, QDate data) {
            // Built from the number and date confirmed in the dialog, and captured by value so
            // that adauga can run later.
            const Adresa corp = contracte::corpDuplicatAdresa(sursa, numar, data);
            contracte::OperatiiDuplicare o;
            o.adauga = [corp] { return contracte::AdreseService::addAdresa(corp); };
            o.citesteModule = &contracte::AdreseService::getAdresaModule;
            o.seteazaModule = &contracte::AdreseService::setAdresaModule;
            return o;
        },
        sursa.id, u"Adresă duplicată"_s);
}

QCoro::Task<> AdreseListScreen::_nou()
{
    // The empty optional opens the form for a new letter.
    return _formularNou([](QWidget *parinte) { return new AdresaFormScreen(std::nullopt, parinte); });
}

QCoro::Task<> AdreseListScreen::_deschide(int rand)
{
    // The page factory keeps its own copy of the letter, so it doesn't depend on m_toate
    // afterwards.
    const Adresa a = _afisat(m_toate, rand);
    return _paginaDocument(
        [a](QWidget *parinte, std::function<void()> inchide) { return paginaDetaliuAdresa(a, std::move(inchide), parinte); });
}
