/*
 * Holds the period strip of the report screens and the steps those screens share: filter row, body
 * pages, loading and Excel export. BaraPerioada keeps two optional dates and only signals that a
 * load was asked for; capRaport ties that signal to the screen's callback. incarcaRaport then runs
 * the request, writes the outcome through the pointers in StareRaport and calls the screen back to
 * redraw, for which CorpRaport::arata picks the page. For export, exportaAbsente makes the file's
 * bytes and salveazaExport stores and announces them.
 */
#include "widgets/bara_perioada.h"

#include "foundation/api_errors.h"
#include "core/ceas.h"
#include "core/limite_data.h"
#include "core/rapoarte/absente_raport.h"
#include "core/rapoarte/rapoarte_secretar.h"
#include "core/sesiune/auth_provider.h"
#include "platform/system/downloads_file.h"
#include "widgets/bara_ecran.h"
#include "widgets/dialog_data.h"
#include "widgets/pagini_stare.h"
#include "widgets/snack_bar.h"
#include "widgets/tema.h"
#include "widgets/veridan_app_bar.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

BaraPerioada::BaraPerioada(const QString &eticheta, QWidget *parent) : QWidget(parent)
{
    setObjectName(u"baraPerioada"_s);
    auto *l = new QHBoxLayout(this);
    l->setContentsMargins(12, 8, 12, 8);
    l->setSpacing(8);
    auto *text = new QLabel(eticheta, this);
    text->setStyleSheet(u"font-weight:bold;"_s);
    l->addWidget(text);
    // The dates are outlined pickers in the theme's grey, as tall as the row's other controls
    // (a sheet of their own under the theme's 40 px grew them past the row).
    m_butonDeLa = new QPushButton(this);
    m_butonDeLa->setObjectName(u"deLa"_s);
    kit::ton(m_butonDeLa, kit::Ton::secundar);
    connect(m_butonDeLa, &QPushButton::clicked, this, [this] { _pickData(true); });
    l->addWidget(m_butonDeLa);
    m_butonPanaLa = new QPushButton(this);
    m_butonPanaLa->setObjectName(u"panaLa"_s);
    kit::ton(m_butonPanaLa, kit::Ton::secundar);
    connect(m_butonPanaLa, &QPushButton::clicked, this, [this] { _pickData(false); });
    l->addWidget(m_butonPanaLa);
    m_totAnul = new QPushButton(u"Tot anul"_s, this);
    m_totAnul->setObjectName(u"totAnul"_s);
    m_totAnul->setFlat(true);
    kit::ton(m_totAnul, kit::Ton::primar);
    // Clears both dates, which also hides this button through _arata; nothing is loaded until the
    // load button is pressed.
    connect(m_totAnul, &QPushButton::clicked, this, [this] { setDate(std::nullopt, std::nullopt); });
    l->addWidget(m_totAnul);
    m_incarca = new QPushButton(u"Încarcă"_s, this);
    m_incarca->setObjectName(u"incarca"_s);
    kit::varianta(m_incarca, kit::Varianta::plin);
    connect(m_incarca, &QPushButton::clicked, this, &BaraPerioada::incarca);
    l->addWidget(m_incarca);
    l->addStretch(1);
    _arata();
}

// Changes the dates and their labels without a signal, so a caller that wants the new period
// loaded must start that itself.
void BaraPerioada::setDate(std::optional<QDate> deLa, std::optional<QDate> panaLa)
{
    m_deLa = deLa;
    m_panaLa = panaLa;
    _arata();
}

void BaraPerioada::setIncarcare(bool incarca)
{
    // Only the load button is blocked during a load; the dates can still be changed for the next
    // one.
    m_incarca->setEnabled(!incarca);
}

void BaraPerioada::_arata()
{
    m_butonDeLa->setText(u"De la: "_s + absente_raport::fmtRo(m_deLa));
    m_butonPanaLa->setText(u"Până la: "_s + absente_raport::fmtRo(m_panaLa));
    // Offered only while at least one date is set, since otherwise there is nothing to clear.
    m_totAnul->setVisible(m_deLa || m_panaLa);
}

// One picker serves both ends, and deLa says which. It opens on the date already set, or on today
// when there is none.
void BaraPerioada::_pickData(bool deLa)
{
    const std::optional<QDate> acum = deLa ? m_deLa : m_panaLa;
    auto *dialog = new kit::DialogData(deLa ? u"De la"_s : u"Până la"_s, LimiteData::implicite(),
                                       acum.value_or(ceas::azi()), this);
    // open() below returns at once, so the choice arrives here later; the flag is captured by
    // value because the call has ended by then.
    connect(dialog, &kit::DialogData::aleasa, this, [this, deLa](QDate data) {
        if (deLa)
            m_deLa = data;
        else
            m_panaLa = data;
        _arata();
    });
    dialog->open();
}

namespace rapoarte_ecrane {

CapRaport capRaport(QWidget *ecran, const QString &titlu, const QString &eticheta, std::function<void()> laIncarca)
{
    // A plain QWidget subclass does not paint a style sheet background without this attribute.
    ecran->setAttribute(Qt::WA_StyledBackground);
    kit::suprafata(ecran, kit::Suprafata::pagina);
    auto *radacina = kit::coloanaCuBara(ecran, new VeridanAppBar(titlu, ecran));
    auto *perioada = new BaraPerioada(eticheta, ecran);
    // With the screen as context the connection ends with it, so the callback is not run for a
    // destroyed screen.
    QObject::connect(perioada, &BaraPerioada::incarca, ecran, std::move(laIncarca));
    radacina->addWidget(perioada);
    return {radacina, perioada};
}

// The search text and the class are written straight into the caller's variables, so both must
// live as long as the row. laSchimbare runs after the write and can read the new value from them.
RandFiltreAbsente randFiltreAbsente(QWidget *parent, QString *cautare, std::optional<QString> *clasa,
                                    std::function<void()> laSchimbare)
{
    RandFiltreAbsente r;
    r.rand = new QWidget(parent);
    r.layout = new QHBoxLayout(r.rand);
    r.layout->setContentsMargins(12, 0, 12, 4);
    r.cautare = new QLineEdit(r.rand);
    r.cautare->setObjectName(u"cautare"_s);
    r.cautare->setPlaceholderText(u"Caută elev / CNP..."_s);
    r.cautare->setFixedWidth(220);
    // textChanged also comes when code sets the text, so filling the field from the screen runs
    // laSchimbare too.
    QObject::connect(r.cautare, &QLineEdit::textChanged, r.rand, [cautare, laSchimbare](const QString &text) {
        *cautare = text;
        laSchimbare();
    });
    r.layout->addWidget(r.cautare);
    r.clasa = new QComboBox(r.rand);
    r.clasa->setObjectName(u"comboClasa"_s);
    r.clasa->setPlaceholderText(u"Clasă"_s);
    r.clasa->setMinimumWidth(160);
    // The struct is returned by value, so the handler captures the combo's pointer and not the
    // local struct.
    QComboBox *combo = r.clasa;
    // Entry 0 is the "all classes" line umpleClase puts first, so it and -1 both store no class;
    // index 2 stores the text of the third entry.
    QObject::connect(combo, &QComboBox::activated, r.rand, [combo, clasa, laSchimbare](int index) {
        *clasa = index <= 0 ? std::nullopt : std::optional<QString>(combo->itemText(index));
        laSchimbare();
    });
    r.layout->addWidget(r.clasa);
    return r;
}

// Closes the row: the stretch added after the button packs what came before to the left, so the
// row's other filters have to be added before this call.
QPushButton *adaugaExport(const RandFiltreAbsente &rand)
{
    auto *buton = new QPushButton(u"Export Excel"_s, rand.rand);
    buton->setObjectName(u"exportExcel"_s);
    rand.layout->addWidget(buton);
    rand.layout->addStretch(1);
    return buton;
}

QLabel *etichetaSumar(QWidget *parent)
{
    auto *l = new QLabel(parent);
    l->setObjectName(u"sumar"_s);
    l->setContentsMargins(14, 2, 14, 6);
    l->setStyleSheet(u"font-weight:600;"_s);
    return l;
}

QLabel *mesajCorp(const QString &text, const QString &nume, const QString &culoare, QWidget *parent)
{
    auto *l = new QLabel(text, parent);
    l->setObjectName(nume);
    // Error messages land here too, and plain text shows them literally even if they contain tags.
    l->setTextFormat(Qt::PlainText);
    l->setWordWrap(true);
    l->setAlignment(Qt::AlignCenter);
    kit::textInCuloare(l, QColor(culoare));
    l->setStyleSheet(u"font-size:11pt;padding:24px;"_s);
    return l;
}

CorpRaport corpRaport(const QString &indiciu, QWidget *parent)
{
    CorpRaport corp;
    corp.stiva = new QStackedWidget(parent);
    // The loading page has to be added first, because CorpRaport::arata selects it by index 0; the
    // other two are selected by pointer.
    corp.stiva->addWidget(kit::paginaIncarcare(corp.stiva));
    corp.eroare = mesajCorp(QString(), u"eroare"_s, u"#D32F2F"_s, corp.stiva);
    corp.stiva->addWidget(corp.eroare);
    corp.indiciu = mesajCorp(indiciu, u"indiciu"_s, u"#757575"_s, corp.stiva);
    corp.stiva->addWidget(corp.indiciu);
    return corp;
}

// Picks the page by priority: loading, then an error, then the hint shown before a first load.
// False means none applies and the stack is left as it was, so the caller has to show its own
// content; that is the answer for no loading, an empty error and incarcat true.
bool CorpRaport::arata(bool incarca, const QString &textEroare, bool incarcat) const
{
    eroare->setText(u"Eroare: "_s + textEroare);
    if (incarca)
        stiva->setCurrentIndex(0);
    else if (!textEroare.isEmpty())
        stiva->setCurrentWidget(eroare);
    else if (!incarcat)
        stiva->setCurrentWidget(indiciu);
    else
        return false;
    return true;
}

void umpleClase(QComboBox *combo, const QStringList &clase, const std::optional<QString> &aleasa)
{
    // Refilling and reselecting would otherwise send index changes to the combo's listeners as if
    // the class had changed.
    const QSignalBlocker blocat(combo);
    combo->clear();
    combo->addItem(u"Toate clasele"_s);
    combo->addItems(clase);
    // Index -1 shows the combo's placeholder. It results both from no chosen class and from one
    // that is not in the new list, where findText gives -1.
    combo->setCurrentIndex(aleasa ? combo->findText(*aleasa) : -1);
}

// Runs one load: marks it as started, awaits the request, stores the result or the error, and
// calls arata before and after. The callbacks come by value, so the coroutine keeps them through
// the wait. The pointers in stare must stay valid as long as the screen does.
QCoro::Task<> incarcaRaport(QWidget *ecran, StareRaport stare, std::function<void()> arata,
                            std::function<QCoro::Task<QJsonObject>(UserSession sesiune)> cerere,
                            std::function<void(const QJsonObject &raspuns)> citeste)
{
    const std::optional<UserSession> sesiune = authProvider().state().session;
    // Without a session only the error is written; the loading and loaded flags keep their values.
    if (!sesiune) {
        *stare.eroare = u"Sesiune expirată."_s;
        arata();
        co_return;
    }
    // Taken before the wait, so that it turns null if the screen is destroyed meanwhile.
    QPointer<QWidget> self(ecran);
    *stare.seIncarca = true;
    stare.eroare->clear();
    arata();
    QString eroare;
    QJsonObject raspuns;
    try {
        raspuns = co_await cerere(*sesiune);
    } catch (const std::exception &e) {
        // Only noted here: the state may not be written until the screen is known to be alive.
        eroare = mesajFaraPrefix(e);
    }
    // The state and the callbacks can belong to the screen, so none of them is touched once it is
    // gone.
    if (!self)
        co_return;
    *stare.seIncarca = false;
    // The answer is read before the loaded flag is set. A failure leaves that flag alone, so data
    // from an earlier load still counts as loaded once the error is cleared.
    if (eroare.isEmpty()) {
        citeste(raspuns);
        *stare.incarcat = true;
    } else {
        *stare.eroare = eroare;
    }
    arata();
}

QString mesajFaraPrefix(const std::exception &e)
{
    QString mesaj = mesajEroare(e);
    // Removes the first occurrence wherever it stands, 11 characters with the colon and the space,
    // and keeps what precedes it: "A: Exception: B" becomes "A: B".
    const qsizetype la = mesaj.indexOf(u"Exception: "_s);
    if (la >= 0)
        mesaj.remove(la, 11);
    return mesaj;
}

std::function<bool(const QString &)> faraMotiv(const std::function<bool(const QString &, QString *)> &deschizator)
{
    // An empty opener stays empty instead of being wrapped, because a wrapper would look like a
    // real one and throw when called.
    if (!deschizator)
        return {};
    // Captures a copy, since the returned function can outlive the reference passed in; the reason
    // the opener gives is dropped.
    return [deschizator](const QString &cale) {
        QString motiv;
        return deschizator(cale, &motiv);
    };
}

// Writes the file first and looks at the screen afterwards, so a hidden screen loses only the
// message, not the export. The screen is dereferenced on both paths and must still exist.
void salveazaExport(QWidget *ecran, const QString &numeFisier, const QByteArray &bytes, const QString &mesajSalvat,
                    const std::function<bool(const QString &, QString *)> &deschizator)
{
    QString cale;
    try {
        cale = platform::saveToDownloads(numeFisier, bytes);
    } catch (const std::exception &e) {
        if (ecran->isVisible())
            kit::snack(ecran, u"Eroare export: "_s + mesajFaraPrefix(e), rapoarte_secretar::kRosu);
        return;
    }
    if (!ecran->isVisible())
        return;
    kit::deschideSiAnunta(ecran, cale,
                          {.text = mesajSalvat,
                           .fond = rapoarte_secretar::kVerde,
                           .fondNedeschis = rapoarte_secretar::kGriAlbastru,
                           .deschizator = faraMotiv(deschizator)});
}

// Each step stops the export with its own message: nothing to export, then a failed generation,
// then, inside salveazaExport, a failed save. The callbacks are not called when nimic is true.
void exportaAbsente(QWidget *ecran, bool nimic, const std::function<ExportAbsente()> &genereaza,
                    const std::function<QString()> &numeFisier,
                    const std::function<bool(const QString &, QString *)> &deschizator)
{
    if (nimic) {
        kit::snack(ecran, u"Nimic de exportat."_s, rapoarte_secretar::kPortocaliu);
        return;
    }
    ExportAbsente fisier;
    try {
        fisier = genereaza();
    } catch (const std::exception &) {
        kit::snack(ecran, u"Eroare la generarea Excel."_s, rapoarte_secretar::kRosu);
        return;
    }
    // Asked for only after generation succeeded, and kept so that the saved file and the message
    // carry the same name.
    const QString nume = numeFisier();
    salveazaExport(ecran, nume, fisier.bytes, u"Excel salvat: "_s + nume + u" ("_s + fisier.numar + u")"_s, deschizator);
}

} // namespace rapoarte_ecrane
