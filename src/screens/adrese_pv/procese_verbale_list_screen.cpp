/*
 * Fills the shared document list with minutes: it names the texts and status chips, reads the
 * records into m_toate and turns them into cards. Row actions receive a position among the shown
 * cards, which is mapped back to a record before anything is done. The deletion, duplication and
 * page flows run in the base, which gets the service calls and page factories from here.
 */
#include "screens/adrese_pv/procese_verbale_list_screen.h"

#include "core/adrese_pv/adrese_pv_logic.h"
#include "core/adrese_pv/adrese_pv_service.h"
#include "core/ceas.h"
#include "core/contracte/liste_documente.h"
#include "screens/adrese_pv/detalii_documente.h"
#include "screens/adrese_pv/proces_verbal_form_screen.h"
#include "screens/contracte/contracte_list_screen.h"
#include "screens/contracte/contracte_ui.h"

using namespace Qt::StringLiterals;

ProceseVerbaleListScreen::ProceseVerbaleListScreen(QWidget *parent)
    : ListaDocumenteScreen({u"ProceseVerbale"_s,
                            u"Caută proces verbal..."_s,
                            u"Niciun proces verbal"_s,
                            u"checklist"_s,
                            {{u"Toate"_s, u"toate"_s},
                             {u"Ciorne"_s, u"draft"_s},
                             {u"Finalizate"_s, u"finalizat"_s},
                             {u"Trimise"_s, u"trimis"_s}}},
                           parent)
{
    setObjectName(u"proceseVerbaleListScreen"_s);
    // Called here and not in the base constructor, because the load needs this class's overrides,
    // which can't be reached until the base is built.
    porneste();
}

ProceseVerbaleListScreen::~ProceseVerbaleListScreen() = default;

QCoro::Task<QString> ProceseVerbaleListScreen::_citeste(std::optional<QString> *refuz)
{
    // The screen is passed as a guarded pointer, so m_toate and refuz are written only if it still
    // exists when the read ends. A refusal leaves the earlier records in place.
    return _citesteIn<ProcesVerbal>(this, &contracte::ProceseVerbaleService::getProceseVerbale, &m_toate, refuz);
}

void ProceseVerbaleListScreen::_refiltreaza()
{
    // _alese takes plain function pointers, so this lambda must not capture anything. The last
    // field marks the card as a draft.
    _alese<ProcesVerbal>(m_toate, &contracte::randPv, [](const ProcesVerbal &p) -> CardDocument {
        return {p.titlu, contracte::linie2Pv(p), contracte::linie3Pv(p), ProcesVerbal::statusLabel(p.status),
                contracte::culoareStatusPv(p.status), p.status == u"draft"};
    });
}

QCoro::Task<> ProceseVerbaleListScreen::_sterge(int rand)
{
    // Maps the shown row to its record: if positions 4 and 7 are shown, row 1 is record 7. A row
    // past the end gives an empty record.
    const ProcesVerbal p = _afisat(m_toate, rand);
    // Both values go into one arg() call, so a title that itself contains "%2" is not filled in
    // again.
    return _stergeDocument(u"confirmaStergePv"_s, u"Șterge proces verbal"_s,
                           u"Sigur doriți să ștergeți PV-ul \"%1\" (%2)?"_s.arg(p.titlu, p.numarPv), u"PV șters"_s,
                           p.id, &contracte::ProceseVerbaleService::deleteProcesVerbal);
}

QCoro::Task<> ProceseVerbaleListScreen::_duplica(int rand)
{
    const ProcesVerbal sursa = _afisat(m_toate, rand);
    // Proposed once and used for both the dialog text and the new record, so the period the user
    // sees is the one that is sent.
    const contracte::PerioadaDuplicatPv perioada = contracte::propunePerioadaPv(sursa, ceas::azi());
    auto *dialog = new DialogDuplicare(u"Duplică proces verbal"_s, u"Număr PV nou *"_s,
                                       contracte::_sugestNumarUrmator(sursa.numarPv), u"Data PV"_s, perioada.data,
                                       contracte::textPerioadaPv(perioada), this);
    // The callback runs only after the dialog is confirmed, hence the captured copies. It sends
    // nothing itself, but returns the operations for the base to carry out.
    return _duplicaDocument(
        dialog,
        [sursa, perioada](QString numar, QDate data) {
            const ProcesVerbal corp = contracte::corpDuplicatPv(sursa, numar, data, perioada);
            contracte::OperatiiDuplicare o;
            o.adauga = [corp] { return contracte::ProceseVerbaleService::addProcesVerbal(corp); };
            o.citesteModule = &contracte::ProceseVerbaleService::getPvModule;
            o.seteazaModule = &contracte::ProceseVerbaleService::setPvModule;
            return o;
        },
        sursa.id, u"PV duplicat"_s);
}

QCoro::Task<> ProceseVerbaleListScreen::_nou()
{
    // nullopt opens the form for a new record.
    return _formularNou([](QWidget *parinte) { return new ProcesVerbalFormScreen(std::nullopt, parinte); });
}

QCoro::Task<> ProceseVerbaleListScreen::_deschide(int rand)
{
    // A copy, because the list may be read again while the page is open.
    const ProcesVerbal p = _afisat(m_toate, rand);
    return _paginaDocument(
        [p](QWidget *parinte, std::function<void()> inchide) { return paginaDetaliuPv(p, std::move(inchide), parinte); });
}
