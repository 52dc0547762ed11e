/*
 * Lays out a row of quick-observation chips, the cards of the observations sent and a free-text
 * band, and turns what the user does there into signals. Data comes in through afiseaza, which
 * keeps a copy of the observations in m_observatii so that a row number from the list's action can
 * be turned back into the whole observation. The free text is pulled, not pushed: textTrimis
 * carries no argument, so its receiver reads textIntrare and empties the line with golesteIntrare.
 * For the chips, the signals carry only a position in elev_detaliu::observatiiRapide().
 */
#include "screens/diriginte/observatii_tab.h"

#include "widgets/pictograme.h"

#include "core/cadre/student_detail_logic.h"
#include "widgets/flow_layout.h"
#include "widgets/lista_carduri.h"
#include "widgets/tooltip_intarziat.h"
#include "widgets/zona_derulata.h"

#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QContextMenuEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QStyle>
#include <QStyleHints>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// A quick observation: a click sends it, holding it down asks for a message first; from the
// keyboard Space sends it, Shift+Enter or the menu key asks for the message. Its emoji is
// drawn larger than its text.
class ChipObservatie final : public QPushButton
{
public:
    // May be empty: each place that calls it tests it first, and the two keyboard routes then fall
    // back to QPushButton's own handling.
    std::function<void()> onLung;

    ChipObservatie(const QString &emoji, const QString &text, QWidget *parent) : QPushButton(parent)
    {
        auto *layout = new QHBoxLayout(this);
        layout->setContentsMargins(10, 4, 10, 4);
        layout->setSpacing(4);
        // Two labels stand in for the button's own text, which QPushButton would draw in a single
        // font: 18 points for the emoji, 11 for the words.
        for (const auto &[continut, puncte] : {std::pair{emoji, 18}, std::pair{text, 11}}) {
            auto *label = new QLabel(continut, this);
            QFont font = label->font();
            font.setPointSize(puncte);
            label->setFont(font);
            // Mouse events go straight to the button, so its press and release handlers work
            // wherever on the chip the pointer is.
            label->setAttribute(Qt::WA_TransparentForMouseEvents);
            layout->addWidget(label);
        }
        // The button's own text stays empty, so a screen reader would have nothing to announce
        // without this name.
        setAccessibleName(text);
        m_timer.setSingleShot(true);
        // Fires while the mouse button is still down. The flag is set before the callback runs, so
        // the release is recognised as the end of a hold even if it arrives during the callback.
        QObject::connect(&m_timer, &QTimer::timeout, this, [this] {
            m_lung = true;
            setDown(false);
            if (onLung)
                onLung();
        });
    }

    // QPushButton would compute its size from its own text and icon, both empty here, so the size
    // has to come from the layout that holds the labels.
    QSize sizeHint() const override { return layout()->sizeHint(); }
    QSize minimumSizeHint() const override { return layout()->minimumSize(); }

protected:
    void keyPressEvent(QKeyEvent *event) override
    {
        const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
        if (enter && (event->modifiers() & Qt::ShiftModifier) && onLung) {
            onLung();
            return;
        }
        QPushButton::keyPressEvent(event);
    }
    void contextMenuEvent(QContextMenuEvent *event) override
    {
        // A right click raises this event too, but with a mouse reason; it goes to the base class,
        // so only the keyboard request asks for a message here.
        if (event->reason() != QContextMenuEvent::Keyboard || !onLung)
            return QPushButton::contextMenuEvent(event);
        onLung();
    }
    void mousePressEvent(QMouseEvent *event) override
    {
        // Clears a flag left over from a hold whose release never reached this button; otherwise
        // the next ordinary click would be swallowed.
        m_lung = false;
        // Only the left button starts a hold, and its length follows the platform's press-and-hold
        // setting instead of a fixed number.
        if (event->button() == Qt::LeftButton)
            m_timer.start(QGuiApplication::styleHints()->mousePressAndHoldInterval());
        QPushButton::mousePressEvent(event);
    }
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        // Stopped before anything else, so that a release before the interval ends stays a plain
        // click and the timer cannot fire afterwards.
        m_timer.stop();
        // The hold has already acted. Returning without calling the base class keeps QPushButton
        // from emitting clicked, so one gesture never gives both rapida and rapidaCuMesaj.
        if (m_lung) {
            m_lung = false;
            setDown(false);
            event->accept();
            return;
        }
        QPushButton::mouseReleaseEvent(event);
    }

private:
    QTimer m_timer;
    bool m_lung = false;
};

// `nume` becomes the object name that the page's style sheet selects on, for example "indiciu" for
// grey text; left empty, no such rule applies.
QLabel *text(const QString &continut, int puncte, QWidget *parent, const QString &nume = {})
{
    auto *label = new QLabel(continut, parent);
    label->setObjectName(nume);
    QFont font = label->font();
    font.setPointSize(puncte);
    label->setFont(font);
    label->setWordWrap(true);
    return label;
}

} // namespace

ObservatiiTab::ObservatiiTab(QWidget *parent) : QWidget(parent)
{
    setObjectName(u"observatiiTab"_s);
    // The colours depend on the dynamic property "tip": a chip whose value is neither "negativ"
    // nor "pozitiv" gets only the shared shape from the first rule.
    setStyleSheet(u"QPushButton#rapida{border-radius:14px;padding:0;font-weight:normal;min-width:0;min-height:0;}"
                  u"QPushButton#rapida[tip=\"negativ\"]{background:#FFEBEE;border:1px solid #E57373;}"
                  u"QPushButton#rapida[tip=\"negativ\"] QLabel{color:#B71C1C;background:transparent;}"
                  u"QPushButton#rapida[tip=\"pozitiv\"]{background:#E8F5E9;border:1px solid #81C784;}"
                  u"QPushButton#rapida[tip=\"pozitiv\"] QLabel{color:#1B5E20;background:transparent;}"
                  u"QLabel#indiciu{color:grey;} QLabel#informare{color:#546E7A;}"
                  u"QFrame#linie{color:#E0E0E0;}"
                  u"#bandaIntrare{background:#F5F5F5;border-top:1px solid #E0E0E0;}"
                  u"QLineEdit#intrareObservatie{border:1px solid #BDBDBD;border-radius:16px;padding:6px 12px;"
                  u"font-size:13pt;background:white;}"
                  u"QToolButton#trimiteText{background:#1565C0;border-radius:16px;padding:6px;}"_s);
    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);

    // The quick entries and the sent observations scroll together; the free-text band stays.
    QScrollArea *zona = kit::zonaDerulata(this);
    zona->setObjectName(u"zonaObservatii"_s);
    auto *pagina = new QWidget(zona);
    auto *pl = new QVBoxLayout(pagina);
    pl->setContentsMargins(0, 0, 0, 0);
    pl->setSpacing(0);
    auto *continut = new QWidget(pagina);
    auto *layout = new QVBoxLayout(continut);
    layout->setContentsMargins(12, 12, 12, 4);
    layout->setSpacing(8);

    auto *titlu = text(u"Observații rapide:"_s, 13, continut);
    QFont tf = titlu->font();
    tf.setBold(true);
    titlu->setFont(tf);
    layout->addWidget(titlu);

    auto *chips = new QWidget(continut);
    auto *flow = new kit::FlowLayout(chips, 8);
    const QList<elev_detaliu::ObservatieRapida> &rapide = elev_detaliu::observatiiRapide();
    // The position in this list is the identity both chip signals carry, so receivers must look it
    // up in the same list and order.
    for (int i = 0; i < rapide.size(); ++i) {
        const elev_detaliu::ObservatieRapida &o = rapide.at(i);
        auto *chip = new ChipObservatie(o.emoji, o.text, chips);
        chip->setObjectName(u"rapida"_s);
        chip->setProperty("index", i);
        chip->setToolTip(kit::tooltipSimplu(o.text));
        chip->setCursor(Qt::PointingHandCursor);
        chip->setProperty("tip", o.tip);
        connect(chip, &QPushButton::clicked, this, [this, i] { Q_EMIT rapida(i); });
        // Captures the index by value, because the callback runs long after the loop variable is
        // gone.
        chip->onLung = [this, i] { Q_EMIT rapidaCuMesaj(i); };
        flow->addWidget(chip);
    }
    layout->addWidget(chips);
    layout->addWidget(text(u"Click = trimite instant | Click lung = adaugă mesaj"_s, 10, continut, u"indiciu"_s));

    auto *info = new QHBoxLayout;
    auto *ochi = new QLabel(continut);
    ochi->setPixmap(kit::pixmapPictograma(u"visibility"_s, QColor(0x75, 0x75, 0x75), 16));
    info->addWidget(ochi, 0, Qt::AlignTop);
    info->addWidget(text(u"Observațiile le primește elevul în aplicație și le vede și dirigintele clasei."_s, 9,
                         continut, u"informare"_s), 1);
    layout->addLayout(info);
    auto *linie = new QFrame(continut);
    linie->setFrameShape(QFrame::HLine);
    linie->setObjectName(u"linie"_s);
    layout->addWidget(linie);
    pl->addWidget(continut);

    m_lista = new kit::ListaCarduri(pagina);
    m_lista->setObjectName(u"listaObservatii"_s);
    m_lista->setAccessibleName(u"Observații trimise"_s);
    m_lista->setContentsMargins(12, 0, 12, 0);
    m_lista->setInaltimeDupaRanduri(true);
    // The row is checked against the current copy, so with three observations only 0 to 2 pass and
    // anything else is dropped. The action's name is ignored because deleting is the only action
    // afiseaza gives a row.
    connect(m_lista, &kit::ListaCarduri::actiune, this, [this](int rand, const QString &) {
        if (rand >= 0 && rand < m_observatii.size())
            Q_EMIT stergere(m_observatii.at(rand));
    });
    pl->addWidget(m_lista);
    // Takes up the leftover height, so a short list stays directly under the quick entries.
    pl->addStretch(1);
    zona->setWidget(pagina);
    root->addWidget(zona, 1);

    auto *banda = new QFrame(this);
    banda->setObjectName(u"bandaIntrare"_s);
    auto *bl = new QHBoxLayout(banda);
    bl->setContentsMargins(12, 8, 12, 8);
    m_intrare = new QLineEdit(banda);
    m_intrare->setObjectName(u"intrareObservatie"_s);
    m_intrare->setPlaceholderText(u"Scrie o observație text..."_s);
    // Return in the line and the button below raise the same signal, so the receiver has a single
    // path for sending text.
    connect(m_intrare, &QLineEdit::returnPressed, this, &ObservatiiTab::textTrimis);
    bl->addWidget(m_intrare, 1);
    auto *trimite = new QToolButton(banda);
    trimite->setObjectName(u"trimiteText"_s);
    trimite->setToolTip(u"Trimite"_s);
    // White on the button's blue fill.
    trimite->setIcon(kit::pictograma(u"send"_s, Qt::white, 24));
    trimite->setAccessibleName(trimite->toolTip());
    connect(trimite, &QToolButton::clicked, this, &ObservatiiTab::textTrimis);
    bl->addWidget(trimite);
    root->addWidget(banda);
}

void ObservatiiTab::afiseaza(const QList<Observatie> &observatii)
{
    // Row n of the list must stay observation n here, since the delete handler looks it up by
    // position. The cards are built from the same list in the same order, so neither may be sorted
    // or filtered alone.
    m_observatii = observatii;
    QList<kit::RandCard> randuri;
    randuri.reserve(observatii.size());
    for (const Observatie &o : observatii) {
        kit::RandCard r;
        r.id = o.id;
        r.titlu = o.titlu;
        r.titluBold = true;
        r.subtitlu = o.continut;
        r.culoareSubtitlu = QColor(0xFF424242);
        r.linii = {{o.creat_la, QColor(0xFF9E9E9E)}};
        r.actiuni = {{u"sterge"_s, u"delete"_s, u"Șterge"_s, QColor(0xFFF44336)}};
        randuri.append(std::move(r));
    }
    m_lista->setRanduri(std::move(randuri));
    m_lista->arataRanduri(u"Nicio observație trimisă"_s);
}

QString ObservatiiTab::textIntrare() const
{
    return m_intrare->text();
}

// The page does not empty the line when textTrimis is emitted: the text stays for another try
// until the owner calls this.
void ObservatiiTab::golesteIntrare()
{
    m_intrare->clear();
}
