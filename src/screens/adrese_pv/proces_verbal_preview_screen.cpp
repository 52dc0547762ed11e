/*
 * Lays out the minutes as a sheet and gives the shared preview page what it needs to save and
 * export them. The constructor adds the title, number, module blocks and signature columns from
 * top to bottom, then starts the page with the signers and the content callbacks. After that the
 * base works through the overrides, which fill placeholders, build the update and produce the PDF
 * or Word bytes.
 */
#include "screens/adrese_pv/proces_verbal_preview_screen.h"

#include "core/adrese_pv/adrese_pv_service.h"
#include "services/docx_generator.h"

using namespace Qt::StringLiterals;

ProcesVerbalPreviewScreen::ProcesVerbalPreviewScreen(ProcesVerbal pv, QList<QJsonObject> moduleAtasate,
                                                     std::optional<Client> client, QWidget *parent)
    : PreviewDocumentScreen({u"procesVerbalPreviewScreen"_s, u"Vizionare proces verbal"_s, u"Vizionare PV"_s,
                             u"Editează PV-ul"_s},
                            std::move(moduleAtasate), parent),
      m_pv(std::move(pv)), m_client(std::move(client))
{
    // The parameter has been moved from by now, so the body reads m_pv.
    textFoaie(m_pv.titlu, u"titluFoaie"_s, u"font-size:17pt;font-weight:bold;"_s, Qt::AlignCenter);
    textFoaie(u"Nr. "_s + m_pv.numarPv + u" din "_s + _formatData(), u"numarFoaie"_s,
              u"font-size:11pt;font-weight:bold;"_s, Qt::AlignCenter);
    foaie()->addSpacing(16);
    adaugaBlocuri();
    adaugaColoaneSemnatari(10);
    // Started last, once the blocks and the signature columns are on the sheet.
    porneste(contracte::semnatariInitialePv(m_pv, m_client),
             {m_pv.id, &contracte::ProceseVerbaleService::getPvContent, &contracte::ProceseVerbaleService::savePvContent});
}

QString ProcesVerbalPreviewScreen::completeaza(const QString &text) const
{
    return contracte::inlocuiestePlaceholderePv(text, m_pv, m_client);
}

// Only prepares the update: the changed record is captured and sent when the returned function is
// called, and m_pv stays as it was.
std::function<QCoro::Task<QJsonObject>()> ProcesVerbalPreviewScreen::actualizare(bool aplicaSemnatura) const
{
    const ProcesVerbal actualizat = contracte::pvDupaSalvare(m_pv, aplicaSemnatura);
    return [actualizat] { return contracte::ProceseVerbaleService::updateProcesVerbal(actualizat); };
}

void ProcesVerbalPreviewScreen::actualizat(bool aplicaSemnatura)
{
    // Uses the same derivation as actualizare(), so the record kept here matches the one sent.
    m_pv = contracte::pvDupaSalvare(m_pv, aplicaSemnatura);
}

contracte::DocumentPdfAdresaPv ProcesVerbalPreviewScreen::documentPdf() const
{
    contracte::DocumentPdfAdresaPv d;
    d.numar = m_pv.numarPv;
    // In this pattern 5 March 2024 reads 05.03.2024.
    d.data = contracte::dataInFormat(m_pv.dataPv, u"dd.MM.yyyy"_s);
    d.titlu = m_pv.titlu;
    return cuContinut(d);
}

QByteArray ProcesVerbalPreviewScreen::documentPdfBytes() const
{
    return contracte::genereazaPdfPv(documentPdf());
}

QByteArray ProcesVerbalPreviewScreen::documentWordBytes() const
{
    // The writer's own frame: its title and signature table, not the minutes' title or signers.
    return DocxGenerator::genereaza(m_client ? m_client->denumire : QString(), _formatData(), moduleWord(),
                                    m_pv.numarPv);
}

std::pair<QString, QString> ProcesVerbalPreviewScreen::numeFisier() const
{
    return {u"PV_"_s, m_pv.numarPv};
}
