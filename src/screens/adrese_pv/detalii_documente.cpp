/*
 * Builds the page for one record and connects the caller's close callback to its saved signal.
 */
#include "screens/adrese_pv/detalii_documente.h"

#include "screens/adrese_pv/adresa_detail_screen.h"
#include "screens/adrese_pv/proces_verbal_detail_screen.h"

QWidget *paginaDetaliuAdresa(const Adresa &adresa, std::function<void()> inchide, QWidget *parent)
{
    auto *ecran = new AdresaDetailScreen(adresa, parent);
    // The page is also the connection's context, so the callback is dropped when the page is
    // destroyed.
    QObject::connect(ecran, &DetaliuDocumentScreen::documentSalvat, ecran, std::move(inchide));
    return ecran;
}

QWidget *paginaDetaliuPv(const ProcesVerbal &pv, std::function<void()> inchide, QWidget *parent)
{
    auto *ecran = new ProcesVerbalDetailScreen(pv, parent);
    QObject::connect(ecran, &DetaliuDocumentScreen::documentSalvat, ecran, std::move(inchide));
    return ecran;
}
