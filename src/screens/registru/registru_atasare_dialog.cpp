/*
 * Lets the user pick one PDF, checks it locally and uploads it for a register entry. Choosing a
 * file fills the check result, the name and the bytes together; _redraw() then derives the state
 * of the widgets from those fields, the entry and the session's profile. Sending runs as a
 * coroutine that may outlive the dialog, and a success leaves the returned entry in m_rezultat
 * before the dialog accepts. While m_trimite is set, choosing, cancelling and sending again are
 * blocked.
 */
#include "screens/registru/registru_atasare_dialog.h"

#include "core/app_theme.h"
#include "core/registru/registru_sesiune.h"
#include "platform/ui/file_dialogs.h"
#include "screens/registru/registru_comun.h"
#include "widgets/pictograme.h"
#include "widgets/tema.h"
#include "widgets/tooltip_intarziat.h"

#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

const QColor kPistaAtasare(0xEE, 0xEE, 0xEE); // the size bar's light grey track

} // namespace

RegistruAtasareDialog::RegistruAtasareDialog(RegistruSesiune &sesiune, DocumentRegistru document, QWidget *parent)
    : QDialog(parent), m_sesiune(sesiune), m_document(std::move(document))
{
    setObjectName(u"registruAtasareDialog"_s);
    setFixedWidth(540);
    const bool are = m_document.areFisier;
    setWindowTitle((are ? u"Înlocuiește"_s : u"Atașează"_s) + u" documentul la nr. "_s
                   + QString::number(m_document.numarul));
    auto *l = new QVBoxLayout(this);
    auto *titlu = textRegistru(windowTitle(), this, {}, u"titluAtasare"_s);
    titlu->setStyleSheet(u"font-size:14pt;font-weight:bold;"_s);
    l->addWidget(titlu);
    m_info = textRegistru(QString(), this, {}, u"infoAtasare"_s);
    // On its icon's line: the text keeps to the top of its row, as the icon does.
    m_info->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    l->addWidget(kit::cuPictograma(u"info"_s, AppTheme::primary, 18, m_info));
    m_nota = textRegistru(QString(), this, {}, u"notaAtasare"_s);
    m_nota->setStyleSheet(u"font-weight:600;"_s);
    l->addWidget(m_nota);
    m_alege = new QPushButton(kit::pictograma(u"folder_open"_s, AppTheme::primary, 18), QString(), this);
    m_alege->setObjectName(u"alegeFisier"_s);
    kit::varianta(m_alege, kit::Varianta::contur);
    l->addWidget(m_alege, 0, Qt::AlignLeft);

    // This box stays hidden until a file has been checked. It holds the name and size on one row,
    // then the fill bar, then the verdict with its icon.
    m_stare = new QFrame(this);
    m_stare->setObjectName(u"stareFisier"_s);
    auto *st = new QVBoxLayout(m_stare);
    auto *rand = new QHBoxLayout;
    auto *pdf = new QLabel(m_stare);
    pdf->setPixmap(kit::pixmapPictograma(u"picture_as_pdf"_s, kRosuRegistru, 22));
    rand->addWidget(pdf);
    m_numeText = new QLabel(m_stare);
    m_numeText->setObjectName(u"numeFisier"_s);
    m_numeText->setTextFormat(Qt::PlainText);
    kit::suprafata(m_numeText, kit::Suprafata::transparent);
    m_numeText->setStyleSheet(u"font-weight:600;"_s);
    m_numeText->setMinimumWidth(40);
    // With the Ignored policy a long name cannot push the row wider than the fixed dialog; the
    // label takes whatever space the stretch leaves it.
    m_numeText->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    rand->addWidget(m_numeText, 1);
    m_marime = new QLabel(m_stare);
    m_marime->setObjectName(u"marimeFisier"_s);
    kit::suprafata(m_marime, kit::Suprafata::transparent);
    m_marime->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Reserves the width of this sample text, so the name's right edge stays put when a shorter
    // size is shown.
    m_marime->setMinimumWidth(m_marime->fontMetrics().horizontalAdvance(u"9999,99 MB din 9999 MB"_s));
    rand->addWidget(m_marime);
    st->addLayout(rand);
    m_bara = new QProgressBar(m_stare);
    m_bara->setObjectName(u"baraMarime"_s);
    // The fill is a fraction, so a thousand steps keep tenths of a percent: 0.256 becomes 256.
    m_bara->setRange(0, 1000);
    m_bara->setTextVisible(false);
    m_bara->setFixedHeight(6);
    st->addWidget(m_bara);
    auto *rs = new QHBoxLayout;
    m_icoanaStare = new QLabel(m_stare);
    kit::suprafata(m_icoanaStare, kit::Suprafata::transparent);
    m_icoanaStare->setFixedSize(20, 20);
    rs->addWidget(m_icoanaStare, 0, Qt::AlignTop);
    m_textStare = textRegistru(QString(), m_stare, {}, u"textStare"_s);
    rs->addWidget(m_textStare, 1);
    st->addLayout(rs);
    l->addWidget(m_stare);

    m_eroare = new MesajRegistru(this);
    m_eroare->setObjectName(u"eroareAtasare"_s);
    l->addWidget(m_eroare);
    auto *butoane = new QHBoxLayout;
    butoane->addStretch(1);
    m_renunta = new QPushButton(u"Renunță"_s, this);
    m_renunta->setObjectName(u"renunta"_s);
    m_renunta->setProperty("role", u"flat"_s);
    butoane->addWidget(m_renunta);
    m_cerc = cercRegistru(this, 16);
    m_cerc->setObjectName(u"cercTrimitere"_s);
    butoane->addWidget(m_cerc);
    m_trimiteButon = new QPushButton(kit::pictograma(u"upload"_s, Qt::white, 18),
                                     are ? u"Înlocuiește"_s : u"Atașează"_s, this);
    m_trimiteButon->setObjectName(u"trimite"_s);
    m_trimiteButon->setProperty("role", u"primary"_s);
    // "Înlocuiește" deletes the attached file: never the button Enter presses.
    m_trimiteButon->setAutoDefault(false);
    butoane->addWidget(m_trimiteButon);
    l->addLayout(butoane);

    connect(m_alege, &QPushButton::clicked, this, [this] { alege(); });
    connect(m_renunta, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_trimiteButon, &QPushButton::clicked, this, [this] { trimiteFisier(); });
    // The size limit and the rights come from the session's profile, so a session change can alter
    // the texts and the verdict while the dialog is open.
    connect(&m_sesiune, &RegistruSesiune::changed, this, [this] { _redraw(); });
    _redraw();
}

int RegistruAtasareDialog::_mb() const
{
    // With no profile loaded the limit is 0, and the information line says so too.
    return m_sesiune.profil() ? m_sesiune.profil()->unitate.mbFisier : 0;
}

void RegistruAtasareDialog::_redraw()
{
    const int mb = _mb();
    const bool modifica = m_sesiune.profil() && m_sesiune.profil()->drepturi.modifica;
    m_info->setText(u"un singur fișier PDF, de cel mult "_s + QString::number(mb) + u" MB."_s);
    if (m_document.areFisier)
        m_nota->setText(u"Documentul atașat acum se șterge definitiv de pe server; rămâne doar cel nou."_s);
    else if (!modifica)
        m_nota->setText(u"Documentul se atașează o singură dată: după trimitere, îl poate înlocui sau șterge doar "
                        u"secretarul-șef."_s);
    // The note is hidden only when nothing is attached yet and the user may modify entries; its
    // text is not touched in that case.
    m_nota->setVisible(m_document.areFisier || !modifica);
    m_alege->setText(m_verificare ? u"Alege alt fișier…"_s : u"Alege fișierul PDF…"_s);
    m_alege->setEnabled(!m_trimite);
    m_renunta->setEnabled(!m_trimite);
    m_stare->setVisible(m_verificare.has_value());
    if (m_verificare) {
        // The limit may change with the session; the size and the signature stay.
        m_verificare->mb = mb;
        const registru::VerificareAtasare &v = *m_verificare;
        const QColor culoare = v.acceptat() ? AppTheme::success : AppTheme::error;
        kit::suprafataInCuloare(m_stare, QColor(culoare), 8, {}, 0.06, 0.5);
        const QString nume = m_nume.isEmpty() ? u"document.pdf"_s : m_nume;
        // The label shows at most 300 pixels of the name, cut in the middle so its start and its
        // extension stay readable; the tooltip carries the full name.
        m_numeText->setText(m_numeText->fontMetrics().elidedText(nume, Qt::ElideMiddle, 300));
        m_numeText->setToolTip(kit::tooltipSimplu(nume));
        m_marime->setText(v.textMarime());
        m_bara->setValue(int(v.umplere() * 1000));
        kit::progresInCuloare(m_bara, culoare, kPistaAtasare);
        m_icoanaStare->setPixmap(kit::pixmapPictograma(v.acceptat() ? u"check_circle"_s : u"error"_s, culoare, 18));
        m_textStare->setText(v.textStare());
        kit::textInCuloare(m_textStare, QColor(culoare));
        m_textStare->setStyleSheet(u"font-weight:600;"_s);
    }
    // The button needs an accepted check and no running upload. During an upload it is also
    // hidden, and the progress ring appears in its place.
    m_trimiteButon->setEnabled(m_verificare && m_verificare->acceptat() && !m_trimite);
    m_trimiteButon->setVisible(!m_trimite);
    m_cerc->setVisible(m_trimite);
}

void RegistruAtasareDialog::alege()
{
    if (m_trimite)
        return;
    // An empty path means no file was picked, and the earlier choice stays as it was.
    const QString cale = dialoguriRegistru().pickPath(this, u"Alegeți documentul PDF"_s, {u"Documente PDF (*.pdf)"_s});
    if (cale.isEmpty())
        return;
    // The size first: a file over the limit is never read whole, only its signature.
    const QFileInfo info(cale);
    QFile fisier(cale);
    if (!info.isFile() || !fisier.open(QIODevice::ReadOnly))
        return;
    registru::VerificareAtasare v;
    v.mb = _mb();
    v.marime = info.size();
    // peek() leaves the read position at the start, so the readAll() below still returns these
    // five bytes.
    const QByteArray inceput = fisier.peek(5);
    v.estePdf = registru::incepeCuPdf(inceput);
    QByteArray octeti;
    if (v.acceptat()) {
        octeti = fisier.readAll();
        // A different length means the file changed after its size was taken, or was not read
        // completely. The earlier choice is kept.
        if (octeti.size() != v.marime)
            return;
    }
    // These fields change together and only after the reading has succeeded, so the verdict, name
    // and bytes describe the same file. A refused file is stored too, with empty bytes, so that
    // the box can show why.
    m_verificare = v;
    m_nume = info.fileName();
    m_octeti = std::move(octeti);
    m_eroare->arata(std::nullopt);
    _redraw();
    adjustSize(); // the state box takes its room
}

void RegistruAtasareDialog::trimiteFisier()
{
    // The size comparison matters after a limit change. A 12 MB file refused at a 10 MB limit has
    // no bytes stored; should a higher limit make its check pass, 0 bytes still differ from 12 MB
    // and no empty document is sent.
    if (!m_trimite && m_verificare && m_verificare->acceptat() && m_octeti.size() == m_verificare->marime)
        _trimite();
}

// Escape, the window's close button and "Renunță" all arrive here, so this one test keeps the
// dialog open during an upload.
void RegistruAtasareDialog::reject()
{
    if (!m_trimite)
        QDialog::reject();
}

QCoro::Task<void> RegistruAtasareDialog::_trimite()
{
    // The dialog may be destroyed while the coroutine is suspended. The pointer detects that, and
    // the local session reference avoids reading a member of a dead dialog after the first wait.
    const QPointer<RegistruAtasareDialog> self(this);
    RegistruSesiune &sesiune = m_sesiune;
    m_trimite = true;
    m_eroare->arata(std::nullopt);
    _redraw();
    const int id = m_document.idDocument;
    // The operation captures its own id and bytes, so it needs nothing from the dialog while it
    // runs.
    const QByteArray octeti = m_octeti;
    try {
        const std::function<QCoro::Task<DocumentRegistru>(RegistruApi &)> operatie
            = [id, octeti](RegistruApi &api) { return api.incarca(id, octeti); };
        DocumentRegistru d = co_await sesiune.apel<DocumentRegistru>(operatie);
        // Awaited before the test on self, so the session is told of the change even if the dialog
        // is gone.
        co_await sesiune.schimbat();
        if (!self)
            co_return;
        // The result is stored before accept(), so code that reacts to the closing can already
        // read it.
        m_rezultat = std::move(d);
        m_trimite = false;
        accept();
        co_return;
    } catch (const RegistruException &error) {
        if (self)
            m_eroare->arata(error.message());
    }
    if (!self)
        co_return;
    // Reached only after a failure: the chosen file is kept, so unlocking the buttons is enough
    // for another try.
    m_trimite = false;
    _redraw();
}
