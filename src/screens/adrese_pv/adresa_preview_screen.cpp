/*
 * Lays out a letter as an editable sheet and turns the same data into PDF, Word and the update
 * sent on saving. The constructor stacks recipient, number, date, subject, module blocks and
 * signer block on the base's sheet, then starts the base with the initial signers and the content
 * read and save calls. The base gets the letter-specific pieces through the overrides, which draw
 * on m_adresa and m_client.
 */
#include "screens/adrese_pv/adresa_preview_screen.h"

#include "core/adrese_pv/adrese_pv_service.h"
#include "services/docx_generator.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

AdresaPreviewScreen::AdresaPreviewScreen(Adresa adresa, QList<QJsonObject> moduleAtasate, std::optional<Client> client,
                                         QWidget *parent)
    : PreviewDocumentScreen({u"adresaPreviewScreen"_s, u"Vizionare adresă"_s, u"Vizionare adresă"_s,
                             u"Editează adresa"_s},
                            std::move(moduleAtasate), parent),
      m_adresa(std::move(adresa)), m_client(std::move(client))
{
    QWidget *sheet = foaie()->parentWidget();
    auto *antet = new QHBoxLayout;
    // The recipient comes from the same function as in documentPdf, so the sheet and the PDF
    // agree.
    textFoaie(u"Destinatar:\n"_s + contracte::destinatarAdresa(m_adresa, m_client), u"destinatarFoaie"_s, {},
              Qt::AlignLeft | Qt::AlignVCenter, antet);
    auto *nr = new QVBoxLayout;
    textFoaie(u"Nr. "_s + m_adresa.numarAdresa, u"numarFoaie"_s, u"font-weight:bold;"_s, Qt::AlignRight, nr);
    textFoaie(u"din "_s + _formatData(), u"dataFoaie"_s, {}, Qt::AlignRight, nr);
    antet->addLayout(nr);
    foaie()->addLayout(antet);
    foaie()->addSpacing(20);
    textFoaie(m_adresa.subiect, u"subiectFoaie"_s, u"font-size:15pt;font-weight:bold;"_s, Qt::AlignCenter);
    foaie()->addSpacing(20);
    // Layout order is document order: the blocks have to be added after the subject and before the
    // signer.
    adaugaBlocuri();
    foaie()->addSpacing(30);

    auto *semnatar = new QWidget(sheet);
    semnatar->setObjectName(u"blocSemnatar"_s);
    semnatar->setFixedWidth(260);
    auto *col = new QVBoxLayout(semnatar);
    col->setContentsMargins(0, 0, 0, 0);
    // The member pointer names the Semnatari field this input stands for; a letter's signer uses
    // the beneficiar pair, function here and name below.
    QLineEdit *functie = campSemnatar(&contracte::Semnatari::beneficiarFunctie, u"functie"_s, true, Qt::AlignCenter,
                                      semnatar);
    functie->setMinimumWidth(0);   // the block's own width
    col->addWidget(functie);
    col->addWidget(imaginiSemnatura(semnatar), 0, Qt::AlignHCenter);
    auto *linie = new QFrame(semnatar);
    linie->setFixedSize(200, 1);
    linie->setStyleSheet(u"background:black;"_s);
    col->addWidget(linie, 0, Qt::AlignHCenter);
    QLineEdit *nume = campSemnatar(&contracte::Semnatari::beneficiar, u"semnatar"_s, false, Qt::AlignCenter, semnatar);
    nume->setMinimumWidth(0);
    nume->setPlaceholderText(u"Nume semnatar"_s);
    col->addWidget(nume);
    foaie()->addWidget(semnatar, 0, Qt::AlignRight);
    // Comes last, once the module blocks and the signer inputs are in place.
    porneste(contracte::semnatariInitialeAdresa(m_adresa),
             {m_adresa.id, &contracte::AdreseService::getAdresaContent, &contracte::AdreseService::saveAdresaContent});
}

QString AdresaPreviewScreen::completeaza(const QString &text) const
{
    return contracte::inlocuiestePlaceholdereAdresa(text, m_adresa, m_client);
}

// Prepares the update from a changed copy and leaves m_adresa alone; actualizat makes the same
// change on the member. Both must go through adresaDupaSalvare with the same flag, or the page and
// the stored letter would differ.
std::function<QCoro::Task<QJsonObject>()> AdresaPreviewScreen::actualizare(bool aplicaSemnatura) const
{
    const Adresa actualizata = contracte::adresaDupaSalvare(m_adresa, aplicaSemnatura);
    return [actualizata] { return contracte::AdreseService::updateAdresa(actualizata); };
}

void AdresaPreviewScreen::actualizat(bool aplicaSemnatura)
{
    m_adresa = contracte::adresaDupaSalvare(m_adresa, aplicaSemnatura);
}

// Fills the letter's own fields, then cuContinut completes the document with the rest. The date is
// written as day, month and year, so 5 March 2024 becomes 05.03.2024.
contracte::DocumentPdfAdresaPv AdresaPreviewScreen::documentPdf() const
{
    contracte::DocumentPdfAdresaPv d;
    d.numar = m_adresa.numarAdresa;
    d.data = contracte::dataInFormat(m_adresa.dataAdresa, u"dd.MM.yyyy"_s);
    d.titlu = m_adresa.subiect;
    d.destinatar = contracte::destinatarAdresa(m_adresa, m_client);
    return cuContinut(d);
}

QByteArray AdresaPreviewScreen::documentPdfBytes() const
{
    return contracte::genereazaPdfAdresa(documentPdf());
}

// With no recipient for Word, an empty string is passed on. The date is the one shown on the
// sheet.
QByteArray AdresaPreviewScreen::documentWordBytes() const
{
    // The writer's own frame: its title and signature table, not the letter's subject or signer.
    return DocxGenerator::genereaza(contracte::beneficiarWordAdresa(m_adresa, m_client).value_or(QString()),
                                    _formatData(), moduleWord(), m_adresa.numarAdresa);
}

// Returns the prefix and the letter's number separately, for example "Adresa_" and "12".
std::pair<QString, QString> AdresaPreviewScreen::numeFisier() const
{
    return {u"Adresa_"_s, m_adresa.numarAdresa};
}
