/*
 * Supplies the letter-specific parts of a document detail page whose layout and behaviour come
 * from DetaliuDocumentScreen. The constructor hands the base its titles, detail rows and a set of
 * module callbacks; later the two factory methods give it the preview page and the edit form, both
 * built from m_adresa.
 */
#include "screens/adrese_pv/adresa_detail_screen.h"

#include "core/adrese_pv/adrese_pv_service.h"
#include "core/adrese_pv/adrese_pv_text.h"
#include "screens/adrese_pv/adresa_form_screen.h"
#include "screens/adrese_pv/adresa_preview_screen.h"

using namespace Qt::StringLiterals;

namespace {

SursaModuleAtasate sursaAdresa(const Adresa &a)
{
    SursaModuleAtasate s;
    // Reading and writing attached modules need a stored id, so without one both callbacks stay
    // empty and only the library can be read.
    if (a.id) {
        const qint64 id = *a.id;
        s.citeste = [id] { return contracte::AdreseService::getAdresaModule(id); };
        s.scrie = [id](QList<QJsonObject> lista) { return contracte::AdreseService::setAdresaModule(id, lista); };
    }
    s.biblioteca = [] { return contracte::AdreseService::getModule(); };
    s.textGol = u"Adaugă module din biblioteca de adrese."_s;
    s.bibliotecaGoala = u"Nu există module în biblioteca de adrese. Adaugă-le întâi din meniul \"Module adrese\"."_s;
    return s;
}

} // namespace

// The base is initialised before m_adresa, so every read of adresa for it happens before the move.
AdresaDetailScreen::AdresaDetailScreen(Adresa adresa, QWidget *parent)
    : DetaliuDocumentScreen({u"adresaDetailScreen"_s, adresa.subiect.isEmpty() ? u"Adresă"_s : adresa.subiect,
                             u"Vizionare adresă"_s,
                             u"Adăugați module pentru a previzualiza adresa"_s},
                            contracte::randuriDetaliiAdresa(adresa), sursaAdresa(adresa), parent),
      m_adresa(std::move(adresa))
{
}

std::function<QWidget *(QWidget *)> AdresaDetailScreen::fabricaPreview(QList<QJsonObject> module,
                                                                       std::optional<Client> client) const
{
    // The factory captures a copy instead of this, so it doesn't depend on the screen's lifetime.
    const Adresa a = m_adresa;
    return [a, module, client](QWidget *parinte) { return new AdresaPreviewScreen(a, module, client, parinte); };
}

std::function<FormularDocumentScreen *(QWidget *)> AdresaDetailScreen::fabricaFormular() const
{
    const Adresa a = m_adresa;
    return [a](QWidget *parinte) { return new AdresaFormScreen(a, parinte); };
}
