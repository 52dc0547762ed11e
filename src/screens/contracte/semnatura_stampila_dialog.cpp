/*
 * Shows a dialog with two tiles, one for the signature image and one for the stamp image, both
 * kept by the back office. The constructor draws a loading ring and starts _incarca, which reads
 * the two images and has _deseneaza rebuild the content. A tile's buttons run _incarcaImagine or
 * _sterge; these start a request and hand it to _aplicaRaspuns, where an accepted reply changes
 * m_semnatura or m_stampila and redraws. Code that touches the dialog after a wait checks a
 * QPointer first, since the dialog can be destroyed meanwhile.
 */
#include "screens/contracte/semnatura_stampila_dialog.h"

#include "core/contracte/contracte_service.h"
#include "foundation/api_errors.h"
#include "platform/ui/file_dialogs.h"
#include "widgets/butoane_inchide.h"
#include "widgets/card_clic.h"
#include "widgets/inel_progres.h"
#include "widgets/pictograme.h"
#include "widgets/regula_dialog.h"
#include "widgets/ruleaza_fundal.h"
#include "widgets/snack_bar.h"
#include "widgets/tema.h"
#include "widgets/text_eroare.h"

#include <QDialogButtonBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

const QColor kIndigoSemnatura(0x3F, 0x51, 0xB5);
const QColor kVerdeSemnatura(0x4C, 0xAF, 0x50);
const QColor kRosuSemnatura(0xF4, 0x43, 0x36);

QString etichetaSemnatura(SemnaturaStampilaDialog::Imagine tip)
{
    return tip == SemnaturaStampilaDialog::Imagine::semnatura ? u"Semnătură"_s : u"Ștampilă"_s;
}

// Goes into the tile's object name, which is also its style sheet selector, so it stays plain
// ASCII: tile_semnatura or tile_stampila.
QString numeSemnatura(SemnaturaStampilaDialog::Imagine tip)
{
    return tip == SemnaturaStampilaDialog::Imagine::semnatura ? u"semnatura"_s : u"stampila"_s;
}

bool succesSemnatura(const QJsonObject &reply)
{
    // Only a JSON true counts. A missing key, the string "true" or the number 1 compares unequal,
    // so an empty reply is handled as a refusal.
    return reply.value(u"success"_s) == QJsonValue(true);
}

QString mesajRefuzSemnatura(const QJsonObject &reply)
{
    // toString gives an empty string when the key is missing or holds no text; the general
    // sentence then takes its place.
    const QString m = reply.value(u"message"_s).toString();
    return m.isEmpty() ? u"Operația nu a reușit."_s : m;
}

} // namespace

// The file dialogs are kept by reference and must outlive this dialog. The dashboard is both the
// Qt parent and the place where success messages appear.
SemnaturaStampilaDialog::SemnaturaStampilaDialog(platform::FileDialogs &dialoguri, QWidget *dashboard)
    : QDialog(dashboard), m_dialoguri(dialoguri), m_dashboard(dashboard)
{
    setObjectName(u"dialogSemnaturaStampila"_s);
    setWindowTitle(u"Semnătură & Ștampilă"_s);
    setFixedWidth(500);
    auto *root = new QVBoxLayout(this);
    auto *titlu = new QHBoxLayout;
    auto *icon = new QLabel(this);
    icon->setPixmap(kit::pixmapPictograma(u"draw"_s, kIndigoSemnatura, 24));
    titlu->addWidget(icon);
    auto *text = new QLabel(u"Semnătură & Ștampilă"_s, this);
    kit::fontLaMarime(text, 20, kit::Greutate::bold);
    titlu->addWidget(text, 1);
    root->addLayout(titlu);
    m_continut = new QVBoxLayout;
    root->addLayout(m_continut);
    m_eroare = kit::textEroare(u"eroareImagine"_s, this);
    m_eroare->hide();
    root->addWidget(m_eroare);
    // An information dialog's one "Închide", as the others show it.
    QDialogButtonBox *butoane = kit::butoaneInchide(this, root);
    // constFirst needs a non-empty list, so this relies on butoaneInchide having added its button.
    QAbstractButton *inchide = butoane->buttons().constFirst();
    inchide->setObjectName(u"inchideImagini"_s);
    // m_continut and m_eroare must exist by now. m_loading is still true, so this first draw shows
    // the ring.
    _deseneaza();
    kit::ruleazaFundal(_incarca());
}

const std::optional<QByteArray> &SemnaturaStampilaDialog::imagine(Imagine tip) const
{
    // The reference points at the member itself, so its value changes with a later load, upload or
    // delete.
    return tip == Imagine::semnatura ? m_semnatura : m_stampila;
}

QCoro::Task<> SemnaturaStampilaDialog::_incarca()
{
    QPointer<SemnaturaStampilaDialog> self(this);
    // Both reads leave at once; a failure of either leaves both absent.
    QCoro::Task<std::optional<QByteArray>> semnatura = contracte::ContracteService::getSemnatura();
    QCoro::Task<std::optional<QByteArray>> stampila = contracte::ContracteService::getStampila();
    std::optional<QByteArray> s;
    std::optional<QByteArray> t;
    bool ok = true;
    try {
        // Each task has its own try, so the stamp is still awaited when the signature fails. If
        // the signature arrives and the stamp throws, ok is false and neither member is assigned.
        s = co_await std::move(semnatura);
    } catch (const std::exception &) {
        ok = false;
    }
    try {
        t = co_await std::move(stampila);
    } catch (const std::exception &) {
        ok = false;
    }
    if (!self)
        co_return;
    if (ok) {
        m_semnatura = s;
        m_stampila = t;
    }
    // Cleared after a failure too; otherwise the ring would never give way to the tiles.
    m_loading = false;
    _deseneaza();
}

// An empty text hides the label, so passing {} clears an earlier error.
void SemnaturaStampilaDialog::_arataEroare(const QString &mesaj)
{
    m_eroare->setText(mesaj);
    m_eroare->setVisible(!mesaj.isEmpty());
}

QCoro::Task<> SemnaturaStampilaDialog::_incarcaImagine(Imagine tip)
{
    QPointer<SemnaturaStampilaDialog> self(this);
    std::optional<platform::PickedFile> ales;
    try {
        const QStringList filtre{u"Imagini (*.png *.jpg *.jpeg)"_s};
        ales = co_await m_dialoguri.openFileAsync(this, u"Selectează "_s + etichetaSemnatura(tip), filtre);
    } catch (const AppError &e) {
        if (self)
            _arataEroare(e.message());
        co_return;
    }
    // Cancelling the picker ends here, before the error line is cleared, so an earlier message
    // stays visible.
    if (!self || !ales)
        co_return;
    _arataEroare({});
    // The same bytes are uploaded and later become the tile's preview, so no second read from the
    // back office is needed.
    const QByteArray bytes = ales->bytes;
    QCoro::Task<QJsonObject> cerere = tip == Imagine::semnatura ? contracte::ContracteService::uploadSemnatura(bytes)
                                                                : contracte::ContracteService::uploadStampila(bytes);
    const QString mesaj = tip == Imagine::semnatura ? u"Semnătură salvată"_s : u"Ștampilă salvată"_s;
    QCoro::Task<> pas = _aplicaRaspuns(tip, std::move(cerere), bytes, mesaj);
    co_await std::move(pas);
}

QCoro::Task<> SemnaturaStampilaDialog::_sterge(Imagine tip)
{
    _arataEroare({});
    QCoro::Task<QJsonObject> cerere = tip == Imagine::semnatura ? contracte::ContracteService::deleteSemnatura()
                                                                : contracte::ContracteService::deleteStampila();
    const QString mesaj = tip == Imagine::semnatura ? u"Semnătură ștearsă"_s : u"Ștampilă ștearsă"_s;
    // std::nullopt is the new state of the image: once the delete is accepted, the tile redraws as
    // empty.
    QCoro::Task<> pas = _aplicaRaspuns(tip, std::move(cerere), std::nullopt, mesaj);
    co_await std::move(pas);
}

// The tile takes the new state only when the back office said yes; a refusal shows its reason.
QCoro::Task<> SemnaturaStampilaDialog::_aplicaRaspuns(Imagine tip, QCoro::Task<QJsonObject> cerere,
                                                      std::optional<QByteArray> nou, QString mesaj)
{
    QPointer<SemnaturaStampilaDialog> self(this);
    // The dashboard gets its own local pointer because m_dashboard can't be read once the dialog
    // is gone. The success message can then still appear without the dialog.
    QPointer<QWidget> dashboard(m_dashboard);
    QJsonObject reply;
    {
        // Esc and the close button wait for the answer, which the dialog then shows.
        const kit::GardaSalvare garda(this);
        reply = co_await std::move(cerere);
    }
    // A refusal leaves the stored image as it was, so the tile keeps showing what it showed before
    // the request.
    if (!succesSemnatura(reply)) {
        if (self)
            _arataEroare(mesajRefuzSemnatura(reply));
        co_return;
    }
    if (self) {
        (tip == Imagine::semnatura ? m_semnatura : m_stampila) = nou;
        _deseneaza();
    }
    if (dashboard)
        kit::snack(dashboard, mesaj, kVerdeSemnatura);
}

void SemnaturaStampilaDialog::_deseneaza()
{
    // The content is rebuilt from scratch at each draw, so a tile widget must not be remembered
    // across calls.
    kit::goleste(m_continut);
    if (m_loading) {
        auto *box = new QWidget(this);
        box->setObjectName(u"incarcareImagini"_s);
        box->setFixedHeight(200);
        auto *l = new QVBoxLayout(box);
        auto *inel = new kit::InelProgres(36, kIndigoSemnatura, box);
        inel->setAccessibleName(u"Se încarcă"_s);
        l->addWidget(inel, 0, Qt::AlignCenter);
        m_continut->addWidget(box);
        return;
    }
    auto *nota = new QLabel(u"Imaginile se stochează în baza de date și pot fi aplicate pe contracte."_s, this);
    nota->setObjectName(u"notaImagini"_s);
    nota->setWordWrap(true);
    kit::ton(nota, kit::Ton::secundar);
    kit::fontLaMarime(nota, 13);
    m_continut->addWidget(nota);
    m_continut->addWidget(_buildImagineTile(Imagine::semnatura, this));
    m_continut->addWidget(_buildImagineTile(Imagine::stampila, this));
}

// Builds one row from the stored bytes: preview, name, state and buttons. Presence of bytes, not
// successful decoding, decides the state text and the delete button.
QWidget *SemnaturaStampilaDialog::_buildImagineTile(Imagine tip, QWidget *parent)
{
    const std::optional<QByteArray> &bytes = imagine(tip);
    const bool are = bytes.has_value();
    auto *tile = new QFrame(parent);
    tile->setObjectName(QString(u"tile_"_s + numeSemnatura(tip)));
    // The selector carries the object name because QLabel derives from QFrame: a bare QFrame rule
    // would draw the border around the labels inside as well.
    tile->setStyleSheet(u"QFrame#%1{border:1px solid #E0E0E0;border-radius:8px;}"_s.arg(tile->objectName()));
    auto *l = new QHBoxLayout(tile);
    l->setContentsMargins(12, 12, 12, 12);
    l->setSpacing(12);
    auto *preview = new QLabel(tile);
    preview->setObjectName(u"previewImagine"_s);
    preview->setFixedSize(100, 80);
    preview->setAlignment(Qt::AlignCenter);
    kit::suprafata(preview, kit::Suprafata::neutru);
    QPixmap pixmap;
    // Bytes that QPixmap can't decode fall back to the grey icon, while the tile still reads
    // "Încărcată". With no frame or margins, the 100 by 80 box leaves 92 by 72, so a 400 by 400
    // stamp is drawn at 72 by 72.
    if (are && pixmap.loadFromData(*bytes))
        // Inside the box's edge and padding, so that a stamp's round edge shows whole.
        preview->setPixmap(pixmap.scaled(preview->contentsRect().size() - QSize(8, 8), Qt::KeepAspectRatio,
                                         Qt::SmoothTransformation));
    else
        preview->setPixmap(kit::pixmapPictograma(tip == Imagine::semnatura ? u"draw"_s : u"approval"_s,
                                                 QColor(0x9E, 0x9E, 0x9E), 36));
    l->addWidget(preview);
    auto *dreapta = new QVBoxLayout;
    auto *eticheta = new QLabel(etichetaSemnatura(tip), tile);
    eticheta->setObjectName(u"etichetaImagine"_s);
    kit::fontLaMarime(eticheta, 15, kit::Greutate::bold);
    dreapta->addWidget(eticheta);
    auto *stare = new QLabel(are ? u"Încărcată"_s : u"Neîncărcată"_s, tile);
    stare->setObjectName(u"stareImagine"_s);
    kit::ton(stare, are ? kit::Ton::succes : kit::Ton::secundar);
    kit::fontLaMarime(stare, 13);
    dreapta->addWidget(stare);
    auto *butoane = new QHBoxLayout;
    auto *incarca = new QPushButton(kit::pictograma(are ? u"swap_horiz"_s : u"upload"_s, kIndigoSemnatura, 18),
                                    are ? u"Înlocuiește"_s : u"Adaugă"_s, tile);
    incarca->setObjectName(u"incarcaImagine"_s);
    // The dialog is the context object and the type is captured by value, so the work doesn't
    // depend on this button, which a redraw replaces.
    connect(incarca, &QPushButton::clicked, this, [this, tip] { kit::ruleazaFundal(_incarcaImagine(tip)); });
    butoane->addWidget(incarca);
    if (are) {
        auto *sterge = new QPushButton(kit::pictograma(u"delete"_s, kRosuSemnatura, 18), u"Șterge"_s, tile);
        sterge->setObjectName(u"stergeImagine"_s);
        // It deletes at once: never the button Enter presses.
        sterge->setAutoDefault(false);
        kit::ton(sterge, kit::Ton::eroare);
        connect(sterge, &QPushButton::clicked, this, [this, tip] { kit::ruleazaFundal(_sterge(tip)); });
        butoane->addWidget(sterge);
    }
    butoane->addStretch(1);
    dreapta->addLayout(butoane);
    l->addLayout(dreapta, 1);
    return tile;
}
