/*
 * Supplies the base page with what is particular to minutes: texts, detail rows, the source of
 * attached modules, and factories for the preview and the edit form. The module source is a set of
 * callbacks bound to the record's id, and the factories hand copies of the record to the pages
 * they create.
 */
#include "screens/adrese_pv/proces_verbal_detail_screen.h"

#include "core/adrese_pv/adrese_pv_service.h"
#include "core/adrese_pv/adrese_pv_text.h"
#include "screens/adrese_pv/proces_verbal_form_screen.h"
#include "screens/adrese_pv/proces_verbal_preview_screen.h"

using namespace Qt::StringLiterals;

namespace {

SursaModuleAtasate sursaPv(const ProcesVerbal &p)
{
    SursaModuleAtasate s;
    // Reading and writing attached modules need a stored record, so without an id both callbacks
    // stay unset; the library can be listed either way.
    if (p.id) {
        const qint64 id = *p.id;
        s.citeste = [id] { return contracte::ProceseVerbaleService::getPvModule(id); };
        s.scrie = [id](QList<QJsonObject> lista) { return contracte::ProceseVerbaleService::setPvModule(id, lista); };
    }
    s.biblioteca = [] { return contracte::ProceseVerbaleService::getModule(); };
    s.textGol = u"Adaugă module din biblioteca de capitole."_s;
    s.bibliotecaGoala = u"Nu există module în biblioteca PV. Adaugă-le întâi din meniul \"Module PV\"."_s;
    return s;
}

} // namespace

// The base is initialised before m_pv, so the title, rows and module source are read from pv
// before it is moved away.
ProcesVerbalDetailScreen::ProcesVerbalDetailScreen(ProcesVerbal pv, QWidget *parent)
    : DetaliuDocumentScreen({u"procesVerbalDetailScreen"_s, pv.titlu.isEmpty() ? u"Proces verbal"_s : pv.titlu,
                             u"Vizionare PV"_s,
                             u"Adăugați module pentru a previzualiza PV-ul"_s},
                            contracte::randuriDetaliiPv(pv), sursaPv(pv), parent),
      m_pv(std::move(pv))
{
}

std::function<QWidget *(QWidget *)> ProcesVerbalDetailScreen::fabricaPreview(QList<QJsonObject> module,
                                                                             std::optional<Client> client) const
{
    // Captured by value, so the factory doesn't depend on this page still existing when it runs.
    const ProcesVerbal p = m_pv;
    return [p, module, client](QWidget *parinte) { return new ProcesVerbalPreviewScreen(p, module, client, parinte); };
}

std::function<FormularDocumentScreen *(QWidget *)> ProcesVerbalDetailScreen::fabricaFormular() const
{
    const ProcesVerbal p = m_pv;
    return [p](QWidget *parinte) { return new ProcesVerbalFormScreen(p, parinte); };
}
