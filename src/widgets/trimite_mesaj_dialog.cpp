/*
 * Builds and runs a modal contact form on top of one state struct. The button handlers change
 * `m_state` and then call `_redraw`, which alone turns that state into visible, enabled and
 * labelled widgets. Field errors are the exception: `_valideaza` writes them straight to the
 * labels paired with the inputs in `m_erori`. Sending is a coroutine that validates, marks the
 * state as busy, copies the form, awaits one of two services and stores either a success or an
 * error text. The dialog may be destroyed during that wait, so members are touched again only
 * after a check.
 */
#include "widgets/regula_dialog.h"

#include "widgets/cerc_rotitor.h"
#include "widgets/linie_separare.h"
#include "widgets/pictograme.h"
#include "widgets/tooltip_intarziat.h"
#include "widgets/trimite_mesaj_dialog.h"

#include "core/api_service.h"
#include "core/app_constants.h"
#include "core/app_theme.h"
#include "core/portofoliu/portofoliu_api_service.h"
#include "core/sesiune/auth_provider.h"
#include "platform/ui/file_dialogs.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

// Starts hidden, so it takes no room in the layout until `_valideaza` gives it a text.
QLabel *eroareSub(QWidget *parent)
{
    auto *l = new QLabel(parent);
    l->setStyleSheet(u"color: #B71C1C; font-size: 11px;"_s);
    l->hide();
    return l;
}

// The widget must be a QLineEdit or a QPlainTextEdit: the second cast is used without a check.
// `m_erori` holds only these two kinds.
QString textCamp(QWidget *w)
{
    if (auto *e = qobject_cast<QLineEdit *>(w))
        return e->text();
    return qobject_cast<QPlainTextEdit *>(w)->toPlainText();
}

} // namespace

std::pair<QString, QString> TrimiteMesajDialog::imparteNume(const QString &numePrenume)
{
    // The first word is the first name; a single word is taken as the last name.
    const QStringList cuvinte = numePrenume.trimmed().split(QRegularExpression(u"\\s+"_s), Qt::SkipEmptyParts);
    if (cuvinte.isEmpty())
        return {};
    if (cuvinte.size() == 1)
        return {cuvinte.first(), QString()};
    // For "A B C" the words are [A, B, C], so the result is {"B C", "A"}: everything after the
    // first word goes into the last name.
    return {cuvinte.mid(1).join(u' '), cuvinte.first()};
}

// The checks run from the most basic to the most specific and the first failure wins, so an empty
// email is reported as required and not as malformed. Surrounding spaces are dropped first and do
// not count towards `minim`: with a minimum of 10, nine letters and two trailing spaces still
// fail.
QString TrimiteMesajDialog::verificaCamp(const QString &text, int minim, bool email)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return u"Câmp obligatoriu"_s;
    static const QRegularExpression adresa(u"^[^\\s@]+@[^\\s@]+\\.[^\\s@]+$"_s);
    if (email && !adresa.match(t).hasMatch())
        return u"Email invalid"_s;
    if (t.size() < minim)
        return u"Minim %1 caractere"_s.arg(minim);
    return {};
}

// One decimal, in units of 1024 bytes: 1536 gives "1.5".
QString TrimiteMesajDialog::marimeKb(qint64 bytes)
{
    return QString::number(static_cast<double>(bytes) / 1024.0, 'f', 1);
}

TrimiteMesajDialog::TrimiteMesajDialog(Options options, QWidget *parent) : QDialog(parent), m_options(std::move(options))
{
    setObjectName(u"trimiteMesajDialog"_s);
    setModal(true);
    setWindowTitle(u"Trimite mesaj la VERIDAN Software"_s);
    setMaximumSize(700, 720);
    resize(640, 640);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 20, 20, 20);
    auto *antet = new QHBoxLayout;
    auto *icon = new QLabel(this);
    icon->setPixmap(kit::pixmapPictograma(u"email"_s, AppTheme::primary, 28));
    antet->addWidget(icon);
    auto *titlu = new QLabel(u"Trimite mesaj la VERIDAN Software"_s, this);
    titlu->setStyleSheet(u"font-size: 18pt; font-weight: bold;"_s);
    antet->addWidget(titlu, 1);
    layout->addLayout(antet);
    auto *sub = new QLabel(u"Sugestii, observații, modele de documente SCIM care lipsesc — le primim la "_s
                               + AppConstants::supportEmail(),
                           this);
    sub->setObjectName(u"subtitlu"_s);
    sub->setWordWrap(true);
    sub->setStyleSheet(u"color: #616161; font-size: 12px;"_s);
    layout->addWidget(sub);
    auto *linie = kit::linieSeparare(this);
    layout->addWidget(linie);

    auto *scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *formular = new QWidget(scroll);
    scroll->setWidget(formular);
    auto *form = new QVBoxLayout(formular);
    form->setSpacing(6);
    // Makes one labelled input with its error label below and registers the pair in `m_erori`,
    // which is what makes `_valideaza` check the field. The error label is named after the field,
    // as in "emailEroare". The stretch of 1 lets the two name fields share their row equally.
    auto camp = [this, formular](const QString &name, const QString &label, QLayout *into) {
        auto *box = new QVBoxLayout;
        auto *e = new QLineEdit(formular);
        e->setObjectName(name);
        e->setPlaceholderText(label);
        e->setToolTip(label);
        box->addWidget(new QLabel(label, formular));
        box->addWidget(e);
        auto *err = eroareSub(formular);
        err->setObjectName(name + u"Eroare"_s);
        box->addWidget(err);
        m_erori.append({e, err});
        if (auto *h = qobject_cast<QBoxLayout *>(into))
            h->addLayout(box, 1);
        return e;
    };
    auto *numeRow = new QHBoxLayout;
    numeRow->setSpacing(12);
    m_nume = camp(u"nume"_s, u"Nume *"_s, numeRow);
    m_prenume = camp(u"prenume"_s, u"Prenume *"_s, numeRow);
    form->addLayout(numeRow);
    m_scoala = camp(u"scoala"_s, u"Școala / Unitatea de învățământ *"_s, form);
    // Replaces the placeholder that `camp` set from the label; the tooltip keeps the label.
    m_scoala->setPlaceholderText(u"ex. Școala Gimnazială Nr. 3 Orașul Nou"_s);
    m_email = camp(u"email"_s, u"Email pentru răspuns *"_s, form);
    m_email->setPlaceholderText(u"ex. nume.prenume@exemplu.ro"_s);
    form->addWidget(new QLabel(u"Mesaj *"_s, formular));
    m_mesaj = new QPlainTextEdit(formular);
    m_mesaj->setObjectName(u"mesaj"_s);
    m_mesaj->setPlaceholderText(u"Descrie sugestia ta sau atașează modelul SCIM lipsă..."_s);
    // The box is kept between four and six text lines of its font, plus 16 pixels; longer messages
    // scroll inside it.
    m_mesaj->setMinimumHeight(4 * m_mesaj->fontMetrics().lineSpacing() + 16);
    m_mesaj->setMaximumHeight(6 * m_mesaj->fontMetrics().lineSpacing() + 16);
    form->addWidget(m_mesaj);
    auto *errMesaj = eroareSub(formular);
    errMesaj->setObjectName(u"mesajEroare"_s);
    form->addWidget(errMesaj);
    // The message box is not made by `camp`, so it has to be registered by hand to be validated.
    m_erori.append({m_mesaj, errMesaj});

    auto *atasBox = new QFrame(formular);
    atasBox->setObjectName(u"atasamentBox"_s);
    atasBox->setStyleSheet(u"QFrame#atasamentBox { background: #FAFAFA; border: 1px solid #E0E0E0; border-radius: 8px; }"_s);
    auto *atas = new QHBoxLayout(atasBox);
    atas->setContentsMargins(12, 12, 12, 12);
    auto *agrafa = new QLabel(atasBox);
    agrafa->setPixmap(kit::pixmapPictograma(u"attach_file"_s, QColor(0x61, 0x61, 0x61), 20));
    atas->addWidget(agrafa);
    // Both faces of the attachment row are created here, the hint with the select button and the
    // file name with the remove button. `_redraw` shows one pair at a time.
    m_fara = new QLabel(u"Atașament opțional (max 2 MB) — docx, pdf, imagini, etc."_s, atasBox);
    m_fara->setStyleSheet(u"color: grey; font-size: 12px;"_s);
    atas->addWidget(m_fara, 1);
    m_selecteaza = new QPushButton(kit::pictograma(u"upload"_s, Qt::white, 18), u"Selectează fișier"_s, atasBox);
    m_selecteaza->setObjectName(u"selecteazaFisier"_s);
    m_selecteaza->setProperty("role", u"success"_s);
    atas->addWidget(m_selecteaza);
    m_atasament = new QLabel(atasBox);
    m_atasament->setObjectName(u"atasamentNume"_s);
    m_atasament->setStyleSheet(u"font-size: 12px; font-weight: 500;"_s);
    atas->addWidget(m_atasament, 1);
    m_elimina = new QToolButton(atasBox);
    m_elimina->setObjectName(u"eliminaAtasament"_s);
    m_elimina->setIcon(kit::pictograma(u"close"_s, QColor(0x61, 0x61, 0x61), 18));
    m_elimina->setToolTip(u"Elimină atașament"_s);
    m_elimina->setAccessibleName(m_elimina->toolTip());
    atas->addWidget(m_elimina);
    form->addWidget(atasBox);
    layout->addWidget(scroll, 1);

    m_eroare = new QLabel(this);
    m_eroare->setObjectName(u"eroare"_s);
    m_eroare->setWordWrap(true);
    m_eroare->setStyleSheet(u"background: #FFEBEE; color: #B71C1C; padding: 8px; font-size: 12px;"_s);
    layout->addWidget(m_eroare);
    m_succes = new QLabel(this);
    m_succes->setObjectName(u"succes"_s);
    m_succes->setWordWrap(true);
    m_succes->setStyleSheet(u"background: #E8F5E9; color: #1B5E20; padding: 8px; font-size: 13px;"_s);
    // The green check stands at the box's left; the text starts after it.
    auto *bifa = new QHBoxLayout(m_succes);
    bifa->setContentsMargins(8, 0, 0, 0);
    auto *pictogramaBifa = new QLabel(m_succes);
    pictogramaBifa->setObjectName(u"succesIcon"_s);
    pictogramaBifa->setPixmap(kit::pixmapPictograma(u"check_circle"_s, AppTheme::success, 18));
    pictogramaBifa->setStyleSheet(u"background: transparent; padding: 0;"_s);
    bifa->addWidget(pictogramaBifa, 0, Qt::AlignLeft | Qt::AlignVCenter);
    bifa->addStretch();
    m_succes->setIndent(24);
    layout->addWidget(m_succes);

    auto *butoane = new QHBoxLayout;
    butoane->addStretch();
    m_renunta = new QPushButton(u"Renunță"_s, this);
    m_renunta->setObjectName(u"renunta"_s);
    m_renunta->setProperty("role", u"flat"_s);
    butoane->addWidget(m_renunta);
    m_trimiteBtn = new QPushButton(this);
    m_trimiteBtn->setObjectName(u"trimite"_s);
    butoane->addWidget(m_trimiteBtn);
    layout->addSpacing(16);
    layout->addLayout(butoane);

    connect(m_renunta, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_selecteaza, &QPushButton::clicked, this, [this] { _pickFile(); });
    connect(m_elimina, &QToolButton::clicked, this, [this] { _stergeAtasament(); });
    // The returned task is dropped on purpose: a QCoro task starts at once and runs on after its
    // handle is gone.
    connect(m_trimiteBtn, &QPushButton::clicked, this, [this] { _trimite(); });

    if (!m_options.mesaj.isEmpty())
        m_mesaj->setPlainText(m_options.mesaj);
    // Prefills what the session knows; the email is left for the user to type.
    if (const auto &session = authProvider().state().session) {
        m_nume->setText(session->nume);
        m_prenume->setText(session->prenume);
        m_scoala->setText(session->unitateNume);
        // The full name is split only when the session has neither part on its own, so a
        // separately stored name is not overwritten by a guess from word order.
        if (m_nume->text().isEmpty() && m_prenume->text().isEmpty() && !session->numePrenume.trimmed().isEmpty()) {
            const auto [nume, prenume] = imparteNume(session->numePrenume);
            m_nume->setText(nume);
            m_prenume->setText(prenume);
        }
    }
    // Brings the widgets in line with the initial state; until then the message boxes and both
    // attachment faces would be visible together.
    _redraw();
}

TrimiteMesajDialog::~TrimiteMesajDialog() = default;

// Can be called at any time and as often as needed, since it derives everything from `m_state` and
// changes none of it. Call it after each change of the state.
void TrimiteMesajDialog::_redraw()
{
    const bool are = m_state.atasamentNume.has_value();
    m_fara->setVisible(!are);
    m_selecteaza->setVisible(!are);
    m_atasament->setVisible(are);
    m_elimina->setVisible(are);
    if (are) {
        const QString text = *m_state.atasamentNume + u"  ("_s + marimeKb(m_state.atasamentMarime) + u" KB)"_s;
        // The label is cut to 360 pixels so that a long file name does not widen the form; the
        // tooltip and the "fullText" property carry the whole text.
        m_atasament->setText(m_atasament->fontMetrics().elidedText(text, Qt::ElideRight, 360));
        m_atasament->setToolTip(kit::tooltipSimplu(text));
        m_atasament->setProperty("fullText", text);
    }
    m_eroare->setText(m_state.eroare.value_or(QString()));
    m_eroare->setVisible(m_state.eroare.has_value());
    m_succes->setText(m_state.succes.value_or(QString()));
    m_succes->setVisible(m_state.succes.has_value());
    m_renunta->setEnabled(!m_state.trimite);
    m_selecteaza->setEnabled(!m_state.trimite);
    m_elimina->setEnabled(!m_state.trimite);
    // Sending stays blocked after a success as well, so the same message cannot go out twice while
    // the dialog waits to close.
    m_trimiteBtn->setEnabled(!m_state.trimite && !m_state.succes);
    m_trimiteBtn->setText(u"Trimite mesajul"_s);
    kit::cercRotitor(m_trimiteBtn, m_state.trimite, Qt::white);
    // During a send the icon is left alone; it is set again by the redraw that follows the answer.
    if (!m_state.trimite)
        m_trimiteBtn->setIcon(kit::pictograma(u"send"_s, Qt::white, 18));
}

// Goes through all the fields without stopping at the first failure, so the user sees every error
// at once. Labels of fields that now pass are cleared and hidden in the same pass.
bool TrimiteMesajDialog::_valideaza()
{
    bool ok = true;
    for (const auto &[w, label] : m_erori) {
        // The message needs ten characters. For the other fields the minimum of 1 adds nothing to
        // the check for empty text, and only the email is matched against the address pattern.
        const QString err = verificaCamp(textCamp(w), w == m_mesaj ? 10 : 1, w == m_email);
        label->setText(err);
        label->setVisible(!err.isEmpty());
        ok &= err.isEmpty();
    }
    return ok;
}

void TrimiteMesajDialog::_pickFile()
{
    // An error from an earlier attempt goes away even when the user then cancels the file dialog.
    m_state.eroare.reset();
    try {
        platform::SystemFileDialogs sistem;
        // The local `sistem` outlives the reference, which is used only inside this block.
        platform::FileDialogs &dialogs = m_options.fisiere ? *m_options.fisiere : sistem;
        const std::optional<platform::PickedFile> ales = dialogs.openFile(this, u"Selectează fișier"_s, {});
        if (!ales) {
            _redraw();
            return;
        }
        // A null array means the content could not be read. An empty file whose array is not null
        // goes on and is accepted with size 0.
        if (ales->bytes.isNull()) {
            m_state.eroare = u"Nu s-au putut citi datele fișierului"_s;
        } else if (ales->bytes.size() <= kMaxAtasament) {
            m_state.atasamentNume = ales->name;
            m_state.atasamentBase64 = QString::fromLatin1(ales->bytes.toBase64());
            m_state.atasamentMarime = ales->bytes.size();
        } else {
            m_state.eroare = u"Fișierul depășește 2 MB ("_s
                             + QString::number(static_cast<double>(ales->bytes.size()) / 1048576.0, 'f', 2)
                             + u" MB)."_s;
        }
    } catch (const std::exception &error) {
        // An AppError carries its own message for the user; other exceptions give their `what()`
        // text, read as UTF-8.
        const auto *app = dynamic_cast<const AppError *>(&error);
        m_state.eroare = u"Eroare selectare fișier: "_s + (app ? app->message() : QString::fromUtf8(error.what()));
    }
    _redraw();
}

// The three attachment fields are set and cleared together: `_redraw` looks at the name alone,
// while `_trimite` sends both the name and the content.
void TrimiteMesajDialog::_stergeAtasament()
{
    m_state.atasamentNume.reset();
    m_state.atasamentBase64.reset();
    m_state.atasamentMarime = 0;
    _redraw();
}

// A failed validation returns before the state is touched. Past that point `trimite` stays true
// until the shared ending resets it, for success and failure alike; the only exits that skip this
// are those where the dialog no longer exists.
QCoro::Task<> TrimiteMesajDialog::_trimite()
{
    if (!_valideaza())
        co_return;
    m_state.trimite = true;
    m_state.eroare.reset();
    m_state.succes.reset();
    _redraw();
    QPointer<TrimiteMesajDialog> self(this);
    // The text fields stay editable during the send, so the values are copied before the wait and
    // later typing does not alter what is sent.
    const QString nume = m_nume->text().trimmed();
    const QString prenume = m_prenume->text().trimmed();
    const QString scoala = m_scoala->text().trimmed();
    const QString email = m_email->text().trimmed();
    const QString mesaj = m_mesaj->toPlainText().trimmed();
    const auto base64 = m_state.atasamentBase64;
    const auto numeFisier = m_state.atasamentNume;
    // Esc and the close button wait for the answer, which this dialog then shows.
    const kit::GardaSalvare garda(this);
    try {
        QJsonObject raspuns;
        // From the teacher side the message never goes to the school endpoint.
        if (m_options.dinCadre) {
            // The shared pointer is held by the coroutine, which keeps the service alive until its
            // answer arrives.
            const std::shared_ptr<PortofoliuApiService> portofoliu = portofoliuApiProvider();
            raspuns = co_await portofoliu->trimiteContact(nume, prenume, scoala, email, mesaj, numeFisier, base64);
        } else {
            raspuns = co_await ApiService::instance().trimiteContact(nume, prenume, scoala, email, mesaj, numeFisier,
                                                                     base64);
        }
        // The dialog may have been destroyed during the wait; from here on members are used, so
        // this check has to come first.
        if (!self)
            co_return;
        const QJsonValue message = raspuns.value(u"message"_s);
        // A missing key reads as undefined and an explicit null as null; both fall back to the
        // built-in text.
        const bool areMesaj = !(message.isNull() || message.isUndefined());
        const QJsonValue success = raspuns.value(u"success"_s);
        // Only a JSON true counts as success. A missing key, the number 1 or the text "true" leads
        // to the error branch.
        if (success.isBool() && success.toBool()) {
            m_state.succes = areMesaj ? message.toVariant().toString() : u"Mesajul a fost trimis. Mulțumim!"_s;
            // With `this` as context the timer is dropped if the dialog is destroyed first. The
            // visibility check covers a dialog the user closed in the meantime, which must not be
            // accepted afterwards.
            QTimer::singleShot(m_options.inchidereDupaSucces, this, [this] {
                if (isVisible())
                    accept();
            });
        } else {
            m_state.eroare = areMesaj ? message.toVariant().toString() : u"Eroare necunoscută"_s;
        }
    } catch (const std::exception &error) {
        if (!self)
            co_return;
        const auto *app = dynamic_cast<const AppError *>(&error);
        m_state.eroare = u"Eroare trimitere: "_s + (app ? app->message() : QString::fromUtf8(error.what()));
    }
    m_state.trimite = false;
    _redraw();
}
