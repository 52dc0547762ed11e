/*
 * Shows the unit's data in a form and sends the edited texts back through m_api, with the load and
 * the save written as coroutines of the dialog. The constructor builds the widgets and starts the
 * load; a good reply fills the fields and sets m_incarcat, without which a save returns at once. A
 * save goes from m_saving to m_salvat, after which the timer accepts the dialog. _actualizeaza
 * turns these flags into the visible page and the enabled buttons, so it must follow each change
 * to them. After a co_await the code first checks that the dialog still exists and is not closed.
 */
#include "screens/foi_matricole/date_unitate_dialog.h"

#include "core/api/api_foi_matricole.h"
#include "core/api_service.h"
#include "foundation/json_util.h"
#include "screens/foi_matricole/fm_butoane.h"
#include "widgets/garda_modificari.h"
#include "widgets/linie_separare.h"
#include "widgets/pagini_stare.h"
#include "widgets/pictograme.h"
#include "widgets/regula_dialog.h"
#include "widgets/tema.h"

#include <QDialogButtonBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// The box starts hidden, so it takes no room in its layout until a caller has set a text and shown
// it.
QLabel *casetaDateUnitate(const QString &nume, kit::Suprafata fel, QWidget *parent)
{
    auto *l = new QLabel(parent);
    l->setObjectName(nume);
    l->setTextFormat(Qt::PlainText); // the server's texts are never markup
    l->setWordWrap(true);
    kit::suprafata(l, fel);
    l->hide();
    return l;
}

} // namespace

// A null api means the shared ApiService. Just a reference is kept, so an api passed in must
// outlive the dialog and its pending requests.
DateUnitateDialog::DateUnitateDialog(QWidget *parent, ApiFoiMatricole *api)
    : QDialog(parent), m_api(api ? *api : ApiService::instance())
{
    setObjectName(u"dateUnitateDialog"_s);
    setWindowTitle(u"Date unitate"_s);
    m_inchidere = new QTimer(this);
    m_inchidere->setSingleShot(true);
    m_inchidere->setInterval(kInchidereMs);
    // accept() ends in the overridden done(), so the timed close sets m_inchis like a close by the
    // user.
    connect(m_inchidere, &QTimer::timeout, this, &QDialog::accept);
    setModal(true);
    setMaximumSize(720, 720);
    resize(640, 520);

    auto *layout = new QVBoxLayout(this);
    fm_ui::antetDialog(layout, u"school"_s, QColor(0x15, 0x65, 0xC0), 28, u"Date unitate (folosite în PDF foi matricole)"_s,
                       this);
    auto *explicatie = new QLabel(u"Aceste date apar pe TOATE foile matricole / adeverințele de studii generate. "
                                  u"Modificările se aplică imediat (la următorul PDF generat)."_s,
                                  this);
    explicatie->setWordWrap(true);
    kit::ton(explicatie, kit::Ton::secundar);
    layout->addWidget(explicatie);
    auto *linie = kit::linieSeparare(this);
    layout->addWidget(linie);

    m_corp = new QStackedWidget(this);
    // The order of the pages matters: _actualizeaza picks index 0 while loading and index 1 for
    // the form.
    m_corp->addWidget(kit::paginaIncarcare(m_corp));
    auto *scroll = new QScrollArea(m_corp);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(_formContent());
    m_corp->addWidget(scroll);
    layout->addWidget(m_corp, 1);

    m_eroare = casetaDateUnitate(u"eroare"_s, kit::Suprafata::eroare, this);
    m_casetaSucces = new QFrame(this);
    kit::suprafata(m_casetaSucces, kit::Suprafata::succes);
    auto *succes = new QHBoxLayout(m_casetaSucces);
    auto *bifa = new QLabel(m_casetaSucces);
    bifa->setPixmap(kit::pixmapPictograma(u"check_circle"_s, QColor(0x2E, 0x7D, 0x32), 20));
    m_succes = casetaDateUnitate(u"succes"_s, kit::Suprafata::transparent, m_casetaSucces);
    // The helper hid this label explicitly, and it would stay hidden inside a visible frame. From
    // here on m_casetaSucces alone decides whether the message is seen.
    m_succes->show();
    succes->addWidget(bifa);
    succes->addWidget(m_succes, 1);
    m_casetaSucces->hide();
    layout->addWidget(m_eroare);
    layout->addWidget(m_casetaSucces);

    const fm_ui::ButoaneDialog butoane = fm_ui::butoaneDialog(u"Salvează"_s, this);
    m_renunta = butoane.renunta;
    m_salveaza = butoane.salveaza;
    layout->addWidget(butoane.subsol);

    connect(m_salveaza, &QPushButton::clicked, this, [this] { _salveaza(); });
    // Esc or the window's close with something typed asks first; "Renunță" is the user's own
    // choice to drop it.
    m_garda = kit::GardaModificari::dupaCampuri(this);
    m_garda->setButonSalvare(m_salveaza);
    // Both calls come last because they use the widgets built above. A QCoro task runs at once up
    // to its first suspension, so even the start of _incarca needs m_garda and the fields in
    // place.
    _actualizeaza();
    _incarca();
}

DateUnitateDialog::~DateUnitateDialog() = default;

DateUnitateDialog *DateUnitateDialog::deschide(QWidget *parent)
{
    auto *dialog = new DateUnitateDialog(parent);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->open();
    return dialog;
}

// Accepting and rejecting both pass through here. m_inchis is set before the base call because a
// closed dialog can live on until its deferred deletion, when a QPointer to it is not null yet; a
// late reply then sees the flag and stops.
void DateUnitateDialog::done(int r)
{
    m_inchis = true;
    // A close during the pause after a save would otherwise be followed by a second accept() from
    // the timer.
    m_inchidere->stop();
    QDialog::done(r);
}

// Serves both as the placeholder of the ministry field and as its value when the loaded data has
// none.
QString DateUnitateDialog::ministerImplicit()
{
    return u"MINISTERUL EDUCAȚIEI ȘI CERCETĂRII"_s;
}

// A maxChars of 0 leaves the default length limit of QLineEdit in place.
QLineEdit *DateUnitateDialog::_camp(const QString &eticheta, const QString &indiciu, int maxChars)
{
    auto *camp = new QLineEdit(this);
    camp->setPlaceholderText(indiciu);
    camp->setAccessibleName(eticheta);
    camp->setToolTip(eticheta);
    if (maxChars > 0)
        camp->setMaxLength(maxChars);
    kit::fontLaMarime(camp, 13);
    return camp;
}

QWidget *DateUnitateDialog::_formContent()
{
    auto *form = new QWidget(this);
    auto *layout = new QVBoxLayout(form);
    // Puts a caption above a field. The returned layout has no owner until the caller adds it to a
    // row; once that row joins the form's layout, fields created with the dialog as parent become
    // children of the form.
    auto cuEticheta = [form](const QString &text, QWidget *camp) {
        auto *bloc = new QVBoxLayout;
        auto *l = new QLabel(text, form);
        kit::ton(l, kit::Ton::secundar);
        kit::fontLaMarime(l, 12);
        bloc->addWidget(l);
        bloc->addWidget(camp);
        return bloc;
    };
    m_director = _camp(u"Director"_s, u"ex. POPESCU ION"_s);
    m_director->setObjectName(u"director"_s);
    m_secretar = _camp(u"Secretar"_s, u"ex. IONESCU MARIA"_s);
    m_secretar->setObjectName(u"secretar"_s);
    auto *rand1 = new QHBoxLayout;
    rand1->addLayout(cuEticheta(u"Director"_s, m_director), 1);
    rand1->addLayout(cuEticheta(u"Secretar"_s, m_secretar), 1);
    layout->addLayout(rand1);

    m_minister = _camp(u"Minister"_s, ministerImplicit());
    m_minister->setObjectName(u"minister"_s);
    m_cif = _camp(u"CIF"_s, u"ex. 4541580"_s, kMaxCif);
    m_cif->setObjectName(u"cif"_s);
    auto *rand2 = new QHBoxLayout;
    rand2->addLayout(cuEticheta(u"Minister"_s, m_minister), 3);
    rand2->addLayout(cuEticheta(u"CIF"_s, m_cif), 1);
    layout->addLayout(rand2);

    m_antet = new QPlainTextEdit(form);
    m_antet->setObjectName(u"antet"_s);
    m_antet->setPlaceholderText(u"Localitatea X, str. Y, nr. Z, județul B Email:scoala@... Tel: 02XX XXX XXX"_s);
    kit::fontLaMarime(m_antet, 13);
    const int linie = m_antet->fontMetrics().lineSpacing();
    // The height follows the font, from two to four lines plus 16 px: with a line spacing of 17
    // px, from 50 to 84 px.
    m_antet->setMinimumHeight(2 * linie + 16);
    m_antet->setMaximumHeight(4 * linie + 16);
    layout->addLayout(cuEticheta(u"Antet (adresa, telefon, email)"_s, m_antet));
    layout->addStretch(1);
    return form;
}

// Derives the page and the buttons from the flags. After a failed load m_loading and m_incarcat
// are both false, so the empty form is shown with saving disabled. After a good save m_salvat
// keeps the save button off until the dialog closes, while the cancel button works again.
void DateUnitateDialog::_actualizeaza()
{
    m_corp->setCurrentIndex(m_loading ? 0 : 1);
    m_renunta->setEnabled(!m_saving);
    m_salveaza->setEnabled(!m_loading && !m_saving && !m_salvat && m_incarcat);
    fm_ui::arataSalvarea(m_salveaza, m_saving);
}

QCoro::Task<> DateUnitateDialog::_incarca()
{
    // The dialog may be deleted while the request runs; the pointer then turns null, and it is
    // tested before any member is touched.
    QPointer<DateUnitateDialog> self(this);
    try {
        const QJsonObject data = co_await m_api.fmDateSuplimentareGet();
        if (!self || m_inchis)
            co_return;
        auto text = [&data](const QString &cheie) {
            const QJsonValue v = data.value(cheie);
            return json::isAbsent(v) ? QString() : json::textForm(v);
        };
        m_director->setText(text(u"director"_s));
        m_secretar->setText(text(u"secretar"_s));
        m_antet->setPlainText(text(u"antet"_s));
        m_cif->setText(text(u"cif"_s));
        const QString minister = text(u"minister"_s);
        // The default becomes real text in the field, so the next save sends it even if the user
        // never touched the ministry line.
        m_minister->setText(minister.isEmpty() ? ministerImplicit() : minister);
        m_incarcat = true;
        // Filling the fields changed them, so the guard is told to take the loaded texts as the
        // saved state.
        m_garda->marcheazaSalvat();
    } catch (const std::exception &e) {
        if (!self || m_inchis)
            co_return;
        m_eroare->setText(u"Eroare încărcare: "_s + mesajEroare(e));
        m_eroare->show();
    }
    // Reached after a good load and after a failed one, so the waiting page goes away in both
    // cases.
    m_loading = false;
    _actualizeaza();
}

QCoro::Task<> DateUnitateDialog::_salveaza()
{
    if (!m_incarcat || m_saving)
        co_return;
    QPointer<DateUnitateDialog> self(this);
    // Set before the co_await, so a second click during the request returns at the check above.
    m_saving = true;
    m_eroare->hide();
    m_casetaSucces->hide();
    _actualizeaza();
    ApiFoiMatricole::DateUnitate date;
    date.director = m_director->text().trimmed();
    date.secretar = m_secretar->text().trimmed();
    date.antet = m_antet->toPlainText().trimmed();
    date.minister = m_minister->text().trimmed();
    date.cif = m_cif->text().trimmed();
    // What was typed is on its way: Esc or the close button may now shut the dialog without a
    // question, and the answer is then dropped. A refused save makes it count again.
    m_garda->marcheazaSalvat();
    try {
        const QJsonObject data = co_await m_api.fmDateSuplimentareSave(date);
        if (!self || m_inchis)
            co_return;
        m_saving = false;
        m_salvat = true;
        m_garda->marcheazaSalvat();
        // An answer without "mod", or with a value other than "insert", is reported as an update.
        m_succes->setText(data.value(u"mod"_s).toString() == u"insert"
                              ? u"Date salvate (rând nou creat)."_s
                              : u"Date actualizate."_s);
        m_casetaSucces->show();
        _actualizeaza();
        m_inchidere->start();
    } catch (const std::exception &e) {
        if (!self || m_inchis)
            co_return;
        // With m_salvat still false, clearing m_saving enables the save button again, and the
        // typed texts are still there for another try.
        m_saving = false;
        m_garda->marcheazaModificat();
        m_eroare->setText(u"Eroare salvare: "_s + mesajEroare(e));
        m_eroare->show();
        _actualizeaza();
    }
}
