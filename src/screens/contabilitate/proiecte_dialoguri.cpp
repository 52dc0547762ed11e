/*
 * Builds the edit dialogs of the projects register and the small widgets they share. A project,
 * contract or value dialog copies its record into a form object held by shared_ptr; the fields
 * write into that form as the user types, and saving checks it, turns it into JSON and hands it to
 * the caller's `salveaza`. The unit dialog differs: it saves nothing and just exposes the chosen
 * id. Since the form is owned by the fields' handlers, it lives as long as the dialog does.
 */
#include "screens/contabilitate/proiecte_dialoguri.h"

#include "foundation/api_errors.h"
#include "core/ceas.h"
#include "foundation/json_util.h"
#include "widgets/campuri_formular.h"
#include "widgets/dialog_salvare.h"
#include "widgets/dialog_simplu.h"
#include "widgets/garda_modificari.h"
#include "widgets/lista_carduri.h"
#include "widgets/pictograme.h"
#include "widgets/selector_data.h"
#include "widgets/subsol_dialog.h"
#include "widgets/tema.h"
#include "widgets/text_crescator.h"
#include "widgets/tooltip_intarziat.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

// "n / max" under a field whose count is shown.
QLabel *numaratoareProiecte(QWidget *parinte)
{
    auto *l = new QLabel(parinte);
    l->setObjectName(u"numar"_s);
    l->setAlignment(Qt::AlignRight);
    kit::ton(l, kit::Ton::secundar);
    l->setStyleSheet(u"font-size:8.5pt;"_s);
    return l;
}

// The dialog's own save: the form's check first, then the caller's save of the result.
QCoro::Task<> salvareVerificata(QString eroare, QJsonObject rezultat, SalvareDialog salveaza)
{
    // A failed check is thrown just as a refusal from the server would be, so both reach the
    // dialog by the same path and it stays open. The parameters are taken by value because this
    // coroutine may still be suspended after the handler that started it has returned.
    if (!eroare.isEmpty())
        throw ApiMesajError(eroare);
    co_await salveaza(std::move(rezultat));
}

// Esc and the title bar's close ask while the form differs from what it opened with; its
// "Salvează" is the question's. (A contract's dialog discards on any close, as "Renunță" does.)
template<typename F>
void pazesteFormular(kit::DialogSalvare *d, std::shared_ptr<F> f, QJsonObject (*rezultat)(const F &))
{
    // The form is compared by its result, not by a "touched" flag: typing a letter and deleting it
    // again leaves no difference and asks nothing. This has to run after the form is filled from
    // the record, or the opening values would themselves count as changes.
    const QJsonObject initial = rezultat(*f);
    auto *garda = new kit::GardaModificari(d, [f, rezultat, initial] { return rezultat(*f) != initial; });
    garda->setButonSalvare(d->butonSalveaza());
}

kit::DialogSalvare *dialogProiecte(const QString &titlu, int latime, QWidget *parinte)
{
    auto *d = new kit::DialogSalvare(titlu, latime, parinte);
    d->setTextAnuleaza(u"Renunță"_s);
    // The dialog frees itself on closing, so callers must not keep its pointer beyond that.
    d->setAttribute(Qt::WA_DeleteOnClose);
    d->continut()->addWidget(kit::titluInDialog(titlu, d));
    return d;
}

// The two dates side by side and "Valid", then "Salvează" wired to the form's check and
// result: what the project and contract dialogs share.
template<typename F>
void dateValidSalvare(kit::DialogSalvare *d, std::shared_ptr<F> f, QString (*verifica)(const F &),
                      QJsonObject (*rezultat)(const F &), SalvareDialog salveaza)
{
    // The content layout belongs to an inner page, and the fields are made children of that page
    // rather than of the dialog. The handlers capture `f` by value, which shares ownership of the
    // one form instead of copying it.
    QWidget *pagina = d->continut()->parentWidget();
    auto *date = new QHBoxLayout;
    date->addWidget(new _CampData(u"Data start"_s, f->start, [f](const QString &t) { f->start = t; }, pagina));
    date->addWidget(new _CampData(u"Data stop"_s, f->stop, [f](const QString &t) { f->stop = t; }, pagina));
    d->continut()->addLayout(date);
    auto *valid = new QCheckBox(u"Valid"_s, pagina);
    valid->setObjectName(u"pro_valid"_s);
    valid->setChecked(f->valid);
    QObject::connect(valid, &QCheckBox::toggled, d, [f](bool v) { f->valid = v; });
    d->continut()->addWidget(valid);
    d->butonSalveaza()->setObjectName(u"pro_salveaza"_s);
    // The form is read when the button is pressed, not when this is wired, so the latest edits are
    // checked and sent. The result is built even if the check fails, but salvareVerificata()
    // throws before using it. Pressing again after a refusal starts over from the current form.
    d->setSalvare([f, verifica, rezultat, salveaza] { return salvareVerificata(verifica(*f), rezultat(*f), salveaza); });
}

} // namespace

QLabel *linieMesaj(const _MesajLinie &mesaj, QWidget *parinte)
{
    auto *l = new QLabel(parinte);
    l->setObjectName(u"mesajLinie"_s);
    // The message can carry text from the server or names typed by users; as plain text, a "<" in
    // it is shown and not read as markup.
    l->setTextFormat(Qt::PlainText);
    l->setWordWrap(true);
    l->setText((mesaj.succes ? u"✓ "_s : u"⚠ "_s) + mesaj.text);
    kit::ton(l, mesaj.succes ? kit::Ton::succes : kit::Ton::eroare);
    return l;
}

QLabel *_eticheta(const QString &text, const QColor &culoare, QWidget *parinte)
{
    auto *l = new QLabel(text, parinte);
    l->setTextFormat(Qt::PlainText);
    kit::insignaInCuloare(l, QColor(culoare));
    // Maximum width keeps the label as narrow as its text, so a row's spare space goes to the
    // stretch beside it.
    l->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    return l;
}

// ---- date field

_CampData::_CampData(const QString &eticheta, QString text, std::function<void(const QString &)> laSchimbare,
                     QWidget *parent)
    : QWidget(parent), m_text(std::move(text)), m_laSchimbare(std::move(laSchimbare))
{
    setObjectName(u"campDataProiect"_s);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(2);
    col->addWidget(kit::etichetaCamp(eticheta, this));
    kit::SelectorData::Optiuni optiuni;
    optiuni.poateFiGol = true;
    optiuni.gol = u"—"_s;
    optiuni.goleste = u"Fără dată"_s;
    // Only the first ten characters are parsed, so a stored "2024-03-15T00:00:00" gives 15 March
    // 2024. m_text itself keeps the full stored text until the user changes the field, so opening
    // a dialog does not alter the value. An empty text gives an invalid date and the field starts
    // empty.
    const QDate zi = QDate::fromString(m_text.left(10), u"yyyy-MM-dd"_s);
    m_camp = new kit::SelectorData(contabilitate::limiteProiecte(), zi.isValid() ? std::optional(zi) : std::nullopt,
                                   optiuni, this);
    m_camp->camp()->setAccessibleName(eticheta);
    m_camp->butonCalendar()->setObjectName(u"alegeDataProiect"_s);
    m_camp->butonCalendar()->setToolTip(u"Alege data"_s);
    m_camp->butonGoleste()->setObjectName(u"faraData"_s);
    // A stored text that is no day stays as it came until it is changed.
    if (!zi.isValid() && !m_text.isEmpty())
        m_camp->camp()->setText(m_text);
    col->addWidget(m_camp);
    // The form takes a day as yyyy-MM-dd and an emptied field as no date; a text that is not
    // yet a day hands on nothing and the field says why.
    connect(m_camp, &kit::SelectorData::schimbata, this, [this](std::optional<QDate> data) {
        if (data)
            m_text = contabilitate::iso(*data);
        else if (m_camp->camp()->text().trimmed().isEmpty())
            m_text.clear();
        else
            return;
        m_laSchimbare(m_text);
    });
}

// ---- unit dialog

_DialogUnitate::_DialogUnitate(const QJsonObject &registru, QWidget *parent) : QDialog(parent), m_registru(registru)
{
    // The choice lives in m_ales and not in the list, whose rows are rebuilt at every keystroke of
    // the search. A unit chosen and then filtered out of view therefore remains chosen, and
    // "Adaugă" stays enabled.
    setObjectName(u"dialogUnitate"_s);
    setWindowTitle(u"Adaugă unitatea"_s);
    setAttribute(Qt::WA_DeleteOnClose);
    resize(480, 460);
    auto *l = new QVBoxLayout(this);
    auto *titlu = new QLabel(u"Adaugă unitatea"_s, this);
    titlu->setStyleSheet(u"font-size:14pt;font-weight:bold;"_s);
    l->addWidget(titlu);
    m_cautare = new QLineEdit(this);
    m_cautare->setObjectName(u"cautaUnitateNoua"_s);
    m_cautare->setPlaceholderText(u"Caută unitatea"_s);
    m_cautare->setClearButtonEnabled(true);
    connect(m_cautare, &QLineEdit::textChanged, this, [this] { _redeseneaza(); });
    l->addWidget(m_cautare);
    // Tab from the search reaches the units; a click or Enter chooses one.
    m_lista = new kit::ListaCarduri(this);
    m_lista->setObjectName(u"unitatiDeAles"_s);
    m_lista->setAccessibleName(u"Unități"_s);
    connect(m_lista, &kit::ListaCarduri::deschide, this, [this](int rand) {
        if (rand < 0 || rand >= m_lista->model()->rowCount())
            return;
        // The conversion is sound because _redeseneaza() leaves out units without an id, so a
        // listed row has one. The redraw that follows moves the filled radio icon to the new row.
        m_ales = m_lista->model()->rand(rand).id.toInt();
        m_adauga->setEnabled(true);
        _redeseneaza();
    });
    l->addWidget(m_lista, 1);
    auto *butoane = kit::subsolDialog(this);
    butoane->addButton(u"Renunță"_s, QDialogButtonBox::RejectRole)->setObjectName(u"renunta"_s);
    m_adauga = butoane->addButton(u"Adaugă"_s, QDialogButtonBox::AcceptRole);
    m_adauga->setObjectName(u"adaugaUnitatea"_s);
    m_adauga->setEnabled(false);
    connect(butoane, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(butoane, &QDialogButtonBox::accepted, this, &QDialog::accept);
    l->addWidget(butoane);
    m_cautare->setFocus();
    _redeseneaza();
}

void _DialogUnitate::_redeseneaza()
{
    QList<kit::RandCard> randuri;
    for (const QJsonObject &u : contabilitate::unitatiDeAles(m_registru, m_cautare->text())) {
        const std::optional<int> id = contabilitate::idDin(u.value(u"id_unit_sc"_s));
        if (!id)
            continue;
        // Both sides are optionals, but `id` is known to be set here, so while nothing is chosen
        // (m_ales empty) no row can match. At most the rows carrying the chosen id are drawn as
        // checked and bold.
        const bool ales = id == m_ales;
        kit::RandCard r;
        r.id = *id;
        r.icon = ales ? u"radio_button_checked"_s : u"radio_button_unchecked"_s;
        r.culoareIcon = ales ? QColor(0xFF1565C0) : QColor(0xFF757575);
        r.titlu = json::text(u, u"unitate");
        r.titluBold = ales;
        randuri.append(std::move(r));
    }
    m_lista->setRanduri(std::move(randuri));
    m_lista->arataRanduri(u"Nicio unitate nu corespunde căutării."_s);
}

// ---- project dialog

kit::DialogSalvare *_DialogProiect(const std::optional<QJsonObject> &proiect, SalvareDialog salveaza, QWidget *parinte)
{
    auto *d = dialogProiecte(proiect ? u"Modifică proiectul"_s : u"Proiect nou"_s, 520, parinte);
    d->setObjectName(u"dialogProiect"_s);
    d->resize(560, 380);
    auto f = std::make_shared<contabilitate::FormularProiect>(contabilitate::formularProiect(proiect));
    QWidget *pagina = d->continut()->parentWidget();
    d->continut()->addWidget(kit::etichetaCamp(u"Denumirea proiectului"_s, pagina));
    auto *denumire = new kit::TextCrescator(pagina, 2);
    denumire->setObjectName(u"pro_denumire"_s);
    denumire->setText(f->denumire);
    d->continut()->addWidget(denumire);
    auto *numar = numaratoareProiecte(pagina);
    d->continut()->addWidget(numar);
    // The count is in UTF-16 units, as QString::size() gives it, and the limit below cuts in the
    // same units. A character outside the basic plane, such as an emoji, counts as two.
    const auto numara = [numar, denumire] { numar->setText(u"%1 / 240"_s.arg(denumire->text().size())); };
    numara();
    QObject::connect(denumire, &QTextEdit::textChanged, d, [d, f, denumire, numara] {
        // QTextEdit has no maximum length, so the limit is enforced after the fact. Pasting up to
        // 250 characters cuts the text to 240 and writes it back; if that fires textChanged again,
        // the nested pass finds 240, does not cut and so cannot recurse further. The form and the
        // counter are updated after the cut, so neither keeps the longer text.
        QString text = denumire->text();
        if (text.size() > 240) {
            text.truncate(240);
            denumire->setText(text);
        }
        f->denumire = text;
        numara();
        d->ascundeEroare();
    });
    // This call moves `salveaza` away, so nothing below may use it. The guard comes after it
    // because it needs the dialog's save button, which by then carries its name and action.
    dateValidSalvare(d, f, &contabilitate::verificaProiect, &contabilitate::rezultatProiect, std::move(salveaza));
    pazesteFormular(d, f, &contabilitate::rezultatProiect);
    denumire->setFocus();
    return d;
}

// ---- contract dialog

namespace {

QComboBox *alegereContract(const contabilitate::Alegere &a, const QJsonObject &registru,
                           std::shared_ptr<contabilitate::FormularContract> f, int index, QWidget *parinte)
{
    auto *c = new QComboBox(parinte);
    c->setObjectName(u"pro_"_s + a.cheie);
    c->setMinimumContentsLength(18);
    c->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    c->addItem(u"— necompletat —"_s);
    // `index` is the position in contabilitate::alegeri(), and f->alese runs parallel to it: the
    // list in the form needs an entry for each choice, in the same order, or at() asserts or reads
    // out of range.
    const std::optional<int> curent = f->alese.at(index);
    for (const QJsonObject &v : contabilitate::intrariOferite(contabilitate::_valori(registru, a.cheie), curent)) {
        const std::optional<int> id = contabilitate::idDin(v.value(u"id"_s));
        c->addItem(json::text(v, u"denumire"), id.value_or(0));
        c->setItemData(c->count() - 1, kit::tooltipSimplu(json::text(v, u"denumire")), Qt::ToolTipRole);
        if (curent && id == curent)
            c->setCurrentIndex(c->count() - 1);
    }
    // activated fires when the user picks an entry, not on setCurrentIndex(), so filling the box
    // leaves the form alone. Index 0 is "— necompletat —", carries no id and is stored as no
    // choice; a later entry stores the id kept in its item data.
    QObject::connect(c, &QComboBox::activated, c, [c, f, index](int i) {
        f->alese[index] = i == 0 ? std::nullopt : std::optional<int>(c->itemData(i).toInt());
    });
    return c;
}

QLineEdit *campTextContract(const QString &nume, const QString &text, int maxim, QWidget *parinte)
{
    auto *e = new QLineEdit(text, parinte);
    e->setObjectName(nume);
    e->setMaxLength(maxim);
    return e;
}

} // namespace

kit::DialogSalvare *_DialogContract(const std::optional<QJsonObject> &contract, const QJsonObject &registru,
                                    SalvareDialog salveaza, QWidget *parinte)
{
    auto *d = dialogProiecte(contract ? u"Modifică contractul de finanțare"_s : u"Contract de finanțare nou"_s, 640,
                             parinte);
    d->setObjectName(u"dialogContract"_s);
    d->resize(680, 470);
    auto f = std::make_shared<contabilitate::FormularContract>(contabilitate::formularContract(contract));
    QWidget *pagina = d->continut()->parentWidget();
    auto *grila = new QGridLayout;
    grila->addWidget(kit::etichetaCamp(u"Nr. contract de finanțare"_s, pagina), 0, 0);
    grila->addWidget(kit::etichetaCamp(u"Cod proiect"_s, pagina), 0, 1);
    auto *nr = campTextContract(u"pro_contract"_s, f->nr, 200, pagina);
    auto *cod = campTextContract(u"pro_cod_proiect"_s, f->cod, 145, pagina);
    // textEdited reports typing but not setText(), so the form changes through the user alone. An
    // edit of the number also hides the error line, since its message may be about the old value.
    QObject::connect(nr, &QLineEdit::textEdited, d, [d, f](const QString &t) {
        f->nr = t;
        d->ascundeEroare();
    });
    QObject::connect(cod, &QLineEdit::textEdited, d, [f](const QString &t) { f->cod = t; });
    grila->addWidget(nr, 1, 0);
    grila->addWidget(cod, 1, 1);
    const QList<contabilitate::Alegere> &alegeri = contabilitate::alegeri();
    for (int i = 0; i < alegeri.size(); ++i) {
        // The choices fill two columns, with a label row above a field row, below the number and
        // code that take rows 0 and 1. For i = 0 and 1 the label is in row 2 and the box in row 3;
        // i = 3 gives 2 + 1 * 2 = 4, so its label is at row 4, its box at row 5, both in column 1.
        const int rand = 2 + (i / 2) * 2;
        grila->addWidget(kit::etichetaCamp(alegeri.at(i).eticheta, pagina), rand, i % 2);
        grila->addWidget(alegereContract(alegeri.at(i), registru, f, i, pagina), rand + 1, i % 2);
    }
    d->continut()->addLayout(grila);
    dateValidSalvare(d, f, &contabilitate::verificaContract, &contabilitate::rezultatContract, std::move(salveaza));
    nr->setFocus();
    return d;
}

// ---- value dialog

kit::DialogSalvare *_DialogNomenclator(const QString &titlu, bool areValid, const std::optional<QJsonObject> &valoare,
                                       SalvareDialog salveaza, QWidget *parinte)
{
    auto *d = dialogProiecte(titlu, 440, parinte);
    d->setObjectName(u"dialogNomenclator"_s);
    auto f = std::make_shared<contabilitate::FormularValoare>(contabilitate::formularValoare(valoare));
    QWidget *pagina = d->continut()->parentWidget();
    d->continut()->addWidget(kit::etichetaCamp(u"Denumirea"_s, pagina));
    auto *denumire = new QLineEdit(f->denumire, pagina);
    denumire->setObjectName(u"nom_denumire"_s);
    denumire->setMaxLength(145);
    d->continut()->addWidget(denumire);
    auto *numar = numaratoareProiecte(pagina);
    numar->setText(u"%1 / 145"_s.arg(f->denumire.size()));
    d->continut()->addWidget(numar);
    QObject::connect(denumire, &QLineEdit::textChanged, d, [f, numar](const QString &t) {
        f->denumire = t;
        numar->setText(u"%1 / 145"_s.arg(t.size()));
    });
    // Without `areValid` the checkbox is left out, and f->valid keeps the value that
    // formularValoare() gave it, so the result is built the same way for both kinds of list.
    if (areValid) {
        auto *valid = new QCheckBox(u"Valid (se poate alege la contracte)"_s, pagina);
        valid->setObjectName(u"nom_valid"_s);
        valid->setChecked(f->valid);
        QObject::connect(valid, &QCheckBox::toggled, d, [f](bool v) { f->valid = v; });
        d->continut()->addWidget(valid);
    }
    d->butonSalveaza()->setObjectName(u"nom_salveaza"_s);
    // Wired here directly because dateValidSalvare() would also add the dates, which a value does
    // not have. The lambda owns a share of the form and its own copy of `salveaza`, so a second
    // press after a refusal works like the first.
    d->setSalvare([f, salveaza] {
        return salvareVerificata(contabilitate::verificaValoare(*f), contabilitate::rezultatValoare(*f), salveaza);
    });
    pazesteFormular(d, f, &contabilitate::rezultatValoare);
    denumire->setFocus();
    return d;
}
