/*
 * Builds labelled form fields, drop-downs and a save row, each field carrying its own hidden error
 * label. Checks run only through valideaza: the free function walks the widgets under a form and
 * asks every Camp and Alegere to check itself, show its message and report it. An empty message
 * means that the value passes, and this convention holds throughout.
 */
#include "screens/mru/mru_formular.h"

#include "foundation/json_util.h"
#include "screens/mru/mru_ui.h"
#include "widgets/inel_progres.h"
#include "widgets/tema.h"
#include "widgets/text_crescator.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTimer>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace mru_formular {

namespace {

QLabel *etichetaFormular(const QString &t, bool obligatoriu, QWidget *parent)
{
    auto *l = new QLabel(obligatoriu ? t + u" *"_s : t, parent);
    l->setObjectName(u"eticheta"_s);
    l->setTextFormat(Qt::PlainText);
    kit::ton(l, kit::Ton::secundar);
    l->setStyleSheet(u"font-size:11px;"_s);
    return l;
}

QLabel *eroareFormular(QWidget *parent)
{
    auto *l = new QLabel(parent);
    l->setObjectName(u"eroareCamp"_s);
    l->setTextFormat(Qt::PlainText);
    kit::ton(l, kit::Ton::eroare);
    l->setStyleSheet(u"font-size:11px;"_s);
    l->hide();
    return l;
}

// An empty text hides the label, so a field that passes on a second check loses its old message
// and the space it took.
void aratEroareFormular(QLabel *l, const QString &t)
{
    l->setText(t);
    l->setVisible(!t.isEmpty());
}

} // namespace

Camp::Camp(const QString &eticheta, OptiuniCamp optiuni, QWidget *parent)
    : QWidget(parent), m_optiuni(std::move(optiuni)), m_eroare(eroareFormular(this))
{
    setObjectName(u"camp"_s);
    setProperty("eticheta", eticheta);
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 10);
    col->setSpacing(2);
    col->addWidget(etichetaFormular(eticheta, m_optiuni.obligatoriu, this));
    // Masking is an echo mode of QLineEdit, so a hidden field stays on one line whatever linii
    // says: linii = 3 with ascuns still gives a line edit. Exactly one of m_linie and m_zona is
    // set, and the other methods choose by testing m_linie.
    if (m_optiuni.linii > 1 && !m_optiuni.ascuns) {
        m_zona = new kit::TextCrescator(this, m_optiuni.linii);
        m_zona->setAccessibleName(eticheta);
        col->addWidget(m_zona);
    } else {
        m_linie = new QLineEdit(this);
        m_linie->setAccessibleName(eticheta);
        if (m_optiuni.ascuns)
            m_linie->setEchoMode(QLineEdit::Password);
        if (m_optiuni.cifre) {
            // The pattern also matches an empty text; whether the field may be left empty is
            // decided in valideaza.
            m_linie->setValidator(new QRegularExpressionValidator(QRegularExpression(u"[0-9]*"_s), m_linie));
            m_linie->setInputMethodHints(Qt::ImhDigitsOnly);
        }
        col->addWidget(m_linie);
    }
    // Lets setFocus() on the whole field land in its editor. The cast gives both branches of the
    // conditional a common type.
    setFocusProxy(m_linie ? static_cast<QWidget *>(m_linie) : m_zona);
    if (!m_optiuni.ajutor.isEmpty()) {
        auto *a = mru_ui::text(m_optiuni.ajutor, this, u"color:#757575;font-size:11px;"_s, u"ajutor"_s);
        col->addWidget(a);
    }
    col->addWidget(m_eroare);
}

QString Camp::text() const
{
    return m_linie ? m_linie->text() : m_zona->text();
}

void Camp::setText(const QString &text)
{
    if (m_linie)
        m_linie->setText(text);
    else
        m_zona->setText(text);
}

void Camp::setDoarCitire(bool doarCitire)
{
    if (m_linie)
        m_linie->setReadOnly(doarCitire);
    else
        m_zona->setReadOnly(doarCitire);
}

QString Camp::valideaza()
{
    // The checks see the trimmed text, so a required field holding only spaces fails; text() still
    // returns what was typed, spaces included. An optional field left empty does reach extra,
    // which must therefore cope with an empty string.
    const QString t = text().trimmed();
    QString e;
    if (m_optiuni.obligatoriu && t.isEmpty())
        e = u"Câmp obligatoriu"_s;
    else if (m_optiuni.extra)
        e = m_optiuni.extra(t);
    aratEroareFormular(m_eroare, e);
    return e;
}

QString Camp::eroare() const
{
    // isHidden tells whether the label itself was hidden, whereas isVisible would also be false
    // when the form around it is not on screen, and the error would seem gone.
    return m_eroare->isHidden() ? QString() : m_eroare->text();
}

Camp *camp(const QString &eticheta, QWidget *parent, OptiuniCamp optiuni)
{
    return new Camp(eticheta, std::move(optiuni), parent);
}

Alegere::Alegere(const QString &eticheta, std::optional<int> valoare, const QList<QJsonObject> &lista,
                 std::function<void(int)> laSchimbare, bool obligatoriu, QWidget *parent)
    : QWidget(parent), m_obligatoriu(obligatoriu), m_combo(new QComboBox(this)), m_eroare(eroareFormular(this))
{
    setObjectName(u"alegere"_s);
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 10);
    col->setSpacing(2);
    col->addWidget(etichetaFormular(eticheta, obligatoriu, this));
    m_combo->setAccessibleName(eticheta);
    // Keeps the box's preferred width from growing with the longest name in the list.
    m_combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_combo->setMinimumContentsLength(8);
    for (const QJsonObject &o : lista) {
        bool ok = false;
        // An entry whose id does not read as an integer is left out of the list without a message.
        const int id = json::textForm(o.value(u"id"_s)).toInt(&ok);
        if (ok)
            m_combo->addItem(json::textForm(o.value(u"nume"_s)), id);
    }
    // Adding the first item to an empty combo box selects it, so "no choice" has to be set
    // explicitly. findData also gives -1 for an id that is not in the list.
    m_combo->setCurrentIndex(valoare ? m_combo->findData(*valoare) : -1);
    col->addWidget(m_combo);
    col->addWidget(m_eroare);
    // activated is emitted for the user's choices only, so setting the index from code does not
    // call laSchimbare. It also comes when the current entry is picked again.
    connect(m_combo, &QComboBox::activated, this, [this, laSchimbare = std::move(laSchimbare)](int i) {
        if (laSchimbare && i >= 0)
            laSchimbare(m_combo->itemData(i).toInt());
    });
}

std::optional<int> Alegere::valoare() const
{
    if (m_combo->currentIndex() < 0)
        return std::nullopt;
    return m_combo->currentData().toInt();
}

QString Alegere::valideaza()
{
    const QString e = m_obligatoriu && !valoare() ? u"Alegeți o valoare"_s : QString();
    aratEroareFormular(m_eroare, e);
    return e;
}

QString Alegere::eroare() const
{
    return m_eroare->isHidden() ? QString() : m_eroare->text();
}

Alegere *alegere(const QString &eticheta, std::optional<int> valoare, const QList<QJsonObject> &lista,
                 std::function<void(int)> laSchimbare, QWidget *parent, bool obligatoriu)
{
    return new Alegere(eticheta, valoare, lista, std::move(laSchimbare), obligatoriu, parent);
}

QList<QJsonObject> lista(const QJsonObject &raspuns, const QString &cheie)
{
    QList<QJsonObject> rezultat;
    // A missing key or a value that is not an array gives no turns of the loop; an element that is
    // not an object becomes an empty one, so the count stays that of the array.
    for (const QJsonValue &v : raspuns.value(cheie).toArray())
        rezultat.append(v.toObject());
    return rezultat;
}

bool valideaza(QWidget *formular)
{
    bool bun = true;
    // The call stands to the left of && so that it runs even after a failure. With the operands
    // swapped, the first bad field would stop the later ones from showing their errors.
    for (Camp *c : formular->findChildren<Camp *>())
        bun = c->valideaza().isEmpty() && bun;
    for (Alegere *a : formular->findChildren<Alegere *>())
        bun = a->valideaza().isEmpty() && bun;
    return bun;
}

RandSalvare butonSalvare(const std::optional<QString> &eroare, std::function<void()> salveaza, bool ocupat,
                         const QString &eticheta, QWidget *parent)
{
    auto *rand = new QWidget(parent);
    rand->setObjectName(u"randSalvare"_s);
    auto *r = new QHBoxLayout(rand);
    r->setContentsMargins(0, 0, 0, 0);
    r->setSpacing(12);
    auto *text = mru_ui::text(eroare.value_or(QString()), rand, u"color:#B71C1C;"_s, u"eroareSalvare"_s);
    r->addWidget(text, 1);
    auto *b = new QPushButton(eticheta, rand);
    b->setObjectName(u"salveaza"_s);
    b->setProperty("role", u"primary"_s);
    b->setEnabled(!ocupat);
    // With a button 36 high, the ring of 16 sits at y = 10 and spans x from 10 to 26, inside the
    // 32 pixels of padding. The maximum keeps y from going negative on a very low button.
    if (ocupat) {
        // The ring sits where the icon would be.
        b->setStyleSheet(u"QPushButton{padding-left:32px;}"_s);
        auto *inel = new kit::InelProgres(16, Qt::white, b);
        inel->move(10, std::max(0, (b->sizeHint().height() - 16) / 2));
    } else {
        b->setIcon(mru_ui::icon(u"save"_s, Qt::white));
    }
    // With rand as the context, the connection ends when the row is destroyed, even if the
    // callback's other owners live on.
    QObject::connect(b, &QPushButton::clicked, rand, [salveaza = std::move(salveaza)] {
        if (salveaza)
            salveaza();
    });
    r->addWidget(b);
    return {rand, text, b};
}

} // namespace mru_formular
